// The graph grid, quarters after the fiscal year, click zones, scale steps, and the
// Data Graphs charts and yearly table.

#include "TestMain.h"
#include "charts/DataGraphs.h"
#include "charts/GraphDataCalc.h"
#include "framework/Graphics.h"
#include "framework/Values.h"

#include <QtTest>

namespace {
QStringList blankLines() { return QStringList(QVector<QString>(539)); }
QStringList cells(std::initializer_list<QString> c) {
    QStringList l(c);
    while (l.size() < 10) l << QString();
    return l;
}
}

class TestDataGraphs : public QObject {
    Q_OBJECT
private slots:
    void gridYearsAndColumns() {
        QStringList lines = blankLines();
        lines[94] = "2012";
        lines[71] = "1.5";
        lines[30] = "900";
        lines[41] = "55";
        lines[194] = "3.1";
        AnnualCells annual;
        annual.cashFlow[3] = "2";
        const GraphGrid g = BuildGraphGrid(lines, annual, QString());
        QCOMPARE(g.cells[0][0], QString("2002"));
        QCOMPARE(g.cells[9][1], QString("2011"));
        QCOMPARE(g.cells[0][2], QString("1.5"));
        QCOMPARE(g.cells[9][3], QString("900"));
        QCOMPARE(g.cells[9][7], QString("3.1"));
        QCOMPARE(g.PretaxPlotSymbol, QString("P"));
        QVERIFY(g.cashDontPlot[1] && !g.cashDontPlot[4]);
    }

    // Pretax profit derived from net profit and tax rate; a rate of 100 or a negative
    // rate leaves the year's line alone instead of dividing by zero.
    void gridDerivesPretax() {
        QStringList lines = blankLines();
        AnnualCells annual;
        for (int i = 0; i < 10; ++i) {
            lines[31 + i] = "30";
            annual.taxRate[size_t(i)] = "30";
            annual.netProfit[size_t(i)] = "7";
        }
        annual.taxRate[2] = "100";
        annual.taxRate[3] = "-5";
        lines[44] = "keep";
        GraphGrid g = BuildGraphGrid(lines, annual, QString());
        QCOMPARE(lines[41], QString("10.00"));
        QCOMPARE(g.cells[0][4], QString("10.00"));
        QCOMPARE(lines[43], QString());
        QCOMPARE(g.cells[2][4], QString());
        QCOMPARE(lines[44], QString("keep"));
        QCOMPARE(g.PretaxPlotSymbol, QString("P"));
        // Later calls use the derived lines as they are.
        annual.netProfit[0] = "70";
        g = BuildGraphGrid(lines, annual, QString("P"));
        QCOMPARE(lines[41], QString("10.00"));
    }

    void gridNetProfitWhenNoPretax() {
        QStringList lines = blankLines();
        lines[41] = "5";
        lines[42] = "-5";   // sums to 0: counts as no pretax profit
        for (int i = 0; i < 10; ++i) lines[51 + i] = QString::number(i + 1);
        const GraphGrid g = BuildGraphGrid(lines, AnnualCells{}, QString());
        QCOMPARE(g.PretaxPlotSymbol, QString("N"));
        QCOMPARE(g.cells[4][4], QString("5"));
        QCOMPARE(lines[43], QString());
    }

