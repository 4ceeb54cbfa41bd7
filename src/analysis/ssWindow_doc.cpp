// SSG document lines, files and library saving: parsing and joining the lines, spreading
// them over the window and back, .ssg files, the library row, adding a year or a quarter
// with undo, and stock splits.

#include "analysis/ssWindow.h"
#include "analysis/FieldEntry.h"
#include "analysis/GridWriteBack.h"

#include "analysis/SSGData.h"
#include "analysis/StockSplitDialog.h"
#include "analysis/StudyFigures.h"
#include "app/App.h"
#include "app/Database.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "charts/Performance.h"
#include "charts/SSGgraph.h"
#include "evaluation/EvalCommon.h"
#include "evaluation/Section3.h"
#include "evaluation/Section45.h"
#include "library/LibraryStore.h"
#include "library/LibraryWindow.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kMaskAmount = QStringLiteral("#.00");
// What a save that failed leaves: the library as it was, the study in the window.
const QString kStudyKept = QStringLiteral("Nothing was saved: the study stays in its window as it is.");

bool startsWithNoCase(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}
bool equalsNoCase(const QString& text, const char* other) {
    return text.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}
void setText(TextField* f, const QString& t) {
    if (f) f->SetText(t);
}
void setText(TextArea* f, const QString& t) {
    if (f) f->SetText(t);
}
QString text(const TextField* f) { return f ? f->Text() : QString(); }
QString text(const TextArea* f) { return f ? f->Text() : QString(); }
QString cell(const ListBox* lb, int r, int c) { return lb ? lb->Cell(r, c) : QString(); }
void setCell(ListBox* lb, int r, int c, const QString& t) {
    if (lb && r < lb->ListCount()) lb->SetCell(r, c, t);
}

// Exchange pop-up index for line 238; data-source index for line 239.
int exchangeIndex(const QString& line) {
    if (startsWithNoCase(line, "NY")) return 0;
    if (startsWithNoCase(line, "AS")) return 1;
    if (startsWithNoCase(line, "TSX")) return 3;
    if (equalsNoCase(line, "Other")) return 4;
    return 2;
}
int dataSourceIndex(const QString& line) {
    if (startsWithNoCase(line, "V")) return 0;
    if (equalsNoCase(line, "S") || equalsNoCase(line, "NAIC") || equalsNoCase(line, "BI")) return 1;
    if (equalsNoCase(line, "StkCntrl")) return 2;
    return 3;
}

bool isPlainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

QString monthLabel(int month, int year) {
    return QString::number(month) + '-' + QString::number(year);
}

} // namespace

// ---- Document: helpers ----

bool ssWindow::ssGridMarked(int row, int column) const {
    ListBox* g = ssGrid();
    return g && row < g->ListCount() && g->CellCheck(row, column);
}

void ssWindow::SetssGridMarked(int row, int column, bool on) {
    if (ListBox* g = ssGrid(); g && row < g->ListCount()) g->SetCellCheck(row, column, on);
}

bool ssWindow::ssGridItalic(int row, int column) const {
    ListBox* g = ssGrid();
    return g && row < g->ListCount() && g->CellTag(row, column).toBool();
}

void ssWindow::SetssGridItalic(int row, int column, bool on) {
    if (ListBox* g = ssGrid(); g && row < g->ListCount()) g->SetCellTag(row, column, on);
}

QString ssWindow::VersionStampText() const {
    return ssg::VersionStamp(App::MajorVersion, App::MinorVersion, App::BugVersion);
}

// Every control goes back to what the form showed before any document came in (recorded
// as the window opened), and every member the window holds of its study to a new window's,
// in one step, so that nothing, however it came to the window, keeps a text, a cell, a
// mark, a figure, a picture or a request of the study before. The window's own modes, size
// and text size stay, and its modes show again.
void ssWindow::ResetForm(const QString& arrivingChart) {
    const bool keepRequest = !arrivingChart.isEmpty() && PriceChartSymbol == arrivingChart;
    const bool keepPicture = keepRequest && ImageSymbol == arrivingChart;
    QList<const Control*> kept;
    if (keepRequest) kept << PriceChartSocket();
    if (keepPicture) kept << cPriceChart() << cPriceCharthover();
    RestoreFormState(kept);
    StudyMembers study;
    if (keepRequest) {
        study.PriceChartPath = PriceChartPath;
        study.PriceChartSymbol = PriceChartSymbol;
    }
    if (keepPicture) {
        study.Image = Image;
        study.ImageSymbol = ImageSymbol;
    }
    static_cast<StudyMembers&>(*this) = std::move(study);
    // The graph holder is the window's, but what it holds is the study's: a study that
    // draws no graph would otherwise be evaluated with the EPS the one before left there.
    if (ThePlot) ThePlot->ForgetStudy();
    ShowZoning();
    ChooseFetchButton();
    // Only typing edits a study: what a field held before is no entry begun in it.
    entry::RestartAll(this);
}

void ssWindow::ClearssGridMarks() {
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 8; ++c) {
            SetssGridMarked(r, c, false);
            SetssGridItalic(r, c, false);
        }
}

// ---- Parsing and loading ----

void ssWindow::ParseSSGdata(const QString& text) {
    ssg::ParseInto(ssgdata, text);
    // A line break the separator left inside a line (a stray CR in a CR+LF file) is a blank,
    // as a save writes it: read otherwise, a figure would change between saving and reopening.
    ssg::KeepOnOneLine(ssgdata);
}

void ssWindow::OpenFile(const QString& fileName) {
    App* a = app();
    StartDocument(a ? a->streamin : QString(), fileName);
}

// Every road that replaces the document (a file opened or imported, a file dropped) comes
// through here, so that a save afterwards cannot overwrite the library row, the holding or
// the file of the stock the window showed before. The roads that belong to a row or a file
// set it again once the document is in.
void ssWindow::StartDocument(const QString& text, const QString& fileName) {
    LeaveRowAndFile();
    DocumentFileName = fileName;
    SSGdataLoaded = true;
    ResetForm();
    // The study starts where a new window's does. The focus leaves the field the user was
    // in before the study comes in: what was typed there is no entry (ResetForm), so it
    // commits nothing into the study arriving.
    PutFirstFocus();
    ssgdata = ssg::EmptyLines();
    ParseSSGdata(text);
    LoadSSG();
}

void ssWindow::LeaveRowAndFile() {
    Row = LibraryRow();
    OpenedFromLibrary = false;
    Document.clear();
    DocumentFileName.clear();
}

void ssWindow::ShowStudysOwnFigures() {
    // A document without its own average P/E keeps the averages section 3 just computed.
    // A stored 0 is no average of the user's: the field keeps the computed one, as the
    // Analysis page and the saves read it.
    if (evaluation::UserPE(ssgdata[111])) setText(efAveHighPE(), HeldFigure(ssgdata[111]));
    if (evaluation::UserPE(ssgdata[112])) setText(efAveLowPE(), HeldFigure(ssgdata[112]));
    if (evaluation::HasFigure(ssgdata[150])) setText(efProjEPS(), HeldFigure(ssgdata[150]));
}

