// The ticker's list of matches, in the analysis window and in the library window, as a user
// meets it: it never takes the keys away from the ticker. Every way out of a list on show
// with a match highlighted (Down) leaves the focus where the user sees it, the next letter
// landing there; the list is gone whenever the focus has left the ticker; and nothing is
// fetched but by a choice in the library window, once. A double click on a match is one
// choice, and a short list covers nothing below its rows. Real keys to the widget with the
// focus and real clicks at a place of a shown, active window.

#include "AppFixture.h"
#include "ClickSeries.h"
#include "TestMain.h"
#include "../online/OnlineFixture.h"
#include "../library/LibraryFixture.h"

#include "analysis/ssWindow.h"
#include "app/AnalysisWindows.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "library/LibraryWindow.h"
#include "library/SearchField.h"
#include "Waiting.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyleHints>
#include <QTabBar>
#include <QUrlQuery>
#include <QWindow>
#include <QtTest>

using namespace apptest;

namespace {

QString readData(const char* name) {
    QFile f(arbelotest::dataPath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

QString textOf(const QWidget* w) {
    if (auto* f = qobject_cast<const QLineEdit*>(w)) return f->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* s = qobject_cast<const SearchField*>(w)) return s->Text();
    return QString();
}

// A key to the widget with the focus, as the keyboard sends it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (target) QTest::keyClick(target, key, modifiers);
}

void type(const QString& text) {
    for (QChar c : text)
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClicks(f, QString(c));
}

// A click at a place of the window, reaching whatever lies there.
void clickAt(QWidget* window, const QPoint& at) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}
// The point of what the user sees of `target` nearest its middle, where nothing lies over it
// (the library's search field covers the upper part of its caption), in window coordinates.
QPoint spotOn(QWidget* target) {
    QWidget* top = target->window();
    const QPoint middle = target->rect().center();
    QPoint best = middle;
    int bestDistance = -1;
    const int step = target->width() * target->height() > 20000 ? 4 : 1;
    for (int y = 0; y < target->height(); y += step)
        for (int x = 0; x < target->width(); x += step) {
            const QPoint p(x, y);
            const int distance = (p - middle).manhattanLength();
            if ((bestDistance < 0 || distance < bestDistance) && top->childAt(target->mapTo(top, p)) == target) {
                best = p;
                bestDistance = distance;
            }
        }
    return target->mapTo(top, best);
}
void clickOn(QWidget* target) { clickAt(target->window(), spotOn(target)); }

// A place of the window where nothing lies but the window or a page: no control, no tabs,
// clear of the list and of the ticker.
QPoint blankSpot(Window* w, const QWidget* list) {
    const QRect avoid(list->mapTo(w, QPoint()), list->size());
    for (int y = 40; y < w->height() - 10; y += 6)
        for (int x = 10; x < w->width() - 10; x += 6) {
            const QPoint p(x, y);
            if (avoid.adjusted(-8, -8, 8, 8).contains(p)) continue;
            QWidget* at = w->childAt(p);
            if (!at) continue;
            bool blank = true;
            for (QWidget* c = at; c && c != w && blank; c = c->parentWidget())
                if ((dynamic_cast<Control*>(c) && !dynamic_cast<TabPanel*>(c)) || qobject_cast<QTabBar*>(c) ||
                    c->focusPolicy() != Qt::NoFocus || c->inherits("QMenuBar") || c->inherits("QToolBar"))
                    blank = false;
            // The spot and its neighbours alike, so that the click is not on an edge.
            if (blank && w->childAt(p + QPoint(4, 4)) == at && w->childAt(p - QPoint(4, 4)) == at) return p;
        }
    return {};
}

int letters(const QString& text, QChar c) { return int(text.count(c, Qt::CaseInsensitive)); }

QString tickerOf(const TestHttpServer::Request& r) {
    return QUrlQuery(QUrl(QString::fromUtf8(r.target)).query()).queryItemValue("ticker", QUrl::FullyDecoded);
}

// The data service's answer: the stock of the ticker asked for.
TestHttpServer::Answer answerTheTicker(const TestHttpServer::Request& r) {
    TestHttpServer::Answer answer;
    answer.body = libtest::makeSSG(tickerOf(r), "Fresh " + tickerOf(r), {{1, "61.25"}, {91, "77.00"}, {240, "6/30/2025"}})
                      .toUtf8();
    answer.headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/plain"));
    return answer;
}

