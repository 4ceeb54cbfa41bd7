// The analysis window's shell: its own events (opening set-up, activation, resizing,
// closing, dropped files), the change mark in the title, its menus and toolbar, page
// changes and the data entry handlers of the Company Data page and the raw data grids.

#include "analysis/ssWindow.h"

#include "analysis/ARBtoolbar.h"
#include "app/App.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"

#if __has_include("charts/SSGgraph.h")
#include "charts/SSGgraph.h"
#define ARBELO_HAVE_SSGGRAPH 1
#endif

#include <QApplication>
#include <QDir>
#include <QResizeEvent>
#include <QWidget>

namespace {
MenuItem* menuItem(const char* name) {
    Menu* bar = menu();
    return bar ? bar->FindItem(QString::fromLatin1(name)) : nullptr;
}

// Whole rows of a list's present height: the list shows exactly `rows` rows.
void fitRows(ListBox* lb, int rows) {
    if (lb && rows > 0 && lb->Height() / rows > 0)
        lb->SetDefaultRowHeight(lb->Height() / rows);
}
} // namespace

// ---- Menu-item accessors: the shared menu bar's items ----

MenuItem* ssWindow::HelpMenu() const { return menuItem("HelpMenu"); }
MenuItem* ssWindow::HelpCheckforUpdates() const { return menuItem("HelpCheckforUpdates"); }
MenuItem* ssWindow::HelpEmailVelkoSoftware() const { return menuItem("HelpEmailVelkoSoftware"); }
MenuItem* ssWindow::HelpVelkoWebsite() const { return menuItem("HelpVelkoWebsite"); }
MenuItem* ssWindow::HelpARBHelp() const { return menuItem("HelpARBHelp"); }
MenuItem* ssWindow::WindowMenu() const { return menuItem("WindowMenu"); }
MenuItem* ssWindow::AnalysisMenu() const { return menuItem("AnalysisMenu"); }
MenuItem* ssWindow::WeightedEPS() const { return menuItem("WeightedEPS"); }
MenuItem* ssWindow::DataZoning() const { return menuItem("DataZoning"); }
MenuItem* ssWindow::ViewMenu() const { return menuItem("ViewMenu"); }
MenuItem* ssWindow::ProjectionTrend() const { return menuItem("ProjectionTrend"); }
MenuItem* ssWindow::ProjectionQTR() const { return menuItem("ProjectionQTR"); }
MenuItem* ssWindow::ProjectionEPS() const { return menuItem("ProjectionEPS"); }
MenuItem* ssWindow::UntitledSeparator0() const { return menuItem("UntitledSeparator0"); }
MenuItem* ssWindow::ViewScaleCashFlowDown() const { return menuItem("ViewScaleCashFlowDown"); }
MenuItem* ssWindow::ViewScaleCashFlowUp() const { return menuItem("ViewScaleCashFlowUp"); }
MenuItem* ssWindow::ViewScaleSalesDown() const { return menuItem("ViewScaleSalesDown"); }
MenuItem* ssWindow::ViewScaleSalesUp() const { return menuItem("ViewScaleSalesUp"); }
MenuItem* ssWindow::ViewScalePretaxDown() const { return menuItem("ViewScalePretaxDown"); }
MenuItem* ssWindow::ViewScalePretaxUp() const { return menuItem("ViewScalePretaxUp"); }
MenuItem* ssWindow::UntitledSeparator() const { return menuItem("UntitledSeparator"); }
MenuItem* ssWindow::ViewContractChart() const { return menuItem("ViewContractChart"); }
MenuItem* ssWindow::ViewExpandChart() const { return menuItem("ViewExpandChart"); }
MenuItem* ssWindow::DataMenu() const { return menuItem("DataMenu"); }
MenuItem* ssWindow::HelpStockQuote() const { return menuItem("HelpStockQuote"); }
MenuItem* ssWindow::DataStockSplit() const { return menuItem("DataStockSplit"); }
MenuItem* ssWindow::UntitledSeparator2() const { return menuItem("UntitledSeparator2"); }
MenuItem* ssWindow::DataUndoAdd1Yr() const { return menuItem("DataUndoAdd1Yr"); }
MenuItem* ssWindow::DataUndoAdd1Qtr() const { return menuItem("DataUndoAdd1Qtr"); }
MenuItem* ssWindow::UntitledSeparator1() const { return menuItem("UntitledSeparator1"); }
MenuItem* ssWindow::DataAdd1Year() const { return menuItem("DataAdd1Year"); }
MenuItem* ssWindow::DataAdd1Quarter() const { return menuItem("DataAdd1Quarter"); }
MenuItem* ssWindow::UntitledMenu0() const { return menuItem("UntitledMenu0"); }
MenuItem* ssWindow::Preferences() const { return menuItem("Preferences"); }
MenuItem* ssWindow::EditClear() const { return menuItem("EditClear"); }
MenuItem* ssWindow::EditPaste() const { return menuItem("EditPaste"); }
MenuItem* ssWindow::EditCopy() const { return menuItem("EditCopy"); }
MenuItem* ssWindow::EditCut() const { return menuItem("EditCut"); }
MenuItem* ssWindow::UntitledMenu1() const { return menuItem("UntitledMenu1"); }
MenuItem* ssWindow::EditUndo() const { return menuItem("EditUndo"); }
MenuItem* ssWindow::UntitledMenu2() const { return menuItem("UntitledMenu2"); }
MenuItem* ssWindow::FileQuit() const { return menuItem("FileQuit"); }
MenuItem* ssWindow::FilePrintBoth() const { return menuItem("FilePrintBoth"); }
MenuItem* ssWindow::FilePrintPage() const { return menuItem("FilePrintPage"); }
MenuItem* ssWindow::FilePageSetup() const { return menuItem("FilePageSetup"); }
MenuItem* ssWindow::UntitledSeparator6() const { return menuItem("UntitledSeparator6"); }
MenuItem* ssWindow::FileExportDatabase() const { return menuItem("FileExportDatabase"); }
MenuItem* ssWindow::FileImportDatabase() const { return menuItem("FileImportDatabase"); }
MenuItem* ssWindow::UntitledSeparator7() const { return menuItem("UntitledSeparator7"); }
MenuItem* ssWindow::FileSaveAs() const { return menuItem("FileSaveAs"); }
MenuItem* ssWindow::FileExportSSG() const { return menuItem("FileExportSSG"); }
MenuItem* ssWindow::ImportSSG() const { return menuItem("ImportSSG"); }
MenuItem* ssWindow::UntitledSeparator5() const { return menuItem("UntitledSeparator5"); }
MenuItem* ssWindow::SaveToLibrary() const { return menuItem("SaveToLibrary"); }
MenuItem* ssWindow::FileClose() const { return menuItem("FileClose"); }
MenuItem* ssWindow::UntitledSeparator4() const { return menuItem("UntitledSeparator4"); }
MenuItem* ssWindow::FileImportSSG() const { return menuItem("FileImportSSG"); }
MenuItem* ssWindow::NewPortfolio() const { return menuItem("NewPortfolio"); }
MenuItem* ssWindow::FileNew() const { return menuItem("FileNew"); }
MenuItem* ssWindow::UntitledSeparator3() const { return menuItem("UntitledSeparator3"); }
MenuItem* ssWindow::FileAboutArbelo() const { return menuItem("FileAboutArbelo"); }

