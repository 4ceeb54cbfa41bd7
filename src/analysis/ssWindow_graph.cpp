// The semi-log SSG graph (drawing, thumbnail) and its data, interaction and the Data
// Graphs page. The computations are plain functions in charts/; this file moves the
// window's controls and state through them.

#include "analysis/ssWindow.h"

#include "analysis/EntryKeys.h"
#include "analysis/FieldEntry.h"
#include "analysis/SSGData.h"
#include "evaluation/EvalCommon.h"
#include "evaluation/Preferred.h"
#include "evaluation/Section2.h"
#include "app/App.h"
#include "app/Resources.h"
#include "charts/DataGraphs.h"
#include "charts/DataSet.h"
#include "charts/GraphCanvas.h"
#include "charts/GraphDataCalc.h"
#include "charts/Performance.h"
#include "charts/SSGgraph.h"
#include "charts/SemiLogPlot.h"
#include "app/Menus.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

#include <QGuiApplication>
#include <cmath>

namespace {
QStringList rowTexts(ListBox* list, int row, int columns) {
    QStringList out;
    for (int c = 0; c < columns; ++c) out << (list ? list->Cell(row, c) : QString());
    return out;
}

int annualEpsCount(ListBox* annual) {
    int count = 0;
    if (!annual) return 0;
    for (int r = 0; r < 10; ++r)
        if (!annual->Cell(r, 3).isEmpty()) ++count;
    return count;
}

// The graph holder exists from the window's opening; a window driven before that gets one here.
SSGgraph& plotOf(std::shared_ptr<SSGgraph>& p) {
    if (!p) p = std::make_shared<SSGgraph>();
    return *p;
}
}

// ---- Graph data and redraw ----

void ssWindow::DataToGraphListBox() {
    AnnualCells annual;
    ListBox* grid = lbAnnualData();
    for (int r = 0; r < 10; ++r) {
        annual.netProfit[size_t(r)] = grid ? grid->Cell(r, 7) : QString();
        annual.taxRate[size_t(r)] = grid ? grid->Cell(r, 8) : QString();
        annual.cashFlow[size_t(r)] = grid ? grid->Cell(r, 9) : QString();
    }
    const GraphGrid g = BuildGraphGrid(ssgdata, annual, PretaxPlotSymbol);
    if (ListBox* data = Data()) {
        if (data->ColumnCount() < 8) data->SetColumnCount(8);
        while (data->ListCount() < 10) data->AddRow(QString());
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 8; ++c) data->SetCell(r, c, g.cells[size_t(r)][size_t(c)]);
    }
    for (int k = 1; k <= 10; ++k) cashDontPlot[k] = g.cashDontPlot[size_t(k)];
    PretaxPlotSymbol = g.PretaxPlotSymbol;
}

void ssWindow::FillPlot() {
    ListBox* data = Data();
    QVector<QStringList> rows;
    for (int r = 0; data && r < data->ListCount(); ++r) rows << rowTexts(data, r, 8);
    FillPlotSeries(plotOf(ThePlot), rows);
}

void ssWindow::FillSemiLogInput(SemiLogInput& in) {
    in.plot = &plotOf(ThePlot);
    in.ssgdata = &ssgdata;
    for (int k = 0; k < 16 && k < DontPlot.size(); ++k) in.DontPlot[size_t(k)] = DontPlot[k];
    for (int k = 0; k < 11 && k < cashDontPlot.size(); ++k) in.cashDontPlot[size_t(k)] = cashDontPlot[k];
    if (ListBox* annual = lbAnnualData())
        for (int r = 0; r < 10; ++r) in.epsCellFilled[size_t(r)] = !annual->Cell(r, 3).isEmpty();
    in.sScaleFactor = sScaleFactor;
    in.pScaleFactor = pScaleFactor;
    in.cScaleFactor = cScaleFactor;
    in.ExtraCycles = ExtraCycles;
    in.PretaxPlotSymbol = PretaxPlotSymbol;
    in.plotqtrs = plotqtrs;
    in.numQtrs = numQtrs;
    for (int k = 0; k < 5 && k < QTRdata.size(); ++k) in.QTRdata[size_t(k)] = QTRdata[k];
    in.ProjectionType = ProjectionType;
    in.EstEPSGrowth = ProjectionRate(EstEPSGrowth(), 126);
    in.EstSalesGrowth = ProjectionRate(EstSalesGrowth(), 128);
    if (TextField* f = efYearHigh()) in.efYearHigh = f->Text();
    if (TextField* f = efYearLow()) in.efYearLow = f->Text();
    // Without a fiscal year the axis would count from year 0: its years are left unnamed,
    // on screen as on paper.
    in.style.yearLabels = HasDatePart(ssgdata.value(94));
    if (App* a = app()) {
        in.colors = {a->sColor, a->eColor, a->pColor, a->cColor};
        in.UseDottedLine = a->UseDottedLine;
        in.PlotCashFlow = a->PlotCashFlow;
    }
}