void ssWindow::LoadSSG() {
    ssg::EnsureSize(ssgdata);
    StudyTicker = ssgdata[237];
    SSGdataToGridsAndGraph();
    FillSection3();
    CompleteSection3();
    ShowStudysOwnFigures();
    FillSection2();
    SSGdataToQuartersAndPRT();
    if (!RequestsOff) {
        GetPriceChart();
        // A study without a ticker has no quote to refresh; opening it is no request for one.
        if (App* a = app(); a && a->updatequote && efTickerSymbol() && !efTickerSymbol()->Text().isEmpty())
            UpdateQuote();
    }
    SetTitle(StudyTitle());
    TextHasChanged = false;
    SSGdataToMonthly();
    TextHasChanged = false;
    RefreshPageOnShow();
}

// The lines into the company fields, both grids and the graph list. The graph is drawn
// with the page on show, once the whole study is in.
void ssWindow::SSGdataToGridsAndGraph() {
    SSGdataToCompany();
    SSGdataToAnnual();
    SSGdataToQuarterly();
    DataToGraphListBox();
    ExtraCycles = -1;
}

// The lines into the last-quarter figures, the estimated growth rates and both PRT tables.
void ssWindow::SSGdataToQuartersAndPRT() {
    SSGdatatoLastQuarter();
    ExtraQTRs();
    if (HasFigure(ssgdata[126])) setText(EstEPSGrowth(), entry::GrowthFieldText(ssgdata[126]));
    if (HasFigure(ssgdata[128])) setText(EstSalesGrowth(), entry::GrowthFieldText(ssgdata[128]));
    SSGdataToQtrPRT();
    SSGdataToYrPRT();
    FillQrtlyPRTtable();
}

QString ssWindow::StudyTitle() {
    ssg::EnsureSize(ssgdata);
    if (!ssgdata[236].isEmpty()) return ssgdata[236];
    if (const QString ticker = text(efTickerSymbol()); !ticker.isEmpty()) return ticker;
    if (!DocumentFileName.isEmpty()) return DocumentFileName;
    if (!Document.isEmpty()) return QFileInfo(Document).fileName();
    if (!isVisible() && !Title().isEmpty()) return Title();
    App* a = app();
    if (!a) return QStringLiteral("Untitled");
    a->NumberofWindows += 1;
    return QStringLiteral("Untitled ") + QString::number(a->NumberofWindows);
}

// Set-up of a window that takes an imported file in place of its document: the study
// arrives as in a new window, with the zoning of the preferences and the standard EPS
// weights (a mode chosen for the study before would show the new one in thirds or write
// weighted averages into its lines as if typed), and the Analysis menu says so. The
// window keeps its size (and the text size that follows it); the study's state starts
// over with the load.
void ssWindow::Loaddata(const QString& fileName) {
    ChooseFetchButton();
    SetOpeningModes();
    ShowEvaluationCaptions();
    FitGridRows(false);
    // What was typed for the study before is no entry, so leaving its field commits nothing.
    entry::RestartAll(this);
    LoadHandedOverDocument(fileName);
    // The ticker names the file; without one, the study keeps the title its load gave it.
    if (const QString ticker = text(efTickerSymbol()); !ticker.isEmpty()) SetTitle(ticker + QStringLiteral(".ssg"));
    TextHasChanged = false;
}

// ---- Company data ----

void ssWindow::SSGdataToCompany() {
    ssg::EnsureSize(ssgdata);
    QStringList& L = ssgdata;
    if (MonthDays.size() < 14) MonthDays.resize(14);
    for (int m = 1; m <= 12; ++m) MonthDays[m] = QString::number(ssg::MonthDays(m));

    setText(efPreparer(), L[242]);
    setText(efCompanyName(), L[236]);
    if (TextField* f = efTickerSymbol(); f && f->Text() != L[237]) f->SetText(L[237]);
    // The pop-ups show the lines; only a choice of the user's writes them back (an empty
    // line would become "NASDAQ" or "OTHER").
    for (auto [p, row] : {std::pair{pmExchange(), exchangeIndex(L[238])}, std::pair{pmDataSource(), dataSourceIndex(L[239])}})
        if (p) {
            const QSignalBlocker quiet(p);
            p->SetListIndex(row);
        }
    // An amount the study lacks is no amount of .00: the field stays empty, and so do the
    // Analysis page's price labels, the debt share and the figures worked out from them. A
    // figure keeps its sign: the study holds it, and the Analysis page works from the field.
    for (auto [f, line] : {std::pair{efCurrentPrice(), 91}, std::pair{efYearHigh(), 96}, std::pair{efYearLow(), 97}})
        setText(f, entry::Shown(L[line], kMaskAmount));
    setText(efPrefAuth(), L[101]);
    setText(efPrefIssued(), L[100]);
    setText(efCommonAuth(), L[99]);
    setText(efCommonIssued(), L[98]);
    setText(efDiluted(), L[103]);
    setText(efPrefDiv(), L[137]);
    // The debt and the total capitalisation keep their sign (a negative debt makes a negative
    // share of the capital).
    setText(efDebt(), entry::Shown(L[102], QStringLiteral("-#.00")));
    setText(efTotCap(), entry::Shown(L[164], QStringLiteral("-#.00")));
    ShowDebtShare();
    L[240] = SlashedDate(L[240]);
    setText(efSourceDate(), L[240]);

    // A year-end month of a word ("n/a") is none, as an empty line is.
    QString m = WithoutBlanks(ssg::FiscalYearEnd(L));
    if (const int lf = m.indexOf(QLatin1Char('\n')); lf >= 0) m = m.left(lf);
    if (m.contains(QLatin1Char('/'))) {
        setText(efFiscalYear(), m);
    } else {
        // A fiscal year of a word ("n/a") is none, as an empty line is.
        const QString year = HasDatePart(L[94]) ? WithoutBlanks(L[94]) : QString();
        if (Val(m) > 0 && Val(m) < 13)
            setText(efFiscalYear(), m + '/' + MonthDays.value(ValInt(m)) + '/' + year);
        else if (!year.isEmpty())
            setText(efFiscalYear(), year);
    }

    if (!L[226].isEmpty()) setText(efInsider(), L[226]);
    if (!L[227].isEmpty()) {
        setText(efInst(), entry::HoldingsFieldText(L[227]));
        if (evaluation::HasFigure(L[227]) && Val(L[98]) != 0) {
            const QString pct = evaluation::Fmt(Val(L[227]) * 10 / (Val(L[98]) * 100), QStringLiteral("0.0"));
            if (Label* l = stInstOwnership()) {
                l->SetText(QStringLiteral("Institutional Ownership = ") + pct + '%');
                l->SetVisible(true);
            }
        }
    }
    // An estimate the study does not hold ("n/a" from a data service) shows as none.
    if (const auto ace = evaluation::ACEestimateOfLine(L[229])) {
        if (Label* l = stACEestimate()) {
            l->SetText(ace->label);
            l->SetVisible(true);
        }
        setText(efACEestimate(), ace->field);
    }
    if (!L[280].isEmpty()) {
        if (Label* l = stSPstrength()) {
            // Labels show text as it stands: one ampersand reads S&P.
            l->SetText(QStringLiteral("S&P Strength Rating: ") + L[280]);
            l->SetVisible(true);
        }
    }
    if (!L[ssg::kDescriptionLine].isEmpty()) {
        const QString description = ssg::EntryText(L[ssg::kDescriptionLine]);
        setText(efDescription(), description);
        if (TextArea* d = efDescription()) d->SetHelpTag(description);
    }
    if (!L[ssg::kNotesLine].isEmpty()) setText(efNotes(), ssg::EntryText(L[ssg::kNotesLine]));
    setText(efIndustry(), L[244]);
    setText(efSector(), ssg::SectorShown(L[401]));
    // A dividend the study does not hold (a word) shows as none, as a typed word is emptied.
    setText(efDividend(), HeldFigure(L[93]));
    SSGtoPosition();
    if (ListBox* lb = Matchlist()) lb->SetVisible(false);
}