void ssWindow::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("DataAdd1Quarter"), [this] { return _DataAdd1Quarter_Action(); });
    AddMenuHandler(QStringLiteral("DataAdd1Year"), [this] { return _DataAdd1Year_Action(); });
    AddMenuHandler(QStringLiteral("DataStockSplit"), [this] { return _DataStockSplit_Action(); });
    AddMenuHandler(QStringLiteral("DataUndoAdd1Qtr"), [this] { return _DataUndoAdd1Qtr_Action(); });
    AddMenuHandler(QStringLiteral("DataUndoAdd1Yr"), [this] { return _DataUndoAdd1Yr_Action(); });
    AddMenuHandler(QStringLiteral("DataZoning"), [this] { return _DataZoning_Action(); });
    AddMenuHandler(QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    AddMenuHandler(QStringLiteral("FileExportSSG"), [this] { return _FileExportSSG_Action(); });
    AddMenuHandler(QStringLiteral("FileImportSSG"), [this] { return _FileImportSSG_Action(); });
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintBoth"), [this] { return _FilePrintBoth_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintPage"), [this] { return _FilePrintPage_Action(); });
    AddMenuHandler(QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
    AddMenuHandler(QStringLiteral("HelpVelkoWebsite"), [this] { return _HelpVelkoWebsite_Action(); });
    AddMenuHandler(QStringLiteral("HelpEmailVelkoSoftware"), [this] { return _HelpEmailVelkoSoftware_Action(); });
    AddMenuHandler(QStringLiteral("HelpARBHelp"), [this] { return _HelpARBHelp_Action(); });
    AddMenuHandler(QStringLiteral("HelpStockQuote"), [this] { return _HelpStockQuote_Action(); });
    AddMenuHandler(QStringLiteral("ProjectionEPS"), [this] { return _ProjectionEPS_Action(); });
    AddMenuHandler(QStringLiteral("ProjectionQTR"), [this] { return _ProjectionQTR_Action(); });
    AddMenuHandler(QStringLiteral("ProjectionTrend"), [this] { return _ProjectionTrend_Action(); });
    AddMenuHandler(QStringLiteral("SaveToLibrary"), [this] { return _SaveToLibrary_Action(); });
    AddMenuHandler(QStringLiteral("ViewContractChart"), [this] { return _ViewContractChart_Action(); });
    AddMenuHandler(QStringLiteral("ViewExpandChart"), [this] { return _ViewExpandChart_Action(); });
    AddMenuHandler(QStringLiteral("ViewScaleCashFlowDown"), [this] { return _ViewScaleCashFlowDown_Action(); });
    AddMenuHandler(QStringLiteral("ViewScaleCashFlowUp"), [this] { return _ViewScaleCashFlowUp_Action(); });
    AddMenuHandler(QStringLiteral("ViewScalePretaxDown"), [this] { return _ViewScalePretaxDown_Action(); });
    AddMenuHandler(QStringLiteral("ViewScalePretaxUp"), [this] { return _ViewScalePretaxUp_Action(); });
    AddMenuHandler(QStringLiteral("ViewScaleSalesDown"), [this] { return _ViewScaleSalesDown_Action(); });
    AddMenuHandler(QStringLiteral("ViewScaleSalesUp"), [this] { return _ViewScaleSalesUp_Action(); });
    AddMenuHandler(QStringLiteral("WeightedEPS"), [this] { return _WeightedEPS_Action(); });
}

