// The library window over a real collection of 10,000 stocks, each step measured until the
// window has painted what it shows (its paint events are processed inside the step):
//   BM_OpenFilled         the program's opening of the library (App.ConnectToDB) to a painted list
//   BM_SearchKeystroke    one typed key: arg 0 "E" into an empty field (nearly every row),
//                         arg 1 "Z" after "AN" (a few rows), arg 2 Backspace that empties "E",
//                         arg 3 "_" after "%N" (wildcards)
//   BM_SearchKeystrokeLongText  one key in a search field holding 2,000 letters (a paste):
//                         arg a/0 a letter typed at its end, arg a/1 Left from its middle;
//                         the letters: a 0 with a combining mark, 1 emoji (a pair of UTF-16
//                         units), 2 plain
//   BM_BackFromPortfolio  the side list from a portfolio of 500 back to the library
//   BM_SortColumn         a press on a heading: arg 3 Price (numbers), arg 2 ARB Date (its key)
//   BM_OpenStock          a double click on a stock to a painted analysis window
//   BM_SaveToLibrary      Save to Library in an analysis window opened on a stock, to the
//                         library list and the window painted again (the list by Ticker)
//   BM_FileNew            File > New to a painted analysis window
//   BM_Review             the review (PAR) of all 10,000 stocks checked, to a painted table
//   BM_DeleteChecked      Delete Stock on checked stocks (all 10,000, or 200), answered Yes
//   BM_HugeName           a study whose company name is arg MB long: arg/0 its import by a
//                         drop on the window, arg/1 a click on a row while it is listed
//   BM_FirstClickAfterImport  the first click on a row after a study is imported by a drop,
//                         alone: arg 0 a study of its own name, arg 1 of a name of 1 MB
//   BM_OpenWideFigures    the opening of 10,000 rows whose every figure has twelve digits
//                         before its point, beside names of seventy letters, to a painted list
// and over libraries whose rows an older version stored (a forecast high that is not the
// study's), which the window works out in steps while it answers:
//   BM_OpenToAnswer       the opening of 10,000 such rows until the window has painted and
//                         taken a key typed into its search field, with rows still to do
//   BM_WorkOutRow         the cost of one row worked out: a whole run over 500 rows, from
//                         its first step to its last commit, divided by 500
//   BM_KeyWaitDuringWorkOut  keys typed into the search field while 10,000 such rows are
//                         worked out, from another thread at moments of their own as the
//                         window system delivers them: how long each waits to be taken
//                         (counters key_median, key_p95, key_max in ms; the time is the
//                         p95), and how late a 50 ms timer fires meanwhile (timer_median,
//                         timer_max in ms); arg 0 the list as it opens, arg 1 sorted by
//                         Proj. Rtn, a figure the work-out changes, arg 2 the list as it
//                         opens while another program takes the library with an exclusive
//                         lock for 1 s every 1.5 s, the first before the work-out's first
//                         step, 150 keys in place of 60 (counter locks: how many it took)
// and the longest time the window's event loop waits (the time; the whole run's in the label):
//   BM_PrintListHold      File > Print of the list of 10,000 stocks, to the finished PDF file
//   BM_UpdateQuotesHold   Update $ of 10,000 checked stocks, from the answer quoting each of
//                         them to the last written and shown
//   BM_FirstSaveHold      the first Save to Library after the library opened, in an analysis
//                         window opened on a stock, to the list painted again: arg the
//                         library's stocks (10,000 or 50,000)
//   BM_CommandAfterOthersWrite  a double click on the first stock of a list of 50,000, to its
//                         analysis window painted: arg 0 nobody else wrote the library since
//                         the list showed it, arg 1 another program has just deleted the last
//                         stock and renamed the one before it
//   BM_SaveAfterUpdateQuotes  the first Save to Library after Update $ of all 10,000 stocks,
//                         in an analysis window opened on a stock, to the list painted again
#include "BenchCannotMeasure.h"
#include "BenchLibrary.h"

#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"
#include "framework/Window.h"
#include "library/LibraryListbox.h"
#include "library/LibraryWindow.h"
#include "library/SearchField.h"
#include "review/PARwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace benchlib;

// Registered first: a CSV report takes its counter columns from the first benchmark it runs.
static void BM_KeyWaitDuringWorkOut(benchmark::State& state);
BENCHMARK(BM_KeyWaitDuringWorkOut)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

namespace {

// Counts the paints of a widget tree, so a step can tell that it painted.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    void watch(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
    }
};

// Counts the paints of every widget outside one window (none: every widget), so a step
// that opens a new window can tell that the new window painted.
class PaintsElsewhere : public QObject {
public:
    explicit PaintsElsewhere(QWidget* skip) : m_skip(skip) { qApp->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() != m_skip) ++paints;
        return false;
    }

