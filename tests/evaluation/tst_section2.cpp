// Section 2: management evaluation, its averages, trends and the sustainable growth.
#include "EvalFixtures.h"
#include "TestMain.h"

#include "evaluation/Section2.h"
#include "framework/Values.h"

#include <QtTest>

using namespace evaluation;
using namespace evalfix;

namespace {

QStringList rowOf(const Section2State& s, int r)
{
    QStringList l;
    for (const QString& c : s.cells[r])
        l << c;
    return l;
}

}  // namespace

class TestSection2 : public QObject {
    Q_OBJECT
private slots:
    void yearlyRatios();
    void sustainableGrowth_data();
    void sustainableGrowth();
    void averageSkipsNMF();
    void returnOverNegativeBookLeftOut();
    void trends_data();
    void trends();
    void allLatestOmitted();
    void freshWindow();
    void headings();
    void missingInputsBlankOldCells();
};

void TestSection2::yearlyRatios()
{
    Lines d = doc({{94, "2010"},
                   // year 0: pretax 25 on sales 200; book 10, EPS 2; debt 50 on 10 x 20
                   {21, "200"}, {41, "25"}, {61, "10"}, {71, "2"}, {165, "50"}, {175, "20"},
                   // year 1: sales 0; book 0; debt 0
                   {22, "0"}, {42, "5"}, {62, "0"}, {72, "1"}, {166, "0"}, {176, "20"},
                   // year 2: negative book value with debt
                   {63, "-5"}, {73, "1"}, {167, "30"}, {177, "10"}});
    const Section2Result r = FillSection2(d, noneOmitted(), Section2State());
    QCOMPARE(r.state.cells[0][0], "12.5");
    QCOMPARE(r.state.cells[1][0], "20.0");
    QCOMPARE(r.state.cells[2][0], "25.0");
    QCOMPARE(r.state.cells[0][1], "NMF");
    QCOMPARE(r.state.cells[1][1], "NMF");
    QCOMPARE(r.state.cells[2][1], " ");  // equity 0: not computed
    QCOMPARE(r.state.cells[1][2], "NMF");   // a return over a negative book value is none
    QCOMPARE(r.state.cells[2][2], "NMF");
    QCOMPARE(r.state.cells[0][2], " ");  // no sales, no pretax line

    // Debt of 0 on a positive equity shows 0.
    d[166] = "0";
    d[62] = "10";
    QCOMPARE(FillSection2(d, noneOmitted(), Section2State()).state.cells[2][1], Format(0, "-#.0"));
}

void TestSection2::sustainableGrowth_data()
{
    QTest::addColumn<QString>("eps");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("roeCell");
    QTest::addColumn<QString>("label");
    QTest::newRow("with payout") << "2.00" << "10.00" << "0.50" << "20.0" << "Sustainable Growth = 15.0";
    QTest::newRow("no dividend line") << "2.00" << "10.00" << "" << "20.0" << "Sustainable Growth = 20.0";
    QTest::newRow("EPS 0") << "0" << "10.00" << "0.50" << Format(0, "-#.0") << "";
    // No return on equity, no growth resting on it.
    QTest::newRow("book 0") << "2.00" << "0" << "0.50" << "NMF" << "Sustainable Growth = NMF";
    QTest::newRow("negative book, profit") << "2.00" << "-0.56" << "0.50" << "NMF" << "Sustainable Growth = NMF";
    QTest::newRow("negative book, loss") << "-2.00" << "-1.17" << "" << "NMF" << "Sustainable Growth = NMF";
}

void TestSection2::sustainableGrowth()
{
    QFETCH(QString, eps);
    QFETCH(QString, book);
    QFETCH(QString, dividend);
    QFETCH(QString, label);
    Lines d = doc({{94, "2010"}});
    d[80] = eps;
    d[70] = book;
    d[90] = dividend;
    const Section2Result r = FillSection2(d, noneOmitted(), Section2State());
    QTEST(r.state.cells[1][9], "roeCell");
    QCOMPARE(r.susGrowth.value_or(""), label);
}