void ssWindow::PlotSemiLog() {
    SemiLogInput in;
    FillSemiLogInput(in);
    Canvas* canvas = plotCanv();
    in.width = canvas ? canvas->Width() : 530;
    in.height = canvas ? canvas->Height() : 507;
    in.finish = [this](Graphics& g, const SemiLogResult&) { FillQuarterlyResultBox(g); };
    const SemiLogResult r = PlotSemiLogPicture(in, *ThePlot);
    GraphDrawn = true;
    const QString storedProjection = ssg::Line(ssgdata, 141);
    r.WriteLines(ssgdata);
    // A projected EPS typed with more digits than the graph writes stays as typed while the
    // graph's projection still reaches it.
    if (r.epsProjected && !storedProjection.isEmpty()
        && Format(Val(storedProjection), QStringLiteral("-#.00")) == ssgdata[141])
        ssgdata[141] = storedProjection;
    sScaleFactor = r.sScaleFactor;
    pScaleFactor = r.pScaleFactor;
    cScaleFactor = r.cScaleFactor;
    if (Label* l = HistoricalEPS()) l->SetText(r.HistoricalEPS);
    if (Label* l = stEPSr2()) {
        l->SetText(r.EPSr2);
        l->SetVisible(true);
    }
    if (Label* l = HistoricalSales()) l->SetText(r.HistoricalSales);
    if (Label* l = stSalesR2()) {
        l->SetText(r.SalesR2);
        l->SetVisible(true);
    }
    if (r.netIncomeSymbols)
        if (Label* l = stPretax()) l->SetText(QStringLiteral("n - Net Income"));
    if (r.epsProjected) {
        lastepsplotted = r.lastepsplotted;
        lastyearnumplotted = r.lastyearnumplotted;
    }
    if (r.salesProjected) ProjSales = r.ProjSales;
}

// The canvases paint the stored picture; a refresh asks them to.
void ssWindow::RefreshCanv(qint32, qint32, qint32, qint32) {
    if (Canvas* c = plotCanv()) c->Invalidate();
    if (Canvas* c = SmallGraph()) c->Invalidate();
}

void ssWindow::GraphData() {
    ++graphRedrawDepth;
    FillPlot();
    PlotSemiLog();
    if (Canvas* c = plotCanv()) RefreshCanv(0, 0, c->Width(), c->Height());
    --graphRedrawDepth;
    if (ProjectionType < 0 || ProjectionType > 3) return;
    RadioButton* target = rbprojection(ProjectionType);
    if (!target || target->Value()) return;
    // A change of the selected button is a choice like a click: applied after this
    // redraw is done (its own redraw finds the button selected and stops there).
    SelectProjectionButton(ProjectionType);
    if (graphRedrawDepth == 0) ApplyProjectionChoice(ProjectionType);
}

void ssWindow::CreateGraph() {
    Canvas* canvas = plotCanv();
    if (!StudyHasGraph()) return;
    for (int k = 1; k <= 10; ++k) {
        const QString flag = ssgdata.value(113 + k);
        if (flag == QLatin1String("1")) DontPlot[k] = true;
        else if (flag == QLatin1String("0")) DontPlot[k] = false;
    }
    GraphData();
    if (canvas) RefreshCanv(0, 0, canvas->Width(), canvas->Height());
    Hotzones();
}

double ssWindow::Log10(double value) { return ::Log10(value); }

