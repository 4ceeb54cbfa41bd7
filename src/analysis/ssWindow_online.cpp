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
QString pageText(const QByteArray& content) { return QString::fromUtf8(content); }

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
        SendRequest(HttpStockData(), url, true);
    }
    if (Timer* t = GetDescription()) t->SetMode(Timer::ModeSingle);
    GetPriceChart();
}

void ssWindow::HttpStockData_Error(HTTPSocket*, int) {
    showWheel(progresswheel2(), false);
    MsgBox(kConnectionMessage);
}

void ssWindow::HttpStockData_PageReceived(HTTPSocket* sender, const QString&, int, const QByteArray& content) {
    showWheel(progresswheel2(), false);
    const QString answer = pageText(content);
    const SSGReply kind = ClassifySSGReply(answer);
    if (kind != SSGReply::DataSet) {
        MsgBox(SSGReplyMessage(kind, textOf(efTickerSymbol())));
        sender->Disconnect();
        return;
    }
    yearclicked = false;
    if (SSGdataLoaded) MsgBox(QStringLiteral("Please review your growth and judgement selections"));
    // The new stock's figures must not sit beside what the old one left in the fields.
    ClearDocumentControls();
    ssgdata = SSGReplyLines(answer);
    if (App* a = app(); a && !a->Preparer.isEmpty()) ssgdata[242] = a->Preparer;

    SSGdataToGridsAndGraph();
    FillPlot();
    FillSection3();
    CompleteSection3();
    FillSection2();
    SSGdataToQuartersAndPRT();
    TextHasChanged = true;
    SSGdataLoaded = true;

    const QString ticker = textOf(efTickerSymbol());
    const QString symbol = ShareClassRewrite(ticker);
    SendRequest(HTTPquote(), YahooQuoteRequest(symbol));
    if (Label* l = stEarnings()) l->SetText(QString());
    SendRequest(HTTPannounce(), YahooEarningsDateRequest(symbol));
    SendRequest(HTTPmsnDescrip(), GoogleFinanceCompanyRequest(ticker));

    SetTitle(QStringLiteral("*") + textOf(efCompanyName()));
    if (App* a = app()) {
        a->ChangeMenuItem(this);
        ListWindow(this, Title());
    }
    SSGdataToMonthly();
}

// ---- After-open refresh and description ----

void ssWindow::TimerForWindow_Action(Timer*) {
    if (!OpenedFromLibrary || !HTTPSocket::NetworkAvailable()) return;
    App* a = app();
    const QString ticker = textOf(efTickerSymbol());
    if (a && a->updatequote && !ticker.isEmpty()) {
        UpdateQuote();
        TextHasChanged = true;
    }
    if (ssg::Line(ssgdata, 229).isEmpty() && !ticker.isEmpty())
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
    const QString ticker = textOf(efTickerSymbol());
    if (ticker.isEmpty()) return;
    bool australian = false;
    QString symbol = GoogleForm(ticker, &australian);
    if (australian) return SendRequest(HTTPauSocket(), GoogleFinanceCompanyRequest(symbol));
    if (symbol == ticker && page::Has(ticker, QStringLiteral(".TO")))
        symbol = QStringLiteral("TSE:") + page::Remove(ticker, QStringLiteral(".TO"));
    SendRequest(HTTPmsnDescrip(), GoogleFinanceCompanyRequest(symbol));
}

void ssWindow::HTTPauSocket_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    if (const auto summary = ReadAustralianSummary(pageText(content)))
        if (TextArea* d = efDescription()) d->SetText(*summary);
}

void ssWindow::HTTPmsnDescrip_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    App* a = app();
    const bool freeData = a && a->DataService == QLatin1String("Free");
    const CompanyPage page = ReadCompanyPage(pageText(content), freeData);
    if (page.website) website = *page.website;
    if (page.description)
        if (TextArea* d = efDescription()) {
            d->SetText(*page.description);
            if (a && a->MyHelpTag) d->SetHelpTag(page.helpTag.value_or(QString()));
        }
    if (!freeData) return;
    if (page.exchange >= 0)
        if (PopupMenu* pm = pmExchange()) pm->SetListIndex(page.exchange);
    if (page.shares)
        if (TextField* f = efCommonIssued()) f->SetText(*page.shares);
    if (page.capitalisation)
        if (TextField* f = efTotCap()) f->SetText(*page.capitalisation);
    if (TextField* f = efSourceDate(); f && stDate()) f->SetText(stDate()->Text());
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
    if (plain) {
        if (Label* l = stEarnings()) l->SetText(QString());
        SendRequest(HTTPannounce(), YahooEarningsDateRequest(rewritten));
    }
}

void ssWindow::HTTPquote_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    // Only a quote line's numbers reach the price fields and lines: an error page, an
    // empty or a cut-off answer leaves them as they were.
    if (const auto q = ReadQuoteCSV(pageText(content))) {
        const std::pair<TextField*, const QString*> prices[] = {
            {efCurrentPrice(), &q->price}, {efYearLow(), &q->low}, {efYearHigh(), &q->high}};
        for (const auto& [field, value] : prices)
            if (field && !value->isEmpty()) field->SetText(*value);
        if (q->date)
            if (TextField* f = efQuoteDate()) f->SetText(*q->date);
        const std::pair<int, TextField*> lines[] = {{91, efCurrentPrice()}, {96, efYearHigh()}, {97, efYearLow()}};
        for (const auto& [line, field] : lines)
            if (field && page::IsNumber(field->Text())) ssg::SetLine(ssgdata, line, field->Text());
    }
    showWheel(progresswheel2(), false);
}