private:
    QWidget* m_skip;
};

// Lets the window system deliver what is pending: exposures, layout and the paints.
void paint() {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

struct Program {
    QTemporaryDir dir;
    QString libraryFile, templateFile;
    Program() {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
        libraryFile = QDir(DocumentsFolder()).filePath("StockLibrary.rsd");
        templateFile = dir.filePath("template.rsd");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_fill");
            db.setDatabaseName(templateFile);
            db.open();
            fillLibrary(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("bench_fill");
        QFile::copy(templateFile, libraryFile);
        _InitFileTypes();
        _NewAppInstance();
        _ApplicationAddMenuHandlers();
        App* a = app();
        a->SetStartValues();
        a->ConnectToDB();   // builds the symbol list once; later opens find it
        paint();
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Yes, {}, 0}; });
    }
    LibraryWindow* library() { return app()->L; }
    // The library window gone, as before the program opens it.
    void closeLibrary() {
        App* a = app();
        delete a->L.data();
        a->L = nullptr;
        paint();
    }
    // The library window as the program opens it.
    LibraryWindow* openLibrary() {
        app()->ConnectToDB();
        paint();
        return app()->L;
    }
    // No library window, and the library file a copy of `from`, not yet opened.
    void replaceFile(const QString& from) {
        App* a = app();
        delete a->L.data();
        a->L = nullptr;
        a->StocksDB.close();
        QFile::remove(libraryFile);
        QFile::copy(from, libraryFile);
        paint();
    }
    // The library file as made and its window open, for a step that changes it: the window
    // done with what it does after its first paint (its timers), as a moment after opening it.
    void restoreFile() { useFile(templateFile); }
    // The same with the library file a copy of `from`.
    void useFile(const QString& from) {
        replaceFile(from);
        app()->ConnectToDB();
        paint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    }
    // A library like the one made, of `stocks` stocks, made once.
    QString templateOf(int stocks) {
        if (stocks == kStocks) return templateFile;
        const QString file = dir.filePath(QStringLiteral("template-%1.rsd").arg(stocks));
        if (!QFile::exists(file)) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_fill");
                db.setDatabaseName(file);
                db.open();
                fillLibrary(db, ssgText, stocks);
                db.close();
            }
            QSqlDatabase::removeDatabase("bench_fill");
        }
        return file;
    }
};

Program& program() {
    static Program p;
    return p;
}

void key(QWidget* w, int k, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void closeOthers(LibraryWindow* keep) {
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window*>(w) && w != keep) others << w;
    for (const QPointer<QWidget>& w : others) delete w.data();
    paint();
}

// Each iteration the library window gone, then opened as the program opens it to a painted
// list, timed; check looks at the window opened and says what is wrong with it (empty: nothing).
void timeOpening(benchmark::State& state, const char* benchmark,
                 const std::function<std::string(LibraryWindow*)>& check) {
    Program& p = program();
    PaintsElsewhere painted(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        p.closeLibrary();
        painted.paints = 0;
        state.ResumeTiming();
        LibraryWindow* w = p.openLibrary();
        state.PauseTiming();
        if (const std::string wrong = check(w); !wrong.empty()) benchfail::cannotMeasure(benchmark, wrong);
        if (painted.paints == 0) benchfail::cannotMeasure(benchmark, "the library window did not paint");
        state.ResumeTiming();
    }
}

}  // namespace

