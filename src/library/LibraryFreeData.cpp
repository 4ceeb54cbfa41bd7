// The library window's free data: a new stock assembled from free finance pages and a
// quote. A fetch sends its requests at once and the pages fill its lines as they come;
// TimerSaveFreeData stores what has come as a new library stock.
#include "library/LibraryFreeData.h"

#include "analysis/SSGData.h"
#include "analysis/StudyFigures.h"
#include "app/Database.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "library/LibraryListbox.h"
#include "library/LibraryStore.h"
#include "library/LibraryWindow.h"
#include "online/LibraryPages.h"
#include "online/Readers.h"
#include "online/Requests.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

QSqlDatabase& db() { return app()->StocksDB; }

constexpr int kTickerLine = 237, kSourceLine = 239;

// Writes a page's lines into the fetch; whether the page gave any.
bool apply(FreeDataFetch& f, const online::PageResult& r) {
    for (const auto& [line, text] : r.lines) ssg::SetLine(f.lines, line, text);
    return !r.lines.isEmpty();
}

// What a stored free-data stock holds, as the user knows it, by the lines that hold it.
struct LineGroup {
    const char* what;
    std::pair<int, int> ranges[3];   // first and last line; {0, -1} for none
};
constexpr LineGroup kLineGroups[] = {
    {"the current price and its date", {{91, 91}, {240, 240}, {0, -1}}},
    {"the 52-week range", {{96, 97}, {0, -1}, {0, -1}}},
    {"the annual sales, net profit, EPS and tax rates", {{21, 40}, {51, 60}, {71, 80}}},
    {"the debt and the shares", {{98, 98}, {102, 102}, {165, 184}}},
    {"the dividends and the fiscal year", {{86, 90}, {94, 94}, {232, 232}}},
    {"the cash flow per share", {{190, 194}, {0, -1}, {0, -1}}},
    {"the yearly high and low prices", {{1, 20}, {0, -1}, {0, -1}}},
    {"the book values", {{61, 70}, {0, -1}, {0, -1}}},
    {"the quarterly sales and EPS", {{202, 217}, {410, 413}, {422, 425}}},
    {"the quarterly pretax profit and dividends and the quarter's end", {{318, 322}, {221, 225}, {255, 255}}},
};

const char* const kFreeSockets[] = {"HTTPquote",     "HTTPmsn",    "HTTPmsnCash", "HTTPmsnIncome",
                                    "HistoricalQuotes", "HTTPbookvalue", "HTTPmsnQTR", "HTTPmsnLastqtr"};

}  // namespace

bool FreeDataFetch::HasData() const {
    for (int i = 1; i < lines.size(); ++i)
        if (i != kTickerLine && i != kSourceLine && !lines[i].isEmpty()) return true;
    return false;
}

QStringList FreeDataFetch::Unread() const {
    QStringList unread;
    for (const QString& p : pages)
        if (!read.contains(p)) unread << p;
    return unread;
}

QString FreeDataFetch::Held(bool held) const {
    QStringList out;
    for (const LineGroup& g : kLineGroups) {
        bool holds = false;
        for (const auto& [first, last] : g.ranges)
            for (int n = first; n <= last && !holds; ++n) holds = HasFigure(ssg::Line(lines, n));
        if (holds == held) out << QLatin1String(g.what);
    }
    return out.join(QStringLiteral("; "));
}

namespace library {

QString JoinSSGLines(const QStringList& lines) {
    QString text;
    for (int i = 1; i <= ssg::kLineCount; ++i) text += ssg::Line(lines, i) + QStringLiteral("\r\n");
    return text;
}

bool StoredStockID(QSqlDatabase& d, const QString& ticker, qint64* id, QSqlError* err) {
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT ID FROM Stocks WHERE UPPER(StockTicker) = UPPER(?) ORDER BY ID"));
    q.addBindValue(ticker);
    if (!ExecOneRow(q)) {
        if (err) *err = q.lastError();
        return false;
    }
    *id = q.isValid() ? q.value(0).toLongLong() : 0;
    return true;
}

}  // namespace library

void LibraryWindow::FetchFreeData() {
    const QString ticker = efTickerSymbol()->Text();
    // One fetch at a time: its pages and its save belong to it alone.
    if (m_freeFetch) {
        if (!ticker.isEmpty() && !m_freeQueue.contains(ticker)) m_freeQueue << ticker;
        return;
    }
    std::shared_ptr<FreeDataFetch> fetch = FetchData(ticker);
    if (!fetch) {
        if (!m_freeQueue.isEmpty()) {
            efTickerSymbol()->SetText(m_freeQueue.takeFirst());
            FetchFreeData();
        }
        return;
    }
    m_freeFetch = fetch;
    ssgdata = fetch->lines;
    Timer* t = TimerSaveFreeData();
    t->Action = [this] { TimerSaveFreeData_Action(); };
    t->SetMode(Timer::ModeSingle);
}

