// The analysis window's shell: its own events (opening set-up, activation, resizing,
// closing, dropped files), the change mark in the title, its menus and toolbar, page
// changes and the data entry handlers of the Company Data page and the raw data grids.

#include "analysis/ssWindow.h"

#include "analysis/ARBtoolbar.h"
#include "analysis/EntryKeys.h"
#include "analysis/FieldEntry.h"
#include "analysis/GridWriteBack.h"
#include "analysis/SSGData.h"
#include "analysis/SymbolLookup.h"
#include "app/App.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/Clipboard.h"
#include "framework/Values.h"
#include "charts/GraphCanvas.h"
#include "charts/Performance.h"
#include "online/StockQuote.h"
#include "web/WebWindow.h"

#include "charts/SSGgraph.h"
#include "evaluation/EvalCommon.h"
#include "evaluation/Section45.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QResizeEvent>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <set>

namespace {
MenuItem* menuItem(const char* name) {
    Menu* bar = menu();
    return bar ? bar->FindItem(QString::fromLatin1(name)) : nullptr;
}

void enable(MenuItem* m, bool on = true) {
    if (m) m->SetEnabled(on);
}
// The year of a fiscal year end is the annual grid's latest, its last row's: the nine years
// before it count back from it.
entry::FigureRule latestYearRule() { return entry::RuleOf(ssWindow::kWindowClass, u"lbAnnualData", 0, 9); }

// A fiscal year end is a whole date: the year is its third part. A bare "2025" would leave
// the latest fiscal year empty and label the years -9 to 0.
bool isFiscalYearEnd(const QString& t) {
    const QStringList parts = t.split(QLatin1Char('/'));
    bool month = false, year = false;
    if (parts.size() < 3) return false;
    parts[0].trimmed().toInt(&month);
    parts[2].trimmed().toInt(&year);
    return month && year;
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
    AddMenuHandler(QStringLiteral("EditCut"), [this] { return EditFocusedText(QKeySequence::Cut); });
    AddMenuHandler(QStringLiteral("EditPaste"), [this] { return EditFocusedText(QKeySequence::Paste); });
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
    // The toolbar's commands by the menus too (its Print is File > Print).
    AddToolbarCommand(QStringLiteral("DataUpdateQuote"), ARBtoolbar1(), QStringLiteral("QuoteButton"));
    AddToolbarCommand(QStringLiteral("DataWebWindow"), ARBtoolbar1(), QStringLiteral("WebButton"));
}

// ---- The window's own events ----

// The free-data service fetches with "Fetch Data", the others with "Fetch SSG"; only the
// chosen one shows and is the default button.
// Exactly one of the two fetch buttons shows, by the data service in use.
void ssWindow::ChooseFetchButton() {
    const bool free = app() && app()->FreeData;
    if (PushButton* b = pbFreeData()) {
        b->setDefault(free);
        b->SetVisible(free);
    }
    if (PushButton* b = pbFetchSSG()) {
        b->setDefault(!free);
        b->SetVisible(!free);
    }
}

void ssWindow::PutFirstFocus() {
    const int page = TabPanel1() ? TabPanel1()->Value() : 0;
    if (TextField* f = page == 0 ? efTickerSymbol() : PageStartField(page)) {
        f->SetFocus();
        return;
    }
    // A page with no field to start in: the first control of the Tab order, as a new window
    // turned to that page has it.
    for (QWidget* c = nextInFocusChain(); c && c != this; c = c->nextInFocusChain())
        if ((c->focusPolicy() & Qt::TabFocus) && c->isEnabled() && c->isVisibleTo(this) && !c->focusProxy()) {
            c->setFocus(Qt::OtherFocusReason);
            return;
        }
}

TextField* ssWindow::PageStartField(int page) const {
    if (page == 1) return EstSalesGrowth();
    if (page == 2 && HasDatePart(ssg::Line(ssgdata, 94))) return efLowPrice();
    return nullptr;
}

// The handed-over text reaches only the window that loads it: a later window (a library
// stock's, say) must not start from a stale document.
void ssWindow::LoadHandedOverDocument(const QString& fileName) {
    App* a = app();
    if (!a || a->streamin.isEmpty()) return;
    OpenFile(fileName);
    a->streamin.clear();
}

// The state a window starts with: zoning, new graph holders, no change, month lengths,
// first run.
void ssWindow::SetOpeningState() {
    SetOpeningModes();
    ThePlot = std::make_shared<SSGgraph>();
    PRTgraph1 = std::make_shared<PRTgraph>();
    PRTgraph2 = std::make_shared<PRTgraph>();
    TextHasChanged = false;
    if (MonthDays.size() < 14) MonthDays.resize(14);
    for (int m = 1; m <= 12; ++m) MonthDays[m] = QString::number(ssg::MonthDays(m));
}

// The Analysis page's modes of a new window: the zoning of the preferences and the
// standard EPS weights.
void ssWindow::SetOpeningModes() {
    App* a = app();
    ZoningType = evaluation::ZoningFromPref(a ? a->ZoningPref : QString()).type;
    WeightedPEmode = false;
    ShowZoning();
}

void ssWindow::ShowZoning() {
    const evaluation::ZoningRule z = evaluation::ZoningFromPref(ZoningType);
    if (MenuItem* m = DataZoning()) m->SetText(z.menuCaption);
    if (Label* l = stZoningType()) l->SetText(z.label);
    ShowNoZones();
}

// Whole rows in every grid at its present height; the resize also fits lbExtended.
void ssWindow::FitGridRows(bool withExtended) {
    fitRows(lbQTRdata(), 6);
    fitRows(lbAnnualData(), 11);
    fitRows(ssGrid(), 6);
    fitRows(lbSection2(), 4);
    fitRows(lbPRTdata(), 21);
    if (withExtended) fitRows(lbExtended(), 11);
    fitRows(lbQtrPRT(), 17);
    fitRows(lbYrPRT(), 17);
}

void ssWindow::Event_Open() {
    App* a = app();
    if (!(a && a->MyHelpTag)) {
        for (int i = 0; i < ControlCount(); ++i)
            if (Control* c = ControlAt(i); c && c->HasRect() && !c->HelpTag().isEmpty())
                c->SetHelpTag(QString());
    }
    if (a && a->winwidth > 0 && a->winheight > 0)
        SetSizeOnScreen(a->winwidth, a->winheight);
    ChooseFetchButton();
    // The window's zoning and graph holders first, as for an imported file: a handed-over
    // document is worked out once, with them, and shows from the start the figures it
    // stores and prints (not a 25/50/25 split, then no zones at all).
    SetOpeningState();
    // The form as it stands now is what a window shows before any document: a document
    // that replaces another starts over from it.
    RecordFormState();
    NewWindowLines = ssgdata;
    LoadHandedOverDocument();
    if (MenuItem* m = WeightedEPS()) m->SetText(QStringLiteral("Weighted Average EPS"));
    FitGridRows(false);
    AcceptFileDrops({QStringLiteral("ssg"), QStringLiteral("txt")});
    DropFiles = [this](const QStringList& paths) {
        if (!paths.isEmpty()) Event_DropObject(paths.first(), 0);
    };
    if (Top() > 10) move(x(), qMax(0, y() - 25));
    PutFirstFocus();
}

void ssWindow::Event_Activate() {
    if (App* a = app()) {
        a->OpenMenuToggle = true;
        a->windowclosed = false;
    }
    enable(ProjectionEPS(), ProjectionType != 0);
    enable(ProjectionQTR(), ProjectionType != 1);
    enable(ProjectionTrend(), ProjectionType == 0 || ProjectionType == 1);
    ChooseFetchButton();
}

void ssWindow::Event_Resized() {
    FitGridRows(true);
    const int page = TabPanel1() ? TabPanel1()->Value() : 0;
    if (page == 0) {
        if (Canvas* c = cPriceChart()) c->Invalidate();
    } else if (page == 1) {
        // Real sums: EPS values below 1 are data too.
        double sum = 0;
        ListBox* lb = lbAnnualData();
        for (int r = 0; lb && r <= 9 && r < lb->ListCount(); ++r) sum += Val(lb->Cell(r, 3));
        if (lb && sum != 0 && !lb->Cell(9, 3).isEmpty()) {
            DataToGraphListBox();
            GraphData();
        }
        // The title fitted again to its new width.
        if (Label* t = GraphTitle(); t && t->Visible()) ShowGraphTitle();
    }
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

void ssWindow::ShowGraphTitle() {
    const QString company = efCompanyName() ? efCompanyName()->Text() : QString();
    Label* t = GraphTitle();
    if (company.isEmpty() || !t) return;
    // A name too long for the title's width loses its end to an ellipsis; the ticker stays.
    Graphics g(nullptr, 0, 0);
    const QFont f = t->font();
    g.SetTextFont(f.family());
    g.SetTextSize(f.pixelSize());
    g.SetBold(f.bold());
    const QString ticker = efTickerSymbol() ? efTickerSymbol()->Text() : QString();
    t->SetText(g.FittedString(QString(), company, QStringLiteral("  (") + ticker + QStringLiteral(")"), t->Width()));
    t->SetVisible(true);
}

void ssWindow::Event_Moved() {
    if (TabPanel* t = TabPanel1()) t->update();
}

bool ssWindow::Event_CancelClose(bool) {
    CommitPendingEntry();
    if (TextHasChanged) {
        const DialogAnswer answer = AskYesNoCancel(QStringLiteral("Do you want to save changes to the Library?"));
        if (answer == DialogAnswer::Yes) {
            SaveSSGtoLibrary();
            // The save reported its failure; closing now would lose the edits.
            if (TextHasChanged) return true;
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

bool ssWindow::ConfirmReplaceDocument() {
    CommitPendingEntry();
    if (!TextHasChanged) return true;
    const DialogAnswer answer = AskYesNoCancel(QStringLiteral("Do you want to save changes to the Library?"));
    if (answer == DialogAnswer::No) return true;
    if (answer != DialogAnswer::Yes) return false;
    SaveSSGtoLibrary();
    return !TextHasChanged;
}

void ssWindow::Event_DropObject(const QString& path, int) {
    if (!ConfirmReplaceDocument()) return;
    QString text;
    // Only a regular file that holds a study replaces the one shown.
    if (!ReadTextFile(path, text) || !ssg::IsStudy(text)) {
        ShowImportError();
        return;
    }
    // A dropped file is a document of its own: no library row, holding or file of the
    // stock shown before stays with the window, and the Window menu lists it by its name.
    // A study that names no company (one exported before its name was typed) goes by its
    // ticker or the file's name, so that its window can be told in the Window menu.
    StartDocument(text, QFileInfo(path).fileName());
    if (App* a = app()) a->ChangeMenuItem(this);
    ListWindow(this, Title());
}

void ssWindow::Event_EnableMenuItems() {
    const int P = TabPanel1() ? TabPanel1()->Value() : 0;
    App* a = app();
    if (P == 0) enable(FilePrintPage());
    if (TextHasChanged) enable(FileExportSSG());
    for (MenuItem* m : {FileSaveAs(), FileNew(), FilePageSetup(), FilePrintPage(), SaveToLibrary()})
        enable(m);
    if (P == 1 || P == 2) enable(FilePrintBoth());
    enable(FileImportSSG(), a && a->OpenMenuToggle);
    if (P == 1) {
        const bool cash = a && a->PlotCashFlow;
        if (ExtraCycles < 1) enable(ViewExpandChart());
        if (ExtraCycles > -2) enable(ViewContractChart());
        if (pScaleFactor > 1) enable(ViewScalePretaxUp());
        if (pScaleFactor < 100) enable(ViewScalePretaxDown());
        if (sScaleFactor >= 100) enable(ViewScaleSalesUp());
        if (sScaleFactor < 1000) enable(ViewScaleSalesDown());
        if (cash && cScaleFactor <= 100) enable(ViewScaleCashFlowUp());
        if (cash && cScaleFactor > 1) enable(ViewScaleCashFlowDown());
    }
    enable(ProjectionQTR(), numQtrs >= 1 && P == 1);
    if (P == 1) {
        enable(ProjectionEPS());
        enable(ProjectionTrend());
    }
    if (P == 0) {
        if (!YearAdded) enable(DataAdd1Year());
        if (!QuarterAdded) enable(DataAdd1Quarter());
        enable(DataUndoAdd1Qtr(), QuarterAdded);
        enable(DataUndoAdd1Yr(), YearAdded);
        if (efFiscalYear() && !efFiscalYear()->Text().isEmpty()) enable(DataStockSplit());
    }
    if (P == 2) {
        enable(DataZoning());
        enable(WeightedEPS());
    }
    if (P == 3 || P == 4) enable(FilePrintPage());
    if (P > 5) enable(FilePrintPage(), false);
}

ChangeMark& ChangeMark::operator=(bool on) {
    m_on = on;
    const QString t = m_window->Title();
    if (on && !t.startsWith(QLatin1Char('*')))
        m_window->SetTitle(QLatin1Char('*') + t);
    else if (!on && t.startsWith(QLatin1Char('*')))
        m_window->SetTitle(t.mid(1));
    return *this;
}

void ssWindow::ChangeTitle() {
    const QString t = Title();
    if (!t.startsWith(QLatin1Char('*')))
        SetTitle(QLatin1Char('*') + t);
}

// ---- Menu commands ----

bool ssWindow::_FileImportSSG_Action() {
    // The application's open command may load into this window: unsaved changes first.
    // A cancelled question leaves the command handled, so nothing opens.
    return !ConfirmReplaceDocument();
}

bool ssWindow::_FileClose_Action() {
    const bool closed = CloseWindow(false);
    if (closed)
        if (App* a = app()) a->windowclosed = true;
    return true;
}

bool ssWindow::_SaveToLibrary_Action() {
    SaveSSGtoLibrary();
    return true;
}

bool ssWindow::_FileExportSSG_Action() {
    SaveFile(false);
    return true;
}

bool ssWindow::_FileSaveAs_Action() {
    SaveFile(true);
    return true;
}

bool ssWindow::_FilePrintPage_Action() {
    switch (TabPanel1() ? TabPanel1()->Value() : 0) {
    case 0: PrintCompanyData(); break;
    case 1: Printing(); break;
    case 2: PrintPageWithDialog(2); break;
    case 3: PrintPerformanceReport(); break;
    case 4: PrintPageWithDialog(4); break;
    default: break;   // Reports prints from its buttons; Position and Extended Data have nothing
    }
    return true;
}

bool ssWindow::_FilePrintBoth_Action() {
    Print2Pages();
    return true;
}

bool ssWindow::_EditCopy_Action() {
    // What the focused control copies by its key (selected text, a grid's cell) comes first.
    if (EditFocusedText(QKeySequence::Copy)) return true;
    const int page = TabPanel1() ? TabPanel1()->Value() : 0;
    if (const Picture* graph = StudyGraph(); page == 1 && graph) Clipboard::SetPicture(graph->Image());
    if (page == 4)
        if (GraphCanvas* g = GraphCanvas1()) Clipboard::SetPicture(g->getPicture());
    return true;
}

bool ssWindow::_HelpStockQuote_Action() {
    StockQuoteWindow();
    return true;
}

bool ssWindow::_HelpARBHelp_Action() {
    if (App* a = app()) a->_HelpARBHelp_Action();
    return true;
}

bool ssWindow::_HelpVelkoWebsite_Action() {
    if (App* a = app()) a->_HelpVelkoWebsite_Action();
    return true;
}

QString ssWindow::SupportMailURL(const QString& version) {
    auto enc = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(
               QStringLiteral("Velko Software <support@velkosoftware.com>"), "@"))
        + QStringLiteral("?subject=") + enc(QStringLiteral("[ARB]Help with ARB ") + version + QStringLiteral(" for Macintosh"))
        + QStringLiteral("&body=") + enc(QStringLiteral("Describe your problem here."));
}

bool ssWindow::_HelpEmailVelkoSoftware_Action() {
    // The version as both saves stamp it: "ARB 3.0.0".
    ShowURL(SupportMailURL(VersionStampText().section(QLatin1Char(' '), -1)));
    return true;
}

// ---- Toolbar ----

void ssWindow::ARBtoolbar1_Action(ARBtoolbar*, ToolItem* item) {
    if (!item) return;
    const QString name = item->Name();
    if (name.compare(QLatin1String("QuoteButton"), Qt::CaseInsensitive) == 0) {
        UpdateQuote();
        // Only a quote the user asked for tells why it was not taken.
        QuoteAskedByUser = HTTPquote() && HTTPquote()->IsBusy();
    } else if (name.compare(QLatin1String("WebButton"), Qt::CaseInsensitive) == 0) {
        OpenWebWindow(efTickerSymbol() ? efTickerSymbol()->Text() : QString(), website, Width(), Height());
    } else if (name.compare(QLatin1String("PrintButton"), Qt::CaseInsensitive) == 0) {
        _FilePrintPage_Action();
    }
}

// ---- Page changes ----

// Only the user's turn to a page moves the focus to where its work begins.
void ssWindow::TabPanel1_Change(TabPanel* sender) {
    RefreshPage(sender->Value());
    if (TextField* f = PageStartField(sender->Value())) f->SetFocus();
}

void ssWindow::RefreshPage(int page) {
    // Showing a page recomputes what it shows, and the fields it fills report changes as
    // typing does; looking at an unedited document must not make it ask to be saved.
    const bool wasChanged = TextHasChanged;
    const QString title = Title();
    ShowPage(page);
    if (!wasChanged) {
        TextHasChanged = false;
        SetTitle(title);
    }
}

// A study that has come in shows on the page on show as it would once that page were
// chosen: what the user sees at once needs no page change. A window nobody sees stays on
// its first page, which draws nothing.
void ssWindow::RefreshPageOnShow() {
    if (TabPanel* t = TabPanel1()) RefreshPage(t->Value());
}

void ssWindow::ShowPage(int page) {
    App* a = app();
    if (page != 1)
        if (ListBox* m = Matchlist()) m->SetVisible(false);
    switch (page) {
    case 1: {
        if (Label* l = stCashFlow()) l->SetVisible(a && a->PlotCashFlow);
        double sum = 0;
        if (ListBox* lb = lbAnnualData())
            for (int r = 0; r <= 9 && r < lb->ListCount(); ++r) sum += Val(lb->Cell(r, 3));
        if (sum != 0) {
            AnnualtoSSGdata(-1, -1);
            DataToGraphListBox();
            GraphData();
        }
        if (a) {
            if (Label* l = stEPSlegend()) l->SetTextColor(RGBColor(a->eColor));
            if (Label* l = stSaleslegend()) l->SetTextColor(RGBColor(a->sColor));
            if (Label* l = stPretax()) l->SetTextColor(RGBColor(a->pColor));
            if (Label* l = stCashFlow()) l->SetTextColor(RGBColor(a->cColor));
        }
        ShowGraphTitle();
        if (HasFigure(ssg::Line(ssgdata, 128))) {
            if (TextField* f = EstSalesGrowth()) f->SetText(entry::GrowthFieldText(ssgdata[128]));
            FillPlot();
            ShowPrefGrowthRate();
        }
        break;
    }
    case 2:
        EvaluateAnalysis();
        break;
    case 3:
        FillPerformancePage();
        break;
    case 4:
        ShowDataGraphs();
        break;
    case 7:
        FillExtended();
        break;
    default:
        break;
    }
}

// ---- Ticker entry and symbol look-up ----

// The match list's own keys (the arrows, Return on a highlighted row, Escape) never get
// here while it shows: the field's drop-down (DropDownList) hands them to the list.
bool ssWindow::efTickerSymbol_KeyDown(TextField* sender, const QString& key) {
    ListBox* m = Matchlist();
    if (!m) return false;
    const QString t = sender->Text();
    if (IsTabKey(key) || IsReturnKey(key) || key == QLatin1String("\x1b") || EmptyOrBlank(t) || t.contains(QLatin1Char(':')))
        m->SetVisible(false);
    return false;
}

void ssWindow::efTickerSymbol_TextChange(TextField* sender) {
    TextHasChanged = true;
    ListBox* m = Matchlist();
    if (!m) return;
    m->DeleteAllRows();
    const QString t = sender->Text();
    if (!SymbolLookupApplies(t)) {
        m->SetVisible(false);
        return;
    }
    App* a = app();
    if (a)
        for (const SymbolMatch& s : LookUpSymbols(a->SymbolsDB, t)) m->AddRow(QStringList{s.symbol, s.company});
    // An empty list would only hide the price fields it lies over, and take their clicks.
    m->SetVisible(m->ListCount() > 0);
    if (m->Visible()) m->raise();
}

// The match list lying over the price fields goes with the focus (the field's drop-down
// hides it), so that it never covers the field the user moves on to.
void ssWindow::efTickerSymbol_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender, false)) ssg::SetLine(ssgdata, 237, sender->Text());
}

void ssWindow::ChooseSymbol(const QString& symbol) {
    // Return with no row chosen keeps what was typed.
    if (!symbol.isEmpty()) {
        if (TextField* f = efTickerSymbol()) f->SetText(symbol);
        ssg::SetLine(ssgdata, 237, symbol);
    }
    LeaveMatchlist();
}

void ssWindow::LeaveMatchlist() {
    // The keys go on in the ticker, where the choice shows (the list never holds them; a
    // click on a list shown by a text set from elsewhere brings them there).
    if (TextField* f = efTickerSymbol()) f->SetFocus();
    if (ListBox* m = Matchlist()) m->SetVisible(false);
}

bool ssWindow::Matchlist_CellClick(ListBox* sender, int row, int, int, int) {
    ChooseSymbol(sender->Cell(row, 0));
    return false;
}

// The keys the ticker field hands on to the list while it shows (DropDownList): Return
// reaches here only with a row highlighted. Escape and Return end with the list and are
// done with (Return would otherwise go on to press the window's fetch button).
bool ssWindow::Matchlist_KeyDown(ListBox* sender, const QString& key) {
    if (key == QLatin1String("\x1b")) {
        for (int r = 0; r < sender->ListCount(); ++r) sender->SetSelected(r, false);
        LeaveMatchlist();
        return true;
    }
    if (IsReturnKey(key)) {
        QString symbol;
        for (int r = 0; r < sender->ListCount() && symbol.isEmpty(); ++r)
            if (sender->Selected(r)) symbol = sender->Cell(r, 0);
        ChooseSymbol(symbol);
        return true;
    }
    return false;
}

// ---- Company Data: identity, source and dates ----

void ssWindow::efCompanyName_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 236, sender->Text());
    TextHasChanged = true;
}