static void BM_OpenFilled(benchmark::State& state) {
    timeOpening(state, __func__, [](LibraryWindow* w) {
        return std::string(w->StockLibrary()->ListCount() != kStocks ? "not filled" : "");
    });
}
BENCHMARK(BM_OpenFilled)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SearchKeystroke(benchmark::State& state) {
    LibraryWindow* w = program().library();
    SearchField* field = w->DWSearchField1();
    PaintCount painted;
    painted.watch(w);
    const int arg = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        field->SetText(arg == 0 ? QString() : arg == 1 ? QStringLiteral("AN") : arg == 2 ? QStringLiteral("E") : QStringLiteral("%N"));
        field->SetSelStart(int(field->Text().size()));
        paint();
        painted.paints = 0;
        state.ResumeTiming();
        if (arg == 2) key(field, Qt::Key_Backspace, "\b");
        else if (arg == 3) key(field, Qt::Key_Underscore, "_");
        else key(field, arg == 0 ? Qt::Key_E : Qt::Key_Z, arg == 0 ? "E" : "Z");
        paint();
        state.PauseTiming();
        // A label, not a counter: a CSV report needs every benchmark of the program to carry the same counters.
        state.SetLabel("rows=" + std::to_string(w->StockLibrary()->ListCount()));
        if (painted.paints == 0) benchfail::cannotMeasure(__func__, "nothing painted");
        state.ResumeTiming();
    }
    field->SetText(QString());
    paint();
}
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SearchKeystrokeLongText(benchmark::State& state) {
    LibraryWindow* w = program().library();
    SearchField* field = w->DWSearchField1();
    PaintCount painted;
    painted.watch(w);
    const QString letter = state.range(0) == 0   ? QStringLiteral("a\u0301")
                           : state.range(0) == 1 ? QString::fromUtf8("\xF0\x9F\x98\x80")
                                                 : QStringLiteral("a");
    const QString text = letter.repeated(2000);
    const bool left = state.range(1) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (!left || field->SelStart() < 100) {
            // The text afresh, the caret at its end or middle, and a key that moves nothing
            // to bring the view there.
            field->SetText(text);
            field->SetSelStart(int(left ? text.size() / 2 : text.size()));
            key(field, Qt::Key_End, QString());
            paint();
        }
        painted.paints = 0;
        state.ResumeTiming();
        if (left) key(field, Qt::Key_Left, QString());
        else key(field, 0, letter);
        paint();
        state.PauseTiming();
        if (painted.paints == 0) benchfail::cannotMeasure(__func__, "nothing painted");
        state.ResumeTiming();
    }
    field->SetText(QString());
    paint();
}
BENCHMARK(BM_SearchKeystrokeLongText)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_BackFromPortfolio(benchmark::State& state) {
    LibraryWindow* w = program().library();
    LibraryListbox* side = w->libraryList();
    for (auto _ : state) {
        state.PauseTiming();
        side->SetSelectedIndex(1);
        paint();
        if (w->StockLibrary()->ListCount() != kPortfolio) benchfail::cannotMeasure(__func__, "portfolio not shown");
        state.ResumeTiming();
        side->SetSelectedIndex(0);
        paint();
    }
    if (w->StockLibrary()->ListCount() != kStocks) benchfail::cannotMeasure(__func__, "library not shown");
}
BENCHMARK(BM_BackFromPortfolio)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SortColumn(benchmark::State& state) {
    LibraryWindow* w = program().library();
    QHeaderView* head = w->StockLibrary()->horizontalHeader();
    const int col = int(state.range(0));
    for (auto _ : state) {
        emit head->sectionClicked(col);
        paint();
    }
    w->StockLibrary()->SetSortedColumn(0);
    w->UpdateLibraryList();
    paint();
}
BENCHMARK(BM_SortColumn)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Times `open` to a painted analysis window, which is closed again outside the timing.
static void timeNewWindow(benchmark::State& state, const char* benchmark, LibraryWindow* w,
                          const std::function<void()>& open) {
    PaintsElsewhere painted(w);
    for (auto _ : state) {
        open();
        paint();
        state.PauseTiming();
        if (painted.paints == 0) benchfail::cannotMeasure(benchmark, "the analysis window did not paint");
        painted.paints = 0;
        closeOthers(w);
        state.ResumeTiming();
    }
}

static void BM_OpenStock(benchmark::State& state) {
    LibraryWindow* w = program().library();
    ListBox* list = w->StockLibrary();
    int row = 0;
    timeNewWindow(state, __func__, w, [&] {
        list->SetListIndex(row++ % 50);
        list->DoubleClick();
    });
}
BENCHMARK(BM_OpenStock)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

// A new price typed into an analysis window's price field, as the user enters it.
static void newPrice(ssWindow* study, int round) {
    TextField* price = study->efCurrentPrice();
    price->SetText(QString::number(30 + round % 50 + round / 100.0, 'f', 2));
    study->efCurrentPrice_LostFocus(price);
}

// The analysis window a double click on row 7 of the stock list opens; null when none did.
static ssWindow* openRow7(ListBox* list) {
    list->SetListIndex(7);
    list->DoubleClick();
    paint();
    ssWindow* study = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ssWindow*>(t); s && s->isVisible()) study = s;
    return study;
}

