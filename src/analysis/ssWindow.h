#pragma once
// The analysis window: one open SSG study. It carries the document (`ssgdata`) with its
// bookkeeping, the graph and evaluation state that several pages and the printouts share,
// the roll-forward buffers, and every control of its form, reached through one accessor
// per control name.
//
// Where the code lives (one file per subsystem, so each owner edits one file):
//   ssWindow.cpp                 construction, Layout/CreateControls, accessors
//   ssWindow_formA.cpp           form table, first half (steps 0-4)
//   ssWindow_formB.cpp           form table, second half (steps 5-10)
//   ssWindow_formB_handlers.cpp  every handler of the controls the second half creates,
//                                except the window-level members below
//   ssWindow_members.cpp         window-level members: context menus, magnifier, timers
//   ssWindow_doc.cpp             document lines, files, library saving, add year/quarter
//   ssWindow_eval.cpp            sections 2 to 5
//   ssWindow_graph.cpp           semi-log graph, graph data and interaction, data graphs
//   ssWindow_pert.cpp            quarterly performance tables and plots
//   ssWindow_shell.cpp           window events, menus, toolbar, page changes, data entry
//   ssWindow_online.cpp          online data
//   ssWindow_print.cpp           printing

#include "analysis/FieldEntry.h"
#include "analysis/SSGData.h"
#include "app/ElasticWindow.h"
#include "evaluation/Preferred.h"
#include "framework/Graphics.h"

#include <QByteArray>
#include <array>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

class MenuItem;
class Control;
class TabPanel;
class ListBox;
class Canvas;
class ElasticCanvas;
class Label;
class TextField;
class TextArea;
class Separator;
class PopupMenu;
class PushButton;
class BevelButton;
class RadioButton;
class CheckBox;
class GroupBox;
class ProgressWheel;
class HTTPSocket;
class Timer;
class Rectangle;
class RoundRectangle;
class ContextualMenu;
class GraphCanvas;
class ARBtoolbar;
class ToolItem;
class SSGgraph;
class PRTgraph;
class DataSet;
class PrinterSetup;
struct SemiLogInput;
struct DataGraphChart;

namespace form { struct Control; }
namespace online { struct PageResult; }
namespace library { struct RowState; }

// The second half of the form, defined with its table.
extern const form::Control kFormB[];
extern const int kFormBCount;

class ssWindow;

// Whether the document differs from what was last saved. Setting it keeps the leading "*"
// of the window's title in step, so the mark shows exactly when closing would ask to save.
class ChangeMark {
public:
    explicit ChangeMark(ssWindow* w) : m_window(w) {}
    ChangeMark(const ChangeMark&) = delete;
    ChangeMark& operator=(const ChangeMark&) = delete;
    operator bool() const { return m_on; }
    ChangeMark& operator=(bool on);

private:
    ssWindow* m_window;
    bool m_on = false;
};

// The library rows a study is stored in: for each library file it was opened from or saved
// to, the Stocks.ID of its stock there, the Investments.ID of the holding it was opened from
// and the row as the window last read or saved it. The IDs are that file's own: in another
// library the same numbers name other stocks and holdings, or none. So the rows are asked of
// the library in use, and answer with the IDs of its file only.
class LibraryRow {
public:
    LibraryRow() = default;
    // The stock `stockId` of the library in use, opened from its holding `holdingId` (none
    // when empty), as the window read it.
    static LibraryRow InUse(const QString& stockId, const QString& holdingId = QString(),
                            std::shared_ptr<const library::RowState> asRead = nullptr);
    // The library file in use, as rows name it (App::LibraryInUse).
    static QString LibraryInUse();

    // The stock's and the holding's IDs in the library in use; empty when the study has none
    // there (no row, one let go of, or rows of other library files only).
    QString FileID() const;
    QString lbinvestID() const;
    // The row in the library in use as the window last read or saved it; null when unknown.
    const library::RowState* AsRead() const;
    // The study has no stock in the library in use but one in another library file: a save
    // writes over no row of the one in use, and adds the study there as a new stock.
    bool IsElsewhere() const;
    // The library file of the stock elsewhere the study was last stored in, and whether it was
    // opened from a holding there.
    QString File() const;
    bool OfHolding() const;
    // No stock and no holding anywhere: a save adds a stock, wherever the library is.
    bool IsNone() const;
    // The study's stock in the library in use is now `stockId` (a stock just added): what the
    // window held there before is let go of, its rows in other library files stay.
    void TakeInUse(const QString& stockId);
    // The row in the library in use as just read or saved.
    void Read(std::shared_ptr<const library::RowState> state);
    // The stock or the holding in the library in use was deleted, or holds another's now:
    // SQLite gives a deleted ID to the next row added, which the row no longer names.
    void LetGoOfStock();
    void LetGoOfHolding();

private:
    struct Place {
        QString file, stock, holding;
        std::shared_ptr<const library::RowState> asRead;
    };
    QVector<Place> m_places;   // the one stored in last at the end
    const Place* PlaceInUse() const;
    Place* PlaceInUse();
    const Place* LastElsewhere() const;
};

// What an analysis window holds of the study in it besides its lines and its controls:
// figures worked out from it, the graph and pictures drawn of it, its undo copies, what was
// downloaded for it and the requests still coming for it. A study that comes in puts all of
// it back at once (a value of this type), as the form's controls go back, so a member added
// here is covered without being listed anywhere. What belongs to the window instead (its
// size, the user's choices of zoning, projection and scale, its page setup, the holders it
// draws the graphs in, though not the figures in them) stays in ssWindow.

struct StudyMembers {
    QString website;
    // The price shown was typed here since the study came or was last saved to the library:
    // it is the user's, and no quote or data set the user did not ask for replaces it.
    bool PriceTyped = false;
    // The name an entry of the price field keeps PriceTyped under: a refused one puts it back.
    static inline const QString PriceTypedKept = QStringLiteral("PriceTyped");
    // The name an entry keeps the window's mark of changes under: a refused one puts it back.
    static inline const QString ChangedKept = QStringLiteral("TextHasChanged");

    // ---- The price chart ----
    Picture Image;
    QString ImageSymbol;        // the chart form of the ticker Image is the chart of
    QString PriceChartPath;     // the chart file of the last chart request
    QString PriceChartSymbol;   // the chart form of the ticker of the last chart request

    // ---- Quarters after the fiscal year, roll-forward and undo ----
    qint32 numQtrs = 0;
    bool plotqtrs = false;
    QVector<double> QTRdata = QVector<double>(5, 0.0);   // 0..4
    QString NextQTR;
    QString NextQTRyy;
    bool QuarterAdded = false;
    bool YearAdded = false;
    ssg::LineCopy QuarterUndoLines;   // the quarterly lines and line 255 before Add 1 Quarter
    QString RevertQuarter;
    ssg::LineCopy YearUndoLines;      // the year blocks and line 94 before Add 1 Year
    QVector<bool> YearUndoDontPlot;   // the omitted years before Add 1 Year

    // ---- The semi-log graph and the chart pages ----
    bool GraphDrawn = false;          // ThePlot's picture is a drawing of this study's graph
    bool yearclicked = false;
    QVector<bool> DontPlot = QVector<bool>(16, false);       // 0..15, years 1..10
    QVector<bool> cashDontPlot = QVector<bool>(11, false);   // 0..10
    QString PretaxPlotSymbol;
    double lastepsplotted = 0;
    float lastyearnumplotted = 0;
    float ProjEPS = 0;                // the projected EPS of the last printed front page
    double ProjSales = 0;
    QVector<qint32> ClickZoneX1 = QVector<qint32>(11, 0);   // 0..10
    QVector<qint32> ClickZoneX2 = QVector<qint32>(11, 0);
    QVector<qint32> ClickZoneY1 = QVector<qint32>(11, 0);
    QVector<qint32> ClickZoneY2 = QVector<qint32>(11, 0);
    std::shared_ptr<DataSet> SelectedSet;
    QString LastName;
    qint32 ClickedCellRow = 0;
    qint32 ClickedCellColumn = 0;
    Picture mypic;

