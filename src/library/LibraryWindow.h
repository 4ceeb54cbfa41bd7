#pragma once
// The stock library window: the program's home window. A side list chooses the view (the
// whole library, a portfolio or an investment portfolio); the stock list or the holdings
// table shows it, filtered by the search field; the toolbar and the menus act on it.

#include "analysis/SSGData.h"
#include "app/Database.h"
#include "app/ElasticWindow.h"
#include "library/Holdings.h"
#include "library/LibraryFreeData.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class BevelButton;
class Canvas;
class Graphics;
class HTTPSocket;
class Label;
class LibraryListbox;
class LibraryToolbar;
class ListBox;
class MenuItem;
class ProgressWheel;
class QMimeData;
class QTimer;
class SearchField;
class ssWindow;
class StudyFigures;
class TextField;
class Timer;
namespace library {
struct ShownRow;
struct StoredStock;
}
class ToolItem;

class LibraryWindow : public ElasticWindow {
    Q_OBJECT
public:
    LibraryWindow();
    ~LibraryWindow() override;

    // The one column of free text in the stock and holdings lists, on screen and on paper:
    // the name, which may be shortened; the others show whole.
    static constexpr int kNameColumn = 1;

    // ---- Properties ----
    QVector<QStringList> CARdata;   // SSG lines of the comparison's stocks (up to five)
    QString Description;
    QString Notes;
    QVector<QStringList> PARdata;   // SSG lines of every stock of the last review
    QStringList ssgdata;
    QString PrinterSettings;
    bool StockListRowSelected = false;
    bool PortListGotFocus() const { return m_portListGotFocus; }

    // ---- Members ----
    Canvas* Canvas1() const;
    ListBox* lbInvestments() const;
    ListBox* StockLibrary() const;
    Canvas* CheckButton() const;
    BevelButton* FetchSSGButton() const;   // the control named "FetchSSG"
    ProgressWheel* ProgressWheel1() const;
    TextField* efTickerSymbol() const;
    Label* SearchStatus() const;
    ListBox* Matchlist() const;
    SearchField* DWSearchField1() const;
    Label* STworking() const;
    LibraryListbox* libraryList() const;
    HTTPSocket* HttpStockData() const;
    HTTPSocket* QuoteUpdateSocket() const;
    Label* stBottomStatus() const;
    LibraryToolbar* LibraryToolbar1() const;
    Timer* TimerSaveFile() const;
    Timer* TimerWindows() const;
    Timer* TimerToolbar() const;
    Label* stPortTotal() const;
    Timer* TimerSaveFreeData() const;

    // ---- Window events ----
    void Event_Open() override;
    void Event_Resized() override;
    void Event_Activate() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_EnableMenuItems() override;
    // The program ends: a print and the quotes still being written are finished at once.
    void Event_Close() override;

    // ---- Refreshing ----
    // `done`, when a command has just written to the library, says what it wrote: a list that
    // cannot be read back then tells that first (UnreadAfterWritingText). False when the list
    // could not be read and keeps the rows it showed.
    bool UpdateLibraryList(const QString& done = QString());
    // Works out, once, each row the library holds as an older library stored it (a data set
    // as a service sent it, or a text whose forecast high is not its row's): its study goes
    // through the one working out every new row has, and the row is stored whole, so that the
    // list, the review and the comparison show what a window on it shows. The user's inputs
    // stay; a row that already agrees, a row open in an analysis window (its save stores it
    // worked out) and a row whose text is no study (IsStoredStudy) are left as they are.
    // Called when the library opens and when a library file is imported (rows read in later,
    // another program's, are queued as they are read), it only queues the rows: they are
    // worked out a few at a time while the window answers, each step committed by itself,
    // with the progress wheel and "Working, please wait..." on show. A
    // row keeps its list cells until its turn; a stop keeps every step done, and the next
    // opening goes on with the rest. Neither the queueing nor a step waits for another
    // program's lock on the library: what meets one is tried again after a pause.
    void WorkOutOlderRows();
    // Rows are still queued to be worked out, or wait to be queued (another program held the
    // library locked when they were to be read).
    bool WorkingOutRows() const { return m_workOutToQueue || !m_workOutQueue.isEmpty() || !m_workOutPending.isEmpty(); }
    // Runs `then` once those of the rows that are queued are worked out, ahead of the other
    // rows: at once when none of them is. A library file opened meanwhile drops it.
    void WhenWorkedOut(const QVector<qint64>& ids, std::function<void()> then);
    // How the work-out meets another program's lock on the library, the one failure that
    // clears by itself: the failed step is undone and tried again after a pause that doubles
    // from `firstPauseMs` up to `longestPauseMs`. A library still locked `giveUpMs` after the
    // first of those failures ends the run. A minute outlasts another program's save or a
    // backup copy holding the file; a pause of at most 4 s takes the work up again soon after.
    // Any other failure (a file that may not be written, a full disk, an I/O error) ends the
    // run at the first refused read or write. Either way the user is told once, and the rows
    // left are listed as stored and queued again at the next opening of the file.
    struct WorkOutRetry {
        int firstPauseMs = 250;
        int longestPauseMs = 4000;
        int giveUpMs = 60000;
    };
    void SetWorkOutRetry(const WorkOutRetry& retry) { m_workOutRetry = retry; }
    // The side list as the library holds it, and the list on show refreshed: in place while
    // the view selected is still there (its search and the rows' marks kept), else the
    // whole library. `done`, when a command has just written to the library, says what it
    // wrote: should the side list, or the list its selection refills, not read back, that is
    // told first.
    void UpdatePortfolioList(const QString& done = QString());
    void DisplayPortfolio(const QString& portfolioId);
    // Stock views: the rows given; holdings view: the holdings given. `inPlace`: the list
    // shows the same view, search and library as before and keeps what the user set on the
    // rows still there (ListBox::UpdateRows); else it is filled anew.
    void PopulateListBox(const QVector<const library::StockRow*>& rows, bool inPlace = false);
    void PopulateListBox(const QVector<library::HoldingCells>& holdings, const QVector<qint64>& holdingIds,
                         const QVector<QVariant>& stockIds, bool inPlace = false);
    static QString EscapeSQLData(const QString& text);