void ssWindow::efIndustry_TextChange(TextField* sender) { ssg::SetLine(ssgdata, 244, sender->Text()); }

void ssWindow::efIndustry_LostFocus(TextField* sender) {
    if (entry::Unchanged(sender, false)) return;
    ssg::SetLine(ssgdata, 244, sender->Text());
    TextHasChanged = true;
    ChangeTitle();
}

void ssWindow::efPreparer_Open(TextField* sender) {
    if (App* a = app(); a && !a->Preparer.isEmpty()) sender->SetText(a->Preparer);
}

void ssWindow::efPreparer_TextChange(TextField* sender) {
    TextHasChanged = true;
    ssg::SetLine(ssgdata, 242, sender->Text());
}

void ssWindow::efPreparer_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender, false)) ssg::SetLine(ssgdata, 242, sender->Text());
}

// A typed date that is no whole date, or whose year would give the annual data a year below
// 1000 or above 9999 (it is the latest of ten), gives way to the stored one, with a word why.
bool ssWindow::RefuseFiscalYearEnd(TextField* f, const QString& date) {
    const QString why = !isFiscalYearEnd(date)
                            ? QStringLiteral("Please enter the end of the fiscal year as a date: month/day/year, for example 12/31/2025.")
                            : entry::FigureRefusal(date.section(QLatin1Char('/'), 2, 2),
                                                   QStringLiteral("The year of the fiscal year end"), latestYearRule());
    if (why.isEmpty()) return false;
    f->SetText(ssg::FiscalYearText(ssgdata));
    entry::Restart(f);
    MsgBox(why);
    return true;
}

