// The library window's downloads: the quote update of the checked rows, the ticker field
// with its symbol look-up, fetching a stock's SSG data set into the library, and the
// re-download of the checked stocks that keeps the user's own lines.

#include "library/LibraryWindow.h"

#include "analysis/SSGData.h"
#include "analysis/StudyFigures.h"
#include "app/App.h"
#include "app/Database.h"
#include "evaluation/EvalCommon.h"
#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/DropDownList.h"
#include "framework/Files.h"
#include "framework/Graphics.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "library/Holdings.h"
#include "library/LibraryListbox.h"
#include "library/LibraryQuery.h"
#include "library/LibraryFiles.h"
#include "library/LibraryStore.h"
#include "online/LibraryDownloads.h"
#include "online/Readers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>
#include <cmath>

using namespace library;
using namespace online;

namespace {

QSqlDatabase& db() { return app()->StocksDB; }

const QString kFree = QStringLiteral("Free");
const QString kAccountMessage = QStringLiteral("You must enter your Data Service account information in Preferences");
const QString kQuoteConnectionMessage = QStringLiteral("Internet Connection Error, Please Try Again.");
constexpr int kDownloadSeconds = 30;

// Whether the chosen data service can be asked: a subscription service needs its log-in,
// the free pages need none, and anything else is no service at all.
bool ServiceReady(const App& a) {
    if (a.DataService == QStringLiteral("NAIC")) return !a.email.isEmpty() && !a.password.isEmpty();
    if (a.DataService == QStringLiteral("StockCentral")) return !a.email2.isEmpty() && !a.password2.isEmpty();
    return a.DataService == kFree;
}

QString ServiceUser(const App& a) { return a.DataService == QStringLiteral("StockCentral") ? a.email2 : a.email; }
QString ServicePassword(const App& a) {
    return a.DataService == QStringLiteral("StockCentral") ? a.password2 : a.password;
}

// The first stored stock with this ticker (any letter case) into *id, an empty text when
// there is none; false, once said why, when the library cannot be read.
bool StoredStockID(const QString& ticker, QString* id) {
    qint64 stored = 0;
    QSqlError err;
    if (!library::StoredStockID(db(), ticker, &stored, &err)) {
        ReportUnreadLibrary(err);
        return false;
    }
    *id = stored ? QString::number(stored) : QString();
    return true;
}

// A row saved without a ticker is listed, but no quote can be asked for it.
bool HasTicker(const ListBox* list, int row) { return !list->Cell(row, 0).trimmed().isEmpty(); }

int RowWithTag(const ListBox* list, int column, const QVariant& tag) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellTag(r, column) == tag) return r;
    return -1;
}

// Leaves the matches list: the pointer's hover mark goes with it.
class PointerExit : public QObject {
public:
    PointerExit(QObject* parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Leave) m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};

// Names in a sentence that fits one stock or many: "AAA was", "AAA and BBB were". The box
// names the first stocks of a long list; its details name them all.
struct Sentences {
    QStringList shown, whole;
    void add(const QStringList& names, const QString& before, const QString& one, const QString& many) {
        if (names.isEmpty()) return;
        const QString after = names.size() == 1 ? one : many;
        shown << before + NameList(names) + after;
        whole << before + WholeNameList(names) + after;
    }
    void add(const QString& line) {
        if (line.isEmpty()) return;
        shown << line;
        whole << line;
    }
    // One message of all the sentences, when there are any.
    void tell() const {
        if (!shown.isEmpty()) MsgBox(shown.join(EndOfLine()), whole.join(EndOfLine()));
    }
};

// The end of a re-download: why it stopped (when it did), which stocks it updated and which
// it did not, and why. A run another program's lock stopped before it changed anything says
// so as every command does, and no more of what it did not do.
void ReportRedownload(bool stopped, const QString& why, const QStringList& updated, const QStringList& skipped,
                      const QStringList& refused, const QStringList& deleted, const QStringList& displaced,
                      QStringList notReached, bool locked = false) {
    Sentences s;
    if (stopped && locked && updated.isEmpty()) {
        s.add(why);
        notReached.clear();
    } else if (stopped) {
        s.add(why);
        if (updated.isEmpty()) s.add(QStringLiteral("No stock was updated."));
        s.add(updated, QString(), QStringLiteral(" was updated."), QStringLiteral(" were updated."));
    }
    s.add(skipped, QStringLiteral("No SSG data was received for "), QStringLiteral(". Its stored data was kept."),
          QStringLiteral(". Their stored data was kept."));
    for (const QString& r : refused) s.add(r);
    s.add(deleted, QStringLiteral("Deleted from the Stock Library during the update: "), QStringLiteral("."),
          QStringLiteral("."));
    s.add(displaced, QStringLiteral("Another stock stands in the place of "),
          QStringLiteral(" in the Stock Library now (the library file was replaced or changed during the update). It "
                         "was not updated, and neither was the other stock."),
          QStringLiteral(" in the Stock Library now (the library file was replaced or changed during the update). "
                         "They were not updated, and neither were the other stocks."));
    s.add(notReached, QString(), QStringLiteral(" was not updated."), QStringLiteral(" were not updated."));
    s.tell();
}

}  // namespace

void LibraryWindow::HookUpOnline() {
    FetchSSGButton()->Action = [this] { FetchSSG_Action(); };
    TextField* ticker = efTickerSymbol();
    ticker->GotFocus = [this] { efTickerSymbol_GotFocus(); };
    ticker->TextChange = [this] { efTickerSymbol_TextChange(); };
    ticker->KeyDown = [this](const QString& k) { return efTickerSymbol_KeyDown(k); };

    ListBox* match = Matchlist();
    match->SetHasHeading(false);
    match->SetSortedColumn(0);
    // No scroll bars: every match it is filled with shows whole in its height, whatever the
    // window's size, the rows sharing the height where the text as scaled would not fit.
    match->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    match->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    match->SetRowsShareHeight(true);
    match->setMouseTracking(true);
    match->viewport()->setMouseTracking(true);
    match->CellClick = [this](int r, int c, int x, int y) { return Matchlist_CellClick(r, c, x, y); };
    match->KeyDown = [this](const QString& k) { return Matchlist_KeyDown(k); };
    match->CellBackgroundPaint = [this](Graphics& g, int r, int c) { return Matchlist_CellBackgroundPaint(g, r, c); };
    match->MouseMove = [this](int x, int y) { Matchlist_MouseMove(x, y); };
    match->viewport()->installEventFilter(new PointerExit(match, [this] { Matchlist_MouseExit(); }));
    // It drops down from the ticker over the stock list: the keys stay in the ticker, and a
    // click meant for anything else hides it and gets there.
    new DropDownList(ticker, match);

    HTTPSocket* stock = HttpStockData();
    stock->SetTimeout(kDownloadSeconds * 1000);
    stock->PageReceived = [this](const QString&, int status, const QByteArray& content) {
        HttpStockData_PageReceived(DecodeText(content, ByteOrderMark::SetAside), status);
    };
    stock->Error = [this](int code) { HttpStockData_Error(code); };

    HTTPSocket* quotes = QuoteUpdateSocket();
    quotes->SetTimeout(kDownloadSeconds * 1000);
    quotes->PageReceived = [this](const QString&, int status, const QByteArray& content) {
        QuoteUpdateSocket_PageReceived(DecodeText(content, ByteOrderMark::SetAside), status);
    };
    quotes->Error = [this](int) {
        ProgressWheel1()->SetVisible(false);
        MsgBox(kQuoteConnectionMessage);
    };
}