bool ssWindow::StudyHasGraph() const {
    return HasDatePart(ssgdata.value(94)) && annualEpsCount(lbAnnualData()) > 2;
}

// A drawing made before the study lost what its graph needs stands for nothing on the
// page, and nothing prints or copies it either.
const Picture* ssWindow::StudyGraph() const {
    return GraphDrawn && ThePlot && !ThePlot->offScrGraph.IsNull() && StudyHasGraph() ? &ThePlot->offScrGraph
                                                                                        : nullptr;
}

void ssWindow::FillQuarterlyResultBox() {
    if (!StudyGraph()) return;
    FillQuarterlyResultBox(ThePlot->offScrGraph.graphics());
    ThePlot->offScrGraph.EndDrawing();
}

void ssWindow::FillQuarterlyResultBox(Graphics& g) {
    plotOf(ThePlot);
    QuarterlyResultBox box;
    box.X = ThePlot->Xoffset;
    box.Y = ThePlot->Yoffset;
    box.Xinset = ThePlot->Xinset;
    box.Yinset = ThePlot->Yinset;
    box.pictureW = g.Width();
    box.pictureH = g.Height();
    Canvas* canvas = plotCanv();
    box.canvasW = canvas ? canvas->Width() : g.Width();
    box.canvasH = canvas ? canvas->Height() : g.Height();
    box.large = Width() > 960 && Height() > 700;
    ListBox* last = lbLastQuarter();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) box.cells[size_t(r)][size_t(c)] = last ? last->Cell(r, c) : QStringLiteral(" ");
    if (TextField* f = efQtrEnds()) box.quarterEnds = f->Text();
    DrawQuarterlyResultBox(g, box);
}

// ---- Quarters after the fiscal year ----

void ssWindow::ExtraQTRs() {
    ListBox* q = lbQTRdata();
    const QString newest = q ? q->Cell(4, 2) : QString();
    const QString ends = efQtrEnds() ? efQtrEnds()->Text() : QString();
    const ExtraQuarters e = ComputeExtraQuarters(ssgdata, newest, ends);
    for (int k = 1; k <= 3; ++k) QTRdata[k] = e.sums[size_t(k)];
    plotqtrs = e.plotqtrs;
    if (e.buttons != 0)
        for (int k : {1, 3})
            if (RadioButton* rb = rbprojection(k)) rb->SetEnabled(e.buttons > 0);
}

// ---- Click zones, year exclusion, hover, paint ----

void ssWindow::Hotzones() {
    Canvas* c = plotCanv();
    if (!c) return;
    plotOf(ThePlot);
    const ClickZones z = ComputeHotzones(c->Width(), c->Height(), ThePlot->Xoffset, ThePlot->Xinset, ThePlot->Yinset);
    ThePlot->Xscale = z.Xscale;
    for (int i = 1; i <= 10; ++i) {
        ClickZoneX1[i] = z.x1[size_t(i)];
        ClickZoneX2[i] = z.x2[size_t(i)];
        ClickZoneY1[i] = z.y1[size_t(i)];
        ClickZoneY2[i] = z.y2[size_t(i)];
    }
}

namespace {
int zoneAt(const QVector<qint32>& x1, const QVector<qint32>& x2, const QVector<qint32>& y1, const QVector<qint32>& y2,
           int x, int y) {
    std::array<int, 11> a{}, b{}, c{}, d{};
    for (int i = 0; i <= 10; ++i) {
        a[size_t(i)] = x1.value(i);
        b[size_t(i)] = x2.value(i);
        c[size_t(i)] = y1.value(i);
        d[size_t(i)] = y2.value(i);
    }
    return ClickZoneAt(a, b, c, d, x, y);
}

bool contextualClick() {
    return (QGuiApplication::mouseButtons() & Qt::RightButton) ||
           (QGuiApplication::keyboardModifiers() & Qt::MetaModifier);
}
}

void ssWindow::ToggleYear(int i) {
    if (i < 1 || i > 10) return;
    TextHasChanged = true;
    ChangeTitle();
    const bool s = !DontPlot[i];
    DontPlot[i] = s;
    ssgdata[113 + i] = s ? QStringLiteral("1") : QStringLiteral("0");
    if (i >= 6) {
        SetssGridMarked(i - 6, 4, s);
        SetssGridMarked(i - 6, 5, s);
        for (int c = 0; c <= 8; ++c) SetssGridItalic(i - 6, c, s);
    }
}