bool requestsRunning(const Window* w) {
    for (int i = 0; i < w->ControlCount(); ++i)
        if (auto* s = dynamic_cast<HTTPSocket*>(w->ControlAt(i)); s && s->IsBusy()) return true;
    return false;
}

// Twelve matches of "QQ", more than the list shows at once in the analysis window.
const QStringList kSymbols = {"QQA", "QQB", "QQC", "QQD", "QQE", "QQF", "QQG", "QQH", "QQI", "QQJ", "QQK", "QQL"};

void fillSymbols(App* a) {
    QSqlQuery q(a->SymbolsDB);
    q.exec("DELETE FROM SymbolsList");
    // Stored out of order: the list sorts them.
    for (int i = int(kSymbols.size()) - 1; i >= 0; --i)
        q.exec(QString("INSERT INTO SymbolsList VALUES ('%1', 'Company %1')").arg(kSymbols[i]));
}

// Forty matches of "HAND", HANDAA to HANDBN in the symbol list's order: more than the
// library window's list holds at any size.
void fillHandSymbols(App* a) {
    QSqlQuery q(a->SymbolsDB);
    q.exec("DELETE FROM SymbolsList");
    for (int i = 0; i < 40; ++i)
        q.exec(QString("INSERT INTO SymbolsList VALUES ('HAND%1%2', 'Handy Company %3')")
                   .arg(QChar('A' + i / 26)).arg(QChar('A' + i % 26)).arg(i));
}

// The ways out of the list, each a run of steps after "QQ" typed and Down pressed: keys by
// name, "type X", "click caption" / "click blank" / "click field" / "click row N", "hover
// away" (the pointer over a row, then off the list). Then the focus ("ticker", "field" for
// the field clicked, "next" and "previous" for where Tab and Shift+Tab go from the ticker
// without a list), the ticker's text, whether the list shows and with how many rows, and the
// symbol chosen ("" for none).
void waysOut(bool library) {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("ticker");
    QTest::addColumn<int>("rows");   // -1: the list is hidden
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a click on a caption") << "click caption" << "ticker" << "QQ" << -1 << "";
    QTest::newRow("a click on a blank spot") << "click blank" << "ticker" << "QQ" << -1 << "";
    QTest::newRow("a click on another field") << "click field" << "field" << "QQ" << -1 << "";
    QTest::newRow("Tab") << "Tab" << "next" << "QQ" << -1 << "";
    QTest::newRow("Shift+Tab") << "Backtab" << "previous" << "QQ" << -1 << "";
    QTest::newRow("Escape") << "Escape" << "ticker" << "QQ" << -1 << "";
    QTest::newRow("a letter") << "type B" << "ticker" << "QQB" << 1 << "";
    QTest::newRow("Down, a letter") << "Down, type C" << "ticker" << "QQC" << 1 << "";
    QTest::newRow("Backspace") << "Backspace" << "ticker" << "Q" << 12 << "";
    QTest::newRow("End, Return") << "End, Return" << "ticker" << "QQL" << -1 << "QQL";
    QTest::newRow("Down, Down, Home, Return") << "Down, Down, Home, Return" << "ticker" << "QQA" << -1 << "QQA";
    QTest::newRow("Page Down, End, Return") << "PgDown, End, Return" << "ticker" << "QQL" << -1 << "QQL";
    QTest::newRow("Page Down, Home, Return") << "PgDown, Home, Return" << "ticker" << "QQA" << -1 << "QQA";
    QTest::newRow("Down, Down, Up, Return") << "Down, Down, Up, Return" << "ticker" << "QQB" << -1 << "QQB";
    QTest::newRow("a click on a row") << "click row 2" << "ticker" << "QQC" << -1 << "QQC";
    QTest::newRow("Return") << "Return" << "ticker" << "QQA" << -1 << "QQA";
    QTest::newRow("Enter") << "Enter" << "ticker" << "QQA" << -1 << "QQA";
    // The highlight gone with the pointer: Return is the field's, as without a list (in
    // the library window a fetch of the ticker typed).
    if (library) QTest::newRow("hover away, Return") << "hover away, Return" << "ticker" << "QQ" << -1 << "QQ";
}

