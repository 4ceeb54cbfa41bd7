#include "library/LibraryWindow.h"

#include "printing/ListBoxPrinter.h"

#include "analysis/FieldEntry.h"
#include "analysis/StudyFigures.h"
#include "analysis/ssWindow.h"
#include "app/Database.h"
#include "app/App.h"
#include "app/Menus.h"
#include "app/Resources.h"
#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Graphics.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "library/LibraryListbox.h"
#include "library/LibraryStore.h"
#include "library/LibraryToolbar.h"
#include "library/SearchField.h"
#include "printing/ListBoxPrinter.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <optional>
#include <tuple>

using namespace library;

const QString LibraryWindow::StockDragFormat = QStringLiteral("application/x-arbelo-stock");
const QString LibraryWindow::HoldingDragFormat = QStringLiteral("application/x-arbelo-holding");
const QString LibraryWindow::StockShownFormat = QStringLiteral("application/x-arbelo-stock-shown");

namespace {
const QColor kStripeEven(0xED, 0xF3, 0xFE);
const QColor kStripeOdd(0xFF, 0xFF, 0xFF);

QSqlDatabase& db() { return app()->StocksDB; }

bool stripe(Graphics& g, int row) {
    g.SetForeColor(row % 2 == 0 ? kStripeEven : kStripeOdd);
    g.FillRect(0, 0, g.Width(), g.Height());
    return false;
}

bool isDeleteKey(const QString& key) { return key == QStringLiteral("\b") || key == QString(QChar(0x7f)); }
// Return and Enter (character 3; the keys give both as "\r").
bool isReturnKey(const QString& key) { return key == QStringLiteral("\r") || key == QString(QChar(3)); }

QStringList rowCells(const HoldingCells& a) {
    QStringList l;
    l.reserve(12);
    for (const QString& s : a) l << s;
    return l;
}

const char* const kStockHeadings = "Ticker\tName\tARB Date\tPrice  \tQuote Date\tUp/Down\tProj. Rtn\tARB EPS % \tACE  % \tYield  ";
const char* const kStockWidths = "9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%";
const char* const kHoldingHeadings =
    "Ticker\tName\tQuantity \tUnit Cost\tTotal Cost\tShare Price\t    Date\tValue \tGain\t% Gain\tPort %  ";
const char* const kHoldingWidths = "7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%";
constexpr int kDecimal = 4;

// Tickers, figures and dates show whole, and their headings while there is room: only the
// names give way, as on paper.
void showWhole(ListBox* list) {
    for (int c = 0; c < list->ColumnCount(); ++c) list->SetColumnWhole(c, c != LibraryWindow::kNameColumn);
}
}  // namespace

// ---------------------------------------------------------------------------------
// Construction and the form

LibraryWindow::LibraryWindow() : CARdata(7), PARdata(257), ssgdata(ssgEmpty()) {
    setObjectName(QStringLiteral("LibraryWindow"));
    SetTitle(QStringLiteral("Stock Analysis Library"));
    InstallMenuBar(this);
    SetSize(850, 600);
    SetMinimumSize(795, 580);
    SetMaximumSize(32000, 32000);
    CreateControls();
    AddMenuHandlers();
    // Other programs' writes found by the cache's check show in the list as it is now; a
    // library that cannot be read then (another program's lock is not waited for: nobody
    // asked for this refill) is told at the next command.
    m_cache.Changed = [this] {
        if (m_opening || !StockLibrary()->Visible()) return;
        NoLockWait quick(db());
        QSqlError unread;
        if (!RefillList(&unread)) app()->NoteLibraryFailure(unread);
    };
    // The members open in their creation order, then the window. Their refills wait
    // until all of them are set up, so the library is listed once.
    m_opening = true;
    lbInvestments_Open();
    StockLibrary_Open();
    DWSearchField1()->Event_Open();
    libraryList()->Event_Open();
    LibraryToolbar1()->Event_Open();
    m_opening = false;
    UpdateLibraryList();
    Open();
}

LibraryWindow::~LibraryWindow() = default;

QStringList LibraryWindow::ssgEmpty() {
    QStringList l;
    l.reserve(539);
    for (int i = 0; i < 539; ++i) l << QString();
    return l;
}

void LibraryWindow::CreateControls() {
    auto* canvas = new Canvas(this, QStringLiteral("Canvas1"));
    canvas->SetBounds(124, 0, 728, 587);
    // The backdrop of the controls on the right: a click between them takes the keys from
    // nobody (a canvas that took them would show no sign of it, and swallow the letters).
    canvas->setFocusPolicy(Qt::NoFocus);

    auto* inv = new ListBox(this, QStringLiteral("lbInvestments"));
    inv->SetBounds(124, 39, 728, 548);
    inv->SetVisible(false);
    inv->SetTextSize(10);
    inv->SetColumnCount(12);
    inv->SetHasHeading(true);
    inv->SetInitialValue(QString::fromLatin1(kHoldingHeadings));
    inv->SetColumnWidths(QString::fromLatin1(kHoldingWidths));
    inv->SetGridLines(false, true);
    inv->SetEnableDragReorder(true);
    inv->CellBackgroundPaint = [this](Graphics& g, int r, int c) { return lbInvestments_CellBackgroundPaint(g, r, c); };
    inv->GotFocus = [this] { lbInvestments_GotFocus(); };
    inv->LostFocus = [this] { lbInvestments_LostFocus(); };
    inv->CellClick = [this](int r, int c, int x, int y) { return lbInvestments_CellClick(r, c, x, y); };
    inv->CellAction = [this](int r, int c) { lbInvestments_CellAction(r, c); };
    inv->KeyDown = [this](const QString& k) { return lbInvestments_KeyDown(k); };
    inv->DragRow = [this](QMimeData* m, QImage& p, int r) { return lbInvestments_DragRow(m, p, r); };
    inv->DoubleClick = [this] { lbInvestments_DoubleClick(); };
    inv->CellKeyDown = [this](int r, int c, const QString& k) { return lbInvestments_CellKeyDown(r, c, k); };
    inv->CellTextPaint = [this](Graphics& g, int r, int c, int x, int y) { return lbInvestments_CellTextPaint(g, r, c, x, y); };
    inv->SortNumeric = [](int c) { return (c >= 2 && c <= 5) || (c >= 7 && c <= 10); };
    inv->HeaderPressed = [this](int c) { return lbInvestments_HeaderPressed(c); };
    showWhole(inv);

    auto* stocks = new ListBox(this, QStringLiteral("StockLibrary"));
    stocks->SetBounds(125, 39, 728, 548);
    stocks->SetTextSize(11);
    stocks->SetColumnCount(12);
    stocks->SetHasHeading(true);
    stocks->SetGridLines(false, true);
    stocks->SetEnableDragReorder(true);
    stocks->SetHelpTag(QStringLiteral("ACE = Analyst's Consensus Estimates"));
    stocks->viewport()->setMouseTracking(true);
    stocks->CellBackgroundPaint = [this](Graphics& g, int r, int c) { return StockLibrary_CellBackgroundPaint(g, r, c); };
    stocks->GotFocus = [this] { StockLibrary_GotFocus(); };
    stocks->DoubleClick = [this] { StockLibrary_DoubleClick(); };
    stocks->LostFocus = [this] { StockLibrary_LostFocus(); };
    stocks->CellClick = [this](int r, int c, int x, int y) { return StockLibrary_CellClick(r, c, x, y); };
    stocks->CellAction = [this](int r, int c) { StockLibrary_CellAction(r, c); };
    stocks->KeyDown = [this](const QString& k) { return StockLibrary_KeyDown(k); };
    stocks->CellTextPaint = [this](Graphics& g, int r, int c, int x, int y) { return StockLibrary_CellTextPaint(g, r, c, x, y); };
    stocks->MouseMove = [this](int x, int y) { StockLibrary_MouseMove(x, y); };
    stocks->SortNumeric = [](int c) { return c == 3 || (c >= 5 && c <= 9); };
    stocks->DragRow = [this](QMimeData* m, QImage& p, int r) { return StockLibrary_DragRow(m, p, r); };
    stocks->HeaderPressed = [this](int c) { return StockLibrary_HeaderPressed(c); };
    showWhole(stocks);

    auto* check = new Canvas(this, QStringLiteral("CheckButton"));
    check->SetBackdrop(MACcheckmark());
    check->SetBounds(129, 10, 18, 20);
    check->MouseDown = [this](int x, int y) { return CheckButton_MouseDown(x, y); };
    check->MouseUp = [this](int x, int y) { CheckButton_MouseUp(x, y); };
    check->MouseExit = [this] { CheckButton_MouseExit(); };
    // Reached by Tab and pressed by Space or Return, as a check box is.
    check->setFocusPolicy(Qt::StrongFocus);
    check->DrawFocusRing = true;
    check->KeyDown = [this](const QString& k) { return CheckButton_KeyDown(k); };

    auto* fetch = new BevelButton(this, QStringLiteral("FetchSSG"));
    fetch->SetBounds(266, 10, 64, 20);
    fetch->SetTextSize(11);
    fetch->SetCaption(QStringLiteral("Fetch SSG"));
    fetch->setFocusPolicy(Qt::NoFocus);

    auto* wheel = new ProgressWheel(this, QStringLiteral("ProgressWheel1"));
    wheel->SetBounds(247, 13, 16, 16);
    wheel->SetVisible(false);

    auto* ticker = new TextField(this, QStringLiteral("efTickerSymbol"));
    ticker->SetBounds(166, 10, 80, 20);
    ticker->SetMask(QStringLiteral(">aaaaCaa"));

    auto* status = new Label(this, QStringLiteral("SearchStatus"));
    status->SetBounds(678, 23, 165, 20);
    status->SetTextSize(9);
    status->SetBold(true);
    status->SetAlignment(TextAlign::Center);
    // The search field covers the label's upper part: the caption stands in its middle,
    // in the strip between the field and the list.
    status->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    status->SetText(QStringLiteral("Search"));

    auto* match = new ListBox(this, QStringLiteral("Matchlist"));
    match->SetBounds(166, 36, 234, 150);
    match->SetTextSize(10);
    match->SetColumnCount(2);
    match->SetColumnWidths(QStringLiteral("20%, 80%"));
    match->SetColumnWhole(0, true);   // the ticker: the company's name gives way to it
    match->SetVisible(false);

    auto* search = new SearchField(this, QStringLiteral("DWSearchField1"));
    search->SetBounds(675, 2, 175, 26);
    search->HasCancelButton = true;
    search->HasMenu = true;
    search->LiveSearch = false;
    search->DrawFocusRing = false;
    search->TextChanged = [this](const QString& t) { DWSearchField1_TextChanged(t); };
    search->SearchMenuOpened = [this] { return DWSearchField1_SearchMenuOpened(); };
    search->SearchAborted = [this] { DWSearchField1_SearchAborted(); };
    AddMenuHandler(QStringLiteral("EditClear"), [search] { return search->EditClear_Action(); });
    AddMenuHandler(QStringLiteral("EditCopy"), [search] { return search->EditCopy_Action(); });
    AddMenuHandler(QStringLiteral("EditCut"), [search] { return search->EditCut_Action(); });
    AddMenuHandler(QStringLiteral("EditPaste"), [search] { return search->EditPaste_Action(); });

    auto* working = new Label(this, QStringLiteral("STworking"));
    working->SetBounds(355, 10, 162, 20);
    working->SetText(QStringLiteral("Working, please wait..."));
    working->SetTextColor(QColor(42, 42, 42));
    working->SetVisible(false);

    auto* side = new LibraryListbox(this, QStringLiteral("libraryList"));
    side->SetBounds(0, 0, 125, 588);
    side->SetHeaderHeight(15);
    side->SetHeaderText(QStringLiteral("Source"));
    side->SetInlineEditable(true);
    side->SetResizeable(true);
    side->SetRowHeight(18);
    side->Change = [this] { libraryList_Change(); };
    side->Open = [this] { libraryList_Open(); };
    side->RowButtonAction = [](int) {};
    side->RowTextChanged = [this](int r) { libraryList_RowTextChanged(r); };
    side->KeyDown = [this](const QString& k) { return libraryList_KeyDown(k); };
    side->DropObject = [this](const QMimeData* m, int a) { libraryList_DropObject(m, a); };
    side->Resized = [this](int d) { libraryList_Resized(d); };
    side->DragOver = [this](int x, int y, const QMimeData* m, int a) { return libraryList_DragOver(x, y, m, a); };

    new HTTPSocket(this, QStringLiteral("HttpStockData"));
    new HTTPSocket(this, QStringLiteral("QuoteUpdateSocket"));

    auto* bottom = new Label(this, QStringLiteral("stBottomStatus"));
    bottom->SetBounds(259, 588, 283, 12);
    bottom->SetTextSize(10);
    bottom->SetAlignment(TextAlign::Center);
    bottom->SetText(QStringLiteral("Untitled"));
    bottom->SetVisible(false);

    auto* toolbar = new LibraryToolbar(this, QStringLiteral("LibraryToolbar1"));
    if (toolBarArea(toolbar) == Qt::NoToolBarArea) addToolBar(toolbar);
    toolbar->Action = [this](ToolItem* item) { LibraryToolbar1_Action(item); };
    toolbar->Open = [this] { LibraryToolbar1_Open(); };

    for (const char* name : {"HTTPmsn", "HTTPmsnCash", "HTTPmsnIncome", "HistoricalQuotes", "HTTPbookvalue",
                             "HTTPmsnQTR", "HTTPmsnLastqtr", "HTTPquote"})
        new HTTPSocket(this, QString::fromLatin1(name));

    auto* saveFile = new Timer(this, QStringLiteral("TimerSaveFile"), 3500, Timer::ModeOff);
    saveFile->Action = [this] { TimerSaveFile_Action(); };
    auto* windows = new Timer(this, QStringLiteral("TimerWindows"), 3000, Timer::ModeOff);
    windows->Action = [this] { UpdateLibraryList(); };
    auto* tbTimer = new Timer(this, QStringLiteral("TimerToolbar"), 50, Timer::ModeSingle);
    tbTimer->Action = [this] { TimerToolbar_Action(); };

    auto* total = new Label(this, QStringLiteral("stPortTotal"));
    total->SetBounds(641, 588, 189, 12);
    total->SetTextSize(10);
    total->SetAlignment(TextAlign::Right);
    total->SetText(QStringLiteral("Untitled"));
    total->SetVisible(false);

    new Timer(this, QStringLiteral("TimerSaveFreeData"), 5000, Timer::ModeOff);
    HookUpOnline();
}