bool ssWindow::plotCanv_MouseDown(Canvas* sender, int x, int y) {
    if (contextualClick()) {
        if (ContextualMenu* m = ContextualMenu4()) m->Popup();
        return true;
    }
    ToggleYear(zoneAt(ClickZoneX1, ClickZoneX2, ClickZoneY1, ClickZoneY2, x, y));
    FillSection3();
    GraphData();
    RefreshCanv(0, 0, sender->Width(), sender->Height());
    return true;
}

void ssWindow::plotCanv_MouseMove(Canvas* sender, int x, int y) {
    if (zoneAt(ClickZoneX1, ClickZoneX2, ClickZoneY1, ClickZoneY2, x, y) > 0) sender->setCursor(Qt::PointingHandCursor);
    else sender->setCursor(Qt::ArrowCursor);
}

void ssWindow::plotCanv_MouseExit(Canvas* sender) { sender->setCursor(Qt::ArrowCursor); }

void ssWindow::plotCanv_Paint(Canvas* sender, Graphics& g) {
    const int W = sender->Width(), H = sender->Height();
    g.SetForeColor(0xFFFFFFu);
    g.DrawLine(1, 1, W, 1);
    g.DrawLine(1, H - 1, 1, 1);
    g.SetForeColor(0x8C8C8Cu);
    g.DrawLine(W - 1, 2, W - 1, H);
    g.DrawLine(1, H - 1, W, H - 1);
    g.SetForeColor(0xEFEFEFu);
    g.FillRect(2, 2, W - 3, H - 3);
    if (!StudyHasGraph()) return;
    for (int k = 1; k <= 10; ++k) {
        const QString flag = ssgdata.value(113 + k);
        if (flag == QLatin1String("1")) DontPlot[k] = true;
        else if (flag == QLatin1String("0")) DontPlot[k] = false;
    }
    plotOf(ThePlot);
    // No picture before the first drawing of the study's graph: the frame alone.
    if (const Picture* graph = StudyGraph()) g.DrawPicture(graph->Image(), 0, 0, W, H, 0, 0, W, H);
    Hotzones();
}

void ssWindow::SmallGraph_Paint(Canvas* sender, Graphics& g) {
    const Picture* graph = StudyGraph();
    if (!graph) return;
    const QImage& pic = graph->Image();
    const QRect t = SemiLogThumbnailRect(pic.width(), pic.height(), sender->Width(), sender->Height(), sender->Width(),
                                         sender->Height());
    if (!t.isEmpty()) g.DrawPicture(pic, t.x(), t.y(), t.width(), t.height(), 0, 0, pic.width(), pic.height());
}
void ssWindow::SmallGraph_MouseExit(Canvas*) {}
bool ssWindow::SmallGraph_MouseDown(Canvas*, int, int) { return false; }
void ssWindow::SmallGraph_MouseMove(Canvas*, int, int) {}

void ssWindow::Data_Open(ListBox*) {}

// ---- Graph page labels ----

void ssWindow::stSaleslegend_Open(Label* sender) {
    if (App* a = app()) sender->SetTextColor(RGBColor(a->sColor));
}
void ssWindow::stEPSlegend_Open(Label* sender) {
    if (App* a = app()) sender->SetTextColor(RGBColor(a->eColor));
}

// ---- Scale menu items (the buttons are with the form's handlers) ----

namespace {
template <class F> bool scaleItem(ssWindow* w, F change) {
    change();
    w->GraphData();
    if (Canvas* c = w->plotCanv()) w->RefreshCanv(0, 0, c->Width(), c->Height());
    return true;
}
}