int analysisWindows() {
    int n = 0;
    for (QWidget* t : QApplication::topLevelWidgets()) n += qobject_cast<ssWindow*>(t) != nullptr;
    return n;
}

// A shown, active window of either kind over a library of twelve stocks, with the symbols
// above and "QQ" typed into its ticker; every fetch is answered (and counted) by the server.
struct Scene {
    TestHttpServer server;
    std::unique_ptr<HostsOnServer> hosts;
    std::unique_ptr<libtest::LibraryFixture> library;
    Window* window = nullptr;
    TextField* ticker = nullptr;
    ListBox* list = nullptr;
    int fullHeight = 0;   // of the list of twelve matches

    bool open(bool inLibrary) {
        server.handler = answerTheTicker;
        hosts = std::make_unique<HostsOnServer>(server.url());
        library = std::make_unique<libtest::LibraryFixture>();
        for (int i = 0; i < 12; ++i)
            library->addStock({i + 1, QString("ST%1").arg(QChar('A' + i)), QString("Stock %1").arg(i), {}, {}, {}});
        LibraryWindow* lib = library->start();
        libtest::useService();
        fillSymbols(app());
        if (inLibrary) {
            if (!lib || !showActive(lib) || lib->StockLibrary()->ListCount() != 12) return false;
            window = lib;
            ticker = lib->efTickerSymbol();
            list = lib->Matchlist();
        } else {
            app()->streamin = readData("steady-grower.ssg");
            auto* w = qobject_cast<ssWindow*>(NewAnalysisWindow());
            app()->streamin.clear();
            if (!w || !showActive(w) || !arbelotest::waitFor([w] { return !requestsRunning(w); })) return false;
            window = w;
            ticker = w->efTickerSymbol();
            list = w->Matchlist();
        }
        server.clearRequests();
        clickOn(ticker);
        ticker->selectAll();
        type("QQ");
        fullHeight = list->height();
        return list->isVisible() && list->ListCount() == 12 && QApplication::focusWidget() == ticker;
    }
    // What lies beneath the list's room (where a list of twelve shows): the 52-week high's
    // field in the analysis window, the stock list in the library window.
    QWidget* beneath() const {
        if (auto* lib = qobject_cast<LibraryWindow*>(window)) return lib->StockLibrary()->viewport();
        return static_cast<ssWindow*>(window)->efYearHigh();
    }
    // A spot of `beneath` under the list's room, well below its first row, in window coordinates.
    QPoint spotBeneath() const {
        QWidget* b = beneath();
        const QRect room(list->parentWidget()->mapTo(window, list->pos()), QSize(list->Width(), list->Height()));
        const QRect under = QRect(b->mapTo(window, QPoint()), b->size()).intersected(room);
        const QPoint at(under.center().x(), qMax(under.center().y(), room.center().y()));
        return under.contains(at) ? at : under.center();
    }
};

}  // namespace

class TestMatchList : public QObject {
    Q_OBJECT
    QStringList m_dialogs;

