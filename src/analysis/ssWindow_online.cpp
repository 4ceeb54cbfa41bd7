// Online data of one analysis window: SSG data files, free data, quotes, earnings dates,
// descriptions and price charts. The answers are read by the plain readers in src/online;
// this file sends the requests, keeps the progress wheels honest and fills the window.

#include "analysis/ssWindow.h"

#include "analysis/SSGData.h"
#include "app/App.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "online/LibraryDownloads.h"
#include "online/PageText.h"
#include "online/ProviderSymbols.h"
#include "online/Readers.h"
#include "online/Requests.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>

using namespace online;

namespace {

const QString kLoginMessage = QStringLiteral("You must enter your Data Service account information in Preferences");
const QString kConnectionMessage = QStringLiteral("Internet Connection Error, Please Try Again.");

QString textOf(const TextField* f) { return f ? f->Text() : QString(); }
void showWheel(ProgressWheel* w, bool on) {
    if (w) w->SetVisible(on);
}
bool startsWithNoCase(const QString& t, const char* prefix) {
    return t.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}
QString pageText(const QByteArray& content) { return DecodeText(content, ByteOrderMark::SetAside); }
// Only a page that came with a success status is read: an error page may carry the very
// words a reader looks for.
bool answered(int httpStatus) { return httpStatus >= 200 && httpStatus <= 299; }

}

// Operations whose subsystem is not in this build yet say so once, instead of pretending.
void ssWindow::NotInThisBuild(const char* what) {
    static QSet<QByteArray> said;
    if (!said.contains(what)) {
        said.insert(what);
        qInfo("ssWindow::%s: not available in this build", what);
    }
}

void ssWindow::SendRequest(HTTPSocket* socket, const QString& url, bool post) {
    if (!socket) return;
    socket->SetTimeout(RequestTimeoutMs);
    socket->SetMaxBodySize(socket == HttpStockData() ? kDataSetMaxBytes : kPageMaxBytes);
    if (post) {
        socket->SetPostContent(QByteArray(), QStringLiteral("application/x-www-form-urlencoded"));   // all in the query
        socket->Post(url);
    } else {
        socket->Get(url);
    }
}

void ssWindow::ApplyPageResult(const PageResult& result) {
    for (const auto& [name, text] : result.fields) {
        if (auto* f = Find<TextField>(name, -1, Qt::CaseInsensitive)) {
            f->SetText(text);
        } else if (auto* l = Find<Label>(name, -1, Qt::CaseInsensitive)) {
            l->SetText(text);
            l->SetVisible(true);
        }
    }
    if (ListBox* lb = lbAnnualData())
        for (const CellWrite& c : result.annual)
            if (c.row < lb->ListCount()) lb->SetCell(c.row, c.column, c.text);
    if (ListBox* lb = lbQTRdata())
        for (const CellWrite& c : result.quarterly)
            if (c.row < lb->ListCount()) lb->SetCell(c.row, c.column, c.text);
    for (const auto& [line, text] : result.lines) ssg::SetLine(ssgdata, line, text);
}

// ---- SSG data services ----

void ssWindow::pbFetchSSG_Action(PushButton* sender) {
    // Return presses it again only once the window is next activated.
    sender->setDefault(false);
    FillPlot();
    App* a = app();
    const QString service = a ? a->DataService : QString();
    const QString ticker = textOf(efTickerSymbol());
    QString url;
    // A service without its log-in is not asked at all: the request could only fail.
    if (service == QLatin1String("NAIC")) {
        if (a->email.isEmpty() || a->password.isEmpty()) return MsgBox(kLoginMessage);
        url = BetterInvestingSSGFileRequest(a->email, a->password, ticker);
    } else if (service == QLatin1String("StockCentral")) {
        if (a->email2.isEmpty() || a->password2.isEmpty()) return MsgBox(kLoginMessage);
        url = StockCentralDataFeedRequest(a->email2, a->password2, ticker);
    } else if (service != QLatin1String("Free")) {
        return MsgBox(kLoginMessage);
    }
    if (ticker.isEmpty()) return MsgBox(QStringLiteral("Enter stock ticker symbol before fetching SSG data"));
    if (!url.isEmpty()) {
        showWheel(progresswheel2(), true);
        SSGFetchTicker = ticker;
        SendRequest(HttpStockData(), url, true);
    }
    if (Timer* t = GetDescription()) t->SetMode(Timer::ModeSingle);
    GetPriceChart();
}

