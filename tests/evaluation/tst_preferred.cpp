// The preferred procedure, its growth rate, and the growth that reaches a chosen EPS.
#include "EvalFixtures.h"
#include "TestMain.h"

#include "evaluation/Preferred.h"
#include "framework/Values.h"

#include <QtTest>

using namespace evaluation;
using namespace evalfix;

namespace {

// Projected sales 1000, margin 12.5 %, the latest year's tax 35 %, preferred dividend 5.
PreferredInputs sheet()
{
    PreferredInputs in;
    in.commonAuth = "";
    in.commonIssued = "25";
    in.prefDiv = "5";
    in.projSales = 1000;
    // Cell k belongs to year k + 1: year 10 reads cell 9 and year 9 cell 8. The three different
    // rates show which year was picked.
    in.taxCells.fill("30.000");
    in.taxCells[9] = "35.000";
    in.taxCells[8] = "40.000";
    in.marginCell = "12.5";
    return in;
}

}  // namespace

// Qt Test runs each _data slot first and then the slot of the same name once per row. The tests
// share no state: each builds its own inputs, so they can run in any order.
class TestPreferred : public QObject {
    Q_OBJECT
private slots:
    void shareCounts_data();
    void shareCounts();
    void worksheet();
    void noShares();
    void marginNotMeaningful();
    void latestYearOmitted();
    void noProjectedSales();
    void allYearsOmitted();
    void prefRate_data();
    void prefRate();
    void prefRateQuarterlyBase();
    void prefRateWithoutValue_data();
    void prefRateWithoutValue();
    void growthToReach_data();
    void growthToReach();
    void dialogTotals();
};

void TestPreferred::shareCounts_data()
{
    QTest::addColumn<QString>("authorised");
    QTest::addColumn<QString>("issued");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("eps");
    QTest::addColumn<QString>("shares");
    // (1000 - 875 - 43.75 - 5) / shares.
    QTest::newRow("issued only") << "" << "25" << "Preferred Method EPS = $3.05" << 3.05 << "25";
    // With both counts given the issued one divides: 76.25 / 25 = 3.05, not 76.25 / 40.
    QTest::newRow("issued before authorised") << "40" << "25" << "Preferred Method EPS = $3.05" << 3.05 << "25";
    // 76.25 / 40 = 1.90625; the label rounds it to 1.91, while the number itself is checked
    // unrounded.
    QTest::newRow("authorised only") << "40" << "" << "Preferred Method EPS = $1.91" << 1.90625 << "40";
}

void TestPreferred::shareCounts()
{
    QFETCH(QString, authorised);
    QFETCH(QString, issued);
    QFETCH(double, eps);
    PreferredInputs in = sheet();
    in.commonAuth = authorised;
    in.commonIssued = issued;
    const auto r = PreferredProcedure(in);
    QVERIFY(r);
    QTEST(r->label, "label");
    QVERIFY(qAbs(r->preferred - float(eps)) < 1e-6f);
    QCOMPARE(r->line140, Format(eps, "-#.00"));
    QTEST(r->sheet.numShares, "shares");
    QCOMPARE(r->sheet.total, Format(eps, "#.00"));
}

void TestPreferred::worksheet()
{
    const auto r = PreferredProcedure(sheet());
    QVERIFY(r);
    QCOMPARE(r->prefyears, 10);
    QCOMPARE(r->sheet.sales, "1000.00");
    // A margin of 12.5 % on 1000 leaves an income of 125, so expenses are 875. Tax takes 35 % of
    // 125 = 43.75, the dividend 5, and the remaining 76.25 over 25 shares is 3.05.
    QCOMPARE(r->sheet.expenses, "875.00");
    QCOMPARE(r->sheet.taxes, "43.75");
    // The dividend and the share count come back as the text entered, without added decimals.
    QCOMPARE(r->sheet.prefDiv, "5");
    QCOMPARE(r->sheet.numShares, "25");
    QCOMPARE(r->sheet.taxRate, "35.0");
    QCOMPARE(r->sheet.earnings, "76.25");
    QCOMPARE(r->sheet.total, "3.05");
    QCOMPARE(r->sheet.income, 125.0);
}