std::shared_ptr<FreeDataFetch> LibraryWindow::FetchData(const QString& ticker) {
    LibraryListbox* side = libraryList();
    const int sel = side->SelectedIndex();
    const QString target = sel >= 1 ? side->rowTag(sel).toString() : QString();
    if (ticker.isEmpty()) {
        MsgBox(QStringLiteral("Enter stock ticker symbol before fetching data"));
        return nullptr;
    }
    if (!target.isEmpty()) {
        qint64 stored = 0;
        QSqlError err;
        // A library that cannot be read says why: the stock may well be in it.
        if (!library::StoredStockID(db(), ticker, &stored, &err)) {
            ReportUnreadLibrary(err);
            return nullptr;
        }
        if (stored) {
            if (AskYesNoCancel(ticker + QStringLiteral(" is currently in your Stock Library. Do you want to add that data "
                                                       "file to the portfolio?"),
                               false) == DialogAnswer::Yes) {
                LinkToSSGinLibrary();
                return nullptr;
            }
        }
    }
    Matchlist()->SetVisible(false);
    if (!(NetworkAvailable ? NetworkAvailable() : HTTPSocket::NetworkAvailable())) {
        // Nothing could arrive: a row would hold the ticker and nothing else.
        MsgBox(QStringLiteral("There is no network connection. No data was fetched for ") + ticker + QStringLiteral("."));
        return nullptr;
    }
    auto f = std::make_shared<FreeDataFetch>();
    f->ticker = ticker;
    f->target = target;
    f->targetName = sel >= 1 ? side->List(sel) : QString();
    f->lines = ssg::EmptyLines();
    f->cash = QStringList(6);
    f->lines[kTickerLine] = ticker;
    f->lines[kSourceLine] = QStringLiteral("Other");
    ProgressWheel1()->SetVisible(true);

    const QString exchange = online::ExchangeForm(ticker);
    // A ticker of another market has no quote to ask for (its price comes with no page);
    // the user hears so when the fetch ends, or its row's empty price would go unexplained.
    if (!ticker.contains(u':'))
        f->pages << QStringLiteral("quote");
    else
        f->quoteNotAsked = QStringLiteral("No quote was asked for ") + ticker +
                           QStringLiteral(": free data asks for quotes of United States tickers only.");
    f->pages << QStringLiteral("ten-year summary") << QStringLiteral("cash flow") << QStringLiteral("annual income")
             << QStringLiteral("price history") << QStringLiteral("ten-year compare") << QStringLiteral("highlights")
             << QStringLiteral("quarterly statement");
    if (!ticker.contains(u':'))
        SendFreeDataRequest(f, "HTTPquote", QStringLiteral("quote"), online::YahooQuoteRequest(ticker),
                            &LibraryWindow::ReadFreeQuote);
    SendFreeDataRequest(f, "HTTPmsn", QStringLiteral("ten-year summary"), online::MSNTenYearSummaryRequest(ticker),
                        &LibraryWindow::ReadFreeSummary);
    SendFreeDataRequest(f, "HTTPmsnCash", QStringLiteral("cash flow"), online::MSNCashFlowRequest(ticker),
                        &LibraryWindow::ReadFreeCashFlow);
    SendFreeDataRequest(f, "HTTPbookvalue", QStringLiteral("ten-year compare"), online::MSNTenYearCompareRequest(exchange),
                        &LibraryWindow::ReadFreeBookValues);
    SendFreeDataRequest(f, "HTTPmsnQTR", QStringLiteral("highlights"), online::MSNHighlightsRequest(exchange),
                        &LibraryWindow::ReadFreeHighlights);
    SendFreeDataRequest(f, "HTTPmsnLastqtr", QStringLiteral("quarterly statement"),
                        online::MSNQuarterlyStatementRequest(exchange), &LibraryWindow::ReadFreeQuarter);
    return f;
}

