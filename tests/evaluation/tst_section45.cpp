// Sections 4 and 5: forecast prices, zoning, upside-downside ratio, recommendation,
// yields, returns, projected P/E and PEG; the zoning rule; the payout and estimate commits.
#include "EvalFixtures.h"
#include "TestMain.h"

#include "evaluation/Section45.h"
#include "framework/Values.h"

#include <QtTest>

using namespace evaluation;
using namespace evalfix;

namespace {

// Price 40, high P/E 15 x EPS 4 = 60, low P/E 10 x EPS 2 = 20, selected low 30, growth 10 %,
// payout 25, latest EPS 2.00, current dividend 1.00, trailing EPS 2.20, average P/E 12.5.
Section45Inputs example()
{
    Section45Inputs in;
    in.currentPrice = "40";
    in.yearHigh = "45";
    in.yearLow = "28";
    in.aveHighPE = "15";
    in.projEPS = "4.00";
    in.highPrice = "60.0";
    in.aveLowPE = "10";
    in.lowEPS = "2.00";
    in.lowPrice = "30.0";
    in.zoningType = "Normal";
    in.estEPSGrowth = "10";
    in.avePayoutField = "25.0";
    in.avePayoutLabel = "25.0";
    in.avePELabel = "12.5";
    in.quarterEPS = {".50", ".55", ".55", ".60"};
    in.eYvalue = {0, 1, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 2.0};
    return in;
}

Lines exampleDoc()
{
    return doc({{93, "1.00"}});
}

}  // namespace

class TestSection45 : public QObject {
    Q_OBJECT
private slots:
    void steadyExample();
    void zones_data();
    void zones();
    void priceOutsideRange_data();
    void priceOutsideRange();
    void forecastHighZero();
    void calculatedLow_data();
    void calculatedLow();
    void averageCaseReturn_data();
    void averageCaseReturn();
    void highBelowLow();
    void noSelectedLow_data();
    void noSelectedLow();
    void relativeValueAndPEGFromLabels_data();
    void relativeValueAndPEGFromLabels();
    void pegOnlyOnThisRunsPE_data();
    void pegOnlyOnThisRunsPE();
    void nestedRunShowsLowFromLine110();
    void noCurrentDividend_data();
    void noCurrentDividend();
    void noPrice_data();
    void noPrice();
    void noGrowthEstimate();
    void allYearsOmitted();
    void noPayoutNoYield();
    void noYieldOfALoss_data();
    void noYieldOfALoss();
    void notMeaningful_data();
    void notMeaningful();
    void zoningRule();
    void payoutCommit_data();
    void payoutCommit();
    void aceCommit_data();
    void aceCommit();
};