void TestPreferred::noShares()
{
    PreferredInputs in = sheet();
    in.commonIssued = "";
    const auto r = PreferredProcedure(in);
    QVERIFY(r);
    QCOMPARE(r->label, "Preferred Method EPS   = Undefined");
    // No growth rate comes from an earlier run's EPS.
    QVERIFY(std::isnan(r->preferred));
    // A base of 1.5 would yield a rate with a usable EPS, so the empty rate here is due to the
    // NaN.
    QList<double> eps(11, 1.5);
    QVERIFY(!GetPrefRate(0, 0, {}, noneOmitted(), eps, r->preferred, r->prefyears).rate);
    // The texts fall back to 0 although the EPS is NaN; the worksheet lines above the division are
    // still filled.
    QCOMPARE(r->line140, Format(0, "-#.00"));
    QCOMPARE(r->sheet.total, Format(0, "#.00"));
    QCOMPARE(r->sheet.expenses, "875.00");
}

void TestPreferred::marginNotMeaningful()
{
    // "NMF" reads as 0: no pretax income, the EPS is minus the dividend per share, and
    // keeps its sign in every text.
    PreferredInputs in = sheet();
    in.marginCell = "NMF";
    const auto r = PreferredProcedure(in);
    QCOMPARE(r->sheet.expenses, "1000.00");
    QCOMPARE(r->sheet.taxes, Format(0, "#.00"));
    // -5 / 25 = -.20, written without a zero before the point.
    QCOMPARE(r->label, "Preferred Method EPS = $-.20");
    QCOMPARE(r->line140, "-.20");
    QCOMPARE(r->sheet.total, "-.20");
    QCOMPARE(r->sheet.earnings, "-5.00");
}

void TestPreferred::latestYearOmitted()
{
    PreferredInputs in = sheet();
    // Omitting year 10 moves the choice back to year 9, whose 40 % of 125 gives taxes of 50.
    in.dontPlot = omitted({10});
    const auto r = PreferredProcedure(in);
    QCOMPARE(r->prefyears, 9);
    QCOMPARE(r->sheet.taxRate, "40.0");
    QCOMPARE(r->sheet.taxes, "50.00");
}

void TestPreferred::noProjectedSales()
{
    PreferredInputs in = sheet();
    in.projSales = 0;
    // Without sales there is no result at all, unlike missing shares, which still return a
    // worksheet and a label.
    QVERIFY(!PreferredProcedure(in));
}

void TestPreferred::allYearsOmitted()
{
    PreferredInputs in = sheet();
    in.dontPlot.fill(true);
    const auto r = PreferredProcedure(in);
    QCOMPARE(r->prefyears, 0);
    QCOMPARE(r->sheet.taxRate, Format(0, "#.0"));  // no year, no tax rate
    QCOMPARE(r->label, "Preferred Method EPS = $4.80");  // (125 - 5) / 25
}

void TestPreferred::prefRate_data()
{
    QTest::addColumn<float>("preferred");
    QTest::addColumn<double>("base");
    QTest::addColumn<int>("prefyears");
    QTest::addColumn<QString>("text");
    // The rate is (preferred / base)^(1 / (15 - prefyears)) - 1: here 2^(1/5) = 1.1487.
    QTest::newRow("doubling over 5 years") << 3.0f << 1.5 << 10 << "Preferred EPS Growth Rate = 14.87%";
    // prefyears 8 leaves 15 - 8 = 7 years: 2^(1/7) = 1.1041.
    QTest::newRow("doubling over 7 years") << 3.0f << 1.5 << 8 << "Preferred EPS Growth Rate = 10.41%";
    // A fall is a valid rate: 0.5^(1/5) = 0.8706, so -12.94 %.
    QTest::newRow("halving") << 1.0f << 2.0 << 10 << "Preferred EPS Growth Rate = -12.94%";
}

void TestPreferred::prefRate()
{
    QFETCH(float, preferred);
    QFETCH(double, base);
    QFETCH(int, prefyears);
    QList<double> eps(11, 0.0);
    eps[10] = base;
    // No year is omitted, so the base is year 10 even in the row where prefyears is 8; prefyears
    // sets just the exponent.
    const PrefRate r = GetPrefRate(0, 0, {}, noneOmitted(), eps, preferred, prefyears);
    QCOMPARE(r.lastyearnumplotted, 10.0f);
    QVERIFY(!r.lastepsplotted);
    QTEST(PrefRateText(r.rate, true), "text");
}

