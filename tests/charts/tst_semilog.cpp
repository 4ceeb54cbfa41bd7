// The semi-log SSG graph: coordinate system, grid, guides, the drawn fixture, the
// computed growth rates and projections, and documents that give no usable range.

#include "ChartFixture.h"
#include "TestMain.h"
#include "charts/SSGgraph.h"
#include "charts/SemiLogPlot.h"
#include "framework/Graphics.h"
#include "framework/Values.h"

#include <QtTest>
#include <cmath>

namespace {

// Input figures of one test, oldest year first. A vector may be left empty or short; makePlot
// reads the missing years as 0.
struct Years {
    QVector<double> eps, sales, pretax, cash, high, low;   // year index 1..10 at [0..9]
};

// Turns the figures into the plot's arrays. Values are appended behind an element 0 that the graph
// does not use, so year index k is at [k] in the plot but at [k - 1] in Years.
SSGgraph makePlot(const Years& y, int latestYear = 2015)
{
    SSGgraph p;
    auto at = [](const QVector<double>& v, int r) { return r < v.size() ? v[r] : 0.0; };
    for (int r = 0; r < 10; ++r) {
        p.ListItem.append(r);
        // The newest of the ten years is the one before latestYear: with 2015 the axis years run
        // from 2005 to 2014.
        p.Xvalue.append(latestYear - 10 + r);
        p.eYvalue.append(at(y.eps, r));
        p.sYvalue.append(at(y.sales, r));
        p.pYvalue.append(at(y.pretax, r));
        p.cYvalue.append(at(y.cash, r));
        p.YrHighPrice.append(at(y.high, r));
        p.YrLowPrice.append(at(y.low, r));
    }
    return p;
}

// The input keeps pointers to plot and lines, so both must outlive it; that is why tests hold them
// in named variables. It also means that a later change to lines is seen by the next draw, which
// trendLineProjection uses.
SemiLogInput baseInput(const SSGgraph& plot, const QStringList& lines, int w, int h)
{
    SemiLogInput in;
    in.plot = &plot;
    in.ssgdata = &lines;
    in.width = w;
    in.height = h;
    return in;
}

QStringList emptyLines(const QString& line95 = "9")
{
    QStringList l(539);
    l[95] = line95;
    return l;
}

// Whether colour c is at (x, y) or a pixel next to it.
bool near(const QImage& img, int x, int y, QColor c, int reach = 1)
{
    // Searches a square of 2 * reach + 1 pixels a side, which absorbs one pixel of rounding by
    // default; reach 0 asks for the exact pixel.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = x + dx, py = y + dy;
            // The bounds come first in the condition because pixelColor is not defined outside the
            // image.
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && img.pixelColor(px, py) == c)
                return true;
        }
    return false;
}

// Draws into a holder of its own, so the plot under test stays untouched. The image is returned by
// value and keeps its pixels after the holder is gone.
QImage draw(const SemiLogInput& in, SemiLogResult* out = nullptr)
{
    SSGgraph holder;
    SemiLogResult r = PlotSemiLogPicture(in, holder);
    if (out)
        *out = r;
    return holder.offScrGraph.Image();
}

bool finiteNumberText(const QString& s)
{
    bool ok = false;
    const double v = QString(s).toDouble(&ok);
    return (ok || s.startsWith('.') || s.startsWith("-.")) && std::isfinite(Val(s)) && !s.contains("NMF") && !v;
}

} // namespace

// Most tests take the same path: Years goes through makePlot and baseInput, the test sets the
// fields it is about, and draw returns the image and fills a SemiLogResult. Numbers are checked in
// the result and lines by probing pixels at positions worked out from the margins: 30 left, 35
// right, 20 above and 31 below the plot.
class SemiLogTest : public QObject {
    Q_OBJECT
private slots:
    void logConstant()
    {
        // The graph's logarithm divides by a hair less than ln 10: powers of ten land
        // just beside their whole number, and Floor/Ceil see that.
        QCOMPARE(Log10(1), 0.0);
        QVERIFY(Log10(10) > 1 && Log10(10) < 1 + 1e-12);
        // This is why a top value of exactly 1000 needs a fourth decade, and a bottom of exactly
        // 0.1 starts one decade lower, as the rows of rangeAndYearStep expect.
        QCOMPARE(std::ceil(Log10(1000)), 4.0);
        QCOMPARE(std::floor(Log10(0.1)), -2.0);
        QCOMPARE(std::floor(Log10(1)), 0.0);
    }

    void coordinateMapping()
    {
        SemiLogScale s;
        s.width = 600;
        s.height = 400;
        s.lowExp = 0;
        s.cycleCount = 3;
        // Height 400 puts the bottom line at 400 - 31 = 369 and the top line at 20, which leaves
        // 349 pixels for three decades, about 116.3 each.
        s.cycleHeight = 349 / 3.0;
        s.firstYear = 2005;
        // 600 - 30 - 35 = 535 pixels cover 14 year steps, that is 15 years: ten of data and five
        // of projection.
        s.yearWidth = 535 / 14.0;
        QCOMPARE(s.plotBottom(), 369);
        QCOMPARE(s.yOfValue(1), 369);
        // 369 - 116.33 = 252.67, rounded to the nearest pixel rather than cut off.
        QCOMPARE(s.yOfValue(10), 253);
        QCOMPARE(s.yOfValue(100), 136);
        QCOMPARE(s.yOfValue(1000), 20);
        QCOMPARE(s.xOfYear(2005), 30);
        QCOMPARE(s.xOfYear(2014), 374);
        // Fractions of a year are allowed: 9.2 * 38.21 = 351.6, plus 30 gives 382.
        QCOMPARE(s.xOfYear(2014.2), 382);
        QCOMPARE(s.xOfYear(2019), 565);
        QCOMPARE(s.plotRight(), 565);
    }