void ssWindow::HttpStockData_Error(HTTPSocket*, int) {
    showWheel(progresswheel2(), false);
    MsgBox(kConnectionMessage);
}

void ssWindow::HttpStockData_PageReceived(HTTPSocket* sender, const QString&, int httpStatus,
                                          const QByteArray& content) {
    showWheel(progresswheel2(), false);
    const QString answer = pageText(content);
    // Only the data set of the ticker asked for replaces the document: another stock's,
    // a misshapen one or one on an error page would become the study's figures.
    SSGReply kind = ClassifySSGReply(answer, SSGFetchTicker);
    if (kind == SSGReply::DataSet && !answered(httpStatus)) kind = SSGReply::Unreadable;
    if (kind != SSGReply::DataSet) {
        MsgBox(SSGReplyMessage(kind, SSGFetchTicker, answered(httpStatus) ? answer : QString()));
        sender->Disconnect();
        return;
    }
    if (SSGdataLoaded) MsgBox(QStringLiteral("Please review your growth and judgement selections"));
    QStringList arriving = SSGReplyLines(answer);
    ssg::KeepOnOneLine(arriving);   // as its saves will store it
    // The data set of the stock the window already holds is a re-download, as in the
    // library: the service's lines take the new data, while the user's own lines (estimates,
    // P/Es in use, omitted years, payout) and notes stay, and the price is the newer of the
    // window's and the data set's. Another stock's data set replaces the study whole.
    const bool again = SSGdataLoaded && IsStudyOf(SSGFetchTicker);
    // The date shown beside the price is that of the price the window keeps: the window's
    // own quote, or the data set's date, so that a save stores the price with its own date.
    QString priceDate = ssg::ListDate(ssg::Line(arriving, 240));
    QString description, notes;
    if (again) {
        const QString quoteDate = textOf(efQuoteDate());
        const ssg::PriceQuote mine = ShownPrice();
        const ssg::PriceQuote theirs{ssg::Line(arriving, 91), ssg::Line(arriving, 240)};
        // On the same day the data set, had last, wins; an empty price never wins over a real one.
        const bool mineIsNewer = PriceTyped || &ssg::NewerQuote(mine, theirs) == &mine;
        arriving = MergeServiceLines(ssgdata, arriving);
        if (mineIsNewer) {   // with the 52-week range that came with it
            for (int line : {91, 96, 97}) arriving[line] = ssg::Line(ssgdata, line);
            priceDate = quoteDate.isEmpty() ? ssg::ListDate(mine.date) : quoteDate;
        }
        if (const TextArea* t = efDescription()) description = t->Text();
        if (const TextArea* t = efNotes()) notes = t->Text();
    }
    // Another stock's study is no longer the library row's, the holding's or the file's the
    // window held: saving it there would put one stock over another.
    if (!again) LeaveRowAndFile();
    const bool typedPriceKept = again && PriceTyped;
    // The new stock's figures must not sit beside what the old one left in the fields. The
    // chart asked for beside the data set is the new stock's: come or coming, it stays.
    ResetForm(ChartForm(SSGFetchTicker));
    PriceTyped = typedPriceKept;
    DocumentFileName.clear();
    ssgdata = std::move(arriving);
    if (App* a = app(); a && !a->Preparer.isEmpty()) ssgdata[242] = a->Preparer;

    SSGdataToGridsAndGraph();
    FillPlot();
    FillSection3();
    CompleteSection3();
    ShowStudysOwnFigures();
    FillSection2();
    SSGdataToQuartersAndPRT();
    if (TextField* f = efQuoteDate()) f->SetText(priceDate);
    if (again) {   // what the window showed of its stock stays as it was
        if (TextArea* t = efDescription()) t->SetText(description);
        if (TextArea* t = efNotes()) t->SetText(notes);
    }
    TextHasChanged = true;
    SSGdataLoaded = true;
    StudyTicker = ssgdata[237];

    const QString ticker = textOf(efTickerSymbol());
    const QString symbol = ShareClassRewrite(ticker);
    SendRequest(HTTPquote(), YahooQuoteRequest(symbol));
    if (Label* l = stEarnings()) l->SetText(QString());
    SendRequest(HTTPannounce(), YahooEarningsDateRequest(symbol));
    SendRequest(HTTPmsnDescrip(), GoogleFinanceCompanyRequest(ticker));

    RetitleChangedStudy();
    SSGdataToMonthly();
    RefreshPageOnShow();
}