bool ssWindow::_ViewExpandChart_Action() {
    return scaleItem(this, [this] { if (ExtraCycles <= 2) ExtraCycles += 1; });
}
bool ssWindow::_ViewContractChart_Action() {
    return scaleItem(this, [this] { if (ExtraCycles >= -2) ExtraCycles -= 1; });
}
bool ssWindow::_ViewScalePretaxUp_Action() {
    return scaleItem(this, [this] { pScaleFactor = pScaleFactor / 10; });
}
bool ssWindow::_ViewScalePretaxDown_Action() {
    return scaleItem(this, [this] { pScaleFactor = pScaleFactor * 10; });
}
bool ssWindow::_ViewScaleSalesUp_Action() {
    return scaleItem(this, [this] { sScaleFactor = ScalePressed(ScaleButton::SalesPlus, sScaleFactor); });
}
bool ssWindow::_ViewScaleSalesDown_Action() {
    return scaleItem(this, [this] { sScaleFactor = ScalePressed(ScaleButton::SalesMinus, sScaleFactor); });
}
bool ssWindow::_ViewScaleCashFlowUp_Action() {
    return scaleItem(this, [this] { cScaleFactor = cScaleFactor * 10; });
}
bool ssWindow::_ViewScaleCashFlowDown_Action() {
    return scaleItem(this, [this] { cScaleFactor = cScaleFactor / 10; });
}

// ---- Projection choice ----

void ssWindow::SelectProjectionButton(int index) {
    RadioButton* rb = rbprojection(index);
    if (!rb || rb->Value()) return;
    auto action = std::move(rb->Action);
    rb->Action = nullptr;
    rb->SetValue(true);
    rb->Action = std::move(action);
}

void ssWindow::ApplyProjectionChoice(int k) {
    if ((k == 1 || k == 3) && !plotqtrs) {
        SelectProjectionButton(0);
        k = 0;
    }
    if (k >= 0 && k <= 3) {
        ProjectionType = k;
        if (MenuItem* m = ProjectionEPS()) m->SetEnabled(k != 0);
        if (MenuItem* m = ProjectionQTR()) m->SetEnabled(k != 1 && k != 3);
        if (MenuItem* m = ProjectionTrend()) m->SetEnabled(k != 2);
    }
    CompleteSection3();
    GraphData();
}

namespace {
// A projection menu item: the projection it names becomes the window's (when `allowed`),
// its button and menu items follow, and section 3 and the graph are worked out again.
bool chooseProjection(ssWindow* w, int type, bool allowed = true) {
    if (allowed) {
        w->ProjectionType = type;
        w->SelectProjectionButton(type);
        if (MenuItem* m = w->ProjectionEPS()) m->SetEnabled(type != 0);
        if (MenuItem* m = w->ProjectionQTR()) m->SetEnabled(type != 1);
        if (MenuItem* m = w->ProjectionTrend()) m->SetEnabled(type != 2);
    }
    w->CompleteSection3();
    w->GraphData();
    return true;
}
}

bool ssWindow::_ProjectionEPS_Action() { return chooseProjection(this, 0); }
// A quarterly projection needs quarters.
bool ssWindow::_ProjectionQTR_Action() { return chooseProjection(this, 1, numQtrs > 0); }
bool ssWindow::_ProjectionTrend_Action() { return chooseProjection(this, 2); }

// ---- Estimated growth fields ----

// "Preferred EPS Growth Rate = " and the rate in percent; "NMF" alone where there is none.
void ssWindow::ShowPrefGrowthRate() {
    PreferredProcedure();
    const float r = GetPrefRate();
    if (Label* l = stPrefGrowthRate()) {
        l->SetText(evaluation::PrefRateText(std::isfinite(r) ? std::optional<float>(r) : std::nullopt, true));
        l->SetVisible(true);
    }
}

namespace {
// A typed rate: the field shows it with two decimals, the line keeps it in full. A text that
// is no rate is refused; blanks are no rate of 0: the field shows again what it showed.
void commitGrowth(ssWindow* w, TextField* f, int line) {
    if (w->RefuseTyped(f)) return;
    const std::optional<double> typed = TypedFigure(f->Text(), TypedAs::Percentage);
    if (!typed) {
        entry::Revert(f);
        return;
    }
    const double v = *typed;
    ssg::SetLine(w->ssgdata, line, entry::FractionText(v));
    f->SetText(Format(v, QStringLiteral("-#.00")));
    entry::Restart(f);
    w->GraphData();
    if (Canvas* c = w->plotCanv()) w->RefreshCanv(0, 0, c->Width(), c->Height());
    w->TextHasChanged = true;
}
} // namespace