    // ---- Portfolios ----
    void NewPortfolio();
    void NewInvestment();
    bool AddStocktoPort(const QString& portfolioId, const QString& stockId);
    bool AddStocktoInvest(const QString& investTag, const QString& stockId);
    // Adds the stock to the portfolio or, for a tag ending in "i", the investment
    // portfolio the side-list tag names. False, once said why, when it was not added.
    bool AddStocktoTarget(const QString& tag, const QString& stockId);
    // A study stored as a new library stock and, when `tag` names a portfolio or an
    // investment portfolio of the side list, as its member: both in one step, or neither and
    // the user told why. The stocks counted again; the new ID in *newId.
    bool StoreNewStock(const ssg::StoredStudy& study, const QString& tag, qint64* newId);
    // The same with the portfolio's row as the side list showed it: the stock is added only
    // while both still hold what was shown.
    bool AddShownToTarget(const library::ShownRow& target, const library::ShownRow& stock);
    bool StoreNewStock(const ssg::StoredStudy& study, const library::ShownRow* into, qint64* newId);
    // Rows named by ID or tag are taken as the lists show them (ShownStocksOf and the others).
    void DeleteSSGfromPortfolio(const QString& portfolioId, const QString& stockId);
    void DeleteSSGfromInvest(const QString& investId, const QString& holdingId);
    void DeleteSSGRecord(const QString& stockId);
    // The same for many rows at once.
    void DeleteSSGsfromPortfolio(const QString& portfolioId, const QVector<qint64>& stockIds);
    void DeleteSSGsfromInvest(const QString& investId, const QVector<qint64>& holdingIds);
    void DeleteSSGRecords(const QVector<qint64>& stockIds);
    void DeleteInvestPort(const QString& investTag);
    // The deletions and removals of rows as the lists showed them: each in one step that
    // first checks every row still holds what was shown, and writes nothing when one does not.
    void RemoveShownFromPortfolio(const library::ShownRow& portfolio, const QVector<library::ShownRow>& stocks);
    void RemoveShownHoldings(const library::ShownRow& invest, const QVector<library::ShownRow>& holdings);
    void DeleteShownStocks(const QVector<library::ShownRow>& stocks);
    void DeleteShownInvestPort(const library::ShownRow& invest);
    void DeleteShownPortfolio(const library::ShownRow& portfolio);