void TestSection45::steadyExample()
{
    const Section45Result r = CompleteSection3(exampleDoc(), example());

    QCOMPARE(r.presentPrice, "Present Price = 40");
    QCOMPARE(r.yearHighLabel, "52 Week High= 45");
    QCOMPARE(r.yearLowLabel, "52 Week Low= 28");
    QCOMPARE(r.highPrice, "60.0");
    QVERIFY(!r.highPriceChanged);
    QCOMPARE(r.calcLow, "20.00");
    QCOMPARE(r.line145, "20.0");

    QVERIFY(r.zones);
    QCOMPARE(r.zones->zoningText,
             "Selected High of $60.00 minus Selected Low of $30.00 = $30.00 Range.   1/3 of Range = $10.000");
    QCOMPARE(r.zones->zoning, 10.0);
    QCOMPARE(r.zones->buyZone, 40.0);
    QCOMPARE(r.zones->holdZone, 50.0);
    QCOMPARE(r.zones->buy, "Buy Zone= $30.0 to $40.0");
    QCOMPARE(r.zones->hold, "Hold Zone= $40.0 to $50.0");
    QCOMPARE(r.zones->sell, "Sell Zone= $50.0 to $60.0");
    QVERIFY(r.upside);
    QCOMPARE(r.upside->highPrice, "60.0");
    QCOMPARE(r.upside->currentPrice, "40");
    QCOMPARE(r.upside->lowPrice, "30.0");
    QCOMPARE(r.upside->upDown, "2.0");
    QCOMPARE(r.upside->line133, "2.0");
    QCOMPARE(r.zones->recommendation, "Current price of $40 is in the BUY zone");

    // E5 = 2 x 1.1^3 = 2.662; 2.662 x 25 / 40 = 1.66375.
    QCOMPARE(r.fiveYrYield,
             "Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (2.66 * 25.0)/40.0 = 1.7%");
    QVERIFY(r.pr5YrYield && qAbs(*r.pr5YrYield - 1.66375) < 1e-9);
    QCOMPARE(r.priceTarget, "Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5 = 10.0 %");
    QCOMPARE(r.aveTotReturn, "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = 11.7 %");
    QCOMPARE(r.aveYield, "2.0%");
    QCOMPARE(r.currentYield, "Current Yield = (100 * Current Dividend)÷Current Price = 100 * 1.00 / 40.0 = 2.5%");
    QCOMPARE(r.line354, ".025");
    QCOMPARE(r.aveYield1, "1.7%");
    QCOMPARE(r.appreciation, "8.4%");
    QCOMPARE(r.returnText, "10.1%");
    QCOMPARE(r.line197, "10.1");
    QCOMPARE(r.aveReturn, "4.6%");
    QCOMPARE(r.par, "6.6%");

    // Ep = 2.20 x 1.1 = 2.42, 40 / 2.42 = 16.53.
    QCOMPARE(r.projRatio, "Projected PE Ratio of [16.5] Based on Projected EPS [$2.4]");
    QCOMPARE(r.line92, "16.5");
    QCOMPARE(r.projRV, "Proj Rel Value = 132.2%");
    QVERIFY(!r.lowPriceField);  // line 110 empty

    // Current P/E of this run: 40 / 2.20 = 18.18, shown 18.2; the relative value and the PEG
    // are read off its label: 18.2 / 12.5, 18.2 / 10; the projected PEG rests on the
    // projected P/E itself, 16.53 / 10.
    QCOMPARE(r.rv.currentPE, "18.2");
    QCOMPARE(r.rv.relValue, "Relative Value = 145.6%");
    QCOMPARE(r.peg, "PEG Ratio = 1.82");
    QCOMPARE(r.projPeg, "Proj PEG = 1.65");
}

void TestSection45::zones_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("zone");
    // Thirds of 30..60: bounds 40 and 50; a price on a bound belongs to the lower zone.
    QTest::newRow("thirds at buy bound") << "Normal" << "40" << "BUY";
    QTest::newRow("thirds above buy bound") << "Normal" << "40.01" << "HOLD";
    QTest::newRow("thirds at hold bound") << "Normal" << "50" << "HOLD";
    QTest::newRow("thirds above hold bound") << "Normal" << "50.1" << "SELL";
    // 25/50/25: bounds 37.5 and 52.5.
    QTest::newRow("quarter at buy bound") << "25" << "37.5" << "BUY";
    QTest::newRow("quarter above buy bound") << "25" << "37.51" << "HOLD";
    QTest::newRow("quarter at hold bound") << "25" << "52.5" << "HOLD";
    QTest::newRow("quarter above hold bound") << "25" << "52.6" << "SELL";
    QTest::newRow("empty rule acts as 25") << "" << "37.51" << "HOLD";
}

void TestSection45::zones()
{
    QFETCH(QString, rule);
    QFETCH(QString, price);
    QFETCH(QString, zone);
    Section45Inputs in = example();
    in.zoningType = rule;
    in.currentPrice = price;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QVERIFY(r.zones);
    QCOMPARE(r.zones->recommendation, "Current price of $" + price + " is in the " + zone + " zone");
    if (rule != "Normal") {
        QCOMPARE(r.zones->zoningText,
                 "Selected High of $60.00 minus Selected Low of $30.00 = $30.00 Range.   1/4 of Range = $7.500");
        QCOMPARE(r.zones->buy, "Buy Zone= $30.0 to $37.5");
        QCOMPARE(r.zones->hold, "Hold Zone= $37.5 to $52.5");
        QCOMPARE(r.zones->sell, "Sell Zone= $52.5 to $60.0");
    }
}

void TestSection45::priceOutsideRange_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("upDown");
    QTest::addColumn<QString>("zone");
    QTest::newRow("above the forecast high") << "70" << "-.3" << "SELL";  // (60 - 70) / (70 - 30)
    QTest::newRow("at the selected low") << "30" << "99.9+" << "BUY";
    QTest::newRow("below the selected low") << "25" << "99.9+" << "BUY";
}