// The Graph page puts the focus into the sales growth field on every showing: leaving it,
// or pressing Return, without a new figure is no edit.
void ssWindow::EstSalesGrowth_LostFocus(TextField* sender) {
    if (sender->Text().isEmpty() || entry::Unchanged(sender)) return;
    commitGrowth(this, sender, 128);
    ShowPrefGrowthRate();
}

bool ssWindow::EstSalesGrowth_KeyDown(TextField* sender, const QString& key) {
    if (IsReturnKey(key)) EstSalesGrowth_LostFocus(sender);
    return false;
}

void ssWindow::EstEPSGrowth_LostFocus(TextField* sender) {
    if (sender->Text().isEmpty() || entry::Unchanged(sender)) return;
    commitGrowth(this, sender, 126);
}

bool ssWindow::EstEPSGrowth_KeyDown(TextField* sender, const QString& key) {
    if (IsReturnKey(key)) EstEPSGrowth_LostFocus(sender);
    if (key != QLatin1String("\t") && !IsReturnKey(key)) highepschange = false;
    return false;
}

// The rate the graph projects with: the line's own figure while the field shows it (the
// field has two decimals, the line keeps a rate derived from a typed EPS in full).
QString ssWindow::ProjectionRate(const TextField* field, int line) const {
    if (!field || field->Text().trimmed().isEmpty()) return field ? field->Text() : QString();
    const QString stored = ssg::Line(ssgdata, line);
    if (!stored.isEmpty() && Val(field->Text()) == Val(Format(Val(stored) * 100, QStringLiteral("-#.00"))))
        return Str(Val(stored) * 100);
    return field->Text();
}

// ---- Data Graphs ----

namespace {
// The pretax-margin and return-on-equity rows of section 2 (ten years each, oldest first)
// as the study's lines give them now: the Analysis page's grid is worked out only when
// that page is, and may still show the figures from before an edit.
struct Section2Rows {
    QStringList pretax, roe;
};
Section2Rows section2Rows(const QStringList& ssgdata) {
    const evaluation::Section2Result r = evaluation::FillSection2(ssgdata, {}, {});
    Section2Rows rows;
    for (int c = 0; c < 10; ++c) {
        rows.pretax << r.state.cells[0][size_t(c)];
        rows.roe << r.state.cells[1][size_t(c)];
    }
    return rows;
}

// The chart's texts and settings as the study gives them.
void applyChartTexts(GraphCanvas* chart, const DataGraphChart& built) {
    chart->graphName(built.title);
    chart->xLabel(built.xLabel);
    chart->yLabel(built.yLabel);
    chart->tickMarks = built.tickMarks;
    chart->xValueLabels = built.yearsNamed;
}
}

DataGraphChart ssWindow::StudyDataGraph(int row) const {
    const Section2Rows s2 = section2Rows(ssgdata);
    return BuildDataGraph(row, ssgdata, s2.pretax, s2.roe);
}

void ssWindow::BuildDataGraphChart(int row) {
    Chartselected = row + 1;
    if (!HasDatePart(ssgdata.value(94))) return;
    GraphCanvas* chart = GraphCanvas1();
    ListBox* list = series();
    if (!chart) return;
    chart->reset();
    const DataGraphChart built = StudyDataGraph(row);
    if (list) list->DeleteAllRows();
    for (int i = 0; i < built.series.size(); ++i) {
        const DataGraphSeries& s = built.series[i];
        auto set = std::make_shared<DataSet>(s.name, RGBColor(s.colour));
        if (list) {
            list->AddRow(s.caption);
            list->SetCell(list->LastIndex(), 1, QStringLiteral(" "));
            list->SetCellTag(list->LastIndex(), 0, QVariant::fromValue(static_cast<void*>(set.get())));
        }
        chart->addSet(set);
        if (i == 0) applyChartTexts(chart, built);
        for (const QPointF& p : s.points) set->addValue(p.x(), p.y());
    }
    chart->forceUpdate();
    if (Canvas* info = GraphInfo()) info->Refresh();
}

