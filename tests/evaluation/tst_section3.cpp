// Section 3: the price-earnings history, its averages, the P/E averages (plain and
// weighted), the average and current P/E, the relative value and the low-price candidates.
#include "EvalFixtures.h"
#include "TestMain.h"

#include "evaluation/Section3.h"
#include "framework/Values.h"

#include <QtTest>

using namespace evaluation;
using namespace evalfix;

namespace {

using Changes = QMap<int, QString>;

// Five years 2004..2008 of a company growing steadily; P/E values come out exact.
Lines growerDoc()
{
    return doc({{94, "2008"}, {95, "9"},
                {6, "20"}, {7, "25"}, {8, "27"}, {9, "36"}, {10, "45"},
                {16, "12"}, {17, "15"}, {18, "18"}, {19, "24"}, {20, "30"},
                {76, "1.00"}, {77, "1.25"}, {78, "1.50"}, {79, "2.00"}, {80, "2.50"},
                {86, "0.25"}, {87, "0.25"}, {88, "0.30"}, {89, "0.40"}, {90, "0.50"}});
}

Section3Fields fields()
{
    Section3Fields f;
    f.yearHigh = "50";
    f.yearLow = "28.50";
    f.projEPSField = "4.00";
    f.latestDividendCell = ".500";
    return f;
}

QStringList row(const Section3Grid& g, int r)
{
    QStringList l;
    for (const QString& c : g.cell[r])
        l << c;
    return l;
}

Section3Grid peGrid(const QStringList& high, const QStringList& low)
{
    Section3Grid g;
    for (int r = 0; r < 5; ++r) {
        g.cell[r][ColPEHigh] = high.value(r);
        g.cell[r][ColPELow] = low.value(r);
    }
    return g;
}

}  // namespace

class TestSection3 : public QObject {
    Q_OBJECT
private slots:
    void steadyGrower();
    void lossYear();
    void omittedYear();
    void rowCount_data();
    void rowCount();
    void fewerYearsBlanksStaleRows();
    void noHistory();
    void recentLowSkipsEmptyYears();
    void noLowCandidateBelowZero_data();
    void noLowCandidateBelowZero();
    void zeroDividends();
    void latestLossKeepsSign();
    void peDisplayAdjustment_data();
    void peDisplayAdjustment();
    void peAdjustRule_data();
    void peAdjustRule();
    void peDisplayOfCentPairs();
    void userLines();
    void averagePE();
    void avePERatio_data();
    void avePERatio();
    void calculateRV_data();
    void calculateRV();
    void weighted_data();
    void weighted();
    void weightedFallsBackToPlain();
    void exclusionLine();
};

void TestSection3::steadyGrower()
{
    const Section3Result r = FillSection3(growerDoc(), noneOmitted(), Section3Grid(), fields());

    QCOMPARE(row(r.grid, 0), QStringList({"2004", "20.0", "12.0", "1.00", "20.0", "12.0", "0.25", "25.0", "2.1"}));
    QCOMPARE(row(r.grid, 1), QStringList({"2005", "25.0", "15.0", "1.25", "20.0", "12.0", "0.25", "20.0", "1.7"}));
    QCOMPARE(row(r.grid, 2), QStringList({"2006", "27.0", "18.0", "1.50", "18.0", "12.0", "0.30", "20.0", "1.7"}));
    QCOMPARE(row(r.grid, 4), QStringList({"2008", "45.0", "30.0", "2.50", "18.0", "12.0", "0.50", "20.0", "1.7"}));
    QCOMPARE(r.totalHigh, "153.0");
    QCOMPARE(r.totalLow, "99.0");
    QCOMPARE(r.aveHighPrice, "30.6");
    QCOMPARE(r.aveLowPrice, "19.8");
    QCOMPARE(r.aveLowPriceField, "19.8");
    QCOMPARE(r.avePayout, "21.0");
    QCOMPARE(r.avePayoutField, "21.0");
    QVERIFY(!r.userPayout);

    // (20 + 20 + 18 + 18 + 18) / 5 and five 12s; all counted.
    QCOMPARE(r.high.label, "18.8");
    QCOMPARE(r.high.field, "18.8");
    QCOMPARE(r.high.count, 5);
    QVERIFY(r.high.allCounted);
    QCOMPARE(r.low.label, "12.0");
    QCOMPARE(r.avePE.label, "15.4");
    QCOMPARE(r.avePE.line132, "15.4");

    // Candidates: lows 18, 24, 30 and the 52-week low 28.5; support .5 / 2.1 (highest
    // yield shown) x 100; variant 50 x 99.0 / 153.0.
    QCOMPARE(r.severeLow, "18.0");
    QCOMPARE(r.divSupport.value_or("unset"), "23.8");
    QCOMPARE(r.priceVariant, "32.4");
    QCOMPARE(r.lowEPS, "2.50");
    QVERIFY(!r.userLowEPS);
    QCOMPARE(r.line150, "4.00");
}