    // ---- What the user saw ----
    // A row as the lists show it: a row of the stock list, a holding of the holdings table
    // (its name as stored, not as it is being typed), a row of the side list (its name as the
    // library last gave it).
    library::ShownRow ShownStockRow(int row) const;
    library::ShownRow ShownHoldingRow(int row) const;
    library::ShownRow ShownSourceRow(int sideRow) const;
    // The same by ID or side-list tag, for callers that name a row so: as the list on show
    // shows it; a row it does not show is unseen (named by its ID alone).
    QVector<library::ShownRow> ShownStocksOf(const QVector<qint64>& ids) const;
    QVector<library::ShownRow> ShownHoldingsOf(const QVector<qint64>& ids) const;
    library::ShownRow ShownSourceOf(const QString& tag) const;
    // The question of a deletion or removal, naming the stocks: "Are you sure you want to
    // delete the 3 selected stocks AAA (Alpha), ... from your library?".
    static QString DeleteQuestion(const QString& verb, const QStringList& stocks, const QString& from);
    // Whether the rows still hold what the list shows, read now (for a command that only reads
    // them); when one does not, the user hears it as ReportRefusedWrite tells it.
    bool StillOnShow(const QVector<library::ShownRow>& rows, const QString& notDone);
    // A write that failed: the database's error, or, where rows no longer held what the list
    // showed (`changed`), what was not done, which rows changed, and the lists shown again as
    // the library holds them now.
    void ReportFailedWrite(const QSqlError& err, const QStringList& changed, const QString& notDone);
    void ShowLibraryAsItIs();
    // Whether another connection (another program, another copy of this one) wrote to the
    // library since the lists showed it, or another file was put in its place (as a sync tool
    // writes: a new file renamed over the old); if so the lists show the library as it is now,
    // from the file now at its path. Asked when the window becomes active and before a study
    // is saved; another program's lock is not waited for. `tellUnread` false (before a save): a
    // library that cannot be read is not told here, as what the save does tells it.
    bool ShowWritesOfOthers(bool tellUnread = true);
    // Before a command acts on what the lists show, written meanwhile by another: true when
    // the rows it acts on (`acted`: the checked or selected rows, the portfolio or holding it
    // names, the view it files into) still hold what the lists show, the lists then shown as
    // the library holds them now, what the user set on the rows kept; a change to any other
    // row refuses nothing. Else, or when another file was put in the library's place, the
    // lists show the library as it is now, the user is told that nothing was done (and which
    // of those rows changed), and false. A command that `Writes` is refused, and told why
    // in one box, while the library is found unusable (App::LibraryUnusable), before it
    // asks or sends anything.
    enum class Acting { Reads, Writes };
    bool ListsAsShown(const QVector<library::ShownRow>& acted, Acting acting = Acting::Reads);
    // Whether a command that writes may go on: false, once the user is told that nothing was
    // done, while the library is found unusable, another file put in its place or written over
    // it included (OpenFileNowInPlace looks first). For commands that need not look at the lists.
    bool LibraryTakesWrites();
    // The rows of the list on show a command takes: its selected rows, its checked rows, or
    // both, top to bottom.
    enum Marks : unsigned { SelectedRows = 1, CheckedRows = 2 };
    QVector<library::ShownRow> MarkedRows(unsigned marks) const;
    // The portfolio or investment portfolio selected in the side list; none for the library.
    QVector<library::ShownRow> ViewRow() const;
    static QString ChangedSinceShown(const QStringList& changed);
    void DeleteStocksFromLibrary() {}

    // ---- Printing ----
    // Prints the list on show over pages (the list printer comes with the printing work),
    // once the rows it shows are worked out (WhenWorkedOut).
    void PrintLibrary();
    // What a printout of the list on show carries: the list, its title and its total line.
    ListBox* ListOnShow() const;
    // The stock IDs of the rows of the list on show that hold worked-out figures, in list
    // order: every row of the stock list, none of the holdings table.
    QVector<qint64> FigureRowsOnShow() const;
    QString PrintTitle() const;
    QString PrintTotal() const;

    // ---- Menus ----
    void AddMenuHandlers();
    bool _NewPortfolio_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _HelpARBHelp_Action();
    bool _HelpEmailVelkoSoftware_Action();
    // The support e-mail address the Help menu opens.
    static QString SupportMailURL();
    MenuItem* MenuItemNamed(const QString& name) const;
    // The library's own items that act from every window, as the list allows them now.
    void EnableLibraryCommands();