// The page shows the study as it stands now: the chosen chart takes its figures from the
// study again, keeping the colours and captions the user gave its series, and the table is
// painted afresh (a study that came in has no chart chosen, and its own table).
void ssWindow::ShowDataGraphs() {
    GraphCanvas* chart = GraphCanvas1();
    if (chart && Chartselected >= 1 && Chartselected <= 5) {
        const auto& sets = chart->getSets();
        const DataGraphChart built = StudyDataGraph(Chartselected - 1);
        if (!HasDatePart(ssgdata.value(94))) {
            // Without a fiscal year no chart is drawn, as choosing one then shows.
            chart->reset();
            if (ListBox* list = series()) list->DeleteAllRows();
        } else if (sets.size() != size_t(built.series.size())) {
            BuildDataGraphChart(Chartselected - 1);
        } else {
            for (size_t i = 0; i < sets.size(); ++i) {
                sets[i]->clearValues();
                for (const QPointF& p : built.series[int(i)].points) sets[i]->addValue(p.x(), p.y());
            }
            applyChartTexts(chart, built);
            chart->forceUpdate();
        }
    }
    if (Canvas* info = GraphInfo()) info->Invalidate();
}

void ssWindow::DrawDataGraphTable(Graphics& g, int w, int h) const {
    const Section2Rows s2 = section2Rows(ssgdata);
    const DataGraphTable table =
        BuildDataGraphTable(Chartselected, ssgdata, s2.pretax, s2.roe, evaluation::ToOmitFlags(DontPlot));
    PaintDataGraphTable(g, w, h, table, efCompanyName() ? efCompanyName()->Text() : QString());
}

void ssWindow::PaintGraphInfo(Graphics& g) {
    Canvas* info = GraphInfo();
    const int W = info ? info->Width() : g.Width();
    const int H = info ? info->Height() : g.Height();
    mypic = Picture(W, H);
    DrawDataGraphTable(mypic.graphics(), W, H);
    mypic.EndDrawing();
    g.DrawPicture(mypic.Image(), 0, 0);
}

namespace {
// The series of a series-list row: the chart's own object, found by the pointer the row keeps.
std::shared_ptr<DataSet> rowSeries(ssWindow* w, ListBox* list, int row) {
    GraphCanvas* chart = w->GraphCanvas1();
    if (!chart || !list) return nullptr;
    void* p = list->CellTag(row, 0).value<void*>();
    for (const auto& s : chart->getSets())
        if (s.get() == p) return s;
    return nullptr;
}
}

void ssWindow::PaintSeriesSwatch(ListBox* list, Graphics& g, int row, int column) {
    if (column != 1) return;
    const auto set = rowSeries(this, list, row);
    if (!set) return;
    g.SetForeColor(set->getColor());
    g.FillRect(2, 2, g.Width() - 6, g.Height() - 4);
    g.SetForeColor(0x000000u);
    g.DrawRect(2, 2, g.Width() - 6, g.Height() - 4);
}

void ssWindow::RecolourSeries(ListBox* list, int row) {
    const auto set = rowSeries(this, list, row);
    if (!set) return;
    QColor colour = set->getColor();
    if (!SelectColor(colour, QStringLiteral("Choose a new line color."))) return;
    set->setColor(colour);
    list->viewport()->update();
    if (GraphCanvas* chart = GraphCanvas1()) chart->forceUpdate();
}

void ssWindow::SeriesCaptionEdited(ListBox* list, int row, int column) {
    Q_UNUSED(column);
    const QString text = list->Cell(row, 0);
    if (text.trimmed().isEmpty()) {
        list->SetCell(row, 0, LastName);
    } else if (const auto set = rowSeries(this, list, row)) {
        set->name(text);
        if (GraphCanvas* chart = GraphCanvas1()) chart->forceUpdate();
    }
    list->SetCellType(row, 0, ListBox::TypeDefault);
}

// ---- Values list (not on any page) ----

bool ssWindow::values_CellKeyDown(ListBox*, int, int, const QString&) { return false; }
void ssWindow::values_CellAction(ListBox*, int, int) {}
bool ssWindow::values_CellClick(ListBox*, int, int, int, int) { return false; }
void ssWindow::values_DoubleClick(ListBox*) {}