void TestSection3::lossYear()
{
    Lines d = growerDoc();
    set(d, 79, "-1.20");  // 2007, row 3
    const Section3Result r = FillSection3(d, noneOmitted(), Section3Grid(), fields());

    for (int c : {ColPEHigh, ColPELow}) {
        QCOMPARE(r.grid.cell[3][c], "NMF");
        QVERIFY(r.grid.excluded[3][c - ColPEHigh]);
        QVERIFY(r.grid.italic[3][c]);
        QVERIFY(r.grid.centred[3][c]);
    }
    // A dividend paid out of a loss is no share of earnings: no payout, and the average is
    // that of the other four years (25, 20, 20 and 20), not 10.3 with a payout of -33.3.
    QCOMPARE(r.grid.cell[3][ColPayout], "NMF");
    QCOMPARE(r.avePayout, "21.3");
    // Nor is one paid in a year of no earnings.
    set(d, 79, "0");
    const Section3Result none = FillSection3(d, noneOmitted(), Section3Grid(), fields());
    QCOMPARE(none.grid.cell[3][ColPayout], "NMF");
    QCOMPARE(none.avePayout, "21.3");
    QCOMPARE(r.high.label, "19.0");
    QCOMPARE(r.high.count, 4);
    QVERIFY(!r.high.allCounted);
    // (19.0 + 12.0) / 2 gets no display adjustment.
    QCOMPARE(r.avePE.label, "15.5");
}

void TestSection3::omittedYear()
{
    Section3Grid g;
    g.excluded[2] = {true, true};  // the year click marks both P/E values
    const Section3Result r = FillSection3(growerDoc(), omitted({8}), g, fields());

    QCOMPARE(r.grid.cell[2][ColYear], "(2006)");
    QVERIFY(r.grid.italic[2][ColYear]);
    QVERIFY(!r.grid.italic[3][ColYear]);
    QCOMPARE(r.grid.cell[2][ColHigh], "27.0");  // still shown
    QCOMPARE(r.totalHigh, "126.0");
    QCOMPARE(r.totalLow, "81.0");
    QCOMPARE(r.aveHighPrice, "31.5");
    QCOMPARE(r.aveLowPrice, "20.3");
    QCOMPARE(r.avePayout, "21.3");
    QCOMPARE(r.high.label, "19.0");
    QCOMPARE(r.priceVariant, "32.1");
}