// A fiscal year end entered: `month` is what line 232 keeps of it, its year the latest year.
void ssWindow::TakeFiscalYearEnd(const QString& month, const QString& date) {
    // Cells not yet in the lines (a year just added) go in before the grid is relabelled.
    AnnualtoSSGdata(-1, -1);
    ssg::SetLine(ssgdata, 232, month);
    ssg::SetLine(ssgdata, 94, entry::TypedText(date.section(QLatin1Char('/'), 2, 2), latestYearRule()).value_or(QString()));
    SSGdataToQuarterly();
    SSGdataToAnnual();
    TextHasChanged = true;
    ChangeTitle();
}

void ssWindow::efFiscalYear_LostFocus(TextField* sender) {
    if (entry::Unchanged(sender, false)) return;
    QString t = sender->Text();
    if (t.contains(QLatin1Char('-'))) {
        t = SlashedDate(t);
        sender->SetText(t);
    }
    if (EmptyOrBlank(t) || RefuseFiscalYearEnd(sender, t)) return;
    TakeFiscalYearEnd(t, t);
    entry::Restart(sender);
}

bool ssWindow::efFiscalYear_KeyDown(TextField* sender, const QString& key) {
    if (!IsReturnKey(key)) return false;
    const QString t = sender->Text();
    if (EmptyOrBlank(t) || entry::Unchanged(sender, false)) return false;
    // The Return was answered by the refusal: it presses no default button as well.
    const QString date = SlashedDate(t);
    if (RefuseFiscalYearEnd(sender, date)) return true;
    TakeFiscalYearEnd(date.section(QLatin1Char('/'), 0, 0), date);
    return false;
}