// ---------------------------------------------------------------------------------
// Quote update

void LibraryWindow::UpdateQuotes() {
    if (!ListsAsShown(MarkedRows(CheckedRows), Acting::Writes)) return;
    ListBox* list = CurrentView() == View::Investment ? lbInvestments() : StockLibrary();
    QStringList tickers;
    bool checked = false;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellCheck(r, 0)) {
            checked = true;
            if (HasTicker(list, r)) tickers << list->Cell(r, 0);
        }
    // A request without a symbol would be answered with nothing, which reads as a failed
    // connection: none is sent, and the user hears why.
    if (tickers.isEmpty()) {
        MsgBox(checked ? QStringLiteral("The checked stocks have no ticker symbol, so there is no quote to ask for.")
                       : QStringLiteral("No stock is checked. Check the stocks whose prices you want to update."));
        return;
    }
    ProgressWheel1()->SetVisible(true);
    QuoteUpdateSocket()->Get(YahooBatchQuoteRequest(tickers));
}

// An answer read and matched with the checked rows a part at a time, before its quotes are
// written: a row is known by its place in `checked`, the checked rows of the list on show
// when the answer came, whatever the list does meanwhile.
struct LibraryWindow::AnswerReading {
    struct Checked {
        int row;
        QVariant id;
        QString ticker;
        ssg::PriceQuote stored;   // the price and date the row showed
        library::ShownRow shown;  // the stock or holding as the row showed it
    };
    QString content;
    qsizetype readAt = 0;
    bool anyLine = false;
    QVector<BatchQuote> quotes;
    QVector<Checked> checked;
    QHash<QString, QVector<int>> bySymbol;   // into checked
    qsizetype symbolsAt = 0, matchAt = 0;
    QSet<int> quoted;
    // An answer may hold a ticker more than once. A row takes the newest price among its
    // lines, and is named for a line it did not take only when it took none.
    QHash<int, ssg::PriceQuote> standing;   // by row: the price it has so far, stored or taken
    QHash<int, qsizetype> taken;            // by row: its place in apply
    enum class Why { NoPrice, Refused, Older };
    struct NotTaken { int row; Why why; QString told; };
    QVector<NotTaken> notTaken;   // in the answer's order
    const QDate today = Today();   // read once: the clock is not cheap
    QStringList unnamed;          // lines that could not be read and name no symbol
    QVector<QuoteUpdate::Row> apply;

    void match(const BatchQuote& quote) {
        if (quote.symbol.isEmpty()) {
            if (const QString told = QStringLiteral("A quote received was not taken: ") + quote.refused; !unnamed.contains(told))
                unnamed << told;
            return;
        }
        for (int r : bySymbol.value(quote.symbol.toUpper())) {
            quoted.insert(r);
            const Checked& c = checked[r];
            // A line whose price or date does not read is no quote: the row keeps its own.
            if (!quote.refused.isEmpty()) {
                notTaken << NotTaken{r, Why::Refused,
                                     QuoteNotTaken(c.ticker, quote.refused) + QStringLiteral(" Its price was not updated.")};
                continue;
            }
            // A price of 0 (a ticker the service does not know) or a negative one is none:
            // the row, its study and its holdings keep theirs.
            if (IsNoPrice(quote.price)) {
                notTaken << NotTaken{r, Why::NoPrice, {}};
                continue;
            }
            if (const auto refusal = QuoteRefusal(c.ticker, quote.price)) {
                notTaken << NotTaken{r, Why::Refused, *refusal + QStringLiteral(" Its price was not updated.")};
                continue;
            }
            // A price of a later day than the quote's (a data set made since, a price saved
            // from a window) is the newer one: the quote does not put an older price back.
            const ssg::PriceQuote answer{quote.price, quote.date};
            const ssg::PriceQuote stored = standing.value(r, c.stored);
            if (&ssg::NewerQuote(stored, answer, today) != &answer) {
                // Named with the stored date, which the user may see to be wrong.
                notTaken << NotTaken{r, Why::Older, c.ticker + QStringLiteral(" (price of ") + stored.date + QLatin1Char(')')};
                continue;
            }
            standing.insert(r, answer);
            const QuoteUpdate::Row row{c.row, quote.price, quote.date, c.id, c.ticker, c.shown};
            if (const auto at = taken.constFind(r); at != taken.cend()) {
                apply[*at] = row;
            } else {
                taken.insert(r, apply.size());
                apply << row;
            }
        }
    }

    // What the answer leaves out, told once its quotes are written with the rows that took
    // none as they no longer held what the list showed.
    std::function<void(const QStringList& changed)> tell() const {
        QStringList refused = unnamed;   // the quotes no stock can have, each told once
        QSet<QString> refusedTold(unnamed.cbegin(), unnamed.cend());
        QStringList noPrice;   // the tickers the service sent a price of 0 for
        QStringList older;     // "AAA (price of 1/10/2024)", each ticker once
        QSet<QString> olderTickers, noPriceTickers;
        // A row that was sent a price, older than its own, is told that alone.
        QSet<int> priced;
        for (const NotTaken& n : notTaken)
            if (n.why == Why::Older) priced.insert(n.row);
        for (const NotTaken& n : notTaken) {
            if (taken.contains(n.row) || (n.why != Why::Older && priced.contains(n.row))) continue;
            const QString& ticker = checked[n.row].ticker;
            if (n.why == Why::NoPrice && !noPriceTickers.contains(ticker)) {
                noPriceTickers.insert(ticker);
                noPrice << ticker;
            }
            if (n.why == Why::Refused && !refusedTold.contains(n.told)) {
                refusedTold.insert(n.told);
                refused << n.told;
            }
            if (n.why == Why::Older && !olderTickers.contains(ticker)) {
                olderTickers.insert(ticker);
                older << n.told;
            }
        }
        // An answer cut short, or one that leaves stocks out or has no whole quote for them,
        // updates the rest; the user hears once which were left as they were.
        QStringList missing;
        QSet<QString> missingTickers;
        for (int r = 0; r < checked.size(); ++r) {
            const QString& ticker = checked[r].ticker;
            if (!ticker.trimmed().isEmpty() && !quoted.contains(r) && !missingTickers.contains(ticker)) {
                missingTickers.insert(ticker);
                missing << ticker;
            }
        }
        return [missing, older, refused, noPrice](const QStringList& changed) {
            Sentences s;
            if (!changed.isEmpty()) s.add(QStringLiteral("Not updated: ") + LibraryWindow::ChangedSinceShown(changed));
            for (const QString& r : refused) s.add(r);
            s.add(noPrice, QStringLiteral("No price was received for "),
                  QStringLiteral(" (the quote service sent a price of 0). Its price was not updated."),
                  QStringLiteral(" (the quote service sent a price of 0). Their prices were not updated."));
            s.add(missing, QStringLiteral("No quote was received for "), QStringLiteral(". Its price was not updated."),
                  QStringLiteral(". Their prices were not updated."));
            s.add(older, QStringLiteral("The stored price is newer than the quote received for "),
                  QStringLiteral(". Its price was not updated."), QStringLiteral(". Their prices were not updated."));
            s.tell();
        };
    }
};