void ssWindow::RetitleChangedStudy() {
    SetTitle(QStringLiteral("*") + StudyTitle());
    if (App* a = app()) {
        a->ChangeMenuItem(this);
        ListWindow(this, Title());
    }
}

// ---- After-open refresh and description ----

void ssWindow::TimerForWindow_Action(Timer*) {
    if (!OpenedFromLibrary || !HTTPSocket::NetworkAvailable()) return;
    App* a = app();
    const QString ticker = textOf(efTickerSymbol());
    // The load asked for the quote already (LoadSSG): a second request would bring the same
    // answer, and the same message, again. The quote marks the study changed when it comes
    // and changes the price (its fields' own change handling), not before.
    if (!HasFigure(ssg::Line(ssgdata, 229)) && !ticker.isEmpty())
        SendRequest(HTTPmsnAnalyst(), MSNGrowthEstimatesRequest(ticker));
    if (efDescription() && efDescription()->Text().isEmpty() && !ticker.isEmpty() && !startsWithNoCase(ticker, "AU:")) {
        const bool homeMarket = startsWithNoCase(ticker, "CA:") || startsWithNoCase(ticker, "GB:");
        SendRequest(HTTPmsnDescrip(), GoogleFinanceCompanyRequest(homeMarket ? GoogleForm(ticker) : ticker));
    }
    if (TextField* p = efPreparer(); p && p->Text() == QLatin1String("SPC") && a && !a->Preparer.isEmpty())
        p->SetText(a->Preparer);
    SSGdataToQuarterly();
}

void ssWindow::GetDescription_Action(Timer*) {
    // The refresh button starts the wheel's timer with this one; Fetch SSG does not.
    DescriptionAskedByUser = TimerProgressWheel() && TimerProgressWheel()->GetMode() != Timer::ModeOff;
    const QString ticker = textOf(efTickerSymbol());
    if (ticker.isEmpty()) return;
    bool australian = false;
    QString symbol = GoogleForm(ticker, &australian);
    if (australian) return SendRequest(HTTPauSocket(), GoogleFinanceCompanyRequest(symbol));
    if (symbol == ticker && page::Has(ticker, QStringLiteral(".TO")))
        symbol = QStringLiteral("TSE:") + page::Remove(ticker, QStringLiteral(".TO"));
    SendRequest(HTTPmsnDescrip(), GoogleFinanceCompanyRequest(symbol));
}

void ssWindow::HTTPauSocket_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    const auto summary = answered(httpStatus) ? ReadAustralianSummary(pageText(content)) : std::nullopt;
    if (!summary) return DescriptionFailed(sender);
    if (TextArea* d = efDescription()) d->SetText(*summary);
    DescriptionAskedByUser = false;
    FreeDataPageDone(sender, true);
}

void ssWindow::DescriptionFailed(HTTPSocket* sender) {
    if (FreeDataPending.contains(sender)) return FreeDataPageDone(sender, false);
    if (!DescriptionAskedByUser) return;
    DescriptionAskedByUser = false;
    MsgBox(QStringLiteral("The company description could not be read for ") + textOf(efTickerSymbol()) +
           QStringLiteral("."));
}