void TestSection45::priceOutsideRange()
{
    QFETCH(QString, price);
    QFETCH(QString, upDown);
    Section45Inputs in = example();
    in.currentPrice = price;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QCOMPARE(r.upside->upDown, upDown);
    QCOMPARE(r.upside->line133, upDown);
    QTEST(r.zones->recommendation.section(' ', -2, -2), "zone");
}

// No forecast high (a factor missing, a projected EPS of 0 or a loss): no high of 0 or
// below is shown or stored, and nothing that rests on the high: no ratio, no zones, no
// return to it. The average case, which does not rest on it, is still worked out when there
// is an average P/E (without an average high P/E there is none).
void TestSection45::forecastHighZero()
{
    for (const auto& [aveHighPE, projEPS] : {std::pair{"", "4.00"}, std::pair{"15", ""}, std::pair{"15", ".00"},
                                             std::pair{"15", "-2.00"}, std::pair{"19.0", "-1.01"}}) {
        Section45Inputs in = example();
        in.aveHighPE = aveHighPE;
        in.projEPS = projEPS;
        in.lowPrice = "0";
        in.currentPrice = "10";
        const Section45Result r = CompleteSection3(exampleDoc(), in);
        QCOMPARE(r.highPrice, "");
        QVERIFY(r.highPriceChanged);
        QVERIFY(!r.upside);
        QVERIFY(!r.zones);
        for (const QString& t : {r.returnText, r.line197, r.appreciation, r.aveYield1, r.priceTarget, r.aveTotReturn})
            QCOMPARE(t, "");
        if (in.aveHighPE.isEmpty())
            QCOMPARE(r.aveYield, "");
        else
            QVERIFY(r.aveYield.endsWith('%') && Val(r.aveYield) > 0);
    }
    // Nor is there one over an average high P/E below 0 (a study's line 111), whatever the
    // sign of the projected EPS.
    QCOMPARE(ForecastHigh("-15", "4.00"), "");
    QCOMPARE(ForecastHigh("-15", "-4.00"), "");
}

// The relative value and the PEG ratio are read off the current P/E's label as it shows
// the P/E (one decimal), and the average P/E's label: worked out here by hand from the
// labels, with what the P/E itself would give beside them.
void TestSection45::relativeValueAndPEGFromLabels_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("quarters");
    QTest::addColumn<QString>("avePE");
    QTest::addColumn<QString>("growth");
    QTest::addColumn<QString>("currentPE");
    QTest::addColumn<QString>("relValue");
    QTest::addColumn<QString>("peg");
    // 40 / 2.20 = 18.18 shows 18.2: 18.2 x 100 / 12.5 = 145.6 (not 145.5), 18.2 / 3 = 6.067
    // (not 6.06).
    QTest::newRow("P/E rounded up") << "40" << QStringList{".50", ".55", ".55", ".60"} << "12.5" << "3" << "18.2"
                                    << "Relative Value = 145.6%" << "PEG Ratio = 6.07";
    // 30 / 2.30 = 13.04 shows 13.0: 13.0 x 100 / 20.0 = 65.0 (not 65.2), 13.0 / 3 = 4.333
    // (not 4.35).
    QTest::newRow("P/E rounded down") << "30" << QStringList{".50", ".55", ".60", ".65"} << "20.0" << "3" << "13.0"
                                      << "Relative Value = 65.0%" << "PEG Ratio = 4.33";
    // .05 / 2.90 = .017 shows .0, and is a P/E: .0 x 100 / 20.0 = .0 (not .1), .0 / 1 = .00
    // (not .02), neither of them "NMF".
    QTest::newRow("P/E showing .0") << ".05" << QStringList{".70", ".70", ".75", ".75"} << "20.0" << "1" << ".0"
                                    << "Relative Value = .0%" << "PEG Ratio = .00";
    // A price over a loss is no P/E, and nothing is read off it.
    QTest::newRow("P/E over a loss") << "30.02" << QStringList{"-.10", "-.10", "-.10", "-.08"} << "23.7" << "3"
                                     << "NMF" << "Relative Value = NMF" << "PEG Ratio = NMF";
}

