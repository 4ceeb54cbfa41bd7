// The library window's downloads: the quote update of the checked rows, the ticker field
// with its symbol look-up, fetching a stock's SSG data set into the library, and the
// re-download of the checked stocks that keeps the user's own lines.

#include "library/LibraryWindow.h"

#include "analysis/SSGData.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Graphics.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "library/Holdings.h"
#include "library/LibraryListbox.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStore.h"
#include "online/LibraryDownloads.h"

#include <QEvent>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

using namespace library;
using namespace online;

namespace {

QSqlDatabase& db() { return app()->StocksDB; }

const QString kFree = QStringLiteral("Free");
const QString kAccountMessage = QStringLiteral("You must enter your Data Service account information in Preferences");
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

// The first stored stock with this ticker (any letter case), or an empty text.
QString StoredStockID(const QString& ticker) {
    const qint64 id = library::StoredStockID(db(), ticker);
    return id ? QString::number(id) : QString();
}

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
    match->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    match->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    match->setMouseTracking(true);
    match->viewport()->setMouseTracking(true);
    match->CellClick = [this](int r, int c, int x, int y) { return Matchlist_CellClick(r, c, x, y); };
    match->KeyDown = [this](const QString& k) { return Matchlist_KeyDown(k); };
    match->CellBackgroundPaint = [this](Graphics& g, int r, int c) { return Matchlist_CellBackgroundPaint(g, r, c); };
    match->MouseMove = [this](int x, int y) { Matchlist_MouseMove(x, y); };
    match->viewport()->installEventFilter(new PointerExit(match, [this] { Matchlist_MouseExit(); }));

    HTTPSocket* stock = HttpStockData();
    stock->SetTimeout(kDownloadSeconds * 1000);
    stock->PageReceived = [this](const QString&, int status, const QByteArray& content) {
        HttpStockData_PageReceived(QString::fromUtf8(content), status);
    };
    stock->Error = [this](int code) { HttpStockData_Error(code); };

    HTTPSocket* quotes = QuoteUpdateSocket();
    quotes->SetTimeout(kDownloadSeconds * 1000);
    quotes->PageReceived = [this](const QString&, int, const QByteArray& content) {
        QuoteUpdateSocket_PageReceived(QString::fromUtf8(content));
    };
    quotes->Error = [this](int) {
        ProgressWheel1()->SetVisible(false);
        MsgBox(QStringLiteral("Internet Connection Error, Please Try Again."));
    };
}

// ---------------------------------------------------------------------------------
// Quote update

void LibraryWindow::UpdateQuotes() {
    ListBox* list = CurrentView() == View::Investment ? lbInvestments() : StockLibrary();
    QStringList tickers;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellCheck(r, 0)) tickers << list->Cell(r, 0);
    ProgressWheel1()->SetVisible(true);
    QuoteUpdateSocket()->Get(YahooBatchQuoteRequest(tickers));
}

void LibraryWindow::QuoteUpdateSocket_PageReceived(const QString& content) {
    ProgressWheel1()->SetVisible(false);
    const bool holdings = CurrentView() == View::Investment;
    ListBox* list = holdings ? lbInvestments() : StockLibrary();

    // Each checked row is matched by the symbol it was asked for, so a ticker the answer
    // spells differently (a share class, a foreign listing) still finds its row. Rows are
    // collected before anything changes: no re-sort can move one while the answer is read.
    QHash<QString, QVector<int>> rowsBySymbol;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellCheck(r, 0)) rowsBySymbol[BatchQuoteSymbol(list->Cell(r, 0)).toUpper()] << r;

    for (const BatchQuote& quote : ReadBatchQuotes(content)) {
        const QString date = QuoteDate(quote.date);
        for (int r : rowsBySymbol.value(quote.symbol.toUpper())) {
            if (!(holdings ? ApplyHoldingQuote(r, quote.price, date) : ApplyStockQuote(r, quote.price, date))) {
                // The database refused: what was written before stays, nothing after is tried.
                if (list->SortedColumn() >= 0) list->Sort();
                if (holdings) CalculateInvestPort();
                return;
            }
        }
    }
    if (list->SortedColumn() >= 0) list->Sort();
    if (holdings) CalculateInvestPort();
}