void ssWindow::efQtrEnds_LostFocus(TextField* sender) {
    QString t = sender->Text();
    if (entry::Unchanged(sender, false)) return;
    if (t.contains(QLatin1Char('-'))) {
        t = SlashedDate(t);
        sender->SetText(t);
    }
    if (EmptyOrBlank(t)) return;
    ssg::SetLine(ssgdata, 255, t);
    SSGdataToQuarterly();
    TextHasChanged = true;
    ChangeTitle();
}

bool ssWindow::efQtrEnds_KeyDown(TextField* sender, const QString& key) {
    if (!IsReturnKey(key)) return false;
    const QString t = sender->Text();
    if (EmptyOrBlank(t) || entry::Unchanged(sender, false)) return false;
    ssg::SetLine(ssgdata, 255, t);
    SSGdataToQuarterly();
    TextHasChanged = true;
    ChangeTitle();
    return false;
}

namespace {
const char* const kExchangeCodes[] = {"NYSE", "ASE", "NASDAQ", "TSX", "Other"};
const char* const kDataSourceCodes[] = {"V", "BI", "StkCntrl", "OTHER"};
bool sameCode(const QString& line, const char* code) { return line.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }
} // namespace

void ssWindow::pmExchange_Open(PopupMenu* sender) {
    sender->SetListIndex(-1);
    const QString line = ssg::Line(ssgdata, 238);
    int row = 2;
    if (sameCode(line, "NYSE")) row = 0;
    else if (sameCode(line, "ASE")) row = 1;
    else if (sameCode(line, "TSX")) row = 3;
    else if (sameCode(line, "Other")) row = 4;
    sender->SetListIndex(row);
}

