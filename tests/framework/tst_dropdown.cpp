// A list that drops down under a text field (DropDownList): the keys stay in the field, the
// list's own keys reach the list's handler, everything else the field's, and the list goes
// with the focus and with a click elsewhere; it is as tall as its rows, and the rest of a
// double click that chose a row reaches nothing beneath it. Real keys and clicks, to a
// shown, active window.
#include "ClickSeries.h"
#include "TestMain.h"

#include "framework/Controls.h"
#include "framework/DropDownList.h"
#include "framework/ListBox.h"
#include "framework/Window.h"
#include "Waiting.h"

#include <QApplication>
#include <QMenu>
#include <QStyleHints>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using arbelotest::pressAndRelease;

namespace {
class DropWindow : public Window {
public:
    DropWindow() {
        setObjectName("DropWindow");
        caption = new Label(this, "stWord");
        caption->SetBounds(10, 10, 60, 20);
        caption->SetText("Word");
        efWord = new TextField(this, "efWord");
        efWord->SetBounds(80, 10, 120, 22);
        efOther = new TextField(this, "efOther");
        efOther->SetBounds(80, 200, 120, 22);
        // Beneath the list, which is made after it and lies above it, below its first row.
        efUnder = new TextField(this, "efUnder");
        efUnder->SetBounds(80, 90, 120, 22);
        lbMatches = new ListBox(this, "lbMatches");
        lbMatches->SetBounds(80, 34, 200, 100);
        lbMatches->SetColumnCount(1);
        lbMatches->SetVisible(false);
        efWord->KeyDown = [this](const QString& k) {
            fieldKeys << k;
            return false;
        };
        efWord->TextChange = [this] { fill(); };
        lbMatches->KeyDown = [this](const QString& k) {
            listKeys << k;
            if (k == "\r") chosen << lbMatches->Cell(lbMatches->ListIndex(), 0);
            return false;
        };
        lbMatches->CellClick = [this](int row, int, int, int) {
            chosen << lbMatches->Cell(row, 0);
            efWord->SetText(lbMatches->Cell(row, 0));
            lbMatches->SetVisible(false);
            return false;
        };
        drop = new DropDownList(efWord, lbMatches);
        SetSize(320, 260);
        Open();
    }
    // The words that start with the text, twenty of them for "w".
    void fill() {
        lbMatches->DeleteAllRows();
        const QString t = efWord->Text();
        if (t.isEmpty()) {
            lbMatches->SetVisible(false);
            return;
        }
        for (int i = 0; i < 20; ++i)
            if (QString word = QString("w%1").arg(i, 2, 10, QChar('0')); word.startsWith(t)) lbMatches->AddRow(word);
        lbMatches->SetVisible(lbMatches->ListCount() > 0);
    }
    Label* caption;
    TextField *efWord, *efOther, *efUnder;
    ListBox* lbMatches;
    DropDownList* drop;
    QStringList fieldKeys, listKeys, chosen;
};

void click(QWidget* w, QPoint at) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at));
}

int pageRows(const ListBox* l) { return l->viewport()->height() / l->rowHeight(0) - 1; }

// The mouse events a widget is sent.
class MouseLog : public QObject {
public:
    explicit MouseLog(QWidget* w) { w->installEventFilter(this); }
    QStringList seen;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) seen << "press";
        if (e->type() == QEvent::MouseButtonDblClick) seen << "double";
        if (e->type() == QEvent::MouseButtonRelease) seen << "release";
        return false;
    }
};
}  // namespace

class TestDropDownList : public QObject {
    Q_OBJECT
    std::unique_ptr<DropWindow> w;

    // "w" typed into the field of a shown, active window: the list shows 20 rows, none
    // highlighted, the keys in the field.
    bool start() {
        w = std::make_unique<DropWindow>();
        if (!arbelotest::showActive(w.get())) return false;
        w->efWord->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w->efWord, "w");
        w->fieldKeys.clear();
        return QApplication::focusWidget() == w->efWord && w->lbMatches->isVisible() &&
               w->lbMatches->ListCount() == 20 && w->lbMatches->ListIndex() == -1;
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }

