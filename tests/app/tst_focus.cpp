// Keys and clicks in an analysis window land where the user sees the focus: a window that
// opens or takes in a study starts in its ticker; a command, a download or free data that
// comes in leaves the focus in the field the user clicked into; the list of ticker matches
// shows only with a match and never takes a click meant for a field; the Edit menu edits
// the focused field or cell; and every page's stops are the same by Tab and Shift+Tab, the
// Preferred EPS Procedure among them. Real keys and clicks, to a shown and active window.

#include "AppFixture.h"
#include "TestMain.h"
#include "../online/OnlineFixture.h"
#include "../library/LibraryFixture.h"

#include "analysis/PreferredScreen.h"
#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/AnalysisWindows.h"
#include "framework/Clipboard.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "library/LibraryListbox.h"
#include "library/LibraryWindow.h"
#include "library/SearchField.h"
#include "online/StockQuote.h"
#include "prefs/PrefsWindow.h"
#include "Waiting.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace apptest;

namespace {

QString readData(const char* name) {
    QFile f(arbelotest::dataPath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A chord to the widget with the focus (the active window where none has it).
void press(const QKeySequence& key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (target) QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
}
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { press(QKeySequence(key | modifiers)); }

// Each character to the widget that has the focus when it is typed.
void type(const QString& text) {
    for (QChar c : text)
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClicks(f, QString(c));
}

QString textOf(const QWidget* w) {
    if (auto* f = qobject_cast<const QLineEdit*>(w)) return f->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    return QStringLiteral("(no text)");
}

QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

// A click as the user makes it: at a place of the window, reaching whatever lies there.
void clickAt(QWidget* target) {
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
}

template <class T> QList<T*> shown() {
    QList<T*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) out << t;
    return out;
}

bool requestsRunning(const ssWindow* w) {
    for (int i = 0; i < w->ControlCount(); ++i)
        if (auto* s = dynamic_cast<HTTPSocket*>(w->ControlAt(i)); s && s->IsBusy()) return true;
    return false;
}

// An analysis window on `text`, as the library and the file openers make it, shown, active
// and done with its requests.
QPointer<ssWindow> openStudy(const QString& text) {
    app()->streamin = text;
    QPointer<ssWindow> w = qobject_cast<ssWindow*>(NewAnalysisWindow());
    app()->streamin.clear();
    if (!w || !showActive(w) || !arbelotest::waitFor([w] { return !w || !requestsRunning(w); })) return nullptr;
    return w;
}

// Opens the menu holding `item` by a click on its title, then clicks the item.
bool chooseByMouse(QWidget* window, const QString& item) {
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar) return false;
    for (QMenu* m : bar->findChildren<QMenu*>()) {
        QAction* action = m->findChild<QAction*>(item);
        if (!action || !m->actions().contains(action)) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m->menuAction()).center());
        if (!arbelotest::waitFor([m] { return QApplication::activePopupWidget() == m; })) return false;
        if (!action->isEnabled()) return false;
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(action).center());
        return arbelotest::waitFor([] { return !QApplication::activePopupWidget(); });
    }
    return false;
}

// The stops Tab (or Shift+Tab) visits from the page tabs until it is back there, or until a
// stop that takes the key as typing (the notes).
QList<QWidget*> walk(QWidget* tabs, bool back) {
    tabs->setFocus(Qt::TabFocusReason);
    QList<QWidget*> stops;
    for (int i = 0; i < 80; ++i) {
        press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == tabs) break;
        stops << now;
        if (auto* t = qobject_cast<QPlainTextEdit*>(now); t && !back && !t->tabChangesFocus()) break;
    }
    return stops;
}

QStringList names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (const QWidget* w : widgets) out << nameOf(w);
    return out;
}

}  // namespace

class TestFocus : public QObject {
    Q_OBJECT
    QStringList m_dialogs;
    DialogAnswer m_question = DialogAnswer::Cancel;
    QString m_openPath;

private slots:
    void init() {
        arbelotest::endPendingQuit();
        m_dialogs.clear();
        m_question = DialogAnswer::Cancel;
        m_openPath.clear();
        SetDialogHook([this](const DialogRequest& r) {
            m_dialogs << r.kind;
            DialogReply reply;
            reply.answer = r.kind == "question" ? m_question : DialogAnswer::OK;
            if (r.kind == "print") reply.path = arbelotest::homePath() + "/focus.pdf";
            if (r.kind == "open") reply.path = m_openPath;
            return reply;
        });
    }
    void cleanup() { arbelotest::restoreDialogHook(); }

