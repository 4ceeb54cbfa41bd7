// Sections 2 to 5 of the SSG on the Analysis page: the window side. The figures come from
// the plain functions of evaluation/; this file reads the controls and lines they need,
// writes their results back, and handles the page's grids, entry fields and menu items.

#include "analysis/ssWindow.h"

#include "analysis/SSGData.h"
#include "analysis/FieldEntry.h"
#include "analysis/PreferredScreen.h"
#include "app/Menus.h"
#include "charts/SSGgraph.h"
#include "evaluation/Preferred.h"
#include "evaluation/Section2.h"
#include "evaluation/Section3.h"
#include "evaluation/Section45.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

#include <QButtonGroup>
#include <QCursor>
#include <QGuiApplication>
#include <cmath>
#include <limits>

namespace ev = evaluation;

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);

bool IsCommitKey(const QString& key) { return key == QLatin1String("\r") || key == QString(QChar(3)); }
bool IsTabKey(const QString& key) { return key == QLatin1String("\t"); }

QString TextOf(const TextField* f) { return f ? f->Text() : QString(); }
QString TextOf(const Label* l) { return l ? l->Text() : QString(); }
void SetTextOf(TextField* f, const QString& t) { if (f) f->SetText(t); }
void SetTextOf(Label* l, const QString& t) { if (l) l->SetText(t); }
void SetColourOf(TextField* f, const QColor& c) { if (f) f->SetTextColor(c); }
void SetColourOf(Label* l, const QColor& c) { if (l) l->SetTextColor(c); }


// The application's pointer, set for the whole application until it is set again: the
// arrow gives every widget its own pointer back.
enum class Pointer { Arrow, IBeam, Click };
void SetPointer(Pointer p) {
    if (p == Pointer::Arrow) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor c(p == Pointer::IBeam ? Qt::IBeamCursor : Qt::PointingHandCursor);
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(c);
    else
        QGuiApplication::setOverrideCursor(c);
}

ev::OmitFlags OmitFlagsOf(const ssWindow* w) { return ev::ToOmitFlags(w->DontPlot); }

// The forecast high price the two section 4 fields give; empty when they give none.
QString HighPriceText(const ssWindow* w) { return ev::ForecastHigh(TextOf(w->efAveHighPE()), TextOf(w->efProjEPS())); }

// The calculated low price the two section 4 fields give, into its field and line 145
// (also when the field's text stays the same, so that no other low stays in the line).
void ShowCalcLow(ssWindow* w, const QString& low) {
    SetTextOf(w->efCalcLow(), low);
    ssg::SetLine(w->ssgdata, 145, ev::CalculatedLowLine(low));
}
void ShowCalcLow(ssWindow* w) { ShowCalcLow(w, ev::CalculatedLow(TextOf(w->efAveLowPE()), TextOf(w->efLowEPS()))); }

// The omit flags with the years that have no EPS (a year just added) left out as well: the
// latest year that counts is the latest with earnings.
ev::OmitFlags EPSYearsOf(const ssWindow* w) {
    ev::OmitFlags f = OmitFlagsOf(w);
    if (w->ThePlot)
        for (int k = 1; k <= 10; ++k) f[k] = f[k] || w->ThePlot->eBlank.value(k, false);
    return f;
}

// The section 3 grid as the plain functions see it: texts, exclusion marks and italics.
ev::Section3Grid ReadGrid(const ssWindow* w) {
    ev::Section3Grid g;
    ListBox* lb = w->ssGrid();
    if (!lb) return g;
    for (int r = 0; r < 5 && r < lb->ListCount(); ++r) {
        for (int c = 0; c < 9; ++c) {
            g.cell[r][c] = lb->Cell(r, c);
            g.italic[r][c] = w->ssGridItalic(r, c);
        }
        g.excluded[r][0] = w->ssGridMarked(r, ev::ColPEHigh);
        g.excluded[r][1] = w->ssGridMarked(r, ev::ColPELow);
    }
    return g;
}

void WriteGrid(ssWindow* w, const ev::Section3Grid& g) {
    ListBox* lb = w->ssGrid();
    if (!lb) return;
    for (int r = 0; r < 5 && r < lb->ListCount(); ++r) {
        for (int c = 0; c < 9; ++c) {
            if (lb->Cell(r, c) != g.cell[r][c]) lb->SetCell(r, c, g.cell[r][c]);
            w->SetssGridItalic(r, c, g.italic[r][c]);
        }
        w->SetssGridMarked(r, ev::ColPEHigh, g.excluded[r][0]);
        w->SetssGridMarked(r, ev::ColPELow, g.excluded[r][1]);
    }
    lb->viewport()->update();
}

// AveHighPE / AveLowPe results into the average row and the section 4 field. The flag is
// cleared first when all five values count, so the field's change handling sees it.
void ApplyPEAverage(ssWindow* w, bool high, const ev::PEAverage& a) {
    if (a.allCounted) (high ? w->highpechange : w->lowpechange) = false;
    SetTextOf(high ? w->stAveHighPE() : w->stAveLowPE(), a.label);
    SetTextOf(high ? w->efAveHighPE() : w->efAveLowPE(), a.field);
}

QString Fmt(double v, const char* mask) { return ev::Fmt(v, QString::fromLatin1(mask)); }

void ShowWeightedAverages(ssWindow* w);