void TestSection45::relativeValueAndPEGFromLabels()
{
    QFETCH(QString, price);
    QFETCH(QStringList, quarters);
    Section45Inputs in = example();
    in.currentPrice = price;
    in.quarterEPS = {quarters[0], quarters[1], quarters[2], quarters[3]};
    QFETCH(QString, avePE);
    in.avePELabel = avePE;
    QFETCH(QString, growth);
    in.estEPSGrowth = growth;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QTEST(r.rv.currentPE, "currentPE");
    QTEST(r.rv.relValue, "relValue");
    QTEST(r.peg, "peg");
}

// A forecast high under the selected low gives no zones running downwards: the ratio is
// still the price's distance to the high over its distance to the low.
void TestSection45::highBelowLow()
{
    Section45Inputs in = example();
    in.projEPS = "1.3333";  // 15 x 1.3333 = 20.0
    in.highPrice = "20.0";
    in.currentPrice = "40";
    for (const QString& low : {"30.0", "20.0"}) {
        in.lowPrice = low;
        const Section45Result r = CompleteSection3(exampleDoc(), in);
        QCOMPARE(r.highPrice, "20.0");
        QVERIFY(!r.zones);
        QVERIFY(r.upside);
        QCOMPARE(r.upside->upDown, low == "30.0" ? "-2.0" : "-1.0");   // (20 - 40) / (40 - low)
        QCOMPARE(r.upside->line133, r.upside->upDown);
    }
}

// No selected low, or one that is no price (0 or below, as a study saved before may keep in
// line 110): no Up/Down and no zones, and the field shows no low from the line; the high and
// the return to it stand.
void TestSection45::noSelectedLow_data()
{
    QTest::addColumn<QString>("line110");
    QTest::addColumn<QString>("field");   // what the field shows before
    QTest::newRow("none") << "" << "";
    QTest::newRow("below 0") << "-8.2" << "-8.2";
    QTest::newRow("0") << "0" << ".0";
    QTest::newRow("showing .0") << ".04" << ".0";
}

void TestSection45::noSelectedLow()
{
    QFETCH(QString, line110);
    QFETCH(QString, field);
    Section45Inputs in = example();
    in.lowPrice = field;
    Lines d = exampleDoc();
    set(d, 110, line110);
    for (const QString& high : {"60.0", ""}) {   // the forecast high as it was, or a new one read with line 110
        in.highPrice = high;
        const Section45Result r = CompleteSection3(d, in);
        QVERIFY(!r.upside);
        QVERIFY(!r.zones);
        QCOMPARE(r.lowPriceField.value_or(""), "");
        QCOMPARE(r.highPrice, "60.0");
        QCOMPARE(r.returnText, "10.1%");
    }
}

// A PEG ratio is written only on a P/E of this run: without four quarters (or a price)
// there is no current P/E and no projected one, and no PEG either, whatever the P/E
// label still shows.
void TestSection45::pegOnlyOnThisRunsPE_data()
{
    QTest::addColumn<QStringList>("quarters");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("growth");
    QTest::addColumn<QString>("peg");
    QTest::addColumn<QString>("projPeg");
    const QStringList four{".50", ".55", ".55", ".60"};
    QTest::newRow("four quarters") << four << "40" << "10" << "PEG Ratio = 1.82" << "Proj PEG = 1.65";
    QTest::newRow("no quarters") << QStringList{"", "", "", ""} << "40" << "10" << "" << "";
    QTest::newRow("quarters summing to 0") << QStringList{".50", "-.50", "", ""} << "40" << "10" << "" << "";
    QTest::newRow("no price") << four << "" << "10" << "" << "";
    // A loss over the quarters: both P/Es are "NMF", and so are their PEGs (not -6.42).
    QTest::newRow("loss over the quarters") << QStringList{"-.10", "-.10", "-.10", "-.08"} << "40" << "10"
                                            << "PEG Ratio = NMF" << "Proj PEG = NMF";
    // Over a shrinking growth a PEG means nothing either; over none there is none.
    QTest::newRow("growth below 0") << four << "40" << "-5" << "PEG Ratio = NMF" << "Proj PEG = NMF";
    QTest::newRow("growth of 0") << four << "40" << "0" << "" << "";
}