void ssWindow::HTTPmsnDescrip_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    App* a = app();
    const bool freeData = a && a->DataService == QLatin1String("Free");
    const CompanyPage page = ReadCompanyPage(answered(httpStatus) ? pageText(content) : QString(), freeData);
    if (!page.website && !page.description && page.exchange < 0 && !page.shares && !page.capitalisation)
        return DescriptionFailed(sender);
    if (page.website) website = *page.website;
    if (page.description)
        if (TextArea* d = efDescription()) {
            d->SetText(*page.description);
            if (a && a->MyHelpTag) d->SetHelpTag(page.helpTag.value_or(QString()));
        }
    if (freeData) {
        if (page.exchange >= 0)
            if (PopupMenu* pm = pmExchange()) pm->SetListIndex(page.exchange);
        if (page.shares)
            if (TextField* f = efCommonIssued()) f->SetText(*page.shares);
        if (page.capitalisation)
            if (TextField* f = efTotCap()) f->SetText(*page.capitalisation);
        if (TextField* f = efSourceDate(); f && stDate()) f->SetText(stDate()->Text());
    }
    DescriptionAskedByUser = false;
    FreeDataPageDone(sender, true);
}

// ---- Quote and earnings date ----

void ssWindow::UpdateQuote() {
    const QString ticker = textOf(efTickerSymbol());
    if (ticker.isEmpty()) return MsgBox(QStringLiteral("Enter stock ticker symbol before fetching quote"));
    const QString rewritten = ShareClassRewrite(ticker);
    if (!HTTPSocket::NetworkAvailable()) return;
    showWheel(progresswheel2(), true);
    const bool plain = !IsInternalForm(ticker);
    SendRequest(HTTPquote(), YahooQuoteRequest(plain ? rewritten : YahooForm(ticker, false)));
    // The earnings label keeps its text until an answer replaces it: a failed request
    // must not leave it empty.
    if (plain) SendRequest(HTTPannounce(), YahooEarningsDateRequest(rewritten));
}

void ssWindow::HTTPquote_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    // An answer without a quote line (an error page, an empty, garbled or cut answer) is told
    // as a failed connection: nothing came from the service.
    const QuoteReading reading = answered(httpStatus) ? ReadQuoteCSV(pageText(content)) : QuoteReading{};
    if (reading.kind == QuoteReading::NoLine) return QuoteFailed(sender);
    const bool askedByUser = std::exchange(QuoteAskedByUser, false);
    const QString ticker = textOf(efTickerSymbol());
    // A price the user typed gives way only to a quote the user asked for.
    if (PriceTyped && !askedByUser && IsStudyOf(ticker)) {
        if (FreeDataPending.contains(sender)) return FreeDataPageDone(sender, true, false);
        showWheel(progresswheel2(), false);
        return;
    }
    // A quote that cannot be taken leaves the price, its range and its date as they were, and
    // the user hears why; in a free-data fetch with the fetch's other pages, once.
    auto refuse = [&](const QString& why) {
        if (FreeDataPending.contains(sender)) {
            FreeDataQuoteRefused = why;
            return FreeDataPageDone(sender, true, false);
        }
        MsgBox(why + QStringLiteral(" The current price, its date and the 52-week range stay as they were."));
        showWheel(progresswheel2(), false);
    };
    // The service's line without a price or a date that reads: the rest of it goes with them.
    if (reading.kind != QuoteReading::Quoted) return refuse(QuoteNotTaken(ticker, reading.why));
    const online::Quote& q = reading.quote;
    // A quote of a day before the price the window shows of the stock (a data set fetched
    // since, a later quote) leaves that price, its range and its date as they are. The price
    // of a stock the window no longer holds is no price of this one.
    const ssg::PriceQuote shown = FreeDataPending.contains(sender) ? FreeDataPriceBefore : ShownPrice();
    const ssg::PriceQuote received{q.price, q.date};
    if (IsStudyOf(ticker) && &ssg::NewerQuote(shown, received) == &shown) {
        if (askedByUser)
            MsgBox(QStringLiteral("The price shown, dated ") + ssg::ListDate(shown.date) +
                   QStringLiteral(", is newer than the quote received for ") + ticker + QStringLiteral(", dated ") +
                   q.date + QStringLiteral(". The price was not updated."));
        if (FreeDataPending.contains(sender)) return FreeDataPageDone(sender, true, false);
        showWheel(progresswheel2(), false);
        return;
    }
    // A negative price or 52-week figure is no quote of any stock: none of it is taken, as a
    // negative price typed is not, and the user hears which figure it was.
    if (const auto refusal = QuoteRefusal(ticker, reading.priceSent, q.low, q.high)) return refuse(*refusal);
    // A quote without its 52-week range brings its price and date; the range shown stays
    // with the price it came with, and is no 0.
    QVector<std::pair<TextField*, const QString*>> quoted = {{efCurrentPrice(), &q.price}, {efQuoteDate(), &q.date}};
    if (q.HasRange()) quoted << std::pair{efYearLow(), &q.low} << std::pair{efYearHigh(), &q.high};
    for (const auto& [field, value] : quoted)
        if (field && field->Text() != *value) {
            field->SetText(*value);
            // A new price, range or date of the quote is the study's to save.
            TextHasChanged = true;
        }
    PriceTyped = false;
    StorePriceFields();
    const QString noRange = q.HasRange() ? QString() : QuoteWithoutRange(ticker, reading.lowSent, reading.highSent);
    if (FreeDataPending.contains(sender)) {
        FreeDataQuoteWithoutRange = noRange;
        return FreeDataPageDone(sender, true);
    }
    showWheel(progresswheel2(), false);
    if (!noRange.isEmpty())
        MsgBox(noRange + QStringLiteral(" Its price and date were taken; the 52-week range stays as it was."));
}