// The current P/E, its EPS line (the blank form without one) and the relative value.
void ShowRelativeValue(ssWindow* w, const ev::RelativeValue& rv) {
    SetTextOf(w->stCurrentPE(), rv.currentPE);
    SetTextOf(w->stCurrentRatio(), rv.currentRatio.isEmpty() ? ssWindow::FormCaption(w->stCurrentRatio()) : rv.currentRatio);
    SetTextOf(w->stRelValue(), rv.relValue);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Section 2: management evaluation

void ssWindow::FillSection2() {
    ListBox* lb = lbSection2();
    if (!lb) return;
    ev::Section2State previous;
    for (int r = 0; r < 3 && r < lb->ListCount(); ++r)
        for (int c = 0; c < 12; ++c)
            previous.cells[r][c] = lb->Cell(r, c);
    previous.trend = {Trend1, Trend2, Trend3};
    previous.arrow = {salesarrow, capitalarrow, debtarrow};

    const ev::Section2Result res = ev::FillSection2(ssgdata, OmitFlagsOf(this), previous);
    if (res.headings)
        for (int c = 0; c < 12 && c < res.headings->size(); ++c)
            lb->SetHeading(c, res.headings->at(c));
    for (int r = 0; r < 3 && r < lb->ListCount(); ++r) {
        for (int c = 0; c < 12; ++c)
            if (lb->Cell(r, c) != res.state.cells[r][c]) lb->SetCell(r, c, res.state.cells[r][c]);
        lb->SetCellAlignment(r, 10, 2);
        lb->SetCellAlignment(r, 11, 2);
    }
    Trend1 = res.state.trend[0];
    Trend2 = res.state.trend[1];
    Trend3 = res.state.trend[2];
    salesarrow = res.state.arrow[0];
    capitalarrow = res.state.arrow[1];
    debtarrow = res.state.arrow[2];
    if (res.susGrowth) SetTextOf(stSusGrowth(), *res.susGrowth);
}

// ---------------------------------------------------------------------------------------
// Section 3: price-earnings history and its averages

void ssWindow::RestoreExclusions() {
    ev::OmitFlags omitted = OmitFlagsOf(this);
    ev::Section3Grid grid = ReadGrid(this);
    ev::RestoreExclusions(ssgdata, omitted, grid);
    if (DontPlot.size() < 11) DontPlot.resize(16);
    for (int k = 1; k <= 10; ++k) DontPlot[k] = omitted[k];
    WriteGrid(this, grid);
}

void ssWindow::AveHighPE() {
    ApplyPEAverage(this, true, ev::AveHighPE(ReadGrid(this), ssgdata.value(111)));
}

void ssWindow::AveLowPe() {
    ApplyPEAverage(this, false, ev::AveLowPe(ReadGrid(this), ssgdata.value(112)));
}

void ssWindow::AvePEratio() {
    const ev::PERatio p = ev::AvePEratio(TextOf(stAveHighPE()), TextOf(stAveLowPE()));
    SetTextOf(stAvePE(), p.label);
    ssg::SetLine(ssgdata, 132, p.line132);
    CompleteSection3();
}

void ssWindow::CalculateRV() {
    std::array<QString, 4> q;
    if (ListBox* lb = lbQTRdata())
        for (int i = 0; i < 4; ++i) q[i] = lb->Cell(i + 1, 2);
    ShowRelativeValue(this, ev::CalculateRV(TextOf(efCurrentPrice()), q, TextOf(stAvePE())));
}

void ssWindow::FillSection3() {
    // A window whose projected-EPS field is still empty (a document being loaded) takes the
    // projected EPS the document recorded, so that the forecast computed now, and saved
    // with the document, is not one of a projected EPS of 0.
    if (TextField* e = efProjEPS(); e && e->Text().isEmpty() && evaluation::HasFigure(ssgdata.value(150)))
        e->SetText(ssgdata.value(150));
    ev::Section3Fields f;
    f.yearHigh = TextOf(efYearHigh());
    f.yearLow = TextOf(efYearLow());
    f.projEPSField = TextOf(efProjEPS());
    if (ListBox* a = lbAnnualData()) f.latestDividendCell = a->Cell(9, 4);

    const ev::Section3Result r = ev::FillSection3(ssgdata, OmitFlagsOf(this), ReadGrid(this), f);
    WriteGrid(this, r.grid);
    ApplyPEAverage(this, true, r.high);
    ApplyPEAverage(this, false, r.low);

    SetTextOf(efSevereLow(), r.severeLow);
    SetTextOf(stTotalLow(), r.totalLow);
    SetTextOf(stTotalHigh(), r.totalHigh);
    SetTextOf(stAveLowPrice(), r.aveLowPrice);
    SetTextOf(stAveHighPrice(), r.aveHighPrice);
    SetTextOf(stAvePayout(), r.avePayout);
    SetTextOf(efAvePayout(), r.avePayoutField);
    if (r.userPayout)
        for (Label* l : {st5YrYield(), stAveYield(), stAveYield1()}) SetColourOf(l, kRed);

    // The average P/E, which recomputes sections 4 and 5 from the payout just set.
    SetTextOf(stAvePE(), r.avePE.label);
    ssg::SetLine(ssgdata, 132, r.avePE.line132);
    CompleteSection3();

    SetTextOf(efAveLowPrice(), r.aveLowPriceField);
    SetTextOf(efLowEPS(), r.lowEPS);
    if (r.userLowEPS) lowepschange = true;
    if (r.divSupport) SetTextOf(efDivSupport(), *r.divSupport);
    SetTextOf(efPriceVariant(), r.priceVariant);
    // An empty field (a document just loaded, before the page has shown its projection)
    // must not wipe the projected EPS the document holds.
    if (!TextOf(efProjEPS()).isEmpty()) ssg::SetLine(ssgdata, 150, TextOf(efProjEPS()));

    // A window in weighted mode keeps showing weighted averages after a refill.
    if (WeightedPEmode) ShowWeightedAverages(this);
}

// ---------------------------------------------------------------------------------------
// What showing the Analysis page computes, and so what a save stores and a print shows:
// the annual grid into the lines, the graph's projection into the projected EPS, then
// sections 2 to 5. A study without a fiscal year gets the same figures (its graph projects
// as any other): one worked out some other way would show, store and print a second set.
// True when the study has a latest fiscal year.

bool ssWindow::EvaluateAnalysis() {
    AnnualtoSSGdata(-1, -1);
    DataToGraphListBox();
    FillPlot();
    PlotSemiLog();
    // A projection of a word ("n/a", left where no graph projects one) is none.
    SetTextOf(efProjEPS(), HeldFigure(ssgdata.value(141)));
    FillSection2();
    FillSection3();
    CompleteSection3();
    return HasDatePart(ssg::Line(ssgdata, 94));
}

// The labels that show computed figures carry only placeholders in the form ("CurrentPE",
// "HPrice", "0.0"): until a study is computed they show nothing, on screen and on paper.
void ssWindow::ClearFigureLabels() {
    for (Label* l : {stCurrentPE(), stCurrentPrice(), stCurrentPrice2(), stHighPrice(), stLowPrice(), stAveHighPE(),
                     stAveLowPE(), stAveHighPrice(), stAveLowPrice(), stAvePE(), stAvePayout(), stTotalHigh(),
                     stTotalLow(), stRecommendation(), stRelValue(), stProjRV(), stPEG(), stProjPEG(), stSusGrowth(),
                     stAppreciation(), stAveReturn(), stAveYield(), stAveYield1(), stPAR(), stReturn()})
        SetTextOf(l, QString());
    ShowNoZones();
}

// Without zones the zone lines show their blank form, whose range sentence speaks of the
// zoning in effect (a quarter of the range under 25/50/25), and no recommendation.
void ssWindow::ShowNoZones() {
    QString blank = FormCaption(stzoning());
    if (ZoningType != QLatin1String("Normal"))
        blank.replace(QStringLiteral("1/3 of Range"), QStringLiteral("1/4 of Range"));
    SetTextOf(stzoning(), blank);
    for (Label* l : {stBuyZone(), stHoldZone(), stSellZone()}) SetTextOf(l, FormCaption(l));
    SetTextOf(stRecommendation(), QString());
}

// ---------------------------------------------------------------------------------------
// Sections 4 and 5: forecast prices, zoning, yields and returns

void ssWindow::CompleteSection3() {
    ev::Section45Inputs in;
    in.currentPrice = TextOf(efCurrentPrice());
    in.yearHigh = TextOf(efYearHigh());
    in.yearLow = TextOf(efYearLow());
    in.aveHighPE = TextOf(efAveHighPE());
    in.projEPS = TextOf(efProjEPS());
    in.highPrice = TextOf(efHighPrice());
    in.aveLowPE = TextOf(efAveLowPE());
    in.lowEPS = TextOf(efLowEPS());
    in.lowPrice = TextOf(efLowPrice());
    in.zoningType = ZoningType;
    in.estEPSGrowth = TextOf(EstEPSGrowth());
    in.avePayoutField = TextOf(efAvePayout());
    in.avePayoutLabel = TextOf(stAvePayout());
    in.avePELabel = TextOf(stAvePE());
    if (ListBox* q = lbQTRdata())
        for (int i = 0; i < 4; ++i) in.quarterEPS[i] = q->Cell(i + 1, 2);
    in.dontPlot = EPSYearsOf(this);
    if (ThePlot) in.eYvalue = ThePlot->eYvalue;

    const ev::Section45Result r = ev::CompleteSection3(ssgdata, in);

    SetTextOf(stPresentPrice(), r.presentPrice);
    SetTextOf(st52weekHigh(), r.yearHighLabel);
    SetTextOf(st52WeekLow(), r.yearLowLabel);
    // A new forecast high price runs the field's change handling: line 151 and one nested
    // recomputation, which sets the same text and so ends there. An unchanged field writes
    // the line too, so that a forecast high stored before, which the study no longer gives
    // (no average high P/E, no projected EPS), stays in no line.
    SetTextOf(efHighPrice(), r.highPrice);
    ssg::SetLine(ssgdata, 151, TextOf(efHighPrice()));
    ShowCalcLow(this, r.calcLow);

    // Without a selected low price or a forecast high there is no ratio and there are no
    // zones: the page shows none (not those of an earlier run) and line 133 holds none.
    const ev::Upside u = r.upside.value_or(ev::Upside());
    SetTextOf(stHighPrice(), u.highPrice);
    SetTextOf(stCurrentPrice(), u.currentPrice);
    SetTextOf(stCurrentPrice2(), u.currentPrice);
    SetTextOf(stLowPrice(), u.lowPrice);
    SetTextOf(stUpDown(), u.upDown);
    ssg::SetLine(ssgdata, 133, u.line133);
    if (r.zones) {
        const ev::Zones& z = *r.zones;
        zoning = z.zoning;
        BuyZone = z.buyZone;
        HoldZone = z.holdZone;
        SetTextOf(stzoning(), z.zoningText);
        SetTextOf(stBuyZone(), z.buy);
        SetTextOf(stHoldZone(), z.hold);
        SetTextOf(stSellZone(), z.sell);
        SetTextOf(stRecommendation(), z.recommendation);
        ZonesComputed = true;
    } else {
        zoning = BuyZone = HoldZone = 0;
        ZonesComputed = false;
        ShowNoZones();
    }

    // The formula lines show their blank form when there is nothing to put in them.
    auto formula = [](Label* l, const QString& text) { SetTextOf(l, text.isEmpty() ? FormCaption(l) : text); };
    formula(st5YrYield(), r.fiveYrYield);
    pr5YrYield = r.pr5YrYield;
    formula(stPriceTarget(), r.priceTarget);
    formula(stAveTotReturn(), r.aveTotReturn);
    SetTextOf(stAveYield(), r.aveYield);
    formula(stCurrentYield(), r.currentYield);
    ssg::SetLine(ssgdata, 354, r.line354);
    SetTextOf(stAveYield1(), r.aveYield1);
    SetTextOf(stAppreciation(), r.appreciation);
    SetTextOf(stReturn(), r.returnText);
    ssg::SetLine(ssgdata, 197, r.line197);
    SetTextOf(stAveReturn(), r.aveReturn);
    SetTextOf(stPAR(), r.par);
    formula(stprojratio(), r.projRatio);
    SetTextOf(stProjRV(), r.projRV);
    ssg::SetLine(ssgdata, 92, r.line92);
    if (r.lowPriceField) SetTextOf(efLowPrice(), *r.lowPriceField);
    SetTextOf(stPEG(), r.peg);
    SetTextOf(stProjPEG(), r.projPeg);
    ShowRelativeValue(this, r.rv);
}

// ---------------------------------------------------------------------------------------
// The preferred procedure

void ssWindow::PreferredProcedure() {
    // The margin comes from section 2, which a study typed in has not computed until the
    // Analysis page is shown: computed here, it is never read before it exists.
    FillSection2();
    ev::PreferredInputs in;
    in.commonAuth = TextOf(efCommonAuth());
    in.commonIssued = TextOf(efCommonIssued());
    in.prefDiv = TextOf(efPrefDiv());
    in.projSales = ProjSales;
    in.dontPlot = EPSYearsOf(this);
    if (ListBox* a = lbAnnualData())
        for (int r = 0; r < 10; ++r) in.taxCells[r] = a->Cell(r, 8);
    if (ListBox* s = lbSection2()) in.marginCell = s->Cell(0, 10);

    const auto r = ev::PreferredProcedure(in);
    if (!r) return;
    Prefyears = r->prefyears;
    preferred = r->preferred;
    if (Label* l = stpreferred()) {
        l->SetText(r->label);
        l->SetVisible(true);
    }
    ssg::SetLine(ssgdata, 140, r->line140);
    PreferredSheet = r->sheet;
}

// NaN when no rate exists (a base of 0, a negative ratio): its text is then "NMF".
float ssWindow::GetPrefRate() {
    QList<double> eps;
    if (ThePlot) eps = ThePlot->eYvalue;
    // Quarters the graph may not show are no base, as for the graph's projection.
    const ev::PrefRate r = ev::GetPrefRate(ProjectionType, plotqtrs ? numQtrs : 0, QTRdata, EPSYearsOf(this), eps,
                                           preferred, Prefyears);
    lastyearnumplotted = r.lastyearnumplotted;
    if (r.lastepsplotted) lastepsplotted = *r.lastepsplotted;
    return r.rate ? *r.rate : std::numeric_limits<float>::quiet_NaN();
}

// One dialog serves every window: shown for this one, it holds this study's worksheet,
// worked out now, or none while the study has none, never one of another study.
void ssWindow::OpenPreferredScreen() {
    PreferredProcedure();
    PreferredScreen* d = PreferredScreen::Shared();
    d->Hold(PreferredSheet ? &*PreferredSheet : nullptr);
    d->target = this;
    // The worksheet starts at its first figure, so that it is worked by keys alone.
    d->ShowModal(d->efsales());
    PreferredProcedure();
}

namespace {
// The EPS-weighted averages into the average row, the section 4 fields and lines 111, 112
// and 132, in red with the "(w)" marks; a column without any weighted value shows its
// plain average in black.
void ShowWeightedAverages(ssWindow* w) {
    const ev::WeightedPE wp = ev::WeightedPEAverages(w->ssgdata, OmitFlagsOf(w), ReadGrid(w));
    w->highpechange = true;
    w->lowpechange = true;
    SetTextOf(w->stAveLowPE(), wp.lowLabel);
    SetColourOf(w->stAveLowPE(), wp.lowWeighted ? kRed : kBlack);
    SetTextOf(w->stAveHighPE(), wp.highLabel);
    SetColourOf(w->stAveHighPE(), wp.highWeighted ? kRed : kBlack);
    SetColourOf(w->efAveHighPE(), kRed);
    SetColourOf(w->efAveLowPE(), kRed);
    if (Label* l = w->w1()) l->SetVisible(wp.highWeighted);
    if (Label* l = w->w2()) l->SetVisible(wp.lowWeighted);
    SetTextOf(w->stAvePE(), wp.avePE);
    ssg::SetLine(w->ssgdata, 132, wp.line132);
    SetTextOf(w->efAveHighPE(), TextOf(w->stAveHighPE()));
    SetTextOf(w->efAveLowPE(), TextOf(w->stAveLowPE()));
    w->highpechange = true;
    w->lowpechange = true;
    ssg::SetLine(w->ssgdata, 111, TextOf(w->stAveHighPE()));
    ssg::SetLine(w->ssgdata, 112, TextOf(w->stAveLowPE()));
    SetTextOf(w->efHighPrice(), HighPriceText(w));
    ShowCalcLow(w);
}
} // namespace

// ---------------------------------------------------------------------------------------
// The Analysis menu

void ssWindow::ShowEvaluationCaptions() {
    if (MenuItem* m = DataZoning())
        m->SetText(ev::ZoningFromPref(ZoningType).menuCaption);
    if (MenuItem* m = WeightedEPS())
        m->SetText(WeightedPEmode ? QStringLiteral("Standard EPS Weights") : QStringLiteral("Weighted Average EPS"));
}

bool ssWindow::_DataZoning_Action() {
    const ev::ZoningRule z = ev::ToggleZoning(ZoningType);
    ZoningType = z.type;
    if (MenuItem* m = DataZoning()) m->SetText(z.menuCaption);
    SetTextOf(stZoningType(), z.label);
    CompleteSection3();
    return true;
}

// The weighting is this window's own: the choice reads the window's mode, not the shared
// menu's caption, which only shows the front window's mode.
bool ssWindow::_WeightedEPS_Action() {
    if (!WeightedPEmode) {
        WeightedPEmode = true;
        ShowWeightedAverages(this);
    } else {
        WeightedPEmode = false;
        if (Label* l = w1()) l->SetVisible(false);
        if (Label* l = w2()) l->SetVisible(false);
        highpechange = false;
        lowpechange = false;
        // The plain averages replace what the fields and lines held. The lines stay empty:
        // a figure stored there would be taken for the user's and stop following the data.
        ssg::SetLine(ssgdata, 111, QString());
        ssg::SetLine(ssgdata, 112, QString());
        FillSection3();
        SetTextOf(efAveHighPE(), TextOf(stAveHighPE()));
        SetTextOf(efAveLowPE(), TextOf(stAveLowPE()));
        ssg::SetLine(ssgdata, 111, QString());
        ssg::SetLine(ssgdata, 112, QString());
        SetColourOf(stAveLowPE(), kBlack);
        SetColourOf(stAveHighPE(), kBlack);
        SetColourOf(efAveHighPE(), kBlack);
        SetColourOf(efAveLowPE(), kBlack);
        SetTextOf(efHighPrice(), HighPriceText(this));
        ShowCalcLow(this);
    }
    ShowEvaluationCaptions();
    update();
    return true;
}

// ---------------------------------------------------------------------------------------
// Section 3 grid

void ssWindow::ssGrid_Open(ListBox* sender) {
    if (sender->Height() / 7 > 0) sender->SetDefaultRowHeight(sender->Height() / 7);
    sender->SetColumnAlignment(0, 2);
    for (int c = 1; c < 9; ++c) sender->SetColumnAlignment(c, 4);
    // The shared Analysis menu shows the zoning and weighting of the window in front.
    connect(this, &Window::windowActivated, this, [this] { ShowEvaluationCaptions(); });
}

bool ssWindow::ssGrid_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

void ssWindow::ssGrid_CellTextChange(ListBox*, int, int) { MarkChanged(); }
void ssWindow::ssGrid_MouseEnter(ListBox*) { mousegrid = true; }

void ssWindow::ssGrid_MouseExit(ListBox*) {
    mousegrid = false;
    SetPointer(Pointer::Arrow);
}

void ssWindow::ssGrid_MouseMove(ListBox* sender, int x, int y) {
    if (!mousegrid) return;
    const double W = sender->Width(), H = sender->Height();
    const bool column = (0 < x && x < 0.11127 * W) || (0.44089 * W < x && x < 0.66203 * W);
    SetPointer(column && 0.12 * H < y && y < 0.96 * H ? Pointer::Click : Pointer::Arrow);
}

bool ssWindow::ssGrid_CellClick(ListBox* sender, int row, int column, int, int) {
    if (row < 0 || row > 4) return true;
    if (column == ev::ColYear) {
        const bool omit = !DontPlot.value(row + 6);
        DontPlot[row + 6] = omit;
        highpechange = omit;
        lowpechange = omit;
        SetssGridMarked(row, ev::ColPEHigh, omit);
        SetssGridMarked(row, ev::ColPELow, omit);
        for (int c = 0; c < 9; ++c) SetssGridItalic(row, c, omit);
        ssg::SetLine(ssgdata, 119 + row, omit ? QStringLiteral("1") : QStringLiteral("0"));
        MarkChanged();
        FillSection2();
        FillSection3();
        CompleteSection3();
        SetTextOf(efAveLowPE(), TextOf(stAveLowPE()));
        SetTextOf(efAveHighPE(), TextOf(stAveHighPE()));
    } else if (column == ev::ColPEHigh || column == ev::ColPELow) {
        const bool high = column == ev::ColPEHigh;
        bool& flag = high ? highpechange : lowpechange;
        flag = true;
        if (ssGridMarked(row, column)) {
            SetssGridMarked(row, column, false);
            SetssGridItalic(row, column, false);
        } else {
            SetssGridMarked(row, column, true);
            SetssGridItalic(row, column, true);
            MarkChanged();
        }
        const ev::PEAverage a = ev::AveragePE(ReadGrid(this), column);
        if (a.allCounted) flag = false;
        // The label first: the field then equals it, so the computed average is not kept
        // in line 111/112 as if the user had typed it.
        SetTextOf(high ? stAveHighPE() : stAveLowPE(), a.label);
        SetTextOf(high ? efAveHighPE() : efAveLowPE(), a.label);
        const ev::PERatio p = ev::AvePEratio(TextOf(stAveHighPE()), TextOf(stAveLowPE()));
        SetTextOf(stAvePE(), p.label);
        ssg::SetLine(ssgdata, 132, p.line132);
    }
    CompleteSection3();
    sender->viewport()->update();
    update();
    ssg::SetLine(ssgdata, 252, ev::PEExclusionLine(ReadGrid(this)));
    return true;
}

// Draws the cell's text itself: the colour says what departs from the plain figures, the
// italics what is left out, and numbers line up on their decimal point.
bool ssWindow::ssGrid_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int, int y) {
    const QString text = sender->Cell(row, column);
    QColor colour = sender->CellTextColor(row, column);
    if (text == QLatin1String("NMF")) colour = kRed;
    if (DontPlot.value(row + 6)) colour = kRed;
    if (column == ev::ColPEHigh) colour = ssGridMarked(row, column) ? kRed : kBlack;
    if (column == ev::ColPELow) {
        if (ssGridMarked(row, column)) {
            colour = kRed;
            SetColourOf(efAveLowPE(), kRed);
        } else {
            colour = kBlack;
        }
    }
    if (text.isEmpty()) return true;
    g.SetForeColor(colour);
    g.SetItalic(ssGridItalic(row, column));
    const double width = g.StringWidth(text);
    double x;
    if (column == ev::ColYear || text == QLatin1String("NMF") || text.trimmed().isEmpty()) {
        x = (g.Width() - width) / 2;
    } else {
        // The decimal point 40 pixels left of the cell's right edge.
        const int point = text.indexOf(QLatin1Char('.'));
        const double whole = g.StringWidth(point < 0 ? text : text.left(point));
        x = std::max(2.0, g.Width() - 3 - 40 - whole);
    }
    g.DrawString(text, x, y);
    return true;
}