bool LibraryWindow::ApplyStockQuote(int row, const QString& price, const QString& date) {
    ListBox* list = StockLibrary();
    const QVariant id = list->CellTag(row, 0);
    QSqlDatabase& d = db();
    d.transaction();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT HighPrice, LowPrice, Yield, SSG FROM Stocks WHERE ID = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        ReportDatabaseError(q.lastError());
        return false;
    }
    if (!q.next()) {   // the stock has gone: nothing to update
        d.rollback();
        return true;
    }
    const QString high = q.value(0).toString(), low = q.value(1).toString();
    const double storedYield = Val(q.value(2).toString());
    QStringList lines = ssg::Parse(q.value(3).toString());
    q.finish();

    const double p = Val(price);
    const QuoteFigures f = FiguresForPrice(p, high, low, storedYield, ssg::Line(lines, 93));
    QString upDown = list->Cell(row, 5), projRtn = list->Cell(row, 6);
    if (!upDown.isEmpty()) upDown = Format(f.upDown, QStringLiteral("-#.0"));
    if (!projRtn.isEmpty() && f.hasProjRtn) projRtn = Format(f.projRtn, QStringLiteral("-#.00"));
    ssg::SetLine(lines, 91, price);
    ssg::SetLine(lines, 133, upDown);
    ssg::SetLine(lines, 197, projRtn);
    if (f.hasYield) ssg::SetLine(lines, 354, Format(f.yield, QStringLiteral("#.000")));

    QSqlQuery u(d);
    u.prepare(QStringLiteral("UPDATE Stocks SET Price = ?, PriceDate = ?, SSG = ? WHERE ID = ?"));
    u.addBindValue(price);
    u.addBindValue(date);
    u.addBindValue(ssg::Join(lines));
    u.addBindValue(id);
    if (!u.exec() || !d.commit()) {
        ReportDatabaseError(u.lastError().isValid() ? u.lastError() : d.lastError());
        return false;
    }
    ssgdata = lines;
    list->SetCell(row, 3, price);
    list->SetCell(row, 4, date);
    list->SetCell(row, 11, DateSortKey(date));
    list->SetCell(row, 5, upDown);
    list->SetCell(row, 6, projRtn);
    if (f.hasYield) list->SetCell(row, 9, Format(f.yield, QStringLiteral("-#.0%")));
    return true;
}

bool LibraryWindow::ApplyHoldingQuote(int row, const QString& price, const QString& date) {
    ListBox* list = lbInvestments();
    QSqlDatabase& d = db();
    d.transaction();
    QSqlQuery u(d);
    u.prepare(QStringLiteral("UPDATE Investments SET Price = ?, PriceDate = ? WHERE ID = ?"));
    u.addBindValue(price);
    u.addBindValue(date);
    u.addBindValue(list->CellTag(row, 1));
    if (!u.exec() || !d.commit()) {
        ReportDatabaseError(u.lastError().isValid() ? u.lastError() : d.lastError());
        return false;
    }
    HoldingCells cells;
    for (int c = 0; c < 12; ++c) cells[c] = list->Cell(row, c);
    cells[HPrice] = price;
    cells[HDate] = date;
    EditHolding(cells, HPrice);
    EditHolding(cells, HDate);
    for (int c : {int(HPrice), int(HDate), int(HValue), int(HDateKey)}) list->SetCell(row, c, cells[c]);
    return true;
}

// ---------------------------------------------------------------------------------
// Ticker field and matches

void LibraryWindow::FetchSSG_Action() { StartFetch(); }