    // ---- Handlers of the stock list ----
    void StockLibrary_Open();
    bool StockLibrary_CellBackgroundPaint(Graphics& g, int row, int column);
    bool StockLibrary_CellTextPaint(Graphics& g, int row, int column, int x, int y);
    bool StockLibrary_HeaderPressed(int column);
    void StockLibrary_MouseMove(int x, int y);
    bool StockLibrary_CellClick(int row, int column, int x, int y);
    void StockLibrary_CellAction(int row, int column);
    void StockLibrary_GotFocus();
    void StockLibrary_LostFocus();
    bool StockLibrary_KeyDown(const QString& key);
    bool StockLibrary_DragRow(QMimeData* item, QImage& picture, int row);
    void StockLibrary_DoubleClick();
    bool CheckButton_MouseDown(int x, int y);
    void CheckButton_MouseUp(int x, int y);
    void CheckButton_MouseExit();
    bool CheckButton_KeyDown(const QString& key);
    // The check-all button's press: clears every check of the list on show when one is
    // checked, otherwise checks every row.
    void CheckOrClearAll();
    void TimerToolbar_Action();

    // ---- Handlers of the holdings table ----
    void lbInvestments_Open();
    bool lbInvestments_CellBackgroundPaint(Graphics& g, int row, int column);
    bool lbInvestments_CellTextPaint(Graphics& g, int row, int column, int x, int y);
    bool lbInvestments_HeaderPressed(int column);
    bool lbInvestments_CellClick(int row, int column, int x, int y);
    void lbInvestments_CellAction(int row, int column);
    bool lbInvestments_CellKeyDown(int row, int column, const QString& key);
    void lbInvestments_GotFocus();
    void lbInvestments_LostFocus();
    bool lbInvestments_KeyDown(const QString& key);
    bool lbInvestments_DragRow(QMimeData* item, QImage& picture, int row);
    void lbInvestments_DoubleClick();
    void CalculateInvestPort();

    // ---- Handlers of the search field ----
    void DWSearchField1_TextChanged(const QString& text);
    void DWSearchField1_SearchAborted();
    bool DWSearchField1_SearchMenuOpened();

    // ---- Handlers of the side list ----
    void libraryList_Open();
    void libraryList_Change();
    void libraryList_RowTextChanged(int row);
    bool libraryList_KeyDown(const QString& key);
    void libraryList_DropObject(const QMimeData* item, int action);
    bool libraryList_DragOver(int x, int y, const QMimeData* item, int action);
    void libraryList_Resized(int delta);

    // ---- Opening stored stocks (LibraryCommands.cpp) ----
    // The stored SSG text of a row, setting Description and Notes from it (the whole row in
    // *stock when asked). A row that does not exist shows the not-found message and gives
    // *found false and an empty text.
    QString OpenSSGdata(const QString& id, bool* found = nullptr, library::StoredStock* stock = nullptr);
    static QStringList ParseSSGdata(const QString& text);
    QString FetchProjectionType(const QString& id);
    // Analysis windows bound to a row of this library that is gone let go of it.
    void ReleaseWindowsOfGoneRows();
    // A new analysis window bound to the library row (and holding, when given), filled,
    // shown and listed in the Window menu. Null when the row does not exist.
    // The study shows as its row does in the list (RowStudy), at the newer of the row's and
    // the holding's price.
    ssWindow* OpenLibraryStock(const QString& id, const QString& holdingId = QString());
    // The review and the comparison of the checked stocks of the list on show.
    void OpenPARdata();
    void OpenCARdata();
    void ParsePARdata(const QString& text, int stock);
    // The stock IDs of the checked rows of the list on show, in list order; a holding whose
    // stock was deleted names none (-1).
    QVector<qint64> CheckedStockIds() const;
    // The studies of these stocks as their rows show them (RowStudy), in their order, at most
    // `most` of them, into *studies; a stock that is gone gets the not-found message and no
    // place. False, after one message saying why, when the library cannot be read.
    bool ReadStoredStudies(const QVector<qint64>& ids, int most, QVector<QStringList>* studies);
    void ParseCARdata(const QString& text, int stock);

    // ---- Toolbar ----
    void LibraryToolbar1_Action(ToolItem* item);
    void LibraryToolbar1_Open();
    void OpenAnalysis();
    void DeletePortfolioCommand();
    void DeleteInvestmentsCommand();
    void DeleteStockCommand();
    // Commands whose work lives with the online and web windows.
    void RequestQuotes();
    void BatchUpdateSSGdata();
    void OpenWebBrowser();
    void OpenNewsReader();