bool ssWindow::ssGrid_CellBackgroundPaint(ListBox*, Graphics&, int, int) { return false; }

// The strip under the grid: totals, averages, and the average and current P/E.
void ssWindow::Canvas7_Paint(Canvas*, Graphics& g) {
    const int W = g.Width(), H = g.Height();
    const int h = H / 3, w = int(W / 9.01), half = W / 2;
    g.SetForeColor(0xEDF3FEu);
    g.FillRect(0, 0, W, H);
    g.SetForeColor(0xF6FFA3u);
    g.FillRect(w, h, w, h);
    g.FillRect(2 * w, h, w, h);
    g.FillRect(7 * w, h, w, h);
    g.FillRect(4 * w, h, 2 * w, h);
    g.SetForeColor(0x000000u);
    g.DrawRect(0, 0, W, H);
    g.DrawLine(0, h, W, h);
    g.DrawLine(0, 2 * h, W, 2 * h);
    g.DrawLine(half, 2 * h, half, H);
    for (int k = 1; k <= 8; ++k) g.DrawLine(k * w, 0, k * w, 2 * h);
}

// ---------------------------------------------------------------------------------------
// Section 2 grid

void ssWindow::lbSection2_Open(ListBox* sender) {
    if (sender->Height() / 4 > 0) sender->SetDefaultRowHeight(sender->Height() / 4);
}