void ssWindow::HTTPquote_Error(HTTPSocket* sender, int) {
    QuoteAskedByUser = false;
    QuoteFailed(sender);
}

bool ssWindow::IsStudyOf(const QString& ticker) const {
    const QString mine = StudyTicker.trimmed();
    return !mine.isEmpty() && mine.compare(ticker.trimmed(), Qt::CaseInsensitive) == 0;
}

ssg::PriceQuote ssWindow::ShownPrice() const {
    // A price without a quote of its own is as old as the data it came with.
    const QString quoteDate = textOf(efQuoteDate());
    return {ssg::Line(ssgdata, 91), quoteDate.isEmpty() ? ssg::Line(ssgdata, 240) : quoteDate};
}

// In a free-data fetch the failure is told with the fetch's other pages, once.
void ssWindow::QuoteFailed(HTTPSocket* sender) {
    sender->Disconnect();
    if (FreeDataPending.contains(sender)) return FreeDataPageDone(sender, false);
    showWheel(progresswheel2(), false);
    MsgBox(kConnectionMessage);
}

void ssWindow::HTTPannounce_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    // An error page leaves the label as it was.
    const bool read = answered(httpStatus);
    if (read)
        if (Label* l = stEarnings()) l->SetText(ReadEarningsDate(pageText(content)));
    // The label is the window's: nothing of it goes into the study.
    if (FreeDataPending.contains(sender)) return FreeDataPageDone(sender, read, false);
    showWheel(progresswheel2(), false);
}

// ---- Free data ----

