#include "charts/SemiLogPlot.h"

#include "charts/DottedLine.h"
#include "charts/LinearReg.h"
#include "charts/SSGgraph.h"
#include "framework/Values.h"

#include <QPoint>
#include <algorithm>
#include <cmath>

double Log10(double x)
{
    return std::log(x) / 2.302585092994;
}

namespace {

int rnd(double v) { return int(std::lround(v)); }

// Colours of the graph's own elements.
constexpr quint32 kGrey = 0xA0A0A0;
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kGuide = 0x937EAF;
constexpr quint32 kYear10 = 0x00C800;
constexpr quint32 kOmitted = 0xD20000;
constexpr quint32 kRed = 0xFF0000;
constexpr quint32 kEpsTrend = 0xDC0000;   // RGB(220, 0, 0)
constexpr quint32 kQuarterGreen = 0x65C849;

// Rows of the quarterly results box reach this far below the top margin.
constexpr int kBoxBand = 155;

struct Series {
    // Element k (1..10) of a series, 0 when the array is short.
    const QVector<double>* v;
    double operator()(int k) const { return k >= 0 && k < v->size() ? (*v)[k] : 0.0; }
};

class Pass {
public:
    Pass(const SemiLogInput& in, Graphics& g) : in(in), g(g), plot(*in.plot)
    {
        X = Series{&plot.Xvalue};
        E = Series{&plot.eYvalue};
        S = Series{&plot.sYvalue};
        P = Series{&plot.pYvalue};
        C = Series{&plot.cYvalue};
        Hi = Series{&plot.YrHighPrice};
        Lo = Series{&plot.YrLowPrice};
    }

    SemiLogResult run();

private:
    QString line(int i) const
    {
        return in.ssgdata && i >= 0 && i < in.ssgdata->size() ? in.ssgdata->at(i) : QString();
    }
    bool omitted(int i) const { return i >= 0 && i < int(in.DontPlot.size()) && in.DontPlot[size_t(i)]; }
    bool cashOmitted(int i) const { return i >= 0 && i < int(in.cashDontPlot.size()) && in.cashDontPlot[size_t(i)]; }
    int xAt(int i, double d) const { return rnd((X(i) - sc.firstYear + d) * sc.yearWidth) + sc.Xoffset; }
    int yAt(double v) const { return sc.yOfValue(v); }
    int firstIndex() const { return first; }
    // Whether year i has the series' figure: an empty cell (a year just added, say) has
    // none, and is neither fitted nor drawn as a 0.
    static bool filled(const QVector<bool>& blank, int i) { return !(i >= 0 && i < blank.size() && blank[i]); }
    bool hasE(int i) const { return filled(plot.eBlank, i); }
    bool hasS(int i) const { return filled(plot.sBlank, i); }
    bool hasP(int i) const { return filled(plot.pBlank, i); }
    int lastPlottedYear() const
    {
        int last = 0;
        for (int i = 1; i <= 10; ++i)
            if (!omitted(i))
                last = i;
        return last;
    }
    // The newest year not left out that has the figure; 0 when none has.
    int lastYearWith(const QVector<bool>& blank) const
    {
        for (int i = 10; i >= 1; --i)
            if (!omitted(i) && filled(blank, i))
                return i;
        return 0;
    }
    void letter(const QString& s, int x, int y) { g.DrawString(s, x - 3, y + 3); }
    QRect quarterBox() const { return sc.quarterBox(in.style.quarterBoxWidth); }
    // The figures are drawn around the box, never into it: it and its texts stay readable.
    void keepOutOfBox();
    void restoreClip();
    bool hadClip = false;
    QPainterPath oldClip;

    void setup();
    void gridAndLabels();
    void yearAxis();
    void guides();
    void seriesLines();
    void valueLabels();
    void quarterlyAndSymbols();
    void priceBars();
    void trends();
    void projections();
    QString valueLabelText(int k) const;