void ssWindow::lbSection2_MouseEnter(ListBox*) { mousegrid = true; }

void ssWindow::lbSection2_MouseExit(ListBox*) {
    mousegrid = false;
    SetPointer(Pointer::Arrow);
}

void ssWindow::lbSection2_MouseMove(ListBox* sender, int x, int y) {
    SetPointer(x < int(sender->Width() * 0.822) && y < 17 ? Pointer::Click : Pointer::Arrow);
}

bool ssWindow::lbSection2_CellBackgroundPaint(ListBox*, Graphics& g, int, int column) {
    g.SetForeColor(column >= 5 && column <= 9 ? 0xEDF3FEu : 0xFFFFFFu);
    g.FillRect(0, 0, g.Width(), g.Height());
    return false;
}

bool ssWindow::lbSection2_CellClick(ListBox*, int, int, int, int) { return true; }

bool ssWindow::lbSection2_SortColumn(ListBox* sender, int column) {
    if (column >= 0 && column < 10) {
        const bool omit = !DontPlot.value(column + 1);
        DontPlot[column + 1] = omit;
        highpechange = omit;
        lowpechange = omit;
        if (column > 4) {
            SetssGridMarked(column - 5, ev::ColPEHigh, omit);
            SetssGridMarked(column - 5, ev::ColPELow, omit);
            for (int c = 0; c < 9; ++c) SetssGridItalic(column - 5, c, omit);
        }
        FillSection2();
        FillSection3();
        CompleteSection3();
        SetTextOf(efAveLowPE(), TextOf(stAveLowPE()));
        SetTextOf(efAveHighPE(), TextOf(stAveHighPE()));
    }
    sender->SetSortedColumn(-1);
    update();
    return true;
}