void LibraryWindow::QuoteUpdateSocket_PageReceived(const QString& content, int httpStatus) {
    // Read once the one before is written: its rows and prices are then the list's.
    if (m_quoteRun) {
        m_quoteAnswers.append({content, httpStatus});
        return;
    }
    ProgressWheel1()->SetVisible(false);
    // An error page is no answer, whatever it holds: nothing of it is applied.
    if (httpStatus < 200 || httpStatus > 299) {
        MsgBox(kQuoteConnectionMessage);
        return;
    }
    const bool holdings = CurrentView() == View::Investment;
    const ListBox* list = holdings ? lbInvestments() : StockLibrary();
    auto reading = std::make_shared<AnswerReading>();
    reading->content = content;
    // Each checked row is matched by the symbol it was asked for, so a ticker the answer
    // spells differently (a share class, a foreign listing) still finds its row.
    const int priceCol = holdings ? int(HPrice) : 3, dateCol = holdings ? int(HDate) : 4;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellCheck(r, 0))
            reading->checked << AnswerReading::Checked{r, list->CellTag(r, holdings ? 1 : 0), list->Cell(r, 0),
                                                       {list->Cell(r, priceCol), list->Cell(r, dateCol)},
                                                       holdings ? ShownHoldingRow(r) : ShownStockRow(r)};
    StartQuoteRun(holdings, reading);
}

// ---------------------------------------------------------------------------------
// Writing an answer's quotes in steps

namespace {
// How long a step reads an answer, works out stocks' quotes, or writes holdings' before its
// commit, at a time: a frame, so that typing, clicks and timers go on as if nothing ran.
constexpr qint64 kQuoteFrameNs = 16 * 1000000;
// How soon a step waits again while a dialog is up: a command that shows one may hold its
// transaction open meanwhile.
constexpr int kQuoteRetryMs = 250;
// How much of an answer is read at a time, in characters: a few hundred lines.
constexpr qsizetype kQuoteAnswerPart = 16384;
// How long the write of the stocks worked out over several frames may hold the window, with
// its commit and the rows shown anew. A commit's wait for the disk is the same for one row or
// a thousand, but writing out a study's pages is not: past a few hundred stocks a larger
// batch saves little and holds the window longer.
constexpr qint64 kQuoteWriteNs = 25 * 1000000;
}  // namespace

void LibraryWindow::StartQuoteRun(bool holdings, const std::shared_ptr<AnswerReading>& reading) {
    if (!m_quoteTimer) {
        m_quoteTimer = new QTimer(this);
        m_quoteTimer->setSingleShot(true);
        connect(m_quoteTimer, &QTimer::timeout, this, [this] { WriteQuoteStep(); });
    }
    m_quoteRun = std::make_unique<QuoteRun>();
    m_quoteRun->holdings = holdings;
    m_quoteRun->reading = reading;
    m_quoteRun->studies = std::make_unique<StudyFigures>();
    if (!holdings) m_quoteRun->pageCache = PageCacheRoom();
    WriteQuoteStep();   // the first at once: a short answer is written when it is read
}

bool LibraryWindow::ReadQuoteAnswer() {
    AnswerReading& a = *m_quoteRun->reading;
    QElapsedTimer clock;
    clock.start();
    const auto frameLeft = [&] { return m_quoteAtOnce || clock.nsecsElapsed() < kQuoteFrameNs; };
    // Its lines, a part at a time: each part ends with a line's end, as lines are read alone.
    while (a.readAt < a.content.size() && frameLeft()) {
        qsizetype end = a.content.indexOf(u'\n', std::min(a.content.size(), a.readAt + kQuoteAnswerPart));
        end = end < 0 ? a.content.size() : end + 1;
        QVector<BatchQuote> part;
        // Only the service's lines say that the service answered.
        a.anyLine = ReadBatchQuotes(a.content.mid(a.readAt, end - a.readAt), part) || a.anyLine;
        a.quotes += part;
        a.readAt = end;
    }
    if (a.readAt < a.content.size()) return false;
    // A page, an error text, stray bytes or nothing at all: no quote line came, as when the
    // connection fails, and nothing of it is applied. An answer with any quote line in it is
    // the service's: each line is taken or told on its own.
    if (!a.anyLine) return true;
    for (; a.symbolsAt < a.checked.size() && (a.symbolsAt % 256 != 0 || frameLeft()); ++a.symbolsAt)
        a.bySymbol[BatchQuoteSymbol(a.checked[a.symbolsAt].ticker).toUpper()] << int(a.symbolsAt);
    for (; a.symbolsAt == a.checked.size() && a.matchAt < a.quotes.size() && (a.matchAt % 64 != 0 || frameLeft());
         ++a.matchAt)
        a.match(a.quotes[a.matchAt]);
    return a.symbolsAt == a.checked.size() && a.matchAt == a.quotes.size();
}

void LibraryWindow::WriteQuoteStep() {
    if (!m_quoteRun) return;
    QuoteRun& run = *m_quoteRun;
    // Another command may be inside its own transaction while its dialog waits for the user.
    if (QApplication::activeModalWidget()) {
        m_quoteTimer->start(kQuoteRetryMs);
        return;
    }
    // Another job that ended may have hidden them.
    ProgressWheel1()->SetVisible(true);
    STworking()->SetVisible(true);
    if (run.reading) {
        if (!ReadQuoteAnswer()) {
            m_quoteTimer->start(0);
            return;
        }
        const std::shared_ptr<AnswerReading> read = std::move(run.reading);
        if (!read->anyLine) {
            m_quoteRun.reset();
            HideProgressWhenIdle();
            MsgBox(kQuoteConnectionMessage);
            return EndQuoteRun();
        }
        run.rows = read->apply;
        run.tell = read->tell();
        if (run.rows.isEmpty()) return EndQuoteRun();
        // The first rows in the same step: a short answer is written when it is read.
    }
    QElapsedTimer clock;
    clock.start();
    QSqlError failed;
    if (run.holdings) {
        if (!WriteHoldingQuoteStep(clock, &failed)) return EndQuoteRun(failed);
    } else if (StockQuotesReady()) {
        if (!WriteStockQuotes(&failed)) return EndQuoteRun(failed);
    } else {
        if (!WorkOutStockQuotes(clock, &failed)) return EndQuoteRun(failed);
        // Written in the same step when the step holds the window no longer than a write alone.
        if (StockQuotesReady() && (m_quoteAtOnce || clock.nsecsElapsed() + StockQuotesWriteNs(0) <= kQuoteWriteNs) &&
            !WriteStockQuotes(&failed))
            return EndQuoteRun(failed);
    }
    if (run.next >= run.rows.size() && run.again.isEmpty() && run.batch.isEmpty()) EndQuoteRun();
    else m_quoteTimer->start(0);
}