void TestSection45::pegOnlyOnThisRunsPE()
{
    QFETCH(QStringList, quarters);
    QFETCH(QString, price);
    QFETCH(QString, growth);
    Section45Inputs in = example();
    in.quarterEPS = {quarters[0], quarters[1], quarters[2], quarters[3]};
    in.currentPrice = price;
    in.estEPSGrowth = growth;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QTEST(r.peg, "peg");
    QTEST(r.projPeg, "projPeg");
}

void TestSection45::nestedRunShowsLowFromLine110()
{
    // A changed forecast high re-runs the computation, whose last step shows line 110 again
    // in the low-price field before the zones are cut.
    Section45Inputs in = example();
    in.lowPrice = "12.34";
    const Lines d = doc({{93, "1.00"}, {110, "12.34"}});
    in.highPrice = "60.0";
    const Section45Result same = CompleteSection3(d, in);
    QCOMPARE(same.zones->buy, "Buy Zone= $12.34 to $28.2");  // 12.34 + 47.66 / 3
    QCOMPARE(same.lowPriceField.value_or("unset"), "12.3");

    in.highPrice = "";
    const Section45Result changed = CompleteSection3(d, in);
    QVERIFY(changed.highPriceChanged);
    QCOMPARE(changed.zones->buy, "Buy Zone= $12.3 to $28.2");
    QCOMPARE(changed.upside->lowPrice, "12.3");
}

// A stock with a price but no dividend figure pays none: its current yield is 0, shown as
// "Current Yield = 0.00%" and stored in line 354, as for a dividend of 0 (not the yield of
// an earlier run); the compounded return of the average case adds no yield.
void TestSection45::noCurrentDividend_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("currentYield");
    QTest::addColumn<QString>("line354");
    QTest::newRow("none") << "" << "Current Yield = 0.00%" << Format(0, "#.000");
    QTest::newRow("a word") << "n/a" << "Current Yield = 0.00%" << Format(0, "#.000");
    QTest::newRow("0") << "0" << "Current Yield = 0.00%" << Format(0, "#.000");
}

void TestSection45::noCurrentDividend()
{
    QFETCH(QString, dividend);
    Lines d = doc({});
    d[93] = dividend;
    const Section45Result r = CompleteSection3(d, example());
    QTEST(r.currentYield, "currentYield");
    QTEST(r.line354, "line354");
    QCOMPARE(r.par, "4.6%");        // without the yield
    QCOMPARE(r.returnText, "10.1%");
}

// Without a price (none, or 0) nothing measured from it is there: no appreciation, no total
// or compounded return (not the yield alone), no yields on it, no ratio or recommendation,
// no projected P/E; the formula lines show their blank form and lines 92, 133, 197 and 354
// are emptied. What rests on no price stays: the forecast, the zones, the high-case yield.
void TestSection45::noPrice_data()
{
    QTest::addColumn<QString>("price");
    QTest::newRow("none") << "";
    QTest::newRow("0") << "0";
}

void TestSection45::noPrice()
{
    QFETCH(QString, price);
    Section45Inputs in = example();
    in.currentPrice = price;
    const Section45Result r = CompleteSection3(doc({{93, "1.00"}, {110, "30.0"}}), in);
    for (const QString& t : {r.priceTarget, r.aveTotReturn, r.currentYield, r.appreciation, r.returnText,
                             r.line197, r.aveReturn, r.par, r.peg, r.projPeg})
        QCOMPARE(t, "");
    QCOMPARE(r.fiveYrYield, "");
    QVERIFY(!r.pr5YrYield);
    QCOMPARE(r.line354, "");
    QVERIFY(r.upside && r.zones);
    QCOMPARE(r.upside->upDown, "");
    QCOMPARE(r.upside->line133, "");
    QCOMPARE(r.zones->recommendation, "");
    QCOMPARE(r.zones->buy, "Buy Zone= $30.0 to $40.0");
    QCOMPARE(r.projRatio, "Projected PE Ratio of [ ] Based on Projected EPS [$2.4]");
    QCOMPARE(r.projRV, "");
    QCOMPARE(r.line92, "");
    QCOMPARE(r.highPrice, "60.0");
    QCOMPARE(r.aveYield1, "1.7%");
    QCOMPARE(r.aveYield, "2.0%");
}