Canvas* LibraryWindow::Canvas1() const { return Find<Canvas>(QStringLiteral("Canvas1")); }
ListBox* LibraryWindow::lbInvestments() const { return Find<ListBox>(QStringLiteral("lbInvestments")); }
ListBox* LibraryWindow::StockLibrary() const { return Find<ListBox>(QStringLiteral("StockLibrary")); }
Canvas* LibraryWindow::CheckButton() const { return Find<Canvas>(QStringLiteral("CheckButton")); }
BevelButton* LibraryWindow::FetchSSGButton() const { return Find<BevelButton>(QStringLiteral("FetchSSG")); }
ProgressWheel* LibraryWindow::ProgressWheel1() const { return Find<ProgressWheel>(QStringLiteral("ProgressWheel1")); }
TextField* LibraryWindow::efTickerSymbol() const { return Find<TextField>(QStringLiteral("efTickerSymbol")); }
Label* LibraryWindow::SearchStatus() const { return Find<Label>(QStringLiteral("SearchStatus")); }
ListBox* LibraryWindow::Matchlist() const { return Find<ListBox>(QStringLiteral("Matchlist")); }
SearchField* LibraryWindow::DWSearchField1() const { return Find<SearchField>(QStringLiteral("DWSearchField1")); }
Label* LibraryWindow::STworking() const { return Find<Label>(QStringLiteral("STworking")); }
LibraryListbox* LibraryWindow::libraryList() const { return Find<LibraryListbox>(QStringLiteral("libraryList")); }
HTTPSocket* LibraryWindow::HttpStockData() const { return Find<HTTPSocket>(QStringLiteral("HttpStockData")); }
HTTPSocket* LibraryWindow::QuoteUpdateSocket() const { return Find<HTTPSocket>(QStringLiteral("QuoteUpdateSocket")); }
Label* LibraryWindow::stBottomStatus() const { return Find<Label>(QStringLiteral("stBottomStatus")); }
LibraryToolbar* LibraryWindow::LibraryToolbar1() const { return Find<LibraryToolbar>(QStringLiteral("LibraryToolbar1")); }
Timer* LibraryWindow::TimerSaveFile() const { return Find<Timer>(QStringLiteral("TimerSaveFile")); }
Timer* LibraryWindow::TimerWindows() const { return Find<Timer>(QStringLiteral("TimerWindows")); }
Timer* LibraryWindow::TimerToolbar() const { return Find<Timer>(QStringLiteral("TimerToolbar")); }
Label* LibraryWindow::stPortTotal() const { return Find<Label>(QStringLiteral("stPortTotal")); }
Timer* LibraryWindow::TimerSaveFreeData() const { return Find<Timer>(QStringLiteral("TimerSaveFreeData")); }

// ---------------------------------------------------------------------------------
// Life cycle

void LibraryWindow::Event_Open() {
    App* a = app();
    if (a && !a->MyHelpTag)
        for (int i = 0; i < ControlCount(); ++i)
            if (Control* c = ControlAt(i); c && c->HasRect() && !c->HelpTag().isEmpty()) c->SetHelpTag(QString());
    ListWindow(this, Title());
    AcceptFileDrops({QStringLiteral("txt"), QStringLiteral("ssg")});
    DropFiles = [this](const QStringList& paths) { Event_DropObject(paths); };
    ApplyStoredSize();
}

void LibraryWindow::Event_Activate() {
    ApplyStoredSize();
    ShowWritesOfOthers();
}

void LibraryWindow::ApplyStoredSize() {
    App* a = app();
    if (a && a->winwidth > 0 && a->winheight > 0) SetSizeOnScreen(a->winwidth, a->winheight);
}

bool LibraryWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting) return false;
    // Closing the library window ends the program: the other windows are asked first,
    // and one that refuses (unsaved changes, Cancel) keeps the library window open too.
    App* a = app();
    if (a && !a->Quit(0, this)) return true;
    return false;
}

void LibraryWindow::Event_Close() {
    // Closing it ends the program: what the user asked for is done rather than lost.
    for (ListBoxPrinter::LibraryPrintRun* run : findChildren<ListBoxPrinter::LibraryPrintRun*>()) run->Finish();
    m_quoteAtOnce = true;
    // While a dialog is up, the steps go on after it.
    while (m_quoteRun && !QApplication::activeModalWidget()) WriteQuoteStep();
    m_quoteAtOnce = false;
}

void LibraryWindow::NotInThisBuild(const char* what) const {
    static QSet<QByteArray> said;
    if (!said.contains(what)) {
        said.insert(what);
        qInfo("LibraryWindow::%s: not available in this build", what);
    }
}

void LibraryWindow::ReportDatabaseError(const QSqlError& e) {
    if (App* a = app()) a->DisplayDatabaseError(true, e);
}

// ---------------------------------------------------------------------------------
// Query and filling

LibraryWindow::View LibraryWindow::CurrentView(qint64* id) const {
    const LibraryListbox* side = libraryList();
    const int sel = side ? side->SelectedIndex() : -1;
    if (sel < 1 || sel >= side->ListCount()) return View::Library;
    QString tag = side->rowTag(sel).toString();
    const bool invest = tag.endsWith(u'i');
    if (invest) tag.chop(1);
    if (id) *id = tag.toLongLong();
    return invest ? View::Investment : View::Portfolio;
}

QString LibraryWindow::EscapeSQLData(const QString& text) { return DoubleQuotes(text); }

bool LibraryWindow::UpdateLibraryList(const QString& done) {
    App* a = app();
    if (!a || m_opening) return false;
    // A library that cannot be read (locked by another program, say) is reported once, and
    // the list keeps the rows it shows rather than emptying as if the library were empty.
    QSqlError err;
    if (RefillList(&err)) return true;
    // Untold, a library found damaged is still written no more.
    if (!m_unreadTold) {
        a->NoteLibraryFailure(err);
        return false;
    }
    const QString written = done.isEmpty() ? m_written : done;
    if (written.isEmpty()) ReportUnreadLibraryOnce(err);
    else MsgBox(UnreadAfterWritingText(written, err));
    return false;
}