    // ---- Evaluation results ----
    double BuyZone = 0;
    double HoldZone = 0;
    bool ZonesComputed = false;   // false without a selected low price or a forecast high: no zones to show or print
    double zoning = 0;            // zone width of the last zoning (a third or a quarter of the range)
    std::optional<double> pr5YrYield;   // the average five-year yield of the last run; none when it had none
    double Trend1 = 0, Trend2 = 0, Trend3 = 0;
    QString salesarrow, capitalarrow, debtarrow;
    bool highpechange = false;
    bool lowpechange = false;
    bool highepschange = false;
    bool lowepschange = false;

    // ---- Requests for the study ----
    QString SSGFetchTicker;   // the ticker the data service was last asked for
    // The ticker of the study as it came into the window or was last saved: a data set
    // fetched for it again is a re-download of this stock, not another stock's study.
    QString StudyTicker;
    // A free-data fetch: the pages still to come (socket and the page's name), and those
    // that could not be read. The wheel spins until the last one has come; then one
    // message names what could not be read.
    QHash<const HTTPSocket*, QString> FreeDataPending;
    QStringList FreeDataUnread;
    QString FreeDataQuoteRefused;   // why the fetch's quote was not taken, told with the rest
    QString FreeDataQuoteWithoutRange;   // the fetch's quote came without its 52-week range: said with the rest
    // The price the study held when the fetch began: the fetch's quote is weighed against it,
    // not against the date the fetch's own company page gives the study.
    ssg::PriceQuote FreeDataPriceBefore;
    QString FreeDataTicker;
    bool FreeDataAfresh = false;   // the fetch started the study afresh: another stock's
    bool DescriptionAskedByUser = false;
    bool QuoteAskedByUser = false;   // the quote on its way was asked for with the toolbar's button

    // The preferred procedure's worksheet, as last worked out for the study; none before.
    std::optional<evaluation::PreferredWorksheet> PreferredSheet;
    // The ratio (new shares, old shares) last confirmed in the Stock Split dialog for the
    // study, which the dialog shows again; none before the first split or after a Cancel.
    std::optional<std::pair<QString, QString>> SplitRatio;

protected:
    qint32 Chartselected = 0;
    float preferred = 0;
    qint32 Prefyears = 0;
};

class ssWindow : public ElasticWindow, public StudyMembers {
    Q_OBJECT
public:
    ssWindow();
    ~ssWindow() override;

    // ---- The document and its bookkeeping ----
    QStringList ssgdata;              // 539 elements, element i = line i (0 unused, 538 spare)
    // The lines of a new window before any study came in (what its controls' Open events
    // wrote), recorded with its form state.
    QStringList NewWindowLines;
    bool SSGdataLoaded = false;
    ChangeMark TextHasChanged{this};
    QString Document;                 // path of the .ssg file; empty for none
    // Where the study is stored in the libraries (its FileID and lbinvestID, with their file,
    // and the row as the window last read it, so that its save tells what was changed there
    // since): saves, closes, deletions in the library and the library work-out all go by it.
    LibraryRow Row;
    void RememberLibraryRow();        // reads the row in the library in use into Row
    // The window opened on a library row: the refresh after opening is for such a window.
    bool OpenedFromLibrary = false;
    qint32 ProjectionType = 0;        // 0 Last FY, 1 Last QTR, 2 trend line, 3 last 4 QTR EPS

    QStringList MonthDays;            // 0..13

    // ---- The graph holders, reused from study to study with their pictures; ThePlot's
    // figures are emptied for each (whether its picture is of the study in the window is
    // StudyMembers::GraphDrawn) ----
    std::shared_ptr<SSGgraph> ThePlot;
    std::shared_ptr<PRTgraph> PRTgraph1, PRTgraph2;   // quarterly plot holders
    // The drawing of the study's semi-log graph; null before the graph of the study in the
    // window is drawn, and while the study has no graph to draw.
    const Picture* StudyGraph() const;
    // The study has what its graph needs: a fiscal year and EPS of more than two years.
    bool StudyHasGraph() const;

    // ---- The window's own choices for the graph (the study's are in StudyMembers) ----
    qint32 ExtraCycles = 0;
    qint32 sScaleFactor = 0;
    qint32 pScaleFactor = 0;
    qint32 cScaleFactor = 0;

    // ---- Printing and the window's controls ----
    QString PrinterSettings;
    bool mousegrid = false;

protected:
    QString ZoningType;               // "Normal" or "25"

public:
    // ---- The form ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();
    void _CreateControls4();
    void _CreateControls5();
    void _CreateControls6();
    void _CreateControls7();
    void _CreateControls8();
    void _CreateControls9();
    void _CreateControls10();

    // Event bindings: those of the first half here, the second half's with its handlers,
    // the window-level members' with theirs. Each runs once, after every control exists.
    void BindFormA();
    void BindFormB();
    void BindMembers();
    // The controls' Open events, in form order, once the whole form is bound.
    void OpenControlsA();
    void OpenControlsB();
    void OpenMembers();