// ---- Annual data ----

void ssWindow::SSGdataToAnnual() {
    ssg::EnsureSize(ssgdata);
    ListBox* lb = lbAnnualData();
    const ssg::Cells cells = ssg::AnnualCellsFromLines(ssgdata);
    if (lb) {
        for (int r = 0; r <= 9 && r < lb->ListCount(); ++r)
            for (int c = 0; c <= 9; ++c) lb->SetCell(r, c, cells[r][c]);
        entry::DeclareColumns(lb, kWindowClass);
        lb->SetColumnAlignment(0, 2);
        for (int c = 1; c <= 9; ++c) lb->SetColumnAlignment(c, 3);
    }
    ssgdata[95] = QString::number(ssg::EpsYearsMinusOne(ssgdata));

    RestoreExclusions();
    highpechange = false;
    for (int r = 0; r <= 4; ++r) highpechange = highpechange || ssGridMarked(r, 4);
    AveHighPE();
    lowpechange = false;
    for (int r = 0; r <= 4; ++r) lowpechange = lowpechange || ssGridMarked(r, 5);
    if (Label* l = stAveLowPE()) l->SetText(text(efAveLowPE()));
    if (Label* l = stAvePE(); l && stAveHighPE() && stAveLowPE())
        l->SetText(evaluation::AvePEratio(stAveHighPE()->Text(), stAveLowPE()->Text()).label);
}

void ssWindow::AnnualtoSSGdata(int editedRow, int editedColumn) {
    ListBox* lb = lbAnnualData();
    if (!lb || lb->ListCount() < 10) return;
    ssg::Cells cells(10);
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 9; ++c) cells[r] << cell(lb, r, c);
    std::array<bool, 11> omitted{};
    ssg::AnnualCellsToLines(cells, ssgdata, &omitted, editedRow, editedColumn);
    if (DontPlot.size() < 11) DontPlot.resize(16);
    for (int k = 1; k <= 10; ++k)
        if (omitted[k]) DontPlot[k] = true;
}

// ---- Quarterly data ----

void ssWindow::SSGdataToQuarterly() {
    ssg::EnsureSize(ssgdata);
    QStringList& L = ssgdata;
    if (MonthDays.size() < 14) MonthDays.resize(14);
    for (int m = 1; m <= 12; ++m) MonthDays[m] = QString::number(ssg::MonthDays(m));
    ListBox* lb = lbQTRdata();
    const ssg::Cells cells = ssg::QuarterlyCellsFromLines(L);
    for (int r = 0; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) setCell(lb, r, c, cells[r][c]);
    // Only a date is written with "/" and shown: a line without one ("--") stays as the study
    // holds it, and the field, the labels and the graph's box show nothing of it, as of an
    // empty line; so does a year-end month of a word.
    L[255] = SlashedDate(L[255]);
    const QString ends = ssg::QuarterEndDate(L), yearEnd = ssg::FiscalYearEnd(L);
    setText(efQtrEnds(), WithoutBlanks(ends));

    auto upToCRLF = [](const QString& s) { return s.left(s.indexOf(QLatin1String("\r\n"))); };
    QStringList labels;
    if (upToCRLF(ends).isEmpty() && !upToCRLF(yearEnd).isEmpty()) {
        int unused = 0;
        labels = ssg::QuarterRowLabels(0, 0, ssg::FiscalYear(L), {-1, -1, -1, -1}, &unused);
    } else {
        qint64 m = 0, y = 0;
        if (!ends.isEmpty()) {
            const QStringList parts = text(efQtrEnds()).split(QLatin1Char('/'));
            m = qint64(ValDatePart(parts.value(0)));
            y = qint64(ValDatePart(parts.value(2)));
        }
        qint64 e = 0;
        std::optional<qint64> fy;
        if (!yearEnd.isEmpty()) {
            e = qint64(ValDatePart(yearEnd));
            fy = ssg::FiscalYear(L);
        }
        bool wrapped = false;
        const auto months = ssg::FiscalQuarterMonths(e, &wrapped);
        plotqtrs = wrapped;
        // A fiscal year is named by the year it ends in (December 2011 of a September year
        // is in 2012, June 2012 still in 2012).
        const qint64 year = ssg::FiscalYearOfQuarter(m, y, e);
        if (QString::number(year) == WithoutBlanks(L[94])) plotqtrs = false;
        int quarter = 0;
        labels = ssg::QuarterRowLabels(m, year, fy, months, &quarter);
        if (quarter > 0) numQtrs = quarter;
    }
    for (int r = 0; r <= 4; ++r) setCell(lb, r, 0, labels.value(r));
}

void ssWindow::QuarterlyToSSGdata(int editedRow, int editedColumn) {
    ListBox* lb = lbQTRdata();
    if (!lb || lb->ListCount() < 5) return;
    ssg::Cells cells(5);
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 3; ++c) cells[r] << cell(lb, r, c);
    ssg::QuarterlyCellsToLines(cells, ssgdata, editedRow, editedColumn);
}

void ssWindow::SSGdatatoLastQuarter() {
    ListBox* out = lbLastQuarter();
    if (!out) return;
    const ssg::Cells cells = ssg::LastQuarterCells(ssgdata);
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 1; ++c) setCell(out, r, c, cells[r][c]);
}

// ---- Performance tables ----

namespace {
int salesLine(int q) { return q <= 7 ? 209 - q : 421 - q; }
int pretaxLine(int q) { return q <= 7 ? 322 - q : 445 - q; }
int epsLine(int q) { return q <= 7 ? 217 - q : 433 - q; }

// The figures are set only where the lines give them: whatever a cell showed before (a
// quarter since moved on by Add 1 Quarter) must not stay to be read as this quarter's.
void clearFigures(ListBox* lb, int firstColumn) {
    for (int r = 0; r < lb->ListCount(); ++r)
        for (int c = firstColumn; c < lb->ColumnCount(); ++c) lb->SetCell(r, c, QString());
}
} // namespace