// Rows found again in the list: a save, a delete, a sort, a search or another view since the
// answer came may have moved them or taken them off it.
int LibraryWindow::QuoteRowNow(QuoteUpdate::Row& r, QHash<qint64, int>& rowOfId) const {
    const ListBox* list = m_quoteRun->holdings ? lbInvestments() : StockLibrary();
    const int idColumn = m_quoteRun->holdings ? 1 : 0;
    if (r.row < 0 || r.row >= list->ListCount() || list->CellTag(r.row, idColumn) != r.id) {
        if (rowOfId.isEmpty())
            for (int k = list->ListCount() - 1; k >= 0; --k) rowOfId.insert(list->CellTag(k, idColumn).toLongLong(), k);
        r.row = rowOfId.value(r.id.toLongLong(), -1);
    }
    return r.row;
}

bool LibraryWindow::WriteHoldingQuoteStep(const QElapsedTimer& clock, QSqlError* failed) {
    QuoteRun& run = *m_quoteRun;
    ListBox* list = lbInvestments();
    QHash<qint64, int> rowOfId;
    // Each step is stored by itself: a save or a delete between two steps is its own. Its rows
    // go a few at a time while its time lasts, as many as the time left holds at the pace of
    // the last ones.
    QSqlDatabase& d = db();
    QuoteUpdate u;
    *failed = BeginTransaction(d);
    qsizetype k = run.next;   // the rows of this step end before it
    while (!failed->isValid() && k < run.rows.size()) {
        const qint64 left = kQuoteFrameNs - clock.nsecsElapsed();
        if (k > run.next && left <= 0 && !m_quoteAtOnce) break;
        qsizetype count = m_quoteAtOnce ? run.rows.size() : run.rowNs > 0 ? std::max<qint64>(1, left / run.rowNs) : 4;
        if (m_quoteStepRows > 0) count = std::min<qsizetype>(count, m_quoteStepRows - (k - run.next));
        if (count <= 0) break;
        QuoteUpdate part;
        for (; k < run.rows.size() && part.apply.size() < count; ++k) {
            QuoteRowNow(run.rows[k], rowOfId);
            if (!run.deleted.contains(run.rows[k].id.toLongLong())) part.apply << run.rows[k];
        }
        if (part.apply.isEmpty()) continue;
        const qint64 from = clock.nsecsElapsed();
        if (!WriteHoldingQuotes(part)) {
            *failed = part.error.isValid() ? part.error : d.lastError();
            break;
        }
        run.rowNs = std::max<qint64>(1, (clock.nsecsElapsed() - from) / part.apply.size());
        run.changed += part.changed;
        for (auto it = part.cells.cbegin(); it != part.cells.cend(); ++it) u.cells.insert(it.key(), it.value());
    }
    if (!failed->isValid()) *failed = CommitTransaction(d);
    if (failed->isValid()) {
        d.rollback();
        return false;
    }
    run.wrote = run.wrote || k > run.next;
    run.next = k;
    // The rows on show show what is stored now.
    bool shown = false;
    for (auto it = u.cells.cbegin(); it != u.cells.cend(); ++it) {
        if (it.key() < 0) continue;
        shown = true;
        for (int c = 0; c < it.value().size(); ++c)
            if (list->Cell(it.key(), c) != it.value()[c]) list->SetCell(it.key(), c, it.value()[c]);
    }
    if (shown) CalculateInvestPort();
    return true;
}

// ---------------------------------------------------------------------------------
// The stocks' quotes: worked out a frame at a time, written together
//
// A commit waits for the disk whatever it writes, many times what writing a stock's row takes:
// the quotes are worked out over several frames, reading their rows alone, and written
// together in one short step, each while its row still reads as it did when it was worked
// out. A stock saved, deleted or worked out meanwhile is worked out again from what is stored.

namespace {
// The columns of a stock a quote is worked out from, and written only while they read so.
const char* const kStockQuoteRead =
    "SELECT HighPrice, LowPrice, Yield, typeof(SSG) = 'text', CAST(SSG AS BLOB), CAST(StockTicker AS BLOB), "
    "CAST(Name AS BLOB) FROM Stocks WHERE ID = ?";
constexpr int kStockQuoteColumns = 7;
}  // namespace

qint64 LibraryWindow::StockQuotesWriteNs(qsizetype more) const {
    const QuoteRun& run = *m_quoteRun;
    // A stock's share of the last write, its commit included: a batch held to the budget at
    // that pace comes to the size whose write fits it, whatever part the commit's fixed wait
    // takes. Before the first write, a stock's write is taken to cost four times its read.
    const qint64 rowNs = run.writeNs > 0 ? run.writeNs : run.batch.isEmpty() ? 0 : 4 * run.readNs / run.batch.size();
    return (run.batch.size() + more) * rowNs;
}

bool LibraryWindow::StockQuotesReady() const {
    const QuoteRun& run = *m_quoteRun;
    if (run.batch.isEmpty()) return false;
    if (run.next >= run.rows.size() && run.again.isEmpty()) return true;   // the last of them
    if (m_quoteStepRows > 0 && run.batch.size() >= m_quoteStepRows) return true;
    return !m_quoteAtOnce && StockQuotesWriteNs(1) > kQuoteWriteNs;
}

