// The keyboard reaches every command from wherever the focus is, and each command runs once:
// the menus' keys from fields and the notes, one Preferences window for each Ctrl+,, the menus
// by their Alt letters and F10, every toolbar command by its menu item, every window closed
// by its keys. Keys go to the widget that has the focus, in a window shown and active.

#include "AppFixture.h"
#include "../library/LibraryFixture.h"
#include "TestHttpServer.h"
#include "TestMain.h"
#include "../web/WebTestSupport.h"

#include "analysis/StockSplitDialog.h"
#include "analysis/ssWindow.h"
#include "app/AnalysisWindows.h"
#include "app/ElasticWindow.h"
#include "framework/Clipboard.h"
#include "framework/Controls.h"
#include "framework/Toolbar.h"
#include "library/LibraryToolbar.h"
#include "online/Hosts.h"
#include "online/StockQuote.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "prefs/UpdateWindow.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "web/ReaderWindow.h"
#include "web/WebWindow.h"
#include "web/helpWindowWeb.h"
#include "Waiting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QtTest>

using namespace apptest;

namespace {

// A chord as the user presses it, to the widget that has the focus (the active window
// itself where nothing in it takes the focus).
void press(const QKeySequence& key) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
}

template <class T> QList<T*> shown() {
    QList<T*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) out << t;
    return out;
}

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Every outside service at the loopback server, which knows no page.
struct ServicesAtHome {
    TestHttpServer server;
    HostOverride hosts{online::HostNames(), server.url()};
};