static void BM_SaveToLibrary(benchmark::State& state) {
    LibraryWindow* w = program().library();
    ListBox* list = w->StockLibrary();
    ssWindow* study = openRow7(list);
    if (!study) benchfail::cannotMeasure(__func__, "no analysis window opened");
    PaintsElsewhere painted(nullptr);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        newPrice(study, ++round);   // a save that changes the row the list shows
        paint();
        state.ResumeTiming();
        painted.paints = 0;
        study->_SaveToLibrary_Action();
        paint();
        state.PauseTiming();
        if (painted.paints == 0) benchfail::cannotMeasure(__func__, "nothing painted");
        if (list->ListCount() != kStocks) benchfail::cannotMeasure(__func__, "the list lost rows");
        state.ResumeTiming();
    }
    closeOthers(w);
}
BENCHMARK(BM_SaveToLibrary)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_FileNew(benchmark::State& state) {
    timeNewWindow(state, __func__, program().library(), [] { app()->_FileNew_Action(); });
}
BENCHMARK(BM_FileNew)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_Review(benchmark::State& state) {
    LibraryWindow* w = program().library();
    w->CheckButton_MouseDown(0, 0);   // every row checked
    w->CheckButton_MouseUp(0, 0);
    for (auto _ : state) {
        w->OpenPARdata();
        paint();
        state.PauseTiming();
        int rows = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<PARwindow*>(t)) rows = r->lbPAR()->ListCount();
        if (rows != kStocks) benchfail::cannotMeasure(__func__, "review not filled");
        closeOthers(w);
        state.ResumeTiming();
    }
    w->CheckButton_MouseDown(0, 0);   // cleared again
    w->CheckButton_MouseUp(0, 0);
}
BENCHMARK(BM_Review)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// Arg: how many of the stocks are checked (all 10,000, or fewer where each goes slowly).
static void BM_DeleteChecked(benchmark::State& state) {
    Program& p = program();
    const int n = int(state.range(0));
    for (auto _ : state) {
        p.restoreFile();
        LibraryWindow* w = p.library();
        ListBox* list = w->StockLibrary();
        for (int r = 0; r < n; ++r) list->SetCellCheck(r, 0, true);
        paint();
        state.ResumeTiming();
        w->DeleteStockCommand();
        paint();
        state.PauseTiming();
        if (w->StockLibrary()->ListCount() != kStocks - n) benchfail::cannotMeasure(__func__, "not deleted");
        state.ResumeTiming();
    }
    p.restoreFile();
}
BENCHMARK(BM_DeleteChecked)->Arg(kStocks)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A study whose company name is `mb` megabytes (0: its own name), ticker AAAA (the first row
// by ticker).
QString hugeStudy(const Program& p, int mb) {
    const QString path = p.dir.filePath(QString("huge%1.ssg").arg(mb));
    if (!QFile::exists(path)) {
        QStringList l = ssgText(1).split("\r\n");
        if (mb > 0) l[236 - 1] = QString(mb * 1024 * 1024, QChar('N'));
        l[237 - 1] = "AAAA";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(l.join("\r\n").toUtf8());
    }
    return path;
}

void removeHuge(LibraryWindow* w) {
    QSqlQuery q(app()->StocksDB);
    q.exec("SELECT ID FROM Stocks WHERE StockTicker = 'AAAA'");
    QVector<qint64> ids;
    while (q.next()) ids << q.value(0).toLongLong();
    q.finish();
    for (qint64 id : ids) w->DeleteSSGRecord(QString::number(id));
    paint();
}

void clickRow(ListBox* list, int row) {
    const QRect r = list->visualRect(list->model()->index(row, 1));
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, r.center(), list->viewport()->mapToGlobal(r.center()), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
    }
}

static void BM_HugeName(benchmark::State& state) {
    Program& p = program();
    LibraryWindow* w = p.library();
    const int mb = int(state.range(0));
    const QString path = hugeStudy(p, mb);
    ListBox* list = w->StockLibrary();
    if (state.range(1) == 0) {
        for (auto _ : state) {
            w->Event_DropObject({path});
            paint();
            state.PauseTiming();
            if (list->ListCount() != kStocks + 1) benchfail::cannotMeasure(__func__, "not imported");
            removeHuge(w);
            state.ResumeTiming();
        }
        return;
    }
    w->Event_DropObject({path});
    paint();
    int k = 0;
    for (auto _ : state) {
        clickRow(list, 1 + k++ % 5);
        paint();
    }
    if (list->Cell(0, 1).size() != mb * 1024 * 1024) benchfail::cannotMeasure(__func__, "name not listed whole");
    removeHuge(w);
}
BENCHMARK(BM_HugeName)->Args({1, 0})->Args({1, 1})->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

static void BM_FirstClickAfterImport(benchmark::State& state) {
    Program& p = program();
    LibraryWindow* w = p.library();
    const QString path = hugeStudy(p, int(state.range(0)));
    ListBox* list = w->StockLibrary();
    for (auto _ : state) {
        w->Event_DropObject({path});
        paint();
        if (list->ListCount() != kStocks + 1) benchfail::cannotMeasure(__func__, "not imported");
        QElapsedTimer clock;
        clock.start();
        clickRow(list, 1);
        paint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (list->ListIndex() != 1) benchfail::cannotMeasure(__func__, "the row was not selected");
        removeHuge(w);
    }
}
BENCHMARK(BM_FirstClickAfterImport)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
    ->Repetitions(3)->ReportAggregatesOnly(true);