void LibraryWindow::SendFreeDataRequest(const std::shared_ptr<FreeDataFetch>& fetch, const char* socket,
                                        const QString& pageName, const QString& url, FreePageReader read) {
    auto* s = Find<HTTPSocket>(QString::fromLatin1(socket));
    if (!s) return;
    std::weak_ptr<FreeDataFetch> owner = fetch;
    // An answer to a fetch that has been saved (or given way to another) is dropped. An
    // error page, or an answer that did not come whole, is read as an empty page, whatever
    // it holds: it yields no lines, and the pages chained on to it are still asked for.
    auto take = [this, owner, read, pageName](const QString& page) {
        const std::shared_ptr<FreeDataFetch> f = owner.lock();
        if (!f || f != m_freeFetch) return;
        if ((this->*read)(*f, page) && !f->read.contains(pageName)) f->read << pageName;
    };
    s->PageReceived = [take](const QString&, int status, const QByteArray& content) {
        take(status >= 200 && status <= 299 ? DecodeText(content, ByteOrderMark::SetAside) : QString());
    };
    s->Error = [take](int) { take(QString()); };
    s->Get(url);
}

bool LibraryWindow::ReadFreeQuote(FreeDataFetch& f, const QString& page) {
    // A quote without a price or date that reads, a price of 0 or a negative price or
    // 52-week figure is no quote of any stock: none of it is taken, and the user hears why
    // once the fetch ends, with what became of the stock. A range that did not come costs
    // the price nothing, and is said likewise.
    const online::QuoteReading q = online::ReadQuoteCSV(page);
    if (q.kind == online::QuoteReading::NoLine) return false;
    if (q.kind != online::QuoteReading::Quoted) {
        f.quoteRefused = online::QuoteNotTaken(f.ticker, q.why);
        return true;
    }
    if (const auto refusal = online::QuoteRefusal(f.ticker, q.priceSent, q.quote.low, q.quote.high)) {
        f.quoteRefused = *refusal;
        return true;
    }
    if (!q.quote.HasRange()) f.quoteWithoutRange = online::QuoteWithoutRange(f.ticker, q.lowSent, q.highSent);
    return apply(f, online::ReadLibraryQuote(page));
}
bool LibraryWindow::ReadFreeSummary(FreeDataFetch& f, const QString& page) { return apply(f, online::ReadTenYearSummary(page)); }
bool LibraryWindow::ReadFreeBookValues(FreeDataFetch& f, const QString& page) {
    return apply(f, online::ReadTenYearCompare(page));
}
bool LibraryWindow::ReadFreeHighlights(FreeDataFetch& f, const QString& page) { return apply(f, online::ReadHighlights(page)); }

bool LibraryWindow::ReadFreeQuarter(FreeDataFetch& f, const QString& page) {
    return apply(f, online::ReadQuarterlyStatement(page, ssg::QuarterEndDate(f.lines).isEmpty()));
}

bool LibraryWindow::ReadFreeCashFlow(FreeDataFetch& f, const QString& page) {
    f.cash = online::ReadCashFromOperations(page);
    // The chained pages are asked for this fetch's stock, whatever the ticker field holds now.
    SendFreeDataRequest(m_freeFetch, "HTTPmsnIncome", QStringLiteral("annual income"),
                        online::MSNAnnualIncomeRequest(f.ticker), &LibraryWindow::ReadFreeIncome);
    return std::any_of(f.cash.cbegin(), f.cash.cend(), [](const QString& c) { return !c.isEmpty(); });
}

bool LibraryWindow::ReadFreeIncome(FreeDataFetch& f, const QString& page) {
    const bool read = apply(f, online::ReadAnnualIncome(page, f.cash));
    SendFreeDataRequest(m_freeFetch, "HistoricalQuotes", QStringLiteral("price history"),
                        online::MSNPriceHistoryDownloadRequest(f.ticker), &LibraryWindow::ReadFreePriceHistory);
    return read;
}

bool LibraryWindow::ReadFreePriceHistory(FreeDataFetch& f, const QString& page) {
    return apply(f, online::ReadMonthlyPriceHistory(page, ssg::Line(f.lines, 94)));
}

double LibraryWindow::MoneyToDouble(const QString& text) { return online::MoneyToDouble(text); }

void LibraryWindow::TimerSaveFile_Action() {
    ProgressWheel1()->SetVisible(false);
    if (m_freeFetch) {
        QStringList& l = m_freeFetch->lines;
        // A pretax cell can keep the markup around its figure: the figure is what lies
        // between the first and second ">".
        const QString pretax = ssg::Line(l, 321);
        const int open = pretax.indexOf(u'>');
        if (open >= 0) {
            const int close = pretax.indexOf(u'>', open + 1);
            ssg::SetLine(l, 321, pretax.mid(open + 1, close < 0 ? -1 : close - open - 1));
        }
        ssg::SetLine(l, 413, QString());
        ssg::SetLine(l, 414, QString());
        ssg::SetLine(l, 243, QStringLiteral("ARB %1.%2.%3").arg(App::MajorVersion).arg(App::MinorVersion).arg(App::BugVersion));
        TimerSaveFreeData()->SetMode(Timer::ModeOff);   // this fetch is being saved now
    }
    TimerSaveFreeData_Action();
}