void TestSection45::noGrowthEstimate()
{
    Section45Inputs in = example();
    in.estEPSGrowth = "";
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QCOMPARE(r.fiveYrYield, "");
    QVERIFY(!r.pr5YrYield);
    for (const QString& t : {r.projRatio, r.projRV, r.line92, r.peg, r.projPeg})
        QCOMPARE(t, "");
    QCOMPARE(r.aveYield, "");   // no average EPS to come: no yield on it, not .0%
    QCOMPARE(r.aveTotReturn, "");   // not the appreciation alone
}

// With every year omitted there is no EPS to grow: no yield, rather than one of 0, and no
// total return on it.
void TestSection45::allYearsOmitted()
{
    Section45Inputs in = example();
    in.dontPlot.fill(true);
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QCOMPARE(r.fiveYrYield, "");
    QVERIFY(!r.pr5YrYield);
    QCOMPARE(r.aveTotReturn, "");
}

// No payout (no dividends) yields 0.
void TestSection45::noPayoutNoYield()
{
    Section45Inputs in = example();
    in.avePayoutLabel = "0.0";
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QCOMPARE(r.fiveYrYield, "5 Yr. Yield = 0.0%");
    QCOMPARE(r.pr5YrYield, std::optional<double>(0.0));
    QCOMPARE(r.aveTotReturn, "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = 10.0 %");
}

// Earnings of 0 or a loss to come, or a payout below 0, make no five-year yield (not one of
// 0 or below 0), no total return on it and no average-case yield, with the payout in use or
// without one; a payout below 0 makes no high-case yield either. The rest stays as it is.
void TestSection45::noYieldOfALoss_data()
{
    QTest::addColumn<double>("latestEPS");
    QTest::addColumn<QString>("payout");   // in use; the computed average stays 25.0
    QTest::newRow("a loss to come") << -0.82 << "25.0";
    QTest::newRow("no earnings to come") << 0.0 << "25.0";
    QTest::newRow("a loss to come, no payout") << -0.82 << "0.0";
    QTest::newRow("a payout below 0") << 2.0 << "-5.0";
}

void TestSection45::noYieldOfALoss()
{
    QFETCH(double, latestEPS);
    QFETCH(QString, payout);
    Section45Inputs in = example();
    in.eYvalue[10] = latestEPS;
    in.avePayoutField = payout;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QCOMPARE(r.fiveYrYield, "");
    QVERIFY(!r.pr5YrYield);
    QCOMPARE(r.aveTotReturn, "");
    if (latestEPS <= 0 || Val(payout) < 0) QCOMPARE(r.aveYield, "");
    // A payout below 0 pays nothing: no high-case yield, and the return is the growth alone
    // ((60 / 40)^0.2 - 1 = 8.4 %).
    if (Val(payout) < 0) {
        QCOMPARE(r.aveYield1, "");
        QCOMPARE(r.returnText, "8.4%");
        QCOMPARE(r.line197, "8.4");
        QCOMPARE(r.par, "4.6%");
    }
    QCOMPARE(r.priceTarget, "Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5 = 10.0 %");
    QCOMPARE(r.currentYield, CompleteSection3(exampleDoc(), example()).currentYield);
}