bool LibraryWindow::RefillList(QSqlError* err) {
    const QString searched = DWSearchField1() ? DWSearchField1()->Text() : QString();
    const SearchFilter filter(searched);
    qint64 id = 0;
    const View view = CurrentView(&id);
    const QString library = db().connectionName() + u'|' + db().databaseName();
    const bool inPlace = view == m_shownView && id == m_shownId && searched == m_shownSearch && library == m_shownLibrary;
    NoteLibraryFile();
    // Read before the rows: a write meanwhile is seen at the next look. A library that cannot
    // be read has been told: it is not told again until another writes it.
    m_listVersion = DataVersion();
    auto shown = [&] {
        m_shownView = view;
        m_shownId = id;
        m_shownSearch = searched;
        m_shownLibrary = library;
        return true;
    };
    if (view == View::Investment) {
        QString list;
        if (!ReadPortfolioIDList(db(), PortfolioTable::Investments, id, &list, err)) return false;
        const QVector<qint64> members = IDListItems(list);
        const QSet<qint64> wanted(members.begin(), members.end());
        QVector<HoldingCells> rows;
        QVector<qint64> holdingIds;
        QVector<QVariant> stockIds;
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!wanted.isEmpty()) {
            if (!q.exec(QStringLiteral("SELECT ID, CAST(StockTicker AS BLOB), CAST(Name AS BLOB), Shares, Cost, Price, "
                                       "PriceDate, SSGid FROM Investments"))) {
                *err = q.lastError();
                return false;
            }
            while (q.next()) {
                const qint64 hid = q.value(0).toLongLong();
                if (!wanted.contains(hid)) continue;
                const QString ticker = StoredText(q.value(1)), name = StoredText(q.value(2));
                if (!filter.Matches(ticker, name)) continue;
                HoldingCells c;
                c[HTicker] = ticker;
                c[HName] = name;
                c[HQuantity] = q.value(3).toString();
                c[HUnitCost] = q.value(4).toString();
                c[HPrice] = q.value(5).toString();
                c[HDate] = q.value(6).toString();
                rows << c;
                holdingIds << hid;
                // A holding whose stock was deleted has no link: it opens nothing.
                bool linked = false;
                const qint64 sid = q.value(7).toLongLong(&linked);
                stockIds << (linked ? QVariant(sid) : QVariant());
            }
            if (RowsCutShort(q, err)) return false;
        }
        PopulateListBox(rows, holdingIds, stockIds, inPlace);
        return shown();
    }
    QString list;
    if (view == View::Portfolio && !ReadPortfolioIDList(db(), PortfolioTable::Portfolios, id, &list, err)) return false;
    if (!RefreshRows(err)) return false;
    QVector<const StockRow*> rows;
    const QVector<StockRow>& all = m_cache.Rows();
    // The count the window shows is that of the rows the library holds now, whoever wrote them.
    app()->NumberofStocks = int(all.size());
    // Other programs' writes still being looked for are not yet on show.
    m_listVersion = m_cache.SeenVersion();
    if (view == View::Library) {
        rows.reserve(all.size());
        for (const StockRow& r : all)
            if (filter.Matches(r.cells[0], r.cells[1])) rows << &r;
    } else {
        for (qint64 sid : IDListItems(list)) {
            const int i = m_cache.IndexOf(sid);
            if (i < 0) continue;
            const StockRow& r = all[i];
            if (filter.Matches(r.cells[0], r.cells[1])) rows << &r;
        }
    }
    PopulateListBox(rows, inPlace);
    return shown();
}

void LibraryWindow::DisplayPortfolio(const QString& portfolioId) {
    QString list;
    QSqlError err;
    if (!ReadPortfolioIDList(db(), PortfolioTable::Portfolios, portfolioId.toLongLong(), &list, &err) ||
        !RefreshRows(&err)) {
        ReportUnreadLibraryOnce(err);   // a view shown, as the list is shown at every switch
        return;
    }
    QVector<const StockRow*> rows;
    for (qint64 sid : IDListItems(list))
        if (const int i = m_cache.IndexOf(sid); i >= 0) rows << &m_cache.Rows()[i];
    PopulateListBox(rows);
}

namespace {
void setCountLine(Label* label, const LibraryListbox* side, int listRows) {
    const int sel = side ? side->SelectedIndex() : -1;
    if (sel < 1)
        label->SetText(QString::number(app()->NumberofStocks) + QStringLiteral(" stocks in the library"));
    else
        label->SetText(QStringLiteral("Displaying ") + QString::number(listRows) + QStringLiteral(" stocks in portfolio"));
    label->SetVisible(true);
}
}  // namespace

void LibraryWindow::PopulateListBox(const QVector<const StockRow*>& rows, bool inPlace) {
    ListBox* list = StockLibrary();
    inPlace = inPlace && list->Visible();
    list->SetVisible(true);
    lbInvestments()->SetVisible(false);
    stPortTotal()->SetVisible(false);
    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const StockRow* r : rows) cells << r->cells;   // shared with the kept rows, not copied
    if (inPlace) {
        QVector<qint64> ids;
        ids.reserve(rows.size());
        for (const StockRow* r : rows) ids << r->id;
        // A row whose ID names another stock now is not the row the user marked.
        list->UpdateRows(0, cells, ids, [](const QStringList& was, const QStringList& now) {
            return SameStock({was.value(0), was.value(1)}, {now.value(0), now.value(1)});
        });
    } else {
        list->DeleteAllRows();
        list->AddRows(cells);
        for (int i = 0; i < rows.size(); ++i) list->SetCellTag(i, 0, rows[i]->id);
        if (list->SortedColumn() >= 0) list->Sort();
    }
    setCountLine(stBottomStatus(), libraryList(), list->ListCount());
    RefreshCheckItems();
}

void LibraryWindow::PopulateListBox(const QVector<HoldingCells>& holdings, const QVector<qint64>& holdingIds,
                                    const QVector<QVariant>& stockIds, bool inPlace) {
    ListBox* list = lbInvestments();
    inPlace = inPlace && list->Visible();
    list->SetVisible(true);
    StockLibrary()->SetVisible(false);
    if (!inPlace) list->DeleteAllRows();
    stPortTotal()->SetVisible(false);
    m_storedHoldings.clear();
    for (int i = 0; i < holdings.size(); ++i) m_storedHoldings.insert(holdingIds.value(i), holdings[i]);
    QVector<HoldingCells> rows = holdings;
    for (HoldingCells& r : rows) FillHolding(r);
    const HoldingsTotal t = library::CalculateInvestPort(rows);
    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const HoldingCells& r : rows) cells << rowCells(r);
    if (inPlace) {
        // A holding of another stock now is not the row the user marked.
        list->UpdateRows(1, cells, holdingIds, [](const QStringList& was, const QStringList& now) {
            return SameStock({was.value(HTicker), was.value(HName)}, {now.value(HTicker), now.value(HName)});
        });
        QHash<qint64, int> given;
        for (int i = 0; i < holdingIds.size(); ++i) given.insert(holdingIds[i], i);
        for (int r = 0; r < list->ListCount(); ++r)
            list->SetCellTag(r, 0, stockIds.value(given.value(list->CellTag(r, 1).toLongLong(), -1)));
    } else {
        list->AddRows(cells);
        for (int i = 0; i < rows.size(); ++i) {
            list->SetCellTag(i, 0, stockIds.value(i));
            list->SetCellTag(i, 1, holdingIds.value(i));
        }
    }
    ShowTotal(t);
    if (!inPlace && list->SortedColumn() >= 0) list->Sort();
    setCountLine(stBottomStatus(), libraryList(), list->ListCount());
    RefreshCheckItems();
}

void LibraryWindow::ShowTotal(const HoldingsTotal& t) {
    if (t.shown) stPortTotal()->SetText(t.label);
    stPortTotal()->SetVisible(t.shown);
}

// ---------------------------------------------------------------------------------
// Search field

void LibraryWindow::DWSearchField1_TextChanged(const QString&) {
    if (m_quietSearch) return;
    // A search that could not be read leaves the list, and its count, as they were: the rows
    // shown are not the matches of what was typed.
    if (!UpdateLibraryList()) return;
    const QString text = DWSearchField1()->Text();
    if (text.isEmpty()) {
        SearchStatus()->SetText(QStringLiteral("Search"));
        return;
    }
    // The count is of the list on show.
    SearchStatus()->SetText(QString::number(ListOnShow()->ListCount()) + QStringLiteral(" of ") +
                            QString::number(app()->NumberofStocks) + QStringLiteral(" Stocks"));
}

void LibraryWindow::DWSearchField1_SearchAborted() {
    DWSearchField1()->SetText(QString());   // refills through TextChanged
}

bool LibraryWindow::DWSearchField1_SearchMenuOpened() { return false; }

// ---------------------------------------------------------------------------------
// Stock list

void LibraryWindow::StockLibrary_Open() {
    ListBox* list = StockLibrary();
    list->SetHeading(-1, QString::fromLatin1(kStockHeadings));
    list->SetSortedColumn(0);
    UpdateLibraryList();
    list->SetColumnType(0, ListBox::TypeCheckbox);
    list->SetColumnWidths(QString::fromLatin1(kStockWidths));
    for (auto [c, offset] : {std::pair{3, -30}, {5, -20}, {7, -25}, {8, -25}, {9, -30}}) {
        list->SetColumnAlignment(c, kDecimal);
        list->SetColumnAlignmentOffset(c, offset);
    }
}

bool LibraryWindow::StockLibrary_CellBackgroundPaint(Graphics& g, int row, int) { return stripe(g, row); }

bool LibraryWindow::StockLibrary_CellTextPaint(Graphics& g, int row, int column, int, int) {
    const QString text = StockLibrary()->Cell(row, column);
    QColor c;
    switch (column) {
    case 2: c = ArbDateColor(text, Today()); break;
    case 5: c = UpDownColor(Val(text)); break;
    case 6:
    case 7:
    case 8: c = ReturnColor(Val(text)); break;
    default: break;
    }
    if (c.isValid()) g.SetForeColor(c);
    return false;
}

namespace {
// A press on a date heading sorts by its hidden key column; pressing it again reverses.
bool sortByKey(ListBox* list, int pressed, int key) {
    int d = list->ColumnSortDirection(pressed);
    if (d == 0) d = 1;
    if (list->SortedColumn() == key) d = -list->ColumnSortDirection(key);
    list->SetSortedColumn(key);
    list->SetColumnSortDirection(key, d);
    list->Sort();
    list->SetColumnSortDirection(pressed, d);
    list->horizontalHeader()->setSortIndicator(pressed, d > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    return true;
}
}  // namespace

bool LibraryWindow::StockLibrary_HeaderPressed(int column) {
    if (column == 2) return sortByKey(StockLibrary(), 2, 10);
    if (column == 4) return sortByKey(StockLibrary(), 4, 11);
    return false;
}

void LibraryWindow::StockLibrary_MouseMove(int x, int y) {
    App* a = app();
    if (!a || !a->MyHelpTag) return;
    const int c = StockLibrary()->ColumnFromXY(x, y);
    if (c == 0)
        StockLibrary()->SetHelpTag(QStringLiteral("Checkbox select stocks for quote and data updates"));
    else if (c != 5 && c != 6)
        StockLibrary()->SetHelpTag(QStringLiteral("Listing of stock data"));
}

void LibraryWindow::SetToolbarItem(int position, bool enabled) {
    if (LibraryToolbar* tb = LibraryToolbar1())
        if (ToolItem* item = tb->Item(position)) item->SetEnabled(enabled);
}

bool LibraryWindow::AnyChecked(ListBox* list) const {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellCheck(r, 0)) return true;
    return false;
}