    // ---- Control accessors (names compare case-insensitively; null when absent) ----
    TabPanel* TabPanel1() const;
    ListBox* ssGrid() const;
    Canvas* Canvas7() const;
    Label* StaticText27() const;
    Label* StaticText87() const;
    Label* stAvePE() const;
    Label* stCurrentPE() const;
    Label* StaticText4() const;
    Label* StaticText5() const;
    Label* stAveLowPrice() const;
    Label* stAveHighPE() const;
    Label* stAveLowPE() const;
    Label* stAvePayout() const;
    Label* stTotalLow() const;
    Label* w1() const;
    Label* w2() const;
    Label* stTotalHigh() const;
    ListBox* lbSection2() const;
    TextField* efTickerSymbol() const;
    TextField* efCompanyName() const;
    TextField* efTotCap() const;
    TextField* efDebt() const;
    TextField* efCapital() const;
    TextField* efIndustry() const;
    TextField* efCurrentPrice() const;
    TextField* efYearHigh() const;
    TextField* efYearLow() const;
    TextField* efPrefAuth() const;
    TextField* efPrefIssued() const;
    TextField* efCommonAuth() const;
    TextField* efPrefDiv() const;
    TextField* efFiscalYear() const;
    TextField* efQtrEnds() const;
    ListBox* lbQTRdata() const;
    ListBox* lbAnnualData() const;
    TextField* efPreparer() const;
    Label* StaticText7() const;
    Label* StaticText8() const;
    Label* stexchange() const;
    Label* StaticText9() const;
    Label* StaticText10() const;
    Label* StaticText11() const;
    Label* StaticText12() const;
    Separator* Separator1() const;
    Label* StaticText14() const;
    Label* StaticText15() const;
    TextField* EstSalesGrowth() const;
    TextField* EstEPSGrowth() const;
    Label* StaticText21() const;
    Label* StaticText22() const;
    Label* StaticText23() const;
    Label* StaticText25() const;
    Label* StaticText26() const;
    Separator* Separator2() const;
    Canvas* plotCanv() const;
    ListBox* Data() const;
    Label* GraphTitle() const;
    Label* HistoricalEPS() const;
    Label* stEstimatedSales() const;
    Label* stEstimatedEPS() const;
    Label* stPresentPrice() const;
    Label* StaticText3() const;
    Label* st52weekHigh() const;
    Label* st52WeekLow() const;
    Rectangle* Rectangle2() const;
    Label* stLowAvePE() const;
    Label* StaticText37() const;
    Label* StaticText38() const;
    TextField* efCalcLow() const;
    Label* stAveLow() const;
    TextField* efAveLowPrice() const;
    Label* stSevereLow() const;
    TextField* efSevereLow() const;
    Label* stDivSupport() const;
    Label* stSelectedLow() const;
    TextField* efAveLowPE() const;
    TextField* efLowEPS() const;
    TextField* efLowPrice() const;
    TextField* efDivSupport() const;
    RadioButton* RadioButton1(int index) const;
    Label* stEvalZones() const;
    Label* StaticText30() const;
    Label* StaticTextB() const;
    Rectangle* Rectangle5() const;
    TextField* efHighPrice() const;
    Label* StaticText32() const;
    TextField* efAveHighPE() const;
    TextField* efProjEPS() const;
    Label* StaticText33() const;
    Label* StaticText34() const;
    Label* StaticTextD() const;
    Rectangle* Rectangle3() const;
    Label* stBuyZone() const;
    Label* stHoldZone() const;
    Label* stSellZone() const;
    Label* stzoning() const;
    Label* stZoningType() const;
    Label* StaticTextC() const;
    Rectangle* Rectangle4() const;
    Label* StaticText45() const;
    Separator* Separator3() const;
    Label* stHighPrice() const;
    Label* stCurrentPrice() const;
    Label* StaticText47() const;
    Label* stCurrentPrice2() const;
    Separator* Separator11() const;
    Label* stLowPrice() const;
    Separator* Separator12() const;
    Label* StaticText50() const;
    Label* StaticText51() const;
    Label* stUpDown() const;
    Separator* Separator4() const;
    Separator* Separator10() const;
    Label* StaticText48() const;
    Label* StaticTextA() const;
    Label* StaticText53() const;
    Label* StaticText54() const;
    Label* StaticText55() const;
    Label* StaticText60() const;
    Label* stACEestimate() const;
    Label* stCurrentRatio() const;
    Label* stprojratio() const;
    PopupMenu* pmExchange() const;
    PopupMenu* pmDataSource() const;
    Label* StaticText61() const;
    Label* stCurrentYield() const;
    Label* st5YrYield() const;
    Label* stAppreciation() const;
    ListBox* lbQtrPRT() const;
    TextField* SalesHeader() const;
    TextField* PretaxHeader() const;
    TextField* EPSheader() const;
    ListBox* lbYrPRT() const;
    TextField* EditField1() const;
    TextField* EditField2() const;
    TextField* EditField3() const;
    Label* StaticText29() const;
    Label* StaticText31() const;
    TextField* EditField4() const;
    Label* stCashFlow() const;
    Label* stPretax() const;
    Label* stSaleslegend() const;
    Label* stEPSlegend() const;
    Separator* Separator7() const;
    Separator* Separator6() const;
    Label* stEditData() const;
    PushButton* pbFetchSSG() const;
    ProgressWheel* progresswheel2() const;
    Label* stEarnings() const;
    Label* stReturn() const;
    GroupBox* GroupBox1() const;
    Label* StaticText36() const;
    Label* HistoricalSales() const;
    Label* StaticText62() const;
    Label* StaticText67() const;
    Label* StaticText68() const;
    ListBox* lbPRTdata() const;
    Label* StaticText44() const;
    Label* stCoName() const;
    BevelButton* BevelButton1() const;
    BevelButton* bbPrintReports() const;
    Canvas* Canvas1() const;
    BevelButton* BevelButton2() const;
    Canvas* Canvas2() const;
    BevelButton* BevelButton3() const;
    Canvas* Canvas3() const;
    Label* StaticText71() const;
    Canvas* Canvas4() const;
    Label* StaticText72() const;
    BevelButton* BevelButton4() const;
    Label* StaticText73() const;
    Canvas* Canvas5() const;
    BevelButton* BevelButton5() const;
    Label* stpreferred() const;
    Label* StaticText75() const;
    TextArea* efDescription() const;
    Label* stPrefGrowthRate() const;
    PushButton* pbFreeData() const;
    TextField* efSector() const;
    Label* StaticText79() const;
    Canvas* Canvas6() const;
    Label* StaticText69() const;
    Label* StaticText74() const;
    Label* StaticText70() const;
    Label* StaticText81() const;
    Label* stDate() const;
    Label* stSPstrength() const;
    Canvas* GraphPlus() const;
    Canvas* GraphMinus() const;
    Label* StaticText39() const;
    Canvas* SalesPlus() const;
    Canvas* SalesMinus() const;
    Label* StaticText40() const;
    Canvas* PretaxPlus() const;
    Canvas* PretaxMinus() const;
    Label* StaticText42() const;
    Canvas* CashPlus() const;
    Canvas* CashMinus() const;
    Label* StaticText43() const;
    GroupBox* GroupBox5() const;
    RadioButton* rbprojection(int index) const;
    Label* StaticText41() const;
    Label* StaticText88() const;
    CheckBox* cbperformanceimage() const;
    GraphCanvas* GraphCanvas1() const;
    ListBox* series() const;
    Canvas* GraphInfo() const;
    Label* StaticText89() const;
    ListBox* lbExtended() const;
    Label* StaticText63() const;
    GraphCanvas* GraphCanvasprt2() const;
    GraphCanvas* GraphCanvasprt1() const;
    ListBox* ChartListbox() const;
    Label* stPEG() const;
    Label* stProjPEG() const;
    Label* stAveHighPrice() const;
    Label* stPriceVariant() const;
    TextField* efPriceVariant() const;
    TextField* efQuoteDate() const;
    Label* StaticText76() const;
    Label* StaticText2() const;
    Label* StaticText90() const;
    Label* stRecommendation() const;
    Label* StaticText52() const;
    Label* stRelValue() const;
    Label* stProjRV() const;
    Label* stPriceTarget() const;
    Label* stAveTotReturn() const;
    Label* stHeader1() const;
    Label* stHeader2() const;
    Label* stAveYield() const;
    Label* stAveYield1() const;
    Separator* Separator5() const;
    Label* stAveReturn() const;
    Label* stPAR() const;
    Label* stYieldLabel() const;
    Label* stAppLabel() const;
    Label* stRtnLabel() const;
    Separator* Separator13() const;
    GroupBox* GroupBox4() const;
    Label* StaticText13() const;
    Label* StaticText16() const;
    Label* StaticText17() const;
    Label* StaticText18() const;
    Label* StaticText19() const;
    Label* StaticText20() const;
    TextField* efCommonIssued() const;
    Canvas* RefreshDescrip() const;
    ProgressWheel* progresswheel3() const;
    Label* StaticText82() const;
    TextField* efDividend() const;
    Label* StaticText91() const;
    RoundRectangle* rectAvePayout() const;
    TextField* efAvePayout() const;
    Label* stAvePayoutLabel() const;
    Canvas* closewidgetcanvas() const;
    TextField* efACEestimate() const;
    Label* StaticText83() const;
    Label* StaticText92() const;
    Canvas* bt5yrYield() const;
    TextField* efInsider() const;
    Label* StaticText1() const;
    TextField* efInst() const;
    Label* StaticText93() const;
    Label* StaticText94() const;
    Label* stInstOwnership() const;
    ListBox* lbPosition() const;
    Label* StaticText95() const;
    TextField* efBeta() const;
    Label* StaticText96() const;
    TextField* efSIC() const;
    Label* StaticText97() const;
    Label* StaticText64() const;
    ListBox* lbmonthly() const;
    Label* StaticText65() const;
    Label* stSalesR2() const;
    Label* stEPSr2() const;
    Label* stSusGrowth() const;
    Canvas* cPriceChart() const;
    TextField* efDiluted() const;
    Label* StaticText86() const;
    TextArea* efNotes() const;
    ListBox* Matchlist() const;
    TextField* efSourceDate() const;
    ListBox* lbLastQuarter() const;
    HTTPSocket* HTTPquote() const;
    HTTPSocket* HTTPannounce() const;
    HTTPSocket* HTTPSocket4() const;
    HTTPSocket* HTTPMSN() const;
    Canvas* SmallGraph() const;
    HTTPSocket* PriceChartSocket() const;
    HTTPSocket* HistoricalQuotes() const;
    HTTPSocket* HTTPmsnDescrip() const;
    HTTPSocket* HTTPmsnQTR() const;
    HTTPSocket* HTTPBookValue() const;
    ListBox* values() const;
    ListBox* seriesprt2() const;
    ListBox* valuesprt2() const;
    ContextualMenu* ContextualMenu1() const;
    ContextualMenu* ContextualMenu2() const;
    ContextualMenu* ContextualMenu3() const;
    ContextualMenu* ContextualMenu4() const;
    HTTPSocket* HTTPmsnCash() const;
    HTTPSocket* HTTPMSNincome() const;
    HTTPSocket* HTTPmsnLastqtr() const;
    HTTPSocket* HTTPmsnAnalyst() const;
    HTTPSocket* HttpStockData() const;
    Timer* TimerForWindow() const;
    ARBtoolbar* ARBtoolbar1() const;
    Timer* TimerProgressWheel() const;
    HTTPSocket* HTTPauSocket() const;
    ElasticCanvas* cPriceCharthover() const;
    Timer* GetDescription() const;
    HTTPSocket* HTTPmsnDividends() const;
    // ---- Menu-item accessors: the item of that name in the window's menu bar ----
    MenuItem* HelpMenu() const;
    MenuItem* HelpCheckforUpdates() const;
    MenuItem* HelpEmailVelkoSoftware() const;
    MenuItem* HelpVelkoWebsite() const;
    MenuItem* HelpARBHelp() const;
    MenuItem* WindowMenu() const;
    MenuItem* AnalysisMenu() const;
    MenuItem* WeightedEPS() const;
    MenuItem* DataZoning() const;
    MenuItem* ViewMenu() const;
    MenuItem* ProjectionTrend() const;
    MenuItem* ProjectionQTR() const;
    MenuItem* ProjectionEPS() const;
    MenuItem* UntitledSeparator0() const;
    MenuItem* ViewScaleCashFlowDown() const;
    MenuItem* ViewScaleCashFlowUp() const;
    MenuItem* ViewScaleSalesDown() const;
    MenuItem* ViewScaleSalesUp() const;
    MenuItem* ViewScalePretaxDown() const;
    MenuItem* ViewScalePretaxUp() const;
    MenuItem* UntitledSeparator() const;
    MenuItem* ViewContractChart() const;
    MenuItem* ViewExpandChart() const;
    MenuItem* DataMenu() const;
    MenuItem* HelpStockQuote() const;
    MenuItem* DataStockSplit() const;
    MenuItem* UntitledSeparator2() const;
    MenuItem* DataUndoAdd1Yr() const;
    MenuItem* DataUndoAdd1Qtr() const;
    MenuItem* UntitledSeparator1() const;
    MenuItem* DataAdd1Year() const;
    MenuItem* DataAdd1Quarter() const;
    MenuItem* UntitledMenu0() const;
    MenuItem* Preferences() const;
    MenuItem* EditClear() const;
    MenuItem* EditPaste() const;
    MenuItem* EditCopy() const;
    MenuItem* EditCut() const;
    MenuItem* UntitledMenu1() const;
    MenuItem* EditUndo() const;
    MenuItem* UntitledMenu2() const;
    MenuItem* FileQuit() const;
    MenuItem* FilePrintBoth() const;
    MenuItem* FilePrintPage() const;
    MenuItem* FilePageSetup() const;
    MenuItem* UntitledSeparator6() const;
    MenuItem* FileExportDatabase() const;
    MenuItem* FileImportDatabase() const;
    MenuItem* UntitledSeparator7() const;
    MenuItem* FileSaveAs() const;
    MenuItem* FileExportSSG() const;
    MenuItem* ImportSSG() const;
    MenuItem* UntitledSeparator5() const;
    MenuItem* SaveToLibrary() const;
    MenuItem* FileClose() const;
    MenuItem* UntitledSeparator4() const;
    MenuItem* FileImportSSG() const;
    MenuItem* NewPortfolio() const;
    MenuItem* FileNew() const;
    MenuItem* UntitledSeparator3() const;
    MenuItem* FileAboutArbelo() const;
    // ---- Menu handlers (true: handled) ----
    void AddMenuHandlers();
    bool _DataAdd1Quarter_Action();
    bool _DataAdd1Year_Action();
    bool _DataStockSplit_Action();
    bool _DataUndoAdd1Qtr_Action();
    bool _DataUndoAdd1Yr_Action();
    bool _DataZoning_Action();
    bool _EditCopy_Action();
    bool _FileClose_Action();
    bool _FileExportSSG_Action();
    bool _FileImportSSG_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintBoth_Action();
    bool _FilePrintPage_Action();
    bool _FileSaveAs_Action();
    bool _HelpVelkoWebsite_Action();
    bool _HelpEmailVelkoSoftware_Action();
    bool _HelpARBHelp_Action();
    bool _HelpStockQuote_Action();
    bool _ProjectionEPS_Action();
    bool _ProjectionQTR_Action();
    bool _ProjectionTrend_Action();
    bool _SaveToLibrary_Action();
    bool _ViewContractChart_Action();
    bool _ViewExpandChart_Action();
    bool _ViewScaleCashFlowDown_Action();
    bool _ViewScaleCashFlowUp_Action();
    bool _ViewScalePretaxDown_Action();
    bool _ViewScalePretaxUp_Action();
    bool _ViewScaleSalesDown_Action();
    bool _ViewScaleSalesUp_Action();
    bool _WeightedEPS_Action();
    // ---- Window events ----
    void Event_Activate() override;
    bool Event_CancelClose(bool appQuitting) override;   // true keeps the window open
    void Event_DropObject(const QString& path, int action);
    void Event_EnableMenuItems() override;
    void Event_Moved();
    void Event_Open() override;
    void Event_Resized() override;