// ---------------------------------------------------------------------------------------
// Low-price entry fields
//
// Every field here commits on Return and when it loses the focus, and both only when the
// user changed its value: a field merely shown, or left as it was (also when the page that
// holds it is hidden), changes no line, whatever its commit would round.

void ssWindow::efAveLowPE_Open(TextField* sender) {
    const QString line = ssgdata.value(112);
    // Nothing stored and nothing computed yet: no figure, and none of the user's.
    if (line.isEmpty() && sender->Text().isEmpty()) return;
    if (line != TextOf(stAveLowPE())) {
        sender->SetText(Fmt(Val(line), "-#.0"));
        sender->SetTextColor(kRed);
        lowpechange = true;
    } else {
        sender->SetText(Fmt(Val(sender->Text()), "-#.0"));
        sender->SetTextColor(kBlack);
        lowpechange = false;
    }
}

void ssWindow::efAveLowPE_MouseEnter(TextField*) { SetPointer(Pointer::Click); }
void ssWindow::efAveLowPE_MouseExit(TextField*) { SetPointer(Pointer::Arrow); }

bool ssWindow::efAveLowPE_MouseDown(TextField*, int, int) {
    SetPointer(Pointer::IBeam);
    lowpechange = true;
    return false;
}

// A typed text equal to the computed average empties line 112: the computed average is in
// use. A text the page sets (the stored or the computed average) leaves the line as stored.
void ssWindow::efAveLowPE_TextChange(TextField* sender) {
    TextHasChanged = true;
    sender->SetTextColor(lowpechange ? kRed : kBlack);
    if (sender->isModified())
        ssg::SetLine(ssgdata, 112, sender->Text() != TextOf(stAveLowPE()) ? sender->Text() : QString());
}