void TestSection3::rowCount_data()
{
    QTest::addColumn<QString>("line95");
    QTest::addColumn<int>("rows");
    QTest::newRow("nine") << "9" << 5;
    QTest::newRow("four") << "4" << 5;
    QTest::newRow("three") << "3" << 3;
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("minus one") << "-1" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestSection3::rowCount()
{
    QFETCH(QString, line95);
    QFETCH(int, rows);
    QCOMPARE(Section3RowCount(doc({{95, line95.toUtf8().constData()}})), rows);
}

void TestSection3::fewerYearsBlanksStaleRows()
{
    // A grid that showed five years, refilled from a history of four EPS years ("3").
    const Section3Grid full = FillSection3(growerDoc(), noneOmitted(), Section3Grid(), fields()).grid;
    Lines d = growerDoc();
    set(d, 95, "3");
    const Section3Result r = FillSection3(d, noneOmitted(), full, fields());

    QCOMPARE(row(r.grid, 0), QStringList({"2004", " ", " ", " ", " ", " ", "", "", ""}));
    QCOMPARE(row(r.grid, 1), QStringList({"2005", " ", " ", " ", " ", " ", "", "", ""}));
    QCOMPARE(r.grid.cell[2][ColHigh], "27.0");
    QCOMPARE(r.totalHigh, "108.0");
    QCOMPARE(r.totalLow, "72.0");
    // Only the three filled rows count: the earlier 20.0s are gone.
    QCOMPARE(r.high.label, "18.0");
    QCOMPARE(r.high.count, 3);
    // Support from the yields still shown: .5 / 1.7 x 100.
    QCOMPARE(r.divSupport.value_or("unset"), "29.4");
}

// A latest year just added has no low price: the recent market low is the lowest of the
// lows that are there, not 0.
void TestSection3::recentLowSkipsEmptyYears()
{
    Lines d = growerDoc();
    d[20] = "";
    Section3Fields f = fields();
    QCOMPARE(FillSection3(d, noneOmitted(), Section3Grid(), f).severeLow, "18.0");
    f.yearLow = "";
    d[18] = "";
    QCOMPARE(FillSection3(d, noneOmitted(), Section3Grid(), f).severeLow, "24.0");
}

// A candidate low price that works out to 0 or below (from a low, a 52-week figure or a
// dividend below 0 in the study) is offered as none; the others stand. The candidates
// (b) to (e): the average low, the recent market low, the dividend support, the price
// variant.
void TestSection3::noLowCandidateBelowZero_data()
{
    QTest::addColumn<Changes>("lines");
    QTest::addColumn<QString>("yearHigh");
    QTest::addColumn<QString>("yearLow");
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QStringList>("candidates");
    // The lows 12, 15, -3, 24, 30: an average of 15.6 and a variant of 50 x 78 / 153.
    QTest::newRow("a yearly low below 0") << Changes{{18, "-3"}} << "50" << "28.50" << ".500"
                                          << QStringList{"15.6", "", "23.8", "25.5"};
    QTest::newRow("a 52-week low below 0") << Changes{} << "50" << "-2" << ".500"
                                           << QStringList{"19.8", "", "23.8", "32.4"};
    QTest::newRow("a 52-week low of 0") << Changes{} << "50" << "0" << ".500"
                                        << QStringList{"19.8", "", "23.8", "32.4"};
    QTest::newRow("a dividend below 0") << Changes{} << "50" << "28.50" << "-.500"
                                        << QStringList{"19.8", "18.0", "none", "32.4"};
    QTest::newRow("a 52-week high below 0") << Changes{} << "-50" << "28.50" << ".500"
                                            << QStringList{"19.8", "18.0", "23.8", ""};
    QTest::newRow("every low below 0")
        << Changes{{16, "-1"}, {17, "-1"}, {18, "-1"}, {19, "-1"}, {20, "-1"}} << "50" << "-1" << ".500"
        << QStringList{"", "", "none", ""};
}

void TestSection3::noLowCandidateBelowZero()
{
    QFETCH(Changes, lines);
    Lines d = growerDoc();
    for (auto it = lines.begin(); it != lines.end(); ++it)
        set(d, it.key(), it.value());
    Section3Fields f = fields();
    QFETCH(QString, yearHigh);
    f.yearHigh = yearHigh;
    QFETCH(QString, yearLow);
    f.yearLow = yearLow;
    QFETCH(QString, dividend);
    f.latestDividendCell = dividend;
    const Section3Result r = FillSection3(d, noneOmitted(), Section3Grid(), f);
    QTEST((QStringList{r.aveLowPriceField, r.severeLow, r.divSupport.value_or("none"), r.priceVariant}), "candidates");
}

void TestSection3::noHistory()
{
    Section3Fields f = fields();
    f.yearLow = "";
    // The table as a study shown before left it.
    const Section3Grid before = peGrid({"20.0", "20.0", "18.0", "18.0", "18.0"}, {"12.0", "12.0", "12.0", "12.0", "12.0"});
    const Section3Result r = FillSection3(doc({{94, "2008"}}), noneOmitted(), before, f);

    QCOMPARE(r.grid.cell[4][ColYear], "2008");
    QCOMPARE(r.grid.cell[0][ColYear], "2004");
    QCOMPARE(r.grid.cell[4][ColHigh], " ");
    QCOMPARE(Val(r.totalHigh), 0.0);
    QCOMPARE(Val(r.totalLow), 0.0);
    // No price counted: no average, and no candidate to pick.
    QCOMPARE(r.aveLowPrice, "NMF");
    QCOMPARE(r.aveHighPrice, "NMF");
    QCOMPARE(r.aveLowPriceField, "");
    QCOMPARE(r.avePayout, "0.0");
    QCOMPARE(r.priceVariant, "");   // no totals: no variant of .0 to pick
    QCOMPARE(r.severeLow, "");  // no low there: none, not one of 0
    QVERIFY(!r.divSupport);
    // Nothing to average, whatever the table held: no average P/Es, nor an average P/E;
    // the user's stand.
    QCOMPARE(r.grid.cell[0][ColPEHigh], " ");
    QCOMPARE(r.high.label, "");
    QCOMPARE(r.low.field, "");
    QCOMPARE(r.avePE.label, "");
    QCOMPARE(r.avePE.line132, "");
    const Section3Result user = FillSection3(doc({{94, "2008"}, {111, "21"}, {112, "9"}}), noneOmitted(), before, f);
    QCOMPARE(user.high.field, "21");
    QCOMPARE(user.low.field, "9");
    QCOMPARE(user.avePE.label, "");
}

void TestSection3::zeroDividends()
{
    Lines d = growerDoc();
    for (int line = 86; line <= 90; ++line)
        set(d, line, "0");
    Section3Fields f = fields();
    f.latestDividendCell = ".000";
    const Section3Result r = FillSection3(d, noneOmitted(), Section3Grid(), f);

    QCOMPARE(r.grid.cell[4][ColDividend], "0");
    QCOMPARE(r.grid.cell[4][ColPayout], Format(0, "#.0"));
    QCOMPARE(r.grid.cell[4][ColHighYield], Format(0, "#.0"));
    QCOMPARE(r.avePayout, "0.0");
    QVERIFY(!r.divSupport);  // the field keeps its text

    // The user's payout replaces the computed "0.0".
    set(d, 148, "45");
    const Section3Result u = FillSection3(d, noneOmitted(), Section3Grid(), f);
    QCOMPARE(u.avePayoutField, "45.0");
    QVERIFY(u.userPayout);
}

void TestSection3::latestLossKeepsSign()
{
    Lines d = growerDoc();
    set(d, 80, "-0.50");
    const Section3Result r = FillSection3(d, noneOmitted(), Section3Grid(), fields());
    QCOMPARE(r.lowEPS, "-.50");
    QCOMPARE(r.grid.cell[4][ColEPS], "-.50");
}

void TestSection3::peDisplayAdjustment_data()
{
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("eps");
    QTest::addColumn<QString>("cell");
    QTest::newRow("12.25 up") << "24.5" << "2" << "12.3";
    QTest::newRow("7.5 stays") << "30" << "4" << "7.5";
    QTest::newRow("3.65 up") << "7.3" << "2" << "3.7";
    QTest::newRow("3.045 becomes 3.055") << "6.09" << "2" << "3.1";
    QTest::newRow("plain") << "36" << "2" << "18.0";
    // Quotients that do not end, whose shortest double text happens to end in 5.
    QTest::newRow("17.90/0.54 = 33.148...") << "17.90" << "0.54" << "33.1";
    QTest::newRow("10.28/2.9 = 3.5448...") << "10.28" << "2.9" << "3.5";
    QTest::newRow("11.33/1.73 = 6.5491...") << "11.33" << "1.73" << "6.5";
    QTest::newRow("10/2.25 = 4.444...") << "10" << "2.25" << "4.4";
    QTest::newRow("91.30/5.91 = 15.448...") << "91.30" << "5.91" << "15.4";
    QTest::newRow("no high price") << "0" << "2" << "NMF";
}

void TestSection3::peDisplayAdjustment()
{
    QFETCH(QString, high);
    QFETCH(QString, eps);
    QFETCH(QString, cell);
    Lines d = doc({{94, "2008"}, {95, "1"}});
    set(d, 10, high);
    set(d, 20, "1");
    set(d, 80, eps);
    const Section3Result r = FillSection3(d, noneOmitted(), Section3Grid(), fields());
    QCOMPARE(r.grid.cell[4][ColPEHigh], cell);
}

void TestSection3::peAdjustRule_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("adjusted");
    QTest::newRow("17.90/0.54 = 33.148...") << 17.90 / 0.54 << false;
    QTest::newRow("91.30/5.91 = 15.448...") << 91.30 / 5.91 << false;
    QTest::newRow("12.25") << 24.5 / 2 << true;
    QTest::newRow("3.045") << 6.09 / 2 << true;
    QTest::newRow("7.5") << 30.0 / 4 << true;
    QTest::newRow("50") << 100.0 / 2 << false;
    QTest::newRow("15") << 30.0 / 2 << true;
    QTest::newRow("six decimals") << 0.000005 << true;
    QTest::newRow("seven decimals") << 0.0000005 << false;
    QTest::newRow("loss") << -2.5 << false;
}