    const SemiLogInput& in;
    Graphics& g;
    const SSGgraph& plot;
    Series X, E, S, P, C, Hi, Lo;
    SemiLogScale sc;
    SemiLogResult r;
    int first = 11;                      // the oldest year of the span fitted and drawn
    std::array<int, 3> seriesLast{};     // EPS, sales, pretax: year of the newest segment end
    double epsTrendEnd = 0;
    bool epsTrendFitted = false;
    bool epsEndSet = false, salesEndSet = false, pretaxEndSet = false, cashEndSet = false;
};

void Pass::setup()
{
    // Years with EPS; a count above ten would reach before the first year.
    const QString l95 = line(95);
    long count;
    if (l95.isEmpty()) {
        count = 0;
        for (bool filled : in.epsCellFilled)
            count += filled ? 1 : 0;
        r.line95Recounted = true;
        r.line95 = QString::number(count - 1);
    } else {
        const double v = Val(l95) + 1;
        count = std::isfinite(v) ? std::lround(std::clamp(v, -1.0, 11.0)) : 0;
    }
    r.epsYearCount = int(std::clamp<long>(count, 0, 10));
    // The span is the epsYearCount newest years that have EPS: a year without one, such as
    // a year just added, is passed over instead of taking the place of the oldest.
    for (int i = 10, n = 0; i >= 1 && n < r.epsYearCount; --i)
        if (hasE(i)) {
            ++n;
            first = i;
        }
    if (r.epsYearCount > 0 && first == 11)
        first = 1;

    r.sScaleFactor = in.sScaleFactor == 0 ? 100 : in.sScaleFactor;
    r.pScaleFactor = in.pScaleFactor == 0 ? 10 : in.pScaleFactor;
    r.cScaleFactor = in.cScaleFactor == 0 ? 1 : in.cScaleFactor;

    sc.Xoffset = in.style.Xoffset;
    sc.Yoffset = in.style.Yoffset;
    sc.Xinset = in.style.Xinset;
    sc.Yinset = in.style.Yinset;
    sc.width = in.width > 0 ? in.width : g.Width();
    sc.height = in.height > 0 ? in.height : g.Height();
    sc.placeYears();
    // Years come from the document; one beyond any calendar (a damaged file) places the
    // axis at 0 rather than overflowing the year arithmetic.
    const double first = std::floor(X(1));
    sc.firstYear = std::fabs(first) <= 1e6 ? int(first) : 0;

    // Value range over all ten years: the top from pretax and sales, the bottom from EPS
    // and scaled cash flow, each counted only when positive.
    double top = -1e9, bottom = 1e9;
    for (int i = 1; i <= 10; ++i) {
        if (P(i) > 0 && P(i) > top) top = P(i);
        if (S(i) > top) top = S(i);
        if (E(i) > 0 && E(i) < bottom) bottom = E(i);
        const double cf = C(i) * r.cScaleFactor;
        if (cf > 0 && cf < bottom) bottom = cf;
    }
    // Without a positive top and bottom there is no log range to draw values on.
    const int plotHeight = sc.height - sc.Yoffset - sc.Yinset;
    if (top > 0 && bottom < 1e9 && sc.yearWidth > 0 && plotHeight > 0) {
        const double topLog = Log10(top), bottomLog = Log10(bottom);
        sc.lowExp = int(std::floor(bottomLog));
        const long cycles = long(std::ceil(topLog)) - long(std::floor(bottomLog)) + in.ExtraCycles;
        // Contracting below one decade would leave no scale at all.
        sc.cycleCount = int(std::max(1L, cycles));
        sc.cycleHeight = double(plotHeight) / double(sc.cycleCount);
        sc.hasValueScale = true;
    }
}

QString Pass::valueLabelText(int k) const
{
    return SemiLogValueLabel(k);
}

} // namespace

QString SemiLogValueLabel(int k)
{
    // Written digit by digit, so every decade reads as its exact power of ten.
    if (k < 0)
        return "0." + QString(-k - 1, QLatin1Char('0')) + "1";
    if (k < 3)
        return "1" + QString(k, QLatin1Char('0'));
    return "1" + QString(k - 3, QLatin1Char('0')) + "K";
}