void TestSection2::averageSkipsNMF()
{
    // Latest five pretax margins 10.0, 11.0, NMF, 9.0, 10.0: (10 + 11 + 9 + 10) / 4.
    Lines d = doc({{94, "2010"}});
    const char* pretax[] = {"10", "11", "5", "9", "10"};
    for (int j = 0; j < 5; ++j) {
        d[26 + j] = j == 2 ? "0" : "100";
        d[46 + j] = pretax[j];
    }
    const Section2Result r = FillSection2(d, noneOmitted(), Section2State());
    QCOMPARE(r.state.cells[0][7], "NMF");
    QCOMPARE(r.state.cells[0][10], "10.0");
    QCOMPARE(r.state.trend[0], 10.0);
    QCOMPARE(r.state.cells[0][11], "EVEN");
    QCOMPARE(r.state.arrow[0], "FLAT");
}

// A year whose book value is below 0 has no return on equity, in a loss (-2.00 over -1.17,
// no gain of 170.9) or a profit (2.15 over -0.60, no loss of 358.3): its cell is "NMF", the
// five-year average and the trend are those of the other years.
void TestSection2::returnOverNegativeBookLeftOut()
{
    Lines d = doc({{94, "2010"}});
    const char* book[] = {"10", "-1.17", "10", "-0.60", "10"};
    const char* eps[] = {"1", "-2.00", "1.2", "2.15", "1.1"};
    for (int j = 0; j < 5; ++j) {
        d[66 + j] = book[j];
        d[76 + j] = eps[j];
    }
    const Section2Result r = FillSection2(d, noneOmitted(), Section2State());
    QCOMPARE(rowOf(r.state, 1).mid(5, 7), (QStringList{"10.0", "NMF", "12.0", "NMF", "11.0", "11.0", "FLAT"}));
    QCOMPARE(r.state.trend[1], 11.0);
    QCOMPARE(r.state.arrow[1], "FLAT");
}

void TestSection2::trends_data()
{
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("word0");   // row 0 cell
    QTest::addColumn<QString>("word12");  // rows 1 and 2
    QTest::newRow("lower bound") << "9.5" << "10" << "EVEN" << "FLAT";
    QTest::newRow("below") << "9.4" << "10" << "DOWN" << "DOWN";
    QTest::newRow("upper bound") << "10.5" << "10" << "EVEN" << "FLAT";
    QTest::newRow("above") << "10.6" << "10" << "UP" << "UP";
    QTest::newRow("negative average, equal") << "-4" << "-4" << "DOWN" << "";
    QTest::newRow("negative average, higher") << "-3" << "-4" << "UP" << "";
}

void TestSection2::trends()
{
    // Years 6 to 9 at the average; the latest year is omitted, so it gives the trend's
    // value without entering the average.
    QFETCH(QString, latest);
    QFETCH(QString, average);
    QFETCH(QString, word12);
    Lines d = doc({{94, "2010"}});
    for (int i = 5; i <= 9; ++i) {
        const QString v = i == 9 ? latest : average;
        d[21 + i] = "100";
        d[41 + i] = v;       // pretax margin v %
        d[61 + i] = "100";
        d[71 + i] = v;       // ROE v %
        d[165 + i] = v;      // debt v on equity 100 x 1
        d[175 + i] = "1";
    }
    const Section2Result r = FillSection2(d, omitted({10}), Section2State());
    QTEST(r.state.cells[0][11], "word0");
    QCOMPARE(r.state.arrow[0], r.state.cells[0][11] == "EVEN" ? QString("FLAT") : r.state.cells[0][11]);
    QCOMPARE(r.state.cells[1][11], word12.isEmpty() ? r.state.cells[0][11] : word12);
    if (!word12.isEmpty()) {
        QCOMPARE(r.state.cells[2][11], word12);
        QCOMPARE(r.state.arrow[2], word12);
    } else {
        // A negative debt ratio is "NMF": no average, no debt trend.
        QCOMPARE(r.state.cells[2][10], "NMF");
        QCOMPARE(r.state.cells[2][11], "");
        QCOMPARE(r.state.arrow[2], "");
    }
}