void ssWindow::pbFreeData_Action(PushButton*) {
    const QString ticker = textOf(efTickerSymbol());
    // The ticker is checked first, so an empty one leaves the document as it was.
    if (ticker.isEmpty()) return MsgBox(QStringLiteral("Enter stock ticker symbol before fetching data"));
    ssg::EnsureSize(ssgdata);
    // Another stock's pages start that stock's study afresh, on the form of a new window with
    // the ticker typed in, as its data set would: whatever pages cannot be read, nothing of
    // the stock before (its name, figures, price, texts) stays beside them, and the window no
    // longer stands for that stock's row, holding or file. The pages of the study's own
    // stock fill it in place.
    const bool afresh = !StudyTicker.trimmed().isEmpty() && !IsStudyOf(ticker);
    if (afresh) {
        LeaveRowAndFile();
        ResetForm(ChartForm(ticker));
        ssgdata = NewWindowLines;
        ssg::EnsureSize(ssgdata);
        if (TextField* f = efTickerSymbol()) f->SetText(ticker);
        RetitleChangedStudy();
        TextHasChanged = true;   // another stock's study: a new one, not saved anywhere yet
    }
    // The study is marked changed by what changes it: a page's figures taken
    // (FreeDataPageDone), or what the press itself writes into its lines, not the requests.
    const QStringList before = ssgdata;
    // The study is this stock's from now on: another stock's pages asked for next start afresh.
    StudyTicker = ticker;
    ssgdata[237] = ticker;
    // The Data Source becomes free data with the first page that brings the study anything
    // (FreeDataPageDone): a fetch that gets none leaves it as it was.
    if (HTTPSocket::NetworkAvailable()) {
        FreeDataPending.clear();
        FreeDataUnread.clear();
        FreeDataQuoteRefused.clear();
        FreeDataQuoteWithoutRange.clear();
        FreeDataPriceBefore = ShownPrice();
        FreeDataTicker = ticker;
        FreeDataAfresh = afresh;
        showWheel(progresswheel2(), true);
        SendFreeDataRequest(HTTPquote(), YahooQuoteRequest(YahooForm(ticker, false)), QStringLiteral("quote"));
        SendFreeDataRequest(HTTPMSN(), MSNFinancialStatementsRequest(ticker), QStringLiteral("financial statements"));
        SendFreeDataRequest(HTTPmsnCash(), MSNBalanceSheetRequest(ticker), QStringLiteral("balance sheet"));
        bool australian = false;
        const QString google = GoogleForm(ticker, &australian);
        SendFreeDataRequest(australian ? HTTPauSocket() : HTTPmsnDescrip(), GoogleFinanceCompanyRequest(google),
                            QStringLiteral("company page"));
        // The later MSN pages name the company as the company page did; an Australian
        // ticker keeps its own form there.
        const QString company = australian ? ticker : google;
        SendFreeDataRequest(HTTPmsnQTR(), MSNFinancialResultsRequest(company), QStringLiteral("financial results"));
        SendFreeDataRequest(HTTPBookValue(), BarchartRatiosRequest(ticker), QStringLiteral("ratios"));
        if (!IsInternalForm(ticker)) {
            if (Label* l = stEarnings()) l->SetText(QString());
            SendFreeDataRequest(HTTPannounce(), YahooEarningsDateRequest(ticker), QStringLiteral("earnings date"));
        }
        SendFreeDataRequest(HTTPmsnAnalyst(), MSNEarningsEstimatesRequest(company), QStringLiteral("earnings estimates"));
        SendFreeDataRequest(HTTPmsnDividends(), MSNQuarterlyIncomeRequest(company),
                            QStringLiteral("quarterly income statement"));

        GetPriceChart();
        YearAdded = false;
        QuarterlyToSSGdata();
        SSGdatatoLastQuarter();
        FillQrtlyPRTtable();
        ExtraQTRs();
        QuarterAdded = false;
    }
    if (ssgdata != before) MarkChanged();
    if (ListBox* m = Matchlist()) m->SetVisible(false);
}

void ssWindow::StorePriceFields() {
    for (const auto& [line, field] : {std::pair{91, efCurrentPrice()}, std::pair{96, efYearHigh()}, std::pair{97, efYearLow()}})
        if (field && page::IsNumber(field->Text())) StoreAmount(field, line);
}

void ssWindow::SendFreeDataRequest(HTTPSocket* socket, const QString& url, const QString& page) {
    if (!socket) return;
    FreeDataPending.insert(socket, page);
    SendRequest(socket, url);
}

// Whatever else is still asked for (another fetch's quote on the same socket, say), the
// answer that comes on a page's socket ends that page.
void ssWindow::FreeDataPageDone(const HTTPSocket* socket, bool read) { FreeDataPageDone(socket, read, read); }