bool LibraryWindow::WorkOutStockQuotes(const QElapsedTimer& clock, QSqlError* failed) {
    QuoteRun& run = *m_quoteRun;
    QSqlDatabase& d = db();
    // Where the library stands before the first of a batch is read.
    if (run.batch.isEmpty()) run.stamp = ChangeStamp(d);
    // Only read: the commit ends the read and writes nothing.
    *failed = BeginTransaction(d, false);
    if (failed->isValid()) return false;
    QSqlQuery sel(d);
    sel.prepare(QLatin1String(kStockQuoteRead));
    StudyFigures& studies = *run.studies;   // one hidden window for every row that needs one
    bool first = true;
    // Rows while the frame has room for one more as long as the last; at least one a step.
    while ((run.next < run.rows.size() || !run.again.isEmpty()) && !StockQuotesReady()) {
        const qint64 from = clock.nsecsElapsed();
        if (!first && !m_quoteAtOnce && from + run.rowNs >= kQuoteFrameNs) break;
        first = false;
        const qsizetype index = run.again.isEmpty() ? run.next++ : run.again.takeFirst();
        const QuoteUpdate::Row& row = run.rows[index];
        if (run.deleted.contains(row.id.toLongLong())) continue;
        sel.bindValue(0, row.id);
        if (!ExecOneRow(sel)) {
            *failed = sel.lastError();
            run.again.prepend(index);
            d.rollback();
            return false;
        }
        // A stock that has gone, or another in its place (the library file replaced under the
        // list, its ID given to a new stock), takes no quote of the one the list shows.
        StockQuote q;
        q.index = index;
        RowNow now;
        if (sel.isValid()) {
            now = {true, StoredText(sel.value(5)), StoredText(sel.value(6)), QString()};
            for (int c = 0; c < kStockQuoteColumns; ++c) q.read << sel.value(c);
        }
        sel.finish();
        run.readNs += clock.nsecsElapsed() - from;
        if (const QString change = RowChange(row.shown, now); !change.isEmpty() || !now.found) {
            if (!change.isEmpty()) run.changed << change;
            continue;
        }
        q.cells = {{3, row.price}, {4, row.date}, {11, DateSortKey(row.date)}};
        QString storedText;
        const QByteArray storedBytes = q.read[4].toByteArray();
        if (!IsStoredStudy(q.read[3].toBool(), storedBytes, &storedText)) {
            // A text that is no study is left as it is stored, and the list shows the figures
            // a window on it works out at the new price.
            q.study = false;
            QStringList shownLines = ssg::Parse(DecodeText(storedBytes, ByteOrderMark::Kept));
            if (!ssg::Line(shownLines, 91).isEmpty()) {
                StudyAtPrice(shownLines, row.price);
                const std::array<QString, 3> shown = StockPriceFigures(shownLines);
                q.cells << qMakePair(5, shown[0]) << qMakePair(6, shown[1]) << qMakePair(9, shown[2]);
            }
        } else {
            q.figures = {q.read[0].toString(), q.read[1].toString(), q.read[2].toString()};
            QStringList lines = ssg::Parse(storedText);
            // A row the library has not worked out yet (one written since it opened, as an
            // older library stores them) is worked out first: the new price moves figures of
            // its study, not of what someone else left in its lines.
            const bool workedOut = RowWorkedOut(q.figures.highPrice, lines);
            if (!workedOut) {
                const ssg::StoredStudy study = studies.Study(storedText);
                lines = ssg::Parse(study.text());
                q.figures = study.figures();
            }
            // The figures that move with the price, as the study's Analysis page works them
            // out at the new price; the list shows them as it does after any refill.
            StudyAtPrice(lines, row.price);
            if (workedOut) {
                const std::array<QString, 3> shown = StockPriceFigures(lines);
                q.cells << qMakePair(5, shown[0]) << qMakePair(6, shown[1]) << qMakePair(9, shown[2]);
            } else {   // worked out just now: its estimates may read otherwise too
                const std::array<QString, 5> shown = StockFigures(lines);
                for (int c = 0; c < 5; ++c) q.cells << qMakePair(5 + c, shown[size_t(c)]);
            }
            q.text = ssg::Join(lines);
            q.workedOut = RowWorkedOut(q.figures.highPrice, lines);
        }
        run.batch << std::move(q);
        run.rowNs = clock.nsecsElapsed() - from;
    }
    *failed = CommitTransaction(d);
    if (failed->isValid()) d.rollback();
    return !failed->isValid();
}

bool LibraryWindow::WriteStockQuotes(QSqlError* failed) {
    QuoteRun& run = *m_quoteRun;
    QSqlDatabase& d = db();
    QElapsedTimer clock;
    clock.start();
    *failed = BeginTransaction(d);
    if (failed->isValid()) return false;
    // Nothing written since the first was read: each is written as it was worked out. Else
    // each row is read again, and one that reads otherwise is worked out again.
    const QString before = ChangeStamp(d);
    const bool asRead = !run.stamp.isEmpty() && before == run.stamp;
    QSqlQuery sel(d), upd(d), price(d);
    if (!asRead) sel.prepare(QLatin1String(kStockQuoteRead));
    upd.prepare(QStringLiteral(
        "UPDATE Stocks SET Price = ?, PriceDate = ?, SSG = CAST(? AS TEXT), HighPrice = ?, LowPrice = ?, Yield = ? "
        "WHERE ID = ?"));
    price.prepare(QStringLiteral("UPDATE Stocks SET Price = ?, PriceDate = ? WHERE ID = ?"));
    QVector<const StockQuote*> written;
    QVector<qsizetype> again;
    const auto fail = [&](const QSqlQuery& q) {
        *failed = q.lastError();
        d.rollback();
        return false;
    };
    for (const StockQuote& q : std::as_const(run.batch)) {
        const QuoteUpdate::Row& row = run.rows[q.index];
        if (!asRead) {
            sel.bindValue(0, row.id);
            if (!ExecOneRow(sel)) return fail(sel);
            bool same = sel.isValid();
            for (int c = 0; same && c < kStockQuoteColumns; ++c) same = sel.value(c) == q.read[c];
            sel.finish();
            if (!same) {
                again << q.index;
                continue;
            }
        }
        QSqlQuery& w = q.study ? upd : price;
        w.addBindValue(SqlText(row.price));
        w.addBindValue(SqlText(row.date));
        if (q.study) {
            w.addBindValue(StudyBytes(q.read[4].toByteArray(), q.text));
            w.addBindValue(SqlText(q.figures.highPrice));
            w.addBindValue(SqlText(q.figures.lowPrice));
            w.addBindValue(SqlText(q.figures.yield));
        }
        w.addBindValue(row.id);
        if (!w.exec()) return fail(w);
        written << &q;
    }
    *failed = CommitTransaction(d);
    if (failed->isValid()) {
        d.rollback();
        return false;
    }
    run.wrote = run.wrote || !written.isEmpty();
    run.again = again + run.again;
    // The rows on show show what is stored now, and so do the rows kept for the list: the
    // next refill need not read them again.
    ListBox* list = StockLibrary();
    QHash<qint64, int> rowOfId;
    const StockQuote* lastStudy = nullptr;
    QVector<StockRowCache::Rewritten> kept;
    kept.reserve(written.size());
    for (const StockQuote* q : std::as_const(written)) {
        const int r = QuoteRowNow(run.rows[q->index], rowOfId);
        for (const auto& [c, text] : q->cells)
            if (r >= 0 && list->Cell(r, c) != text) list->SetCell(r, c, text);
        if (q->study) lastStudy = q;
        // A text that is no study takes the price alone.
        kept.push_back({run.rows[q->index].id.toLongLong(), q->cells,
                        q->study ? std::optional<bool>(q->workedOut) : std::nullopt});
    }
    m_cache.TakeRewritten(d, before, kept);
    if (lastStudy) ssgdata = ssg::Parse(lastStudy->text);   // the last stock's study written
    run.writeNs = std::max<qint64>(1, clock.nsecsElapsed() / run.batch.size());
    run.batch.clear();
    run.readNs = 0;
    return true;
}