private slots:
    void cleanup() { w.reset(); }

    // The list is no stop and takes no focus: a focus given to it is the field's.
    void listTakesNoFocus() {
        QVERIFY(start());
        QCOMPARE(w->lbMatches->focusPolicy(), Qt::NoFocus);
        w->lbMatches->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), w->efWord);
        QVERIFY(w->lbMatches->isVisible());
        w->efOther->setFocus(Qt::TabFocusReason);
        QVERIFY(!w->lbMatches->isVisible());
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->efWord);
    }

    // Each run of keys: the row highlighted after it, whether the list shows, the keys the
    // field's and the list's handlers saw, the field's text and what was chosen.
    void keys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");   // -2: the last page row (Page Down's)
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("fieldKeys");
        QTest::addColumn<QStringList>("listKeys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chosen");
        const QStringList none;
        QTest::newRow("Down") << "Down" << 0 << true << none << QStringList{"Down"} << "w" << "";
        QTest::newRow("Down Down Up") << "Down Down Up" << 0 << true << none << QStringList{"Down", "Down", "Up"} << "w" << "";
        QTest::newRow("Up from none: the last") << "Up" << 19 << true << none << QStringList{"Up"} << "w" << "";
        QTest::newRow("Down at the last stays") << "Up Down" << 19 << true << none << QStringList{"Up", "Down"} << "w" << "";
        QTest::newRow("Page Down") << "Down PgDown" << -2 << true << none << QStringList{"Down", "PgDown"} << "w" << "";
        QTest::newRow("Page Down, Page Up") << "Down PgDown PgUp" << 0 << true << none
                                            << QStringList{"Down", "PgDown", "PgUp"} << "w" << "";
        QTest::newRow("Down End") << "Down End" << 19 << true << none << QStringList{"Down", "End"} << "w" << "";
        QTest::newRow("Down End Home") << "Down End Home" << 0 << true << none << QStringList{"Down", "End", "Home"}
                                       << "w" << "";
        // Before a row is highlighted Home and End are the field's cursor keys.
        QTest::newRow("Home, none highlighted") << "Home" << -1 << true << QStringList{"Home"} << none << "w" << "";
        QTest::newRow("Down Return") << "Down Down Return" << -1 << false << none << QStringList{"Down", "Down", "\r"}
                                     << "w" << "w01";
        QTest::newRow("Down Enter") << "Down Enter" << -1 << false << none << QStringList{"Down", "\r"} << "w" << "w00";
        // With no row highlighted Return is the field's.
        QTest::newRow("Return, none highlighted") << "Return" << -1 << true << QStringList{"\r"} << none << "w" << "";
        QTest::newRow("Escape") << "Down Escape" << -1 << false << none << QStringList{"Down", "\x1b"} << "w" << "";
        QTest::newRow("Escape, Down shows it again") << "Escape Down" << 0 << true << none << QStringList{"\x1b"} << "w" << "";
        QTest::newRow("a letter") << "Down 1" << -1 << true << QStringList{"1"} << QStringList{"Down"} << "w1" << "";
        QTest::newRow("Backspace") << "Down Backspace" << -1 << false << QStringList{"\b"} << QStringList{"Down"} << "" << "";
        QTest::newRow("no rows: Down is the field's") << "Backspace Down" << -1 << false << QStringList{"\b", "Down"} << none
                                                     << "" << "";
    }
    void keys() {
        QFETCH(QString, keys);
        QFETCH(int, row);
        QFETCH(bool, shown);
        QFETCH(QStringList, fieldKeys);
        QFETCH(QStringList, listKeys);
        QFETCH(QString, text);
        QFETCH(QString, chosen);
        QVERIFY(start());
        static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> names{
            {"Down", {Qt::Key_Down, {}}},         {"Up", {Qt::Key_Up, {}}},         {"PgDown", {Qt::Key_PageDown, {}}},
            {"PgUp", {Qt::Key_PageUp, {}}},       {"Home", {Qt::Key_Home, {}}},     {"End", {Qt::Key_End, {}}},
            {"Return", {Qt::Key_Return, {}}},     {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
            {"Escape", {Qt::Key_Escape, {}}},     {"Backspace", {Qt::Key_Backspace, {}}}, {"1", {Qt::Key_1, {}}}};
        for (const QString& k : keys.split(' ')) {
            QVERIFY2(names.contains(k), qPrintable(k));
            if (k == "1") QTest::keyClicks(QApplication::focusWidget(), "1");
            else key(names[k].first, names[k].second);
            QCOMPARE(QApplication::focusWidget(), w->efWord);
            if (const int r = w->lbMatches->ListIndex(); r >= 0 && w->lbMatches->isVisible())
                QVERIFY(w->lbMatches->viewport()->rect().contains(w->lbMatches->visualRect(w->lbMatches->model()->index(r, 0))));
        }
        QCOMPARE(w->lbMatches->ListIndex(), row == -2 ? pageRows(w->lbMatches) : row);
        QCOMPARE(w->lbMatches->isVisible(), shown);
        QCOMPARE(w->fieldKeys, fieldKeys);
        QCOMPARE(w->listKeys, listKeys);
        QCOMPARE(w->efWord->Text(), text);
        QCOMPARE(w->chosen.join(","), chosen);
        if (keys == "Home") QCOMPARE(w->efWord->cursorPosition(), 0);
    }

    // Tab and Shift+Tab hide the list and move on as they would without it.
    void tabMovesOn() {
        QVERIFY(start());
        key(Qt::Key_Down);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->efOther);
        QVERIFY(!w->lbMatches->isVisible());
        QCOMPARE(w->fieldKeys, QStringList{"\t"});
        QCOMPARE(w->lbMatches->ListIndex(), -1);
    }

    // The list's keys are no window shortcut while the list takes them.
    void shortcutsWaitForTheList() {
        QVERIFY(start());
        int fired = 0;
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_PageDown), w.get());
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, w.get(), [&] { ++fired; });
        key(Qt::Key_Down);
        key(Qt::Key_PageDown);
        QCOMPARE(fired, 0);
        QCOMPARE(w->lbMatches->ListIndex(), pageRows(w->lbMatches));
        key(Qt::Key_Escape);
        key(Qt::Key_PageDown);
        QCOMPARE(fired, 1);
    }

    // Clicks: on a row it is the list's choice, the keys staying in the field; anywhere else
    // the list hides and the click gets there, the focus only where that click takes it.
    void clicks_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("a row") << "row" << "efWord" << "w02";
        QTest::newRow("a caption") << "caption" << "efWord" << "";
        QTest::newRow("a blank spot") << "blank" << "efWord" << "";
        QTest::newRow("another field") << "field" << "efOther" << "";
        QTest::newRow("the field itself") << "self" << "efWord" << "";
    }
    void clicks() {
        QFETCH(QString, where);
        QFETCH(QString, focus);
        QFETCH(QString, chosen);
        QVERIFY(start());
        key(Qt::Key_Down);
        ListBox* l = w->lbMatches;
        if (where == "row") click(l->viewport(), l->visualRect(l->model()->index(2, 0)).center());
        else if (where == "caption") click(w->caption, w->caption->rect().center());
        else if (where == "blank") click(w->efOther, QPoint(w->efOther->width() + 40, 5));
        else if (where == "field") click(w->efOther, w->efOther->rect().center());
        else click(w->efWord, w->efWord->rect().center());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(l->isVisible(), where == "self");
        QCOMPARE(w->chosen.join(","), chosen);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QVERIFY((focus == "efWord" ? w->efWord : w->efOther)->Text().endsWith("7"));
    }

    // A press on a row chooses it and hides the list; every later press of the click series
    // (a double or a triple click), its double-click event and its release reach nothing
    // beneath, and the keys stay in the field. A press later than the series allows after the
    // one before, or away from it, is a click of its own and gets where it lands, as does any
    // click after the series.
    void clickSeriesOnARow_data() {
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("late");   // the last press
        QTest::addColumn<bool>("away");   // the last press
        QTest::newRow("a double click") << 2 << false << false;
        QTest::newRow("a triple click") << 3 << false << false;
        QTest::newRow("a second click later") << 2 << true << false;
        QTest::newRow("a second click away") << 2 << false << true;
        QTest::newRow("a double click, a third click later") << 3 << true << false;
        QTest::newRow("a double click, a third click away") << 3 << false << true;
    }
    void clickSeriesOnARow() {
        QFETCH(int, presses);
        QFETCH(bool, late);
        QFETCH(bool, away);
        QVERIFY(start());
        ListBox* l = w->lbMatches;
        // The row over the field beneath.
        const QPoint at = w->efUnder->mapTo(w.get(), w->efUnder->rect().center());
        const int row = l->rowAt(l->viewport()->mapFrom(w.get(), at).y());
        QVERIFY(row >= 1 && w->childAt(at) == l->viewport());
        MouseLog under(w->efUnder);
        const QStyleHints* hints = QGuiApplication::styleHints();
        pressAndRelease(w.get(), at, 1);
        QCOMPARE(w->chosen, QStringList{QString("w%1").arg(row, 2, 10, QChar('0'))});
        QVERIFY(!l->isVisible());
        // Each press a little way from the one before: the series is told press by press.
        QPoint last = at;
        for (int n = 2; n < presses; ++n) {
            last += QPoint(hints->mouseDoubleClickDistance() / 2 + 1, 0);
            pressAndRelease(w.get(), last, hints->mouseDoubleClickInterval() * 2 / 3);
        }
        pressAndRelease(w.get(), last + QPoint(away ? hints->mouseDoubleClickDistance() + 4 : 1, 0),
                        late ? hints->mouseDoubleClickInterval() + 20 : hints->mouseDoubleClickInterval() * 2 / 3);
        const bool reached = late || away;
        QCOMPARE(under.seen.join(", "), QString(reached ? "press, release" : ""));
        QCOMPARE(QApplication::focusWidget(), reached ? w->efUnder : w->efWord);
        QCOMPARE(w->chosen.size(), 1);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(w->efWord->Text(), w->chosen[0] + (reached ? "" : "7"));
        QCOMPARE(w->efUnder->Text(), QString(reached ? "7" : ""));
        QVERIFY(!l->isVisible());
        // The next click is the user's own again.
        pressAndRelease(w.get(), at, hints->mouseDoubleClickInterval() + 20);
        QCOMPARE(QApplication::focusWidget(), w->efUnder);
    }

    // The list is as tall as its rows and its frame, within the room it is given (its Height,
    // which the window's layout sets): a click below the rows of a short list reaches the
    // field there, and the list hides as at any click elsewhere.
    void heightFollowsRows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("reaches");   // a click on the field beneath
        QTest::newRow("one row") << "w05" << 1 << true;
        QTest::newRow("ten rows") << "w1" << 10 << false;
        QTest::newRow("more than the room holds") << "w" << 20 << false;
    }
    void heightFollowsRows() {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(bool, reaches);
        QVERIFY(start());
        ListBox* l = w->lbMatches;
        QTest::keyClicks(w->efWord, text.mid(1));
        QCOMPARE(l->ListCount(), rows);
        QVERIFY(l->isVisible());
        const int room = 100, rowsHeight = rows * l->rowHeight(0) + 2 * l->frameWidth();
        QCOMPARE(l->Height(), room);
        QCOMPARE(l->height(), qMin(room, rowsHeight));
        // The room changes with the window's size; what shows follows.
        l->SetHeight(room + 40);
        QCOMPARE(l->Height(), room + 40);
        QCOMPARE(l->height(), qMin(room + 40, rowsHeight));
        l->SetBounds(l->Left(), l->Top(), l->Width(), room);
        QCOMPARE(l->Height(), room);
        QCOMPARE(l->height(), qMin(room, rowsHeight));

        click(w->efUnder, w->efUnder->rect().center());
        QVERIFY(!l->isVisible());
        QCOMPARE(QApplication::focusWidget(), reaches ? w->efUnder : w->efWord);
        QCOMPARE(w->chosen.isEmpty(), reaches);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(w->efUnder->Text(), QString(reaches ? "7" : ""));
    }

    // The list goes as the field loses the focus, to another window too; a pop-up menu over
    // the field (which hands the focus back as it closes) leaves it.
    void goesWithTheFocus() {
        QVERIFY(start());
        QMenu menu;
        menu.addAction("Item");
        bool popupUp = false, shownUnderMenu = false;
        QTimer::singleShot(0, &menu, [&] {
            popupUp = arbelotest::waitFor([&] { return QApplication::activePopupWidget() == &menu; });
            shownUnderMenu = w->lbMatches->isVisible();
            menu.close();
        });
        menu.exec(w->efWord->mapToGlobal(QPoint(5, 5)));
        QVERIFY(popupUp);
        QVERIFY(shownUnderMenu);

        // (The off-screen platform leaves the closed menu the active window.)
        QVERIFY(arbelotest::showActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), w->efWord);
        if (!w->lbMatches->isVisible()) key(Qt::Key_Down);
        QVERIFY(w->lbMatches->isVisible());
        Window other;
        other.SetSize(100, 100);
        QVERIFY(arbelotest::showActive(&other));
        QVERIFY(!w->lbMatches->isVisible());
    }
};

ARBELO_TEST(TestDropDownList)
#include "tst_dropdown.moc"