namespace {
// An average P/E entered in efAveHighPE or efAveLowPE, the user's when it differs from the
// computed average beside it; a text that is no figure is refused. A P/E emptied or 0 is none of the user's (as a stored
// 0 is none): the computed average is in use again and the line is emptied. The recompute
// carries the P/E into the forecast high or the calculated low and their lines.
void commitAvePE(ssWindow* w, TextField* f, const Label* average, int line) {
    if (w->RefuseTyped(f)) return;
    const double P = TypedVal(f->Text());
    f->SetText(P != 0 ? Fmt(P, "-#.0") : TextOf(average));
    ssg::SetLine(w->ssgdata, line, f->Text() != TextOf(average) ? f->Text() : QString());
    // Red marks the user's own P/E; the page's average put back is not one.
    f->SetTextColor(ssg::Line(w->ssgdata, line).isEmpty() ? kBlack : kRed);
    w->CompleteSection3();
    entry::Restart(f);
}
void commitAveLowPE(ssWindow* w, TextField* f) { commitAvePE(w, f, w->stAveLowPE(), 112); }
void commitAveHighPE(ssWindow* w, TextField* f) { commitAvePE(w, f, w->stAveHighPE(), 111); }
} // namespace

void ssWindow::efAveLowPE_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender)) commitAveLowPE(this, sender);
}

bool ssWindow::efAveLowPE_KeyDown(TextField* sender, const QString& key) {
    if (IsCommitKey(key)) {
        if (!entry::Unchanged(sender)) commitAveLowPE(this, sender);
    } else if (!IsTabKey(key)) {
        lowpechange = true;
    }
    return false;
}

void ssWindow::efLowEPS_MouseEnter(TextField*) { SetPointer(Pointer::Click); }
void ssWindow::efLowEPS_MouseExit(TextField*) { SetPointer(Pointer::Arrow); }