    // ---- .ssg files and library files (LibraryCommands.cpp) ----
    bool _ImportSSG_Action();
    // Stores an .ssg file as a new library row (its ID in *newId), a member of the portfolio
    // or investment portfolio `tag` names when given; false when nothing was stored: the
    // file is no regular file, cannot be read or holds no study, or the library refused it.
    bool ImportSSGFile(const QString& path, qint64* newId = nullptr, const QString& tag = QString());
    void Event_DropObject(const QStringList& paths);
    bool _FileExportSSG_Action();
    bool _FileSaveAs_Action();
    void SaveSSGfile(const QString& id);
    bool _FileExportDatabase_Action();
    bool _FileImportDatabase_Action();
    void ExportDatabase();
    void ImportDataBase();
    // Positions of the items the window switches.
    enum ToolbarItem { TbDeletePortfolio = 2, TbDeleteInvestments = 3, TbDeleteStock = 5, TbQuotes = 11, TbUpdateData = 12 };
    void SetToolbarItem(int position, bool enabled);
    // Delete Stock, Update $ and Update Data as the check marks of the list on show allow.
    void RefreshCheckItems();

    // ---- Free data for a new stock (LibraryFreeData.cpp) ----
    // The Fetch command with free data: fetches the ticker field's stock, or, while a fetch
    // is still collecting its pages, queues it to start once that one is saved.
    void FetchFreeData();
    // Sends the page requests of a new fetch; null when it stopped (no ticker, no network,
    // or the stock already stored was linked to the selected portfolio instead).
    std::shared_ptr<FreeDataFetch> FetchData(const QString& ticker);
    // Stores the pending fetch's lines as a new stock (TimerSaveFreeData's action).
    void TimerSaveFreeData_Action();
    // The same with the quarterly lines tidied and this program's version stamped in.
    void TimerSaveFile_Action();
    // A money text as a number: "$1,234.50" is 1234.5, text without digits 0.
    static double MoneyToDouble(const QString& text);
    // A new Stocks row from the lines, joined to the side-list row `target` (a portfolio's
    // tag, an investment portfolio's tag ending in "i", or "" for none).
    // `targetName`: the target's name as the side list showed it when the fetch began (none:
    // as it shows it now).
    bool SaveDatatoDatabase(const QStringList& lines, const QString& target, const QString& targetName = QString());
    std::shared_ptr<FreeDataFetch> PendingFreeData() const { return m_freeFetch; }
    QStringList QueuedFreeData() const { return m_freeQueue; }
    // The platform's check of the network connection; tests replace it.
    std::function<bool()> NetworkAvailable;

    // ---- Downloads (LibraryOnline.cpp) ----
    // "Update $": one quote request for the checked rows of the list on show.
    void UpdateQuotes();
    // Each answer's quotes are written in steps while the window answers (an answer that
    // comes meanwhile waits its turn); a short one is written when this returns.
    void QuoteUpdateSocket_PageReceived(const QString& content, int httpStatus = 200);
    // An answer's quotes are still being written, or wait to be.
    bool WritingQuotes() const { return m_quoteRun != nullptr; }
    // At most this many rows written a step (0: as many as a frame, or for stocks a write,
    // holds): for tests that act between steps.
    void SetQuoteStepRows(int most) { m_quoteStepRows = most; }
    void FetchSSG();
    void LinkToSSGinLibrary();
    // An answer with an error status is no data set, whatever it holds.
    void HttpStockData_PageReceived(const QString& content, int httpStatus = 200);
    void HttpStockData_Error(int code);
    void FetchSSG_Action();
    void FetchSSG_GotFocus();
    void efTickerSymbol_GotFocus();
    void efTickerSymbol_TextChange();
    bool efTickerSymbol_KeyDown(const QString& key);
    bool Matchlist_CellClick(int row, int column, int x, int y);
    bool Matchlist_KeyDown(const QString& key);
    bool Matchlist_CellBackgroundPaint(Graphics& g, int row, int column);
    void Matchlist_MouseMove(int x, int y);
    void Matchlist_MouseExit();
    // How many matches the list shows at its present height.
    int MatchRowLimit() const;
    // Fills the list with the matches of the ticker's text, as many as its height gives; a
    // match named by `kept` stays on show and highlighted (see the definition).
    void FillMatches(const QString& kept);
    int m_matchRowLimit = 0;   // the row limit the match list was last filled with