void ssWindow::SSGdataToQtrPRT() {
    ListBox* t = lbQtrPRT();
    if (!t) return;
    clearFigures(t, 1);
    const QStringList& L = ssgdata;
    auto present = [&](int line) { return HasFigure(ssg::Line(L, line)); };
    auto value = [&](int line) { return Val(ssg::Line(L, line)); };
    const QString pct = QStringLiteral("-#.0%");

    // Without a date (none, or a word) the rows keep their labels.
    if (const QStringList labels = QuarterLabels(L[255], 16, false); !labels.isEmpty())
        for (int r = 0; r <= 15; ++r) setCell(t, r, 0, labels.value(r));
    // Sales and pretax profit with their change against the same quarter a year earlier.
    auto amounts = [&](int col, int changeCol, int (*line)(int)) {
        for (int r = 0; r <= 15; ++r)
            if (present(line(r))) setCell(t, r, col, Format(value(line(r)), QStringLiteral("-#.0")));
        for (int r = 0; r <= 15; ++r) {
            if (r <= 11) {
                const double before = Val(cell(t, r + 4, col));
                if (before > 0 && !cell(t, r, col).isEmpty())
                    setCell(t, r, changeCol, Format(float(Val(cell(t, r, col)) / before - 1), pct));
            } else if (value(line(r + 4)) > 0 && present(line(r))) {
                setCell(t, r, changeCol, Format(float(value(line(r)) / value(line(r + 4)) - 1), pct));
            }
        }
    };
    amounts(1, 2, salesLine);
    amounts(3, 5, pretaxLine);
    for (int r = 0; r <= 15; ++r) {
        const double sales = Val(cell(t, r, 1));
        if (sales > 0 && !cell(t, r, 3).isEmpty())
            setCell(t, r, 4, Format(float(Val(cell(t, r, 3)) / sales), pct));
    }
    float eps[20] = {};
    for (int q = 0; q <= 19; ++q)
        if (present(epsLine(q))) eps[q] = float(value(epsLine(q)));
    for (int r = 0; r <= 15; ++r) {
        setCell(t, r, 6, present(epsLine(r)) ? Format(eps[r], QStringLiteral("-#.00")) : QString());
        setCell(t, r, 7, QString());
        // A quarter without EPS has no change; it is not a loss of everything.
        if (eps[r + 4] > 0 && present(epsLine(r))) setCell(t, r, 7, Format(float(eps[r] / eps[r + 4] - 1), pct));
    }
}

void ssWindow::SSGdataToYrPRT() {
    ListBox* y = lbYrPRT();
    ListBox* q = lbQtrPRT();
    if (!y) return;
    clearFigures(y, 0);
    const QStringList& L = ssgdata;
    auto present = [&](int line) { return HasFigure(ssg::Line(L, line)); };
    auto value = [&](int line) { return Val(ssg::Line(L, line)); };
    const QString pct = QStringLiteral("-#.0%");

    auto sums = [&](int col, int qCol, int (*line)(int)) {
        for (int r = 0; r <= 15; ++r) {
            double sum = 0;
            bool all = true;
            for (int k = r; k <= r + 3; ++k) {
                if (r <= 11) {
                    all = all && !cell(q, k, qCol).isEmpty();
                    sum += Val(cell(q, k, qCol));
                } else {
                    all = all && present(line(k));
                    sum += value(line(k));
                }
            }
            if (all) setCell(y, r, col, Format(sum, QStringLiteral("-#.0")));
        }
    };
    sums(0, 1, salesLine);
    sums(1, 3, pretaxLine);
    // Trailing EPS needs its four quarters, as the sales and pretax sums do: a missing
    // quarter is not a quarter without earnings, so its sums stay empty.
    for (int r = 0; r <= 15; ++r) {
        double sum = 0;
        bool all = true;
        for (int k = r; k <= r + 3; ++k) {
            all = all && present(epsLine(k));
            sum += value(epsLine(k));
        }
        setCell(y, r, 3, all ? Format(sum, QStringLiteral("-#.00")) : QString());
    }
    for (int r = 0; r <= 15; ++r) {
        const double sales = Val(cell(y, r, 0));
        if (sales > 0) setCell(y, r, 2, Format(Val(cell(y, r, 1)) / sales, pct));
    }
    for (int r = 0; r <= 11; ++r)
        for (auto [from, to] : {std::pair{0, 4}, std::pair{1, 5}, std::pair{3, 6}}) {
            const double before = Val(cell(y, r + 4, from));
            if (before > 0 && !cell(y, r, from).isEmpty())
                setCell(y, r, to, Format(Val(cell(y, r, from)) / before - 1, pct));
            else if (to == 6)
                setCell(y, r, to, QString());   // no EPS sum to compare: no change either
        }
}

// ---- Monthly prices and financial position ----

void ssWindow::SSGdataToMonthly() {
    ListBox* lb = lbmonthly();
    if (lb) {
        const QDate today = Today();
        int m = today.month(), y = today.year();
        auto back = [&] {
            if (m == 1) {
                m = 12;
                y -= 1;
            } else {
                m -= 1;
            }
        };
        setCell(lb, 0, 0, monthLabel(m, y));
        for (int r = 1; r <= 29; ++r) {
            back();
            setCell(lb, r, 0, monthLabel(m, y));
        }
        for (int r = 0; r <= 29; ++r) {
            back();
            setCell(lb, r, 3, monthLabel(m, y));
        }
        // A month without a figure (a word a data service sent) shows empty: no price of 0.
        for (int r = 0; r <= 29; ++r) {
            setCell(lb, r, 1, HeldFigure(ssg::Line(ssgdata, 537 - r)));
            setCell(lb, r, 4, HeldFigure(ssg::Line(ssgdata, 507 - r)));
        }
    }
    FillExtended();
}

namespace {

// The line a cell of the Position grid shows, and the mask it shows it under; 0 for the
// cells that hold no line (the change column, the spacer row, the unused year-ago cells).
int positionLine(int row, int column, QString* mask = nullptr) {
    int line = 0;
    if (row >= 0 && row <= 5 && (column == 1 || column == 2)) line = (column == 1 ? 152 : 158) + row;
    else if (column == 1 && row == 6) line = 196;
    else if (column == 1 && row == 8) line = 195;
    // Signed masks: a figure typed with a minus sign is stored with it.
    if (mask) *mask = line >= 195 ? QStringLiteral("-0,.0") : QStringLiteral("-0.0");
    return line;
}

// Short-term debt and interest coverage of 0 or none show as "n/a", the other items as
// figures (an empty line as an empty cell).
QString positionCellText(const QStringList& lines, int row, int column) {
    QString mask;
    const int line = positionLine(row, column, &mask);
    const QString shown = entry::Shown(ssg::Line(lines, line), mask);
    if (line > 0 && (row == 4 || row == 6) && Val(shown) == 0) return QStringLiteral("n/a");
    return shown;
}

} // namespace

void ssWindow::SSGtoPosition() {
    ListBox* lb = lbPosition();
    const QString na = QStringLiteral("n/a");
    if (lb) {
        for (int i = 0; i <= 5; ++i) {
            setCell(lb, i, 1, positionCellText(ssgdata, i, 1));
            setCell(lb, i, 2, positionCellText(ssgdata, i, 2));
            const QString now = cell(lb, i, 1), ago = cell(lb, i, 2);
            // A change needs both figures and a year-ago one other than 0; without them the
            // cell is empty rather than a change of some earlier figures.
            QString change;
            if (now == na || ago == na)
                change = na;
            else if (!now.isEmpty() && !ago.isEmpty() && Val(ago) != 0)
                change = Format((Val(now) - Val(ago)) / Val(ago), QStringLiteral("-0.0%"));
            setCell(lb, i, 3, change);
        }
        setCell(lb, 6, 1, positionCellText(ssgdata, 6, 1));
        setCell(lb, 8, 1, positionCellText(ssgdata, 8, 1));
    }
    setText(efSIC(), ssg::Line(ssgdata, 279));
    setText(efBeta(), entry::Shown(ssg::Line(ssgdata, 286), QStringLiteral("-0.00")));
}