bool LibraryWindow::StockLibrary_CellClick(int, int, int, int) {
    SetToolbarItem(TbDeletePortfolio, false);
    SetToolbarItem(TbDeleteInvestments, false);
    TimerToolbar()->SetMode(Timer::ModeSingle);
    return false;
}

void LibraryWindow::StockLibrary_CellAction(int, int column) {
    if (column != 0) return;
    if (AnyChecked(StockLibrary())) {
        SetToolbarItem(TbDeletePortfolio, false);
        SetToolbarItem(TbDeleteInvestments, false);
    }
    RefreshCheckItems();
}

void LibraryWindow::RefreshCheckItems() {
    // What the check marks of the list on show allow, and nothing more: Delete Stock and
    // Update $ need a checked row; Update Data needs a checked stock (not a holding) and a
    // data service to ask. Focus events come also while the window is taken down, when
    // the lists may be gone.
    if (!lbInvestments() || !StockLibrary() || !LibraryToolbar1()) return;
    ListBox* list = ListOnShow();
    const bool checked = AnyChecked(list);
    SetToolbarItem(TbDeleteStock, checked);
    SetToolbarItem(TbQuotes, checked);
    SetToolbarItem(TbUpdateData,
                   checked && list == StockLibrary() && app() && app()->DataService != QStringLiteral("Free"));
}

void LibraryWindow::TimerToolbar_Action() { RefreshCheckItems(); }

void LibraryWindow::StockLibrary_GotFocus() {
    SetToolbarItem(TbDeletePortfolio, false);
    SetToolbarItem(TbDeleteInvestments, false);
    m_portListGotFocus = false;
}

void LibraryWindow::StockLibrary_LostFocus() {
    // The check marks stay when the focus goes (to a message, the toolbar, the side list),
    // and so do the commands that act on them.
    RefreshCheckItems();
    m_portListGotFocus = true;
}

bool LibraryWindow::StockLibrary_KeyDown(const QString& key) {
    ListBox* list = StockLibrary();
    if (isReturnKey(key)) {
        // Return opens as the toolbar's Analysis does: the selected stock, or else the first
        // one checked. With neither there is nothing to open.
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Selected(r) || list->CellCheck(r, 0)) {
                OpenAnalysis();
                return true;
            }
        return false;
    }
    if (!isDeleteKey(key)) return false;
    if (const int row = list->ListIndex();
        !ListsAsShown((row >= 0 ? QVector<ShownRow>{ShownStockRow(row)} : QVector<ShownRow>()) + ViewRow(), Acting::Writes))
        return true;
    const int row = list->ListIndex();
    if (row < 0) return false;
    const ShownRow stock = ShownStockRow(row);
    const QStringList named{StockNamed(stock.ticker, stock.name)};
    const View view = CurrentView();
    if (view == View::Library) {
        if (AskYesNoCancel(DeleteQuestion(QStringLiteral("delete"), named, QStringLiteral("your library")), false) ==
            DialogAnswer::Yes)
            DeleteShownStocks({stock});
    } else if (view == View::Portfolio) {
        const ShownRow portfolio = ShownSourceRow(libraryList()->SelectedIndex());
        if (AskYesNoCancel(DeleteQuestion(QStringLiteral("remove"), named, QStringLiteral("your portfolio")), false) ==
            DialogAnswer::Yes)
            RemoveShownFromPortfolio(portfolio, {stock});
    }
    return false;
}

bool LibraryWindow::StockLibrary_DragRow(QMimeData* item, QImage& picture, int row) {
    ListBox* list = StockLibrary();
    if (row < 0 || row >= list->ListCount()) return false;
    const QString id = list->CellTag(row, 0).toString();
    item->setText(id);
    item->setData(StockDragFormat, id.toUtf8());
    // What the row showed goes with it: the drop adds the stock only while its ID still holds it.
    item->setData(StockShownFormat, (list->Cell(row, 0) + u'\n' + list->Cell(row, 1)).toUtf8());
    // A bounded prefix, as the list draws it: a name of megabytes would take seconds to
    // measure and make a picture too wide to exist.
    const QString s = ListBox::DrawnPrefix(list->Cell(row, 0) + QStringLiteral(" - ") + list->Cell(row, 1));
    const QFontMetrics fm(list->font());
    const int w = qMax(1, fm.horizontalAdvance(s)), h = qMax(1, fm.height());
    picture = QImage(w, h, QImage::Format_ARGB32);
    picture.fill(QColor(0x56, 0x8A, 0xDD));
    QPainter p(&picture);
    if (!p.isActive()) return false;
    p.setFont(list->font());
    p.setPen(Qt::white);
    p.drawText(0, fm.ascent(), s);
    return true;
}


bool LibraryWindow::CheckButton_MouseDown(int, int) {
    CheckButton()->SetBackdrop(MACcheckmark_down());
    CheckOrClearAll();
    return true;
}

bool LibraryWindow::CheckButton_KeyDown(const QString& key) {
    if (key != QStringLiteral(" ") && !isReturnKey(key)) return false;
    CheckOrClearAll();
    return true;
}

void LibraryWindow::CheckOrClearAll() {
    ListBox* target = CurrentView() == View::Investment ? lbInvestments() : StockLibrary();
    const bool clear = AnyChecked(target);
    for (int r = 0; r < target->ListCount(); ++r) target->SetCellCheck(r, 0, !clear);
    RefreshCheckItems();
}

void LibraryWindow::CheckButton_MouseUp(int, int) { CheckButton()->SetBackdrop(MACcheckmark()); }
void LibraryWindow::CheckButton_MouseExit() { CheckButton()->SetBackdrop(MACcheckmark()); }

// ---------------------------------------------------------------------------------
// Holdings

void LibraryWindow::lbInvestments_Open() {
    ListBox* list = lbInvestments();
    list->SetSortedColumn(0);
    list->SetColumnType(0, ListBox::TypeCheckbox);
    // The holding's own figures and words take typing, by a click or by the keys.
    for (int c = HName; c <= HDate; ++c) list->SetColumnType(c, ListBox::TypeEditable);
    for (auto [c, offset] : {std::pair{2, -20}, {3, -40}, {4, -20}, {5, -25}, {7, -20}, {8, -20}, {9, -20}, {10, -25}}) {
        list->SetColumnAlignment(c, kDecimal);
        list->SetColumnAlignmentOffset(c, offset);
    }
    UpdateLibraryList();
}

bool LibraryWindow::lbInvestments_CellBackgroundPaint(Graphics& g, int row, int) { return stripe(g, row); }

QVector<HoldingCells> LibraryWindow::HoldingRows() const {
    const ListBox* list = lbInvestments();
    QVector<HoldingCells> rows(list->ListCount());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 12; ++c) rows[r][c] = list->Cell(r, c);
    return rows;
}

void LibraryWindow::WriteHoldingRows(const QVector<HoldingCells>& rows) {
    ListBox* list = lbInvestments();
    for (int r = 0; r < rows.size() && r < list->ListCount(); ++r)
        for (int c = 0; c < 12; ++c) list->SetCell(r, c, rows[r][c]);
}

bool LibraryWindow::lbInvestments_CellTextPaint(Graphics& g, int row, int column, int, int) {
    if (column != HGain && column != HGainPct) return false;
    HoldingCells cells;
    cells[HGain] = lbInvestments()->Cell(row, HGain);
    cells[HGainPct] = lbInvestments()->Cell(row, HGainPct);
    g.SetForeColor(HoldingIsLoss(cells) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
    return false;
}

bool LibraryWindow::lbInvestments_HeaderPressed(int column) {
    if (column == HDate) return sortByKey(lbInvestments(), HDate, HDateKey);
    return false;
}

bool LibraryWindow::lbInvestments_CellClick(int row, int column, int, int) {
    SetToolbarItem(TbDeletePortfolio, false);
    SetToolbarItem(TbDeleteInvestments, true);
    // One click edits: the list opens the editor of an editable cell itself.
    if (column >= HName && column <= HDate) lbInvestments()->SetCellType(row, column, ListBox::TypeEditable);
    return false;
}

void LibraryWindow::lbInvestments_CellAction(int row, int column) {
    ListBox* list = lbInvestments();
    if (row < 0 || row >= list->ListCount()) return;
    if (column == 0) {
        if (AnyChecked(list)) {
            SetToolbarItem(TbDeletePortfolio, false);
            SetToolbarItem(TbDeleteInvestments, false);
            m_portListGotFocus = false;
        }
        RefreshCheckItems();
        return;   // nothing stored changes with a check mark
    }
    const qint64 holding = list->CellTag(row, 1).toLongLong();
    const QString typed = list->Cell(row, column);
    if (!ListsAsShown({ShownHoldingRow(row)}, Acting::Writes)) {
        // Not stored, so not left on show either.
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->CellTag(r, 1).toLongLong() == holding) ShowStoredHolding(r);
        return;
    }
    // The lists shown anew show the holding as stored, where it is now: it takes what was typed again.
    if (list->CellTag(row, 1).toLongLong() != holding) {
        row = -1;
        for (int r = 0; r < list->ListCount() && row < 0; ++r)
            if (list->CellTag(r, 1).toLongLong() == holding) row = r;
        if (row < 0) return;
    }
    if (list->Cell(row, column) != typed) list->SetCell(row, column, typed);
    QVector<HoldingCells> rows = HoldingRows();
    // A share count, cost or price (each as the table of typed places declares its column)
    // that is not one whole figure ("1,50", "5 shares", "$5"), a negative one, or one too
    // large for any figure is refused: the stored holding shows
    // again, and the user hears which cell it was. A figure taken is kept in its plain digits,
    // not as typed ("1,000" is 1000); a cell left blank empties its amount.
    const QString ticker = rows[row][HTicker];
    const QString name = QStringLiteral("The ") + list->Heading(column).trimmed() +
                         (ticker.isEmpty() ? QString() : QStringLiteral(" of ") + ticker);
    auto refuse = [&](const QString& why) {
        ShowStoredHolding(row);
        entry::TellRefusal(why, list->Cell(row, column).isEmpty(), true);
    };
    const entry::TypedPlace* place = entry::PlaceOf(u"LibraryWindow", list->objectName(), column);
    if (const entry::FigureRule rule = place ? place->Rule() : entry::FigureRule{entry::Kind::Text}; rule.TakesFigure()) {
        QString& typed = rows[row][column];
        QString refusal = entry::FigureRefusal(typed, name, rule);
        if (refusal.isEmpty()) typed = entry::TypedText(typed, rule).value_or(QString());
        // Each figure may be held, and still their product not (1e200 shares at 1e200).
        const double q = Val(rows[row][HQuantity]);
        if (refusal.isEmpty() && (!std::isfinite(q * Val(rows[row][HUnitCost])) || !std::isfinite(q * Val(rows[row][HPrice]))))
            refusal = name + QStringLiteral(" cannot be so large: \"") + BoundedText(list->Cell(row, column), 40) +
                      QStringLiteral("\" was not taken.");
        if (!refusal.isEmpty()) return refuse(refusal);
    }
    // A total cost is kept as the cost of one share: without a share count there is nothing
    // to divide it by, and a total shown but never stored would be gone at the next refill.
    if (column == HTotalCost && Val(rows[row][HQuantity]) == 0 && Val(rows[row][HTotalCost]) != 0)
        return refuse(name + QStringLiteral(" cannot be kept without a Quantity: enter the Quantity first."));
    EditHolding(rows[row], column);
    ShowTotal(library::CalculateInvestPort(rows));
    WriteHoldingRows(rows);
    const HoldingCells& h = rows[row];
    // Written only while the row's ID still holds the holding as it was shown.
    const ShownRow shown = ShownHoldingRow(row);
    QSqlError err;
    QStringList changed;
    if (!WriteHolding(db(), shown, h[HName], h[HQuantity], h[HUnitCost], h[HPrice], h[HDate], &changed, &err)) {
        // The edit is not stored, so it does not stay on screen either.
        ShowStoredHolding(row);
        ReportFailedWrite(err, changed, QStringLiteral("The holding was not changed."));
        return;
    }
    HoldingCells& stored = m_storedHoldings[holding];
    for (int c : {HName, HQuantity, HUnitCost, HPrice, HDate}) stored[c] = h[c];
}