    // Drag formats of the two lists: a stock row carries its ID, a holding its ticker.
    static const QString StockDragFormat;
    static const QString HoldingDragFormat;
    // Beside a stock row's ID: its ticker and company as the list showed them, a line each.
    static const QString StockShownFormat;

private:
    static QStringList ssgEmpty();
    void CreateControls();
    void ApplyStoredSize();
    // The side list's selected row: -1/0 library, else its tag.
    enum class View { Library, Portfolio, Investment };
    View CurrentView(qint64* id = nullptr) const;
    // Selects row i of the side list and shows it selected even when it was the kept index;
    // quietly: without the refill of its Change.
    void SelectSourceRow(int i, bool quietly = false);
    // The side list's row of a view, -1 when none.
    int SourceRowOf(View view, qint64 id) const;
    // Rename in place and the portfolio delete items as the side list's row i allows.
    void ApplySourceRow(int i);
    bool AnyChecked(ListBox* list) const;
    // `done` says what was deleted or removed, told first should the list not read back.
    void AfterDeletion(const QString& done);
    // The refill of UpdateLibraryList; false with the error, the list untouched, when the
    // library cannot be read.
    bool RefillList(QSqlError* err);
    int DoubleClickedRow(const ListBox* list);
    QVector<library::HoldingCells> HoldingRows() const;
    void WriteHoldingRows(const QVector<library::HoldingCells>& rows);
    void ShowTotal(const library::HoldingsTotal& t);
    // Puts the holding's stored fields back into its row (after a refused or failed edit).
    void ShowStoredHolding(int row);
    // The stored fields of the holdings on show, by holding ID, as last read or written.
    QHash<qint64, library::HoldingCells> m_storedHoldings;
    // The side list's names, by row tag, as the library last gave them.
    QHash<QString, QString> m_sourceNames;
    // What the command refilling the lists through UpdatePortfolioList wrote, while it does.
    QString m_written;
    bool m_unreadTold = true;   // false while a refresh leaves a library it cannot read untold
    void ReportDatabaseError(const QSqlError& e);
    void NotInThisBuild(const char* what) const;
    void HookUpOnline();
    void StartFetch();
    void ChooseMatch(const QString& symbol);
    // One quote answer on its way to the list on show: the rows it updates, in the answer's
    // order, and what their cells will read once it is stored.
    struct QuoteUpdate {
        // A row of the list (-1: not on show now), the stock's or holding's ID and the ticker
        // the list showed when the answer came, and its quote.
        struct Row { int row; QString price, date; QVariant id; QString ticker; library::ShownRow shown; };
        QVector<Row> apply;
        QHash<int, QStringList> cells;   // by row: every cell of it
        QStringList changed;             // rows skipped: no longer what the list shows (RowChange)
        QSqlError error;
        QStringList& rowCells(const ListBox* list, int row);
    };
    bool WriteHoldingQuotes(QuoteUpdate& u);
    // A stock's quote worked out from its row as read, to be written with the others worked
    // out before it while the row still reads so.
    struct StockQuote {
        qsizetype index = 0;   // in QuoteRun::rows
        QVariantList read;     // the row's columns it was worked out from, as read
        // False for a text that is no study, which is left as it is stored: the quote is its
        // price alone.
        bool study = true;
        QString text;          // its study at the new price
        ssg::RowFigures figures;
        QVector<QPair<int, QString>> cells;   // the list row's cells it changes: column, text
        bool workedOut = true;                // a study's row as written (RowWorkedOut)
    };
    // An answer's quotes written while the window answers, with the progress wheel and
    // "Working, please wait..." on show; what the answer tells comes once the last is written.
    // Holdings go a few rows at a time, each step committed by itself; stocks are worked out
    // a frame at a time and written together once worth a commit, each shown once stored.
    struct AnswerReading;
    struct QuoteRun {
        bool holdings = false;
        std::shared_ptr<AnswerReading> reading;   // the answer, while it is read and matched
        QVector<QuoteUpdate::Row> rows;           // then its quotes to write, in its order
        qsizetype next = 0;   // the first not written (holdings) or worked out (stocks) yet
        std::function<void(const QStringList& changed)> tell;
        QStringList changed;                     // rows that took none: no longer what the list showed
        QSet<qint64> deleted;                    // rows the user deleted here since the answer came
        std::unique_ptr<StudyFigures> studies;   // one hidden window for the run
        qint64 rowNs = 0;                        // a row's time in the last rows written or worked out
        bool wrote = false;                      // any row stored
        QVector<StockQuote> batch;     // stocks worked out, not written yet
        QString stamp;                 // where the library stood when the first of them was read
        QVector<qsizetype> again;      // stocks whose rows changed before their write: worked out anew first
        qint64 readNs = 0;             // the batch's reads, all together
        qint64 writeNs = 0;            // a stock's share of the last write, with its commit and showing
        // The stocks' pages read for a batch stay at hand until its write.
        std::shared_ptr<RoomInPageCache> pageCache;
    };
    std::unique_ptr<QuoteRun> m_quoteRun;
    QTimer* m_quoteTimer = nullptr;
    int m_quoteStepRows = 0;
    // Answers that came while one was written: each is read once the one before is written.
    QVector<QPair<QString, int>> m_quoteAnswers;
    bool m_quoteAtOnce = false;   // the program ends: no step's limit
    void StartQuoteRun(bool holdings, const std::shared_ptr<AnswerReading>& reading);
    void WriteQuoteStep();
    // Reads and matches the next part of the answer; true once it is all read and matched.
    bool ReadQuoteAnswer();
    // The row of the list that shows the quote's stock or holding now (-1: none), kept in it.
    int QuoteRowNow(QuoteUpdate::Row& r, QHash<qint64, int>& rowOfId) const;
    bool WriteHoldingQuoteStep(const QElapsedTimer& clock, QSqlError* failed);
    // Stocks worked out while the step's frame lasts, until the batch is ready to write.
    bool WorkOutStockQuotes(const QElapsedTimer& clock, QSqlError* failed);
    // The batch is ready: the last stocks, or as many as a write may hold the window for.
    bool StockQuotesReady() const;
    // How long writing the batch and `more` stocks would take, at the pace of the last write.
    qint64 StockQuotesWriteNs(qsizetype more) const;
    bool WriteStockQuotes(QSqlError* failed);
    void NextQuoteAnswer();
    // Ends the run; `failed`: the step that could not be written, told with the stocks left.
    void EndQuoteRun(const QSqlError& failed = QSqlError());
    // Stocks (or holdings) deleted in this window: their quotes, still to write, are not.
    void DeletedDuringQuotes(bool holdings, const QVector<library::ShownRow>& rows);
    // The wheel and the label gone, unless a download, the work-out or a quote update still
    // shows them.
    void HideProgressWhenIdle();