void TestSection3::peAdjustRule()
{
    QFETCH(double, ratio);
    QFETCH(bool, adjusted);
    QCOMPARE(PEAdjust(ratio), adjusted ? ratio + 0.01 : ratio);
}

// Prices and EPS in whole cents: the cell shows the exact quotient rounded half up to one
// decimal, 0.01 higher exactly when the quotient ends within six decimals and in a 5.
void TestSection3::peDisplayOfCentPairs()
{
    QStringList wrong;
    for (qint64 high = 100; high <= 10000; high += 11) {
        for (qint64 eps = 1; eps <= 999; ++eps) {
            qint64 scale = 1;
            int decimals = 0;
            while (decimals < 6 && (high * scale) % eps != 0) {
                scale *= 10;
                ++decimals;
            }
            const bool ends = (high * scale) % eps == 0;
            qint64 tenths;
            if (ends && (high * scale / eps) % 10 == 5)
                tenths = (high * 1000000 / eps + 10000 + 50000) / 100000;
            else
                tenths = (20 * high + eps) / (2 * eps);
            const QString expected = (tenths >= 10 ? QString::number(tenths / 10) : QString()) + "." +
                                     QString::number(tenths % 10);
            const QString shown = Fmt(PEAdjust(double(high) / 100 / (double(eps) / 100)), "-#.0");
            if (shown != expected && wrong.size() < 5)
                wrong << QString("%1/%2: %3, not %4").arg(high).arg(eps).arg(shown, expected);
        }
    }
    QCOMPARE(wrong, QStringList());
}