QString steadyStudy() {
    QFile f(arbelotest::dataPath("steady-grower.ssg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// An analysis window on the steady study, shown and active.
QPointer<ssWindow> openStudy() {
    app()->streamin = steadyStudy();
    QPointer<ssWindow> w = qobject_cast<ssWindow*>(NewAnalysisWindow());
    app()->streamin.clear();
    if (w && !showActive(w)) return nullptr;
    return w;
}

// One window of each kind that shows a menu bar, made and shown.
Window* makeWindow(const QString& kind) {
    App* a = app();
    if (kind == "library") return a->L;
    if (kind == "analysis") return openStudy();
    if (kind == "review") return new PARwindow();
    if (kind == "comparison") return new CARwindow();
    if (kind == "web window") return OpenWebWindow();
    if (kind == "news reader") return new ReaderWindow();
    if (kind == "help viewer") return helpViewer();
    return nullptr;
}

// The first widget of the window that takes the focus by Tab.
QWidget* firstFocusable(QWidget* window) {
    for (QWidget* c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain())
        if ((c->focusPolicy() & Qt::TabFocus) && c->isEnabled() && c->isVisible() && !c->focusProxy()) return c;
    return nullptr;
}

int libraryStocks() {
    QSqlQuery q(app()->StocksDB);
    return q.exec("SELECT COUNT(*) FROM Stocks") && q.next() ? q.value(0).toInt() : -1;
}

// A field that binds editing keys of its own on Control, as some desktops' key schemes
// make a one-line field do (Control+E end of line, Control+K delete to its end, ...).
class KeyBindingField : public TextField {
public:
    using TextField::TextField;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && bound(static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
        return TextField::event(e);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!bound(e)) return TextField::keyPressEvent(e);
        if (e->key() == Qt::Key_K) setText(text().left(cursorPosition()));
        else if (e->key() == Qt::Key_E) end(false);
        else home(false);
    }

private:
    static bool bound(const QKeyEvent* e) {
        return e->modifiers() == Qt::ControlModifier && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z &&
               e->key() != Qt::Key_C && e->key() != Qt::Key_V && e->key() != Qt::Key_X && e->key() != Qt::Key_Z;
    }
};

// A main window with the shared menu bar, a field and handlers that count.
class MenuWindow : public ElasticWindow {
public:
    MenuWindow() {
        SetSize(400, 300);
        InstallMenuBar(this);
        field = new KeyBindingField(this, "efBound");
        field->SetBounds(10, 10, 200, 22);
        Open();
    }
    // The item is available in this window, and its command counted.
    void handle(const QString& item) {
        m_items << item;
        AddMenuHandler(item, [this, item] {
            handled << item;
            return true;
        });
    }
    void Event_EnableMenuItems() override {
        for (const QString& item : m_items) menu()->FindItem(item)->Enable();
    }
    KeyBindingField* field;
    QStringList handled;

private:
    QStringList m_items;
};

// A click on the check box of a list's row.
void clickCheckBox(ListBox* list, int row) {
    const QPoint at(list->columnViewportPosition(0) + 9, list->rowViewportPosition(row) + list->rowHeight(row) / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// A key as the user presses it: to the open menu, else to the widget with the focus.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, k, modifiers);
}

// The bar's title drawn highlighted, as the user sees it (none: no title stands out).
QAction* litTitle(QMenuBar* bar) {
    const QImage shot = bar->grab().toImage();
    const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
    QAction* lit = nullptr;
    for (QAction* top : bar->actions()) {
        const QRect r = bar->actionGeometry(top).intersected(shot.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += shot.pixelColor(x, y) == highlight;
        if (n > r.width() * r.height() / 4) {
            if (lit) return nullptr;   // two titles lit tell the user nothing
            lit = top;
        }
    }
    return lit;
}

QAction* barTitle(QMenuBar* bar, const QString& menuName) {
    for (QAction* top : bar->actions())
        if (top->menu() && top->menu()->objectName() == menuName) return top;
    return nullptr;
}

// An item's caption as a menu draws it: "&&" is an "&", a single "&" marks the Alt letter.
QString shownCaption(const QString& text) {
    const QString caption = text.section(QLatin1Char('\t'), 0, 0);
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// Closes whatever menu is open, by Escape.
void closeMenus() {
    for (int i = 0; i < 4 && openMenu(); ++i) QTest::keyClick(openMenu(), Qt::Key_Escape);
}

}  // namespace

class TestCommandKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<ServicesAtHome> m_services;
    QStringList m_dialogs;
    DialogAnswer m_question = DialogAnswer::Cancel;
    QStringList m_pressed;

    // The buttons' own path, recorded in place of the commands.
    void recordPresses(Toolbar* toolbar) {
        m_pressed.clear();
        toolbar->Action = [this](ToolItem* i) { m_pressed << i->Name(); };
    }

    // Opens the menu holding `item` by its Alt letter, from where the focus is, and checks
    // that the item is there exactly when `button` is; there, goes down to it and presses
    // Return.
    void chooseByKeys(const QString& item, bool available, const ToolItem* button) {
        QAction* action = nullptr;
        QMenu* top = nullptr;
        for (QMenu* m : QApplication::activeWindow()->findChildren<QMenu*>())
            if (QAction* a = m->findChild<QAction*>(item); a && m->actions().contains(a)) {
                action = a;
                top = m;
            }
        QVERIFY(action && top);
        const QKeySequence alt = QKeySequence::mnemonic(top->title());
        QVERIFY(!alt.isEmpty());
        press(alt);
        QMenu* m = openMenu();
        QCOMPARE(m, top);
        QCOMPARE(action->isEnabled(), available);
        QCOMPARE(button->Enabled(), available);
        if (!available) {
            closeMenus();
            return;
        }
        for (int i = 0; i < m->actions().size() && m->activeAction() != action; ++i) QTest::keyClick(m, Qt::Key_Down);
        QCOMPARE(m->activeAction(), action);
        QTest::keyClick(m, Qt::Key_Return);
        QTRY_VERIFY(!openMenu());
    }

private slots:
    void initTestCase() { m_services = std::make_unique<ServicesAtHome>(); }
    void cleanupTestCase() { m_services.reset(); }
    void init() {
        arbelotest::endPendingQuit();
        m_dialogs.clear();
        m_question = DialogAnswer::Cancel;
        // Every dialog recorded by its kind; files cancelled, prints made to a file, questions
        // as set.
        SetDialogHook([this](const DialogRequest& r) {
            m_dialogs << r.kind;
            DialogReply reply;
            reply.answer = r.kind == "question" ? m_question : DialogAnswer::OK;
            if (r.kind == "print") reply.path = arbelotest::homePath() + "/keys.pdf";
            return reply;
        });
    }
    void cleanup() {
        closeMenus();
        arbelotest::restoreDialogHook();
    }

    // Every window with a menu bar: Ctrl+, opens one preferences window, each time, and it
    // closes by Ctrl+W.
    void preferencesOncePerKey_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"library", "analysis", "review", "comparison", "web window", "news reader", "help viewer"})
            QTest::newRow(k) << k;
    }
    void preferencesOncePerKey() {
        QFETCH(QString, kind);
        FreshApp a;
        a->ConnectToDB();
        QPointer<Window> w = makeWindow(kind);
        QVERIFY(w);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(showActive(w));
            press(QKeySequence("Ctrl+,"));
            const QList<PrefsWindow*> prefs = shown<PrefsWindow>();
            QCOMPARE(prefs.size(), 1);
            QVERIFY(showActive(prefs.first()));
            press(QKeySequence("Ctrl+W"));
            QVERIFY(shown<PrefsWindow>().isEmpty());
            runDeferredDeletes();
        }
    }

    // Every key of the analysis window's menus from a one-line field and from the notes: each
    // acts once, the field keeps its text, and the standard editing keys stay the field's.
    void menuKeysFromFieldsActOnce_data() {
        QTest::addColumn<QString>("place");
        QTest::newRow("one-line field") << "efCompanyName";
        QTest::newRow("notes") << "efNotes";
    }
    void menuKeysFromFieldsActOnce() {
        QFETCH(QString, place);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> study = openStudy();
        QVERIFY(study);
        QWidget* field = study->ControlByName(place)->widget();
        auto text = [field] {
            if (auto* f = qobject_cast<QLineEdit*>(field)) return f->text();
            return static_cast<QPlainTextEdit*>(field)->toPlainText();
        };
        // Back to the study with the focus in the place (a command that opened a window took it).
        auto focus = [&] {
            if (!showActive(study)) return false;
            field->setFocus(Qt::MouseFocusReason);
            return QApplication::focusWidget() == field;
        };
        QVERIFY(focus());
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, "x");
        QVERIFY(study->TextHasChanged);
        const QString typed = text();

        struct Step {
            const char* key;
            QStringList dialogs;   // asked once each
            int studies = 0, prefs = 0, quoteTools = 0, stocks = 0;   // more than before
        };
        const Step steps[] = {
            {"Ctrl+B", {}},                 // Print Both: not on this page
            {"Ctrl++", {}},                 // the graph's keys: not on this page
            {"Ctrl+-", {}},
            {"Ctrl+E", {"save"}},
            {"Ctrl+P", {"print"}},
            {"Ctrl+,", {}, 0, 1},
            {"Ctrl+I", {}, 0, 0, 1},
            {"Ctrl+N", {}, 1},
            {"Ctrl+Q", {"question"}},       // cancelled: nothing closes
            {"Ctrl+S", {}, 0, 0, 0, 1},
            {"Ctrl+O", {"open"}},           // saved: nothing to ask first
        };
        for (const Step& s : steps) {
            QVERIFY2(focus(), s.key);
            const int studies = shown<ssWindow>().size(), stocks = libraryStocks();
            m_dialogs.clear();
            press(QKeySequence(s.key));
            QVERIFY2(m_dialogs == s.dialogs, qPrintable(QString(s.key) + ": " + m_dialogs.join(", ")));
            QVERIFY2(study && study->isVisible(), s.key);
            QCOMPARE(shown<ssWindow>().size() - studies, s.studies);
            QCOMPARE(shown<PrefsWindow>().size(), s.prefs);
            QCOMPARE(shown<StockQuote>().size(), s.quoteTools);
            QCOMPARE(libraryStocks() - stocks, s.stocks);
            QVERIFY2(text() == typed, s.key);
            // What opened goes again.
            for (PrefsWindow* p : shown<PrefsWindow>()) p->close();
            for (StockQuote* q : shown<StockQuote>()) q->close();
            for (ssWindow* other : shown<ssWindow>())
                if (other != study) delete other;
        }

        // Help, where the program's help pages are.
        QDir help(QCoreApplication::applicationDirPath());
        if (help.cdUp() && help.cd("helpfiles")) {
            QVERIFY(focus());
            press(QKeySequence("Ctrl+?"));
            QVERIFY(helpViewer()->isVisible());
            helpViewer()->hide();
        }

        // Copy, cut and paste stay the field's.
        QVERIFY(focus());
        Clipboard::SetText(QString());
        press(QKeySequence::SelectAll);
        press(QKeySequence::Copy);
        QCOMPARE(Clipboard::Text(), typed);
        Clipboard::SetText(QString());
        press(QKeySequence::Cut);
        QCOMPARE(text(), QString());
        QCOMPARE(Clipboard::Text(), typed);
        press(QKeySequence::Paste);
        QCOMPARE(text(), typed);

        // Changed again, closed by its key: asked once, not saved, gone.
        m_dialogs.clear();
        m_question = DialogAnswer::No;
        QVERIFY(focus());
        QTest::keyClicks(field, "y");
        press(QKeySequence("Ctrl+W"));
        QCOMPARE(m_dialogs, QStringList{"question"});
        QVERIFY(!study || !study->isVisible());
    }

    // A field that binds keys of its own gives way to the window's commands, except the
    // standard editing keys; its other keys stay its own.
    void commandKeysGoBeforeAFieldsOwnKeys() {
        FreshApp a;
        MenuWindow w;
        for (const char* item : {"FileExportSSG", "FilePrintBoth", "FileNew", "FilePrintPage", "EditCopy"}) w.handle(item);
        QVERIFY(showActive(&w));
        w.field->setFocus();
        QTest::keyClicks(w.field, "abcdef");
        QTest::keyClick(w.field, Qt::Key_Left);
        QTest::keyClick(w.field, Qt::Key_Left);
        for (const char* key : {"Ctrl+E", "Ctrl+B", "Ctrl+N", "Ctrl+P"}) {
            w.handled.clear();
            press(QKeySequence(key));
            QCOMPARE(w.handled.size(), 1);
            QCOMPARE(w.field->cursorPosition(), 4);
        }
        QCOMPARE(w.field->text(), QString("abcdef"));
        // Copy is the field's; a key no menu has is the field's too.
        w.handled.clear();
        QTest::keyClick(w.field, Qt::Key_Left, Qt::ShiftModifier);
        press(QKeySequence::Copy);
        QCOMPARE(Clipboard::Text(), QString("d"));
        press(QKeySequence("Ctrl+K"));
        QCOMPARE(w.field->text(), QString("abc"));
        QVERIFY(w.handled.isEmpty());
        // A letter with Alt that no menu takes types nothing.
        QTest::keyClick(w.field, Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(w.field->text(), QString("abc"));
    }

    // Alt with a menu's letter and F10 open the menus, from a field, without typing into it
    // or changing the study; every menu of both bars has an Alt letter of its own.
    void altLettersAndF10OpenTheMenus() {
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> study = openStudy();
        QVERIFY(study);
        TextField* field = study->efCompanyName();
        const QString before = field->Text(), title = study->Title();
        struct Key {
            QKeySequence key;
            const char* menu;
        };
        for (const Key& k : {Key{QKeySequence(Qt::ALT | Qt::Key_F), "UntitledMenu2"}, Key{QKeySequence(Qt::Key_F10), "UntitledMenu2"},
                             Key{QKeySequence(Qt::ALT | Qt::Key_L), "LibraryMenu"}, Key{QKeySequence(Qt::ALT | Qt::Key_H), "HelpMenu"}}) {
            QVERIFY(showActive(study));
            field->setFocus();
            press(k.key);
            QVERIFY2(openMenu() && openMenu()->objectName() == k.menu, qPrintable(k.key.toString()));
            closeMenus();
            QCOMPARE(field->Text(), before);
            QVERIFY(!study->TextHasChanged);
            QCOMPARE(study->Title(), title);
        }

        QPointer<PARwindow> review = new PARwindow();
        for (QMenuBar* bar : {study->menuBar(), review->menuBar()}) {
            QStringList letters;
            for (QAction* top : bar->actions()) letters << QKeySequence::mnemonic(top->text()).toString();
            QVERIFY2(!letters.contains(QString()), qPrintable(letters.join(' ')));
            QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        }
        delete review.data();
    }

    // A menu opened by its Alt letter, by F10 or by a click, then closed by Escape: while the
    // bar holds the keys its title shows it (the next letter opens the menu it names), and a
    // second Escape gives the keys back to the field, where the letters land; in a plain
    // window and in an analysis window alike.
    void escapeShowsWhereKeysGo_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        for (const char* kind : {"plain window", "analysis"})
            for (const char* way : {"Alt letter", "F10", "click"}) QTest::addRow("%s, %s", kind, way) << kind << way;
    }
    void escapeShowsWhereKeysGo() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        FreshApp a;
        a->ConnectToDB();
        std::unique_ptr<MenuWindow> plain;
        QPointer<ssWindow> study;
        Window* w = nullptr;
        TextField* field = nullptr;
        if (kind == "analysis") {
            study = openStudy();
            QVERIFY(study);
            w = study;
            field = study->efCompanyName();
        } else {
            plain = std::make_unique<MenuWindow>();
            w = plain.get();
            field = plain->field;
        }
        QVERIFY(showActive(w));
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "ab");
        const QString before = field->Text();
        QMenuBar* bar = w->menuBar();
        QAction* file = barTitle(bar, "UntitledMenu2");
        QAction* help = barTitle(bar, "HelpMenu");
        QVERIFY(file && help);
        QCOMPARE(litTitle(bar), nullptr);

        if (way == "Alt letter") key(Qt::Key_F, Qt::AltModifier);
        else if (way == "F10") key(Qt::Key_F10);
        else QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QCOMPARE(openMenu(), file->menu());
        QCOMPARE(litTitle(bar), file);
        // Opened by keys, the menu shows the item Return would choose.
        if (way != "click") QVERIFY(openMenu()->activeAction());

        key(Qt::Key_Escape);
        QVERIFY(!openMenu());
        QCOMPARE(QApplication::focusWidget(), bar);
        QCOMPARE(litTitle(bar), file);
        key(Qt::Key_H);   // the bar's letter for Help
        QCOMPARE(openMenu(), help->menu());
        key(Qt::Key_Escape);
        QCOMPARE(litTitle(bar), help);
        key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(litTitle(bar), nullptr);
        QTest::keyClicks(field, "xy");
        QCOMPARE(field->Text(), before + "xy");
    }

    // Ctrl+I stands by one item of a window's menus, and the key does what that item does:
    // Import .ssg in the library window, Stock Quotes in every other window.
    void ctrlIIsOneCommand_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("item");
        QTest::newRow("library") << "library" << "ImportSSG";
        for (const char* k : {"analysis", "comparison", "web window", "news reader", "help viewer"})
            QTest::newRow(k) << k << "HelpStockQuote";
    }
    void ctrlIIsOneCommand() {
        QFETCH(QString, kind);
        QFETCH(QString, item);
        FreshApp a;
        a->ConnectToDB();
        QPointer<Window> w = makeWindow(kind);
        QVERIFY(w && showActive(w));
        const QKeySequence chord("Ctrl+I");
        QStringList showing;
        for (QAction* top : w->menuBar()->actions()) {
            press(QKeySequence::mnemonic(top->text()));
            QMenu* m = openMenu();
            QVERIFY(m);
            for (QAction* entry : m->actions())
                if (QKeySequence(entry->text().section('\t', 1), QKeySequence::NativeText) == chord) showing << entry->objectName();
            closeMenus();
        }
        QCOMPARE(showing, QStringList{item});
        QVERIFY(showActive(w));
        if (QWidget* first = firstFocusable(w)) first->setFocus();
        m_dialogs.clear();
        press(chord);
        QCOMPARE(shown<StockQuote>().size(), item == "HelpStockQuote" ? 1 : 0);
        QVERIFY2(m_dialogs == (item == "ImportSSG" ? QStringList{"open"} : QStringList{}), qPrintable(m_dialogs.join(", ")));
        for (StockQuote* q : shown<StockQuote>()) q->close();
    }

    // Help with its folder missing says which folder it looked for and offers the website,
    // which the user's answer opens; from the windows that carry Help out in their own ways.
    void helpWithoutItsFolderSaysSo_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"library", "analysis", "review"}) QTest::newRow(k) << k;
    }
    void helpWithoutItsFolderSaysSo() {
        QFETCH(QString, kind);
        FreshApp a;
        a->ConnectToDB();
        a->HelpFolder = arbelotest::homePath() + "/nowhere/helpfiles";
        QPointer<Window> w = makeWindow(kind);
        QVERIFY(w && showActive(w));
        QStringList asked;
        SetDialogHook([&asked](const DialogRequest& r) {
            asked << r.kind + ": " + r.text + (r.buttons.isEmpty() ? "" : " [" + r.buttons.join("|") + "]");
            return DialogReply();   // the first button
        });
        press(QKeySequence("Ctrl+?"));
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[0].contains(QDir::toNativeSeparators(a->HelpFolder)), qPrintable(asked[0]));
        QVERIFY2(asked[0].contains("[Go to Website|Cancel]"), qPrintable(asked[0]));
        QVERIFY2(asked[1].startsWith("url: http"), qPrintable(asked[1]));
        QVERIFY(!helpViewer()->isVisible());
    }

    // A window's name in the Window menu shows as it is, "&" and all.
    void windowMenuShowsNamesWhole() {
        FreshApp a;
        MenuWindow w;
        ListWindow(&w, "AT&T");
        QVERIFY(showActive(&w));
        w.field->setFocus();
        press(QKeySequence(Qt::ALT | Qt::Key_W));
        QMenu* m = openMenu();
        QVERIFY(m && m->objectName() == "WindowMenu");
        QStringList shown;
        for (QAction* entry : m->actions()) shown << shownCaption(entry->text());
        QCOMPARE(shown, QStringList{"AT&T"});
        closeMenus();
    }

    // Every item a window's menus offer does something when chosen there by keys: opens a
    // window or a dialog, changes what the window or the library shows, presses a button
    // of the window's toolbar, puts something on the clipboard; Close closes the window. An
    // item that cannot act in a window is not offered there.
    void everyOfferedItemActs_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"library", "analysis", "review", "comparison", "web window", "news reader", "help viewer"})
            QTest::newRow(k) << k;
    }
    void everyOfferedItemActs() {
        QFETCH(QString, kind);
        FreshApp a;
        a->ConnectToDB();
        int modals = 0;
        Window::AnswerModal<AboutWindow>([&modals](AboutWindow&) { ++modals; });
        Window::AnswerModal<UpdateWindow>([&modals](UpdateWindow&) { ++modals; });
        Window::AnswerModal<SplitWindow>([&modals](SplitWindow&) { ++modals; });
        const auto answerModalsBack = qScopeGuard([] {
            Window::AnswerModal<AboutWindow>({});
            Window::AnswerModal<UpdateWindow>({});
            Window::AnswerModal<SplitWindow>({});
        });
        QPointer<Window> w = makeWindow(kind);
        QVERIFY(w);
        QVERIFY(showActive(w));
        m_pressed.clear();
        for (Toolbar* t : w->findChildren<Toolbar*>()) t->Action = [this](ToolItem* i) { m_pressed << i->Name(); };
        Clipboard::SetText("pasted");
        // A caret that blinks would change the window's picture by itself.
        const int flash = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        const auto flashBack = qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });
        // Another window listed, to go to by the Window menu.
        MenuWindow other;
        ListWindow(&other, "Other window");
        const QList<QWidget*> start = QApplication::topLevelWidgets();

        struct Seen {
            QStringList shown;   // the windows on screen
            QWidget* active = nullptr;
            QString title, captions, clipboard;
            qsizetype dialogs = 0, presses = 0, stocks = 0, sideRows = 0;
            int modals = 0;
            bool changed = false;
            QImage picture;
            bool operator==(const Seen&) const = default;
        };
        auto seen = [&] {
            // A menu that closed gives the activation back through the window system.
            (void)QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 500);
            Seen s;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && qobject_cast<Window*>(t)) s.shown << QString::number(quintptr(t));
            s.shown.sort();
            s.active = QApplication::activeWindow();
            if (w) {
                s.title = w->Title();
                for (QAction* top : w->menuBar()->actions())
                    for (QAction* item : top->menu()->actions()) s.captions += item->text() + '\n';
                s.picture = w->grab().toImage();
            }
            if (auto* study = qobject_cast<ssWindow*>(w.data())) s.changed = study->TextHasChanged;
            s.clipboard = Clipboard::Text() + (QApplication::clipboard()->image().isNull() ? "" : "+picture");
            s.dialogs = m_dialogs.size();
            s.presses = m_pressed.size();
            s.stocks = libraryStocks();
            s.sideRows = a->L ? a->L->libraryList()->ListCount() : 0;
            s.modals = modals;
            return s;
        };
        // Opens the menu by its Alt letter, goes down to the item and chooses it.
        auto choose = [&](const QString& menuName, const QString& caption) {
            QAction* top = barTitle(w->menuBar(), menuName);
            QVERIFY(top);
            press(QKeySequence::mnemonic(top->text()));
            QMenu* m = openMenu();
            QCOMPARE(m, top->menu());
            for (int i = 0; i < m->actions().size() && m->activeAction()->text() != caption; ++i) key(Qt::Key_Down);
            QCOMPARE(m->activeAction()->text(), caption);
            key(Qt::Key_Return);
            QVERIFY(!openMenu());
        };
        // What each menu offers now: its name, the item's caption and name.
        struct Offered {
            QString menu, caption, name;
        };
        QList<Offered> items;
        for (QAction* top : w->menuBar()->actions()) {
            press(QKeySequence::mnemonic(top->text()));
            QMenu* m = openMenu();
            QVERIFY(m);
            for (QAction* item : m->actions())
                if (!item->isSeparator() && item->isEnabled()) items.append({m->objectName(), item->text(), item->objectName()});
            closeMenus();
        }
        QVERIFY(!items.isEmpty());
        QStringList silent;
        QString close;
        for (const auto& [menuName, caption, name] : items) {
            // Quit is the framework's (the quit tests choose it); Close goes last. The Edit
            // items are the focused field's own editing, which with nothing selected rightly
            // does nothing.
            if (name == "FileQuit" || name.startsWith("Edit")) continue;
            if (name == "FileClose") {
                close = caption;
                continue;
            }
            QVERIFY(w && showActive(w));
            const Seen before = seen();
            choose(menuName, caption);
            if (name == "WindowMenuItem") {
                const bool toOther = caption.startsWith("Other window");
                if (!arbelotest::waitFor([&] { return QApplication::activeWindow() == (toOther ? &other : w.data()); }))
                    silent << caption;
            } else if (seen() == before) {
                silent << caption;
            }
            // What opened goes again.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && !start.contains(t) && qobject_cast<Window*>(t)) t->close();
            runDeferredDeletes();
        }
        QVERIFY2(silent.isEmpty(), qPrintable(kind + " offers items that do nothing: " + silent.join(", ")));
        QVERIFY(!close.isEmpty());
        m_question = DialogAnswer::No;   // a study changed by the items above goes unsaved
        QVERIFY(showActive(w));
        choose("UntitledMenu2", close);
        QVERIFY(!w || !w->isVisible());
    }

    // Quit from the library window with two changed studies behind it: each question comes
    // over the study it is about, brought forward and active, in its own words.
    void quitAsksOverEachChangedStudy() {
        FreshApp a;
        a->ConnectToDB();
        QList<QPointer<ssWindow>> studies{openStudy(), openStudy()};
        for (const QPointer<ssWindow>& s : studies) {
            QVERIFY(s && showActive(s));
            s->efCompanyName()->setFocus();
            QTest::keyClicks(s->efCompanyName(), "x");
            QVERIFY(s->TextHasChanged);
        }
        QVERIFY(showActive(a->L));
        struct Asked {
            QString text;
            QWidget* over;
            QWidget* active;
        };
        QList<Asked> asked;
        SetDialogHook([&asked](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind != "question") return reply;
            // While the box waits for the user the window it shows over comes forward.
            (void)arbelotest::waitFor([&r] { return QApplication::activeWindow() == r.over; });
            asked.append({r.text, r.over, QApplication::activeWindow()});
            reply.answer = DialogAnswer::No;
            return reply;
        });
        press(QKeySequence("Ctrl+Q"));
        QCOMPARE(asked.size(), 2);
        QSet<QWidget*> over;
        for (const Asked& q : asked) {
            QCOMPARE(q.text, QString("Do you want to save changes to the Library?"));
            QCOMPARE(q.active, q.over);
            over << q.over;
        }
        QCOMPARE(over, (QSet<QWidget*>{studies[0].data(), studies[1].data()}));
    }

    // Each toolbar command of the analysis and comparison windows by its menu item, chosen by
    // keys: the item presses its button once, and is there exactly when the button is.
    void toolbarCommandsByMenuItems_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::newRow("Update Quote") << "analysis" << "DataUpdateQuote" << "QuoteButton";
        QTest::newRow("Web Window") << "analysis" << "DataWebWindow" << "WebButton";
        QTest::newRow("Edit Cells") << "comparison" << "ComparisonEditCells" << "EditButton";
        QTest::newRow("Color Cells") << "comparison" << "ComparisonColorCells" << "PaintButton";
    }
    void toolbarCommandsByMenuItems() {
        QFETCH(QString, kind);
        QFETCH(QString, item);
        QFETCH(QString, button);
        FreshApp a;
        a->ConnectToDB();
        QPointer<Window> w = makeWindow(kind);
        QVERIFY(w);
        Toolbar* toolbar = w->findChild<Toolbar*>();
        QVERIFY(toolbar && toolbar->ItemNamed(button));
        recordPresses(toolbar);
        for (bool enabled : {false, true}) {
            toolbar->ItemNamed(button)->SetEnabled(enabled);
            QVERIFY(showActive(w));
            chooseByKeys(item, enabled, toolbar->ItemNamed(button));
        }
        QCOMPARE(m_pressed, QStringList{button});
    }

    // The library window's toolbar commands likewise, with the list and the side list as the
    // user leaves them: checked stocks, a portfolio or an investment portfolio chosen.
    void libraryToolbarCommandsByMenuItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("needs");   // what makes the button available: "", "check", a side row
        QTest::newRow("Open Analysis") << "LibraryAnalysis" << "Analysis" << "";
        QTest::newRow("Stock Comparison") << "LibraryComparison" << "CAR" << "";
        QTest::newRow("Portfolio Review") << "LibraryReview" << "PAR" << "";
        QTest::newRow("Update Quotes") << "LibraryUpdateQuotes" << "Quotes" << "check";
        QTest::newRow("Update Data") << "LibraryUpdateData" << "UpdateData" << "check";
        QTest::newRow("New Investment Portfolio") << "LibraryNewInvestment" << "Investment" << "";
        QTest::newRow("Delete Portfolio") << "LibraryDeletePortfolio" << "DeletePortfolio" << "Growth";
        QTest::newRow("Delete Investment Portfolio") << "LibraryDeleteInvestments" << "DeleteInvestments" << "Retirement";
        QTest::newRow("Delete Stock") << "LibraryDeleteStock" << "DeleteStock" << "check";
        QTest::newRow("Web Window") << "LibraryWeb" << "Web" << "";
        QTest::newRow("Zacks News") << "LibraryNews" << "News" << "";
    }
    void libraryToolbarCommandsByMenuItems() {
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, needs);
        libtest::LibraryFixture f;
        f.addStock({1, "ABT", "Abbott Laboratories", "", "", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'ABT', 'Abbott Laboratories', '10', '10', '12', '1/2/2024', '1')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
        LibraryWindow* lib = f.start();
        QVERIFY(lib && showActive(lib));
        LibraryToolbar* toolbar = lib->LibraryToolbar1();
        ToolItem* b = toolbar->ItemNamed(button);
        QVERIFY(b);
        recordPresses(toolbar);
        for (bool available : {false, true}) {
            QWidget* focus = lib->StockLibrary();
            if (needs == "check") {
                if (f.stocks()->CellCheck(0, 0) != available) clickCheckBox(f.stocks(), 0);
                QCOMPARE(f.stocks()->CellCheck(0, 0), available);
            } else if (!needs.isEmpty()) {
                f.side()->SetSelectedIndex(available ? f.rowOf(needs) : 0);
                focus = f.side();
            } else {
                b->SetEnabled(available);
            }
            QVERIFY(showActive(lib));
            focus->setFocus();
            chooseByKeys(item, available, b);
        }
        QCOMPARE(m_pressed, QStringList{button});
    }

    // Every kind of window closes by Ctrl+W from where the focus is; the small tools by Escape
    // too. Escape cancels nothing in the preferences, as its own Cancel is not bound to it.
    void everyWindowClosesByItsKeys_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("closes");
        for (const char* k : {"analysis", "review", "comparison", "web window", "news reader", "help viewer",
                              "quote tool", "preferences"})
            QTest::addRow("%s, Ctrl+W", k) << k << "Ctrl+W" << true;
        QTest::newRow("quote tool, Escape") << "quote tool" << "Esc" << true;
        QTest::newRow("preferences, Escape") << "preferences" << "Esc" << false;
    }
    void everyWindowClosesByItsKeys() {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(bool, closes);
        FreshApp a;
        a->ConnectToDB();
        QPointer<Window> w;
        if (kind == "quote tool") w = StockQuoteWindow();
        else if (kind == "preferences") w = PrefsWindow::ShowPreferences();
        else w = makeWindow(kind);
        QVERIFY(w);
        QVERIFY(showActive(w));
        if (QWidget* first = firstFocusable(w)) first->setFocus();
        press(QKeySequence(key));
        QCOMPARE(!w || !w->isVisible(), closes);
        if (w) w->close();
        runDeferredDeletes();
        // The quote tool's next use is a new one.
        if (kind == "quote tool") {
            QVERIFY(!w);
            QVERIFY(StockQuoteWindow());
        }
    }
};

ARBELO_TEST(TestCommandKeys)
#include "tst_keys.moc"