void LibraryWindow::TimerSaveFreeData_Action() {
    const std::shared_ptr<FreeDataFetch> f = std::move(m_freeFetch);
    m_freeFetch.reset();
    // Pages still on their way belong to a stock that is stored now.
    for (const char* name : kFreeSockets)
        if (auto* s = Find<HTTPSocket>(QString::fromLatin1(name))) s->Disconnect();
    if (f) {
        if (f->HasData()) {
            if (SaveDatatoDatabase(f->lines, f->target, f->targetName)) TellStoredFreeData(*f);
        } else {
            ProgressWheel1()->SetVisible(false);
            // Only a quote that could not be taken came: that is why nothing was stored.
            QStringList told;
            if (!f->quoteNotAsked.isEmpty()) told << f->quoteNotAsked;
            told << (f->quoteRefused.isEmpty() ? QStringLiteral("No data was received for ") + f->ticker + QLatin1Char('.')
                                               : f->quoteRefused + QStringLiteral(" No other data was received for ") +
                                                     f->ticker + QStringLiteral(", so nothing was stored."))
                 << QStringLiteral("Please try again.");
            MsgBox(told.join(EndOfLine()));
        }
    } else {
        ProgressWheel1()->SetVisible(false);
    }
    if (!m_freeQueue.isEmpty()) {
        efTickerSymbol()->SetText(m_freeQueue.takeFirst());
        FetchFreeData();
    }
}

void LibraryWindow::TellStoredFreeData(const FreeDataFetch& f) {
    QStringList told;
    const QStringList unread = f.Unread();
    if (!f.quoteNotAsked.isEmpty())
        told << f.quoteNotAsked +
                    (unread.isEmpty() ? QStringLiteral(" The stock is stored without a price, its date and its 52-week range.")
                                      : QString());
    // With pages unread, what the stock is stored without is said once, for them all.
    if (!f.quoteRefused.isEmpty())
        told << f.quoteRefused +
                    (unread.isEmpty() ? QStringLiteral(" The stock is stored without a price, its date and its 52-week range.")
                                      : QString());
    if (!f.quoteWithoutRange.isEmpty())
        told << f.quoteWithoutRange + QStringLiteral(" The stock is stored with its price and date, without a 52-week range.");
    if (!unread.isEmpty()) {
        told << QStringLiteral("Some free data could not be read for ") + f.ticker + QStringLiteral(": ") +
                    WholeNameList(unread) + QLatin1Char('.');
        if (const QString held = f.Held(true); !held.isEmpty()) told << QStringLiteral("Stored: ") + held + QLatin1Char('.');
        if (const QString lacking = f.Held(false); !lacking.isEmpty())
            told << QStringLiteral("Left empty: ") + lacking + QLatin1Char('.');
    }
    if (!told.isEmpty()) MsgBox(told.join(EndOfLine()));
}

bool LibraryWindow::SaveDatatoDatabase(const QStringList& lines, const QString& target, const QString& targetName) {
    // Stored as an imported study is: its worked-out lines and its row's figures together,
    // with its place in the portfolio it was fetched for, while that still is what the side
    // list showed when the fetch began.
    library::ShownRow into = ShownSourceOf(target);
    if (!targetName.isNull() && into.seen) into.name = targetName;
    if (!StoreNewStock(StudyFigures().Study(library::JoinSSGLines(lines)), target.isEmpty() ? nullptr : &into, nullptr)) {
        ProgressWheel1()->SetVisible(false);
        return false;
    }
    // The field is emptied only while it still names the stored stock: a ticker typed
    // since is the user's next one.
    if (efTickerSymbol()->Text() == ssg::Line(lines, kTickerLine)) efTickerSymbol()->SetText(QString());
    // Stored whatever the list shows: a list that cannot be read back says so after that.
    UpdateLibraryList(AddedToLibraryText(ssg::Line(lines, kTickerLine), ssg::Line(lines, 236),
                                         target.isEmpty() ? nullptr : &into));
    ProgressWheel1()->SetVisible(false);
    return true;
}