namespace {
// A library of kStocks rows whose figures have twelve digits before their point and whose
// names are seventy letters long, made once.
QString wideLibrary() {
    const QString path = program().dir.filePath("wide.rsd");
    if (QFile::exists(path)) return path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_wide");
        db.setDatabaseName(path);
        db.open();
        fillLibrary(db, [](int i) {
            QStringList l = ssgText(i).split("\r\n");
            const qint64 digits = 100000000000 + qint64(i) * 7919 % 900000000000;   // twelve of them
            l[91 - 1] = QString::number(digits) + QStringLiteral(".25");
            l[133 - 1] = QString::number(digits + 3) + QStringLiteral(".5");
            l[197 - 1] = QString::number(digits + 5) + QStringLiteral(".5");
            // Fractions: shown as percentages, a hundred times as many.
            for (int n : {126, 229, 354}) l[n - 1] = QString::number(digits / 100 + n) + QStringLiteral(".123");
            l[236 - 1] = (l[236 - 1] + QStringLiteral(" of the Northern and Southern Hemispheres Incorporated "))
                             .repeated(2).left(70);
            return l.join("\r\n");
        });
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_wide");
    return path;
}
}  // namespace

static void BM_OpenWideFigures(benchmark::State& state) {
    Program& p = program();
    p.replaceFile(wideLibrary());
    timeOpening(state, __func__, [](LibraryWindow* w) {
        ListBox* list = w->StockLibrary();
        if (list->ListCount() != kStocks) return std::string("not filled");
        return std::string(list->Cell(0, 3).size() < 15 ? "no figure of twelve digits" : "");
    });
    p.restoreFile();
}
BENCHMARK(BM_OpenWideFigures)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- Rows an older library stored ----

namespace {
constexpr int kRun = 500;

// The steady grower as an older library kept it: its forecast high, Up/Down and return not
// its own.
QString olderText(int i) {
    QFile f(ARBELO_TEST_DATA "/steady-grower.ssg");
    f.open(QIODevice::ReadOnly);
    QStringList l = QString::fromUtf8(f.readAll()).split("\r\n");
    l[133 - 1] = "0.1";
    l[151 - 1] = "89.30";
    l[197 - 1] = "1.0";
    l[237 - 1] = ticker(i);
    return l.join("\r\n");
}

// A library file of `rows` such rows in the program's folder, made once.
QString olderLibrary(int rows) {
    const QString path = program().dir.filePath(QString("older%1.rsd").arg(rows));
    if (QFile::exists(path)) return path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_older");
        db.setDatabaseName(path);
        db.open();
        for (const QString& s : LibraryCreateStatements()) QSqlQuery(db).exec(s);
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, LowPrice, "
                  "Yield) VALUES (?, ?, 'Older Co', '1/15/2024', '25.00', '2/1/2024', ?, '88.0', '12.5', '2.5')");
        for (int i = 1; i <= rows; ++i) {
            q.addBindValue(i);
            q.addBindValue(ticker(i));
            q.addBindValue(olderText(i));
            q.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_older");
    return path;
}

// Notes that the key events posted to it have come.
class KeyTaken : public QObject {
public:
    bool taken = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) taken = true;
        return false;
    }
};
}  // namespace

static void BM_OpenToAnswer(benchmark::State& state) {
    Program& p = program();
    const QString older = olderLibrary(kStocks);
    for (auto _ : state) {
        p.replaceFile(older);
        QElapsedTimer clock;
        clock.start();
        LibraryWindow* w = p.openLibrary();
        KeyTaken key;
        w->DWSearchField1()->installEventFilter(&key);
        QCoreApplication::postEvent(w->DWSearchField1(), new QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "E"));
        while (!key.taken) QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        w->DWSearchField1()->removeEventFilter(&key);
        if (w->StockLibrary()->ListCount() == 0) benchfail::cannotMeasure(__func__, "not listed");
        if (!w->WorkingOutRows()) benchfail::cannotMeasure(__func__, "no rows left to work out when the window answered");
    }
    p.restoreFile();
}
BENCHMARK(BM_OpenToAnswer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

static void BM_WorkOutRow(benchmark::State& state) {
    Program& p = program();
    const QString older = olderLibrary(kRun);
    for (auto _ : state) {
        p.replaceFile(older);
        LibraryWindow* w = p.openLibrary();
        if (!w->WorkingOutRows()) benchfail::cannotMeasure(__func__, "nothing to work out");
        QElapsedTimer clock;
        clock.start();
        while (w->WorkingOutRows()) QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9 / kRun);
        QSqlQuery q(app()->StocksDB);
        if (!q.exec("SELECT COUNT(*) FROM Stocks WHERE HighPrice = '88.0'") || !q.next() || q.value(0).toInt() != 0)
            benchfail::cannotMeasure(__func__, "rows left as they were");
    }
    p.restoreFile();
}
BENCHMARK(BM_WorkOutRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

namespace {
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Notes when each key posted to it is taken, in order.
class KeysTaken : public QObject {
public:
    explicit KeysTaken(int count) : at(size_t(count)) {}
    std::vector<Clock::time_point> at;
    int taken = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && taken < int(at.size())) at[size_t(taken++)] = Clock::now();
        return false;
    }
};