    // A window that opens, or takes in a study, starts with the focus in its ticker: the
    // letters typed first are the ticker's.
    void firstFocusInTheTicker_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"new window", "study handed over", "File > Open", "drop"}) QTest::newRow(way) << way;
    }
    void firstFocusInTheTicker() {
        QFETCH(QString, way);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w;
        if (way == "new window") {
            w = qobject_cast<ssWindow*>(NewAnalysisWindow());
            QVERIFY(w && showActive(w));
        } else {
            w = openStudy(readData("steady-grower.ssg"));
            QVERIFY(w);
        }
        if (way == "File > Open" || way == "drop") {
            // The user was typing in another field when the study came in.
            clickAt(w->efCompanyName());
            QCOMPARE(QApplication::focusWidget(), w->efCompanyName());
            type("z");
            m_openPath = arbelotest::homePath() + "/rough.ssg";
            writeBytes(m_openPath, readData("rough.ssg").toUtf8());
            m_question = DialogAnswer::No;
            if (way == "File > Open") {
                press(QKeySequence("Ctrl+O"));
            } else {
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(m_openPath)});
                QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &enter);
                QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &drop);
            }
            QTRY_COMPARE(w->ssgdata[236], ssg::Parse(readData("rough.ssg"))[236]);
            QVERIFY(showActive(w));
        }
        QCOMPARE(nameOf(QApplication::focusWidget()), QString("efTickerSymbol"));
        const QString ticker = w->efTickerSymbol()->Text();
        type("q");
        QCOMPARE(w->efTickerSymbol()->Text(), ticker + "Q");
    }

    // After every command key, on every page with a field, the next letter lands in the
    // field the user clicked into, also after a command that opened a window of its own.
    void commandKeysLeaveTheFocus_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Company Data") << 0 << "efCompanyName" << "x";
        QTest::newRow("Graph") << 1 << "EstEPSGrowth" << "1";
        QTest::newRow("Analysis") << 2 << "efProjEPS" << "1";
    }
    void commandKeysLeaveTheFocus() {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> study = openStudy(readData("steady-grower.ssg"));
        QVERIFY(study);
        study->TabPanel1()->SetValue(page);
        QWidget* f = study->ControlByName(field)->widget();
        clickAt(f);
        QCOMPARE(QApplication::focusWidget(), f);
        type(typed);
        for (const char* key : {"Ctrl+B", "Ctrl++", "Ctrl+-", "Ctrl+E", "Ctrl+P", "Ctrl+,", "Ctrl+I", "Ctrl+N", "Ctrl+Q",
                                "Ctrl+S", "Ctrl+O", "Ctrl+P"}) {
            press(QKeySequence(key));
            QVERIFY2(study, key);
            for (PrefsWindow* p : shown<PrefsWindow>()) p->close();
            for (StockQuote* q : shown<StockQuote>()) q->close();
            for (ssWindow* other : shown<ssWindow>())
                if (other != study) delete other;
            QVERIFY(showActive(study));
            QVERIFY2(QApplication::focusWidget() == f, qPrintable(QString(key) + ": " + nameOf(QApplication::focusWidget())));
            const QString before = textOf(f);
            type(typed);
            QVERIFY2(textOf(f) == before + typed, key);
        }
    }

    // A download or free data that comes in while the user types on another page leaves
    // the focus in the field the user is in: the next figure lands there.
    void arrivalsLeaveTheFocus_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        for (const char* how : {"download", "free data"}) {
            QTest::addRow("%s, Company Data", how) << how << 0 << "efCompanyName";
            QTest::addRow("%s, Graph", how) << how << 1 << "EstEPSGrowth";
            QTest::addRow("%s, Analysis", how) << how << 2 << "efProjEPS";
        }
    }
    void arrivalsLeaveTheFocus() {
        QFETCH(QString, how);
        QFETCH(int, page);
        QFETCH(QString, field);
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        FreshApp a;
        a->ConnectToDB();
        QString ticker = "XYZ";
        if (how == "download") {
            a->DataService = "NAIC";
            a->email = "me";
            a->password = "pw";
            server.setAnswer("/ssgfile", readData("rough.ssg").toUtf8(), 200, "text/plain");
            ticker = ssg::Parse(readData("rough.ssg")).value(237);
        } else {
            a->DataService = "Free";
            a->FreeData = true;
            serveFreePages(server);
        }
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        w->efTickerSymbol()->selectAll();
        QTest::keyClicks(w->efTickerSymbol(), ticker);
        (how == "download" ? w->pbFetchSSG() : w->pbFreeData())->Push();
        w->TabPanel1()->SetValue(page);
        QWidget* f = w->ControlByName(field)->widget();
        clickAt(f);
        QCOMPARE(QApplication::focusWidget(), f);
        type("7");
        if (how == "download") QTRY_COMPARE(w->ssgdata[237], ticker);
        else QTRY_VERIFY(w->FreeDataPending.isEmpty());
        QTRY_VERIFY(!requestsRunning(w));
        QCoreApplication::processEvents();
        QVERIFY(showActive(w));
        QCOMPARE(nameOf(QApplication::focusWidget()), field);
        const QString before = textOf(f);
        type("5");
        QCOMPARE(textOf(f), before + "5");
    }

    // Without a symbol list (a new user's) a typed ticker shows no list: a click on each
    // field the list would lie over reaches the field, and the figure typed lands there.
    void noMatchesNoListOverTheFields() {
        FreshApp a;
        a->ConnectToDB();
        QSqlQuery(a->SymbolsDB).exec("DELETE FROM SymbolsList");
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        ListBox* list = w->Matchlist();
        QList<TextField*> under;
        // The room the list takes with many matches.
        const QRect covered(list->mapTo(w, QPoint()), QSize(list->Width(), list->Height()));
        for (TextField* f : w->findChildren<TextField*>())
            if (f->isVisible() && f->isEnabled() && covered.intersects(QRect(f->mapTo(w, QPoint()), f->size()))) under << f;
        QVERIFY(under.size() >= 3);
        for (TextField* f : under) {
            clickAt(w->efTickerSymbol());
            press(QKeySequence::SelectAll);
            type("QZX");
            QCOMPARE(w->efTickerSymbol()->Text(), QString("QZX"));
            QVERIFY(!list->isVisible());
            clickAt(f);
            QVERIFY2(QApplication::focusWidget() == f, qPrintable(f->objectName() + ": " + nameOf(QApplication::focusWidget())));
            press(QKeySequence::SelectAll);
            type("12.5");
            QCOMPARE(f->Text(), QString("12.5"));
            QCOMPARE(w->efTickerSymbol()->Text(), QString("QZX"));
        }
    }

    // A list of matches goes with Escape and Tab from the ticker and with a click elsewhere,
    // which reaches the field it was aimed at.
    void matchListGoesAsTheUserMovesOn_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("focus");   // where the focus is afterwards
        QTest::newRow("Escape") << "Escape" << "efTickerSymbol";
        QTest::newRow("Tab") << "Tab" << "efCompanyName";
        QTest::newRow("a click on another field") << "click" << "efCompanyName";
        QTest::newRow("a click on a caption") << "caption" << "efTickerSymbol";
    }
    void matchListGoesAsTheUserMovesOn() {
        QFETCH(QString, how);
        QFETCH(QString, focus);
        FreshApp a;
        a->ConnectToDB();
        QSqlQuery q(a->SymbolsDB);
        q.exec("DELETE FROM SymbolsList");
        q.exec("INSERT INTO SymbolsList VALUES ('QQB', 'Second'), ('QQA', 'First')");
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        clickAt(w->efTickerSymbol());
        press(QKeySequence::SelectAll);
        type("QQ");
        QVERIFY(w->Matchlist()->isVisible());
        QCOMPARE(w->Matchlist()->ListCount(), 2);
        if (how == "Escape") press(Qt::Key_Escape);
        else if (how == "Tab") press(Qt::Key_Tab);
        else if (how == "click") clickAt(w->efCompanyName());
        else clickAt(w->StaticText7());
        QVERIFY(!w->Matchlist()->isVisible());
        QCOMPARE(nameOf(QApplication::focusWidget()), focus);
        QCOMPARE(w->efTickerSymbol()->Text(), QString("QQ"));
    }

    // A match chosen in the list by Return, Enter or a click, or the list left by Escape,
    // leaves the keys in the ticker field and fetches nothing, with a service and an
    // account that Fetch SSG would ask at once. Down highlights the first match and the keys
    // stay in the ticker all along.
    void leavingTheMatchListKeepsTheTicker_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("ticker");
        QTest::newRow("Return") << "Return" << "QQA";
        QTest::newRow("Enter") << "Enter" << "QQA";
        QTest::newRow("click") << "click" << "QQB";
        QTest::newRow("Escape") << "Escape" << "QQ";
    }
    void leavingTheMatchListKeepsTheTicker() {
        QFETCH(QString, how);
        QFETCH(QString, ticker);
        TestHttpServer server;
        server.setAnswer("/ssgfile", readData("rough.ssg").toUtf8(), 200, "text/plain");
        HostsOnServer hosts(server.url());
        FreshApp a;
        a->ConnectToDB();
        a->DataService = "NAIC";
        a->email = "me";
        a->password = "pw";
        QSqlQuery q(a->SymbolsDB);
        q.exec("DELETE FROM SymbolsList");
        q.exec("INSERT INTO SymbolsList VALUES ('QQB', 'Second'), ('QQA', 'First')");
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        QVERIFY(w->pbFetchSSG()->isVisible() && w->pbFetchSSG()->isDefault());
        const qsizetype asked = server.requests().size();
        clickAt(w->efTickerSymbol());
        press(QKeySequence::SelectAll);
        type("QQ");
        ListBox* list = w->Matchlist();
        QVERIFY(list->isVisible());
        QCOMPARE(list->ListCount(), 2);
        if (how == "click") {
            const QRect row = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, list->viewport()->mapTo(w, row.center()));
        } else {
            press(Qt::Key_Down);
            QCOMPARE(nameOf(QApplication::focusWidget()), QString("efTickerSymbol"));
            QCOMPARE(list->ListIndex(), 0);
            press(how == "Return" ? Qt::Key_Return : how == "Enter" ? Qt::Key_Enter : Qt::Key_Escape,
                  how == "Enter" ? Qt::KeypadModifier : Qt::NoModifier);
        }
        QVERIFY(!list->isVisible());
        QCOMPARE(w->efTickerSymbol()->Text(), ticker);
        QCOMPARE(nameOf(QApplication::focusWidget()), QString("efTickerSymbol"));
        QVERIFY2(!requestsRunning(w) && m_dialogs.isEmpty(), qPrintable(m_dialogs.join(", ")));
        type("z");
        QCOMPARE(w->efTickerSymbol()->Text(), ticker + "Z");
        QCOMPARE(server.requests().size(), asked);
    }

    // Edit > Cut, Copy and Paste chosen with the mouse do to the focused field or open cell
    // what their keys do; with no text selected, Copy on the Graph page copies the graph.
    void editMenuEditsTheFocusedField_data() {
        QTest::addColumn<QString>("place");
        QTest::newRow("field") << "field";
        QTest::newRow("grid cell") << "cell";
        QTest::newRow("grid cell that takes no typing") << "closed cell";
    }
    void editMenuEditsTheFocusedField() {
        QFETCH(QString, place);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        if (place == "field") {
            clickAt(w->efCompanyName());
        } else if (place == "closed cell") {
            // Copy alone applies: the cell's whole text, as its key copies it.
            w->TabPanel1()->SetValue(6);
            ListBox* grid = w->lbPosition();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 3)).center());
            QVERIFY(!grid->IsEditing() && QApplication::focusWidget() == grid);
            Clipboard::SetText("before");
            QVERIFY(chooseByMouse(w, "EditCopy"));
            QCOMPARE(Clipboard::Text(), grid->Cell(0, 3));
            return;
        } else {
            ListBox* grid = w->lbAnnualData();
            const QModelIndex cell = grid->model()->index(3, 6);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            QVERIFY(grid->IsEditing());
        }
        QWidget* f = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(f));
        const QString original = textOf(f);
        QVERIFY(!original.isEmpty());
        Clipboard::SetText("before");
        press(QKeySequence::SelectAll);
        QVERIFY(chooseByMouse(w, "EditCopy"));
        QCOMPARE(Clipboard::Text(), original);
        QCOMPARE(QApplication::focusWidget(), f);
        press(Qt::Key_End);
        QVERIFY(chooseByMouse(w, "EditPaste"));
        QCOMPARE(textOf(f), original + original);
        press(QKeySequence::SelectAll);
        QVERIFY(chooseByMouse(w, "EditCut"));
        QCOMPARE(textOf(f), QString());
        QCOMPARE(Clipboard::Text(), original + original);
        QCOMPARE(QApplication::focusWidget(), f);
        type("12");
        QCOMPARE(textOf(f), QString("12"));
    }

    // Copy, by the menu or its key, with text selected in a field of the Graph page copies
    // the text; with none, the graph.
    void copyTakesTheSelectionElseTheGraph_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Edit > Copy") << true;
        QTest::newRow("Ctrl+C") << false;
    }
    void copyTakesTheSelectionElseTheGraph() {
        QFETCH(bool, byMenu);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        w->TabPanel1()->SetValue(1);
        TextField* growth = w->EstSalesGrowth();
        QCOMPARE(QApplication::focusWidget(), growth);
        auto copy = [&] { return byMenu ? chooseByMouse(w, "EditCopy") : (press(QKeySequence::Copy), true); };
        press(QKeySequence::SelectAll);
        Clipboard::SetText("before");
        QVERIFY(copy());
        QCOMPARE(Clipboard::Text(), growth->Text());
        QVERIFY(Clipboard::Picture().isNull());
        press(Qt::Key_End);
        QVERIFY(copy());
        QVERIFY(!Clipboard::Picture().isNull());
        QCOMPARE(QApplication::focusWidget(), growth);
    }

    // Copy in the library's search field, by the menu or its key, copies the text selected
    // there and, with none selected, leaves the clipboard as it was: also where the text
    // that was selected went with a change of the list shown.
    void librarySearchCopiesItsSelection_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("copied");
        for (bool byMenu : {true, false}) {
            const char* way = byMenu ? "Edit > Copy" : "Ctrl+C";
            QTest::addRow("%s, a letter selected", way) << byMenu << "letter" << "c";
            QTest::addRow("%s, none selected", way) << byMenu << "none" << "before";
            QTest::addRow("%s, the selected text gone with a portfolio chosen", way) << byMenu << "portfolio" << "before";
        }
    }
    void librarySearchCopiesItsSelection() {
        QFETCH(bool, byMenu);
        QFETCH(QString, how);
        QFETCH(QString, copied);
        libtest::LibraryFixture f;
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '')");
        LibraryWindow* lib = f.start();
        QVERIFY(lib && showActive(lib));
        SearchField* search = lib->DWSearchField1();
        clickAt(search);
        QCOMPARE(QApplication::focusWidget(), search);
        type("abc");
        if (how == "letter") press(Qt::Key_Left, Qt::ShiftModifier);
        if (how == "portfolio") {
            press(QKeySequence::SelectAll);
            LibraryListbox* side = f.side();
            // The row's place as the side list draws it: under its heading, rows of 18.
            QTest::mouseClick(side->LibraryList(), Qt::LeftButton, {}, QPoint(40, 15 + 2 + f.rowOf("Growth") * 18 + 9));
            QCOMPARE(side->SelectedIndex(), f.rowOf("Growth"));
            QCOMPARE(search->Text(), QString());
            clickAt(search);
            QCOMPARE(QApplication::focusWidget(), search);
        }
        Clipboard::SetText("before");
        if (byMenu) {
            // The item chosen by the mouse where it can be; a greyed one takes no click.
            auto* bar = lib->findChild<QMenuBar*>();
            QMenu* edit = bar->findChild<QMenu*>("UntitledMenu0");
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
            QVERIFY(arbelotest::waitFor([edit] { return QApplication::activePopupWidget() == edit; }));
            QAction* copy = edit->findChild<QAction*>("EditCopy");
            QCOMPARE(copy->isEnabled(), copied != "before");
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(copy).center());
            if (QApplication::activePopupWidget()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QVERIFY(arbelotest::waitFor([] { return !QApplication::activePopupWidget(); }));
        } else {
            press(QKeySequence::Copy);
        }
        QCOMPARE(Clipboard::Text(), copied);
    }

    // The library's ticker shows its list of matches only with a match: without a symbol
    // list the click on what the list would cover reaches it. A list of matches goes with
    // Escape and with a click elsewhere, which reaches what it was aimed at.
    void libraryMatchListOnlyWithAMatch_data() {
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<QString>("how");
        QTest::newRow("no symbol list, a click under it") << false << "click";
        QTest::newRow("matches, Escape") << true << "Escape";
        QTest::newRow("matches, a click on the stock list") << true << "click";
    }
    void libraryMatchListOnlyWithAMatch() {
        QFETCH(bool, symbols);
        QFETCH(QString, how);
        FreshApp a;
        a->ConnectToDB();
        QSqlQuery q(a->SymbolsDB);
        q.exec("DELETE FROM SymbolsList");
        if (symbols) q.exec("INSERT INTO SymbolsList VALUES ('QQB', 'Second'), ('QQA', 'First')");
        LibraryWindow* lib = a->L;
        QVERIFY(lib && showActive(lib));
        ListBox* list = lib->Matchlist();
        ListBox* stocks = lib->StockLibrary();
        const QRect covered(list->mapTo(lib, QPoint()), QSize(list->Width(), list->Height()));   // with many matches
        QVERIFY(covered.intersects(QRect(stocks->mapTo(lib, QPoint()), stocks->size())));
        clickAt(lib->efTickerSymbol());
        type("QQ");
        QCOMPARE(list->isVisible(), symbols);
        if (how == "Escape") {
            press(Qt::Key_Escape);
            QCOMPARE(nameOf(QApplication::focusWidget()), QString("efTickerSymbol"));
        } else {
            // Where the list of matches would lie over the stock list, or, with the list shown,
            // on the stock list beside it.
            const QRect rows(stocks->viewport()->mapTo(lib, QPoint()), stocks->viewport()->size());
            const QRect under = covered.intersected(rows);
            QVERIFY(!under.isEmpty() && rows.right() > covered.right() + 20);
            QTest::mouseClick(lib->windowHandle(), Qt::LeftButton, {},
                              symbols ? QPoint(covered.right() + 10, under.center().y()) : under.center());
            QCOMPARE(nameOf(QApplication::focusWidget()), QString("StockLibrary"));
        }
        QVERIFY(!list->isVisible());
        QCOMPARE(lib->efTickerSymbol()->Text(), QString("QQ"));
    }

    // Every command of the Reports page is a stop that Tab and Shift+Tab reach, and Space and
    // Return carry it out.
    void reportsByKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void reportsByKeys() {
        QFETCH(int, key);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        w->TabPanel1()->SetValue(5);
        const QList<QWidget*> forth = walk(w->TabPanel1()->Bar(), false);
        // Down the page as the buttons stand, the Stock Summary Report's at the top first.
        QList<QWidget*> byPlace = forth;
        std::stable_sort(byPlace.begin(), byPlace.end(), [w](QWidget* a, QWidget* b) {
            return a->mapTo(w, QPoint()).y() < b->mapTo(w, QPoint()).y();
        });
        QCOMPARE(names(forth), names(byPlace));
        QCOMPARE(names(forth),
                 QStringList({"BevelButton5", "bbPrintReports", "BevelButton2", "BevelButton3", "BevelButton4"}));
        QList<QWidget*> back = walk(w->TabPanel1()->Bar(), true);
        std::reverse(back.begin(), back.end());
        QCOMPARE(names(back), names(forth));
        for (QWidget* stop : forth) {
            stop->setFocus(Qt::TabFocusReason);
            m_dialogs.clear();
            press(Qt::Key(key));
            QVERIFY2(m_dialogs.contains("print"), qPrintable(nameOf(stop) + ": " + m_dialogs.join(", ")));
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QVERIFY(showActive(w));
        }
    }

    // The Preferred EPS Procedure is a stop of the Graph page: Return or Space opens it, and
    // its worksheet is filled in and used by keys alone; the focus is back on the stop.
    void preferredProcedureByKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void preferredProcedureByKeys() {
        QFETCH(int, key);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        w->TabPanel1()->SetValue(1);
        Label* procedure = w->StaticText2();
        const QImage unfocused = procedure->grab().toImage();
        for (int i = 0; i < 10 && QApplication::focusWidget() != procedure; ++i) press(Qt::Key_Tab);
        QCOMPARE(nameOf(QApplication::focusWidget()), QString("StaticText2"));
        QVERIFY2(procedure->grab().toImage() != unfocused, "the stop shows that it has the focus");

        QObject scope;
        QString total, first;
        bool used = false;
        whenShown(&scope, [&](Window* shown) {
            auto* d = qobject_cast<PreferredScreen*>(shown);
            if (!d) return;
            first = nameOf(QApplication::focusWidget());
            if (QApplication::focusWidget() != d->efsales()) return d->PushButton1()->Push();
            press(QKeySequence::SelectAll);
            type("100000");
            for (int i = 0; i < 12 && QApplication::focusWidget() != d->PushButton2(); ++i) press(Qt::Key_Tab);
            total = d->eftotal()->Text();
            if (QApplication::focusWidget() != d->PushButton2()) return d->PushButton1()->Push();
            press(Qt::Key_Space);
            used = !d->isVisible();
        });
        QTimer::singleShot(5000, &scope, [] {
            if (Window* d = modalWindow()) d->close();
        });
        Window::SetModalLoopsWithoutDisplay(true);
        press(Qt::Key(key));
        Window::SetModalLoopsWithoutDisplay(false);
        QCOMPARE(first, QString("efsales"));
        QVERIFY(used);
        QVERIFY(!total.isEmpty());
        QCOMPARE(w->efProjEPS()->Text(), total);
        QVERIFY(showActive(w));
        QCOMPARE(QApplication::focusWidget(), procedure);
    }

    // On every page Tab and Shift+Tab visit the same stops, one the reverse of the other; on
    // the Graph page the Preferred EPS Procedure is one of them, and on the Analysis page the
    // low-price choices are one stop, first in the page's order whichever is chosen.
    void tabAndShiftTabVisitTheSameStops() {
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w = openStudy(readData("steady-grower.ssg"));
        QVERIFY(w);
        QWidget* tabs = w->TabPanel1()->Bar();
        // The stops by Tab; `same` says whether Shift+Tab retraced them, `why` shows both.
        QString why;
        bool same = false;
        auto walkBothWays = [&](int page) {
            const QList<QWidget*> forth = walk(tabs, false);
            QList<QWidget*> back = walk(tabs, true);
            std::reverse(back.begin(), back.end());
            why = QString("page %1\nTab:       %2\nShift+Tab: %3").arg(page).arg(names(forth).join(' '), names(back).join(' '));
            same = forth == back;
            return forth;
        };
        for (int page = 0; page < w->TabPanel1()->PageCount(); ++page) {
            w->TabPanel1()->SetValue(page);
            const QList<QWidget*> stops = walkBothWays(page);
            QVERIFY2(same, qPrintable(why));
            if (page == 1) QVERIFY(stops.contains(w->StaticText2()));
        }
        w->TabPanel1()->SetValue(2);
        for (int choice : {0, 2, 1}) {
            if (choice) clickAt(w->RadioButton1(choice));
            const QList<QWidget*> stops = walkBothWays(2);
            QVERIFY2(same && stops.size() > 2, qPrintable(why));
            QVERIFY2(stops[0]->objectName().startsWith("RadioButton1") && stops[1] == w->efCalcLow(),
                     qPrintable(names(stops).join(' ')));
            if (choice) QCOMPARE(stops[0], w->RadioButton1(choice));
        }
    }
};

ARBELO_TEST(TestFocus)
#include "tst_focus.moc"