void LibraryWindow::StartFetch() {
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

void LibraryWindow::efTickerSymbol_TextChange() {
    ListBox* match = Matchlist();
    match->SetVisible(true);
    match->DeleteAllRows();
    const QString text = efTickerSymbol()->Text();
    if (text.isEmpty() || text.contains(QLatin1Char(':'))) {
        match->SetVisible(false);
        return;
    }
    // An unreadable symbol list finds nothing: the list stays shown and empty.
    const QVector<QPair<QString, QString>> found = LookupSymbols(app()->SymbolsDB, text);
    const int limit = qMin(MatchRowLimit(), int(found.size()));
    for (int n = 0; n < limit; ++n) match->AddRow({found[n].first, found[n].second});
    match->Sort();
}

bool LibraryWindow::efTickerSymbol_KeyDown(const QString& key) {
    ListBox* match = Matchlist();
    if (key == QStringLiteral("Down")) {
        if (match->ListCount() > 0) {
            match->SetListIndex(0);
            match->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    const QString text = efTickerSymbol()->Text();
    const bool finishing = key == QStringLiteral("\t") || key == QStringLiteral("\r");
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

bool LibraryWindow::Matchlist_KeyDown(const QString& key) {
    ListBox* match = Matchlist();
    if (key == QStringLiteral("\x1b")) {
        match->SetVisible(false);
        match->SetListIndex(-1);
    } else if (key == QStringLiteral("\r") || key == QStringLiteral("\n")) {
        const int r = match->ListIndex();
        ChooseMatch(r >= 0 ? match->Cell(r, 0) : QString());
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
    if (libraryList()->SelectedIndex() > 0 && !StoredStockID(ticker).isEmpty() &&
        AskYesNoCancel(ticker + QStringLiteral(" is currently in your Stock Library. Do you want to add that data file "
                                               "to the portfolio?"),
                       false) == DialogAnswer::Yes) {
        LinkToSSGinLibrary();
        return;
    }
    if (a->DataService == kFree) return;
    m_fetchTicker = ticker;
    ProgressWheel1()->SetVisible(true);
    // Every value travels in the address; the body is empty.
    HttpStockData()->SetPostContent(QByteArray(), QStringLiteral("application/x-www-form-urlencoded"));
    HttpStockData()->Post(LibrarySSGFileRequest(a->DataService, ServiceUser(*a), ServicePassword(*a), ticker));
}

void LibraryWindow::LinkToSSGinLibrary() {
    const QString id = StoredStockID(efTickerSymbol()->Text());
    if (!id.isEmpty()) {
        const LibraryListbox* side = libraryList();
        AddStocktoTarget(side->rowTag(side->SelectedIndex()).toString(), id);
    }
    Matchlist()->SetVisible(false);
    efTickerSymbol()->SetText(QString());
    if (!id.isEmpty()) UpdateLibraryList();
}

void LibraryWindow::HttpStockData_PageReceived(const QString& content, int httpStatus) {
    ProgressWheel1()->SetVisible(false);
    // Only the data set of the ticker asked for is stored: another stock's, a cut or an
    // error page would become a row of figures nobody asked for.
    LibrarySSGReply kind = ClassifyLibrarySSGReply(content, m_fetchTicker);
    if (kind == LibrarySSGReply::DataSet && (httpStatus < 200 || httpStatus > 299)) kind = LibrarySSGReply::Unreadable;
    if (kind != LibrarySSGReply::DataSet) {
        // The message names the ticker that was asked for, whatever the field holds now.
        MsgBox(LibrarySSGReplyMessage(kind, m_fetchTicker));
        if (kind == LibrarySSGReply::TickerNotFound) Matchlist()->SetVisible(false);
        HttpStockData()->Disconnect();
        return;
    }
    const QStringList lines = ssg::Parse(content);
    qint64 newId = 0;
    QSqlError err;
    // The answer is stored as it came.
    if (!library::InsertStockRow(db(), lines, &newId, &err, content)) {
        ReportDatabaseError(err);
        return;
    }
    const QString id = QString::number(newId);
    ssgdata = lines;
    efTickerSymbol()->SetText(QString());
    const LibraryListbox* side = libraryList();
    if (side->SelectedIndex() > 0) AddStocktoTarget(side->rowTag(side->SelectedIndex()).toString(), id);
    app()->NumberofStocks = CountStocks(db());
    UpdateLibraryList();
}

void LibraryWindow::HttpStockData_Error(int) {
    ProgressWheel1()->SetVisible(false);
    MsgBox(LibrarySSGReplyMessage(LibrarySSGReply::Unreadable, m_fetchTicker));
}

// ---------------------------------------------------------------------------------
// Re-downloading the checked stocks

void LibraryWindow::BatchUpdateSSGdata() {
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
        if (list->CellCheck(r, 0)) checked << Checked{list->CellTag(r, 0), list->Cell(r, 0)};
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

    QStringList skipped;
    HTTPSocket* socket = HttpStockData();
    for (const Checked& stock : checked) {
        socket->Yield = 1;
        const QByteArray body = socket->GetSync(
            LibraryBatchSSGRequest(a->DataService, ServiceUser(*a), ServicePassword(*a), stock.ticker), kDownloadSeconds);
        if (socket->HTTPStatusCode() == 0) {
            // No answer at all (time-out, no connection): the rest would fare no better.
            stop();
            MsgBox(QStringLiteral("The data service did not answer for ") + stock.ticker +
                   QStringLiteral(". The update stopped there; the stocks before it were updated."));
            return;
        }
        // Only a data set for the ticker asked is merged: an error page, a cut-off transfer
        // or another stock's data never overwrite stored lines.
        const QString content = QString::fromUtf8(body);
        if (ClassifyLibrarySSGReply(content, stock.ticker) != LibrarySSGReply::DataSet) {
            skipped << stock.ticker;
            continue;
        }
        QSqlDatabase& d = db();
        QSqlQuery sel(d);
        sel.prepare(QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"));
        sel.addBindValue(stock.id);
        if (!sel.exec() || !sel.next()) {   // the stock has gone from the library
            skipped << stock.ticker;
            continue;
        }
        const QStringList merged = MergeServiceLines(ssg::Parse(sel.value(0).toString()), ssg::Parse(content));
        sel.finish();
        const QString dataDate = ssg::Line(merged, 240);
        d.transaction();
        QSqlQuery u(d);
        u.prepare(QStringLiteral("UPDATE Stocks SET UpdateDate = ?, SSG = ? WHERE ID = ?"));
        u.addBindValue(dataDate);
        u.addBindValue(ssg::Join(merged));
        u.addBindValue(stock.id);
        if (!u.exec() || !d.commit()) {
            ReportDatabaseError(u.lastError().isValid() ? u.lastError() : d.lastError());
            stop();
            return;
        }
        if (const int r = RowWithTag(list, 0, stock.id); r >= 0) list->SetCell(r, 2, dataDate);
    }
    stop();
    UpdateLibraryList();
    if (!skipped.isEmpty())
        MsgBox(QStringLiteral("No SSG data was received for ") + skipped.join(QStringLiteral(", ")) +
               QStringLiteral(". Their stored data was kept."));
}