bool ssWindow::efLowEPS_MouseDown(TextField*, int, int) {
    SetPointer(Pointer::IBeam);
    return false;
}

void ssWindow::efLowEPS_TextChange(TextField* sender) {
    TextHasChanged = true;
    if (sender->Text() != ev::DefaultLowEPS(ssgdata)) lowepschange = true;
    sender->SetTextColor(lowepschange ? kRed : kBlack);
}

namespace {
// A low EPS equal to the latest EPS is no estimate of the user's: line 124 stays empty. An
// emptied field is none either: the latest EPS is in use again. Any other text but a
// figure is refused.
void commitLowEPS(ssWindow* w, TextField* f) {
    if (w->RefuseTyped(f)) return;
    const std::optional<double> typed = TypedFigure(f->Text());
    const double e = typed.value_or(0);
    const bool figure = typed.has_value();
    f->SetText(figure ? entry::PreciseText(e, QStringLiteral("-#.00")) : ev::DefaultLowEPS(w->ssgdata));
    ssg::SetLine(w->ssgdata, 124, figure && e != ev::LineValue(w->ssgdata, 80) ? f->Text() : QString());
    w->CompleteSection3();
    entry::Restart(f);
}
} // namespace

void ssWindow::efLowEPS_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender)) commitLowEPS(this, sender);
}

bool ssWindow::efLowEPS_KeyDown(TextField* sender, const QString& key) {
    if (!IsCommitKey(key) && !IsTabKey(key)) lowepschange = true;
    if (IsCommitKey(key) && !entry::Unchanged(sender)) commitLowEPS(this, sender);
    return false;
}

void ssWindow::efCalcLow_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 145, ev::CalculatedLowLine(sender->Text()));
    LowCandidate_TextChange(1);
}

TextField* ssWindow::LowCandidate(int index) const {
    switch (index) {
    case 1: return efCalcLow();
    case 2: return efAveLowPrice();
    case 3: return efSevereLow();
    case 4: return efDivSupport();
    case 5: return efPriceVariant();
    default: return nullptr;
    }
}

// A candidate that is no low price (none, "NMF", a figure of 0 or below) offers nothing to
// choose: its button is off limits, so that no click selects it.
void ssWindow::LowCandidate_TextChange(int index) {
    if (RadioButton* b = RadioButton1(index)) b->SetEnabled(ev::LowPriceOf(TextOf(LowCandidate(index))).has_value());
}

void ssWindow::efLowPrice_MouseEnter(TextField*) { SetPointer(Pointer::Click); }
void ssWindow::efLowPrice_MouseExit(TextField*) { SetPointer(Pointer::Arrow); }

bool ssWindow::efLowPrice_MouseDown(TextField*, int, int) {
    SetPointer(Pointer::IBeam);
    return false;
}

void ssWindow::efLowPrice_TextChange(TextField*) { TextHasChanged = true; }

namespace {
// A field emptied stays empty instead of becoming a chosen low price of 0, which would zone
// the stock and store line 110 without the user ever choosing a price; a 0 typed is no low
// price either. Any other text but a price is refused.
void commitLowPrice(ssWindow* w, TextField* f) {
    if (w->RefuseTyped(f)) return;
    const std::optional<double> typed = TypedFigure(f->Text());
    const QString low = typed ? Fmt(*typed, "#.0") : QString();
    f->SetText(ev::LowPriceOf(low) ? low : QString());
    ssg::SetLine(w->ssgdata, 110, f->Text());
    w->CompleteSection3();
    entry::Restart(f);
}
} // namespace

void ssWindow::efLowPrice_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender)) commitLowPrice(this, sender);
}

bool ssWindow::efLowPrice_KeyDown(TextField* sender, const QString& key) {
    if (IsCommitKey(key) && !entry::Unchanged(sender)) commitLowPrice(this, sender);
    // Shift+Tab goes back through the page's order, as from any field: the field commits as
    // it loses the focus, and the choices keep their state.
    if (IsTabKey(key) && Control::TabGoesBack()) return false;
    if (IsTabKey(key)) {
        if (TextField* next = efAveHighPE()) {
            next->SetFocus();
            next->SetSelStart(0);
            next->SetSelLength(10);
        }
        return true;
    }
    // Turned off from code: no choice is made, so no Action runs.
    for (int i = 1; i <= 5; ++i)
        if (RadioButton* b = RadioButton1(i)) {
            const QSignalBlocker quiet(b);
            QButtonGroup* group = b->group();
            const bool exclusive = group && group->exclusive();
            if (group) group->setExclusive(false);
            b->setChecked(false);
            if (group) group->setExclusive(exclusive);
        }
    return false;
}

void ssWindow::RadioButton1_Action(RadioButton* sender) {
    TextField* candidate = LowCandidate(sender->Index());
    if (!candidate) return;
    // A candidate that is no low price ("NMF", none, one of 0 or below) is no low price of 0:
    // choosing it selects none.
    const QString low = TextOf(candidate);
    SetTextOf(efLowPrice(), ev::LowPriceOf(low) ? low : QString());
    ssg::SetLine(ssgdata, 110, TextOf(efLowPrice()));
    CompleteSection3();
}

// ---------------------------------------------------------------------------------------
// High-price entry fields

void ssWindow::efHighPrice_Open(TextField*) {}

void ssWindow::efHighPrice_TextChange(TextField* sender) {
    TextHasChanged = true;
    ssg::SetLine(ssgdata, 151, sender->Text());
    CompleteSection3();
}

// The price is always the product; typing in it is undone at once (a text that is no price
// is refused as in every field).
void ssWindow::efHighPrice_LostFocus(TextField* sender) {
    if (entry::Unchanged(sender) || RefuseTyped(sender)) return;
    sender->SetText(HighPriceText(this));
    ssg::SetLine(ssgdata, 151, sender->Text());
}

void ssWindow::efAveHighPE_Open(TextField*) {}