void LibraryWindow::ShowStoredHolding(int row) {
    ListBox* list = lbInvestments();
    const auto it = m_storedHoldings.constFind(list->CellTag(row, 1).toLongLong());
    if (it == m_storedHoldings.constEnd()) return;
    QVector<HoldingCells> rows = HoldingRows();
    HoldingCells& r = rows[row];
    for (int c : {HName, HQuantity, HUnitCost, HPrice, HDate}) r[c] = (*it)[c];
    FillHolding(r);
    ShowTotal(library::CalculateInvestPort(rows));
    WriteHoldingRows(rows);
}

void LibraryWindow::CalculateInvestPort() {
    QVector<HoldingCells> rows = HoldingRows();
    ShowTotal(library::CalculateInvestPort(rows));
    WriteHoldingRows(rows);
}

bool LibraryWindow::lbInvestments_CellKeyDown(int row, int column, const QString& key) {
    ListBox* list = lbInvestments();
    const int last = list->ListCount() - 1;
    int r = row, c = column;
    if (key == QStringLiteral("\t") && Control::TabGoesBack()) {
        // Shift+Tab retraces Tab.
        if (column <= HName) {
            c = HDate;
            r = row <= 0 ? last : row - 1;
        } else {
            c = column - 1;
        }
    } else if (key == QStringLiteral("\t")) {
        if (column >= HDate) {
            c = HName;
            r = row >= last ? 0 : row + 1;
        } else {
            c = column + 1;
        }
    } else if (key == QStringLiteral("\r") || key == QString(QChar(3))) {
        if (row >= last) {
            r = 0;
            c = column + 1 > HDate ? HQuantity : column + 1;
        } else {
            r = row + 1;
        }
    } else {
        return false;
    }
    list->SetCellType(r, c, ListBox::TypeEditable);
    list->EditCell(r, c);   // ends the edit of the cell left, which stores it
    CalculateInvestPort();
    return true;
}

void LibraryWindow::lbInvestments_GotFocus() {
    SetToolbarItem(TbDeletePortfolio, false);
    SetToolbarItem(TbDeleteInvestments, false);
    m_portListGotFocus = false;
}

void LibraryWindow::lbInvestments_LostFocus() { RefreshCheckItems(); }

bool LibraryWindow::lbInvestments_KeyDown(const QString& key) {
    ListBox* list = lbInvestments();
    if (list->IsEditing()) return false;
    // Return on a cell that takes no typing opens the holding's stock, as a double click
    // there does; on one that does, the list opens the cell.
    if (isReturnKey(key)) {
        if (list->CellTakesTyping(list->FocusedRow(), list->FocusedColumn())) return false;
        lbInvestments_DoubleClick();
        return true;
    }
    if (!isDeleteKey(key)) return false;
    // The last selected holding, in the investment portfolio selected.
    auto removed = [list] {
        int row = -1;
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Selected(r)) row = r;
        return row;
    };
    if (const int row = removed();
        !ListsAsShown((row >= 0 ? QVector<ShownRow>{ShownHoldingRow(row)} : QVector<ShownRow>()) + ViewRow(), Acting::Writes))
        return true;
    const int row = removed();
    if (row < 0) return false;
    if (CurrentView() != View::Investment) return false;
    const ShownRow invest = ShownSourceRow(libraryList()->SelectedIndex());
    const ShownRow holding = ShownHoldingRow(row);
    if (AskYesNoCancel(DeleteQuestion(QStringLiteral("remove"), {StockNamed(holding.ticker, holding.name)},
                                      QStringLiteral("your investment portfolio")),
                       false) == DialogAnswer::Yes)
        RemoveShownHoldings(invest, {holding});
    return false;
}

bool LibraryWindow::lbInvestments_DragRow(QMimeData* item, QImage&, int row) {
    // A holding carries its ticker under its own format, so no drop takes it for a stock.
    const QString ticker = lbInvestments()->Cell(row, 0);
    item->setData(HoldingDragFormat, ticker.toUtf8());
    lbInvestments()->SetDragCursor(Qt::ClosedHandCursor);
    return true;
}


// ---------------------------------------------------------------------------------
// Side list

void LibraryWindow::UpdatePortfolioList(const QString& done) {
    const QScopedValueRollback<QString> written(m_written, done);
    LibraryListbox* side = libraryList();
    // Both lists are read before any row goes: a library that cannot be read is reported
    // once and the side list keeps the rows it shows.
    struct Row {
        QString name;
        QVariant tag;
    };
    QVector<Row> portfolios, invests;
    m_sideVersion = DataVersion();
    QSqlQuery q(db());
    q.setForwardOnly(true);
    for (auto [sql, rows, invest] : {std::tuple{"SELECT ID, CAST(PortfolioName AS BLOB) FROM PortfolioList ORDER BY ID", &portfolios, false},
                                     std::tuple{"SELECT ID, CAST(PortfolioName AS BLOB) FROM InvestList ORDER BY ID", &invests, true}}) {
        if (q.exec(QString::fromLatin1(sql)))
            while (q.next())
                rows->append({StoredText(q.value(1)),
                              invest ? QVariant(q.value(0).toString() + u'i') : QVariant(q.value(0).toLongLong())});
        if (RowsCutShort(q)) {
            if (!m_unreadTold) return app()->NoteLibraryFailure(q.lastError());
            if (done.isEmpty()) ReportUnreadLibraryOnce(q.lastError());
            else MsgBox(UnreadAfterWritingText(done, q.lastError()));
            return;
        }
    }
    const int oldIndex = side->SelectedIndex();
    const QVariant oldTag = side->rowTag(oldIndex);
    m_sourceNames.clear();
    for (const QVector<Row>* rows : {&portfolios, &invests})
        for (const Row& r : *rows) m_sourceNames.insert(r.tag.toString(), r.name);
    // The same portfolios in the same order: only names that changed are set, and the row
    // selected stays so without a refill of its own.
    bool same = side->ListCount() == 1 + portfolios.size() + invests.size();
    for (int i = 1, k = 0; same && k < portfolios.size() + invests.size(); ++i, ++k) {
        const Row& r = k < portfolios.size() ? portfolios[k] : invests[k - portfolios.size()];
        same = side->rowTag(i).toString() == r.tag.toString();
    }
    if (same) {
        for (int i = 1, k = 0; k < portfolios.size() + invests.size(); ++i, ++k) {
            const Row& r = k < portfolios.size() ? portfolios[k] : invests[k - portfolios.size()];
            if (side->List(i) != r.name) side->SetList(i, r.name);
        }
    } else {
        side->deleteAllRows();
        side->addRow(QStringLiteral("Stock Library"));
        side->SetRowPicture(side->LastIndex(), library_icon());
        for (const Row& r : portfolios) {
            side->addRow(r.name);
            side->SetRowTag(side->LastIndex(), r.tag);
            side->SetRowPicture(side->LastIndex(), playlist());
        }
        for (const Row& r : invests) {
            side->addRow(r.name);
            side->SetRowTag(side->LastIndex(), r.tag);
            side->SetRowPicture(side->LastIndex(), InvestPortIcon());
        }
    }
    if (oldIndex < 0) return;   // nothing was selected yet (the side list's opening selects)
    // The row that was selected, found again by its tag; row 0 when it is gone.
    int target = 0;
    if (oldIndex > 0)
        for (int i = 1; i < side->ListCount(); ++i)
            if (side->rowTag(i).toString() == oldTag.toString()) {
                target = i;
                break;
            }
    if (oldIndex > 0 && target == 0) {
        SelectSourceRow(0);   // another view: the list filled anew, without a search
        return;
    }
    // The view on show stays, with its search and what the user set on its rows.
    if (side->SelectedIndex() != target) {
        SelectSourceRow(target, true);
        ApplySourceRow(target);
    }
    UpdateLibraryList();
}

void LibraryWindow::SelectSourceRow(int i, bool quietly) {
    LibraryListbox* side = libraryList();
    // Through "no selection", so the row is drawn selected even when its index is kept.
    m_ignoreSourceChange = true;
    side->SetSelectedIndex(-1);
    m_ignoreSourceChange = quietly;
    side->SetSelectedIndex(i);
    m_ignoreSourceChange = false;
}

int LibraryWindow::SourceRowOf(View view, qint64 id) const {
    if (view == View::Library) return 0;
    const LibraryListbox* side = libraryList();
    const QString tag = QString::number(id) + (view == View::Investment ? QStringLiteral("i") : QString());
    for (int i = 1; i < side->ListCount(); ++i)
        if (side->rowTag(i).toString() == tag) return i;
    return -1;
}