void ssWindow::pmExchange_Change(PopupMenu* sender) {
    const int row = sender->ListIndex();
    if (row >= 0 && row <= 4) ssg::SetLine(ssgdata, 238, QString::fromLatin1(kExchangeCodes[row]));
    TextHasChanged = true;
}

void ssWindow::pmDataSource_Open(PopupMenu* sender) {
    const QString line = ssg::Line(ssgdata, 239);
    for (int row = 0; row <= 3; ++row)
        if (sameCode(line, kDataSourceCodes[row])) {
            sender->SetListIndex(row);
            return;
        }
}

void ssWindow::pmDataSource_Change(PopupMenu* sender) {
    const int row = sender->ListIndex();
    if (row >= 0 && row <= 3) ssg::SetLine(ssgdata, 239, QString::fromLatin1(kDataSourceCodes[row]));
    TextHasChanged = true;
}

// ---- Company Data: prices, capital and shares ----

// The amount fields show their lines with two decimals and their sign. A field that merely
// shows its line so keeps the line's stored value (a load fills the fields, and the fields
// write back); an empty line, shown empty, stays empty.
void ssWindow::StoreAmount(TextField* f, int line) {
    if (!f) return;
    const QString stored = ssg::Line(ssgdata, line);
    if (gridwb::CellShowsLine(f->Text(), stored, {QStringLiteral("#.00"), QStringLiteral("-#.00")})) return;
    ssg::SetLine(ssgdata, line, f->Text());
}