void ssWindow::FreeDataPageDone(const HTTPSocket* socket, bool read, bool took) {
    const auto it = FreeDataPending.constFind(socket);
    if (it == FreeDataPending.cend()) return;
    // The page's figures are the study's now: it has changed.
    if (took) MarkChanged();
    // The study's figures now come from free data, chosen as the user would choose it.
    if (took && ssg::Line(ssgdata, 239) != QLatin1String("OTHER"))
        if (PopupMenu* pm = pmDataSource()) {
            if (pm->ListIndex() == 3)
                pmDataSource_Change(pm);
            else
                pm->SetListIndex(3);
        }
    if (!read) FreeDataUnread << it.value();
    FreeDataPending.erase(it);
    if (!FreeDataPending.isEmpty()) return;
    showWheel(progresswheel2(), false);
    // The study is whole now: the page on show shows it as choosing that page would.
    RefreshPageOnShow();
    // A quote that was not taken leaves its places as the fetch found them: empty where the
    // study started afresh.
    QStringList told;
    if (!FreeDataQuoteRefused.isEmpty())
        told << std::exchange(FreeDataQuoteRefused, QString()) +
                    (FreeDataAfresh ? QStringLiteral(" The current price, its date and the 52-week range are left empty.")
                                    : QStringLiteral(" The current price, its date and the 52-week range stay as they were."));
    if (!FreeDataQuoteWithoutRange.isEmpty())
        told << std::exchange(FreeDataQuoteWithoutRange, QString()) +
                    (FreeDataAfresh ? QStringLiteral(" Its price and date were taken; the 52-week range is left empty.")
                                    : QStringLiteral(" Its price and date were taken; the 52-week range stays as it was."));
    if (FreeDataUnread.isEmpty()) {
        if (!told.isEmpty()) MsgBox(told.join(EndOfLine()));
        return;
    }
    // What a page that could not be read leaves: its places as they were in the study the
    // pages came into, or empty where the study started afresh (another stock's) and where
    // the fetch cleared them first (the earnings date).
    QStringList emptied, kept;
    for (const QString& page : FreeDataUnread) {
        if (FreeDataAfresh || page == QLatin1String("earnings date")) emptied << FreeDataPageHolds(page);
        else kept << page;
    }
    QString message = QStringLiteral("Some free data could not be read for ") + FreeDataTicker + QStringLiteral(": ") +
                      NameList(FreeDataUnread) + QStringLiteral(".");
    FreeDataUnread.clear();
    if (!emptied.isEmpty())
        message += EndOfLine() + QStringLiteral("Left empty: ") + emptied.join(QStringLiteral("; ")) + QStringLiteral(".");
    if (!kept.isEmpty())
        message += EndOfLine() + (emptied.isEmpty() ? QStringLiteral("What those pages hold")
                                                    : QStringLiteral("What the ") + NameList(kept) +
                                                          (kept.size() == 1 ? QStringLiteral(" page holds")
                                                                            : QStringLiteral(" pages hold"))) +
                   QStringLiteral(" was left as it was.");
    told << message;
    MsgBox(told.join(EndOfLine()));
}

// The places of the window that only that page fills.
QString ssWindow::FreeDataPageHolds(const QString& page) {
    static const QHash<QString, QString> holds = {
        {QStringLiteral("quote"), QStringLiteral("the current price, its date and the 52-week range")},
        {QStringLiteral("financial statements"),
         QStringLiteral("the fiscal year, the annual sales, net profit, EPS and tax rates and the debt")},
        {QStringLiteral("income statement"), QStringLiteral("the annual dividends")},
        {QStringLiteral("price history"), QStringLiteral("the annual high and low prices")},
        {QStringLiteral("balance sheet"), QStringLiteral("the cash flow per share")},
        {QStringLiteral("company page"), QStringLiteral("the description, the web site and the exchange")},
        {QStringLiteral("financial results"),
         QStringLiteral("the company name, the dividend, the quarterly sales and EPS and the quarter's end")},
        {QStringLiteral("ratios"), QStringLiteral("the book values")},
        {QStringLiteral("earnings date"), QStringLiteral("the next earnings date")},
        {QStringLiteral("earnings estimates"), QStringLiteral("the analysts' growth estimate")},
        {QStringLiteral("quarterly income statement"), QStringLiteral("the quarterly dividends")},
    };
    return holds.value(page, QStringLiteral("what the ") + page + QStringLiteral(" holds"));
}

bool ssWindow::ReadFreePage(int httpStatus, const QByteArray& content, PageResult (*reader)(const QString&)) {
    if (!answered(httpStatus)) return false;
    const PageResult result = reader(pageText(content));
    ApplyPageResult(result);
    return !result.IsEmpty();
}

void ssWindow::HTTPMSN_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    const bool read = ReadFreePage(httpStatus, content, ReadFinancialStatements);
    // The income statement does not depend on this page: it is asked for either way.
    if (FreeDataPending.contains(sender))
        SendFreeDataRequest(HTTPMSNincome(), MSNIncomeStatementRequest(textOf(efTickerSymbol())),
                            QStringLiteral("income statement"));
    FreeDataPageDone(sender, read);
}