void TestSection45::notMeaningful_data()
{
    QTest::addColumn<QString>("growth");
    QTest::addColumn<QString>("projEPS");
    QTest::addColumn<QStringList>("quarters");
    QTest::addColumn<QString>("avePE");
    QTest::addColumn<QString>("projRatio");
    QTest::addColumn<QString>("projRV");
    QTest::addColumn<QString>("projPeg");
    QTest::addColumn<QString>("returnText");
    QTest::addColumn<QString>("line197");

    const QStringList q{".50", ".55", ".55", ".60"};
    // Growth of -100 %: the projected EPS is 0.
    QTest::newRow("growth -100") << "-100" << "4.00" << q << "12.5"
                                 << "Projected PE Ratio of [NMF] Based on Projected EPS [$" + Format(0, "#.0") + "]"
                                 << "Proj Rel Value = NMF" << "Proj PEG = NMF" << "10.1%" << "10.1";
    // Losses in the trailing quarters: a negative P/E means nothing, nor a PEG of it.
    QTest::newRow("trailing loss") << "10" << "4.00" << QStringList{"-.50", "-.55", "-.55", "-.60"} << "12.5"
                                   << "Projected PE Ratio of [NMF] Based on Projected EPS [$-2.4]"
                                   << "Proj Rel Value = NMF" << "Proj PEG = NMF" << "10.1%" << "10.1";
    // Average P/E of 0: no relative value.
    QTest::newRow("no average P/E") << "10" << "4.00" << q << ".0"
                                    << "Projected PE Ratio of [16.5] Based on Projected EPS [$2.4]"
                                    << "Proj Rel Value = NMF" << "Proj PEG = 1.65" << "10.1%" << "10.1";
    // A projected loss: a negative forecast high is no price to rise to.
    QTest::newRow("projected loss") << "10" << "-2.00" << q << "12.5"
                                    << "Projected PE Ratio of [16.5] Based on Projected EPS [$2.4]"
                                    << "Proj Rel Value = 132.2%" << "Proj PEG = 1.65" << "" << "";
}

void TestSection45::notMeaningful()
{
    QFETCH(QString, growth);
    QFETCH(QString, projEPS);
    QFETCH(QStringList, quarters);
    QFETCH(QString, avePE);
    Section45Inputs in = example();
    in.estEPSGrowth = growth;
    in.projEPS = projEPS;
    in.quarterEPS = {quarters[0], quarters[1], quarters[2], quarters[3]};
    in.avePELabel = avePE;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QTEST(r.projRatio, "projRatio");
    QTEST(r.projRV, "projRV");
    QTEST(r.projPeg, "projPeg");
    QTEST(r.returnText, "returnText");
    QTEST(r.line197, "line197");
    if (r.projRatio.contains("NMF"))
        QCOMPARE(r.line92, "");
    if (projEPS.startsWith('-')) {
        QCOMPARE(r.highPrice, "");  // no forecast high over a projected loss, not -30.0
        QCOMPARE(r.appreciation, "");
        QCOMPARE(r.aveReturn, "NMF");
        QCOMPARE(r.par, "NMF");
    }
    // Nothing without a finite value ever reaches a text.
    for (const QString& t : {r.highPrice, r.calcLow, r.aveYield, r.aveYield1, r.priceTarget, r.aveTotReturn,
                             r.currentYield, r.line197, r.line145})
        QVERIFY2(!t.contains("nan", Qt::CaseInsensitive) && !t.contains("inf", Qt::CaseInsensitive), qPrintable(t));
}

// The calculated low price and line 145: a product of the two fields, nothing when either
// is missing or 0 (no low of .00), and a loss kept with its sign.
void TestSection45::calculatedLow_data()
{
    QTest::addColumn<QString>("aveLowPE");
    QTest::addColumn<QString>("lowEPS");
    QTest::addColumn<QString>("calcLow");
    QTest::addColumn<QString>("line145");
    QTest::newRow("both") << "12.0" << "2.73" << "32.76" << "32.8";
    QTest::newRow("no low P/E") << "" << "2.73" << "" << "";
    QTest::newRow("low P/E of 0") << ".0" << "2.73" << "" << "";
    QTest::newRow("no low EPS") << "12.0" << "" << "" << "";
    QTest::newRow("low EPS of 0") << "12.0" << ".00" << "" << "";
    // No low below 0 over a loss in the low EPS or a P/E below 0 (nor the price above 0 that
    // the two of them below 0 multiply to), and none of .00 from a product below a cent.
    QTest::newRow("a loss") << "12.0" << "-1.00" << "" << "";
    QTest::newRow("losses for five years") << "10.2" << "-.80" << "" << "";
    QTest::newRow("low P/E below 0") << "-10.2" << ".80" << "" << "";
    QTest::newRow("both below 0") << "-10.2" << "-.80" << "" << "";
    QTest::newRow("below a cent") << ".1" << ".04" << "" << "";
}

void TestSection45::calculatedLow()
{
    QFETCH(QString, aveLowPE);
    QFETCH(QString, lowEPS);
    Section45Inputs in = example();
    in.aveLowPE = aveLowPE;
    in.lowEPS = lowEPS;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QTEST(r.calcLow, "calcLow");
    QTEST(r.line145, "line145");
}