namespace {

void Pass::gridAndLabels()
{
    const int bottom = sc.plotBottom(), right = sc.plotRight();
    g.SetForeColor(kBlack);
    g.DrawLine(sc.Xoffset, sc.Yoffset, sc.Xoffset, bottom);
    g.DrawLine(sc.Xoffset, bottom, right, bottom);
    if (!sc.hasValueScale)
        return;

    const int boxWidth = in.style.quarterBoxWidth;
    const int boxEdge = sc.Xoffset + (boxWidth > 0 ? boxWidth : rnd(6 * sc.yearLabelSpacing));
    for (int c = 0; c < sc.cycleCount; ++c) {
        for (int j = 1; j <= 10; ++j) {
            if (c > 0 && j == 1)
                continue;
            const int y = bottom - rnd(c * sc.cycleHeight + Log10(j) * sc.cycleHeight);
            g.SetForeColor(kBlack);
            g.DrawLine(sc.Xoffset - 3, y, sc.Xoffset, y);
            const bool edge = (c == 0 && j == 1) || (c == sc.cycleCount - 1 && j == 10);
            g.SetForeColor(edge ? kBlack : kGrey);
            const int startX = y < sc.Yoffset + kBoxBand ? boxEdge : sc.Xoffset;
            g.DrawLine(startX, y, right, y);
        }
        if (boxWidth > 0) {
            g.SetForeColor(kBlack);
            g.DrawRect(sc.Xoffset, sc.Yoffset, boxWidth, kBoxBand);
        }
        auto label = [&](int k, int y) {
            const QString text = valueLabelText(k);
            g.SetTextFont("Arial");
            g.SetTextSize(in.style.valueLabelSize);
            g.SetBold(false);
            g.SetForeColor(kBlack);
            // A long label (10000K and up) gets smaller type rather than losing its first
            // digits at the edge of the picture.
            const double room = sc.Xoffset - in.style.valueLabelGap;
            for (int size = in.style.valueLabelSize - 1; g.StringWidth(text) > room && size >= 6; --size)
                g.SetTextSize(size);
            g.DrawString(text, std::max(0, int(sc.Xoffset - (g.StringWidth(text) + in.style.valueLabelGap))), y + 4);
            g.SetTextSize(in.style.valueLabelSize);
        };
        label(sc.lowExp + c, bottom - rnd(c * sc.cycleHeight));
        if (c == sc.cycleCount - 1)
            label(sc.lowExp + sc.cycleCount, sc.Yoffset);
    }
}

void Pass::yearAxis()
{
    const int bottom = sc.plotBottom();
    if (sc.yearLabelSpacing <= 0)
        return;
    g.SetTextFont("Arial");
    g.SetTextSize(in.style.yearLabelSize);
    g.SetBold(false);
    for (int j = 0; j <= int(std::floor(sc.plotWidth() / sc.yearLabelSpacing)); ++j) {
        const int x = rnd(sc.yearLabelSpacing * j) + sc.Xoffset;
        g.SetForeColor(kBlack);
        g.DrawLine(x, bottom, x, bottom + 3);
        if (j == 9) {
            g.SetForeColor(kYear10);
            g.SetPenWidth(2);
        } else {
            g.SetForeColor(kGrey);
            g.SetPenWidth(1);
        }
        if (j > 0 && j < 7) {
            g.DrawLine(x, bottom, x, sc.Yoffset + kBoxBand);
            if (j == 6 && in.style.quarterBoxWidth <= 0) {
                g.SetForeColor(0xFFFFFF);
                g.FillRect(sc.Xoffset, sc.Yoffset, x - sc.Xoffset + 1, kBoxBand + 1);
                g.SetForeColor(kBlack);
                g.DrawRect(sc.Xoffset, sc.Yoffset, x - sc.Xoffset + 1, kBoxBand + 1);
            }
        } else {
            g.DrawLine(x, bottom, x, sc.Yoffset);
        }
        g.SetPenWidth(1);
        if (!in.style.yearLabels)
            continue;
        const QString year = QString::number(std::llround(j * sc.yearLabelStep + sc.firstYear + 1));
        QString text = year;
        g.SetForeColor(kBlack);
        if (omitted(j + 1)) {
            g.SetForeColor(kOmitted);
            text = "(" + year + ")";
        }
        const int half = rnd(g.StringWidth(text) / 2) - 1;
        g.DrawString(text, x - half, bottom + 2 + rnd(g.TextHeight()));
    }
}

void Pass::guides()
{
    static const double constants[6] = {0.198, 0.3797, 0.70759, 1.284, 2.274, 3.937};
    static const char* labels[6] = {"5%", "10%", "15%", "20%", "25%", "30%"};
    const int bottom = sc.plotBottom(), right = sc.plotRight();
    g.SetForeColor(kGuide);
    int yEnd[6];
    for (int k = 0; k < 6; ++k) {
        yEnd[k] = bottom - rnd((Log10(constants[k]) + 1) * sc.cycleHeight);
        g.DrawLine(sc.Xoffset, bottom, right, yEnd[k]);
    }
    g.SetTextFont("Arial");
    g.SetTextSize(10);
    g.SetBold(false);
    for (int k = 0; k < 6; ++k)
        g.DrawString(labels[k], right + 1, yEnd[k]);
}

void Pass::seriesLines()
{
    const int bottom = sc.plotBottom();
    std::array<int, 8> prev{};
    // A value with no logarithm (0 or below) goes to the bottom edge: the segment into it
    // ends 0.2 year left of the year, the next one starts 0.4 year right of it. A year
    // without the figure is passed over, as a year left out is.
    std::array<bool, 3> started{};
    bool* endSet[3] = {&epsEndSet, &salesEndSet, &pretaxEndSet};
    const quint32 colours[3] = {in.colors.eColor, in.colors.sColor, in.colors.pColor};
    for (int i = firstIndex(); i <= 10; ++i) {
        if (omitted(i))
            continue;
        const double value[3] = {E(i), S(i) / r.sScaleFactor, P(i) / r.pScaleFactor};
        const bool has[3] = {hasE(i), hasS(i), hasP(i)};
        for (int k = 0; k < 3; ++k) {
            if (!has[k])
                continue;
            const bool low = value[k] <= 0;
            if (!started[size_t(k)]) {
                prev[size_t(2 * k)] = xAt(i, low ? 0.2 : 0);
                prev[size_t(2 * k + 1)] = low ? bottom : yAt(value[k]);
                started[size_t(k)] = true;
                continue;
            }
            const QPoint end = low ? QPoint(xAt(i, -0.2), bottom) : QPoint(xAt(i, 0), yAt(value[k]));
            g.SetForeColor(colours[k]);
            g.SetPenHeight(low ? 1 : 3);
            g.DrawLine(prev[size_t(2 * k)], prev[size_t(2 * k + 1)], end.x(), end.y());
            r.seriesEnd[size_t(k)] = end;
            *endSet[k] = true;
            seriesLast[size_t(k)] = i;
            prev[size_t(2 * k)] = low ? xAt(i, 0.4) : end.x();
            prev[size_t(2 * k + 1)] = end.y();
        }
    }

    if (!in.PlotCashFlow)
        return;
    bool firstPoint = true;
    for (int i = firstIndex(); i <= 10; ++i) {
        if (omitted(i) || cashOmitted(i))
            continue;
        const double cf = C(i) * r.cScaleFactor;
        if (firstPoint) {
            if (cf <= 0) { prev[6] = xAt(i, 0.2); prev[7] = bottom; }
            else { prev[6] = xAt(i, 0); prev[7] = yAt(cf); }
            firstPoint = false;
            continue;
        }
        const bool low = cf <= 0;
        const QPoint end = low ? QPoint(xAt(i, -0.2), bottom) : QPoint(xAt(i, 0), yAt(cf));
        g.SetForeColor(in.colors.cColor);
        g.SetPenHeight(low ? 1 : 3);
        g.DrawLine(prev[6], prev[7], end.x(), end.y());
        r.seriesEnd[3] = end;
        cashEndSet = true;
        prev[6] = low ? xAt(i, 0.4) : end.x();
        prev[7] = end.y();
    }
}

void Pass::valueLabels()
{
    // Each line is labelled with the figure of the year it ends at.
    const int eL = seriesLast[0], sL = seriesLast[1], pL = seriesLast[2];
    int Cy = 0;
    for (int i = 1; i <= 10; ++i)
        if (!cashOmitted(i))
            Cy = i;
    // Without a drawn EPS segment there is no line end to label.
    if (eL == 0 || !epsEndSet)
        return;
    const QPoint eEnd = r.seriesEnd[0], sEnd = r.seriesEnd[1], pEnd = r.seriesEnd[2], cEnd = r.seriesEnd[3];
    const bool cashLabel = in.PlotCashFlow && cashEndSet && Cy > 0;
    g.SetForeColor(kBlack);
    if (salesEndSet)
        g.DrawString(Format(S(sL), "#"), eEnd.x() + 12, sEnd.y() - 12);
    if (pretaxEndSet && P(pL) < 0 && E(eL) < 0) {
        const QString name = in.PretaxPlotSymbol == "N" ? in.style.netLossLabel : in.style.pretaxLossLabel;
        g.DrawString(Format(P(pL), "-#") + name, eEnd.x() + 14, pEnd.y() - 36);
        g.DrawString(Format(E(eL), "-#.00") + in.style.epsLossLabel, eEnd.x() + 14, eEnd.y() - 12);
        return;
    }
    if (Cy > 0 && C(Cy) < 0) {
        if (cashLabel)
            g.DrawString(Format(C(Cy), "-#.00") + "  Cash Flow", cEnd.x() - 24, cEnd.y() - 24);
        return;
    }
    if (pretaxEndSet)
        g.DrawString(Format(P(pL), "-#"), eEnd.x() + 14, pEnd.y() - 12);
    g.DrawString(Format(E(eL), "-#.00"), eEnd.x() + 14, eEnd.y() - 12);
    if (cashLabel)
        g.DrawString(Format(C(Cy), "-#.00"), cEnd.x() - 24, cEnd.y() - 12);
}

void Pass::quarterlyAndSymbols()
{
    const int numQtrs = std::clamp(in.numQtrs, 0, 4);
    auto q = [&](int k) { return QPoint(xAt(10, k / 4.0), yAt(in.QTRdata[size_t(k)])); };
    if (!omitted(10) && in.plotqtrs) {
        // Without an annual EPS segment the extension starts at its first quarter.
        bool haveCurrent = epsEndSet;
        QPoint current = r.seriesEnd[0];
        for (int k = 1; k <= numQtrs; ++k) {
            if (in.QTRdata[size_t(k)] <= 0)
                continue;
            const QPoint pt = q(k);
            if (haveCurrent) {
                g.SetForeColor(in.style.quarterLineInEpsColor ? in.colors.eColor : kQuarterGreen);
                g.SetPenHeight(3);
                g.DrawLine(current.x(), current.y(), pt.x(), pt.y());
            }
            current = pt;
            haveCurrent = true;
        }
    }
    if (in.plotqtrs) {
        for (int k = 1; k <= numQtrs; ++k) {
            if (in.QTRdata[size_t(k)] <= 0)
                continue;
            g.SetTextFont("Arial");
            g.SetTextSize(12);
            g.SetBold(false);
            g.SetForeColor(kBlack);
            const QPoint pt = q(k);
            letter("e", pt.x(), pt.y());
        }
    }
    for (int i = firstIndex(); i <= 10; ++i) {
        g.SetTextFont("Arial");
        g.SetTextSize(12);
        g.SetBold(false);
        g.SetForeColor(kBlack);
        const int x = xAt(i, 0);
        if (E(i) > 0)
            letter("e", x, yAt(E(i)));
        if (in.PlotCashFlow && C(i) > 0)
            letter("c", x, yAt(C(i) * r.cScaleFactor));
        if (S(i) > 0)
            letter("s", x, yAt(S(i) / r.sScaleFactor));
        if (P(i) > 0)
            letter(in.PretaxPlotSymbol == "N" ? "n" : "p", x, yAt(P(i) / r.pScaleFactor));
    }
}

void Pass::priceBars()
{
    auto bar = [&](int x, double low, double high) {
        const int yLow = yAt(low), yHigh = yAt(high);
        g.SetForeColor(kBlack);
        g.SetPenHeight(1);
        g.SetPenWidth(2);
        g.DrawLine(x, yLow, x, yHigh);
        g.DrawLine(x - 2, yLow, x + 2, yLow);
        g.DrawLine(x - 2, yHigh, x + 2, yHigh);
    };
    bool barDrawn = false;
    int lastX = 0;
    for (int i = firstIndex(); i <= 10; ++i) {
        if (Lo(i) > 0 && Hi(i) > 0) {
            lastX = xAt(i, 0);
            bar(lastX, Lo(i), Hi(i));
            barDrawn = true;
        }
    }
    const int weekX = rnd((X(10) + 1 - sc.firstYear) * sc.yearWidth) + sc.Xoffset;
    if (!in.efYearHigh.isEmpty() && !in.efYearLow.isEmpty()) {
        // A 52-week value of 0 or below has no place on the log scale.
        const double high = Val(line(96)), low = Val(line(97));
        if (high > 0 && low > 0) {
            bar(weekX, low, high);
            lastX = weekX;
            barDrawn = true;
        }
    }
    if (!line(91).isEmpty()) {
        const double price = Val(line(91));
        if (price > 0) {
            const int x = barDrawn ? lastX : weekX;
            const int y = yAt(price);
            g.SetForeColor(kRed);
            g.SetPenHeight(1);
            g.SetPenWidth(2);
            g.FillOval(x - 2, y - 2, 6, 6);
        }
    }
}

// Growth in percent from a slope of base-10 logarithms per year.
double growthFromSlope(double slope)
{
    const double gr = (std::pow(10.0, slope) - 1) * 100;
    return std::isfinite(gr) ? gr : 0.0;
}

void Pass::trends()
{
    const bool draw = sc.hasValueScale;
    // The line spans only the years the fit used: a short history must not be drawn
    // back through the empty years before it.
    auto firstFitted = [&](const LinearReg& lr) {
        for (int i = std::max(1, 11 - int(lr.nYears)); i <= 10; ++i)
            if (!(i < lr.DontPlot.size() && lr.DontPlot[i]))
                return i;
        return 1;
    };
    // End points of a fitted line from its first fitted year to the latest, moved up to
    // the bottom edge where the line lies below it; false when there is no line to draw.
    auto endPoints = [&](const LinearReg& lr, double& Ls, double& Le, QPoint& a, QPoint& b) {
        double Xs = X(firstFitted(lr)), Xe = X(plot.Xvalue.size() - 1);
        Ls = lr.slope * Xs + lr.intercept;
        Le = lr.slope * Xe + lr.intercept;
        if (sc.hasValueScale && (Ls < sc.lowExp || Le < sc.lowExp)) {
            if (lr.slope == 0)
                return false;
            if (Ls < sc.lowExp) { Xs = (sc.lowExp - lr.intercept) / lr.slope; Ls = lr.slope * Xs + lr.intercept; }
            if (Le < sc.lowExp) { Xe = (sc.lowExp - lr.intercept) / lr.slope; Le = lr.slope * Xe + lr.intercept; }
        }
        if (!std::isfinite(Xs) || !std::isfinite(Xe) || !std::isfinite(Ls) || !std::isfinite(Le))
            return false;
        a = QPoint(rnd((Xs - sc.firstYear) * sc.yearWidth) + sc.Xoffset, sc.yOfLog(Ls));
        b = QPoint(rnd((Xe - sc.firstYear) * sc.yearWidth) + sc.Xoffset, sc.yOfLog(Le));
        return true;
    };

    // EPS: a loss (or no earnings) counts as an EPS of 0.10; a year without a figure is
    // not fitted.
    {
        LinearReg lr;
        for (int i = 1; i <= 10; ++i) lr.DontPlot[i] = omitted(i) || !hasE(i);
        lr.Ydata.resize(11);
        lr.Xdata.resize(11);
        lr.nYears = 11 - firstIndex();
        for (int i = firstIndex(); i <= 10; ++i) {
            if (lr.DontPlot[i]) continue;
            lr.Ydata[i - 1] = E(i) > 0 ? Log10(E(i)) : -1;
            lr.Xdata[i - 1] = X(i);
        }
        epsTrendFitted = lr.doLinReg();
        r.epsGrowth = growthFromSlope(lr.slope);
        r.epsR2 = std::isfinite(lr.R2) ? lr.R2 : 0;
        r.HistoricalEPS = "(3) Historical EPS Growth = " + Format(r.epsGrowth, "-#.00") + "%";
        r.line131 = Format(r.epsGrowth, "-#.00");
        r.EPSr2 = "EPS Growth R^2 = " + Format(r.epsR2, "-#.00");
        double Ls = 0, Le = 0;
        QPoint a, b;
        const bool haveLine = epsTrendFitted && endPoints(lr, Ls, Le, a, b);
        if (in.ProjectionType == 2 && epsTrendFitted)
            epsTrendEnd = std::exp((haveLine ? Le : lr.slope * X(10) + lr.intercept) * 2.302585092994);
        if (draw && haveLine) {
            g.SetForeColor(kEpsTrend);
            g.SetPenWidth(1);
            g.SetPenHeight(1);
            g.DrawLine(a.x(), a.y(), b.x(), b.y());
        }
    }
    // Sales, over the same years; a year without positive sales has no logarithm and
    // stays out of the fit.
    {
        LinearReg lr;
        for (int i = 1; i <= 10; ++i) lr.DontPlot[i] = omitted(i) || S(i) <= 0;
        lr.Ydata.resize(11);
        lr.Xdata.resize(11);
        lr.nYears = 11 - firstIndex();
        for (int i = firstIndex(); i <= 10; ++i) {
            lr.Ydata[i - 1] = S(i) > 0 ? Log10(S(i) / r.sScaleFactor) : 0;
            lr.Xdata[i - 1] = X(i);
        }
        const bool fitted = lr.doLinReg();
        r.salesGrowth = growthFromSlope(lr.slope);
        r.salesR2 = std::isfinite(lr.R2) ? lr.R2 : 0;
        r.line143 = Format(r.salesGrowth, "-#.00");
        r.HistoricalSales = "(1) Historical Sales Growth = " + Format(r.salesGrowth, "-#.00") + "%";
        r.SalesR2 = "Sales Growth R^2 = " + Format(r.salesR2, "-#.00");
        double Ls = 0, Le = 0;
        QPoint a, b;
        if (draw && fitted && endPoints(lr, Ls, Le, a, b)) {
            g.SetForeColor(kRed);
            g.SetPenWidth(1);
            g.SetPenHeight(1);
            g.DrawLine(a.x(), a.y(), b.x(), b.y());
        }
    }
}

void Pass::projections()
{
    // Each projection starts from the newest year that has its figure.
    const int L = lastYearWith(plot.eBlank), sL = lastYearWith(plot.sBlank);
    const bool draw = sc.hasValueScale;
    const double endYear = std::floor(X(10)) + 5;
    const int x2 = rnd((endYear - sc.firstYear) * sc.yearWidth) + sc.Xoffset;
    auto projLine = [&](int x1, int y1, int y2, const QString& text) {
        g.SetForeColor(kRed);
        g.SetPenWidth(1);
        g.SetPenHeight(2);
        g.SetTextFont("Arial");
        g.SetTextSize(10);
        if (in.UseDottedLine)
            DottedLine(g, x1, y1, x2, y2, "110000");
        else
            g.DrawLine(x1, y1, x2, y2);
        g.DrawString(text, int(sc.plotRight() - g.StringWidth(text) - 1), y2);
    };
    // A growth of -100 % or less leaves nothing after five years.
    auto factor = [](const QString& text) { return std::max(0.0, 1 + Val(text) / 100); };

    if (!in.EstEPSGrowth.isEmpty()) {
        const double gr = factor(in.EstEPSGrowth);
        const int numQtrs = std::clamp(in.numQtrs, 0, 4);
        // Quarterly bases exist only for one to three quarters past the fiscal year that
        // the graph may show (a choice kept from before, which the Graph page turns into
        // "Last FY", projects from the last year before the graph is drawn too), and the
        // trend base only when a trend could be fitted; otherwise the last year serves.
        int type = in.ProjectionType;
        if ((type == 1 || type == 3) && (!in.plotqtrs || numQtrs < 1 || numQtrs > 3)) type = 0;
        if (type == 2 && !epsTrendFitted) type = 0;
        if (type < 0 || type > 3) type = 0;
        double startYear = 0;
        bool ok = true;
        switch (type) {
        case 1:
            r.lastyearnumplotted = float(10 + numQtrs * 0.25);
            r.lastepsplotted = in.QTRdata[size_t(numQtrs)];
            startYear = X(10) + numQtrs * 0.25;
            break;
        case 2:
            r.lastyearnumplotted = 10;
            r.lastepsplotted = epsTrendEnd;
            startYear = X(10);
            break;
        case 3:
            r.lastyearnumplotted = 10;
            r.lastepsplotted = in.QTRdata[size_t(numQtrs)];
            startYear = X(10);
            break;
        default:
            ok = L > 0;   // every year omitted: nothing to start from
            r.lastyearnumplotted = float(L);
            r.lastepsplotted = E(L);
            startYear = X(L);
            break;
        }
        if (ok) {
            double proj = r.lastepsplotted * std::pow(gr, 15 - double(r.lastyearnumplotted));
            if (!std::isfinite(proj)) proj = 0;
            const QString text = Format(proj, "-#.00");
            r.epsProjected = true;
            r.line141 = text;
            if (draw && r.lastepsplotted > 0 && proj > 0)
                projLine(rnd((startYear - sc.firstYear) * sc.yearWidth) + sc.Xoffset, yAt(r.lastepsplotted), yAt(proj), text);
        }
    }

    if (!in.EstSalesGrowth.isEmpty() && sL > 0) {
        const double gr = factor(in.EstSalesGrowth);
        const int n = 15 - sL;
        double grown = std::pow(gr, n);
        if (!std::isfinite(grown)) grown = 0;
        const QString text = Format(S(sL) * grown, "-#.0");
        const double base = S(sL) / r.sScaleFactor;
        const double V = base * grown;
        r.salesProjected = true;
        r.ProjSales = Val(Format(V * r.sScaleFactor, "#.00"));
        if (draw && base > 0 && V > 0)
            projLine(xAt(sL, 0), yAt(base), yAt(V), text);
    }
}

void Pass::keepOutOfBox()
{
    QPainter* p = g.Painter();
    const QRect box = quarterBox();
    if (!p || box.isEmpty())
        return;
    hadClip = p->hasClipping();
    if (hadClip)
        oldClip = p->clipPath();
    QPainterPath outside;
    outside.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
    QPainterPath inside;
    inside.addRect(box);
    outside = outside.subtracted(inside);
    p->setClipPath(outside, hadClip ? Qt::IntersectClip : Qt::ReplaceClip);
}

void Pass::restoreClip()
{
    QPainter* p = g.Painter();
    if (!p || quarterBox().isEmpty())
        return;
    if (hadClip)
        p->setClipPath(oldClip);
    else
        p->setClipping(false);
}

SemiLogResult Pass::run()
{
    setup();
    r.scale = sc;
    gridAndLabels();
    yearAxis();
    keepOutOfBox();
    if (sc.hasValueScale)
        guides();
    if (in.style.clipToPlot) {
        // On paper the figures also stay inside the chart's frame (and still out of the box).
        restoreClip();
        g.SetClip(sc.Xoffset, sc.Yoffset, sc.plotRight() - sc.Xoffset + 1, sc.plotBottom() - sc.Yoffset + 1);
        keepOutOfBox();
    }
    if (sc.hasValueScale) {
        seriesLines();
        valueLabels();
        quarterlyAndSymbols();
        priceBars();
    }
    trends();
    projections();
    restoreClip();
    if (in.style.clipToPlot)
        g.ClearClip();
    for (int i = firstIndex(); i <= 10; ++i)
        if (P(i) > 0 && in.PretaxPlotSymbol == "N")
            r.netIncomeSymbols = true;
    r.scale = sc;
    r.lastPlottedYear = lastPlottedYear();
    if (in.finish)
        in.finish(g, r);
    return r;
}

} // namespace