namespace {
// A price field left with a new figure: two decimals, and the line holds the figure as the
// field shows it, in plain digits ("1,234.5" is 1234.50); empty stays empty, and any text that
// is no price is refused.
bool formatPrice(ssWindow* w, TextField* f, int line) {
    if (w->RefuseTyped(f)) return false;
    if (entry::ClearWithoutFigure(f)) return true;
    if (f->Text().isEmpty() || entry::Unchanged(f)) return false;
    const double price = TypedVal(f->Text());
    f->SetText(Format(price, QStringLiteral("#.00")));
    ssg::SetLine(w->ssgdata, line, entry::PreciseText(price, QStringLiteral("#.00")));
    return true;
}

} // namespace

bool ssWindow::RefuseTyped(TextField* f) {
    if (!f || entry::Unchanged(f)) return false;
    const entry::TypedPlace* typed = entry::PlaceOf(kWindowClass, f->objectName());
    const QString refusal = entry::FigureRefusal(f->Text(), typed && typed->name ? QString::fromUtf8(typed->name) : QStringLiteral("This figure"),
                                                 typed ? typed->Rule() : entry::FigureRule{});
    return RefuseEntry(f, refusal);
}

bool ssWindow::RefuseEntry(TextField* f, const QString& refusal) {
    if (!f || refusal.isEmpty()) return false;
    const QMap<int, QString> lines = entry::KeptLines(f);
    const bool priceTyped = entry::Kept(f, PriceTypedKept, PriceTyped).toBool();
    const bool changed = entry::Kept(f, ChangedKept, bool(TextHasChanged)).toBool();
    // The marks first, so that the field's change handling shows the text it gets back as it
    // showed it before.
    highpechange = entry::Kept(f, QStringLiteral("highpechange"), highpechange).toBool();
    lowpechange = entry::Kept(f, QStringLiteral("lowpechange"), lowpechange).toBool();
    highepschange = entry::Kept(f, QStringLiteral("highepschange"), highepschange).toBool();
    lowepschange = entry::Kept(f, QStringLiteral("lowepschange"), lowepschange).toBool();
    // The entry is over before the message shows: the focus its box takes (and gives back)
    // finds nothing left to commit, so the user is told once. The field's text comes back
    // through its own change handling, and every line the entry wrote as it was.
    entry::Revert(f);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) ssg::SetLine(ssgdata, it.key(), it.value());
    if (f == efCurrentPrice()) PriceTyped = priceTyped;
    TextHasChanged = changed;
    entry::TellRefusal(refusal, f->Text().isEmpty(), false);
    return true;
}

entry::FigureRule ssWindow::CellRule(const ListBox* lb, int row, int column) {
    return lb ? entry::RuleOf(kWindowClass, lb->objectName(), column, row) : entry::FigureRule{};
}

bool ssWindow::RefuseCell(ListBox* lb, int row, int column, const QString& name) {
    if (!lb) return false;
    const QString refusal = entry::FigureRefusal(lb->Cell(row, column), name, CellRule(lb, row, column));
    if (refusal.isEmpty()) return false;
    ShowCellAsBefore(lb, row, column);
    entry::TellRefusal(refusal, lb->Cell(row, column).isEmpty(), true);
    return true;
}

void ssWindow::ShowCellAsBefore(ListBox* lb, int row, int column) {
    if (m_cellEntry.list == lb && m_cellEntry.row == row && m_cellEntry.column == column) {
        lb->SetCell(row, column, m_cellEntry.text);
        return;
    }
    // An edit that did not begin in the cell's editor: the grid shows its lines again.
    if (lb == lbQTRdata()) SSGdataToQuarterly();
    else if (lb == lbAnnualData()) SSGdataToAnnual();
    else if (lb == lbPRTdata()) FillQrtlyPRTtable();
    else if (lb == lbExtended()) FillExtended();
    else if (lb == lbPosition()) SSGtoPosition();
    else if (lb == lbmonthly()) SSGdataToMonthly();
}

void ssWindow::FigureField_LostFocus(TextField* sender) { RefuseTyped(sender); }

QString ssWindow::GridCellName(const ListBox* lb, int row, int column) {
    const QString label = WithoutBlanks(lb->Cell(row, 0));
    return QStringLiteral("The ") + WithoutBlanks(lb->Heading(column)) + QStringLiteral(" of ") +
           (label.isEmpty() ? QStringLiteral("row ") + QString::number(row + 1) : label);
}

void ssWindow::efCurrentPrice_TextChange(TextField* sender) {
    StoreAmount(sender, 91);
    TextHasChanged = true;
}
void ssWindow::efCurrentPrice_LostFocus(TextField* sender) { formatPrice(this, sender, 91); }
void ssWindow::efYearHigh_TextChange(TextField* sender) {
    StoreAmount(sender, 96);
    TextHasChanged = true;
}
void ssWindow::efYearHigh_LostFocus(TextField* sender) {
    if (formatPrice(this, sender, 96))
        if (Label* l = st52weekHigh()) l->SetText(QStringLiteral("52 Week High= ") + sender->Text());
}
void ssWindow::efYearLow_TextChange(TextField* sender) {
    StoreAmount(sender, 97);
    TextHasChanged = true;
}
void ssWindow::efYearLow_LostFocus(TextField* sender) {
    if (formatPrice(this, sender, 97))
        if (Label* l = st52WeekLow()) l->SetText(QStringLiteral("52 Week Low= ") + sender->Text());
}