// Another program taking the library file with an exclusive lock for `holdMs`, again and
// again with `gapMs` between, until it goes: a connection of its own on a thread of its own.
class Locker {
public:
    Locker(const QString& path, int holdMs, int gapMs) : m_thread([=, this] { run(path, holdMs, gapMs); }) {}
    ~Locker() {
        m_stop = true;
        m_thread.join();
    }
    int locks() const { return m_locks; }

private:
    void pause(int ms) const {
        for (int i = 0; i < ms / 10 && !m_stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void run(const QString& path, int holdMs, int gapMs) {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "bench_locker");
            d.setDatabaseName(path);
            d.open();
            QSqlQuery q(d);
            while (!m_stop) {
                if (q.exec("BEGIN EXCLUSIVE")) {
                    ++m_locks;
                    pause(holdMs);
                    q.exec("ROLLBACK");
                }
                pause(gapMs);
            }
            q.finish();
            d.close();
        }
        QSqlDatabase::removeDatabase("bench_locker");
    }
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_locks{0};
    std::thread m_thread;   // last: it starts once the rest is set
};

// The value below which `share` of the sorted values lie.
double percentile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}
}  // namespace

static void BM_KeyWaitDuringWorkOut(benchmark::State& state) {
    // With the locks, keys over several of them.
    const int kKeys = state.range(0) == 2 ? 150 : 60;
    Program& p = program();
    const QString older = olderLibrary(kStocks);
    std::vector<double> keyWaits, timerLate;
    int locks = 0;
    for (auto _ : state) {
        p.replaceFile(older);
        std::optional<Locker> locker;
        LibraryWindow* w = nullptr;
        if (state.range(0) == 2) {
            // The first lock is taken once the library is open, before the work-out's first
            // step; the keys come at once.
            app()->ConnectToDB();
            locker.emplace(p.libraryFile, 1000, 500);
            while (locker->locks() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            w = p.library();
        } else {
            w = p.openLibrary();
        }
        if (state.range(0) == 1) {
            w->StockLibrary()->SetSortedColumn(6);
            w->StockLibrary()->Sort();
            paint();
        }
        QWidget* field = w->DWSearchField1();
        KeysTaken keys(kKeys);
        field->installEventFilter(&keys);
        // A timer of 50 ms, started again each time it fires.
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        Clock::time_point timerStart = Clock::now();
        std::vector<double> late;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            late.push_back(std::max(0.0, ms(Clock::now() - timerStart) - 50));
            timerStart = Clock::now();
            timer.start(50);
        });
        timer.start(50);
        // The keys: the cursor moved right and left in the empty field, which lists nothing
        // again, so that each wait is the window's alone.
        std::vector<Clock::time_point> posted(kKeys);
        std::atomic<bool> stop{false};
        std::thread typist([&] {
            for (int i = 0; i < kKeys && !stop; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(40 + (i * 29) % 53));
                const int k = i % 2 ? Qt::Key_Left : Qt::Key_Right;
                posted[size_t(i)] = Clock::now();
                QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
                QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
            }
        });
        const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
        while (keys.taken < kKeys && Clock::now() < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const bool working = w->WorkingOutRows();
        stop = true;
        typist.join();
        if (locker) locks += locker->locks();
        locker.reset();
        timer.stop();
        field->removeEventFilter(&keys);
        QCoreApplication::removePostedEvents(field, QEvent::KeyPress);
        QCoreApplication::removePostedEvents(field, QEvent::KeyRelease);
        if (keys.taken < kKeys) benchfail::cannotMeasure(__func__, "keys not taken");
        if (!working) benchfail::cannotMeasure(__func__, "the rows were worked out before the keys were typed");
        std::vector<double> waits;
        for (int i = 0; i < keys.taken; ++i) waits.push_back(ms(keys.at[size_t(i)] - posted[size_t(i)]));
        state.SetIterationTime(percentile(waits, 0.95) / 1000);
        keyWaits.insert(keyWaits.end(), waits.begin(), waits.end());
        timerLate.insert(timerLate.end(), late.begin(), late.end());
    }
    state.counters["key_median"] = percentile(keyWaits, 0.5);
    state.counters["key_p95"] = percentile(keyWaits, 0.95);
    state.counters["key_max"] = percentile(keyWaits, 1);
    state.counters["timer_median"] = percentile(timerLate, 0.5);
    state.counters["timer_max"] = percentile(timerLate, 1);
    state.counters["locks"] = locks;   // every run: a CSV report wants the same counters in each
    p.restoreFile();
}
// ---- How long the window waits: commands over every row ----