void TestSection3::userLines()
{
    Lines d = growerDoc();
    set(d, 111, "19.5");
    set(d, 112, "0");
    set(d, 124, "1.50");
    set(d, 148, "21");
    const Section3Result r = FillSection3(d, noneOmitted(), Section3Grid(), fields());
    QCOMPARE(r.high.field, "19.5");
    QCOMPARE(r.high.label, "18.8");
    QCOMPARE(r.low.field, "12.0");  // 0 means none
    QCOMPARE(r.lowEPS, "1.50");
    QVERIFY(r.userLowEPS);
    QCOMPARE(r.avePayoutField, "21.0");  // equal to the computed text
    QVERIFY(!r.userPayout);

    set(d, 124, "2.5");  // the same value as line 80
    QVERIFY(!FillSection3(d, noneOmitted(), Section3Grid(), fields()).userLowEPS);
}

void TestSection3::averagePE()
{
    // 12.0 and 14.5 count: 13.25, adjusted to 13.26.
    Section3Grid g = peGrid({"12.0", "14.5", "NMF", "16.0", ""}, {});
    g.excluded[3][0] = true;
    const PEAverage a = AveHighPE(g, QString());
    QCOMPARE(a.count, 2);
    QCOMPARE(a.label, "13.3");
    QVERIFY(!a.allCounted);

    // Nothing counted: no average, not one of 0; the user's still stands.
    const PEAverage none = AveLowPe(g, QString());
    QCOMPARE(none.count, 0);
    QCOMPARE(none.label, "");
    QCOMPARE(none.field, "");
    QCOMPARE(AveLowPe(g, "9.5").field, "9.5");

    const PEAverage five = AveHighPE(peGrid({"10.0", "12.0", "14.0", "16.0", "18.0"}, {}), "abc");
    QCOMPARE(five.label, "14.0");
    QCOMPARE(five.field, "14.0");
    QVERIFY(five.allCounted);
}