// The debt's share of the total capitalisation; none without both figures or with a total
// of 0 to divide by, rather than a share of .00 or one kept from other figures.
void ssWindow::ShowDebtShare() {
    const QString debt = efDebt() ? efDebt()->Text() : QString(), cap = efTotCap() ? efTotCap()->Text() : QString();
    const bool share = evaluation::HasFigure(debt) && evaluation::HasFigure(cap) && Val(cap) != 0;
    if (TextField* f = efCapital())
        f->SetText(share ? Format(Val(debt) * 100 / Val(cap), QStringLiteral("-#.00")) : QString());
}

void ssWindow::efTotCap_TextChange(TextField* sender) {
    StoreAmount(sender, 164);
    TextHasChanged = true;
}
void ssWindow::efTotCap_LostFocus(TextField* sender) {
    if (RefuseTyped(sender)) return;
    if (entry::ClearWithoutFigure(sender) || !entry::Unchanged(sender)) ShowDebtShare();
}
void ssWindow::efDebt_TextChange(TextField* sender) {
    StoreAmount(sender, 102);
    TextHasChanged = true;
}
void ssWindow::efDebt_LostFocus(TextField* sender) {
    if (RefuseTyped(sender)) return;
    if (entry::ClearWithoutFigure(sender) || !entry::Unchanged(sender)) ShowDebtShare();
}
void ssWindow::efCapital_TextChange(TextField*) { TextHasChanged = true; }
void ssWindow::efPrefIssued_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 100, sender->Text());
    TextHasChanged = true;
}

namespace {
// Fields stored when left: only a changed value counts as an edit, and no count is negative,
// beyond any figure or a text any reader would take for another figure.
void storeOnLeave(ssWindow* w, TextField* f, int line) {
    if (entry::Unchanged(f, false) || ssg::Line(w->ssgdata, line) == f->Text() || w->RefuseTyped(f)) return;
    ssg::SetLine(w->ssgdata, line, f->Text());
    w->TextHasChanged = true;
    w->ChangeTitle();
}
} // namespace

void ssWindow::efPrefAuth_LostFocus(TextField* sender) { storeOnLeave(this, sender, 101); }
void ssWindow::efCommonAuth_LostFocus(TextField* sender) { storeOnLeave(this, sender, 99); }
void ssWindow::efPrefDiv_LostFocus(TextField* sender) { storeOnLeave(this, sender, 137); }

void ssWindow::efDividend_TextChange(TextField* sender) {
    if (sender->Text() == QLatin1String(" ")) return;
    // The field showing its figure without its blanks, as the loader fills it, is no edit: the
    // line stays as the study holds it.
    if (!sender->Text().isEmpty() && sender->Text() == HeldFigure(ssg::Line(ssgdata, 93))) return;
    if (sender->Text().isEmpty()) {
        // An emptied dividend is no dividend, not the last digit left standing.
        if (ssg::Line(ssgdata, 93).isEmpty()) return;
        ssg::SetLine(ssgdata, 93, QString());
    } else {
        ssg::SetLine(ssgdata, 93, sender->Text());
    }
    TextHasChanged = true;
    ChangeTitle();
}

// ---- Data grids ----

bool ssWindow::StripeGridRow(Graphics& g, int row) {
    g.SetForeColor(row % 2 == 0 ? 0xEDF3FEu : 0xFFFFFFu);
    g.FillRect(0, 0, g.Width(), g.Height());
    return false;
}

bool ssWindow::MoveCellEditor(ListBox* list, int row, int column, const QString& key, int lastDataRow, int lastColumn,
                              int firstColumn) {
    int r = row, c = column;
    if (IsTabKey(key) && Control::TabGoesBack()) {
        // Shift+Tab retraces Tab: back one cell, from the first column to the row before's last.
        if (column > firstColumn) {
            c = column - 1;
        } else {
            r = row - 1 < 0 ? list->ListCount() - 1 : row - 1;
            c = lastColumn;
        }
    } else if (IsTabKey(key)) {
        if (column < lastColumn) {
            c = column + 1;
        } else {
            r = row + 1 > list->ListCount() - 1 ? 0 : row + 1;
            c = firstColumn;
        }
    } else if (IsReturnKey(key)) {
        if (row != lastDataRow) {
            r = row + 1;
        } else {
            r = 0;
            c = column + 1 > lastColumn ? firstColumn : column + 1;
        }
    } else {
        return false;
    }
    list->EditCell(r, c);   // opens with the whole text selected, so typing replaces it
    return true;
}

void ssWindow::RecountAnnualYears() {
    ListBox* lb = lbAnnualData();
    if (!lb) return;
    int years = 0;
    for (int r = 0; r <= 9 && r < lb->ListCount(); ++r)
        if (!EmptyOrBlank(lb->Cell(r, 3)) && !EmptyOrBlank(lb->Cell(r, 6))) ++years;
    ssg::SetLine(ssgdata, 95, QString::number(years - 1));
}

void ssWindow::lbQTRdata_Open(ListBox* sender) {
    fitRows(sender, 6);
    entry::DeclareColumns(sender, kWindowClass);
    for (int c = 0; c <= 3; ++c) sender->SetColumnAlignment(c, 3);
}

void ssWindow::lbAnnualData_Open(ListBox* sender) {
    fitRows(sender, 11);
    entry::DeclareColumns(sender, kWindowClass);
    sender->SetColumnAlignment(0, 2);
    for (int c = 1; c <= 9; ++c) sender->SetColumnAlignment(c, 3);
}