void SemiLogScale::placeYears()
{
    yearWidth = plotWidth() / 14.0;
    yearLabelStep = 1;
    if (yearWidth > 0) {
        while (yearLabelStep * yearWidth < 25) {
            yearLabelStep *= 2;
            if (yearLabelStep * yearWidth >= 25) break;
            yearLabelStep *= 2.5;
            if (yearLabelStep * yearWidth >= 25) break;
            yearLabelStep *= 2;
        }
    }
    yearLabelSpacing = yearWidth * yearLabelStep;
}

QRect SemiLogScale::quarterBox(int fixedWidth) const
{
    if (fixedWidth > 0)
        return QRect(Xoffset, Yoffset, fixedWidth + 1, kBoxBand + 2);
    if (yearLabelSpacing <= 0 || 6 * yearLabelSpacing > plotWidth())
        return QRect();
    return QRect(Xoffset, Yoffset, rnd(6 * yearLabelSpacing) + 2, kBoxBand + 2);
}

int SemiLogScale::xOfYear(double t) const
{
    return Xoffset + rnd((t - firstYear) * yearWidth);
}

int SemiLogScale::yOfValue(double v) const
{
    return plotBottom() - rnd((Log10(v) - lowExp) * cycleHeight);
}

int SemiLogScale::yOfLog(double L) const
{
    return plotBottom() - rnd((L - lowExp) * cycleHeight);
}