    void extraQuarters_data() {
        QTest::addColumn<QString>("fyMonth");
        QTest::addColumn<QString>("line255");
        QTest::addColumn<QString>("qtrEnds");
        QTest::addColumn<QString>("line270");
        QTest::addColumn<double>("q1");
        QTest::addColumn<double>("q2");
        QTest::addColumn<double>("q3");
        QTest::addColumn<bool>("plot");
        QTest::addColumn<int>("buttons");
        // Lines 212..217 hold 1, 2, 4, 8, 16, 32.
        QTest::newRow("one past december") << "12" << "3/31/2024" << "3/31/2024" << "" << 60.0 << 0.0 << 0.0 << true << 1;
        QTest::newRow("three past june") << "6" << "3/31/2024" << "3/31/2024" << "" << 15.0 << 30.0 << 60.0 << true << 1;
        QTest::newRow("closes the year") << "12" << "12/31/2024" << "12/31/2024" << "" << 0.0 << 0.0 << 0.0 << false << 0;
        QTest::newRow("line 255 empty") << "6" << "" << "3/31/2024" << "" << 60.0 << 0.0 << 0.0 << true << 1;
        QTest::newRow("no end date field") << "12" << "3/31/2024" << "" << "" << 0.0 << 0.0 << 0.0 << false << 0;
        QTest::newRow("270 equals 232") << "12" << "3/31/2024" << "3/31/2024" << "12" << 60.0 << 0.0 << 0.0 << false << -1;
    }
    void extraQuarters() {
        QFETCH(QString, fyMonth);
        QFETCH(QString, line255);
        QFETCH(QString, qtrEnds);
        QFETCH(QString, line270);
        QStringList lines = blankLines();
        lines[232] = fyMonth;
        lines[255] = line255;
        lines[270] = line270;
        double v = 1;
        for (int n = 212; n <= 217; ++n, v *= 2) lines[n] = QString::number(v);
        const ExtraQuarters e = ComputeExtraQuarters(lines, "32", qtrEnds);
        QTEST(e.sums[1], "q1");
        QTEST(e.sums[2], "q2");
        QTEST(e.sums[3], "q3");
        QTEST(e.plotqtrs, "plot");
        QTEST(e.buttons, "buttons");
    }

    // A fiscal year and year-end month at either end of the int range read as absent, as
    // empty lines do: years count from 0 and the fiscal quarters end in March, June, ...
    void intLimitYearsReadAsAbsent() {
        for (const QString limit : {"2147483647", "-2147483648"}) {
            QStringList lines = blankLines();
            lines[94] = limit;
            lines[232] = limit;
            lines[255] = "3/31/2024";
            for (int n = 214; n <= 217; ++n) lines[n] = "1";
            lines[71] = "2";
            lines[1] = "30";
            QCOMPARE(BuildGraphGrid(lines, AnnualCells{}, QString()).cells[9][0], QString("-1"));
            for (const QString& year : BuildDataGraphTable(1, lines, QStringList(), QStringList()).years)
                QVERIFY2(year.isEmpty(), qPrintable(year));
            const DataGraphChart pe = BuildDataGraph(4, lines, QStringList(), QStringList());
            QCOMPARE(pe.series[0].points.value(0).x(), -9.0);
            QVERIFY(!pe.yearsNamed);
            const ExtraQuarters e = ComputeExtraQuarters(lines, "1", "3/31/2024");
            QVERIFY(e.plotqtrs);
            QCOMPARE(e.sums[1], 4.0);
        }
    }