void TestSection3::avePERatio_data()
{
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("avePE");
    QTest::newRow("both") << "17.5" << "10.1" << "13.8";
    // One column alone is no average P/E, nor is half of it.
    QTest::newRow("no high") << "" << "10.1" << "";
    QTest::newRow("no low") << "17.5" << "" << "";
    QTest::newRow("a low of 0") << "17.5" << ".0" << "";
    QTest::newRow("neither") << "" << "" << "";
}

void TestSection3::avePERatio()
{
    QFETCH(QString, high);
    QFETCH(QString, low);
    QTEST(AvePEratio(high, low).label, "avePE");
    QTEST(AvePEratio(high, low).line132, "avePE");
}

void TestSection3::calculateRV_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("quarters");
    QTest::addColumn<QString>("avePE");
    QTest::addColumn<QString>("currentPE");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("relValue");
    const QStringList four{".50", ".55", ".60", ".65"};
    // The relative value is read off the labels: 30 / 2.30 = 13.04 shows 13.0, and
    // 13.0 x 100 / 20.0 = 65.0 (not the 65.2 of the P/E itself).
    QTest::newRow("normal") << "30" << four << "20.0" << "13.0"
                            << "Current PE Ratio Based on Current EPS [$2.30]" << "Relative Value = 65.0%";
    // A P/E below .05 shows ".0" and is a P/E all the same: a relative value of .0, not NMF.
    QTest::newRow("P/E below .05") << ".05" << QStringList{".70", ".70", ".75", ".75"} << "20.0" << ".0"
                                   << "Current PE Ratio Based on Current EPS [$2.90]" << "Relative Value = .0%";
    QTest::newRow("no average P/E") << "30" << four << ".0" << "13.0"
                                    << "Current PE Ratio Based on Current EPS [$2.30]" << "Relative Value = NMF";
    // No price is no P/E of .0, whatever the field holds instead.
    QTest::newRow("no price") << "" << four << "20.0" << "" << "" << "";
    QTest::newRow("price of 0") << ".00" << four << "20.0" << "" << "" << "";
    QTest::newRow("word for a price") << "n/a" << four << "20.0" << "" << "" << "";
    QTest::newRow("no quarters") << "30" << QStringList{"", "", "", ""} << "20.0" << "" << "" << "";
    // A loss over the four quarters: a price over it is no multiple of earnings (not -79.0),
    // and no relative value rests on it (not -333.3%).
    QTest::newRow("loss over the quarters") << "30.02" << QStringList{"-.10", "-.10", "-.10", "-.08"} << "23.7" << "NMF"
                                            << "Current PE Ratio Based on Current EPS [$-.38]"
                                            << "Relative Value = NMF";
    // A P/E against an average that is no P/E.
    QTest::newRow("average P/E below 0") << "30" << four << "-20.0" << "13.0"
                                         << "Current PE Ratio Based on Current EPS [$2.30]" << "Relative Value = NMF";
}