QRect SemiLogScale::yearLabelZone(int i) const
{
    const int x = rnd(yearLabelSpacing * (i - 1)) + Xoffset;
    return QRect(QPoint(x - 10, plotBottom() + 2), QPoint(x + 10, plotBottom() + 17));
}

void SemiLogResult::WriteLines(QList<QString>& ssgdata) const
{
    if (ssgdata.size() < 539)
        ssgdata.resize(539);
    if (line95Recounted)
        ssgdata[95] = line95;
    ssgdata[131] = line131;
    ssgdata[143] = line143;
    if (epsProjected)
        ssgdata[141] = line141;
}

SemiLogResult PlotSemiLog(const SemiLogInput& in, Graphics& g)
{
    static const SSGgraph empty;
    SemiLogInput local = in;
    if (!local.plot)
        local.plot = &empty;
    Pass pass(local, g);
    return pass.run();
}

SemiLogResult PlotSemiLogPicture(const SemiLogInput& in, SSGgraph& plot)
{
    SemiLogInput local = in;
    if (!local.plot)
        local.plot = &plot;
    const int w = std::max(1, in.width), h = std::max(1, in.height);
    local.width = w;
    local.height = h;
    plot.Xoffset = 30;
    plot.Yoffset = 20;
    plot.Xinset = 35;
    plot.Yinset = 31;
    // Drawn afresh in the picture it has when the size stays: a new picture would be
    // made and then copied on every pass (the analysis window's printouts make one each).
    Picture& picture = plot.offScrGraph;
    picture.EndDrawing();
    if (picture.IsNull() || picture.Width() != w || picture.Height() != h)
        picture = Picture(w, h);
    else
        picture.Image().fill(Qt::white);
    SemiLogResult r = PlotSemiLog(local, picture.graphics());
    plot.offScrGraph.EndDrawing();
    plot.Xscale = r.scale.yearWidth;
    return r;
}

QRect SemiLogThumbnailRect(int pw, int ph, int sw, int sh, int cw, int ch)
{
    if (pw <= 0 || ph <= 0)
        return QRect();
    const double p = 1.2 * std::min(double(sw) / pw, double(sh) / ph);
    return QRect(rnd((cw - p * sw) / 2), rnd((ch - p * sh) / 2), rnd(p * pw), rnd(p * ph));
}

void RefreshCanv(const QImage& graph, Graphics& plotCanv, int x, int y, int w, int h,
                 Graphics* smallGraph, int sw, int sh, int cw, int ch)
{
    if (graph.isNull())
        return;
    plotCanv.DrawPicture(graph, x, y, w, h, 0, 0, w, h);
    if (smallGraph) {
        const QRect t = SemiLogThumbnailRect(w, h, sw, sh, cw, ch);
        if (!t.isEmpty())
            smallGraph->DrawPicture(graph, t.x(), t.y(), t.width(), t.height(), 0, 0, w, h);
    }
}