void ssWindow::efAveHighPE_MouseEnter(TextField*) { SetPointer(Pointer::Click); }
void ssWindow::efAveHighPE_MouseExit(TextField*) { SetPointer(Pointer::Arrow); }

bool ssWindow::efAveHighPE_MouseDown(TextField*, int, int) {
    SetPointer(Pointer::IBeam);
    return false;
}

// A typed text equal to the computed average empties line 111: the computed average is in
// use. A text the page sets (the stored or the computed average) leaves the line as stored.
void ssWindow::efAveHighPE_TextChange(TextField* sender) {
    TextHasChanged = true;
    sender->SetTextColor(highpechange ? kRed : kBlack);
    SetTextOf(efHighPrice(), HighPriceText(this));
    if (sender->isModified())
        ssg::SetLine(ssgdata, 111, sender->Text() != TextOf(stAveHighPE()) ? sender->Text() : QString());
}

void ssWindow::efAveHighPE_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender)) commitAveHighPE(this, sender);
}

bool ssWindow::efAveHighPE_KeyDown(TextField* sender, const QString& key) {
    if (IsCommitKey(key)) {
        if (!entry::Unchanged(sender)) commitAveHighPE(this, sender);
    } else if (!IsTabKey(key)) {
        highpechange = true;
    }
    return false;
}

void ssWindow::efProjEPS_MouseEnter(TextField*) { SetPointer(Pointer::Click); }
void ssWindow::efProjEPS_MouseExit(TextField*) { SetPointer(Pointer::Arrow); }

bool ssWindow::efProjEPS_MouseDown(TextField*, int, int) {
    SetPointer(Pointer::IBeam);
    return false;
}

void ssWindow::efProjEPS_TextChange(TextField* sender) {
    TextHasChanged = true;
    sender->SetTextColor(highepschange ? kRed : kBlack);
}

std::optional<ev::ProjectedEPSRefused> ssWindow::ProjectedEPSRefusal(double eps) const {
    return ev::ProjectedEPSRefusal(eps, lastepsplotted, lastyearnumplotted);
}

// A typed projected EPS keeps its digits in the field and in lines 141 and 150, and becomes
// the EPS growth that carries the graph's last plotted EPS to it, kept in full in line 126
// so that the graph's projection, drawn again, ends at the same EPS. Without a plotted EPS
// the growth field and line 126 are left alone. One that no growth reaches (earnings of 0
// or below, or any from a plotted loss) is refused: the graph, drawn again, would put back
// the projection of the growth in use, and the study would keep another EPS than the one
// shown.
void ssWindow::CommitProjectedEPS(TextField* f) {
    // An emptied field is no projected EPS of 0: the field shows again what it showed, the
    // projection the lines hold. Any other text but a figure is refused.
    if (RefuseTyped(f)) return;
    const std::optional<double> typed = TypedFigure(f->Text());
    if (!typed) {
        entry::Revert(f);
        return;
    }
    const double E = *typed;
    if (const auto refused = ProjectedEPSRefusal(E)) {
        // In the words of every refusal, and why.
        const QString why = refused->why.left(1).toUpper() + refused->why.mid(1);
        RefuseEntry(f, QStringLiteral("The projected EPS ") +
                           (refused->noEarnings ? QStringLiteral("must be more than 0")
                                                : QStringLiteral("cannot be reached from a loss")) +
                           QStringLiteral(": \"") + BoundedText(f->Text(), 40) + QStringLiteral("\" was not taken. ") +
                           why + QLatin1Char('.'));
        return;
    }
    if (lastepsplotted != 0)
        if (const auto g = ev::GrowthToReach(E, lastepsplotted, lastyearnumplotted)) {
            SetTextOf(EstEPSGrowth(), Fmt(*g, "-#.00"));
            ssg::SetLine(ssgdata, 126, entry::FractionText(*g));
            if (TextField* growth = EstEPSGrowth()) entry::Restart(growth);
        }
    f->SetText(entry::PreciseText(E, QStringLiteral("-#.00")));
    SetTextOf(efHighPrice(), HighPriceText(this));
    ssg::SetLine(ssgdata, 141, f->Text());
    ssg::SetLine(ssgdata, 150, f->Text());
    ssg::SetLine(ssgdata, 151, HighPriceText(this));
    CompleteSection3();
    entry::Restart(f);
}

void ssWindow::efProjEPS_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender)) CommitProjectedEPS(sender);
}

bool ssWindow::efProjEPS_KeyDown(TextField* sender, const QString& key) {
    if (!IsCommitKey(key) && !IsTabKey(key)) highepschange = true;
    if (IsCommitKey(key) && !entry::Unchanged(sender)) CommitProjectedEPS(sender);
    return false;
}

// ---------------------------------------------------------------------------------------
// The five-year yield line and the payout pop-over

bool ssWindow::st5YrYield_MouseDown(Label*, int, int) {
    OpenPayoutPopover();
    return false;
}

void ssWindow::st5YrYield_MouseEnter(Label*) { SetPointer(Pointer::Click); }
void ssWindow::st5YrYield_MouseExit(Label*) { SetPointer(Pointer::Arrow); }

void ssWindow::CommitAvePayout(TextField* field) {
    // A text that is no payout is refused; the box stays open with the payout it showed.
    if (!field || RefuseTyped(field)) return;
    for (Control* c : std::initializer_list<Control*>{field, stAvePayoutLabel(), closewidgetcanvas()})
        if (c) c->SetVisible(false);
    if (Control* r = ControlByName(QStringLiteral("rectAvePayout"), -1, Qt::CaseInsensitive)) r->SetVisible(false);
    const ev::PayoutCommit c = ev::CommitAvePayout(field->Text(), TextOf(stAvePayout()));
    field->SetText(c.field);
    for (Label* l : {st5YrYield(), stAveYield(), stAveYield1()}) SetColourOf(l, c.userPayout ? kRed : kBlack);
    // The override is part of the document.
    if (ssgdata.value(148) != c.line148) {
        ssg::SetLine(ssgdata, 148, c.line148);
        MarkChanged();
    }
    CompleteSection3();
}