    // Runs the steps on the list of `ticker`; `caption` and `field` are the window's.
    // `blank` is what a blank spot of the window shows, when it is a control (a backdrop).
    void run(const QString& steps, TextField* ticker, ListBox* list, QWidget* caption, QWidget* field,
             QWidget* blank = nullptr) {
        Window* w = ticker->Control::window();
        for (QString step : steps.split(", ")) {
            if (step.startsWith("type ")) {
                type(step.mid(5));
            } else if (step == "click caption") {
                clickOn(caption);
            } else if (step == "click field") {
                clickOn(field);
            } else if (step == "click blank") {
                const QPoint p = blank ? spotOn(blank) : blankSpot(w, list);
                QVERIFY2(!p.isNull(), "no blank spot");
                clickAt(w, p);
            } else if (step.startsWith("click row ")) {
                const QRect r = list->visualRect(list->model()->index(step.mid(10).toInt(), 0));
                clickAt(w, list->viewport()->mapTo(w, r.center()));
            } else if (step == "hover away") {
                const QRect r = list->visualRect(list->model()->index(3, 0));
                QTest::mouseMove(w->windowHandle(), list->viewport()->mapTo(w, r.center()));
                QTRY_COMPARE(list->ListIndex(), 3);
                QTest::mouseMove(w->windowHandle(), blank ? spotOn(blank) : blankSpot(w, list));
                QTRY_COMPARE(list->ListIndex(), -1);
            } else {
                static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
                    {"Down", {Qt::Key_Down, Qt::NoModifier}},       {"Up", {Qt::Key_Up, Qt::NoModifier}},
                    {"PgDown", {Qt::Key_PageDown, Qt::NoModifier}}, {"Home", {Qt::Key_Home, Qt::NoModifier}},
                    {"End", {Qt::Key_End, Qt::NoModifier}},         {"Return", {Qt::Key_Return, Qt::NoModifier}},
                    {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}}, {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
                    {"Tab", {Qt::Key_Tab, Qt::NoModifier}},         {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}},
                    {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}}};
                QVERIFY2(keys.contains(step), qPrintable(step));
                // Return picks the row highlighted as it is pressed.
                if (step == "Return" || step == "Enter") m_highlighted = list->ListIndex();
                press(keys[step].first, keys[step].second);
                if (QSet<QString>{"Down", "Up", "PgDown", "Home", "End"}.contains(step) && list->isVisible()) {
                    // The row highlighted is in view; Page Down moves on by what the list shows.
                    const int row = list->ListIndex();
                    QVERIFY2(row >= 0, qPrintable(step));
                    QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))),
                             qPrintable(QString("%1: row %2 out of view").arg(step).arg(row)));
                    if (step == "PgDown") QVERIFY2(row > 1, qPrintable(QString::number(row)));
                }
            }
            // Never over the fields once the keys have left the ticker (for the list itself
            // with them, see the end).
            if (QApplication::focusWidget() != ticker && QApplication::focusWidget() != list)
                QVERIFY2(!list->isVisible(), qPrintable(step + ": the list shows, the focus in " +
                                                        nameOf(QApplication::focusWidget())));
        }
    }
    int m_highlighted = -2;

    // Where Tab and Shift+Tab take the keys from the ticker holding a text with no match.
    QStringList neighbours(TextField* ticker, ListBox* list) {
        QStringList out;
        for (bool back : {false, true}) {
            clickOn(ticker);
            ticker->selectAll();
            type("QZX");
            if (list->isVisible()) return {};
            press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            out << nameOf(QApplication::focusWidget());
        }
        clickOn(ticker);
        ticker->selectAll();
        press(Qt::Key_Backspace);
        return out;
    }

    // What every way out ends with: the focus where the user sees it, the next letter
    // landing there, the list as it should be, and never the list with the keys.
    void check(TextField* ticker, ListBox* list, const QString& focusName, const QString& text, int rows,
               const QString& chosen, bool listHadKeys) {
        QCOMPARE(nameOf(QApplication::focusWidget()), focusName);
        QCOMPARE(ticker->Text(), text);
        QCOMPARE(list->isVisible(), rows >= 0);
        if (rows >= 0) QCOMPARE(list->ListCount(), rows);
        if (!chosen.isEmpty() && m_highlighted >= 0) QCOMPARE(chosen, kSymbols.value(m_highlighted));
        QWidget* focus = QApplication::focusWidget();
        const QString before = textOf(focus), tickerBefore = ticker->Text();
        type("z");
        QCOMPARE(nameOf(QApplication::focusWidget()), focusName);
        if (focus == ticker)
            QCOMPARE(ticker->Text(), before + "Z");
        else if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<SearchField*>(focus))
            // Into the field moved to (Tab there selects its text, which the letter replaces).
            QVERIFY2(textOf(focus) != before && letters(textOf(focus), 'z') >= 1, qPrintable(textOf(focus)));
        if (focus != ticker) QCOMPARE(ticker->Text(), tickerBefore);
        if (focus != ticker) QVERIFY(!list->isVisible());
        QVERIFY2(!listHadKeys, "the list took the keys");
    }