void TestPreferred::prefRateQuarterlyBase()
{
    const QList<double> qtr{0, 1.4, 1.5, 1.6};
    QList<double> eps(11, 0.0);
    eps[10] = 2.0;
    // Latest quarters with two quarters after the year end; the exponent stays 1/5.
    const PrefRate q = GetPrefRate(1, 2, qtr, noneOmitted(), eps, 3.0f, 10);
    // Two quarters past year 10 add 2/4. The base is entry 2 of the quarters, 1.5, not the yearly
    // 2.0, which would give 8.45 %.
    QCOMPARE(q.lastyearnumplotted, 10.5f);
    QCOMPARE(q.lastepsplotted.value_or(-1), 1.5);
    QCOMPARE(PrefRateText(q.rate, false), "Preferred EPS Growth Rate = 14.87");
    // No quarters: the yearly base.
    const PrefRate y = GetPrefRate(1, 0, qtr, omitted({10}), QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1.5, 2.0},
                                   3.0f, 9);
    // With year 10 omitted the base is year 9's 1.5, and 15 - 9 gives the sixth root.
    QCOMPARE(y.lastyearnumplotted, 9.0f);
    QVERIFY(!y.lastepsplotted);
    QCOMPARE(PrefRateText(y.rate, true), "Preferred EPS Growth Rate = 12.25%");  // 2^(1/6)
}

void TestPreferred::prefRateWithoutValue_data()
{
    QTest::addColumn<float>("preferred");
    QTest::addColumn<double>("base");
    // A base of 0 cannot divide, and in the next two rows the ratio is -2, from which no growth
    // rate is taken.
    QTest::newRow("base 0") << 3.0f << 0.0;
    QTest::newRow("loss base") << 3.0f << -1.5;
    QTest::newRow("negative preferred EPS") << -3.0f << 1.5;
}

void TestPreferred::prefRateWithoutValue()
{
    QFETCH(float, preferred);
    QFETCH(double, base);
    QList<double> eps(11, 0.0);
    eps[10] = base;
    const PrefRate r = GetPrefRate(0, 0, {}, noneOmitted(), eps, preferred, 10);
    QVERIFY(!r.rate);
    QCOMPARE(PrefRateText(r.rate, true), "Preferred EPS Growth Rate = NMF");
}

void TestPreferred::growthToReach_data()
{
    QTest::addColumn<double>("eps");
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("year");
    QTest::addColumn<bool>("defined");
    QTest::addColumn<double>("growth");
    // Same rule as the preferred rate, in percent: (4 / 2)^(1 / (15 - 10)) - 1 = 14.87 %.
    QTest::newRow("five years") << 4.0 << 2.0 << 10.0 << true << 14.869835;
    QTest::newRow("seven years") << 4.0 << 2.0 << 8.0 << true << 10.408951;
    QTest::newRow("same EPS") << 2.0 << 2.0 << 10.0 << true << 0.0;
    // An EPS of 0 is a defined case, a ratio of 0 and so a loss of 100 %; a last value of 0 is
    // not.
    QTest::newRow("EPS emptied") << 0.0 << 2.0 << 10.0 << true << -100.0;
    QTest::newRow("nothing plotted") << 4.0 << 0.0 << 10.0 << false << 0.0;
    QTest::newRow("loss against profit") << -4.0 << 2.0 << 10.0 << false << 0.0;
}

void TestPreferred::growthToReach()
{
    QFETCH(double, eps);
    QFETCH(double, last);
    QFETCH(double, year);
    QFETCH(bool, defined);
    QFETCH(double, growth);
    const auto g = GrowthToReach(eps, last, year);
    QCOMPARE(bool(g), defined);
    // Rows without a defined growth carry a 0.0 that is not compared, since there is no value to
    // read.
    if (g)
        QVERIFY2(qAbs(*g - growth) < 1e-5, qPrintable(QString::number(*g, 'f', 8)));
}

void TestPreferred::dialogTotals()
{
    // With Income 200 and a tax rate of 35: taxes 70.
    const WorksheetTotals t = PreferredTotals(1234.5, 1034.5, 70, 5, 25);
    // 1234.5 - 1034.5 = 200 of income, less 70 of taxes and 5 of dividend, leaves 125; over 25
    // shares that is 5.
    QCOMPARE(t.earnings, 125.0);
    QCOMPARE(t.total, 5.0);
    // A share count of 0 or below gives a total of 0 instead of a division.
    QCOMPARE(PreferredTotals(1234.5, 1034.5, 70, 5, 0).total, 0.0);
    QCOMPARE(PreferredTotals(1234.5, 1034.5, 70, 5, -3).total, 0.0);
}

ARBELO_TEST(TestPreferred)
#include "tst_preferred.moc"