    void rangeAndYearStep_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("topSales");
        QTest::addColumn<double>("bottomEps");
        QTest::addColumn<double>("cash");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("lowExp");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<double>("yearStep");
        // The range comes from the unscaled sales: 1200 rounds up to 10^4 and 0.85 down to 10^-1,
        // five decades, and ExtraCycles -1 takes one away.
        QTest::newRow("sales 1200, eps 0.85") << 600 << 1200.0 << 0.85 << 1.4 << -1 << -1 << 4 << 1.0;
        QTest::newRow("top exactly 1000") << 600 << 1000.0 << 1.0 << 0.0 << 0 << 0 << 4 << 1.0;
        QTest::newRow("bottom exactly 0.1") << 600 << 50.0 << 0.1 << 0.0 << 0 << -2 << 4 << 1.0;
        // With all EPS negative the lowest positive figure is the cash flow of 0.5, which starts
        // the axis at 10^-1.
        QTest::newRow("cash flow sets the bottom") << 600 << 50.0 << -1.0 << 0.5 << 0 << -1 << 3 << 1.0;
        // Two decades less three would be -1; at least one is kept.
        QTest::newRow("contracted to one decade") << 600 << 50.0 << 2.0 << 0.0 << -3 << 0 << 1 << 1.0;
        // (400 - 65) / 14 is about 23.9 pixels a year, below the limit; width 415 gives exactly
        // 25, which is still enough for a label every year.
        QTest::newRow("narrow: two-year step") << 400 << 50.0 << 2.0 << 0.0 << 0 << 0 << 2 << 2.0;
        QTest::newRow("25 pixels a year") << 415 << 50.0 << 2.0 << 0.0 << 0 << 0 << 2 << 1.0;
    }
    void rangeAndYearStep()
    {
        QFETCH(int, width);
        QFETCH(double, topSales);
        QFETCH(double, bottomEps);
        QFETCH(double, cash);
        QFETCH(int, extra);
        Years y;
        y.sales = QVector<double>(10, topSales / 2);
        // The peak and the low sit in the middle of the ten years, so a search that looks only at
        // the first or last year fails.
        y.sales[4] = topSales;
        y.pretax = QVector<double>(10, std::min(150.0, topSales / 2));
        y.eps = QVector<double>(10, std::abs(bottomEps) * 2);
        y.eps[6] = bottomEps;
        y.cash = QVector<double>(10, cash);
        // Must come after the two EPS lines above, since it replaces all ten values and leaves no
        // positive EPS to set the bottom.
        if (bottomEps < 0) y.eps = QVector<double>(10, bottomEps);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        SemiLogInput in = baseInput(plot, lines, width, 400);
        in.ExtraCycles = extra;
        SemiLogResult r;
        draw(in, &r);
        QVERIFY(r.scale.hasValueScale);
        QTEST(r.scale.lowExp, "lowExp");
        QTEST(r.scale.cycleCount, "cycles");
        QTEST(r.scale.yearLabelStep, "yearStep");
        QCOMPARE(r.scale.yearLabelSpacing, r.scale.yearWidth * r.scale.yearLabelStep);
        // Sales are drawn divided by 100, pre-tax profit by 10 and cash flow as it is, which lets
        // series of different size share one axis.
        QCOMPARE(r.sScaleFactor, 100);
        QCOMPARE(r.pScaleFactor, 10);
        QCOMPARE(r.cScaleFactor, 1);
    }

    void valueLabels_data()
    {
        QTest::addColumn<int>("exponent");
        QTest::addColumn<QString>("text");
        QTest::newRow("-3") << -3 << "0.001";
        QTest::newRow("-1") << -1 << "0.1";
        QTest::newRow("0") << 0 << "1";
        QTest::newRow("2") << 2 << "100";
        // From 1000 upward labels are written in thousands and stay so: 10^6 is 1000K. Powers
        // below 1 are written out in full, without an exponent.
        QTest::newRow("3") << 3 << "1K";
        QTest::newRow("4") << 4 << "10K";
        QTest::newRow("6") << 6 << "1000K";
        QTest::newRow("7") << 7 << "10000K";
        QTest::newRow("8") << 8 << "100000K";
        QTest::newRow("-6") << -6 << "0.000001";
    }
    void valueLabels()
    {
        QFETCH(int, exponent);
        QTEST(SemiLogValueLabel(exponent), "text");
    }

    // Canvas 600 x 400, 1 to 1000 over three decades: the ticks of the grid lines sit
    // at y(1) 369, y(2) 334, y(10) 253, y(100) 136 and y(1000) 20.
    void gridAtPowersOfTen()
    {
        Years y;
        // 800 rounds up to 10^3 and the EPS of 1.5 down to 10^0, which gives the three decades
        // from 1 to 1000.
        y.sales = QVector<double>(10, 800);
        y.pretax = QVector<double>(10, 50);
        y.eps = QVector<double>(10, 1.5);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        SemiLogResult r;
        const QImage img = draw(baseInput(plot, lines, 600, 400), &r);
        QCOMPARE(r.scale.lowExp, 0);
        QCOMPARE(r.scale.cycleCount, 3);
        const QColor black(Qt::black), white(Qt::white), grey = RGBColor(0xA0A0A0);
        // Column 28 is two pixels left of the axis, where only the ticks reach, so neither series
        // nor grid lines disturb the probe.
        for (int row : {369, 334, 253, 136, 20})
            QVERIFY2(img.pixelColor(28, row) == black, qPrintable(QString::number(row)));
        // The rows beside the ticks must be white, which proves that each tick is one pixel thick
        // and on its exact row.
        for (int row : {368, 335, 252, 254, 137, 21})
            QVERIFY2(img.pixelColor(28, row) == white, qPrintable(QString::number(row)));
        QCOMPARE(img.pixelColor(300, 136), grey);    // decade line inside the plot: grey
        QCOMPARE(img.pixelColor(300, 20), black);    // top line: black
        QCOMPARE(img.pixelColor(300, 369), black);   // bottom line
        // The results box covers rows 20 to 175 at the left of the plot, so row 136 is inside it
        // and row 253 below it.
        QCOMPARE(img.pixelColor(100, 136), white);   // kept clear inside the results box
        QCOMPARE(img.pixelColor(100, 253), grey);    // below the box the lines start at the axis
    }

    // Sales in the tens of millions: the labels up to 100000K are drawn whole, none runs
    // off the left edge of the picture (drawn 40 pixels in, nothing may land left of that).
    void longValueLabelsStayWhole()
    {
        Years y;
        // 3e7 rounds up to 10^8, whose label 100000K is the widest that the graph has to fit here.
        y.sales = QVector<double>(10, 3e7);
        y.pretax = QVector<double>(10, 1e6);
        y.eps = QVector<double>(10, 1.5);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        QImage img(640, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        SemiLogResult r;
        {
            // The painter lives in its own block, so painting has ended before the pixels are
            // read. The shift by 40 makes room at the left: text that would be cut off at the
            // canvas edge lands there and is found.
            QPainter p(&img);
            p.translate(40, 0);
            Graphics g(&p, 600, 400);
            r = PlotSemiLog(baseInput(plot, lines, 600, 400), g);
        }
        // The axis starts at 10^0, so this pins that the top label is 10^8.
        QCOMPARE(r.scale.lowExp + r.scale.cycleCount, 8);
        for (int row = 0; row < img.height(); ++row)
            for (int x = 0; x < 40; ++x)
                QVERIFY2(img.pixelColor(x, row) == QColor(Qt::white), qPrintable(QString("%1 %2").arg(x).arg(row)));
        // Each label still stands left of the axis, level with its line.
        for (int c = 0; c <= r.scale.cycleCount; ++c) {
            const int base = c == r.scale.cycleCount ? r.scale.Yoffset
                                                     : r.scale.plotBottom() - int(std::lround(c * r.scale.cycleHeight));
            bool drawn = false;
            // The window spans canvas columns 0 to 25, short of the ticks, and counts only dark
            // pixels, so that it is the label that is found.
            for (int row = base - 6; row <= base + 4 && !drawn; ++row)
                for (int x = 40; x < 40 + 26 && !drawn; ++x)
                    drawn = img.pixelColor(x, row).lightness() < 100;
            QVERIFY2(drawn, qPrintable(QString::number(c)));
        }
    }

    // A price bar that reaches up into the quarterly results box stops at the box; the box
    // itself stays white.
    void priceBarsStopAtResultsBox()
    {
        Years y;
        y.sales = QVector<double>(10, 800);
        y.pretax = QVector<double>(10, 50);
        y.eps = QVector<double>(10, 1.5);
        // A price of 0 draws no bar, which leaves the third year's as the only one.
        y.high = QVector<double>(10, 0);
        y.low = QVector<double>(10, 0);
        y.high[2] = 500;   // y 55, well inside the box (rows 20 to 175)
        y.low[2] = 30;     // y 197, below it
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        SemiLogResult r;
        const QImage img = draw(baseInput(plot, lines, 600, 400), &r);
        const int x = r.scale.xOfYear(plot.Xvalue[3]);   // year index 3 (element 0 is unused)
        const int boxBottom = r.scale.Yoffset + 155;
        // Starts two rows below the top edge, clear of the top line, and checks two pixels to each
        // side so that the bar's tick is covered too.
        for (int row = r.scale.Yoffset + 2; row < boxBottom; ++row)
            for (int dx = -2; dx <= 2; ++dx)
                QVERIFY2(img.pixelColor(x + dx, row) == QColor(Qt::white), qPrintable(QString::number(row)));
        // The visible part of the bar is probed near both ends: five pixels above the low of 30,
        // and five below the box.
        QVERIFY(near(img, x, r.scale.yOfValue(30) - 5, QColor(Qt::black)));
        QVERIFY(near(img, x, boxBottom + 5, QColor(Qt::black)));
    }

    // 700 x 451 with two decades (200 pixels each): the guides end at the right edge of
    // the plot at y 361, 304, 250, 198, 149 and 101.
    void growthGuides()
    {
        Years y;
        y.sales = QVector<double>(10, 50);
        y.eps = QVector<double>(10, 1.5);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        SemiLogResult r;
        const QImage img = draw(baseInput(plot, lines, 700, 451), &r);
        // 451 - 31 - 20 = 400 pixels for two decades, from 1 to 100.
        QCOMPARE(r.scale.cycleHeight, 200.0);
        const QColor guide = RGBColor(0x937EAF);
        // Those rows match growth of 5, 10, 15, 20, 25 and 30 percent a year over the 14 years of
        // the axis: 14 * log10(1.05) * 200 is about 59, and 420 - 59 = 361; for 30 percent it is
        // 319, which gives 101. Column 664 or 665 may hold the last pixel.
        for (int yEnd : {361, 304, 250, 198, 149, 101})
            QVERIFY2(near(img, 664, yEnd, guide, 0) || near(img, 665, yEnd, guide, 0), qPrintable(QString::number(yEnd)));
        QVERIFY(near(img, 31, 419, guide));   // they start at the bottom-left corner
    }

    // The fixture (ten years of steady growth) drawn at 795 x 580: each series, a price
    // bar, the 52-week bar, the price dot and both projection ends where the numbers say.
    void fixtureGraph()
    {
        const QStringList lines = chartfixture::loadLines("charts-growth.ssg");
        QCOMPARE(lines[94], QString("2015"));
        SSGgraph plot;
        chartfixture::fill(plot, lines);
        SemiLogInput in = chartfixture::input(plot, lines, 795, 580);
        in.PlotCashFlow = true;
        in.plotqtrs = true;
        in.numQtrs = 2;
        // Quarters count from element 1, so with numQtrs 2 the figures used are 3.45 and 3.55.
        in.QTRdata = {0, 3.45, 3.55, 0, 0};
        in.EstEPSGrowth = "12";
        in.EstSalesGrowth = "8";
        SemiLogResult r;
        const QImage img = draw(in, &r);

        // 1 to 1000 over three decades (sales 1179 sets the top, EPS 1.20 the bottom).
        QCOMPARE(r.scale.lowExp, 0);
        QCOMPARE(r.scale.cycleCount, 3);
        // 795 - 65 = 730 pixels for 14 years and 580 - 51 = 529 for three decades, with the bottom
        // line at row 549.
        const double yearW = 730 / 14.0, decade = 529 / 3.0;
        auto X = [&](double yearIndex) { return 30 + int(std::lround((yearIndex - 1) * yearW)); };
        // Positions are worked out here with std::log10 instead of the graph's own mapping, so an
        // error in the scale cannot hide itself.
        auto Y = [&](double v) { return 549 - int(std::lround(std::log10(v) * decade)); };
        // Gives the middle of the segment from year i to i + 1, so that the joining line is probed
        // and not just the points. Years count from 1 and the vectors from 0, hence mid(4, eps[3],
        // eps[4]).
        auto mid = [&](int i, double a, double b) {
            return QPoint((X(i) + X(i + 1)) / 2, (Y(a) + Y(b)) / 2);
        };
        const QVector<double> eps{1.20, 1.34, 1.51, 1.69, 1.89, 2.11, 2.37, 2.65, 2.97, 3.33};
        const QVector<double> sales{500, 550, 605, 665.5, 732.1, 805.3, 885.8, 974.4, 1071.8, 1179};
        const QVector<double> pretax{60, 66.6, 73.93, 82.06, 91.08, 101.1, 112.22, 124.57, 138.27, 153.48};
        const QVector<double> cash{1.5, 1.65, 1.82, 2.0, 2.2, 2.42, 2.66, 2.92, 3.22, 3.54};

        QPoint p = mid(4, eps[3], eps[4]);
        QVERIFY(near(img, p.x(), p.y(), RGBColor(0x007C00)));
        // Divided by 100 like the drawn series: sales of 550 stand at 5.5 on the axis.
        p = mid(2, sales[1] / 100, sales[2] / 100);
        QVERIFY(near(img, p.x(), p.y(), RGBColor(0x092BD5)));
        p = mid(6, pretax[5] / 10, pretax[6] / 10);
        QVERIFY(near(img, p.x(), p.y(), RGBColor(0xF5781E)));
        p = mid(8, cash[7], cash[8]);
        QVERIFY(near(img, p.x(), p.y(), RGBColor(0x7E7E7E)));
        // Quarterly EPS extension, a quarter-year apart after the latest year.
        QVERIFY(near(img, (X(10.25) + X(10.5)) / 2, (Y(3.45) + Y(3.55)) / 2, RGBColor(0x007C00)));

        const QColor black(Qt::black), red(Qt::red);
        // Year 5's price bar from 12 x EPS to 20 x EPS.
        QVERIFY(near(img, X(5), (Y(12 * eps[4]) + Y(20 * eps[4])) / 2, black, 0));
        QVERIFY(near(img, X(5) + 2, Y(20 * eps[4]), black, 0));   // its tick
        // The 52-week bar one year right of the latest year, 40 to 58, with the price dot at 50.
        QVERIFY(near(img, X(11), (Y(40) + Y(58)) / 2, black));
        QVERIFY(near(img, X(11), Y(50), red, 0));

        // Projections end on the right edge (year 15) at 3.33 x 1.12^5 and 11.79 x 1.08^5.
        const double epsEnd = 3.33 * std::pow(1.12, 5), salesEnd = 11.79 * std::pow(1.08, 5);
        QCOMPARE(X(15), 760);
        QVERIFY(near(img, 760, Y(epsEnd), red));
        QVERIFY(near(img, 760, Y(salesEnd), red));
        // Constant growth is a straight line on a logarithmic axis, so halfway across it is also
        // halfway between the end rows.
        QVERIFY(near(img, (X(10) + X(15)) / 2, (Y(3.33) + Y(epsEnd)) / 2, red));
        QVERIFY(near(img, (X(10) + X(15)) / 2, (Y(11.79) + Y(salesEnd)) / 2, red));

        QCOMPARE(r.line141, QString("5.87"));
        QCOMPARE(r.lastepsplotted, 3.33);
        QCOMPARE(r.lastyearnumplotted, 10.0f);
        QCOMPARE(r.ProjSales, 1732.34);
        // Growth from the least-squares slope of log10 EPS and sales over the ten years.
        auto growth = [](const QVector<double>& v) {
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (int i = 0; i < 10; ++i) {
                const double yv = std::log10(v[i]);
                sx += i; sy += yv; sxx += i * i; sxy += i * yv;
            }
            const double slope = (10 * sxy - sx * sy) / (10 * sxx - sx * sx);
            return (std::pow(10, slope) - 1) * 100;
        };
        // The texts carry two decimals, so they may be off by up to 0.005 from rounding alone.
        QVERIFY2(std::abs(Val(r.line131) - growth(eps)) < 0.006, qPrintable(r.line131));
        QVERIFY2(std::abs(Val(r.line143) - growth(sales)) < 0.006, qPrintable(r.line143));
        QCOMPARE(r.HistoricalEPS, "(3) Historical EPS Growth = " + r.line131 + "%");
        QCOMPARE(r.EPSr2, QString("EPS Growth R^2 = 1.00"));

        QList<QString> written = lines;
        // Plotting changes only the result; the document's lines are written in this separate
        // step.
        r.WriteLines(written);
        QCOMPARE(written[131], r.line131);
        QCOMPARE(written[143], r.line143);
        QCOMPARE(written[141], QString("5.87"));
        QCOMPARE(written[95], QString("9"));   // not empty: not recounted
    }

    // A study with five years of data: both historical trend lines start at the first year
    // with data, not at the first year on the axis.
    void trendLinesStartAtFirstYearWithData()
    {
        QStringList lines = chartfixture::loadLines("charts-growth.ssg");
        for (int r = 0; r < 5; ++r)
            for (int first : {1, 11, 21, 41, 71, 185})
                lines[first + r].clear();
        // Five years left, stored as one less.
        lines[95] = "4";
        SSGgraph plot;
        chartfixture::fill(plot, lines);
        const SemiLogInput in = chartfixture::input(plot, lines, 795, 580);
        SemiLogResult r;
        const QImage img = draw(in, &r);
        QCOMPARE(r.epsYearCount, 5);
        QVERIFY(r.scale.hasValueScale);

        const double yearW = 730 / 14.0;
        auto X = [&](double yearIndex) { return 30 + int(std::lround((yearIndex - 1) * yearW)); };
        // The two trends differ in shade, so an exact comparison tells them apart. 0xFF0000 is
        // also the red of the projections, which start at year 10; the probes therefore stop two
        // pixels before it.
        const QColor epsTrend = RGBColor(0xDC0000), salesTrend = RGBColor(0xFF0000);
        auto columnHas = [&](int x, const QColor& c) {
            for (int y = r.scale.Yoffset; y <= r.scale.plotBottom(); ++y)
                if (img.pixelColor(x, y) == c)
                    return true;
            return false;
        };
        // Every column from year 1 to year 6 is searched over the full height of the plot, less
        // two pixels at each end for line width and rounding.
        for (int x = X(1) + 2; x <= X(6) - 2; ++x) {
            QVERIFY2(!columnHas(x, epsTrend), qPrintable(QString("EPS trend at x %1").arg(x)));
            QVERIFY2(!columnHas(x, salesTrend), qPrintable(QString("sales trend at x %1").arg(x)));
        }
        for (int x : {X(6) + 2, X(8), X(10) - 2}) {
            QVERIFY2(columnHas(x, epsTrend), qPrintable(QString("no EPS trend at x %1").arg(x)));
            QVERIFY2(columnHas(x, salesTrend), qPrintable(QString("no sales trend at x %1").arg(x)));
        }
    }

    void historicalGrowth_data()
    {
        QTest::addColumn<QString>("line95");
        QTest::addColumn<QVector<double>>("eps");
        QTest::addColumn<QVector<int>>("omit");
        QTest::addColumn<QString>("growth");
        QTest::addColumn<QString>("r2");
        QTest::newRow("10% over four years") << "3" << QVector<double>{9, 9, 9, 9, 9, 9, 1, 1.1, 1.21, 1.331}
                                             << QVector<int>{} << "10.00" << "1.00";
        QTest::newRow("halving") << "3" << QVector<double>{0, 0, 0, 0, 0, 0, 8, 4, 2, 1} << QVector<int>{}
                                 << "-50.00" << "1.00";
        // Year 8 (a spike) omitted: the remaining three years grow 10% a year.
        QTest::newRow("omitted year left out") << "3" << QVector<double>{0, 0, 0, 0, 0, 0, 1, 1.1, 50, 1.331}
                                               << QVector<int>{9} << "10.00" << "1.00";
        // Ten times a year: +900% kept positive.
        QTest::newRow("above 900%") << "1" << QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 1, 11} << QVector<int>{}
                                    << "1000.00" << "1.00";
        // One point gives no fit, and growth and R2 both show as .00 instead of an empty or
        // undefined text.
        QTest::newRow("one year: no fit") << "0" << QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2} << QVector<int>{}
                                          << ".00" << ".00";
        // A loss year counts as 0.10 and a year of exactly 0 does too.
        QTest::newRow("loss years") << "2" << QVector<double>{0, 0, 0, 0, 0, 0, 0, -1, 0, 10} << QVector<int>{}
                                    << "900.00" << ".75";
    }
    void historicalGrowth()
    {
        QFETCH(QString, line95);
        QFETCH(QVector<double>, eps);
        QFETCH(QVector<int>, omit);
        Years y;
        y.eps = eps;
        y.sales = QVector<double>(10, 100);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines(line95);
        SemiLogInput in = baseInput(plot, lines, 530, 507);
        for (int k : omit)
            in.DontPlot[size_t(k)] = true;
        SemiLogResult r;
        draw(in, &r);
        QTEST(r.line131, "growth");
        QTEST(r.EPSr2.mid(QString("EPS Growth R^2 = ").size()), "r2");
        // Level sales have a slope of 0 and must still give a proper number.
        QCOMPARE(r.line143, QString(".00"));   // flat sales
    }

    void projections_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("numQtrs");
        QTest::addColumn<bool>("shown");   // the quarters after the year may be shown (plotqtrs)
        QTest::addColumn<bool>("omitLatest");
        QTest::addColumn<QString>("growth");
        QTest::addColumn<QString>("line141");
        QTest::addColumn<float>("baseYear");
        QTest::addColumn<double>("baseEps");
        // Five years on from the latest: 2.0 * 1.1^5 = 3.22.
        QTest::newRow("last FY") << 0 << 0 << false << false << "10" << "3.22" << 10.0f << 2.0;
        // With the latest year omitted the base moves back to year 9, so the projection runs six
        // years: 2.0 * 1.1^6 = 3.54.
        QTest::newRow("latest year omitted") << 0 << 0 << false << true << "10" << "3.54" << 9.0f << 2.0;
        // The second quarter stands at year 10.5, which leaves 4.5 years to year 15: 2.4 *
        // 1.12^4.5 = 4.00.
        QTest::newRow("last quarter") << 1 << 2 << true << false << "12" << "4.00" << 10.5f << 2.4;
        // The same figure of 2.4, but counted from year 10 and so over five years: 2.4 * 1.12^5 =
        // 4.23.
        QTest::newRow("last 4 quarters") << 3 << 2 << true << false << "12" << "4.23" << 10.0f << 2.4;
        QTest::newRow("last quarter, none reported") << 1 << 0 << false << false << "10" << "3.22" << 10.0f << 2.0;
        // Four quarters make the quarterly choice fall back to the fiscal year, just as no
        // quarters do.
        QTest::newRow("a full year of quarters") << 1 << 4 << true << false << "10" << "3.22" << 10.0f << 2.0;
        // A quarterly choice kept from before, whose quarters the graph may not show.
        QTest::newRow("last quarter, quarters not shown") << 1 << 2 << false << false << "10" << "3.22" << 10.0f << 2.0;
        QTest::newRow("last 4 quarters, quarters not shown") << 3 << 1 << false << false << "10" << "3.22" << 10.0f << 2.0;
        // A yearly factor of -0.5 has no logarithm to draw, so the projected figure is given as
        // .00.
        QTest::newRow("growth below -100%") << 0 << 0 << false << false << "-150" << ".00" << 10.0f << 2.0;
    }
    void projections()
    {
        QFETCH(int, type);
        QFETCH(int, numQtrs);
        QFETCH(bool, shown);
        QFETCH(bool, omitLatest);
        QFETCH(QString, growth);
        Years y;
        y.eps = {1, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.8, 2.0, 2.0};
        y.sales = {300, 320, 340, 360, 380, 400, 420, 450, 480, 500};
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        SemiLogInput in = baseInput(plot, lines, 530, 507);
        in.ProjectionType = type;
        in.numQtrs = numQtrs;
        in.plotqtrs = shown;
        // The last element in use is the one at numQtrs: with 2 it is 2.4, and 2.5 must be
        // ignored.
        in.QTRdata = {0, 2.2, 2.4, 2.5, 0};
        in.DontPlot[10] = omitLatest;
        in.EstEPSGrowth = growth;
        in.EstSalesGrowth = "8";
        SemiLogResult r;
        draw(in, &r);
        QVERIFY(r.epsProjected);
        QTEST(r.line141, "line141");
        QTEST(r.lastyearnumplotted, "baseYear");
        QTEST(r.lastepsplotted, "baseEps");
        // 500 * 1.08^5 = 734.66. With the latest year omitted the base would be another year, so
        // that row is left out.
        if (!omitLatest)
            QCOMPARE(r.ProjSales, 734.66);
    }

    // "Trend Line" starts where the EPS trend ends at the latest year; a trend that cannot
    // be fitted (one year) leaves the latest year's EPS as the base.
    void trendLineProjection()
    {
        Years y;
        // Exactly 10 percent a year puts every point on the trend, so its end at year 10 equals
        // the latest EPS of 1.1^9.
        for (int i = 0; i < 10; ++i)
            y.eps.append(std::pow(1.1, i));
        y.sales = QVector<double>(10, 500);
        const SSGgraph plot = makePlot(y);
        QStringList lines = emptyLines();
        SemiLogInput in = baseInput(plot, lines, 530, 507);
        in.ProjectionType = 2;
        in.EstEPSGrowth = "10";
        SemiLogResult r;
        draw(in, &r);
        QCOMPARE(r.lastyearnumplotted, 10.0f);
        QCOMPARE(r.lastepsplotted, std::pow(1.1, 9));
        // Five more years at 10 percent after 1.1^9 make 1.1^14.
        QCOMPARE(r.line141, Format(std::pow(1.1, 14), "-#.00"));

        // The input points at these lines, so the next draw sees the change without a new input.
        // One year cannot be fitted, and the same base must now come from the EPS itself.
        lines[95] = "0";
        draw(in, &r);
        QCOMPARE(r.lastepsplotted, std::pow(1.1, 9));
        QCOMPARE(r.line141, Format(std::pow(1.1, 14), "-#.00"));
        QCOMPARE(r.line131, QString(".00"));
    }

    void noGrowthFields()
    {
        Years y;
        y.eps = QVector<double>(10, 2);
        y.sales = QVector<double>(10, 500);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        bool finished = false;
        SemiLogInput in = baseInput(plot, lines, 530, 507);
        // The callback is called even when there is nothing to project, so a caller can rely on it
        // for its own last drawing.
        in.finish = [&](Graphics&, const SemiLogResult&) { finished = true; };
        SemiLogResult r;
        draw(in, &r);
        QVERIFY(!r.epsProjected);
        QVERIFY(!r.salesProjected);
        QVERIFY(finished);
        QList<QString> written = lines;
        // A figure already in the document must survive WriteLines when no EPS projection was
        // made.
        written[141] = "7.00";
        r.WriteLines(written);
        QCOMPARE(written[141], QString("7.00"));
    }

    void yearCountFromLine95_data()
    {
        QTest::addColumn<QString>("line95");
        QTest::addColumn<int>("firstFilledRow");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("written");
        // Rows 3 to 9 are seven filled cells, stored as 7 - 1 = 6.
        QTest::newRow("recount rows 3..9") << "" << 3 << 7 << "6";
        // No filled cell gives a count of 0 and therefore a stored -1.
        QTest::newRow("recount, no EPS") << "" << 10 << 0 << "-1";
        // A stored number wins over the cells: five are filled, yet ten years are used and nothing
        // is written back.
        QTest::newRow("stored 9, five cells") << "9" << 5 << 10 << "";
        QTest::newRow("above ten is held at ten") << "15" << 0 << 10 << "";
        // Counts below 0 are held at 0, as those above ten are at ten.
        QTest::newRow("negative") << "-4" << 0 << 0 << "";
    }
    void yearCountFromLine95()
    {
        QFETCH(QString, line95);
        QFETCH(int, firstFilledRow);
        QFETCH(QString, written);
        Years y;
        y.eps = QVector<double>(10, 1.5);
        y.sales = QVector<double>(10, 90);
        y.high = QVector<double>(10, 30);
        y.low = QVector<double>(10, 20);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines(line95);
        SemiLogInput in = baseInput(plot, lines, 530, 507);
        // These flags count from 0, unlike DontPlot and the plot's arrays, where the oldest year
        // is at 1.
        for (int row = firstFilledRow; row < 10; ++row)
            in.epsCellFilled[size_t(row)] = true;
        SemiLogResult r;
        draw(in, &r);
        QTEST(r.epsYearCount, "count");
        QCOMPARE(r.line95Recounted, !written.isEmpty());
        QCOMPARE(r.line95, written);
    }

    // A year whose cells are empty (a year just added) is no zero: the trends are fitted over
    // the years that have the figure, no series drops to the bottom edge at it, and the
    // projections start from the latest year that has the figure.
    void emptyYearIsPassedOver()
    {
        Years y;
        // Nine values only; makePlot fills the tenth with 0, and the flags set below say that this
        // 0 means no figure.
        for (int k = 0; k < 9; ++k) {
            y.eps << 2.0 * std::pow(1.1, k);
            y.sales << 500 * std::pow(1.08, k);
            y.pretax << 60 * std::pow(1.08, k);
            y.high << 40 * std::pow(1.1, k);
            y.low << 25 * std::pow(1.1, k);
        }
        SSGgraph plot = makePlot(y);
        // Eleven flags, because they use the year index 1 to 10 like the plot's arrays; [10] is
        // the latest year.
        plot.eBlank = plot.sBlank = plot.pBlank = QVector<bool>(11, false);
        plot.eBlank[10] = plot.sBlank[10] = plot.pBlank[10] = true;
        const QStringList lines = emptyLines("8");   // nine years with EPS
        SemiLogInput in = baseInput(plot, lines, 530, 507);
        in.EstEPSGrowth = "10";
        in.EstSalesGrowth = "8";
        SemiLogResult r;
        const QImage img = draw(in, &r);
        QCOMPARE(r.line131, QStringLiteral("10.00"));
        QCOMPARE(r.EPSr2, QStringLiteral("EPS Growth R^2 = 1.00"));
        QCOMPARE(r.line143, QStringLiteral("8.00"));
        // From year 9's EPS, six years on to the fifth year after the fiscal year.
        QCOMPARE(r.line141, Format(2.0 * std::pow(1.1, 8) * std::pow(1.1, 6), "-#.00"));
        // The expected value goes through the same two-decimal text as the result, so both are
        // rounded alike.
        QCOMPARE(r.ProjSales, Val(Format(500 * std::pow(1.08, 8) * std::pow(1.08, 6), "#.00")));

        const int x9 = r.scale.xOfYear(plot.Xvalue[9]), x10 = r.scale.xOfYear(plot.Xvalue[10]);
        const int bottom = r.scale.plotBottom();
        const SemiLogColors c;
        // A series that took the empty year for a 0 would fall towards the bottom edge between
        // years 9 and 10. The ten rows above the axis are searched there for the three series'
        // colours; the axis row itself is left out.
        for (int x = x9 + 3; x <= x10 + 3; ++x)
            for (int yy = bottom - 10; yy < bottom; ++yy) {
                const QColor p = img.pixelColor(x, yy);
                QVERIFY2(p != QColor(QRgb(c.eColor)) && p != QColor(QRgb(c.sColor)) && p != QColor(QRgb(c.pColor)),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(yy)));
            }
    }

    // Documents that give no usable value range, or odd counts, draw without a crash:
    // the frame and the years are there, the growth lines are numbers.
    void degenerateDocuments_data()
    {
        QTest::addColumn<QString>("line95");
        QTest::addColumn<QVector<double>>("eps");
        QTest::addColumn<QVector<double>>("sales");
        QTest::addColumn<bool>("scale");
        // Empty vectors become ten zeros in makePlot.
        QTest::newRow("all zeros") << "" << QVector<double>{} << QVector<double>{} << false;
        QTest::newRow("one year") << "0" << QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1.2}
                                  << QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 300} << true;
        // Cash flow is set to the EPS values below, so it is negative as well and no figure can
        // give the bottom of the range.
        QTest::newRow("negative EPS") << "9" << QVector<double>(10, -0.5) << QVector<double>(10, 200) << false;
        QTest::newRow("negative EPS and sales") << "9" << QVector<double>(10, -0.5) << QVector<double>(10, -20) << false;
        // The reverse case: there is a bottom but no positive sales for the top.
        QTest::newRow("zero sales, positive EPS") << "9" << QVector<double>(10, 1.0) << QVector<double>(10, 0) << false;
        QTest::newRow("year count 99") << "99" << QVector<double>(10, 1.5) << QVector<double>(10, 80) << true;
        // Zeros and negative years are mixed in between positive ones; the range must come from
        // the positive figures alone.
        QTest::newRow("mixed zeros") << "9" << QVector<double>{0, 1, 0, -2, 3, 0, 0, 4, 0, 5}
                                     << QVector<double>{0, 10, 0, 30, 0, -5, 70, 0, 90, 100} << true;
    }
    void degenerateDocuments()
    {
        QFETCH(QString, line95);
        QFETCH(QVector<double>, eps);
        QFETCH(QVector<double>, sales);
        Years y;
        y.eps = eps;
        y.sales = sales;
        y.pretax = sales;
        y.cash = eps;
        // Prices are positive in each row, yet the rows without usable EPS or sales expect no
        // scale: prices alone do not make one.
        y.high = QVector<double>(10, 10);
        y.low = QVector<double>(10, 5);
        const SSGgraph plot = makePlot(y);
        QStringList lines = emptyLines(line95);
        lines[91] = "12";
        lines[96] = "15";
        lines[97] = "0";
        // Runs through the four projection types, since each finds its base in another way and
        // must cope with a missing one.
        for (int type = 0; type <= 3; ++type) {
            SemiLogInput in = baseInput(plot, lines, 530, 507);
            in.ProjectionType = type;
            in.numQtrs = 1;
            in.plotqtrs = true;
            in.PlotCashFlow = true;
            in.UseDottedLine = true;
            in.EstEPSGrowth = "15";
            in.EstSalesGrowth = "10";
            in.efYearHigh = "15";
            in.efYearLow = "0";
            in.epsCellFilled.fill(true);
            SemiLogResult r;
            const QImage img = draw(in, &r);
            QTEST(r.scale.hasValueScale, "scale");
            // Val turns text into a number and may do so even for a word, so the texts are also
            // searched for the words of an undefined result.
            for (const QString& s : {r.line131, r.line143, r.line141})
                QVERIFY2(std::isfinite(Val(s)) && !s.contains("NMF") && !s.contains("nan") && !s.contains("inf"),
                         qPrintable(s));
            QVERIFY(std::isfinite(r.ProjSales));
            QVERIFY(std::isfinite(r.lastepsplotted));
            QVERIFY(r.epsYearCount >= 0 && r.epsYearCount <= 10);
            int axis = 0;   // the bottom axis, where nothing is drawn over it
            // The bottom axis is in row 507 - 31 = 476 from x 30 to 495, 466 pixels. Only more
            // than 200 need be black, because other lines may cross or cover parts of it.
            for (int x = 30; x <= 495; ++x)
                axis += img.pixelColor(x, 507 - 31) == QColor(Qt::black) ? 1 : 0;
            QVERIFY2(axis > 200, qPrintable(QString::number(axis)));
        }
    }

    void tinyCanvas()
    {
        Years y;
        y.eps = QVector<double>(10, 1.5);
        y.sales = QVector<double>(10, 90);
        const SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        SemiLogResult r;
        // 40 by 30 is less than the margins of 65 and 51 together, so the plot area would have a
        // negative size; the call must return without a value scale.
        draw(baseInput(plot, lines, 40, 30), &r);   // smaller than the margins
        QVERIFY(!r.scale.hasValueScale);
    }

    void holderAndThumbnail()
    {
        Years y;
        y.eps = QVector<double>(10, 1.5);
        y.sales = QVector<double>(10, 90);
        // Not const, unlike in the other tests: the same plot is read through the input and also
        // receives the picture and the offsets.
        SSGgraph plot = makePlot(y);
        const QStringList lines = emptyLines();
        SemiLogInput in = baseInput(plot, lines, 530, 507);
        PlotSemiLogPicture(in, plot);
        QCOMPARE(plot.offScrGraph.Width(), 530);
        QCOMPARE(plot.offScrGraph.Height(), 507);
        QCOMPARE(plot.Xoffset, 30);
        QCOMPARE(plot.Yoffset, 20);
        QCOMPARE(plot.Xinset, 35);
        QCOMPARE(plot.Yinset, 31);
        QCOMPARE(plot.Xscale, 465 / 14.0);
        // A second call with another width must replace both the picture and the stored scale, not
        // keep those of the first.
        in.width = 600;
        PlotSemiLogPicture(in, plot);
        QCOMPARE(plot.offScrGraph.Width(), 600);
        QCOMPARE(plot.Xscale, 535 / 14.0);

        // Design sizes: 1.2 x 300/530 of the graph, centred on the Reports page canvas.
        QCOMPARE(SemiLogThumbnailRect(530, 507, 300, 360, 76, 88), QRect(-64, -78, 360, 344));
        // The thumbnail shows the graph's pixels in the small canvas.
        Picture small(300, 360);
        Picture big(530, 507);
        RefreshCanv(plot.offScrGraph.Image(), big.graphics(), 0, 0, 530, 507, &small.graphics(), 300, 360, 300, 360);
        // Both pictures are finished before their pixels are read.
        small.EndDrawing();
        big.EndDrawing();
        QCOMPARE(big.Image().pixelColor(10, 10), plot.offScrGraph.Image().pixelColor(10, 10));
    }
};

ARBELO_TEST(SemiLogTest)
#include "tst_semilog.moc"