void LibraryWindow::ApplySourceRow(int i) {
    LibraryListbox* side = libraryList();
    if (i == 0) {
        side->SetInlineEditable(false);
        SetToolbarItem(TbDeletePortfolio, false);
        SetToolbarItem(TbDeleteInvestments, false);
    } else if (i > 0) {
        side->SetInlineEditable(true);
        const bool invest = side->rowTag(i).toString().endsWith(u'i');
        SetToolbarItem(TbDeleteInvestments, invest);
        SetToolbarItem(TbDeletePortfolio, !invest);
        m_portListGotFocus = true;
    }
}

void LibraryWindow::libraryList_Open() {
    libraryList()->AcceptTextDrop();
    UpdatePortfolioList();
    SelectSourceRow(0);
}

void LibraryWindow::libraryList_Change() {
    if (m_ignoreSourceChange) return;
    LibraryListbox* side = libraryList();
    const QString searched = DWSearchField1()->Text(), searchStatus = SearchStatus()->Text();
    ApplySourceRow(side->SelectedIndex());
    DWSearchField1()->SetText(QString());   // refills the list through TextChanged
    qint64 id = 0;
    const View view = CurrentView(&id);
    if (view != m_shownView || (view != View::Library && id != m_shownId)) {
        // The library could not be read (which has been said): the side list goes back to
        // the view still on show, with its search, so that no command acts on a hidden list.
        if (const int row = SourceRowOf(m_shownView, m_shownId); row >= 0) {
            SelectSourceRow(row, true);
            ApplySourceRow(row);
            m_quietSearch = true;
            DWSearchField1()->SetText(searched);
            m_quietSearch = false;
            SearchStatus()->SetText(searchStatus);
        }
    }
    side->SetFocus();
}

void LibraryWindow::libraryList_RowTextChanged(int) {
    LibraryListbox* side = libraryList();
    if (CurrentView() == View::Library) return;
    const QString tag = side->rowTag(side->SelectedIndex()).toString();
    const QString name = side->List(side->SelectedIndex());
    if (!ListsAsShown(ViewRow(), Acting::Writes)) {   // the portfolio renamed
        // Not stored: the row shows its stored name.
        for (int r = 1; r < side->ListCount(); ++r)
            if (side->rowTag(r).toString() == tag && m_sourceNames.contains(tag)) side->SetList(r, m_sourceNames.value(tag));
        return;
    }
    // The side list shown anew holds the stored names, the portfolio where it is now.
    int row = side->SelectedIndex();
    if (row < 1 || side->rowTag(row).toString() != tag) {
        row = -1;
        for (int r = 1; r < side->ListCount() && row < 0; ++r)
            if (side->rowTag(r).toString() == tag) row = r;
        if (row < 0) return;
    }
    // Renamed only while the row's ID still names the portfolio the list showed.
    const ShownRow portfolio = ShownSourceRow(row);
    QSqlError err;
    QStringList changed;
    if (!RenamePortfolio(db(), portfolio, name, &changed, &err)) {
        // Nothing was stored: the row shows its name as it was.
        side->SetList(row, portfolio.name);
        ReportFailedWrite(err, changed, QStringLiteral("The portfolio was not renamed."));
        return;
    }
    if (side->List(row) != name) side->SetList(row, name);
    m_sourceNames.insert(side->rowTag(row).toString(), name);
}

bool LibraryWindow::libraryList_KeyDown(const QString& key) {
    LibraryListbox* side = libraryList();
    const int sel = side->SelectedIndex();
    if (key != QStringLiteral("\b") || !m_portListGotFocus || sel < 1 || sel >= side->ListCount()) return false;
    const ShownRow shown = ShownSourceRow(sel);
    if (shown.kind == ShownRow::Kind::InvestPortfolio) {
        if (AskYesNoCancel(QStringLiteral("Do you want to delete this investment portfolio?"), false) == DialogAnswer::Yes)
            DeleteShownInvestPort(shown);
    } else if (AskYesNoCancel(QStringLiteral("Do you want to delete this portfolio?"), false) == DialogAnswer::Yes) {
        DeleteShownPortfolio(shown);
    }
    return false;
}

void LibraryWindow::libraryList_DropObject(const QMimeData* item, int) {
    if (!item) return;
    LibraryListbox* side = libraryList();
    const int row = side->RowAt(side->MouseX() - side->Left(), side->MouseY() - side->Top());
    // The portfolio dropped on, by its tag: the side list may be shown anew.
    const QString tag = row < 1 || row >= side->ListCount() ? QString() : side->rowTag(row).toString();
    const QVector<ShownRow> target = tag.isEmpty() ? QVector<ShownRow>() : QVector<ShownRow>{ShownSourceOf(tag)};
    // A study file dropped on a portfolio becomes a library stock of that portfolio; on
    // the library row, or below the rows, just a library stock.
    if (item->hasUrls()) {
        const QStringList files = AcceptableDrops(item->urls());
        if (!files.isEmpty() && ListsAsShown(target, Acting::Writes)) ImportSSGFile(files.first(), nullptr, tag);
        return;
    }
    // Otherwise only a stock row of the stock list is taken; a holding or other text is
    // not a stock.
    if (!item->hasFormat(StockDragFormat)) return;
    if (tag.isEmpty()) return;
    bool ok = false;
    const qint64 stock = QString::fromUtf8(item->data(StockDragFormat)).toLongLong(&ok);
    if (!ok) return;
    // The stock as the dragged row showed it (a drag without it: as this window's list shows it).
    ShownRow shown = ShownStocksOf({stock}).value(0);
    if (item->hasFormat(StockShownFormat)) {
        const QStringList lines = QString::fromUtf8(item->data(StockShownFormat)).split(u'\n');
        shown = ShownStock(stock, lines.value(0), lines.value(1));
    }
    if (!ListsAsShown(target + QVector<ShownRow>{shown}, Acting::Writes)) return;
    AddShownToTarget(ShownSourceOf(tag), shown);
}

bool LibraryWindow::libraryList_DragOver(int, int, const QMimeData* item, int) {
    // Files are taken only when one of them can be a study.
    return item && item->hasUrls() && AcceptableDrops(item->urls()).isEmpty();
}

void LibraryWindow::libraryList_Resized(int delta) {
    LibraryListbox* side = libraryList();
    Canvas* canvas = Canvas1();
    // The right-hand controls sit on the canvas: they move with its left edge.
    const int oldLeft = canvas->Left();
    if (side->Width() < 120) {
        side->SetWidth(120);
        canvas->SetLeft(120);
        canvas->SetWidth(Width() - 121);
    } else {
        canvas->SetLeft(canvas->Left() + delta);
        canvas->SetWidth(canvas->Width() - delta);
    }
    const int shift = canvas->Left() - oldLeft;
    if (shift == 0) return;
    // The two lists keep their right edge; the controls of the top strip's left part move
    // along; the search field and its caption stay at the right end.
    for (const char* name : {"lbInvestments", "StockLibrary"}) {
        if (Control* c = ControlByName(QString::fromLatin1(name))) {
            c->SetLeft(c->Left() + shift);
            c->SetWidth(c->Width() - shift);
        }
    }
    for (const char* name : {"CheckButton", "FetchSSG", "ProgressWheel1", "efTickerSymbol", "Matchlist", "STworking"})
        if (Control* c = ControlByName(QString::fromLatin1(name))) c->SetLeft(c->Left() + shift);
}

void LibraryWindow::NewPortfolio() {
    if (!LibraryTakesWrites()) return;
    QSqlError err;
    if (!NewPortfolioRow(db(), PortfolioTable::Portfolios, nullptr, &err)) {
        ReportDatabaseError(err);
        return;
    }
    UpdatePortfolioList(QStringLiteral("The portfolio \"Untitled\" was made."));
}

void LibraryWindow::NewInvestment() {
    if (!LibraryTakesWrites()) return;
    QSqlError err;
    if (!NewPortfolioRow(db(), PortfolioTable::Investments, nullptr, &err)) {
        ReportDatabaseError(err);
        return;
    }
    UpdatePortfolioList(QStringLiteral("The investment portfolio \"Untitled\" was made."));
}

// ---------------------------------------------------------------------------------
// Membership and deletion

bool LibraryWindow::AddStocktoPort(const QString& portfolioId, const QString& stockId) {
    return AddShownToTarget(ShownSourceOf(portfolioId), ShownStocksOf({stockId.toLongLong()}).value(0));
}

bool LibraryWindow::AddStocktoTarget(const QString& tag, const QString& stockId) {
    return AddShownToTarget(ShownSourceOf(tag), ShownStocksOf({stockId.toLongLong()}).value(0));
}

bool LibraryWindow::AddStocktoInvest(const QString& investTag, const QString& stockId) {
    const QString tag = investTag.endsWith(u'i') ? investTag : investTag + u'i';
    return AddShownToTarget(ShownSourceOf(tag), ShownStocksOf({stockId.toLongLong()}).value(0));
}

bool LibraryWindow::AddShownToTarget(const ShownRow& target, const ShownRow& stock) {
    QSqlError err;
    QStringList changed;
    const QString notDone = StockNamed(stock.ticker, stock.name) + QStringLiteral(" was not added to ") +
                            (target.seen ? ShownName(target) : QStringLiteral("the portfolio")) + QLatin1Char('.');
    if (target.kind != ShownRow::Kind::InvestPortfolio) {
        if (AddStockToPortfolio(db(), target, stock, &changed, &err)) return true;
        ReportFailedWrite(err, changed, notDone);
        return false;
    }
    if (AddHolding(db(), target, stock, nullptr, &changed, &err)) {
        // The stock's description and notes come into the window, as opening one from the
        // list brings them.
        OpenSSGdata(QString::number(stock.id));
        return true;
    }
    // A stock that is gone shows the not-found message and adds nothing.
    if (err.isValid() || !changed.isEmpty())
        ReportFailedWrite(err, changed, notDone);
    else
        MsgBox(QStringLiteral("SSG data file not found in the Stock Library. You may need to fetch the data again"));
    return false;
}

bool LibraryWindow::StoreNewStock(const ssg::StoredStudy& study, const QString& tag, qint64* newId) {
    const ShownRow into = ShownSourceOf(tag);
    return StoreNewStock(study, tag.isEmpty() ? nullptr : &into, newId);
}

bool LibraryWindow::StoreNewStock(const ssg::StoredStudy& study, const ShownRow* into, qint64* newId) {
    QSqlError err;
    QStringList changed;
    if (!library::InsertStudy(db(), study, {}, newId, &err, into ? std::optional<ShownRow>(*into) : std::nullopt,
                              &changed)) {
        const QStringList lines = ssg::Parse(study.text());
        ReportFailedWrite(err, changed,
                          StockNamed(ssg::Line(lines, 237), ssg::Line(lines, 236)) +
                              QStringLiteral(" was not stored: it was to be added to ") +
                              (into ? ShownName(*into) : QString()) + QLatin1Char('.'));
        return false;
    }
    CountStocks(db(), &app()->NumberofStocks);
    return true;
}