    // ---- Methods ----
    void AddaQuarter();
    void AddaYear();
    // The annual grid into its lines: the edited cell (row -1: none) and any cell that shows
    // something other than its line; other lines keep their stored values.
    void AnnualtoSSGdata(int editedRow = -1, int editedColumn = -1);
    void CalculateRV();
    void ChangeTitle();
    void CompleteSection3();
    void CreateGraph();
    void DataToGraphListBox();
    QString EscapeSQLdata(const QString& text);
    void ExtraQTRs();
    void FillExtended();
    void FillPlot();
    void FillQrtlyPRTtable();
    void FillQuarterlyResultBox();
    void FillSection2();
    void FillSection3();
    float GetPrefRate();
    void GetPriceChart();
    void GraphData();
    void Hotzones();
    // `fileName`: the name of the file the handed-over document came from, for the title of a
    // study that names no company.
    void Loaddata(const QString& fileName = QString());
    void LoadSSG();
    // The study's own average P/Es and projected EPS into their fields, over what section 3 worked out.
    void ShowStudysOwnFigures();
    double Log10(double value);
    void OpenFile(const QString& fileName = QString());
    void ParseSSGdata(const QString& text);
    void PlotCanvasPRT1();
    void PlotCanvasPRT2();
    void PlotSemiLog();
    // Stores the Position grid's edited cell into its line.
    void PositionToSSG(int row, int column);
    void PreferredProcedure();
    void PrintCompanyData();
    void PrintDataGraph(Graphics& g, PrinterSetup& setup);
    void PrintPerformancePageImage(Graphics& g, PrinterSetup& setup);
    // The quarterly grid into its lines by the same rule.
    void QuarterlyToSSGdata(int editedRow = -1, int editedColumn = -1);
    void RefreshCanv(qint32 x, qint32 y, qint32 width, qint32 height);
    void SaveFile(bool askForFile);
    void SaveSSGtoLibrary();
    // At a save: a newer price in the row or holding comes into the window, and a study
    // changed in the row since the window read it is replaced only when the user says so
    // (false: the user kept it, and nothing is saved).
    bool TakeRowChanges(const library::RowState& now);
    // At a save of a study whose row is in another library file: says where the study goes
    // (a new stock of the library in use); false when the user keeps it unsaved.
    bool AgreeToNewStockHere();
    // Whether the row, as it is now, still holds the window's stock: its ticker (or, without
    // one, its company) is the study's (StudyTicker) or the one the window last read there.
    bool RowHoldsStudy(const library::RowState& now) const;
    // At a save of a study whose row now holds another stock (the library file replaced or
    // changed since the window read it): says so and that the study goes in as a new stock;
    // false when the user keeps it unsaved.
    bool AgreeToNewStockInPlaceOf(const library::RowState& now);
    // The study as a message names it: its company, else its ticker, else "This stock".
    QString StudyNameForMessages() const;
    // A quote as it came: its price and date and the 52-week range (lines 96, 97) with them.
    struct Quote {
        ssg::PriceQuote price;
        QString high, low;
    };
    void TakeQuote(const Quote& quote);
    void SSGdataToAnnual();
    void SSGdataToCompany();
    void ShowDebtShare();                        // efCapital from the debt and total capitalisation fields
    void SSGdatatoLastQuarter();
    void SSGdataToQtrPRT();
    void SSGdataToQuarterly();
    void SSGdataToYrPRT();
    void SSGtoPosition();
    void UpdateQuote();

protected:
    void Print2Pages();
    void PrintBack(Graphics& g, PrinterSetup& setup);
    void PrintGraph(Graphics& g, PrinterSetup& setup);
    void Printing();
    void PrintPerformanceReport();
    QString SP(qint32 count);

private:
    void AveHighPE();
    void AveLowPe();
    void AvePEratio();
    // The omissions and P/E exclusions the lines store into DontPlot and the ssGrid marks.
    void RestoreExclusions();
    void SSGdataToMonthly();
    // The refill shared by a loaded document and a data-service answer.
    void SSGdataToGridsAndGraph();
    void SSGdataToQuartersAndPRT();