namespace {
// Runs `command` from the event loop, as a click would, and lets the loop turn until `done`:
// the longest time the loop went without a turn meanwhile (a precise timer of 1 ms notes
// each turn it gets), in ms; the whole run's time in *total. Negative when not done in time.
double longestHold(const std::function<void()>& command, const std::function<bool()>& done, double* total) {
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    Clock::time_point last = Clock::now();
    double longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, ms(now - last));
        last = now;
    });
    bool started = false;
    QTimer::singleShot(0, [&] {
        started = true;
        command();
    });
    tick.start();
    const Clock::time_point from = Clock::now(), until = from + std::chrono::seconds(120);
    last = from;
    while (!(started && done()) && Clock::now() < until) QCoreApplication::processEvents();
    // The last turn's wait, up to the moment the work was seen done.
    longest = std::max(longest, ms(Clock::now() - last));
    *total = ms(Clock::now() - from);
    tick.stop();
    return started && done() ? longest : -1;
}

void reportHold(benchmark::State& state, const char* benchmark, double hold, double total) {
    if (hold < 0) benchfail::cannotMeasure(benchmark, "not done within two minutes");
    state.SetIterationTime(std::max(0.0, hold) / 1000);
    // A label, not a counter: a CSV report needs every benchmark of the program to carry the same counters.
    state.SetLabel("total_ms=" + std::to_string(int(total)));
}
}  // namespace