    void hotzones() {
        const ClickZones z = ComputeHotzones(530, 507, 30, 35, 31);
        const int centres[10] = {30, 63, 96, 130, 163, 196, 229, 263, 296, 329};
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(z.x1[size_t(i)], centres[i - 1] - 10);
            QCOMPARE(z.x2[size_t(i)], centres[i - 1] + 10);
            QCOMPARE(z.y1[size_t(i)], 478);
            QCOMPARE(z.y2[size_t(i)], 493);
        }
        QCOMPARE(ClickZoneAt(z.x1, z.x2, z.y1, z.y2, 53, 485), 2);   // left edge belongs
        QCOMPARE(ClickZoneAt(z.x1, z.x2, z.y1, z.y2, 73, 485), 2);   // right edge belongs
        QCOMPARE(ClickZoneAt(z.x1, z.x2, z.y1, z.y2, 63, 478), 0);
        QCOMPARE(ClickZoneAt(z.x1, z.x2, z.y1, z.y2, 63, 493), 0);
        QCOMPARE(ClickZoneAt(z.x1, z.x2, z.y1, z.y2, 45, 485), 0);
        // Narrow canvases step by 2 and 5 year widths; no width, no zones.
        const ClickZones n2 = ComputeHotzones(30 + 235 + 35, 300, 30, 35, 31);
        QCOMPARE(n2.x1[2] + 10, 30 + int(std::lround(2 * 235 / 14.0)));
        const ClickZones n5 = ComputeHotzones(30 + 9 * 14 + 35, 300, 30, 35, 31);
        QCOMPARE(n5.x1[2] + 10, 30 + 45);
        const ClickZones none = ComputeHotzones(50, 300, 30, 35, 31);
        QCOMPARE(ClickZoneAt(none.x1, none.x2, none.y1, none.y2, 0, 0), 0);
    }

    void scaleSteps() {
        int v = -1;
        for (int i = 0; i < 4; ++i) v = ScalePressed(ScaleButton::GraphPlus, v);
        QCOMPARE(v, 3);
        QVERIFY(ScaleAtLimit(ScaleButton::GraphPlus, v));
        QVERIFY(!ScalePressAllowed(ScaleButton::GraphPlus, v));
        QCOMPARE(ScalePressed(ScaleButton::SalesPlus, 100), 10);
        QCOMPARE(ScalePressed(ScaleButton::SalesMinus, 10), 100);
        QCOMPARE(ScalePressed(ScaleButton::SalesMinus, 100), 1000);
        QVERIFY(ScaleAtLimit(ScaleButton::SalesMinus, 1000));
        QCOMPARE(ScalePressed(ScaleButton::PretaxPlus, 10), 1);
        QCOMPARE(ScalePressed(ScaleButton::PretaxPlus, 1), 1);
        QCOMPARE(ScalePressed(ScaleButton::PretaxMinus, 100), 1000);
        QCOMPARE(ScalePressed(ScaleButton::CashPlus, 100), 100);
        QCOMPARE(ScalePressed(ScaleButton::CashPlus, 1000), 1000);
        QVERIFY(!ScaleAtLimit(ScaleButton::CashPlus, 1000));
        QCOMPARE(ScalePressed(ScaleButton::CashMinus, 1000), 100);
    }

    void dataGraphCharts() {
        QStringList lines = blankLines();
        lines[94] = "2009";
        for (int i = 0; i < 10; ++i) {
            lines[71 + i] = "2";
            lines[1 + i] = "30";
            lines[11 + i] = "15";
            lines[61 + i] = "10";
            lines[175 + i] = "100";
            lines[165 + i] = "50";
        }
        lines[72] = "";        // no EPS: year left out of the P/E chart
        lines[5] = "";         // no high price: no high P/E that year, the low one stays
        lines[179] = "";       // no shares: left out of debt to equity only
        lines[73] = "-3";      // a loss: no P/E that year, rather than one of -10
        // Section 2 leaves a year without the figure blank (" "): no point, as for "NMF".
        const QStringList pretax = cells({"10.0", "NMF", "", "12.5"});
        const QStringList roe = cells({"20.0", "21.0", " ", "23.0", "24.0", "25.0", "26.0", "27.0", "28.0", "29.0"});
        const DataGraphChart c0 = BuildDataGraph(0, lines, pretax, roe);
        QCOMPARE(c0.series.size(), 1);
        QCOMPARE(c0.series[0].caption, QString("ROE"));
        QCOMPARE(c0.series[0].colour, 0x0000CCu);
        QCOMPARE(c0.series[0].points.size(), 9);
        QCOMPARE(c0.series[0].points.first(), QPointF(2000, 20));
        QCOMPARE(c0.series[0].points[2], QPointF(2003, 23));
        const DataGraphChart c1 = BuildDataGraph(1, lines, pretax, roe);
        QCOMPARE(c1.series[0].caption, QString("%Pretax Profit"));
        QCOMPARE(c1.series[0].name, QString("% Pretax Profit"));
        QCOMPARE(c1.series[0].points.size(), 2);   // the "NMF" and the blank years are skipped
        QCOMPARE(c1.series[0].points[1], QPointF(2003, 12.5));
        const DataGraphChart c2 = BuildDataGraph(2, lines, pretax, roe);
        QCOMPARE(c2.series[0].points.size(), 10);
        const DataGraphChart c3 = BuildDataGraph(3, lines, pretax, roe);
        QCOMPARE(c3.series[0].points.size(), 9);
        QCOMPARE(c3.series[0].points[0].y(), 5.0);
        const DataGraphChart c4 = BuildDataGraph(4, lines, pretax, roe);
        QCOMPARE(c4.series.size(), 2);
        QCOMPARE(c4.series[0].caption, QString("High PE Ratio"));
        QCOMPARE(c4.series[1].caption, QString("Low PE Ratio"));
        QCOMPARE(c4.series[0].points.size(), 7);
        QCOMPARE(c4.series[1].points.size(), 8);
        QCOMPARE(c4.series[0].points[0].y(), 15.0);
        QCOMPARE(c4.series[0].points[1], QPointF(2003, 15));   // 2002 has a loss
        QCOMPARE(c4.series[1].points[1], QPointF(2003, 7.5));
        QCOMPARE(c4.series[0].points[2], QPointF(2005, 15));   // 2004 has no high price
        QCOMPARE(c4.series[1].points[2], QPointF(2004, 7.5));

        QStringList noDebt = lines;
        for (int i = 0; i < 10; ++i) noDebt[165 + i].clear();
        noDebt[165] = "5";
        noDebt[166] = "-5";
        for (int row : {2, 3}) {
            const DataGraphChart c = BuildDataGraph(row, noDebt, pretax, roe);
            QCOMPARE(c.title, QString("No Long Term Debt to Plot"));
            QCOMPARE(c.series.size(), 1);
            QVERIFY(c.series[0].points.isEmpty());
        }
    }

    // Ratios without a meaningful denominator show "NA"/"NMF" and stay out of averages.
    void yearlyTable() {
        QStringList lines = blankLines();
        lines[94] = "2009";
        const QStringList roe = cells({"", "", "", "", "", "12.0", "NMF", "14.0", "16.0", "18.0"});
        DataGraphTable t = BuildDataGraphTable(1, lines, QStringList(), roe);
        QCOMPARE(t.values[6], QString("NMF"));
        QCOMPARE(t.average, QString("15.00"));
        // A year without the figure (blank) stays out too, instead of pulling the average down.
        t = BuildDataGraphTable(1, lines, QStringList(), cells({"", "", "", "", "", "12.0", " ", "14.0", "16.0", "18.0"}));
        QCOMPARE(t.values[6], QString(" "));
        QCOMPARE(t.average, QString("15.00"));
        t = BuildDataGraphTable(1, lines, QStringList(), cells({"", "", "", "", "", "NMF", "NMF", "NMF", "NMF", "NMF"}));
        QVERIFY(t.average.isEmpty());
        t = BuildDataGraphTable(2, lines, cells({" ", " ", " ", " ", " ", " ", " ", " ", " ", " "}), QStringList());
        QVERIFY2(t.average.isEmpty(), qPrintable(t.average));

        // Debt to equity: a zero book value shows NA and stays out; a year without a debt line
        // shows nothing and, as on the Analysis page, counts in no average.
        for (int k = 0; k < 10; ++k) {
            lines[61 + k] = "10";
            lines[175 + k] = "10";
            lines[165 + k] = "20";
        }
        lines[166] = "";   // slot 1: no debt line, nothing shown
        lines[66] = "0";   // slot 5: no equity
        lines[173] = "";   // slot 8: no debt
        t = BuildDataGraphTable(4, lines, QStringList(), QStringList());
        QCOMPARE(t.values[0], QString("20.00"));
        QCOMPARE(t.values[1], QString());
        QCOMPARE(t.values[5], QString("NA"));
        QCOMPARE(t.values[8], QString());
        // slots 6, 7, 9 at 20; slots 5 and 8 out: 60 / 3
        QCOMPARE(t.average, QString("20.00"));
        // Debt over a negative equity is no ratio (section 2 shows "NMF"): "NA", out of the
        // average, and no point on the chart, rather than -200.
        lines[67] = "-1";   // slot 6
        t = BuildDataGraphTable(4, lines, QStringList(), QStringList());
        QCOMPARE(t.values[6], QString("NA"));
        QCOMPARE(t.average, QString("20.00"));   // slots 7, 9 at 20: 40 / 2
        const DataGraphChart debtChart = BuildDataGraph(3, lines, QStringList(), QStringList());
        QCOMPARE(debtChart.series[0].points.size(), 6);   // not slots 1 and 8 (no debt line), 5 and 6
        for (const QPointF& p : debtChart.series[0].points) QVERIFY(p.y() >= 0);
        // Nor is a debt below 0 over an equity below 0 a ratio, though their quotient is
        // above 0 (-20 over -10 would read 200.00); and an omitted year stays out.
        lines[169] = "-20";   // slot 4
        lines[65] = "-1";
        lines[172] = "50";    // slot 7, omitted
        std::array<bool, 11> omitted{};
        omitted[8] = true;
        t = BuildDataGraphTable(4, lines, QStringList(), QStringList(), omitted);
        QCOMPARE(t.values[4], QString("NA"));
        QCOMPARE(t.values[7], QString("50.00"));
        QCOMPARE(t.average, QString("20.00"));   // slot 9 alone

        // P/E: NA when the EPS is 0, whatever the price.
        QStringList pe = blankLines();
        pe[1] = "30";
        pe[71] = "0";
        pe[2] = "30";
        pe[12] = "20";
        pe[72] = "2";
        t = BuildDataGraphTable(5, pe, QStringList(), QStringList());
        QCOMPARE(t.values[0], QString("NA"));
        QCOMPARE(t.values[2], QString("NA"));
        QCOMPARE(t.values[1], QString("15.00"));
        QCOMPARE(t.lowValues[1], QString("10.00"));
        // No high price: no high P/E, not one of 0.
        pe[74] = "2";
        pe[14] = "12";
        t = BuildDataGraphTable(5, pe, QStringList(), QStringList());
        QCOMPARE(t.values[3], QString("NA"));
        QCOMPARE(t.lowValues[3], QString("6.00"));
        QVERIFY(t.average.isEmpty());

        // Debt texts: sizes by length.
        QStringList debt = blankLines();
        debt[165] = "123456";       // "123456.0": 8 characters
        debt[170] = "12";
        t = BuildDataGraphTable(3, debt, QStringList(), QStringList());
        QCOMPARE(t.values[0], QString("123456.0"));
        QCOMPARE(t.values[1], Format(0, "#.0"));
        QCOMPARE(t.sizes[0], 13.0);
        QCOMPARE(t.sizes[9], 13.0);
        QCOMPARE(t.average, QString("2.40"));
        debt[165] = "1234";          // "1234.0": 6 characters puts the row at 14
        t = BuildDataGraphTable(3, debt, QStringList(), QStringList());
        QCOMPARE(t.sizes[0], 14.0);
        QCOMPARE(t.sizes[9], 14.0);
    }

    void tablePainting() {
        QStringList lines = blankLines();
        lines[94] = "2009";
        Picture pic(758, 90);
        const DataGraphTable t = BuildDataGraphTable(5, lines, QStringList(), QStringList());
        PaintDataGraphTable(pic.graphics(), 758, 90, t, "Company");
        pic.EndDrawing();
        const QImage& img = pic.Image();
        QCOMPARE(img.pixelColor(200, 10), QColor(237, 243, 254));   // heading band
        QCOMPARE(img.pixelColor(380, 88), QColor(208, 255, 205));   // last five years' band
        QCOMPARE(img.pixelColor(370, 88), QColor(255, 255, 255));
        QCOMPARE(img.pixelColor(141, 60), QColor(204, 204, 204));   // a column edge
        // The two P/E rows ("NA" here) stand one above the other under the line below the
        // year headings (y 50), neither over the headings nor over each other.
        int redTop = 90, redBottom = -1, greenTop = 90, greenBottom = -1;
        for (int x = 141; x < 611; ++x)
            for (int y = 0; y < 90; ++y) {
                const QColor p = img.pixelColor(x, y);
                if (p.red() > 150 && p.green() < 110 && p.blue() < 110) {
                    redTop = std::min(redTop, y);
                    redBottom = std::max(redBottom, y);
                } else if (p.green() > 200 && p.red() < 110 && p.blue() < 110) {
                    greenTop = std::min(greenTop, y);
                    greenBottom = std::max(greenBottom, y);
                }
            }
        QVERIFY(redBottom >= 0 && greenBottom >= 0);
        QVERIFY2(redTop > 50 && redBottom < greenTop && greenBottom < 89,
                 qPrintable(QString("high %1..%2, low %3..%4").arg(redTop).arg(redBottom).arg(greenTop).arg(greenBottom)));
    }
};

ARBELO_TEST(TestDataGraphs)
#include "tst_datagraphs.moc"