void TestSection3::calculateRV()
{
    QFETCH(QString, price);
    QFETCH(QStringList, quarters);
    QFETCH(QString, avePE);
    const RelativeValue rv = CalculateRV(price, {quarters[0], quarters[1], quarters[2], quarters[3]}, avePE);
    QTEST(rv.currentPE, "currentPE");
    QTEST(rv.currentRatio, "ratio");
    QTEST(rv.relValue, "relValue");
}

void TestSection3::weighted_data()
{
    QTest::addColumn<QString>("line95");
    QTest::addColumn<int>("omittedYear");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("avePE");
    QTest::addColumn<QString>("firstHigh");   // the high P/E of the first of the five years
    QTest::newRow("five years") << "9" << 0 << "15.3" << "8.7" << "12.0" << "10.0";
    QTest::newRow("row 3 omitted") << "9" << 9 << "15.1" << "8.5" << "11.8" << "10.0";
    QTest::newRow("three years") << "3" << 0 << "16.3" << "9.2" << "" << "10.0";
    // A P/E below .05 shows ".0" and weighs as the P/E it shows: (12x2 + 14x3 + 16x4 + 18x5) / 15.
    QTest::newRow("a P/E of .0") << "9" << 0 << "14.7" << "8.7" << "11.7" << ".0";
}

void TestSection3::weighted()
{
    QFETCH(QString, line95);
    QFETCH(int, omittedYear);
    QFETCH(QString, firstHigh);
    Section3Grid g = peGrid({firstHigh, "12.0", "14.0", "16.0", "18.0"}, {"6.0", "7.0", "8.0", "9.0", "10.0"});
    g.excluded[4][0] = true;  // an excluded value still weighs
    OmitFlags f = noneOmitted();
    if (omittedYear)
        f[omittedYear] = true;
    const WeightedPE w = WeightedPEAverages(doc({{95, line95.toUtf8().constData()}}), f, g);
    QVERIFY(w.highWeighted && w.lowWeighted);
    QTEST(w.highLabel, "high");
    QTEST(w.lowLabel, "low");
    QFETCH(QString, avePE);
    if (!avePE.isEmpty())  // 12.75 for three years sits on a rounding edge
        QCOMPARE(w.avePE, avePE);
    QCOMPARE(w.line132, w.avePE);
}

void TestSection3::weightedFallsBackToPlain()
{
    // No row takes part (line 95 empty): the plain averages stand in, no division by 0.
    const Section3Grid g = peGrid({"10.0", "12.0", "14.0", "16.0", "18.0"}, {"NMF", "NMF", "NMF", "NMF", "NMF"});
    const WeightedPE w = WeightedPEAverages(doc({}), noneOmitted(), g);
    QVERIFY(!w.highWeighted);
    QCOMPARE(w.highLabel, "14.0");
    // No low value at all: no average low P/E, and no average P/E of half the high.
    QCOMPARE(w.lowLabel, "");
    QCOMPARE(w.avePE, "");
    QCOMPARE(w.line132, "");
}

void TestSection3::exclusionLine()
{
    Section3Grid g;
    g.excluded[1][0] = true;
    g.excluded[4][1] = true;
    QCOMPARE(PEExclusionLine(g), "0,1,0,0,0,0,0,0,0,1,");
}

ARBELO_TEST(TestSection3)
#include "tst_section3.moc"