// The P.A.R column: the appreciation to the projected EPS at the average P/E, and with the
// average yield the return; neither is a figure without a projected EPS, an average P/E
// or a price (no .0%).
void TestSection45::averageCaseReturn_data()
{
    QTest::addColumn<QString>("projEPS");
    QTest::addColumn<QString>("avePEs");   // the high and the low average P/E
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("aveReturn");
    QTest::addColumn<QString>("par");
    // (12.5 x 4 / 40)^0.2 - 1 = 4.56 %, and the average yield 25 / 12.5 = 2.0 %.
    QTest::newRow("all there") << "4.00" << "15 10" << "40" << "4.6%" << "6.6%";
    QTest::newRow("no projected EPS") << "" << "15 10" << "40" << "" << "";
    QTest::newRow("projected EPS of 0") << ".00" << "15 10" << "40" << "" << "";
    QTest::newRow("no average P/E") << "4.00" << " " << "40" << "" << "";
    QTest::newRow("no price") << "4.00" << "15 10" << "" << "" << "";
}

void TestSection45::averageCaseReturn()
{
    Section45Inputs in = example();
    QFETCH(QString, projEPS);
    QFETCH(QString, avePEs);
    QFETCH(QString, price);
    in.projEPS = projEPS;
    in.aveHighPE = avePEs.section(' ', 0, 0);
    in.aveLowPE = avePEs.section(' ', 1, 1);
    in.currentPrice = price;
    const Section45Result r = CompleteSection3(exampleDoc(), in);
    QTEST(r.aveReturn, "aveReturn");
    QTEST(r.par, "par");
}

void TestSection45::zoningRule()
{
    const ZoningRule normal = ZoningFromPref("Normal");
    QCOMPARE(normal.type, "Normal");
    QCOMPARE(normal.menuCaption, "Use 25/50/25 Zoning");
    QCOMPARE(normal.label, "");
    const ZoningRule quarter = ZoningFromPref("");
    QCOMPARE(quarter.type, "25");
    QCOMPARE(quarter.menuCaption, "Use 33/33/33 Zoning");
    QCOMPARE(quarter.label, "25%/50%/25% Zoning");
    QCOMPARE(ToggleZoning("Normal").type, "25");
    QCOMPARE(ToggleZoning("25").type, "Normal");
    QCOMPARE(ToggleZoning(ToggleZoning("Normal").type).menuCaption, "Use 25/50/25 Zoning");
}

void TestSection45::payoutCommit_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("computed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("line148");
    QTest::addColumn<bool>("user");
    QTest::newRow("same as computed") << "35.2" << "35.2" << "35.2" << "" << false;
    QTest::newRow("override") << "40" << "35.2" << "40.0" << "40.0" << true;
    QTest::newRow("texts compared") << "0" << "0.0" << Format(0, "-#.0") << Format(0, "-#.0") << true;
    QTest::newRow("a word is no payout of 0") << "abc" << "35.2" << "35.2" << "" << false;
}

void TestSection45::payoutCommit()
{
    QFETCH(QString, entry);
    QFETCH(QString, computed);
    const PayoutCommit c = CommitAvePayout(entry, computed);
    QTEST(c.field, "field");
    QTEST(c.line148, "line148");
    QTEST(c.userPayout, "user");
}

void TestSection45::aceCommit_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("line229");
    QTest::newRow("rounded") << "12.34" << true << "12.3" << ".123";
    QTest::newRow("negative") << "-3" << true << "-3.0" << "-.030";
    QTest::newRow("empty") << "" << false << "" << "";
    QTest::newRow("one blank") << " " << false << "" << "";
    QTest::newRow("two blanks") << "  " << false << "" << "";
    QTest::newRow("a word") << "n/a" << false << "" << "";
}

void TestSection45::aceCommit()
{
    QFETCH(QString, entry);
    QFETCH(bool, stored);
    const auto c = CommitACEestimate(entry);
    QCOMPARE(bool(c), stored);
    if (!c)
        return;
    QTEST(c->field, "field");
    QTEST(c->line229, "line229");
    QCOMPARE(c->label, "ACE 5-year EPS Growth Estimate: " + c->field + "%");
}

ARBELO_TEST(TestSection45)
#include "tst_section45.moc"