// ---- The window's own events ----

// The free-data service fetches with "Fetch Data", the others with "Fetch SSG"; only the
// chosen one shows and is the default button.
static void chooseFetchButton(ssWindow* w) {
    const bool free = app() && app()->FreeData;
    if (PushButton* b = w->pbFreeData()) {
        b->setDefault(free);
        b->SetVisible(free);
    }
    if (PushButton* b = w->pbFetchSSG()) {
        b->setDefault(!free);
        b->SetVisible(!free);
    }
}

void ssWindow::Event_Open() {
    App* a = app();
    if (!(a && a->MyHelpTag)) {
        for (int i = 0; i < ControlCount(); ++i)
            if (Control* c = ControlAt(i); c && c->HasRect() && !c->HelpTag().isEmpty())
                c->SetHelpTag(QString());
    }
    if (a && a->winwidth > 0 && a->winheight > 0)
        SetSize(a->winwidth, a->winheight);
    chooseFetchButton(this);
    if (a && !a->streamin.isEmpty()) {
        OpenFile();
        a->streamin.clear();
    }
    if (a && a->ZoningPref == QLatin1String("Normal")) {
        ZoningType = QStringLiteral("Normal");
        if (MenuItem* m = DataZoning()) m->SetText(QStringLiteral("Use 25/50/25 Zoning"));
    } else {
        ZoningType = QStringLiteral("25");
        if (Label* l = stZoningType()) l->SetText(QStringLiteral("25%/50%/25% Zoning"));
        if (MenuItem* m = DataZoning()) m->SetText(QStringLiteral("Use 33/33/33 Zoning"));
    }
#ifdef ARBELO_HAVE_SSGGRAPH
    ThePlot = std::make_shared<SSGgraph>();
    PRTgraph1 = std::make_shared<PRTgraph>();
    PRTgraph2 = std::make_shared<PRTgraph>();
#endif
    TextHasChanged = false;
    const char* days[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
    for (int m = 1; m <= 12; ++m)
        MonthDays[m] = QString::fromLatin1(days[m - 1]);
    Firstrun = true;
    if (MenuItem* m = WeightedEPS()) m->SetText(QStringLiteral("Weighted Average EPS"));
    fitRows(lbQTRdata(), 6);
    fitRows(lbAnnualData(), 11);
    fitRows(ssGrid(), 6);
    fitRows(lbSection2(), 4);
    fitRows(Find<ListBox>(QStringLiteral("lbPRTdata"), -1, Qt::CaseInsensitive), 21);
    fitRows(lbQtrPRT(), 17);
    fitRows(lbYrPRT(), 17);
    AcceptFileDrops({QStringLiteral("ssg"), QStringLiteral("txt")});
    DropFiles = [this](const QStringList& paths) {
        if (!paths.isEmpty()) Event_DropObject(paths.first(), 0);
    };
    if (Top() > 10) move(x(), qMax(0, y() - 25));
}

void ssWindow::Event_Activate() {
    if (App* a = app()) {
        a->OpenMenuToggle = true;
        a->windowclosed = false;
    }
    MenuItem* eps = ProjectionEPS();
    MenuItem* qtr = ProjectionQTR();
    MenuItem* trend = ProjectionTrend();
    if (eps && qtr && trend) {
        eps->SetEnabled(ProjectionType != 0);
        qtr->SetEnabled(ProjectionType != 1);
        trend->SetEnabled(ProjectionType == 0 || ProjectionType == 1);
    }
    chooseFetchButton(this);
}

void ssWindow::Event_Resized() {
    fitRows(lbQTRdata(), 6);
    fitRows(lbAnnualData(), 11);
    fitRows(ssGrid(), 6);
    fitRows(lbSection2(), 4);
    fitRows(Find<ListBox>(QStringLiteral("lbPRTdata"), -1, Qt::CaseInsensitive), 21);
    fitRows(Find<ListBox>(QStringLiteral("lbExtended"), -1, Qt::CaseInsensitive), 11);
    fitRows(lbQtrPRT(), 17);
    fitRows(lbYrPRT(), 17);
    if (Width() > 850) {
        for (const char* name : {"stTotalLow", "stTotalHigh", "stAveLowPrice", "stAveHighPrice", "stAveHighPE",
                                  "stAveLowPE", "stAvePayout"})
            if (Control* c = ControlByName(QString::fromLatin1(name), -1, Qt::CaseInsensitive))
                c->SetLeft(int(c->Left() + (Width() - 795) / 15.0));
    }
    // The tab panel lays its tabs out again for their new text size, then redraws.
    if (TabPanel* panel = TabPanel1()) {
        QResizeEvent relayout(panel->size(), panel->size());
        QCoreApplication::sendEvent(panel, &relayout);
        panel->update();
    }
    if (App* a = app()) {
        a->winwidth = Width();
        a->winheight = Height();
    }
    WriteTextFile(QDir(PreferencesFolder()).filePath(QStringLiteral("ARB3_window")),
                  QString::number(Width()) + QStringLiteral("\r\n") + QString::number(Height()) + QStringLiteral("\r\n"));
}

void ssWindow::Event_Moved() {}

bool ssWindow::Event_CancelClose(bool appQuitting) {
    if (TextHasChanged) {
        const DialogAnswer answer = AskYesNoCancel(QStringLiteral("Do you want to save changes to the Library?"));
        if (answer == DialogAnswer::Yes) {
            SaveSSGtoLibrary();
            TextHasChanged = false;
        } else if (answer != DialogAnswer::No) {
            return true;
        }
    }
    if (App* a = app()) {
        a->CloseThisWindow(this);
        a->windowclosed = true;
    }
    return false;
}

void ssWindow::Event_DropObject(const QString& path, int action) {
    QString text;
    if (!ReadTextFile(path, text)) {
        QApplication::beep();
        MsgBox(QStringLiteral("Import Error\r\rThere was an error when opening the  file."));
        return;
    }
    SSGdataLoaded = true;
    for (QString& line : ssgdata)
        line.clear();
    for (int i = 1; i <= 10; ++i)
        DontPlot[i] = false;
    numQtrs = 0;
    yearclicked = false;
    ParseSSGdata(text);
    LoadSSG();
}

void ssWindow::Event_EnableMenuItems() {}

void ssWindow::ChangeTitle() {
    const QString t = Title();
    if (!t.startsWith(QLatin1Char('*')))
        SetTitle(QLatin1Char('*') + t);
}

// ---- Menu handlers: not handled until the shell's commands exist ----

bool ssWindow::_EditCopy_Action() { return false; }
bool ssWindow::_FileClose_Action() { return false; }
bool ssWindow::_FileExportSSG_Action() { return false; }
bool ssWindow::_FileImportSSG_Action() { return false; }
bool ssWindow::_FilePageSetup_Action() { return false; }
bool ssWindow::_FilePrintBoth_Action() { return false; }
bool ssWindow::_FilePrintPage_Action() { return false; }
bool ssWindow::_FileSaveAs_Action() { return false; }
bool ssWindow::_HelpVelkoWebsite_Action() { return false; }
bool ssWindow::_HelpEmailVelkoSoftware_Action() { return false; }
bool ssWindow::_HelpARBHelp_Action() { return false; }
bool ssWindow::_HelpStockQuote_Action() { return false; }
bool ssWindow::_SaveToLibrary_Action() { return false; }

// ---- Control event handlers ----

void ssWindow::TabPanel1_Change(TabPanel* sender) {}
bool ssWindow::efTickerSymbol_KeyDown(TextField* sender, const QString& key) { return false; }
void ssWindow::efTickerSymbol_TextChange(TextField* sender) {}
void ssWindow::efTickerSymbol_LostFocus(TextField* sender) {}
void ssWindow::efCompanyName_TextChange(TextField* sender) {}
void ssWindow::efTotCap_LostFocus(TextField* sender) {}
void ssWindow::efTotCap_TextChange(TextField* sender) {}
void ssWindow::efDebt_LostFocus(TextField* sender) {}
void ssWindow::efDebt_TextChange(TextField* sender) {}
void ssWindow::efCapital_TextChange(TextField* sender) {}
void ssWindow::efIndustry_TextChange(TextField* sender) {}
void ssWindow::efIndustry_LostFocus(TextField* sender) {}
void ssWindow::efCurrentPrice_LostFocus(TextField* sender) {}
void ssWindow::efCurrentPrice_TextChange(TextField* sender) {}
void ssWindow::efYearHigh_LostFocus(TextField* sender) {}
void ssWindow::efYearHigh_TextChange(TextField* sender) {}
void ssWindow::efYearLow_LostFocus(TextField* sender) {}
void ssWindow::efYearLow_TextChange(TextField* sender) {}
void ssWindow::efPrefAuth_LostFocus(TextField* sender) {}
void ssWindow::efPrefIssued_TextChange(TextField* sender) {}
void ssWindow::efCommonAuth_LostFocus(TextField* sender) {}
void ssWindow::efPrefDiv_LostFocus(TextField* sender) {}
void ssWindow::efFiscalYear_LostFocus(TextField* sender) {}
bool ssWindow::efFiscalYear_KeyDown(TextField* sender, const QString& key) { return false; }
void ssWindow::efQtrEnds_LostFocus(TextField* sender) {}
bool ssWindow::efQtrEnds_KeyDown(TextField* sender, const QString& key) { return false; }
void ssWindow::lbQTRdata_CellAction(ListBox* sender, int row, int column) {}
void ssWindow::lbQTRdata_Open(ListBox* sender) {}
bool ssWindow::lbQTRdata_CellKeyDown(ListBox* sender, int row, int column, const QString& key) { return false; }
bool ssWindow::lbQTRdata_SortColumn(ListBox* sender, int column) { return false; }
bool ssWindow::lbQTRdata_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column) { return false; }
bool ssWindow::lbAnnualData_CellKeyDown(ListBox* sender, int row, int column, const QString& key) { return false; }
void ssWindow::lbAnnualData_CellAction(ListBox* sender, int row, int column) {}
bool ssWindow::lbAnnualData_SortColumn(ListBox* sender, int column) { return false; }
void ssWindow::lbAnnualData_Open(ListBox* sender) {}
bool ssWindow::lbAnnualData_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column) { return false; }
void ssWindow::efPreparer_LostFocus(TextField* sender) {}
void ssWindow::efPreparer_Open(TextField* sender) {}
void ssWindow::efPreparer_TextChange(TextField* sender) {}
void ssWindow::pmExchange_Open(PopupMenu* sender) {}
void ssWindow::pmExchange_Change(PopupMenu* sender) {}
void ssWindow::pmDataSource_Open(PopupMenu* sender) {}
void ssWindow::pmDataSource_Change(PopupMenu* sender) {}
void ssWindow::lbLastQuarter_Open(ListBox* sender) {}
bool ssWindow::lbLastQuarter_SortColumn(ListBox* sender, int column) { return false; }
void ssWindow::ARBtoolbar1_Action(ARBtoolbar* sender, ToolItem* item) {}