void LibraryWindow::DeleteSSGfromPortfolio(const QString& portfolioId, const QString& stockId) {
    DeleteSSGsfromPortfolio(portfolioId, {stockId.toLongLong()});
}

void LibraryWindow::DeleteSSGfromInvest(const QString& investId, const QString& holdingId) {
    DeleteSSGsfromInvest(investId, {holdingId.toLongLong()});
}

void LibraryWindow::DeleteSSGRecord(const QString& stockId) { DeleteSSGRecords({stockId.toLongLong()}); }

void LibraryWindow::DeleteSSGsfromPortfolio(const QString& portfolioId, const QVector<qint64>& stockIds) {
    RemoveShownFromPortfolio(ShownSourceOf(portfolioId), ShownStocksOf(stockIds));
}

void LibraryWindow::DeleteSSGsfromInvest(const QString& investId, const QVector<qint64>& holdingIds) {
    RemoveShownHoldings(ShownSourceOf(investId + u'i'), ShownHoldingsOf(holdingIds));
}

void LibraryWindow::DeleteSSGRecords(const QVector<qint64>& stockIds) { DeleteShownStocks(ShownStocksOf(stockIds)); }

void LibraryWindow::DeleteInvestPort(const QString& investTag) {
    DeleteShownInvestPort(ShownSourceOf(investTag.endsWith(u'i') ? investTag : investTag + u'i'));
}

// Each is one step, however many rows: one transaction, one refill, and at most one message.
void LibraryWindow::RemoveShownFromPortfolio(const ShownRow& portfolio, const QVector<ShownRow>& stocks) {
    QSqlError err;
    QStringList changed;
    if (!RemoveStocksFromPortfolio(db(), portfolio, stocks, &changed, &err))
        return ReportFailedWrite(err, changed, QStringLiteral("Nothing was removed from the portfolio."));
    AfterDeletion(RowsDoneText(stocks, QStringLiteral("removed from ") + ShownName(portfolio)));
}

void LibraryWindow::RemoveShownHoldings(const ShownRow& invest, const QVector<ShownRow>& holdings) {
    QSqlError err;
    QStringList changed;
    if (!RemoveHoldings(db(), invest, holdings, &changed, &err))
        return ReportFailedWrite(err, changed, QStringLiteral("Nothing was removed from the investment portfolio."));
    DeletedDuringQuotes(true, holdings);
    AfterDeletion(RowsDoneText(holdings, QStringLiteral("removed from ") + ShownName(invest)));
}

void LibraryWindow::DeleteShownStocks(const QVector<ShownRow>& stocks) {
    QSqlError err;
    QStringList changed;
    if (!DeleteStocks(db(), stocks, &changed, &err))
        return ReportFailedWrite(err, changed, QStringLiteral("Nothing was deleted."));
    DeletedDuringQuotes(false, stocks);
    AfterDeletion(RowsDoneText(stocks, QStringLiteral("deleted from the Stock Library")));
}

void LibraryWindow::DeleteShownInvestPort(const ShownRow& invest) {
    QSqlError err;
    QStringList changed;
    if (!DeleteInvestPortfolio(db(), invest, &changed, &err))
        return ReportFailedWrite(err, changed, QStringLiteral("Nothing was deleted."));
    ReleaseWindowsOfGoneRows();
    // Selects a row that still exists, which refills the list.
    UpdatePortfolioList(RowsDoneText({invest}, QStringLiteral("deleted")));
}

void LibraryWindow::DeleteShownPortfolio(const ShownRow& portfolio) {
    QSqlError err;
    QStringList changed;
    if (!DeletePortfolio(db(), portfolio, &changed, &err))
        return ReportFailedWrite(err, changed, QStringLiteral("Nothing was deleted."));
    UpdatePortfolioList(RowsDoneText({portfolio}, QStringLiteral("deleted")));
}

void LibraryWindow::DeletedDuringQuotes(bool holdings, const QVector<ShownRow>& rows) {
    // The user's own deletion: the quotes still to write pass over those rows without a word.
    if (!m_quoteRun || m_quoteRun->holdings != holdings) return;
    for (const ShownRow& r : rows) m_quoteRun->deleted.insert(r.id);
}

void LibraryWindow::AfterDeletion(const QString& done) {
    CountStocks(db(), &app()->NumberofStocks);
    ReleaseWindowsOfGoneRows();
    UpdateLibraryList(done);
}

// ---------------------------------------------------------------------------------
// What the user saw

ShownRow LibraryWindow::ShownStockRow(int row) const {
    const ListBox* list = StockLibrary();
    return ShownStock(list->CellTag(row, 0).toLongLong(), list->Cell(row, 0), list->Cell(row, 1));
}

ShownRow LibraryWindow::ShownHoldingRow(int row) const {
    const ListBox* list = lbInvestments();
    const qint64 id = list->CellTag(row, 1).toLongLong();
    const QVariant stock = list->CellTag(row, 0);
    const auto stored = m_storedHoldings.constFind(id);
    const HoldingCells* h = stored == m_storedHoldings.constEnd() ? nullptr : &*stored;
    return ShownHolding(id, stock.isNull() ? QString() : QString::number(stock.toLongLong()),
                        h ? (*h)[HTicker] : list->Cell(row, HTicker), h ? (*h)[HName] : list->Cell(row, HName));
}

ShownRow LibraryWindow::ShownSourceRow(int sideRow) const {
    return ShownSourceOf(sideRow >= 1 && sideRow < libraryList()->ListCount() ? libraryList()->rowTag(sideRow).toString()
                                                                              : QString());
}

ShownRow LibraryWindow::ShownSourceOf(const QString& tag) const {
    const bool invest = tag.endsWith(u'i');
    const qint64 id = (invest ? tag.chopped(1) : tag).toLongLong();
    const auto it = m_sourceNames.constFind(tag);
    if (it == m_sourceNames.constEnd())
        return UnseenRow(invest ? ShownRow::Kind::InvestPortfolio : ShownRow::Kind::Portfolio, id);
    return ShownPortfolio(invest ? PortfolioTable::Investments : PortfolioTable::Portfolios, id, *it);
}

namespace {
// The rows of these IDs (the cell tag of `idColumn`) as the list shows them (`shownRow`); a
// hidden list holds the rows of an earlier view, perhaps of another library file, so only the
// list on show tells what the user sees. An ID it does not show is unseen.
template <class ShownRowOf>
QVector<ShownRow> shownOf(const ListBox* list, int idColumn, ShownRow::Kind kind, const QVector<qint64>& ids,
                          ShownRowOf shownRow) {
    QHash<qint64, int> rows;
    if (list->Visible())
        for (int r = 0; r < list->ListCount(); ++r) rows.insert(list->CellTag(r, idColumn).toLongLong(), r);
    QVector<ShownRow> out;
    out.reserve(ids.size());
    for (qint64 id : ids) {
        const auto r = rows.constFind(id);
        out << (r != rows.constEnd() ? shownRow(*r) : UnseenRow(kind, id));
    }
    return out;
}
}  // namespace

QVector<ShownRow> LibraryWindow::ShownStocksOf(const QVector<qint64>& ids) const {
    return shownOf(StockLibrary(), 0, ShownRow::Kind::Stock, ids, [this](int r) { return ShownStockRow(r); });
}

QVector<ShownRow> LibraryWindow::ShownHoldingsOf(const QVector<qint64>& ids) const {
    return shownOf(lbInvestments(), 1, ShownRow::Kind::Holding, ids, [this](int r) { return ShownHoldingRow(r); });
}

QString LibraryWindow::DeleteQuestion(const QString& verb, const QStringList& stocks, const QString& from) {
    // A few stocks by name, then how many more: the user knows what goes before saying Yes.
    constexpr int kNamed = 5;
    const QString which = stocks.size() == 1
                              ? QStringLiteral("the selected stock ") + stocks.first()
                              : QStringLiteral("the ") + QString::number(stocks.size()) +
                                    QStringLiteral(" selected stocks ") + NameList(stocks, kNamed);
    return QStringLiteral("Are you sure you want to ") + verb + u' ' + which + QStringLiteral(" from ") + from +
           u'?';
}

QString LibraryWindow::ChangedSinceShown(const QStringList& changed) {
    return QStringLiteral("The Stock Library was changed since the list showed it (by another program, or another "
                          "copy of this program): ") +
           NameList(changed) + QStringLiteral(". The list shows the Stock Library as it is now.");
}

void LibraryWindow::ReportFailedWrite(const QSqlError& err, const QStringList& changed, const QString& notDone) {
    if (changed.isEmpty()) {
        ReportDatabaseError(err);
        return;
    }
    ShowLibraryAsItIs();
    MsgBox(notDone + u' ' + ChangedSinceShown(changed),
           notDone + u' ' + ChangedSinceShown({WholeNameList(changed)}));
}

bool LibraryWindow::StillOnShow(const QVector<ShownRow>& rows, const QString& notDone) {
    QStringList changed;
    QSqlError err;
    if (!ChangedRows(db(), rows, &changed, &err)) {
        ReportUnreadLibrary(err);
        return false;
    }
    if (changed.isEmpty()) return true;
    ReportFailedWrite(err, changed, notDone);
    return false;
}

qint64 LibraryWindow::DataVersion(bool waitForLock) {
    // Without the wait, another program's lock gives -1 at once.
    std::optional<NoLockWait> quick;
    if (!waitForLock) quick.emplace(db());
    QSqlQuery q(db());
    return q.exec(QStringLiteral("PRAGMA data_version")) && q.next() ? q.value(0).toLongLong() : -1;
}

void LibraryWindow::NoteLibraryFile() {
    const QString library = db().connectionName() + u'|' + db().databaseName();
    if (library == m_stampedLibrary) return;
    m_stampedLibrary = library;
    const FileStamp file = FileStamp::Of(db().databaseName());
    m_libraryDevice = file.exists ? file.device : 0;
    m_libraryInode = file.exists ? file.inode : 0;
    // Looked at as it was opened (OpenedLibrary): a whole library.
    m_judgedVersion = DataVersion();
}