// File > Print of the stock list of all 10,000 stocks, to a PDF file: the longest the window
// waited from the command to the finished file (the time; the whole print's in the label).
static void BM_PrintListHold(benchmark::State& state) {
    LibraryWindow* w = program().library();
    QTemporaryDir folder;
    qputenv("ARBELO_PRINT_PDF", folder.path().toUtf8());
    const auto printed = [&] { return !QDir(folder.path()).entryList({"print-*.pdf"}, QDir::Files).isEmpty(); };
    for (auto _ : state) {
        double total = 0;
        const double hold = longestHold([&] { w->_FilePrintPage_Action(); }, printed, &total);
        reportHold(state, __func__, hold, total);
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(f));
    }
    qunsetenv("ARBELO_PRINT_PDF");
    if (w->StockLibrary()->ListCount() != kStocks) benchfail::cannotMeasure(__func__, "the list lost rows");
}
BENCHMARK(BM_PrintListHold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The quote service's answer for every stock, each at a price of its own for the round.
static QString quoteOfEveryStock(int round) {
    QByteArray answer;
    for (int i = 1; i <= kStocks; ++i)
        answer += "\"" + ticker(i).toLatin1() + "\"," + QByteArray::number(40 + i % 50 + round / 100.0, 'f', 2) +
                  ",\"1/5/2025\"\r\n";
    return QString::fromLatin1(answer);
}

// Update $ of all 10,000 stocks checked: the longest the window waited from the arrival of an
// answer quoting every one of them, each at a new price, until the last is written and shown.
static void BM_UpdateQuotesHold(benchmark::State& state) {
    Program& p = program();
    int round = 0;
    for (auto _ : state) {
        p.restoreFile();
        LibraryWindow* w = p.library();
        ListBox* list = w->StockLibrary();
        w->CheckOrClearAll();   // every row checked
        const QString content = quoteOfEveryStock(++round);
        const QString lastPrice = QString::number(40 + kStocks % 50 + round / 100.0, 'f', 2);
        int lastRow = -1;
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 0) == ticker(kStocks)) lastRow = r;
        paint();
        double total = 0;
        const double hold = longestHold([&] { w->QuoteUpdateSocket_PageReceived(content); },
                                        [&] { return !w->ProgressWheel1()->Visible() && list->Cell(lastRow, 3) == lastPrice; },
                                        &total);
        reportHold(state, __func__, hold, total);
        QSqlQuery q(app()->StocksDB);
        if (!q.exec("SELECT COUNT(*) FROM Stocks WHERE PriceDate = '01/05/2025'") || !q.next() || q.value(0).toInt() != kStocks)
            benchfail::cannotMeasure(__func__, "not every stock took its quote");
    }
    p.restoreFile();
}
BENCHMARK(BM_UpdateQuotesHold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Save to Library of a new price (its text from `round`) in an analysis window opened on a
// stock of the list: the longest the window waited from the command to the list painted
// again, reported.
static void saveHold(benchmark::State& state, const char* benchmark, ListBox* list, int round) {
    ssWindow* study = openRow7(list);
    if (!study) benchfail::cannotMeasure(benchmark, "no analysis window opened");
    newPrice(study, round);   // a save that changes the row the list shows
    paint();
    PaintsElsewhere painted(nullptr);
    bool saved = false;
    double total = 0;
    const double hold = longestHold(
        [&] {
            study->_SaveToLibrary_Action();
            saved = true;
            painted.paints = 0;
        },
        [&] { return saved && painted.paints > 0; }, &total);
    reportHold(state, benchmark, hold, total);
}

// The first Save to Library after the library opened, in an analysis window opened on a
// stock of the list: the longest the window waited from the command to the list painted again.
static void BM_FirstSaveHold(benchmark::State& state) {
    Program& p = program();
    const int stocks = int(state.range(0));
    const QString from = p.templateOf(stocks);
    for (auto _ : state) {
        p.useFile(from);
        LibraryWindow* w = p.library();
        ListBox* list = w->StockLibrary();
        saveHold(state, __func__, list, 1);
        if (list->ListCount() != stocks) benchfail::cannotMeasure(__func__, "the list lost rows");
        closeOthers(w);
    }
    p.restoreFile();
}
BENCHMARK(BM_FirstSaveHold)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// A double click on the first stock of a list of 50,000, to its analysis window painted: the
// longest the window waited (the time; the whole run's in the label). Arg 0: nobody else has
// written the library since the list showed it; arg 1: another program has just deleted the
// last stock and renamed the one before it, rows far below what the list shows.
static void BM_CommandAfterOthersWrite(benchmark::State& state) {
    Program& p = program();
    constexpr int kMany = 50000;
    p.useFile(p.templateOf(kMany));
    LibraryWindow* w = p.library();
    ListBox* list = w->StockLibrary();
    const bool others = state.range(0) == 1;
    int round = 0;
    // A command refused ends at its box (label refused: how many were so far).
    int boxes = 0;
    SetDialogHook([&boxes](const DialogRequest&) {
        ++boxes;
        return DialogReply{DialogAnswer::Yes, {}, 0};
    });
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "bench_other");
        other.setDatabaseName(p.libraryFile);
        other.open();
    }
    for (auto _ : state) {
        if (others) {
            QSqlDatabase other = QSqlDatabase::database("bench_other");
            QSqlQuery q(other);
            q.exec("SELECT max(ID) FROM Stocks");
            q.next();
            const qint64 last = q.value(0).toLongLong();
            q.finish();
            q.exec(QString("DELETE FROM Stocks WHERE ID = %1").arg(last));
            q.exec(QString("UPDATE Stocks SET StockTicker = 'ZZ%1' WHERE ID = %2").arg(++round).arg(last - 1));
        }
        list->SetListIndex(0);
        PaintsElsewhere painted(w);
        double total = 0;
        const int boxesBefore = boxes;
        const double hold = longestHold([&] { list->DoubleClick(); },
                                        [&] { return painted.paints > 0 || boxes > boxesBefore; }, &total);
        reportHold(state, __func__, hold, total);
        // A label, as reportHold's: a CSV report takes no counter that other benchmarks lack.
        state.SetLabel("total_ms=" + std::to_string(int(total)) + " refused=" + std::to_string(boxes));
        closeOthers(w);
    }
    SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Yes, {}, 0}; });
    QSqlDatabase::removeDatabase("bench_other");
    p.restoreFile();
}
BENCHMARK(BM_CommandAfterOthersWrite)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// Update $ of all 10,000 stocks, then Save to Library in an analysis window opened on a stock:
// the longest the save held the window, from the command to the list painted again.
static void BM_SaveAfterUpdateQuotes(benchmark::State& state) {
    Program& p = program();
    int round = 0;
    for (auto _ : state) {
        p.restoreFile();
        LibraryWindow* w = p.library();
        ListBox* list = w->StockLibrary();
        w->CheckOrClearAll();
        const QString answer = quoteOfEveryStock(++round);
        double unused = 0;
        if (longestHold([&] { w->QuoteUpdateSocket_PageReceived(answer); },
                        [&] { return !w->ProgressWheel1()->Visible(); }, &unused) < 0)
            benchfail::cannotMeasure(__func__, "Update $ not done");
        w->CheckOrClearAll();   // every row cleared again
        saveHold(state, __func__, list, round);
        closeOthers(w);
    }
    p.restoreFile();
}
BENCHMARK(BM_SaveAfterUpdateQuotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ARBELO_RESOURCES")) qputenv("ARBELO_RESOURCES", ARBELO_TEST_DATA "/../../resources");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetDialogHook({});
    return 0;
}