private slots:
    void init() {
        arbelotest::endPendingQuit();
        m_dialogs.clear();
        m_highlighted = -2;
        SetDialogHook([this](const DialogRequest& r) {
            m_dialogs << r.kind + ": " + r.text;
            DialogReply reply;
            reply.answer = r.kind == "question" ? DialogAnswer::Cancel : DialogAnswer::OK;
            return reply;
        });
    }
    void cleanup() { arbelotest::restoreDialogHook(); }

    // The analysis window: a choice puts the symbol in the ticker and its line and fetches
    // nothing, with a service and an account that Fetch SSG (the default button) would ask.
    void analysisWindow_data() { waysOut(false); }
    void analysisWindow() {
        QFETCH(QString, steps);
        QFETCH(QString, focus);
        QFETCH(QString, ticker);
        QFETCH(int, rows);
        QFETCH(QString, chosen);
        TestHttpServer server;
        server.setAnswer("/ssgfile", readData("rough.ssg").toUtf8(), 200, "text/plain");
        HostsOnServer hosts(server.url());
        FreshApp a;
        a->ConnectToDB();
        a->DataService = "NAIC";
        a->email = "me";
        a->password = "pw";
        fillSymbols(app());
        app()->streamin = readData("steady-grower.ssg");
        QPointer<ssWindow> w = qobject_cast<ssWindow*>(NewAnalysisWindow());
        app()->streamin.clear();
        QVERIFY(w && showActive(w));
        QVERIFY(arbelotest::waitFor([w] { return !w || !requestsRunning(w); }));
        QVERIFY(w->pbFetchSSG()->isVisible() && w->pbFetchSSG()->isDefault());
        TextField* field = w->efTickerSymbol();
        ListBox* list = w->Matchlist();
        QCOMPARE(neighbours(field, list), QStringList({"efCompanyName", "TabPanel1_bar"}));
        const qsizetype asked = server.requests().size();
        const QString line237 = w->ssgdata[237];

        bool listHadKeys = false;
        QObject::connect(qApp, &QApplication::focusChanged, list, [&](QWidget*, QWidget* now) {
            if (now == list) listHadKeys = true;
        });
        clickOn(field);
        field->selectAll();
        type("QQ");
        QVERIFY(list->isVisible());
        QCOMPARE(list->ListCount(), 12);
        press(Qt::Key_Down);
        QCOMPARE(list->ListIndex(), 0);
        run(steps, field, list, w->StaticText8(), w->efCompanyName());
        if (QTest::currentTestFailed()) return;
        const QString focusName = focus == "ticker" ? "efTickerSymbol"
                                  : focus == "field" ? "efCompanyName"
                                  : focus == "next"  ? "efCompanyName"
                                                     : "TabPanel1_bar";
        QVERIFY2(!requestsRunning(w) && m_dialogs.isEmpty(), qPrintable(m_dialogs.join(", ")));
        check(field, list, focusName, ticker, rows, chosen, listHadKeys);
        if (QTest::currentTestFailed()) return;
        // A choice is the study's ticker at once; the ticker keeping the keys writes nothing.
        if (!chosen.isEmpty()) QCOMPARE(w->ssgdata[237], chosen);
        else if (focus == "ticker") QCOMPARE(w->ssgdata[237], line237);
        QTest::qWait(50);
        QCOMPARE(server.requests().size(), asked);
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(", ")));
    }

    // The library window: a choice fetches the symbol chosen, once, and the field empties as
    // the stock is stored; every other way out fetches nothing.
    void libraryWindow_data() { waysOut(true); }
    void libraryWindow() {
        QFETCH(QString, steps);
        QFETCH(QString, focus);
        QFETCH(QString, ticker);
        QFETCH(int, rows);
        QFETCH(QString, chosen);
        TestHttpServer server;
        server.handler = answerTheTicker;
        HostsOnServer hosts(server.url());
        FreshApp a;
        a->ConnectToDB();
        a->DataService = "NAIC";
        a->email = "me@example.com";
        a->password = "pw";
        fillSymbols(app());
        LibraryWindow* lib = a->L;
        QVERIFY(lib && showActive(lib));
        TextField* field = lib->efTickerSymbol();
        ListBox* list = lib->Matchlist();
        const QStringList around = neighbours(field, list);
        QCOMPARE(around.size(), 2);
        QVERIFY2(!around.contains("efTickerSymbol") && !around.contains("Matchlist"), qPrintable(around.join(", ")));

        bool listHadKeys = false;
        QObject::connect(qApp, &QApplication::focusChanged, list, [&](QWidget*, QWidget* now) {
            if (now == list) listHadKeys = true;
        });
        clickOn(field);
        type("QQ");
        QVERIFY(list->isVisible());
        QCOMPARE(list->ListCount(), 12);
        press(Qt::Key_Down);
        QCOMPARE(list->ListIndex(), 0);
        // The strip's blank spots are its backdrop.
        run(steps, field, list, lib->SearchStatus(), lib->DWSearchField1(), lib->Canvas1());
        if (QTest::currentTestFailed()) return;
        const QString focusName = focus == "ticker" ? "efTickerSymbol"
                                  : focus == "field" ? "DWSearchField1"
                                  : focus == "next"  ? around[0]
                                                     : around[1];
        if (chosen.isEmpty()) {
            QVERIFY2(!lib->ProgressWheel1()->Visible() && !requestsRunning(lib), "a fetch started");
            check(field, list, focusName, ticker, rows, chosen, listHadKeys);
            if (QTest::currentTestFailed()) return;
            QTest::qWait(50);
            QVERIFY(server.requests().isEmpty());
        } else {
            // The symbol chosen is fetched and stored; the field empties for the next one.
            QCOMPARE(field->Text(), ticker);
            QVERIFY(lib->ProgressWheel1()->Visible());
            QTRY_VERIFY(!lib->ProgressWheel1()->Visible() && !requestsRunning(lib));
            QCOMPARE(server.requests().size(), 1);
            QCOMPARE(tickerOf(server.requests().value(0)), chosen);
            check(field, list, focusName, QString(), -1, chosen, listHadKeys);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(field->Text(), QString("Z"));
            QTest::qWait(50);
            QCOMPARE(server.requests().size(), 1);
        }
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(", ")));
    }

    // A double or triple click on a match chooses it with its first press; the rest of it
    // reaches nothing beneath the list that press hid (the 52-week high's field, a row of the
    // stock list that a click selects and a double click opens): the keys stay in the ticker,
    // and in the library window the match is fetched once.
    void clicksOnAMatch_data() {
        QTest::addColumn<bool>("inLibrary");
        QTest::addColumn<int>("presses");
        QTest::newRow("analysis window, a double click") << false << 2;
        QTest::newRow("analysis window, a triple click") << false << 3;
        QTest::newRow("library window, a double click") << true << 2;
        QTest::newRow("library window, a triple click") << true << 3;
    }
    void clicksOnAMatch() {
        QFETCH(bool, inLibrary);
        QFETCH(int, presses);
        Scene s;
        QVERIFY(s.open(inLibrary));
        const QPoint at = s.spotBeneath();
        QCOMPARE(s.window->childAt(at), s.list->viewport());
        const int row = s.list->rowAt(s.list->viewport()->mapFrom(s.window, at).y());
        QVERIFY(row >= 1);
        const QString chosen = s.list->Cell(row, 0);
        auto* field = qobject_cast<TextField*>(s.beneath());
        const QString fieldText = field ? field->Text() : QString();
        ListBox* stocks = inLibrary ? static_cast<LibraryWindow*>(s.window)->StockLibrary() : nullptr;
        const int stockRow = stocks ? stocks->ListIndex() : -1;
        const int windows = analysisWindows();

        // The presses 80 ms apart, as a user's quick clicks come.
        arbelotest::pressAndRelease(s.window, at, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        for (int n = 1; n < presses; ++n) arbelotest::pressAndRelease(s.window, at, 80);
        QVERIFY(!s.list->isVisible());
        QCOMPARE(nameOf(QApplication::focusWidget()), QString("efTickerSymbol"));
        if (stocks) QCOMPARE(stocks->ListIndex(), stockRow);
        if (inLibrary) {
            // Fetched and stored: the ticker empties for the next one.
            auto* lib = static_cast<LibraryWindow*>(s.window);
            QTRY_VERIFY(!lib->ProgressWheel1()->Visible() && !requestsRunning(lib));
            QCOMPARE(s.server.requests().size(), 1);
            QCOMPARE(tickerOf(s.server.requests().value(0)), chosen);
            QCOMPARE(s.ticker->Text(), QString());
        } else {
            QCOMPARE(s.ticker->Text(), chosen);
        }
        const QString before = s.ticker->Text();
        type("z");
        QCOMPARE(nameOf(QApplication::focusWidget()), QString("efTickerSymbol"));
        QCOMPARE(s.ticker->Text(), before + "Z");
        if (field) QCOMPARE(field->Text(), fieldText);
        if (stocks) QCOMPARE(stocks->ListIndex(), stockRow);
        QCOMPARE(analysisWindows(), windows);
        QTest::qWait(50);
        QCOMPARE(s.server.requests().size(), inLibrary ? 1 : 0);
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(", ")));
    }

    // A list of one match is as tall as its row: a click below it reaches what lies there
    // (the focus goes there, and the list hides), while the matches of a shorter text fill
    // the list as before.
    void clickBelowAShortList_data() {
        QTest::addColumn<bool>("inLibrary");
        QTest::newRow("analysis window") << false;
        QTest::newRow("library window") << true;
    }
    void clickBelowAShortList() {
        QFETCH(bool, inLibrary);
        Scene s;
        QVERIFY(s.open(inLibrary));
        type("A");
        QCOMPARE(s.list->ListCount(), 1);
        QVERIFY(s.list->isVisible());
        press(Qt::Key_Backspace);
        QCOMPARE(s.list->ListCount(), 12);
        QCOMPARE(s.list->height(), s.fullHeight);
        type("A");
        QCOMPARE(s.list->ListCount(), 1);

        const QPoint at = s.spotBeneath();
        QWidget* target = s.beneath();
        clickAt(s.window, at);
        QVERIFY(!s.list->isVisible());
        if (inLibrary) {
            ListBox* stocks = static_cast<LibraryWindow*>(s.window)->StockLibrary();
            QCOMPARE(QApplication::focusWidget(), stocks);
            QCOMPARE(stocks->ListIndex(), stocks->rowAt(stocks->viewport()->mapFrom(s.window, at).y()));
            QVERIFY(stocks->ListIndex() >= 1);
        } else {
            auto* field = static_cast<TextField*>(target);
            QCOMPARE(QApplication::focusWidget(), field);
            const QString before = field->Text();
            type("7");
            QCOMPARE(letters(field->Text(), '7'), letters(before, '7') + 1);
        }
        QCOMPARE(s.ticker->Text(), QString("QQA"));
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(", ")));
        QCOMPARE(s.server.requests().size(), 0);
    }

    // The library's list of matches shows every row it is filled with whole, with no scroll
    // bar: at the window's first size, at a large one, and as the window is resized while it
    // shows (the rows then follow the list's new height, as many as that height gives).
    void libraryMatchesAtEverySize_data() {
        QTest::addColumn<QSize>("typedAt");   // invalid: as the window opens
        QTest::addColumn<QSize>("then");      // invalid: not resized while it shows
        QTest::newRow("the first size") << QSize() << QSize();
        QTest::newRow("1200 x 1150") << QSize(1200, 1150) << QSize();
        QTest::newRow("shrunk while shown") << QSize(850, 684) << QSize(800, 664);
        QTest::newRow("grown while shown") << QSize() << QSize(1200, 1150);
        QTest::newRow("shrunk to the least") << QSize(1200, 1150) << QSize(1, 1);
    }
    void libraryMatchesAtEverySize() {
        QFETCH(QSize, typedAt);
        QFETCH(QSize, then);
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        FreshApp a;
        a->ConnectToDB();
        a->DataService = "NAIC";
        fillHandSymbols(app());
        LibraryWindow* lib = a->L;
        QVERIFY(lib && showActive(lib));
        if (typedAt.isValid()) {
            lib->resize(typedAt);
            QTRY_COMPARE(lib->size(), typedAt);
        }
        ListBox* list = lib->Matchlist();
        clickOn(lib->efTickerSymbol());
        type("HAND");
        if (then.isValid()) {
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QCOMPARE(list->ListIndex(), 1);
            lib->resize(then);
            QTRY_COMPARE(lib->size(), then.expandedTo(lib->minimumSize()));
        }
        QCoreApplication::processEvents();
        QVERIFY(list->isVisible());
        // As many rows as the list's height gives, of the 40 that match.
        const int rows = qMin(40, int(std::floor((list->Height() - 144) / 15.0 - 1)) + 13);
        QVERIFY(rows >= 12);
        QCOMPARE(list->ListCount(), rows);
        QVERIFY(!list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QVERIFY(list->height() <= list->Height());
        const QRect shown = list->viewport()->rect();
        const int textHeight = QFontMetrics(list->font()).height();
        for (int r = 0; r < rows; ++r) {
            const QRect row = list->visualRect(list->model()->index(r, 0));
            QVERIFY2(shown.contains(row), qPrintable(QString("row %1 of %2 at %3-%4, the list %5 high")
                                                         .arg(r + 1).arg(rows).arg(row.top()).arg(row.bottom())
                                                         .arg(shown.height())));
            QVERIFY2(textHeight <= row.height(), qPrintable(QString("text %1 high in a row %2 high")
                                                                .arg(textHeight).arg(row.height())));
        }
        // The highlight stays on the match it was on.
        if (then.isValid()) QCOMPARE(list->Cell(list->ListIndex(), 0), QString("HANDAB"));
        // What was scaled stays legible: never under two thirds of the list's text size.
        QVERIFY2(list->font().pixelSize() * 3 >= qRound(list->TextSize()) * 2,
                 qPrintable(QString("%1 px of %2").arg(list->font().pixelSize()).arg(list->TextSize())));
    }

    // A match highlighted near the end of a full list stays highlighted and on show, a row
    // whole in the list, through every resize while the list shows: a shrink to fewer rows
    // than its place, a grow, and shrinks and grows in turn. Return then fetches it, once,
    // and the keys never left the ticker.
    void highlightThroughResizes() {
        TestHttpServer server;
        server.handler = answerTheTicker;
        HostsOnServer hosts(server.url());
        FreshApp a;
        a->ConnectToDB();
        libtest::useService();
        fillHandSymbols(app());
        LibraryWindow* lib = a->L;
        QVERIFY(lib && showActive(lib));
        lib->resize(1200, 1150);
        QTRY_COMPARE(lib->size(), QSize(1200, 1150));
        ListBox* list = lib->Matchlist();
        TextField* ticker = lib->efTickerSymbol();
        clickOn(ticker);
        type("HAND");
        QVERIFY(list->isVisible());
        const int fullRows = list->ListCount();
        QVERIFY(fullRows >= 18);
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(list->ListIndex(), fullRows - 2);
        const QString picked = list->Cell(list->ListIndex(), 0);
        server.clearRequests();

        for (const QSize size : {QSize(800, 640), QSize(1200, 1150), QSize(850, 684), QSize(800, 664),
                                 QSize(1918, 1175), QSize(1, 1), QSize(1000, 900)}) {
            lib->resize(size);
            QTRY_COMPARE(lib->size(), size.expandedTo(lib->minimumSize()));
            QCoreApplication::processEvents();
            const QString at = QString("at %1 x %2").arg(lib->width()).arg(lib->height());
            QVERIFY2(list->isVisible(), qPrintable(at));
            QVERIFY2(list->ListIndex() >= 0, qPrintable(at + ": nothing highlighted"));
            QCOMPARE(list->Cell(list->ListIndex(), 0), picked);
            const QRect row = list->visualRect(list->model()->index(list->ListIndex(), 0));
            QVERIFY2(list->viewport()->rect().contains(row), qPrintable(at + ": the highlighted row out of view"));
            QVERIFY(!list->verticalScrollBar()->isVisible());
            // As many rows as the height gives, none twice.
            const int rows = qMin(40, int(std::floor((list->Height() - 144) / 15.0 - 1)) + 13);
            QCOMPARE(list->ListCount(), rows);
            QSet<QString> symbols;
            for (int r = 0; r < list->ListCount(); ++r) symbols.insert(list->Cell(r, 0));
            QCOMPARE(int(symbols.size()), rows);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ticker));
            QCOMPARE(ticker->Text(), QString("HAND"));
        }
        QCOMPARE(server.requests().size(), 0);
        press(Qt::Key_Return);
        QTRY_COMPARE(server.requests().size(), 1);
        QCOMPARE(tickerOf(server.requests().first()), picked);
        QCOMPARE(ticker->Text(), picked);
        QTRY_VERIFY(!requestsRunning(lib));
        QTest::qWait(50);
        QCOMPARE(server.requests().size(), 1);
    }
};

ARBELO_TEST(TestMatchList)
#include "tst_matchlist.moc"