void ssWindow::HTTPquote_Error(HTTPSocket* sender, int) {
    MsgBox(kConnectionMessage);
    sender->Disconnect();
    showWheel(progresswheel2(), false);
}

void ssWindow::HTTPannounce_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    showWheel(progresswheel2(), false);
    if (Label* l = stEarnings()) l->SetText(ReadEarningsDate(pageText(content)));
}

// ---- Free data ----

void ssWindow::pbFreeData_Action(PushButton*) {
    const QString ticker = textOf(efTickerSymbol());
    // The ticker is checked first, so an empty one leaves the document as it was.
    if (ticker.isEmpty()) return MsgBox(QStringLiteral("Enter stock ticker symbol before fetching data"));
    ssg::EnsureSize(ssgdata);
    ssgdata[237] = ticker;
    ssgdata[239] = QStringLiteral("Other");
    if (HTTPSocket::NetworkAvailable()) {
        showWheel(progresswheel2(), true);
        SendRequest(HTTPquote(), YahooQuoteRequest(YahooForm(ticker, false)));
        SendRequest(HTTPMSN(), MSNFinancialStatementsRequest(ticker));
        SendRequest(HTTPmsnCash(), MSNBalanceSheetRequest(ticker));
        bool australian = false;
        const QString google = GoogleForm(ticker, &australian);
        SendRequest(australian ? HTTPauSocket() : HTTPmsnDescrip(), GoogleFinanceCompanyRequest(google));
        // The later MSN pages name the company as the company page did; an Australian
        // ticker keeps its own form there.
        const QString company = australian ? ticker : google;
        SendRequest(HTTPmsnQTR(), MSNFinancialResultsRequest(company));
        SendRequest(HTTPBookValue(), BarchartRatiosRequest(ticker));
        if (!IsInternalForm(ticker)) {
            if (Label* l = stEarnings()) l->SetText(QString());
            SendRequest(HTTPannounce(), YahooEarningsDateRequest(ticker));
        }
        SendRequest(HTTPmsnAnalyst(), MSNEarningsEstimatesRequest(company));
        SendRequest(HTTPmsnDividends(), MSNQuarterlyIncomeRequest(company));

        GetPriceChart();
        YearAdded = false;
        TextHasChanged = true;
        ChangeTitle();
        QuarterlyToSSGdata();
        SSGdatatoLastQuarter();
        FillQrtlyPRTtable();
        ExtraQTRs();
        QuarterAdded = false;
        if (PopupMenu* pm = pmDataSource()) {
            if (pm->ListIndex() == 3)
                pmDataSource_Change(pm);
            else
                pm->SetListIndex(3);
        }
    }
    if (ListBox* m = Matchlist()) m->SetVisible(false);
}

void ssWindow::HTTPMSN_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadFinancialStatements(pageText(content)));
    SendRequest(HTTPMSNincome(), MSNIncomeStatementRequest(textOf(efTickerSymbol())));
}

void ssWindow::HTTPMSNincome_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadIncomeStatement(pageText(content)));
    // Ten years up to the fiscal year just read; without a fiscal year there is nothing to ask.
    const QString lastYear = ssg::Line(ssgdata, 94);
    if (page::IsNumber(lastYear))
        SendRequest(HistoricalQuotes(), MSNPriceHistoryRequest(textOf(efTickerSymbol()), lastYear));
}

void ssWindow::HistoricalQuotes_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadPriceHistory(pageText(content)));
    const std::pair<int, TextField*> lines[] = {{91, efCurrentPrice()}, {96, efYearHigh()}, {97, efYearLow()}};
    for (const auto& [line, field] : lines)
        if (field && page::IsNumber(field->Text())) ssg::SetLine(ssgdata, line, field->Text());
}

void ssWindow::HTTPmsnDividends_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadQuarterlyDividends(pageText(content)));
}

void ssWindow::HTTPmsnQTR_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadFinancialResults(pageText(content)));
    SSGdataToQuarterly();
    SSGdatatoLastQuarter();
}

void ssWindow::HTTPBookValue_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadBookValues(pageText(content)));
}

void ssWindow::HTTPmsnCash_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadBalanceSheet(pageText(content)));
}

void ssWindow::HTTPmsnAnalyst_PageReceived(HTTPSocket*, const QString&, int, const QByteArray& content) {
    ApplyPageResult(ReadGrowthEstimate(pageText(content)));
}

// ---- Price chart ----

void ssWindow::GetPriceChart() {
    const QString symbol = ChartForm(textOf(efTickerSymbol()));
    if (symbol.isEmpty()) return;   // no ticker, or one in the internal form: no chart
    App* a = app();
    PriceChartPath = OwnTempFile(this, PriceChartFileName(symbol));
    HTTPSocket* s = PriceChartSocket();
    if (!s) return;
    s->SetTimeout(RequestTimeoutMs);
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