void ssWindow::PositionToSSG(int row, int column) {
    TextHasChanged = true;
    ListBox* lb = lbPosition();
    if (!lb) return;
    ssg::EnsureSize(ssgdata);
    QString mask;
    const int line = positionLine(row, column, &mask);
    // Only the edited cell goes into its line, and only when it no longer shows the line:
    // every other line keeps its text, an empty one stays empty.
    if (line > 0 && cell(lb, row, column) != positionCellText(ssgdata, row, column)) {
        const QString typed = gridwb::CellValueText(cell(lb, row, column));
        // Stored without thousands separators: the lines stay plain numbers for every reader.
        const std::optional<QString> plain = entry::TypedText(typed, CellRule(lb, row, column));
        const std::optional<double> figure = plain ? FigureOf(*plain) : std::nullopt;
        ssgdata[line] = figure ? Format(*figure, QString(mask).remove(QLatin1Char(','))) : QString();
    }
    SSGtoPosition();
}

// ---- .ssg files ----

void ssWindow::SaveFile(bool askForFile) {
    const QString defaultName = text(efTickerSymbol()) + QStringLiteral(".ssg");
    QString path;
    if (Document.isEmpty() || askForFile) {
        // The same filter as the open dialog, so the .ssg files already there show.
        path = GetSaveFilePath(QStringLiteral("Save SSG file"), defaultName,
                               FileTypes::DialogFilter(QStringLiteral("application/text;application/ssg")));
    } else {
        path = Document;
    }
    // Cancelled: nothing is written and nothing changes, the window's title, file and
    // study included.
    if (path.isEmpty()) return;
    // The file carries what the library row and the Analysis page carry.
    PrepareStoredStudy();
    // The field shows only sectors of more than two characters: one it leaves empty (a
    // stored "IT") stays in its line.
    if (text(efSector()) != ssg::SectorShown(ssgdata[401])) ssgdata[401] = text(efSector());
    if (QString why; !WriteTextFile(path, ssg::Join(ssgdata), &why)) {
        // Not saved: the title keeps its name and its mark of unsaved changes.
        MsgBox(QStringLiteral("The file \"") + QFileInfo(path).fileName() + QStringLiteral("\" could not be written: ") + why +
               QStringLiteral(". Your changes have not been saved to it."));
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    if (path != Document && Title() != fileName) {
        if (App* a = app()) a->ChangeMenuItem(this);
        ListWindow(this, fileName);
    }
    Document = path;
    TextHasChanged = false;
    SSGdataLoaded = true;
    StudyTicker = ssgdata[237];
    SetTitle(defaultName);
}

// ---- The figures a stored study carries ----

// What both saves do before they store the study, so that an export and a library save
// store the same text, whichever runs first: the entry still being typed, the version
// stamp, the description and notes, free data's page text cleaned out of its lines, and
// the figures of the pages.
void ssWindow::PrepareStoredStudy() {
    CommitPendingEntry();
    ssg::EnsureSize(ssgdata);
    QStringList& L = ssgdata;
    L[ssg::kVersionLine] = VersionStampText();
    // What the user typed on the Company Data page goes with the study wherever it is stored.
    L[ssg::kDescriptionLine] = ssg::EntryLine(text(efDescription()));
    L[ssg::kNotesLine] = ssg::EntryLine(text(efNotes()));
    App* a = app();
    if (a && a->DataService.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0) {
        // Free data can leave page text around a figure: the pretax profit wrapped between
        // ">" is unwrapped, and any other text that is no plain number goes. Plain numbers
        // (a figure typed, or a quarter moved into the older block) stay.
        if (!isPlainNumber(L[321]))
            L[321] = L[321].contains(QLatin1Char('>')) ? L[321].section(QLatin1Char('>'), 1, 1) : QString();
        for (int line : {413, 414})
            if (!isPlainNumber(L[line])) L[line].clear();
    }
    ComputeStoredFigures();
}

// The entries of the Analysis and Graph pages into their lines, then the figures the
// Analysis page shows for the study, and the preferred EPS the Graph page shows.
void ssWindow::ComputeStoredFigures() {
    ssg::EnsureSize(ssgdata);
    QStringList& L = ssgdata;
    // Working the figures out is no edit of the study, as showing the Analysis page is not.
    const bool wasChanged = TextHasChanged;
    const QString title = Title();
    // An empty entry is no estimate, not an estimate of 0: reopened, a stored 0 would be
    // taken as the user's P/E or growth and change the forecast. A field that shows its line
    // (the rate rounded to two decimals, a P/E stored with more) keeps the stored figure.
    auto entered = [](TextField* f, const QString& line, double scale, const char* mask) {
        const QString t = text(f).trimmed();
        // An empty field that shows a line without a figure (a word) leaves the line as it is.
        if (t.isEmpty()) return HasFigure(line) ? QString() : line;
        const double typed = TypedVal(t);
        if (!line.isEmpty() && Format(Val(line) * scale, QLatin1String(mask)) == Format(typed, QLatin1String(mask)))
            return line;
        return scale == 1 ? Format(typed, QLatin1String(mask)) : entry::FractionText(typed);
    };
    // An average P/E of 0 is none (nothing to average): it adds no zero to the study.
    // A field that still shows its line as it was read leaves the line as it is, whatever
    // the text: nothing was typed there.
    auto enteredPE = [&](TextField* f, const QString& line) {
        if (!line.isEmpty() && text(f) == HeldFigure(line)) return line;
        if (TypedVal(text(f)) == 0) return evaluation::UserPE(line) ? QString() : line;
        return entered(f, line, 1, "-#.0");
    };
    L[111] = enteredPE(efAveHighPE(), L[111]);
    L[112] = enteredPE(efAveLowPE(), L[112]);
    L[126] = entered(EstEPSGrowth(), L[126], 100, "-#.00");
    // The graph's projection is the projected EPS, with a fiscal year or without: a field
    // written back over line 141 would keep a figure the graph no longer gives.
    EvaluateAnalysis();
    if (HasFigure(L[128])) ShowPrefGrowthRate();
    TextHasChanged = wasChanged;
    SetTitle(title);
}

StudyFigures::StudyFigures() = default;
StudyFigures::~StudyFigures() { delete m_window.data(); }

// A study that enters the library without a window (imported, fetched, free data) is
// stored as one saved from a window: a window nobody sees works out its lines and its
// row's figures together, asking the network for nothing.
ssg::StoredStudy StudyFigures::Study(const QString& text) {
    if (!m_window) {
        // A new window takes up the document handed over to the next one opened: not
        // this one, and the handed-over document stays for the window it was meant for.
        App* a = app();
        const QString handedOver = a ? a->streamin : QString();
        if (a) a->streamin.clear();
        m_window = new ssWindow;
        if (a) a->streamin = handedOver;
        m_window->RequestsOff = true;
    }
    ssWindow& w = *m_window;
    w.StartDocument(text);
    w.ComputeStoredFigures();
    return w.StudyAsStored();
}

// The forecast high and low prices as the Analysis page shows them, and the average
// five-year yield; a yield the study could not work out is none, not an earlier one or 0.
ssg::RowFigures ssWindow::StoredRowFigures() const {
    return {text(efHighPrice()), text(efLowPrice()), pr5YrYield ? Str(*pr5YrYield) : QString()};
}

ssg::StoredStudy ssWindow::StudyAsStored() const { return {ssg::Join(ssgdata), StoredRowFigures()}; }

// ---- Saving to the library ----

LibraryRow LibraryRow::InUse(const QString& stockId, const QString& holdingId,
                             std::shared_ptr<const library::RowState> asRead) {
    LibraryRow row;
    row.m_places.push_back({LibraryInUse(), stockId, holdingId, std::move(asRead)});
    return row;
}

QString LibraryRow::LibraryInUse() {
    const App* a = app();
    return a ? a->LibraryInUse() : QString();
}

const LibraryRow::Place* LibraryRow::PlaceInUse() const {
    const QString inUse = LibraryInUse();
    if (inUse.isEmpty()) return nullptr;
    for (const Place& p : m_places)
        if (p.file == inUse) return &p;
    return nullptr;
}

LibraryRow::Place* LibraryRow::PlaceInUse() {
    return const_cast<Place*>(std::as_const(*this).PlaceInUse());
}

const LibraryRow::Place* LibraryRow::LastElsewhere() const {
    const QString inUse = LibraryInUse();
    for (auto p = m_places.crbegin(); p != m_places.crend(); ++p)
        if (p->file != inUse && !p->stock.isEmpty()) return &*p;
    return nullptr;
}

QString LibraryRow::FileID() const {
    const Place* p = PlaceInUse();
    return p ? p->stock : QString();
}

QString LibraryRow::lbinvestID() const {
    const Place* p = PlaceInUse();
    return p ? p->holding : QString();
}

const library::RowState* LibraryRow::AsRead() const {
    const Place* p = PlaceInUse();
    return p ? p->asRead.get() : nullptr;
}

bool LibraryRow::IsElsewhere() const { return FileID().isEmpty() && LastElsewhere(); }

QString LibraryRow::File() const {
    const Place* p = LastElsewhere();
    return p ? p->file : QString();
}

bool LibraryRow::OfHolding() const {
    const Place* p = LastElsewhere();
    return p && !p->holding.isEmpty();
}

bool LibraryRow::IsNone() const {
    return std::all_of(m_places.cbegin(), m_places.cend(),
                       [](const Place& p) { return p.stock.isEmpty() && p.holding.isEmpty(); });
}

void LibraryRow::TakeInUse(const QString& stockId) {
    const QString inUse = LibraryInUse();
    m_places.removeIf([&](const Place& p) { return p.file == inUse; });
    m_places.push_back({inUse, stockId, QString(), nullptr});
}

void LibraryRow::Read(std::shared_ptr<const library::RowState> state) {
    if (Place* p = PlaceInUse()) p->asRead = std::move(state);
}

void LibraryRow::LetGoOfStock() {
    if (Place* p = PlaceInUse()) p->stock.clear();
}

void LibraryRow::LetGoOfHolding() {
    if (Place* p = PlaceInUse()) p->holding.clear();
}

// A figure typed into the field that has the focus, or into a grid's cell still open, is
// entered before the document is stored or the window closes, as leaving it would enter it.
void ssWindow::CommitPendingEntry() {
    for (ListBox* l : findChildren<ListBox*>())
        if (l->IsEditing()) l->CommitEdit();
    auto* f = qobject_cast<TextField*>(QApplication::focusWidget());
    if (!f || f->QWidget::window() != this || entry::Unchanged(f, false)) return;
    if (f->LostFocus) f->LostFocus();
    entry::Restart(f);
}

void ssWindow::SaveSSGtoLibrary() {
    App* a = app();
    if (!a) return;
    // A library file another program put in the library's place (a sync tool's rename) is
    // the library from now on: the save goes there, as the row it finds there allows.
    // A library that cannot be read is told once, by what the save does.
    if (a->L) a->L->ShowWritesOfOthers(false);
    // Nothing more goes into a library found unusable (damaged, or a file in its place that
    // is none): the save says so once, and the study stays in its window.
    if (a->LibraryUnusable()) {
        ReportUnreadLibrary(UnusableLibraryError(), true, kStudyKept);
        return;
    }
    QSqlDatabase& db = a->StocksDB;
    // The row as it is now, before anything of the window is stored: what was changed there
    // since this window read it is not undone without a word.
    CommitPendingEntry();
    // A study of another library file writes over no row of the one in use, whose IDs name
    // other stocks: it goes there as a new stock, once the user knows.
    if (Row.IsElsewhere() && !AgreeToNewStockHere()) return;
    const QString stockId = Row.FileID();
    QString holdingId = Row.lbinvestID();
    bool exists = false;
    library::RowState now;
    if (!stockId.isEmpty()) {
        QSqlError e;
        if (!library::ReadRowState(db, stockId, holdingId, &now, &e)) {
            ReportUnreadLibrary(e, false, kStudyKept);
            return;
        }
        exists = now.found;
        // The row holds another stock now (the library file was replaced since): it is not
        // this study's, and no answer writes over it.
        if (exists && !RowHoldsStudy(now)) {
            if (!AgreeToNewStockInPlaceOf(now)) return;
            exists = false;
        }
        if (exists && !TakeRowChanges(now)) return;
        // A holding that is gone or is another stock's now takes no price from this study.
        if (!now.holdingOfRow) holdingId.clear();
    }
    PrepareStoredStudy();
    QStringList& L = ssgdata;
    if (Canvas* c = Canvas7()) c->Invalidate();

    const ssg::StoredStudy study = StudyAsStored();
    const ssg::RowFigures& figures = study.figures();
    const QString quoteDate = ssg::ListDate(text(efQuoteDate()));
    const QString description = EscapeSQLdata(text(efDescription())), notes = EscapeSQLdata(text(efNotes()));
    auto fail = [&](const QSqlQuery& q) { a->DisplayDatabaseError(true, q.lastError(), kStudyKept); };

    QString insertedID;
    if (exists) {
        if (const QSqlError e = BeginTransaction(db); e.isValid()) {
            ReportUnreadLibrary(e, true, kStudyKept);
            return;
        }
        // Checked again where nothing else can write: the row and its holding are still as
        // they were when the user was asked, or this save starts over and tells what they
        // hold now (another program's change while a question was open is not written over
        // without a word; a holding deleted and added again under its ID meanwhile is not
        // taken for the one the window came from).
        library::RowState held;
        QSqlError e;
        if (!library::ReadRowState(db, stockId, now.holdingId, &held, &e)) {
            a->DisplayDatabaseError(true, e, kStudyKept);
            return;
        }
        if (!(held == now)) {
            db.rollback();
            SaveSSGtoLibrary();
            return;
        }
        QSqlQuery up(db);
        QString sql = QStringLiteral(
            "UPDATE Stocks SET StockTicker = ?, Name = ?, UpdateDate = ?, Price = ?, SSG = ?, Projection = ?, "
            "Description = ?, Notes = ?, HighPrice = ?, LowPrice = ?, Yield = ?, website = ?");
        if (!quoteDate.isEmpty()) sql += QStringLiteral(", PriceDate = ?");
        sql += QStringLiteral(" WHERE ID = ?");
        up.prepare(sql);
        for (const QString& v : {L[237], L[236], ssg::ListDate(L[240]), L[91], study.text(),
                                 QString::number(ProjectionType), description, notes, figures.highPrice,
                                 figures.lowPrice, figures.yield, website})
            up.addBindValue(SqlText(v));
        if (!quoteDate.isEmpty()) up.addBindValue(quoteDate);
        up.addBindValue(stockId);
        if (!up.exec()) {
            fail(up);
            return;
        }
        // The holding the window came from takes its price in the same step: a save that
        // fails changes neither.
        if (!holdingId.isEmpty()) {
            QSqlQuery holding(db);
            holding.prepare(quoteDate.isEmpty()
                                ? QStringLiteral("UPDATE Investments SET Price = ? WHERE ID = ?")
                                : QStringLiteral("UPDATE Investments SET Price = ?, PriceDate = ? WHERE ID = ?"));
            holding.addBindValue(SqlText(L[91]));
            if (!quoteDate.isEmpty()) holding.addBindValue(quoteDate);
            holding.addBindValue(holdingId);
            // A holding deleted meanwhile matches no row: nothing to write, and the stock is saved.
            if (!holding.exec()) {
                fail(holding);
                return;
            }
        }
        if (const QSqlError e = CommitTransaction(db); e.isValid()) {
            a->DisplayDatabaseError(true, e, kStudyKept);
            return;
        }
    } else {
        // No row yet, or the row was deleted while the window was open: a new one, with the
        // company's web address too, so a fetched one is not lost.
        qint64 id = 0;
        QSqlError e;
        if (!library::InsertStudy(db, study, {QString::number(ProjectionType), description, notes, website, quoteDate},
                                  &id, &e)) {
            ReportUnreadLibrary(e, true, kStudyKept);   // rolled back already
            return;
        }
        insertedID = QString::number(id);
    }
    // Only a committed row is the window's: the ID of a rolled-back insert is handed out
    // again, and a later save would overwrite that other stock. Its rows in other library
    // files stay the study's: back in one, a save updates its row there.
    if (!insertedID.isEmpty()) {
        Row.TakeInUse(insertedID);
        OpenedFromLibrary = true;
    }
    // The row as stored now is what this window last saw of it, however the rest goes.
    struct Remember {
        ssWindow* w;
        ~Remember() { w->RememberLibraryRow(); }
    } remember{this};

    QString title = Title();
    if (title.startsWith(QLatin1Char('*'))) title.remove(0, 1);
    SetTitle(title);
    a->ChangeMenuItem(this);
    ListWindow(this, title);
    if (!insertedID.isEmpty()) a->NumberofStocks += 1;
    if (!a->L) {
        auto* w = new LibraryWindow();
        w->show();
        a->L = w;
    }
    // Stored whatever the list shows: a list that cannot be read back says so after that.
    const QString ticker = L[237].trimmed();
    a->L->UpdateLibraryList(QStringLiteral("The study of ") + (ticker.isEmpty() ? title : ticker) +
                            QStringLiteral(" was saved to the Stock Library."));
    TextHasChanged = false;
    PriceTyped = false;   // stored: from now on a newer quote of the row is newer than it
    StudyTicker = L[237];
}

void ssWindow::RememberLibraryRow() {
    App* a = app();
    auto state = std::make_shared<library::RowState>();
    QSqlError e;
    const QString stockId = Row.FileID();
    if (!a || stockId.isEmpty())
        Row.Read(nullptr);
    else if (library::ReadRowState(a->StocksDB, stockId, Row.lbinvestID(), state.get(), &e))
        Row.Read(std::move(state));
    // A row that cannot be read again (another program's lock) keeps what was known of it:
    // the next save then asks before it replaces what it has not seen, rather than not at all.
}

bool ssWindow::RowHoldsStudy(const library::RowState& now) const {
    const library::StockOfRow there = library::RowStock(now);
    if (library::SameStock(there, {StudyTicker, ssg::Line(ssgdata, 236)})) return true;
    const library::RowState* read = Row.AsRead();
    return read && read->found && read->id == now.id && library::SameStock(there, library::RowStock(*read));
}

bool ssWindow::AgreeToNewStockInPlaceOf(const library::RowState& now) {
    auto named = [](const QString& name, const QString& ticker) {
        if (name.trimmed().isEmpty()) return ticker.trimmed().isEmpty() ? QStringLiteral("a stock without a name") : ticker;
        return ticker.trimmed().isEmpty() ? name : name + QStringLiteral(" (") + ticker + QLatin1Char(')');
    };
    const library::StockOfRow there = library::RowStock(now);
    const QString company = ssg::Line(ssgdata, 236), other = named(there.name, there.ticker);
    const QString mine = company.trimmed().isEmpty() && StudyTicker.trimmed().isEmpty() ? StudyNameForMessages()
                                                                                        : named(company, StudyTicker);
    const QString question =
        mine + QStringLiteral(" is no longer in its place in the Stock Library \"") +
        QDir::toNativeSeparators(LibraryRow::LibraryInUse()) + QStringLiteral("\": ") + other +
        QStringLiteral(" is there now; the library file was replaced or changed since this window last read it. "
                       "Saving adds ") +
        StudyNameForMessages() + QStringLiteral(" to the Stock Library as a new stock; ") + other +
        QStringLiteral(" stays as it is.");
    return AskButtons(question, {QStringLiteral("Add as New Stock"), QStringLiteral("Cancel")}, 0, 1) == 0;
}

bool ssWindow::TakeRowChanges(const library::RowState& now) {
    const library::RowState* read = Row.AsRead();
    // Nothing known of what the row held: the window's study and price are saved as they are.
    if (!read || !read->found || read->id != Row.FileID()) return true;
    if (const QStringList changes = library::StudyChanges(*read, now); !changes.isEmpty()) {
        const QString question = StudyNameForMessages() +
                                 QStringLiteral(" was changed in the Stock Library after this window read it: ") +
                                 WholeNameList(changes) +
                                 QStringLiteral(". Do you want to replace it with this window's study? Cancel leaves "
                                                "the Stock Library's as it is.");
        if (AskButtons(question, {QStringLiteral("Replace"), QStringLiteral("Cancel")}, 1, 1) != 0) return false;
    }
    // A price typed here is the user's: it is stored as typed, whatever the row was given.
    if (PriceTyped) return true;
    // Else the newest quote stays whole, wherever it is: the window's own, or one the row or
    // its holding was given since the window read them. The row's quote is its price and date
    // with the 52-week range its study was given since (a quote of the price alone leaves the
    // range the window has, which is no older); a holding keeps no range.
    const ssg::PriceQuote mine{ssg::Line(ssgdata, 91), text(efQuoteDate())};
    const QStringList was = ssg::Parse(read->study), is = ssg::Parse(now.study);
    auto range = [](const QStringList& lines) { return std::pair{ssg::Line(lines, 96), ssg::Line(lines, 97)}; };
    const bool rangeChanged = range(is) != range(was);
    const bool rowQuoted = now.price != read->price || rangeChanged;
    const ssg::PriceQuote* newest = &mine;
    if (rowQuoted) newest = &ssg::NewerQuote(*newest, now.price);
    const QString holdingId = Row.lbinvestID();
    if (!holdingId.isEmpty() && now.holdingOfRow && read->holdingId == holdingId && now.holdingPrice != read->holdingPrice)
        newest = &ssg::NewerQuote(*newest, now.holdingPrice);
    // A holding given the row's own quote (a save from another window on it) has its range too.
    const bool rowsQuote = rowQuoted && *newest == now.price;
    if (newest == &mine && !rowsQuote) return true;
    const auto [high, low] = rowsQuote && rangeChanged ? range(is) : range(ssgdata);
    TakeQuote({*newest, high, low});
    return true;
}

bool ssWindow::AgreeToNewStockHere() {
    const QString from = QDir::toNativeSeparators(Row.File());
    const QString inUse = QDir::toNativeSeparators(LibraryRow::LibraryInUse());
    const bool held = Row.OfHolding();
    const QString question =
        StudyNameForMessages() + QStringLiteral(" is a stock of the Stock Library \"") + from +
        QStringLiteral("\", not of the one in use. Saving adds it to the Stock Library in use, \"") + inUse +
        QStringLiteral("\", as a new stock; ") +
        (held ? QStringLiteral("the stock and its holding in \"") + from + QStringLiteral("\" stay as they are")
              : QStringLiteral("the stock in \"") + from + QStringLiteral("\" stays as it is")) +
        QStringLiteral(". To update ") + (held ? QStringLiteral("them") : QStringLiteral("it")) +
        QStringLiteral(" instead, choose that library in Preferences first.");
    return AskButtons(question, {QStringLiteral("Add as New Stock"), QStringLiteral("Cancel")}, 0, 1) == 0;
}

QString ssWindow::StudyNameForMessages() const {
    QString name = ssg::Line(ssgdata, 236);
    if (name.isEmpty()) name = text(efTickerSymbol());
    if (name.isEmpty()) name = QStringLiteral("This stock");
    return name;
}

void ssWindow::TakeQuote(const Quote& quote) {
    PriceTyped = false;
    const std::pair<TextField*, int> lines[] = {{efCurrentPrice(), 91}, {efYearHigh(), 96}, {efYearLow(), 97}};
    const QString* values[] = {&quote.price.price, &quote.high, &quote.low};
    for (size_t i = 0; i < std::size(lines); ++i) {
        setText(lines[i].first, entry::Shown(*values[i], kMaskAmount));
        ssg::SetLine(ssgdata, lines[i].second, *values[i]);
    }
    setText(efQuoteDate(), quote.price.date);
}

// ---- Adding a quarter or a year ----

void ssWindow::AddaQuarter() {
    ssg::QuarterUndo undo;
    const ssg::QuarterAdd add = ssg::AddQuarterToLines(ssgdata, text(efQtrEnds()), undo);
    RevertQuarter = undo.revertQuarter;
    QuarterUndoLines = undo.saved;
    setText(efQtrEnds(), ssgdata[255]);
    if (add.plotqtrsSet) plotqtrs = true;
    if (add.plotqtrsCleared) plotqtrs = false;
    if (add.quarter > 0) numQtrs = add.quarter;
    ListBox* lb = lbQTRdata();
    for (int r = 0; r <= 4; ++r) {
        setCell(lb, r, 0, add.labels.value(r));
        for (int c = 1; c <= 3; ++c) setCell(lb, r, c, add.figures[r][c]);
    }
    RefillQuarterHistory();
    QuarterAdded = true;
    MarkChanged();
}

// The twenty-quarter grid writes its cells back on an edit, so it must show the quarters
// where they now are: every value cell is rebuilt, an empty line leaving an empty cell.
void ssWindow::RefillQuarterHistory() {
    if (ListBox* prt = lbPRTdata())
        for (int r = 0; r < prt->ListCount(); ++r)
            for (int c = 1; c <= 3; ++c) prt->SetCell(r, c, QString());
    FillQrtlyPRTtable();
    SSGdatatoLastQuarter();
}

void ssWindow::AddaYear() {
    ssg::AddYearToLines(ssgdata, YearUndoLines);
    if (DontPlot.size() < 11) DontPlot.resize(16);
    YearUndoDontPlot = DontPlot;
    // The omitted years move with their figures; the new year counts.
    for (int k = 1; k <= 9; ++k) DontPlot[k] = DontPlot[k + 1];
    DontPlot[10] = false;
    RefillYears();
    plotqtrs = false;
    YearAdded = true;
    MarkChanged();
}

// The annual grid, the section 3 marks, the fiscal-year field and the quarters' labels from
// the lines, after the year blocks moved.
void ssWindow::RefillYears() {
    ClearssGridMarks();
    SSGdataToAnnual();
    ShowLatestYear();
}

// The fiscal-year field and the quarterly grid's labels from the latest year (line 94).
void ssWindow::ShowLatestYear() {
    setText(efFiscalYear(), ssg::FiscalYearText(ssgdata));
    SSGdataToQuarterly();
}

// Marks the document changed, as an edit does.
void ssWindow::MarkChanged() {
    TextHasChanged = true;
    if (!Title().startsWith(QLatin1Char('*'))) SetTitle(QStringLiteral("*") + Title());
}

bool ssWindow::_DataAdd1Quarter_Action() {
    AddaQuarter();
    if (MenuItem* m = DataUndoAdd1Qtr()) m->SetEnabled(true);
    return true;
}

bool ssWindow::_DataAdd1Year_Action() {
    AddaYear();
    if (MenuItem* m = DataUndoAdd1Yr()) m->SetEnabled(true);
    return true;
}

bool ssWindow::_DataUndoAdd1Qtr_Action() {
    if (!QuarterAdded) return true;
    ssg::QuarterUndo undo;
    undo.revertQuarter = RevertQuarter;
    undo.saved = QuarterUndoLines;
    ssg::UndoAddQuarter(ssgdata, undo);
    SSGdataToQuarterly();
    RefillQuarterHistory();
    QuarterAdded = false;
    return true;
}

bool ssWindow::_DataUndoAdd1Yr_Action() {
    if (!YearAdded) return true;
    ssg::UndoAddYear(ssgdata, YearUndoLines);
    if (YearUndoDontPlot.size() >= 11) DontPlot = YearUndoDontPlot;
    RefillYears();
    YearAdded = false;
    return true;
}

// ---- Stock split ----

bool ssWindow::_DataStockSplit_Action() {
    // The dialog serves every window: it offers the ratio last confirmed for this study,
    // never one another study was split by.
    SplitWindow* dialog = SharedSplitWindow();
    if (!dialog->ShowModal(SplitRatio)) {
        SplitRatio.reset();
        return true;
    }
    const QString newShares = dialog->Newshares, oldShares = dialog->Oldshares;
    SplitRatio = {newShares, oldShares};
    if (!ssg::ApplyStockSplit(ssgdata, newShares, oldShares)) {
        // Counts the dialog took, and still no split the study's figures can hold.
        MsgBox(QStringLiteral("The split of ") + BoundedText(newShares, 40) + QStringLiteral(" for ") + BoundedText(oldShares, 40) +
               QStringLiteral(" was not made: the study's figures would be too large or too small to keep."));
        return true;
    }
    // The undo copies hold figures from before the split.
    QuarterAdded = false;
    YearAdded = false;
    preferred = float(preferred * ssg::SplitPerShareFactor(newShares, oldShares));
    SSGdataToCompany();
    SSGdataToAnnual();
    SSGdataToQuarterly();
    // The Analysis page's per-share entries show the rescaled lines before anything is
    // computed from them: a save reads the projected EPS and the prices from these fields.
    for (auto [field, line] : {std::pair{efProjEPS(), 150}, std::pair{efLowEPS(), 124}, std::pair{efLowPrice(), 110},
                               std::pair{efHighPrice(), 151}})
        if (evaluation::HasFigure(ssgdata[line])) setText(field, ssgdata[line]);
    DataToGraphListBox();
    FillPlot();
    ExtraCycles = -1;
    FillSection3();
    CompleteSection3();
    FillSection2();
    SSGdatatoLastQuarter();
    ExtraQTRs();
    // The grids that write their cells back show the rescaled figures too.
    SSGdataToMonthly();
    RefillQuarterHistory();
    TextHasChanged = true;
    return true;
}

QString ssWindow::EscapeSQLdata(const QString& text) { return DoubleQuotes(text); }