bool LibraryWindow::OpenFileNowInPlace(bool* opened, bool waitForLock) {
    App* a = app();
    *opened = false;
    if (!m_libraryInode || m_stampedLibrary != db().connectionName() + u'|' + db().databaseName()) return false;
    const QString path = db().databaseName();
    const FileStamp there = FileStamp::Of(path);
    if (!there.exists) return false;
    const bool another = there.device != m_libraryDevice || there.inode != m_libraryInode;
    // A copy put back over a library found unusable (in its place, or over the very file).
    const bool putBack = a->LibraryUnusable() && !(there == a->UnusableFile());
    if (!another && !putBack) {
        // Another file written over the library in place (a copy onto it, a cut to nothing)
        // keeps its identity: another connection's write shows it. The file is looked at once
        // for each count of such writes; nothing else is read while no one else writes.
        if (a->LibraryUnusable()) return false;
        const qint64 now = DataVersion(waitForLock);
        if (now < 0 || now == m_judgedVersion) return false;
        const QString why = WhyNoLongerTheLibrary(path);
        if (why.isEmpty()) {
            m_judgedVersion = now;
            return false;
        }
        a->NoteUnusableLibrary(why);
        return true;
    }
    // Only a whole library is taken: a file without the library's tables is not made one.
    const QString why = WhyNoLongerTheLibrary(path);
    OpenedLibrary library;
    *opened = why.isEmpty() && library.Open(path);
    if (*opened) {
        a->UseLibrary(library);
        return true;
    }
    // Found once: the lists go on showing the file that was open, and nothing more is
    // written into it.
    m_libraryDevice = there.device;
    m_libraryInode = there.inode;
    a->NoteUnusableLibrary(why.isEmpty() ? OtherFileInPlace(library.Reason()) : why);
    return true;
}

bool LibraryWindow::OthersWrote(bool waitForLock) {
    // Without the wait, what another program writes under its lock shows at the next look.
    const qint64 now = DataVersion(waitForLock);
    return now >= 0 && (now != m_listVersion || now != m_sideVersion);
}

bool LibraryWindow::ShowWritesOfOthers(bool tellUnread) {
    App* a = app();
    if (!a || m_opening || !db().isOpen()) return false;
    const QScopedValueRollback<bool> told(m_unreadTold, tellUnread);
    bool opened = false;
    if (OpenFileNowInPlace(&opened, false)) {
        if (!opened && tellUnread) ReportUnreadLibraryOnce(UnusableLibraryError());
        return true;
    }
    if (!OthersWrote(false)) return false;
    ShowLibraryAsItIs();
    return true;
}

bool LibraryWindow::ListsAsShown(const QVector<ShownRow>& acted, Acting acting) {
    App* a = app();
    if (!a || m_opening || !db().isOpen()) return true;
    const QString notDone = QStringLiteral("Nothing was done.");
    bool opened = false;
    if (OpenFileNowInPlace(&opened, true)) {
        if (opened)
            MsgBox(notDone + QStringLiteral(" Another file was put in the place of the Stock Library \"") +
                   QDir::toNativeSeparators(db().databaseName()) +
                   QStringLiteral("\" (by another program): the list shows the Stock Library as it is now."));
        else
            ReportUnreadLibrary(UnusableLibraryError(), acting == Acting::Writes, notDone);
        return false;
    }
    if (acting == Acting::Writes && RefuseWriteIntoUnusable()) return false;
    if (!OthersWrote(true)) return true;
    // Written by another meanwhile: the command goes on while the rows it acts on hold what
    // the lists show; every other row is shown as the library holds it now.
    QStringList changed;
    QSqlError err;
    if (!ChangedRows(db(), acted, &changed, &err)) {
        ReportUnreadLibrary(err);
        return false;
    }
    if (!changed.isEmpty()) {
        ReportFailedWrite(err, changed, notDone);
        return false;
    }
    ShowLibraryAsItIs();
    return true;
}

bool LibraryWindow::LibraryTakesWrites() {
    if (!app()) return true;
    // Another file in the library's place, or written over it, is looked at first: a whole
    // library (a copy put back) is taken, any other file found unusable.
    bool opened = false;
    if (!m_opening && OpenFileNowInPlace(&opened, true) && opened) return true;
    return !RefuseWriteIntoUnusable();
}

bool LibraryWindow::RefuseWriteIntoUnusable() {
    const App* a = app();
    if (!a || !a->LibraryUnusable()) return false;
    ReportUnreadLibrary(UnusableLibraryError(), true, QStringLiteral("Nothing was done."));
    return true;
}

QVector<ShownRow> LibraryWindow::MarkedRows(unsigned marks) const {
    const ListBox* list = ListOnShow();
    const bool holdings = list == lbInvestments();
    QVector<ShownRow> rows;
    for (int r = 0; r < list->ListCount(); ++r)
        if (((marks & SelectedRows) && list->Selected(r)) || ((marks & CheckedRows) && list->CellCheck(r, 0)))
            rows << (holdings ? ShownHoldingRow(r) : ShownStockRow(r));
    return rows;
}

QVector<ShownRow> LibraryWindow::ViewRow() const {
    const int sel = libraryList()->SelectedIndex();
    if (sel < 1) return {};
    return {ShownSourceRow(sel)};
}

void LibraryWindow::ShowLibraryAsItIs() {
    // The side list's names, and the list on show, the view selected again by its tag.
    UpdatePortfolioList();
}

// An analysis window whose stock or holding was deleted no longer belongs to that row:
// SQLite gives a deleted ID to the next row added, and a save would write over it. Saved,
// such a window's study becomes a new stock. A window of another library file keeps its
// row there: its IDs are not this file's.
void LibraryWindow::ReleaseWindowsOfGoneRows() {
    auto gone = [this](const char* table, const QString& id) {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(QLatin1String(table)));
        q.addBindValue(id);
        // A row that cannot be read is not taken for gone.
        return ExecOneRow(q) && !q.isValid();
    };
    for (QWidget* t : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<ssWindow*>(t);
        if (!w) continue;
        if (const QString id = w->Row.FileID(); !id.isEmpty() && gone("Stocks", id)) w->Row.LetGoOfStock();
        if (const QString id = w->Row.lbinvestID(); !id.isEmpty() && gone("Investments", id)) w->Row.LetGoOfHolding();
    }
}

// ---------------------------------------------------------------------------------
// Toolbar


// ---------------------------------------------------------------------------------
// Printing


ListBox* LibraryWindow::ListOnShow() const {
    return lbInvestments()->Visible() ? lbInvestments() : StockLibrary();
}

QVector<qint64> LibraryWindow::FigureRowsOnShow() const {
    QVector<qint64> ids;
    if (lbInvestments()->Visible()) return ids;   // holdings show no worked-out figure
    const ListBox* list = StockLibrary();
    ids.reserve(list->ListCount());
    for (int r = 0; r < list->ListCount(); ++r) ids << list->CellTag(r, 0).toLongLong();
    return ids;
}

QString LibraryWindow::PrintTitle() const {
    const int sel = libraryList()->SelectedIndex();
    if (sel < 1 || sel >= libraryList()->ListCount()) return QStringLiteral("Stock Library");
    return QStringLiteral("Portfolio: ") + libraryList()->List(sel);
}

QString LibraryWindow::PrintTotal() const {
    // A hidden total (a portfolio worth 0) prints no line.
    return lbInvestments()->Visible() && stPortTotal()->Visible() ? stPortTotal()->Text() : QString();
}

// ---------------------------------------------------------------------------------
// Menus

void LibraryWindow::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileExportDatabase"), [this] { return _FileExportDatabase_Action(); });
    AddMenuHandler(QStringLiteral("FileExportSSG"), [this] { return _FileExportSSG_Action(); });
    AddMenuHandler(QStringLiteral("FileImportDatabase"), [this] { return _FileImportDatabase_Action(); });
    AddMenuHandler(QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
    AddMenuHandler(QStringLiteral("HelpEmailVelkoSoftware"), [this] { return _HelpEmailVelkoSoftware_Action(); });
    AddMenuHandler(QStringLiteral("HelpARBHelp"), [this] { return _HelpARBHelp_Action(); });
    AddMenuHandler(QStringLiteral("ImportSSG"), [this] { return _ImportSSG_Action(); });
    AddMenuHandler(QStringLiteral("NewPortfolio"), [this] { return _NewPortfolio_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintPage"), [this] { return _FilePrintPage_Action(); });
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    // The toolbar's other commands, in the Library menu (New Portfolio is in the File menu).
    static constexpr std::pair<const char*, const char*> kToolbarItems[] = {
        {"LibraryAnalysis", "Analysis"},           {"LibraryComparison", "CAR"},
        {"LibraryReview", "PAR"},                  {"LibraryUpdateQuotes", "Quotes"},
        {"LibraryUpdateData", "UpdateData"},       {"LibraryNewInvestment", "Investment"},
        {"LibraryDeletePortfolio", "DeletePortfolio"}, {"LibraryDeleteInvestments", "DeleteInvestments"},
        {"LibraryDeleteStock", "DeleteStock"},     {"LibraryWeb", "Web"},
        {"LibraryNews", "News"}};
    for (const auto& [item, button] : kToolbarItems)
        AddToolbarCommand(QString::fromLatin1(item), LibraryToolbar1(), QString::fromLatin1(button));
}

MenuItem* LibraryWindow::MenuItemNamed(const QString& name) const { return menu()->FindItem(name); }

void LibraryWindow::Event_EnableMenuItems() {
    auto set = [this](const char* name, bool on) {
        if (MenuItem* item = MenuItemNamed(QString::fromLatin1(name))) item->SetEnabled(on);
    };
    set("SaveToLibrary", false);
    const bool checked = AnyChecked(StockLibrary());
    set("FileExportSSG", checked);
    set("FileSaveAs", checked);
    EnableLibraryCommands();
    // Copy, Cut and Clear follow the search field's selection while it has the focus.
    if (SearchField* search = DWSearchField1()) search->Event_EnableMenuItems();
}

void LibraryWindow::EnableLibraryCommands() {
    if (MenuItem* item = MenuItemNamed(QStringLiteral("FileExportDatabase"))) item->SetEnabled(AnyChecked(StockLibrary()));
}

bool LibraryWindow::_NewPortfolio_Action() {
    NewPortfolio();
    return true;
}

bool LibraryWindow::_FilePrintPage_Action() {
    PrintLibrary();
    return true;
}

bool LibraryWindow::_HelpARBHelp_Action() {
    if (App* a = app()) a->_HelpARBHelp_Action();
    return true;
}

QString LibraryWindow::SupportMailURL() {
    const QString version = QString::number(App::MajorVersion) + u'.' + QString::number(App::MinorVersion) + u'.' +
                            QString::number(App::BugVersion);
    return QStringLiteral("mailto: Velko Software <support@velkosoftware.com>?Subject=[ARB]Help with ARB ") + version +
           QStringLiteral(" for Macintosh&body=Describe your problem here.");
}

bool LibraryWindow::_HelpEmailVelkoSoftware_Action() {
    ShowURL(SupportMailURL());
    return true;
}
