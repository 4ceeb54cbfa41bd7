// Applying downloads where they are large: a batch quote answer for 500 checked library
// stocks (every stock's row and SSG text rewritten, in steps, to the last), and a news feed of 30,000 items read
// and listed in the news reader.
//   BM_QuoteAnswer500: the answer read and applied, list cells and stored rows
//   BM_QuoteAnswer500With50Unfigured: the same, 50 of the stocks stored as an older library
//                      stored them (a forecast column that is not their study's)
//   BM_ListFeed30000:  a feed's text parsed, its row added and its headlines listed
//   BM_SwitchFeed30000: choosing the other of two such feeds (the list emptied and refilled)
#include "BenchCannotMeasure.h"
#include "BenchLibrary.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "library/LibraryWindow.h"
#include "web/ReaderWindow.h"

#include <QApplication>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kQuoted = 500;
constexpr int kItems = 30000;

QString ticker(int i) {
    QString t;
    for (int k = 0, n = i; k < 4; ++k, n /= 26) t.prepend(QChar('A' + n % 26));
    return t;
}

// A stored SSG text of full size: figures with decimals on most lines, CR+LF.
QString ssgText(int i) {
    QStringList l;
    l.reserve(537);
    for (int n = 1; n <= 537; ++n) l << (n % 11 == 0 ? QString() : QString::number(10.0 + (i * 37 + n * 13) % 9000 / 7.0, 'f', 2));
    l[236 - 1] = "Company " + ticker(i);
    l[237 - 1] = ticker(i);
    l[240 - 1] = "1/15/2024";
    l[151 - 1] = "60";   // the forecasts of the row's columns
    l[110 - 1] = "20";
    return l.join("\r\n") + "\r\n";
}

struct QuotedLibrary {
    QTemporaryDir dir;
    LibraryWindow* window = nullptr;
    QString answer;
    QuotedLibrary() {
        OpenBenchLibrary(dir.path(), "bench_downloads");
        App* a = app();
        a->StocksDB.transaction();
        QSqlQuery q(a->StocksDB);
        q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, LowPrice, Yield) "
                  "VALUES (?,?,?,?,?,?,?,?,?,?)");
        for (int i = 1; i <= kQuoted; ++i) {
            for (const QVariant& v : QVariantList{i, ticker(i), "Company " + ticker(i), "1/15/2024", "25.00", "1/15/2024",
                                                  ssgText(i), "60", "20", "1.5"})
                q.addBindValue(v);
            q.exec();
            answer += QString("\"%1\",%2,\"2/%3/2024\"\r\n").arg(ticker(i)).arg(20 + i % 30).arg(1 + i % 28);
        }
        a->StocksDB.commit();
        a->NumberofStocks = kQuoted;
        window = new LibraryWindow;
        window->show();
        window->UpdateLibraryList();
        ListBox* list = window->StockLibrary();
        for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, true);
        QApplication::processEvents();
    }
};

QByteArray feedText(const QString& name) {
    QByteArray x = "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">"
                   "<channel><title>Zacks Investment Research - " + name.toUtf8() + "</title>";
    x.reserve(kItems * 140);
    for (int i = 0; i < kItems; ++i) {
        // Now and then a title with an escaped apostrophe or ampersand, as real feeds have.
        const QByteArray title = i % 10 == 0 ? QByteArray("Bull of the Day: Smith &amp;#39;s Cafe &amp; Co")
                                             : "Earnings beat, story " + QByteArray::number(i);
        x += "<item><title>" + title + "</title><link>http://news.test/s/" + QByteArray::number(i) +
             "</link><description>Summary " + QByteArray::number(i) + ".</description></item>";
    }
    return x + "</channel></rss>";
}

ReaderWindow* newReader() {
    auto* w = new ReaderWindow;
    w->Timer1()->SetMode(Timer::ModeOff);   // no loading from the network
    return w;
}
}  // namespace

QuotedLibrary& quotedLibrary() {
    static QuotedLibrary lib;
    return lib;
}

// The answer's quotes are written in steps while the window answers: each iteration ends
// once the last is written.
void applyAnswer(LibraryWindow* w, const QString& answer) {
    w->QuoteUpdateSocket_PageReceived(answer);
    while (w->WritingQuotes()) QCoreApplication::processEvents();
}

// The list shows the answer written before: its repaint, which follows any update of it, is
// no part of this one.
void showLastAnswer(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

static void BM_QuoteAnswer500(benchmark::State& state) {
    QuotedLibrary& lib = quotedLibrary();
    for (auto _ : state) {
        showLastAnswer(state);
        applyAnswer(lib.window, lib.answer);
    }
    if (lib.window->StockLibrary()->Cell(0, 4).isEmpty()) benchfail::cannotMeasure(__func__, "not applied");
}
BENCHMARK(BM_QuoteAnswer500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same answer where 50 of the stocks were stored as an older library stored them, a
// forecast column worked out apart from their text: their studies are worked out, once, and
// stored whole.
static void BM_QuoteAnswer500With50Unfigured(benchmark::State& state) {
    QuotedLibrary& lib = quotedLibrary();
    QSqlQuery forget(app()->StocksDB);
    for (auto _ : state) {
        state.PauseTiming();
        forget.exec("UPDATE Stocks SET HighPrice = '1' WHERE ID <= 50");
        state.ResumeTiming();
        showLastAnswer(state);
        applyAnswer(lib.window, lib.answer);
    }
    QSqlQuery q(app()->StocksDB);
    if (!q.exec("SELECT COUNT(*) FROM Stocks WHERE HighPrice = '1'") || !q.next() || q.value(0).toInt() != 0)
        benchfail::cannotMeasure(__func__, "studies not worked out");
}
BENCHMARK(BM_QuoteAnswer500With50Unfigured)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_ListFeed30000(benchmark::State& state) {
    const QByteArray text = feedText("Bull of the Day");
    // A feed the reader would take: within what a download may bring.
    if (text.size() > HTTPSocket::DefaultMaxBodySize) benchfail::cannotMeasure(__func__, "feed over the download cap");
    for (auto _ : state) {
        state.PauseTiming();
        ReaderWindow* w = newReader();
        state.ResumeTiming();
        w->ParseAndAddFeed(QString(), text);
        w->FeedListBox()->SetListIndex(0);
        QApplication::processEvents();
        state.PauseTiming();
        if (w->HeadlinesListBox()->ListCount() < kItems / 2) benchfail::cannotMeasure(__func__, "not listed");
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFeed30000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SwitchFeed30000(benchmark::State& state) {
    ReaderWindow* w = newReader();
    w->ParseAndAddFeed(QString(), feedText("Value"));
    w->ParseAndAddFeed(QString(), feedText("Growth"));
    int row = 0;
    for (auto _ : state) {
        w->FeedListBox()->SetListIndex(row);
        QApplication::processEvents();
        row = 1 - row;
    }
    delete w;
}
BENCHMARK(BM_SwitchFeed30000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