void LibraryWindow::EndQuoteRun(const QSqlError& failed) {
    if (m_quoteTimer) m_quoteTimer->stop();
    const std::unique_ptr<QuoteRun> run = std::move(m_quoteRun);
    if (!run) return NextQuoteAnswer();
    ListBox* list = run->holdings ? lbInvestments() : StockLibrary();
    // Sorted once, at the end: rows that moved at every step would move under the pointer.
    if (list->SortedColumn() >= 0) list->Sort();
    // Rows that no longer held what the list showed took no quote: the lists show the library
    // as it is now.
    if (!run->changed.isEmpty()) ShowLibraryAsItIs();
    HideProgressWhenIdle();
    if (!failed.isValid()) {
        run->tell(run->changed);
    } else if (!run->wrote) {
        ReportDatabaseError(failed);   // nothing of the answer was stored
    } else {
        // The steps before stay stored; the user hears which stocks were not updated, in the
        // answer's order.
        QVector<qsizetype> left = run->again;
        for (const StockQuote& q : std::as_const(run->batch)) left << q.index;
        std::sort(left.begin(), left.end());
        for (qsizetype k = run->next; k < run->rows.size(); ++k) left << k;
        QStringList notReached;
        for (qsizetype k : std::as_const(left))
            if (!notReached.contains(run->rows[k].ticker)) notReached << run->rows[k].ticker;
        const QString stopped = QStringLiteral("The update stopped at ") + run->rows[left.value(0)].ticker +
                                QStringLiteral("; the prices before it were stored.");
        Sentences s;
        s.add(IsLockError(failed) ? LibraryInUseText(app()->LibraryInUse()) + QLatin1Char(' ') + stopped
                                  : UnreadLibraryText(failed, true, stopped));
        s.add(notReached, QString(), QStringLiteral(" was not updated."), QStringLiteral(" were not updated."));
        s.tell();
    }
    NextQuoteAnswer();
}

void LibraryWindow::NextQuoteAnswer() {
    if (m_quoteRun || m_quoteAnswers.isEmpty()) return;
    const QPair<QString, int> next = m_quoteAnswers.takeFirst();
    QuoteUpdateSocket_PageReceived(next.first, next.second);
}

QStringList& LibraryWindow::QuoteUpdate::rowCells(const ListBox* list, int row) {
    auto it = cells.find(row);
    if (it == cells.end()) {
        QStringList c;
        for (int col = 0; col < list->ColumnCount(); ++col) c << list->Cell(row, col);
        it = cells.insert(row, c);
    }
    return it.value();
}