void ssWindow::lbQTRdata_CellAction(ListBox* sender, int row, int column) {
    if (column < 1 || column > 3) return;
    if (RefuseCell(sender, row, column, GridCellName(sender, row, column))) return;
    const QString t = sender->Cell(row, column);
    if (EmptyOrBlank(t))
        sender->SetCell(row, column, QString());   // an emptied cell empties its line
    else
        sender->SetCell(row, column, Format(entry::TypedValue(t, CellRule(sender, row, column)),
                                            column == 3 ? QStringLiteral("-#.000") : QStringLiteral("-#.00")));
    QuarterlyToSSGdata(row, column);
    SSGdatatoLastQuarter();
    FillQrtlyPRTtable();
    ExtraQTRs();
    QuarterAdded = false;
    TextHasChanged = true;
    ChangeTitle();
}

void ssWindow::lbAnnualData_CellAction(ListBox* sender, int row, int column) {
    // A year, in digits, or "NA", which leaves the year out.
    const entry::FigureRule rule = CellRule(sender, row, column);
    const bool leftOut = column == 0 && WithoutBlanks(sender->Cell(row, 0)).compare(QLatin1String("NA"), Qt::CaseInsensitive) == 0;
    if (leftOut) {
        sender->SetCell(row, 0, QStringLiteral("NA"));
    } else {
        if (RefuseCell(sender, row, column,
                       column == 0 ? QStringLiteral("The Year of row ") + QString::number(row + 1) : GridCellName(sender, row, column)))
            return;
        if (column == 0 && !EmptyOrBlank(sender->Cell(row, 0))) {
            // The years count back from the latest one, which the study keeps: a year typed in
            // any row says which that is, and the column follows it. An earlier year left out
            // still shows "NA"; the latest row shows the year the study stores.
            const int typed = entry::TypedText(sender->Cell(row, 0), rule).value_or(QString()).toInt();
            const int latest = typed + (9 - row);
            for (int r = 0; r <= 9 && r < sender->ListCount(); ++r)
                if (r == row || r == 9 || WithoutBlanks(sender->Cell(r, 0)).compare(QLatin1String("NA"), Qt::CaseInsensitive) != 0)
                    sender->SetCell(r, 0, QString::number(latest - 9 + r));
            row = 9;
        }
    }
    const QString t = sender->Cell(row, column);
    // A year emptied is no year: the study keeps its years, and the cell shows its own again.
    if (EmptyOrBlank(t)) {
        if (column == 0) ShowCellAsBefore(sender, row, column);
        else sender->SetCell(row, column, QString());
    }
    RecountAnnualYears();
    if (EmptyOrBlank(t) && column == 0) return;
    if (!EmptyOrBlank(t) && column != 0)
        sender->SetCell(row, column, Format(entry::TypedValue(t, rule), QStringLiteral("-#.000")));
    const QString latest = ssg::Line(ssgdata, 94);
    AnnualtoSSGdata(row, column);
    // A new latest year is the fiscal year's, and the quarters' labels count from it.
    if (ssg::Line(ssgdata, 94) != latest) {
        ssg::FollowLatestYear(ssgdata);
        ShowLatestYear();
    }
    DataToGraphListBox();
    YearAdded = false;
    TextHasChanged = true;
    ChangeTitle();
}

bool ssWindow::lbQTRdata_CellKeyDown(ListBox* sender, int row, int column, const QString& key) {
    return MoveCellEditor(sender, row, column, key, 4, 3, 1);
}

bool ssWindow::lbAnnualData_CellKeyDown(ListBox* sender, int row, int column, const QString& key) {
    return MoveCellEditor(sender, row, column, key, 9, 9, 0);
}

bool ssWindow::lbQTRdata_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

bool ssWindow::lbAnnualData_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

bool ssWindow::lbQTRdata_CellBackgroundPaint(ListBox*, Graphics& g, int row, int) {
    return StripeGridRow(g, row);
}

bool ssWindow::lbAnnualData_CellBackgroundPaint(ListBox*, Graphics& g, int row, int) {
    return StripeGridRow(g, row);
}

void ssWindow::lbLastQuarter_Open(ListBox* sender) {
    for (int c = 0; c <= 1; ++c) {
        sender->SetColumnType(c, ListBox::TypeNormal);
        sender->SetColumnAlignment(c, 0);
    }
}

bool ssWindow::lbLastQuarter_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

void ssWindow::lbPRTdata_CellAction(ListBox* sender, int row, int column) {
    if (!CellRule(sender, row, column).TakesFigure()) return;
    if (RefuseCell(sender, row, column, GridCellName(sender, row, column))) return;
    const QString t = sender->Cell(row, column);
    if (EmptyOrBlank(t)) sender->SetCell(row, column, QString());
    else sender->SetCell(row, column, Format(entry::TypedValue(t, CellRule(sender, row, column)),
                                             column == 3 ? QStringLiteral("-#.00") : QStringLiteral("-#.0")));
    // The edited cell goes into its line; a cell that shows its line as one of the grid's two
    // fills shows it (EPS in single precision, sales with one or two decimals) keeps the
    // stored figure.
    ssg::EnsureSize(ssgdata);
    const auto history = QuarterlyHistoryValues(ssgdata, true), extended = QuarterlyHistoryValues(ssgdata, false);
    for (int r = 0; r <= 19 && r < sender->ListCount(); ++r)
        for (int c = 1; c <= 3; ++c) {
            const int line = PrtDataLine(r, c);
            const QString cell = gridwb::CellValueText(sender->Cell(r, c));
            const bool shown = cell == history[r][size_t(c - 1)].value_or(QString())
                               || cell == extended[r][size_t(c - 1)].value_or(QString())
                               || gridwb::CellShowsLine(cell, ssgdata[line], gridwb::QuarterHistoryMasks());
            if ((r == row && c == column) || !shown) ssgdata[line] = cell;
        }
    SSGdataToQtrPRT();
    SSGdataToYrPRT();
    PlotCanvasPRT1();
    PlotCanvasPRT2();
    SSGdataToQuarterly();
    SSGdatatoLastQuarter();
    ExtraQTRs();
    TextHasChanged = true;
}