void TestSection2::allLatestOmitted()
{
    Lines d = doc({{94, "2010"}});
    for (int i = 5; i <= 9; ++i) {
        d[21 + i] = "100";
        d[41 + i] = "10";
        d[61 + i] = "10";
        d[71 + i] = "1";
        d[165 + i] = "20";
        d[175 + i] = "10";
    }
    Section2State previous;
    previous.trend = {20, 5, 7};
    const Section2Result r = FillSection2(d, omitted({6, 7, 8, 9, 10}), previous);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(r.state.cells[row][10], "NMF");
    // Rows 0 and 1 judge against the previous averages.
    QCOMPARE(r.state.trend[0], 20.0);
    QCOMPARE(r.state.cells[0][11], "DOWN");  // 10 against 20
    QCOMPARE(r.state.cells[1][11], "UP");    // 10 against 5
    QCOMPARE(r.state.trend[2], 0.0);
    QCOMPARE(r.state.cells[2][11], "");
    QCOMPARE(r.state.arrow[2], "NUL");
}

// Without a latest year's ratio (a new window, a year just added) there is no trend: the
// empty year is not a ratio of 0 below the average.
void TestSection2::freshWindow()
{
    const Section2Result r = FillSection2(doc({}), noneOmitted(), Section2State());
    QCOMPARE(rowOf(r.state, 0).mid(0, 10), QStringList(10, " "));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(r.state.cells[row][10], "NMF");
        QCOMPARE(r.state.cells[row][11], "");
        QCOMPARE(r.state.arrow[row], "");
    }
    Lines d = doc({{94, "2010"}});
    for (int i = 0; i <= 8; ++i) {
        d[21 + i] = "100";
        d[41 + i] = "10";
        d[61 + i] = "10";
        d[71 + i] = "1";
        d[165 + i] = "10";
        d[175 + i] = "10";
    }
    Section2State previous;
    previous.arrow = {"UP", "UP", "UP"};
    const Section2Result added = FillSection2(d, noneOmitted(), previous);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(added.state.cells[row][10], "10.0");
        QCOMPARE(added.state.cells[row][11], "");
        QCOMPARE(added.state.arrow[row], "");
    }
    QVERIFY(!r.headings);
    QVERIFY(!r.susGrowth);
}

void TestSection2::headings()
{
    const Section2Result r = FillSection2(doc({{94, "2010"}}), omitted({3}), Section2State());
    QVERIFY(r.headings);
    QCOMPARE(r.headings->size(), 12);
    QCOMPARE(r.headings->first(), "2001");
    QCOMPARE(r.headings->at(2), "(2003)");
    QCOMPARE(r.headings->at(9), "2010");
    QCOMPARE(r.headings->at(10), "5 Yr Ave");
    QCOMPARE(r.headings->at(11), "Trend");
    // A year at either end of the int range is none: no headings, as for an empty line.
    for (const char* limit : {"2147483647", "-2147483648"})
        QVERIFY(!FillSection2(doc({{94, limit}}), noneOmitted(), Section2State()).headings);
}

void TestSection2::missingInputsBlankOldCells()
{
    // A ratio from an earlier data set does not survive its lines being emptied.
    Section2State previous;
    previous.cells[0][9] = "33.3";
    previous.cells[1][9] = "40.0";
    previous.cells[2][9] = "80.0";
    Lines d = doc({{94, "2010"}, {30, "100"}});  // sales without pretax
    const Section2Result r = FillSection2(d, noneOmitted(), previous);
    QCOMPARE(r.state.cells[0][9], " ");
    QCOMPARE(r.state.cells[1][9], " ");
    QCOMPARE(r.state.cells[2][9], " ");
    QCOMPARE(r.state.cells[0][10], "NMF");
}

ARBELO_TEST(TestSection2)
#include "tst_section2.moc"