    void CreateSteps(int first, int last);

    // The entries in progress: the field whose change by the user is about to be handled,
    // and the text a grid's cell held when its edit began.
    void WatchEntries();
    TextField* m_fieldEdited = nullptr;
    struct CellEntry {
        const ListBox* list = nullptr;
        int row = -1, column = -1;
        QString text;
    } m_cellEntry;

public:
    // ---- Control event handlers ----
    // First half of the form (bodies in the subsystem files named above):
    void TabPanel1_Change(TabPanel* sender);
    void ssGrid_MouseExit(ListBox* sender);
    void ssGrid_CellTextChange(ListBox* sender, int row, int column);
    void ssGrid_MouseEnter(ListBox* sender);
    void ssGrid_Open(ListBox* sender);
    bool ssGrid_SortColumn(ListBox* sender, int column);
    void ssGrid_MouseMove(ListBox* sender, int x, int y);
    bool ssGrid_CellClick(ListBox* sender, int row, int column, int x, int y);
    bool ssGrid_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y);
    bool ssGrid_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    void Canvas7_Paint(Canvas* sender, Graphics& g);
    void lbSection2_MouseExit(ListBox* sender);
    void lbSection2_MouseEnter(ListBox* sender);
    void lbSection2_MouseMove(ListBox* sender, int x, int y);
    bool lbSection2_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    bool lbSection2_SortColumn(ListBox* sender, int column);
    bool lbSection2_CellClick(ListBox* sender, int row, int column, int x, int y);
    void lbSection2_Open(ListBox* sender);
    bool efTickerSymbol_KeyDown(TextField* sender, const QString& key);
    void efTickerSymbol_TextChange(TextField* sender);
    void efTickerSymbol_LostFocus(TextField* sender);
    void efCompanyName_TextChange(TextField* sender);
    void efTotCap_LostFocus(TextField* sender);
    void efTotCap_TextChange(TextField* sender);
    void efDebt_LostFocus(TextField* sender);
    void efDebt_TextChange(TextField* sender);
    void efCapital_TextChange(TextField* sender);
    void efIndustry_TextChange(TextField* sender);
    void efIndustry_LostFocus(TextField* sender);
    void efCurrentPrice_LostFocus(TextField* sender);
    void efCurrentPrice_TextChange(TextField* sender);
    void efYearHigh_LostFocus(TextField* sender);
    void efYearHigh_TextChange(TextField* sender);
    void efYearLow_LostFocus(TextField* sender);
    void efYearLow_TextChange(TextField* sender);
    void efPrefAuth_LostFocus(TextField* sender);
    void efPrefIssued_TextChange(TextField* sender);
    void efCommonAuth_LostFocus(TextField* sender);
    void efPrefDiv_LostFocus(TextField* sender);
    void efFiscalYear_LostFocus(TextField* sender);
    bool RefuseFiscalYearEnd(TextField* field, const QString& date);
    void TakeFiscalYearEnd(const QString& month, const QString& date);
    bool efFiscalYear_KeyDown(TextField* sender, const QString& key);
    void efQtrEnds_LostFocus(TextField* sender);
    bool efQtrEnds_KeyDown(TextField* sender, const QString& key);
    void lbQTRdata_CellAction(ListBox* sender, int row, int column);
    void lbQTRdata_Open(ListBox* sender);
    bool lbQTRdata_CellKeyDown(ListBox* sender, int row, int column, const QString& key);
    bool lbQTRdata_SortColumn(ListBox* sender, int column);
    bool lbQTRdata_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    bool lbAnnualData_CellKeyDown(ListBox* sender, int row, int column, const QString& key);
    void lbAnnualData_CellAction(ListBox* sender, int row, int column);
    bool lbAnnualData_SortColumn(ListBox* sender, int column);
    void lbAnnualData_Open(ListBox* sender);
    bool lbAnnualData_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    void efPreparer_LostFocus(TextField* sender);
    void efPreparer_Open(TextField* sender);
    void efPreparer_TextChange(TextField* sender);
    void EstSalesGrowth_LostFocus(TextField* sender);
    void ShowPrefGrowthRate();
    QString ProjectionRate(const TextField* field, int line) const;
    bool EstSalesGrowth_KeyDown(TextField* sender, const QString& key);
    void EstEPSGrowth_LostFocus(TextField* sender);
    bool EstEPSGrowth_KeyDown(TextField* sender, const QString& key);
    void plotCanv_MouseExit(Canvas* sender);
    bool plotCanv_MouseDown(Canvas* sender, int x, int y);
    void plotCanv_MouseMove(Canvas* sender, int x, int y);
    void plotCanv_Paint(Canvas* sender, Graphics& g);
    void Data_Open(ListBox* sender);
    void efCalcLow_TextChange(TextField* sender);
    void efAveLowPE_Open(TextField* sender);
    bool efAveLowPE_MouseDown(TextField* sender, int x, int y);
    void efAveLowPE_MouseExit(TextField* sender);
    void efAveLowPE_MouseEnter(TextField* sender);
    void efAveLowPE_TextChange(TextField* sender);
    void efAveLowPE_LostFocus(TextField* sender);
    bool efAveLowPE_KeyDown(TextField* sender, const QString& key);
    void efLowEPS_MouseExit(TextField* sender);
    void efLowEPS_MouseEnter(TextField* sender);
    bool efLowEPS_MouseDown(TextField* sender, int x, int y);
    void efLowEPS_TextChange(TextField* sender);
    void efLowEPS_LostFocus(TextField* sender);
    bool efLowEPS_KeyDown(TextField* sender, const QString& key);
    bool efLowPrice_MouseDown(TextField* sender, int x, int y);
    void efLowPrice_MouseExit(TextField* sender);
    void efLowPrice_MouseEnter(TextField* sender);
    void efLowPrice_TextChange(TextField* sender);
    void efLowPrice_LostFocus(TextField* sender);
    bool efLowPrice_KeyDown(TextField* sender, const QString& key);
    void RadioButton1_Action(RadioButton* sender);
    // Block B's low-price candidates by the index of the RadioButton1 member that chooses
    // each: 1 efCalcLow, 2 efAveLowPrice, 3 efSevereLow, 4 efDivSupport, 5 efPriceVariant;
    // null for any other index.
    TextField* LowCandidate(int index) const;
    // After every change of candidate `index`'s text: its button can be chosen only while the
    // candidate is a low price (evaluation::LowPriceOf).
    void LowCandidate_TextChange(int index);
    void efHighPrice_TextChange(TextField* sender);
    void efHighPrice_LostFocus(TextField* sender);
    void efHighPrice_Open(TextField* sender);
    bool efAveHighPE_MouseDown(TextField* sender, int x, int y);
    void efAveHighPE_MouseExit(TextField* sender);
    void efAveHighPE_MouseEnter(TextField* sender);
    void efAveHighPE_TextChange(TextField* sender);
    void efAveHighPE_LostFocus(TextField* sender);
    void efAveHighPE_Open(TextField* sender);
    bool efAveHighPE_KeyDown(TextField* sender, const QString& key);
    bool efProjEPS_MouseDown(TextField* sender, int x, int y);
    void efProjEPS_MouseExit(TextField* sender);
    void efProjEPS_MouseEnter(TextField* sender);
    void efProjEPS_TextChange(TextField* sender);
    void efProjEPS_LostFocus(TextField* sender);
    bool efProjEPS_KeyDown(TextField* sender, const QString& key);
    void CommitProjectedEPS(TextField* field);
    // Why `eps` cannot be the study's projected EPS, or nothing when it can: the study keeps
    // only a projected EPS its graph's projection reaches.
    std::optional<evaluation::ProjectedEPSRefused> ProjectedEPSRefusal(double eps) const;
    bool EvaluateAnalysis();                     // the Analysis page's figures; false without line 94 (computed all the same)
    void ClearFigureLabels();                    // no placeholder captions before a computation
    void ShowNoZones();                          // the blank zoning lines of the zoning in effect
    void PrepareStoredStudy();                   // what both saves do before they store the study
    void ComputeStoredFigures();                 // what a save stores besides the lines as they are
    ssg::RowFigures StoredRowFigures() const;   // what a library row keeps beside the study
    // The lines and the row's figures as the library stores them, once worked out (a save
    // prepares them; a study without a window is worked out by StudyFigures).
    ssg::StoredStudy StudyAsStored() const;
    bool RequestsOff = false;                    // loading asks for no chart and no quote
    QString DocumentFileName;                    // the file the document came from, when it came from one
    void CommitPendingEntry();                   // a figure typed in the focused field, before a save or print
    // A figure typed into a field of the window, taken or refused by the one rule of typed
    // figures (entry::FigureRefusal) with the field's name and rule. A refused entry leaves the
    // window as it was before it: the field's text, every line the entry wrote, the marks it
    // set, whether the window has changes to save; and the user is told once. True when it
    // was refused; an entry that changed nothing never is.
    bool RefuseTyped(TextField* f);
    // The same for an entry refused for another reason: `refusal` says why.
    bool RefuseEntry(TextField* f, const QString& refusal);
    // The same for a cell of a data grid whose edit just ended, before anything is written,
    // by the rule its column (or row) declares: the cell shows again what it held when its
    // edit began. `name` names the cell.
    bool RefuseCell(ListBox* lb, int row, int column, const QString& name);
    // The cell shows again what it held when its edit began, or, for an edit that began
    // elsewhere, its grid shows its lines again.
    void ShowCellAsBefore(ListBox* lb, int row, int column);
    // How a cell of one of the window's grids takes a typed figure, as the table of typed
    // places declares it.
    static entry::FigureRule CellRule(const ListBox* lb, int row, int column);
    // The window's class as the table of typed places names it.
    static constexpr const char16_t* kWindowClass = u"ssWindow";
    // What a refusal calls a cell of a data grid: its column's heading and its row's label
    // ("The High Price of 2019"), or the row's number where the row has no label.
    static QString GridCellName(const ListBox* lb, int row, int column);
    // The Analysis page's fields that show figures worked out (the low-price candidates, the
    // debt's share) take a typed figure and refuse any other text, as every field does.
    void FigureField_LostFocus(TextField* sender);
    void pmExchange_Open(PopupMenu* sender);
    void pmExchange_Change(PopupMenu* sender);
    void pmDataSource_Open(PopupMenu* sender);
    void pmDataSource_Change(PopupMenu* sender);
    bool st5YrYield_MouseDown(Label* sender, int x, int y);
    void st5YrYield_MouseEnter(Label* sender);
    void st5YrYield_MouseExit(Label* sender);
    bool lbQtrPRT_MouseDown(ListBox* sender, int x, int y);
    void lbQtrPRT_Open(ListBox* sender);
    bool lbQtrPRT_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y);
    bool SalesHeader_MouseDown(TextField* sender, int x, int y);
    bool PretaxHeader_MouseDown(TextField* sender, int x, int y);
    bool EPSheader_MouseDown(TextField* sender, int x, int y);
    bool lbYrPRT_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    bool lbYrPRT_MouseDown(ListBox* sender, int x, int y);
    void lbYrPRT_Open(ListBox* sender);
    bool lbYrPRT_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y);
    bool EditField1_MouseDown(TextField* sender, int x, int y);
    bool EditField2_MouseDown(TextField* sender, int x, int y);
    bool EditField3_MouseDown(TextField* sender, int x, int y);
    bool EditField4_MouseDown(TextField* sender, int x, int y);
    void stSaleslegend_Open(Label* sender);
    void stEPSlegend_Open(Label* sender);
    bool stEditData_MouseDown(Label* sender, int x, int y);
    // Second half of the form: every one of these is defined in ssWindow_formB_handlers.cpp
    // (its own behaviour where the form describes it, otherwise the least its subsystem asks).
    void pbFetchSSG_Action(PushButton* sender);
    void pbFetchSSG_Open(PushButton* sender);
    void lbPRTdata_CellAction(ListBox* sender, int row, int column);
    bool lbPRTdata_SortColumn(ListBox* sender, int column);
    bool lbPRTdata_CellKeyDown(ListBox* sender, int row, int column, const QString& key);
    void lbPRTdata_Open(ListBox* sender);
    bool lbPRTdata_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    void BevelButton1_Action(BevelButton* sender);
    void bbPrintReports_Action(BevelButton* sender);
    bool Canvas1_MouseDown(Canvas* sender, int x, int y);
    void BevelButton2_Action(BevelButton* sender);
    bool Canvas2_MouseDown(Canvas* sender, int x, int y);
    void BevelButton3_Action(BevelButton* sender);
    bool Canvas3_MouseDown(Canvas* sender, int x, int y);
    bool Canvas4_MouseDown(Canvas* sender, int x, int y);
    void BevelButton4_Action(BevelButton* sender);
    bool Canvas5_MouseDown(Canvas* sender, int x, int y);
    void BevelButton5_Action(BevelButton* sender);
    void efDescription_TextChange(TextArea* sender);
    void pbFreeData_Open(PushButton* sender);
    void pbFreeData_Action(PushButton* sender);
    void efSector_TextChange(TextField* sender);
    void efSector_Open(TextField* sender);
    bool Canvas6_MouseDown(Canvas* sender, int x, int y);
    void stDate_Open(Label* sender);
    bool GraphPlus_MouseDown(Canvas* sender, int x, int y);
    void GraphPlus_MouseUp(Canvas* sender, int x, int y);
    bool GraphMinus_MouseDown(Canvas* sender, int x, int y);
    void GraphMinus_MouseUp(Canvas* sender, int x, int y);
    bool SalesPlus_MouseDown(Canvas* sender, int x, int y);
    void SalesPlus_MouseUp(Canvas* sender, int x, int y);
    bool SalesMinus_MouseDown(Canvas* sender, int x, int y);
    void SalesMinus_MouseUp(Canvas* sender, int x, int y);
    bool PretaxPlus_MouseDown(Canvas* sender, int x, int y);
    void PretaxPlus_MouseUp(Canvas* sender, int x, int y);
    bool PretaxMinus_MouseDown(Canvas* sender, int x, int y);
    void PretaxMinus_MouseUp(Canvas* sender, int x, int y);
    bool CashPlus_MouseDown(Canvas* sender, int x, int y);
    void CashPlus_MouseUp(Canvas* sender, int x, int y);
    bool CashMinus_MouseDown(Canvas* sender, int x, int y);
    void CashMinus_MouseUp(Canvas* sender, int x, int y);
    void rbprojection_Action(RadioButton* sender);
    void GraphCanvas1_Paint(GraphCanvas* sender, Graphics& g);
    QString GraphCanvas1_FormatValue(GraphCanvas* sender, double value, bool flag);
    QString GraphCanvas1_FormatXvalue(GraphCanvas* sender, double value, bool flag);
    bool GraphCanvas1_MouseDown(GraphCanvas* sender, int x, int y);
    bool series_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y);
    void series_CellAction(ListBox* sender, int row, int column);
    void series_DoubleClick(ListBox* sender);
    bool series_CellClick(ListBox* sender, int row, int column, int x, int y);
    void series_Change(ListBox* sender);
    void GraphInfo_Paint(Canvas* sender, Graphics& g);
    void lbExtended_Open(ListBox* sender);
    bool lbExtended_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    bool lbExtended_SortColumn(ListBox* sender, int column);
    bool lbExtended_CellKeyDown(ListBox* sender, int row, int column, const QString& key);
    void lbExtended_CellAction(ListBox* sender, int row, int column);
    void GraphCanvasprt2_Paint(GraphCanvas* sender, Graphics& g);
    QString GraphCanvasprt2_FormatValue(GraphCanvas* sender, double value, bool flag);
    QString GraphCanvasprt2_FormatXvalue(GraphCanvas* sender, double value, bool flag);
    bool GraphCanvasprt2_MouseDown(GraphCanvas* sender, int x, int y);
    void GraphCanvasprt1_Paint(GraphCanvas* sender, Graphics& g);
    QString GraphCanvasprt1_FormatValue(GraphCanvas* sender, double value, bool flag);
    QString GraphCanvasprt1_FormatXvalue(GraphCanvas* sender, double value, bool flag);
    bool GraphCanvasprt1_MouseDown(GraphCanvas* sender, int x, int y);
    bool ChartListbox_CellClick(ListBox* sender, int row, int column, int x, int y);
    void ChartListbox_Change(ListBox* sender);
    bool StaticText2_MouseDown(Label* sender, int x, int y);
    bool StaticText2_KeyDown(Label* sender, const QString& key);
    void efCommonIssued_TextChange(TextField* sender);
    bool RefreshDescrip_MouseDown(Canvas* sender, int x, int y);
    void efDividend_LostFocus(TextField* sender);
    void efDividend_TextChange(TextField* sender);
    bool efDividend_KeyDown(TextField* sender, const QString& key);
    bool efAvePayout_KeyDown(TextField* sender, const QString& key);
    bool closewidgetcanvas_MouseDown(Canvas* sender, int x, int y);
    void closewidgetcanvas_MouseEnter(Canvas* sender);
    void closewidgetcanvas_MouseExit(Canvas* sender);
    void closewidgetcanvas_MouseUp(Canvas* sender, int x, int y);
    bool efACEestimate_KeyDown(TextField* sender, const QString& key);
    void efACEestimate_LostFocus(TextField* sender);
    bool bt5yrYield_MouseDown(Canvas* sender, int x, int y);
    void bt5yrYield_MouseEnter(Canvas* sender);
    void bt5yrYield_MouseExit(Canvas* sender);
    void bt5yrYield_MouseUp(Canvas* sender, int x, int y);
    void efInsider_LostFocus(TextField* sender);
    void efInsider_TextChange(TextField* sender);
    void efInst_LostFocus(TextField* sender);
    void efInst_TextChange(TextField* sender);
    bool lbPosition_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    bool lbPosition_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y);
    void lbPosition_Open(ListBox* sender);
    bool lbPosition_SortColumn(ListBox* sender, int column);
    void lbPosition_CellAction(ListBox* sender, int row, int column);
    void efBeta_TextChange(TextField* sender);
    void efSIC_TextChange(TextField* sender);
    bool lbmonthly_SortColumn(ListBox* sender, int column);
    void lbmonthly_Open(ListBox* sender);
    bool lbmonthly_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    void lbmonthly_CellAction(ListBox* sender, int row, int column);
    void stSusGrowth_Open(Label* sender);
    bool stSusGrowth_MouseDown(Label* sender, int x, int y);
    void cPriceChart_Paint(Canvas* sender, Graphics& g);
    void cPriceChart_MouseMove(Canvas* sender, int x, int y);
    void cPriceChart_MouseExit(Canvas* sender);
    void efDiluted_TextChange(TextField* sender);
    void efNotes_TextChange(TextArea* sender);
    bool efNotes_KeyDown(TextArea* sender, const QString& key);
    bool Matchlist_CellClick(ListBox* sender, int row, int column, int x, int y);
    bool Matchlist_KeyDown(ListBox* sender, const QString& key);
    bool Matchlist_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column);
    void Matchlist_Open(ListBox* sender);
    void Matchlist_MouseMove(ListBox* sender, int x, int y);
    void Matchlist_MouseExit(ListBox* sender);
    bool efSourceDate_KeyDown(TextField* sender, const QString& key);
    void efSourceDate_LostFocus(TextField* sender);
    void efSourceDate_TextChange(TextField* sender);
    // Window-level members (ContextualMenu1-4, cPriceCharthover_Paint and
    // TimerProgressWheel_Action in ssWindow_members.cpp; the rest in the subsystem files):
    void lbLastQuarter_Open(ListBox* sender);
    bool lbLastQuarter_SortColumn(ListBox* sender, int column);
    void HTTPquote_Error(HTTPSocket* sender, int code);
    void HTTPquote_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HTTPannounce_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HTTPMSN_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void SmallGraph_MouseExit(Canvas* sender);
    bool SmallGraph_MouseDown(Canvas* sender, int x, int y);
    void SmallGraph_MouseMove(Canvas* sender, int x, int y);
    void SmallGraph_Paint(Canvas* sender, Graphics& g);
    void PriceChartSocket_DownloadComplete(HTTPSocket* sender, const QString& url, int httpStatus, const QString& file);
    void HistoricalQuotes_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HTTPmsnDescrip_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HTTPmsnQTR_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HTTPBookValue_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    bool values_CellKeyDown(ListBox* sender, int row, int column, const QString& key);
    void values_CellAction(ListBox* sender, int row, int column);
    bool values_CellClick(ListBox* sender, int row, int column, int x, int y);
    void values_DoubleClick(ListBox* sender);
    bool seriesprt2_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y);
    void seriesprt2_CellAction(ListBox* sender, int row, int column);
    void seriesprt2_DoubleClick(ListBox* sender);
    bool seriesprt2_CellClick(ListBox* sender, int row, int column, int x, int y);
    void seriesprt2_Change(ListBox* sender);
    bool valuesprt2_CellKeyDown(ListBox* sender, int row, int column, const QString& key);
    void valuesprt2_CellAction(ListBox* sender, int row, int column);
    bool valuesprt2_CellClick(ListBox* sender, int row, int column, int x, int y);
    void valuesprt2_DoubleClick(ListBox* sender);
    void ContextualMenu1_Open(ContextualMenu* sender);
    void ContextualMenu1_Action(ContextualMenu* sender, const QString& item);
    void ContextualMenu2_Open(ContextualMenu* sender);
    void ContextualMenu2_Action(ContextualMenu* sender, const QString& item);
    void ContextualMenu3_Open(ContextualMenu* sender);
    void ContextualMenu3_Action(ContextualMenu* sender, const QString& item);
    void ContextualMenu4_Open(ContextualMenu* sender);
    void ContextualMenu4_Action(ContextualMenu* sender, const QString& item);
    void HTTPmsnCash_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HTTPMSNincome_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HTTPmsnAnalyst_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void HttpStockData_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    void TimerForWindow_Action(Timer* sender);
    void ARBtoolbar1_Action(ARBtoolbar* sender, ToolItem* item);
    void TimerProgressWheel_Action(Timer* sender);
    void HTTPauSocket_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    bool cPriceCharthover_Paint(ElasticCanvas* sender, Graphics& g);
    void GetDescription_Action(Timer* sender);
    void HTTPmsnDividends_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content);
    // Form, second half: handlers
    // (declarations the second half needs beyond those above go here)
    void RedrawAfterScale();
    void OpenPayoutPopover();
    void PrintBackPage();
    // End of form, second half: handlers

    // Document: helpers
    // The exclusion mark of an ssGrid cell is its CellCheck; its italic flag is its CellTag (bool).
    bool ssGridMarked(int row, int column) const;
    void SetssGridMarked(int row, int column, bool on);
    bool ssGridItalic(int row, int column) const;
    void SetssGridItalic(int row, int column, bool on);
    QString VersionStampText() const;     // line 243 as both saves write it
    // A document that replaces another starts on the form a new window shows, in this
    // window's modes and at its size: nothing the old document left in a control, a mark, a
    // member of StudyMembers or the graph holder's figures stays. `arrivingChart`, the chart
    // form of the arriving study's ticker, keeps what was asked for that study before it
    // came: the chart request for it still on its way, or the chart of it already shown.
    void ResetForm(const QString& arrivingChart = QString());
    void ClearssGridMarks();              // no section 3 cell marked or italic
    // Makes `text` the window's document in place of whatever it held: the window no longer
    // stands for a library row, a holding or a file, and nothing of the old document stays.
    void StartDocument(const QString& text, const QString& fileName = QString());
    // The window stands for no library row, holding or file: its study is another stock's
    // than theirs, and its saves add that stock's row and ask for a file.
    void LeaveRowAndFile();
    // The title and the Window menu name the study in the window, marked changed.
    void RetitleChangedStudy();
    // The price the window shows and its date: the date beside it, or without one the date of
    // the data it came with.
    ssg::PriceQuote ShownPrice() const;
    // Whether the study in the window is that ticker's (StudyTicker, ignoring case); a study
    // without a ticker is no stock's.
    bool IsStudyOf(const QString& ticker) const;
    // The title of the study in the window: its company's name; a study that names none goes
    // by its ticker, then by the file it came from, then as "Untitled N". A hidden window
    // without any of them keeps its title: whoever shows it titles it.
    QString StudyTitle();
    void MarkChanged();                   // TextHasChanged and the leading "*" of the title
    void RefillQuarterHistory();          // twenty-quarter grid and latest-quarter results
    void RefillYears();                   // annual grid, section 3 marks, fiscal-year field, quarter labels
    void ShowLatestYear();                // fiscal-year field and quarter labels from line 94
    // End of Document: helpers

    // Graph and performance: helpers
    // The results box and frame, drawn last into a drawing pass of the semi-log graph.
    void FillQuarterlyResultBox(Graphics& g);
    // GraphTitle set to the company's name and ticker, within its width, and shown.
    void ShowGraphTitle();
    // A projection choice (0-3) applied as its radio button's action applies it.
    void ApplyProjectionChoice(int index);
    // Selects projection button `index` without raising the group's action.
    void SelectProjectionButton(int index);
    // The year label click: toggles year 1..10 out of (or back into) the graph and section 3.
    void ToggleYear(int year);
    // Data Graphs: builds the chart of ChartListbox row 0-4; paints the yearly table.
    void BuildDataGraphChart(int row);
    void PaintGraphInfo(Graphics& g);
    // The chart of ChartListbox row 0-4 as the study stands.
    DataGraphChart StudyDataGraph(int row) const;
    // The Data Graphs page's steps when it is shown (the chosen chart and the table from
    // the study as it stands).
    void ShowDataGraphs();
    // The yearly table of the chosen chart, from the study as it stands, over w x h of g.
    void DrawDataGraphTable(Graphics& g, int w, int h) const;
    // The Performance page's steps when it is shown: both tables from the lines, both
    // charts from the tables.
    void FillPerformancePage();
    // Data Graphs series list: colour swatch, recolour, caption edit.
    void PaintSeriesSwatch(ListBox* list, Graphics& g, int row, int column);
    void RecolourSeries(ListBox* list, int row);
    void SeriesCaptionEdited(ListBox* list, int row, int column);
    // Rows of a list box's cell texts, for the plain performance functions.
    static QVector<QStringList> TableTexts(ListBox* list, int rows, int columns);
    int graphRedrawDepth = 0;   // GraphData running (a choice it applies redraws once more)
    // End of graph and performance: helpers

    // Evaluation: helpers
    bool WeightedPEmode = false;  // this window shows EPS-weighted P/E averages
    // The Analysis menu's two captions follow the front window's own zoning and weighting.
    void ShowEvaluationCaptions();
    // The average-payout pop-over's commit (Tab, Return or Enter in efAvePayout): stores or
    // drops the override in line 148, colours the yield figures, marks the document changed
    // when line 148 changes, and recomputes sections 4 and 5.
    void CommitAvePayout(TextField* field);
    // The Graph page's "Preferred EPS Procedure Calculation": the dialog for this window,
    // shown modally, then the procedure again.
    void OpenPreferredScreen();
    // End of evaluation: helpers

    // Shell: helpers
    // The page steps of TabPanel1_Change.
    void ShowPage(int page);
    // ShowPage as a page change runs it: an unedited study stays unedited.
    void RefreshPage(int page);
    // The page on show brought up to date once a study has come in (a load, a download,
    // the last page of a free-data fetch), as choosing that page would; the focus stays
    // where the user has it.
    void RefreshPageOnShow();
    // The field where the user's work on a page begins, given the focus when the user turns
    // to the page: the sales growth on the Graph page, the selected low price on an Analysis
    // page that shows a study; none elsewhere.
    TextField* PageStartField(int page) const;
    // The first focus of a window that opens or takes in a study: the ticker on Company
    // Data, else the start of the page on show, else the first control.
    void PutFirstFocus();
    // The grids' cell editor moves on Tab, Return and Enter (true: the key was used).
    bool MoveCellEditor(ListBox* list, int row, int column, const QString& key, int lastDataRow, int lastColumn,
                        int firstColumn);
    // Line 95 from the annual grid: rows with both EPS and sales, less one.
    void RecountAnnualYears();
    // Before a document replaces this one: asks to save unsaved changes to the library.
    // False when the user cancels or the save fails, and nothing may be replaced.
    bool ConfirmReplaceDocument();
    // The back page or the data graph after the window's own print dialog.
    void PrintPageWithDialog(int page);
    // The Analysis page's evaluation (EvaluateAnalysis) brought up to date for printouts of
    // its figures (left so on screen), a user's average P/E marked red.
    void RecomputeForPrint();
    // What a result label prints: its text, or nothing while it still shows the form's
    // caption in place of a result (nothing computed yet).
    QString PrintedResult(const Label* label) const;
    // The bounds of the zones as the paper prints them, lowest first: the selected low, the
    // tops of the buy and hold zones ("#.00") and the forecast high. All four are empty when
    // the page shows no zones, so that no zone prints by halves.
    std::array<QString, 4> PrintedZoneBounds() const;
    // The footer of the front and back pages (date and time printed, the preparer) within
    // room, in g's font.
    QString PrintedFooter(Graphics& g, double room) const;
    // The text a label has on the form, before anything is computed.
    static QString FormCaption(const Label* label);
    void PrintPriceChart();
    // The graph's inputs as the window holds them (series, omitted years, scales, choices).
    void FillSemiLogInput(SemiLogInput& in);
    // The support mail's URL, every part percent-encoded.
    static QString SupportMailURL(const QString& version);
    // A symbol chosen in the look-up list: into the ticker field and line 237.
    void ChooseSymbol(const QString& symbol);
    // Closes the look-up list and puts the keys back in the ticker field.
    void LeaveMatchlist();
    // Fields whose unchanged leave is no edit remember their text on focus-in.
    // Opening steps of Event_Open (Loaddata takes the first two again).
    void ChooseFetchButton();
    void LoadHandedOverDocument(const QString& fileName = QString());
    void SetOpeningState();
    void SetOpeningModes();   // zoning from the preferences, standard EPS weights
    void ShowZoning();   // the zoning in effect on its label, its menu item and the blank zones
    void FitGridRows(bool withExtended);
    // Row shading of the data grids: even rows light blue, odd rows white; false, so the
    // list still draws its selection.
    static bool StripeGridRow(Graphics& g, int row);
    // Operations whose subsystem is not in this build yet report so once.
    static void NotInThisBuild(const char* what);
    // End of Shell: helpers

    // An amount field's text into its line, unless the field merely shows the line (the
    // line keeps its stored digits: 54.8 shown as 54.80 stays 54.8).
    void StoreAmount(TextField* f, int line);
    // The current price and the 52-week range, where their fields show figures, into their lines.
    void StorePriceFields();

    // Online: helpers
    // Every download of the window goes out through here, with a time limit, so that no
    // wheel waits for an answer that never comes.
    void SendRequest(HTTPSocket* socket, const QString& url, bool post = false);
    int RequestTimeoutMs = 30000;
    // A free-data page's yield: fields (through their own change handling), the annual
    // and quarterly grids, then the lines written directly.
    void ApplyPageResult(const online::PageResult& result);
    // The data service's connection failed or timed out.
    void HttpStockData_Error(HTTPSocket* sender, int code);
    void SendFreeDataRequest(HTTPSocket* socket, const QString& url, const QString& page);
    // A page of the fetch has come: read (or else named as unread), and whether it brought
    // the study anything (as it does when read, unless said otherwise).
    void FreeDataPageDone(const HTTPSocket* socket, bool read);
    void FreeDataPageDone(const HTTPSocket* socket, bool read, bool took);
    // What a free-data page fills, in words: "the annual dividends".
    static QString FreeDataPageHolds(const QString& page);
    // A page read into the window; false when its status or its text gave nothing.
    bool ReadFreePage(int httpStatus, const QByteArray& content, online::PageResult (*reader)(const QString&));
    void QuoteFailed(HTTPSocket* sender);
    // The company page (or the Australian one) gave nothing. A free-data fetch tells it
    // with its other pages; the refresh button's request is told at once; the requests
    // the window makes of itself (after Fetch SSG, after opening) keep quiet.
    void DescriptionFailed(HTTPSocket* sender);
    // A closed window asks for nothing more and reads no late answer.
    void Event_Close() override;
    void StopDownloads();
    // End of Online: helpers
};