void ssWindow::HTTPMSNincome_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    const bool read = ReadFreePage(httpStatus, content, ReadIncomeStatement);
    if (FreeDataPending.contains(sender)) {
        // Ten years up to the fiscal year just read; without a fiscal year there is nothing to ask.
        const QString lastYear = ssg::Line(ssgdata, 94);
        if (page::IsNumber(lastYear))
            SendFreeDataRequest(HistoricalQuotes(), MSNPriceHistoryRequest(textOf(efTickerSymbol()), lastYear),
                                QStringLiteral("price history"));
        else
            FreeDataUnread << QStringLiteral("price history");
    }
    FreeDataPageDone(sender, read);
}

void ssWindow::HistoricalQuotes_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    const bool read = ReadFreePage(httpStatus, content, ReadPriceHistory);
    // A page that could not be read leaves the study as it was.
    if (read) StorePriceFields();
    FreeDataPageDone(sender, read);
}

void ssWindow::HTTPmsnDividends_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    FreeDataPageDone(sender, ReadFreePage(httpStatus, content, ReadQuarterlyDividends));
}

void ssWindow::HTTPmsnQTR_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    const bool read = ReadFreePage(httpStatus, content, ReadFinancialResults);
    if (read) {
        SSGdataToQuarterly();
        SSGdatatoLastQuarter();
    }
    FreeDataPageDone(sender, read);
}

void ssWindow::HTTPBookValue_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    FreeDataPageDone(sender, ReadFreePage(httpStatus, content, ReadBookValues));
}

void ssWindow::HTTPmsnCash_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    FreeDataPageDone(sender, ReadFreePage(httpStatus, content, ReadBalanceSheet));
}

void ssWindow::HTTPmsnAnalyst_PageReceived(HTTPSocket* sender, const QString&, int httpStatus, const QByteArray& content) {
    FreeDataPageDone(sender, ReadFreePage(httpStatus, content, ReadGrowthEstimate));
}

// ---- Closing ----

void ssWindow::Event_Close() { StopDownloads(); }

void ssWindow::StopDownloads() {
    // Aborted requests raise no events, so no late answer reaches the closed window.
    for (HTTPSocket* s : findChildren<HTTPSocket*>()) s->Disconnect();
    for (Timer* t : {GetDescription(), TimerForWindow(), TimerProgressWheel()})
        if (t) t->SetMode(Timer::ModeOff);
    FreeDataPending.clear();
    FreeDataUnread.clear();
    FreeDataQuoteRefused.clear();
    FreeDataQuoteWithoutRange.clear();
    showWheel(progresswheel2(), false);
}

// ---- Price chart ----

void ssWindow::GetPriceChart() {
    const QString symbol = ChartForm(textOf(efTickerSymbol()));
    if (symbol.isEmpty()) return;   // no ticker, or one in the internal form: no chart
    App* a = app();
    PriceChartSymbol = symbol;
    PriceChartPath = OwnTempFile(this, PriceChartFileName(symbol));
    HTTPSocket* s = PriceChartSocket();
    if (!s) return;
    s->SetTimeout(RequestTimeoutMs);
    s->SetMaxBodySize(kChartMaxBytes);
    s->GetToFile(PriceChartRequest(symbol, a ? a->chartpref : QString()), PriceChartPath);
}

void ssWindow::PriceChartSocket_DownloadComplete(HTTPSocket*, const QString&, int httpStatus, const QString& file) {
    // Only a picture that arrived replaces the chart: a redirect, an error status (whose
    // body was not saved) or a file that is no picture keeps the one shown.
    if (httpStatus < 200 || httpStatus >= 300 || file.isEmpty()) return;
    const QImage picture(file);
    if (picture.isNull()) return;
    Image = Picture();
    Image.Image() = picture;
    ImageSymbol = PriceChartSymbol;
    if (ElasticCanvas* hover = cPriceCharthover()) hover->SourceImage = picture;
    if (Canvas* c = cPriceChart()) {
        QImage thumb(qMax(1, c->Width()), qMax(1, c->Height()), QImage::Format_ARGB32);
        thumb.fill(Qt::white);
        QPainter p(&thumb);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, thumb.width(), thumb.height()), picture);
        p.end();
        c->SetBackdrop(thumb);
    }
}