bool LibraryWindow::WriteHoldingQuotes(QuoteUpdate& u) {
    const ListBox* list = lbInvestments();
    // Only holdings that are still what the list shows take a quote.
    QVector<ShownRow> shown;
    for (const QuoteUpdate::Row& row : u.apply) shown << row.shown;
    QVector<RowNow> now;
    if (!ReadRowsNow(db(), shown, &now, &u.error)) return false;
    QSqlQuery upd(db());
    upd.prepare(QStringLiteral("UPDATE Investments SET Price = ?, PriceDate = ? WHERE ID = ?"));
    for (qsizetype i = 0; i < u.apply.size(); ++i) {
        const QuoteUpdate::Row& row = u.apply[i];
        if (const QString change = RowChange(shown[i], now[i]); !change.isEmpty()) {
            u.changed << change;
            continue;
        }
        QStringList& cells = u.rowCells(list, row.row);
        HoldingCells h;
        for (int c = 0; c < int(h.size()); ++c) h[c] = cells.value(c);
        h[HPrice] = row.price;
        EditHolding(h, HPrice);
        h[HDate] = row.date;
        EditHolding(h, HDate);
        for (int c : {int(HPrice), int(HDate), int(HValue), int(HDateKey)}) cells[c] = h[c];
        upd.bindValue(0, SqlText(row.price));
        upd.bindValue(1, SqlText(h[HDate]));
        upd.bindValue(2, row.id);
        if (!upd.exec()) {
            u.error = upd.lastError();
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Ticker field and matches

void LibraryWindow::FetchSSG_Action() { StartFetch(); }

void LibraryWindow::StartFetch() {
    if (!ListsAsShown(ViewRow(), Acting::Writes)) return;   // the stock fetched joins the view selected
    if (app()->DataService == kFree)
        FetchFreeData();   // the free pages assemble the stock instead
    else
        FetchSSG();
}

void LibraryWindow::FetchSSG_GotFocus() { efTickerSymbol_GotFocus(); }

void LibraryWindow::efTickerSymbol_GotFocus() {
    SetToolbarItem(TbDeletePortfolio, false);
    SetToolbarItem(TbDeleteInvestments, false);
    m_portListGotFocus = false;
}

int LibraryWindow::MatchRowLimit() const {
    return int(std::floor((Matchlist()->Height() - 144) / 15.0 - 1)) + 13;
}

void LibraryWindow::efTickerSymbol_TextChange() { FillMatches(QString()); }

// The rows are the first matches the symbol list gives, as many as the list's height holds.
// Where `kept` is a match past them, they are the run of as many that ends with it, as a list
// scrolled just far enough to show it would; it is highlighted wherever it is.
void LibraryWindow::FillMatches(const QString& kept) {
    ListBox* match = Matchlist();
    match->DeleteAllRows();
    const QString text = efTickerSymbol()->Text();
    if (text.isEmpty() || text.contains(QLatin1Char(':'))) {
        match->SetVisible(false);
        return;
    }
    const QVector<QPair<QString, QString>> found = LookupSymbols(app()->SymbolsDB, text);
    const int limit = qMin(MatchRowLimit(), int(found.size()));
    int first = 0;
    if (!kept.isEmpty() && limit > 0)
        for (int n = limit; n < found.size(); ++n)
            if (found[n].first == kept) {
                first = n - limit + 1;
                break;
            }
    QVector<QStringList> rows;
    rows.reserve(qMax(limit, 0));
    for (int n = first; n < first + limit; ++n) rows.append({found[n].first, found[n].second});
    match->AddRows(rows);
    match->Sort();
    // No match (no symbol list, or one that cannot be read), no list: an empty one would
    // only cover the stocks under it and take their clicks.
    match->SetVisible(limit > 0);
    m_matchRowLimit = MatchRowLimit();
    if (!kept.isEmpty())
        for (int r = 0; r < match->ListCount(); ++r)
            if (match->Cell(r, 0) == kept) {
                match->SetListIndex(r);
                break;
            }
}

// The rows the list holds follow its height as the window's size changes while it shows:
// as many as its height gives, the highlighted match among them and still highlighted, so
// that Return fetches what the user picked.
void LibraryWindow::Event_Resized() {
    ListBox* match = Matchlist();
    const int limit = MatchRowLimit(), rows = match->ListCount();
    // Filled again only where the new height gives other rows: more of a list the old limit
    // cut, fewer of one over the new limit.
    if (!match->Visible() || limit == m_matchRowLimit || (rows < m_matchRowLimit && rows <= limit)) return;
    const int highlighted = match->ListIndex();
    FillMatches(highlighted >= 0 ? match->Cell(highlighted, 0) : QString());
}

// The match list's own keys (the arrows, Return on a highlighted row, Escape) never get
// here while it shows: the field's drop-down (DropDownList) hands them to the list. Return
// here is the field's own, a fetch of the ticker typed.
bool LibraryWindow::efTickerSymbol_KeyDown(const QString& key) {
    ListBox* match = Matchlist();
    const QString text = efTickerSymbol()->Text();
    const bool finishing = key == QStringLiteral("\t") || key == QStringLiteral("\r") || key == QStringLiteral("\x1b");
    if (finishing || text.isEmpty() || text == QStringLiteral(" ") || text.contains(QLatin1Char(':')))
        match->SetVisible(false);
    if (key == QStringLiteral("\r")) StartFetch();
    return false;
}

void LibraryWindow::ChooseMatch(const QString& symbol) {
    efTickerSymbol()->SetText(symbol);   // runs the look-up, which shows the list again
    Matchlist()->SetVisible(false);
    efTickerSymbol()->SetFocus();
    StartFetch();
}

// The keys the ticker field hands on to the list while it shows (DropDownList). Return
// with no row highlighted is not the list's: it stays the field's fetch of what was typed.
bool LibraryWindow::Matchlist_KeyDown(const QString& key) {
    ListBox* match = Matchlist();
    if (key == QStringLiteral("\x1b")) {
        match->SetVisible(false);
        match->SetListIndex(-1);
    } else if ((key == QStringLiteral("\r") || key == QStringLiteral("\n")) && match->ListIndex() >= 0) {
        ChooseMatch(match->Cell(match->ListIndex(), 0));
    }
    return false;
}

bool LibraryWindow::Matchlist_CellClick(int row, int, int, int) {
    if (row >= 0 && row < Matchlist()->ListCount()) ChooseMatch(Matchlist()->Cell(row, 0));
    return false;
}

bool LibraryWindow::Matchlist_CellBackgroundPaint(Graphics& g, int, int) {
    g.SetForeColor(QColor(0xED, 0xF3, 0xFE));
    g.FillRect(0, 0, g.Width(), g.Height());
    return false;
}

void LibraryWindow::Matchlist_MouseMove(int x, int y) {
    ListBox* match = Matchlist();
    const int r = match->RowFromXY(x, y);
    if (r != match->ListIndex()) match->SetListIndex(r);
}

void LibraryWindow::Matchlist_MouseExit() { Matchlist()->SetListIndex(-1); }

// ---------------------------------------------------------------------------------
// Fetching one stock's SSG data set into the library

void LibraryWindow::FetchSSG() {
    App* a = app();
    if (!ServiceReady(*a)) {
        MsgBox(kAccountMessage);
        return;
    }
    const QString ticker = efTickerSymbol()->Text();
    if (ticker.isEmpty()) {
        MsgBox(QStringLiteral("Enter stock ticker symbol before fetching SSG data"));
        return;
    }
    QString stored;
    if (libraryList()->SelectedIndex() > 0) {
        if (!StoredStockID(ticker, &stored)) return;
        if (!stored.isEmpty() &&
            AskYesNoCancel(ticker + QStringLiteral(" is currently in your Stock Library. Do you want to add that data "
                                                   "file to the portfolio?"),
                           false) == DialogAnswer::Yes) {
            LinkToSSGinLibrary();
            return;
        }
    }
    if (a->DataService == kFree) return;
    m_fetchTicker = ticker;
    ProgressWheel1()->SetVisible(true);
    // Every value travels in the address; the body is empty.
    HttpStockData()->SetPostContent(QByteArray(), QStringLiteral("application/x-www-form-urlencoded"));
    HttpStockData()->Post(LibrarySSGFileRequest(a->DataService, ServiceUser(*a), ServicePassword(*a), ticker));
}

void LibraryWindow::LinkToSSGinLibrary() {
    QString id;
    if (!StoredStockID(efTickerSymbol()->Text(), &id)) return;
    ShownRow stock, target;
    if (!id.isEmpty()) {
        // Not added: the ticker stays for the user to try again. The stock found by its ticker
        // is added while it still has it, to the portfolio the side list shows.
        stock = ShownStock(id.toLongLong(), efTickerSymbol()->Text(), QString());
        target = ShownSourceRow(libraryList()->SelectedIndex());
        if (!AddShownToTarget(target, stock)) return;
    }
    Matchlist()->SetVisible(false);
    efTickerSymbol()->SetText(QString());
    // Added whatever the list shows: a list that cannot be read back says so after that.
    if (!id.isEmpty())
        UpdateLibraryList(RowsDoneText({stock}, QStringLiteral("added to ") +
                                                    (target.seen ? ShownName(target) : QStringLiteral("the portfolio"))));
}

void LibraryWindow::HttpStockData_PageReceived(const QString& content, int httpStatus) {
    ProgressWheel1()->SetVisible(false);
    // Only the data set of the ticker asked for is stored: another stock's, a cut or an
    // error page would become a row of figures nobody asked for.
    LibrarySSGReply kind = ClassifyLibrarySSGReply(content, m_fetchTicker);
    if (kind == LibrarySSGReply::DataSet && (httpStatus < 200 || httpStatus > 299)) kind = LibrarySSGReply::Unreadable;
    if (kind != LibrarySSGReply::DataSet) {
        // The message names the ticker that was asked for, whatever the field holds now.
        MsgBox(LibrarySSGReplyMessage(kind, m_fetchTicker, httpStatus >= 200 && httpStatus <= 299 ? content : QString()));
        if (kind == LibrarySSGReply::TickerNotFound) Matchlist()->SetVisible(false);
        HttpStockData()->Disconnect();
        return;
    }
    // What follows line 537 is not stored. The service's data set carries the lines the
    // Analysis page works out empty, or as someone else left them: it is stored as an
    // imported study is, those lines and the row's figures worked out together.
    // The stock joins the portfolio on show in the same step: a library that refuses one
    // keeps neither, and the ticker stays for the user to fetch again.
    const ssg::StoredStudy study = StudyFigures().Study(LibraryDataSetText(content));
    const int sel = libraryList()->SelectedIndex();
    const ShownRow into = ShownSourceRow(sel);
    if (!StoreNewStock(study, sel > 0 ? &into : nullptr, nullptr)) return;
    ssgdata = ssg::Parse(study.text());
    efTickerSymbol()->SetText(QString());
    // Stored whatever the list shows: a list that cannot be read back says so after that.
    UpdateLibraryList(AddedToLibraryText(ssg::Line(ssgdata, 237), ssg::Line(ssgdata, 236), sel > 0 ? &into : nullptr));
}

void LibraryWindow::HttpStockData_Error(int code) {
    ProgressWheel1()->SetVisible(false);
    MsgBox(code == HTTPSocket::TooLargeError ? OversizedReplyMessage(m_fetchTicker)
                                             : LibrarySSGReplyMessage(LibrarySSGReply::Unreadable, m_fetchTicker));
}

// ---------------------------------------------------------------------------------
// Re-downloading the checked stocks

void LibraryWindow::BatchUpdateSSGdata() {
    if (!ListsAsShown(StockLibrary()->Visible() ? MarkedRows(CheckedRows) : QVector<ShownRow>(), Acting::Writes)) return;
    App* a = app();
    if (!ServiceReady(*a)) {
        MsgBox(kAccountMessage);
        return;
    }
    ListBox* list = StockLibrary();
    ProgressWheel1()->SetVisible(true);
    struct Checked { QVariant id; QString ticker; };
    QVector<Checked> checked;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellCheck(r, 0) && HasTicker(list, r)) checked << Checked{list->CellTag(r, 0), list->Cell(r, 0)};
    if (checked.size() > 20) STworking()->SetVisible(true);
    auto stop = [this] {
        ProgressWheel1()->SetVisible(false);
        STworking()->SetVisible(false);
    };
    if (!list->Visible()) checked.clear();   // the holdings are on show: nothing to re-download
    if (!checked.isEmpty() && a->DataService == kFree) {   // free pages are no data set to merge
        stop();
        return;
    }

    // What the run did to each stock, for the message that ends it: a run that stops says
    // which stocks it updated and which it did not, the one it stopped at and those after it.
    QStringList updated, skipped, refused, deleted, displaced;
    auto report = [&](int stoppedAt, const QString& why, bool locked = false) {
        QStringList notReached;
        for (int k = stoppedAt; k >= 0 && k < checked.size(); ++k) notReached << checked[k].ticker;
        ReportRedownload(stoppedAt >= 0, why, updated, skipped, refused, deleted, displaced, notReached, locked);
    };
    // A stock the library would not take stops the run, told in one message with the rest:
    // the stock is rolled back, those before it stay updated.
    auto stopAtLibrary = [&](int i, const QSqlError& failed, bool writing) {
        stop();
        db().rollback();
        const QString why = UnreadLibraryText(failed, writing);
        if (IsLockError(failed) && updated.isEmpty()) return report(i, why, true);
        report(i, (IsLockError(failed) ? LibraryInUseText(app()->LibraryInUse()) : why) +
                      EndOfLine() + QStringLiteral("The update stopped at ") + checked[i].ticker + QLatin1Char('.'));
    };
    HTTPSocket* socket = HttpStockData();
    StudyFigures studies;   // one hidden window for the whole run
    for (int i = 0; i < checked.size(); ++i) {
        const Checked& stock = checked[i];
        socket->Yield = 1;
        const QByteArray body = socket->GetSync(
            LibraryBatchSSGRequest(a->DataService, ServiceUser(*a), ServicePassword(*a), stock.ticker), kDownloadSeconds);
        const int status = socket->HTTPStatusCode();
        if (status == 0 && socket->ErrorCode() != HTTPSocket::TooLargeError) {
            // No whole answer (time-out, no connection, a transfer cut short): the rest
            // would fare no better.
            stop();
            report(i, QStringLiteral("The data service did not answer for ") + stock.ticker +
                          QStringLiteral(". The update stopped there."));
            return;
        }
        // Only a data set for the ticker asked is merged: an error page, an oversized or
        // misshapen answer or another stock's data never overwrite stored lines.
        const QString content = DecodeText(body, ByteOrderMark::SetAside);
        const LibrarySSGReply kind = status >= 200 && status <= 299 ? ClassifyLibrarySSGReply(content, stock.ticker)
                                                                    : LibrarySSGReply::Unreadable;
        if (kind == LibrarySSGReply::EmailNotFound || kind == LibrarySSGReply::PasswordMismatch ||
            kind == LibrarySSGReply::NotSubscriber) {
            // The service refuses the log-in: it would refuse every other stock alike.
            stop();
            report(i, LibrarySSGReplyMessage(kind, stock.ticker));
            return;
        }
        if (kind != LibrarySSGReply::DataSet) {
            // A data set that came but cannot be merged is told as such, not as none.
            const QString why = status == 0 ? OversizedReplyMessage(stock.ticker)
                                : kind == LibrarySSGReply::Unreadable && status >= 200 && status <= 299
                                    ? DataSetRefusal(content, stock.ticker)
                                    : QString();
            if (why.isEmpty())
                skipped << stock.ticker;
            else
                refused << why;
            continue;
        }
        QSqlDatabase& d = db();
        QSqlQuery sel(d);
        sel.prepare(QStringLiteral(
            "SELECT CAST(SSG AS BLOB), Price, PriceDate, typeof(SSG) = 'text', CAST(Description AS BLOB), "
            "CAST(Notes AS BLOB), CAST(StockTicker AS BLOB) FROM Stocks WHERE ID = ?"));
        sel.addBindValue(stock.id);
        if (!ExecOneRow(sel)) {
            stopAtLibrary(i, sel.lastError(), false);
            return;
        }
        if (!sel.isValid()) {   // deleted while the run waited for its answer
            deleted << stock.ticker;
            continue;
        }
        // The data set is the ticker's asked for: merged only into that stock, never into
        // another that took its place (the library file replaced while the run waited).
        if (!StillShown(ShownStock(stock.id.toLongLong(), stock.ticker, QString()),
                        {true, StoredText(sel.value(6)), QString(), QString()})) {
            displaced << stock.ticker;
            continue;
        }
        // Lines another program wrote in its own encoding are read as their letters, and
        // those the update leaves as they were keep their bytes (UpdateStudy).
        const QByteArray storedBytes = sel.value(0).toByteArray();
        // The service's lines take the new data and the user's inputs stay. The row has one
        // price, the newer of its quote and the data set's: the row, line 91 and every figure
        // worked out from it. Then the study is worked out as every stored study is, so that
        // its worked-out lines (forecast high, Up/Down, return) and its row's forecasts and
        // yield rest on the new data.
        QStringList stored = ssg::Parse(DecodeText(storedBytes, ByteOrderMark::Kept));
        const ssg::PriceQuote rowPrice = RowPrice({sel.value(1).toString(), sel.value(2).toString()},
                                                  stored[91], stored[240]);
        QStringList merged = MergeServiceLines(stored, ssg::Parse(LibraryDataSetText(content)));
        // The description and notes are the user's: the row's stay, whatever the data set brings.
        CarryRowEntries(merged, StoredText(sel.value(4)), StoredText(sel.value(5)));
        const ssg::PriceQuote dataSetPrice{merged[91], merged[240]};
        const ssg::PriceQuote& price = ssg::NewerQuote(rowPrice, dataSetPrice);
        sel.finish();
        // The row's price stays with the 52-week range its study holds beside it (a quote
        // of the price alone brings none); the data set's comes with its own.
        if (&price == &rowPrice) {
            merged[91] = price.price;
            for (int line : {96, 97}) merged[line] = ssg::Line(stored, line);
        }
        const ssg::StoredStudy study = studies.Study(ssg::Join(merged));
        const QString dataDate = ssg::ListDate(ssg::Line(ssg::Parse(study.text()), 240));
        const StudyDates dates{dataDate,
                               {price.price, price.price.isEmpty() ? QString() : ssg::ListDate(price.date)}};
        QSqlError failed = BeginTransaction(d);
        if (!failed.isValid() && UpdateStudy(d, stock.id.toLongLong(), study, storedBytes, &failed, dates))
            failed = CommitTransaction(d);
        if (failed.isValid()) {
            stopAtLibrary(i, failed, true);
            return;
        }
        updated << stock.ticker;
        if (const int r = RowWithTag(list, 0, stock.id); r >= 0) list->SetCell(r, 2, dataDate);
    }
    stop();
    // The stocks updated are told first when the list cannot be read back after them.
    UpdateLibraryList(updated.isEmpty() ? QString()
                                        : NameList(updated) + (updated.size() == 1 ? QStringLiteral(" was updated.")
                                                                                   : QStringLiteral(" were updated.")));
    if (!skipped.isEmpty() || !refused.isEmpty() || !deleted.isEmpty() || !displaced.isEmpty()) report(-1, QString());
}