    bool m_portListGotFocus = false;
    bool m_ignoreSourceChange = false;
    bool m_quietSearch = false;   // a search text put back: no refill
    // The view whose rows the list shows: that of the last refill that could read them.
    View m_shownView = View::Library;
    qint64 m_shownId = 0;
    // The search and the library (connection and file) of that refill: a refill of the same
    // changes the list's rows in place.
    QString m_shownSearch, m_shownLibrary;
    // What the lists were read from: the count of other connections' writes (PRAGMA
    // data_version) before the stock list's and the side list's last reading, and the library
    // file (its identity at its path) of the connection.
    qint64 m_listVersion = -1, m_sideVersion = -1;
    QString m_stampedLibrary;
    quint64 m_libraryDevice = 0, m_libraryInode = 0;
    // The count of other connections' writes at which the file was last found to hold the
    // library (at its opening, or looked at since: OpenFileNowInPlace).
    qint64 m_judgedVersion = -1;
    // PRAGMA data_version; -1 when it cannot be read (without `waitForLock`, at once while
    // another program holds the library locked).
    qint64 DataVersion(bool waitForLock = true);
    void NoteLibraryFile();
    // Whether the library was written on another connection since the lists were read;
    // without `waitForLock`, false at once while another program holds it locked.
    bool OthersWrote(bool waitForLock);
    // Another file at the library's path, or another file's bytes written over the library in
    // place (a copy onto it, a cut to nothing: looked at once another connection's write shows,
    // WhyNoLongerTheLibrary): a whole library is opened and taken as the library (*opened),
    // anything else finds the library in use unusable (told by the caller); false when the
    // file is still the library the lists were read from. A library found unusable takes a
    // copy put back over it as well. Without `waitForLock`, another program's lock is not
    // waited for: the file is looked at the next time.
    bool OpenFileNowInPlace(bool* opened, bool waitForLock);
    // While the library is found unusable, tells a command that would write so in one box,
    // and true; the file at its path is not looked at again here (OpenFileNowInPlace is).
    bool RefuseWriteIntoUnusable();
    bool m_opening = false;
    library::StockRowCache m_cache;
    // The rows' refresh (RefillList, DisplayPortfolio): the rows read in that are not worked
    // out are queued.
    bool RefreshRows(QSqlError* err);
    // Queues the kept rows that are not worked out and were not queued as they are stored;
    // `opening` (the library opened, a file imported): those a run gave up on too.
    void QueueRowsNotWorkedOut(bool opening);
    // Rows queued in this session, each with the digest of the stored row queued: not again
    // while it is stored so, whatever it gave.
    QHash<qint64, quint64> m_workedOut;
    QSet<qint64> m_workOutGivenUp;   // left by a run that could not write the library
    quint64 m_workOutGeneration = 0;   // the kept rows' Generation when they were last looked at
    QString m_workedOutFile;    // the library file they are rows of
    // The work-out of older rows (LibraryWorkOut.cpp): the rows still to do in their order,
    // the commands waiting for some of them, and one hidden window for the whole run.
    QVector<qint64> m_workOutQueue;
    struct WaitingCommand {
        QSet<qint64> ids;
        std::function<void()> then;
    };
    QVector<WaitingCommand> m_waitingCommands;
    std::unique_ptr<StudyFigures> m_studies;
    // Rows worked out and not yet written, with the ChangeStamp from before they were read:
    // a library written meanwhile has them read again.
    struct PendingRow {
        ssg::StoredStudy study;
        library::StockRowCache::Rewritten figures;
        QByteArray stored;   // the row's SSG as read, when it is not UTF-8: its lines keep their bytes
    };
    QVector<PendingRow> m_workOutPending;
    QString m_workOutStamp;
    qint64 m_workOutPendingNs = 0;   // the time their working out took
    qint64 m_workOutRowNs = 0;       // that of the last row worked out
    QTimer* m_workOutTimer = nullptr;
    QTimer* WorkOutTimer();   // made at the first use
    bool m_inWorkOutStep = false;
    bool m_workOutResort = false;   // a figure of the sorted column changed
    WorkOutRetry m_workOutRetry;
    int m_workOutPauseMs = 0;               // after the last failed step; 0 once one succeeds
    QElapsedTimer m_workOutFailingSince;    // the first of the steps failed in a row
    bool m_workOutToQueue = false;          // the rows to queue could not be read: tried again
    std::shared_ptr<RoomInPageCache> m_workOutPageCache;   // while rows are worked out
    // The room in the page cache that Update $ and the work-out share while either runs: it is
    // set back once neither does.
    std::weak_ptr<RoomInPageCache> m_pageCacheRoom;
    std::shared_ptr<RoomInPageCache> PageCacheRoom();
    // The pause before the next try of a step that failed, longer after each failure.
    int NextWorkOutPause();
    // Forgets the queue and the rows done when the library file is not the one they are of.
    void ForgetWorkOutOfOtherFile();
    void WorkOutNextRows();
    // Writes the rows pending in one transaction; false when they could not be written now
    // (with `retry`, the timer is set for the next try).
    bool WriteWorkedOutRows(bool retry = true);
    // Whether a waiting command has all the rows it still waits for among those pending.
    bool PendingRowsReadyACommand() const;
    // Runs the commands that wait for no row any more; false when there were none.
    bool RunReadyCommands();
    // A step that could not read or write: tried again after a pause while another program
    // holds the library locked, else the run given up.
    void WorkOutStepFailed(const QSqlError& failed);
    // The rows still queued or worked out and unwritten, left for the next opening of the file.
    void GiveUpQueuedRows();
    // Ends the run; `message`, when given, is shown before the commands waiting for rows run.
    void EndWorkOut(const QString& message = QString(), const QString& details = QString());
    // The stock list's cells of rows just worked out, sorted again when its sorted column
    // changed.
    void ShowWorkedOutRows(const QVector<library::StockRowCache::Rewritten>& rows);
    // Each page's reader says whether the page gave the fetch anything.
    using FreePageReader = bool (LibraryWindow::*)(FreeDataFetch&, const QString&);
    void SendFreeDataRequest(const std::shared_ptr<FreeDataFetch>& fetch, const char* socket, const QString& page,
                             const QString& url, FreePageReader read);
    bool ReadFreeQuote(FreeDataFetch& f, const QString& page);
    bool ReadFreeSummary(FreeDataFetch& f, const QString& page);
    bool ReadFreeCashFlow(FreeDataFetch& f, const QString& page);
    bool ReadFreeIncome(FreeDataFetch& f, const QString& page);
    bool ReadFreePriceHistory(FreeDataFetch& f, const QString& page);
    bool ReadFreeBookValues(FreeDataFetch& f, const QString& page);
    bool ReadFreeHighlights(FreeDataFetch& f, const QString& page);
    bool ReadFreeQuarter(FreeDataFetch& f, const QString& page);
    // The fetch's one message after its stock is stored: a quote not taken or taken without
    // its range, the pages that gave nothing, and what the stored stock holds and lacks.
    void TellStoredFreeData(const FreeDataFetch& f);
    std::shared_ptr<FreeDataFetch> m_freeFetch;   // the fetch collecting its pages
    QStringList m_freeQueue;                      // tickers waiting for it

    QString m_fetchTicker;   // the ticker of the SSG download under way
};
