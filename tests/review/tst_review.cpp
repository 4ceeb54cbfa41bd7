// The review table and the stock comparison: their figures worked out by hand, their
// colours and marks, and the windows that show them.

#include "TestMain.h"
#include "TestAppScope.h"
#include "AnalysisTestSupport.h"
#include "InkPixels.h"
#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "evaluation/Section3.h"
#include "framework/Values.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "review/ReviewData.h"
#include "review/ReviewToolbars.h"
#include "Waiting.h"

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMap>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>
#include <memory>

using namespace review;

namespace {

QStringList linesOf(const QMap<int, QString>& values) {
    QStringList lines = ssg::EmptyLines();
    for (auto it = values.begin(); it != values.end(); ++it)
        lines[it.key()] = it.value();
    return lines;
}

// A review row's cells from "column=text" pairs, the rest empty.
QStringList cellsOf(const QMap<int, QString>& values) {
    QStringList cells;
    for (int i = 0; i < kReviewColumns; ++i)
        cells << values.value(i);
    return cells;
}

// A stock whose review and comparison figures are worked out by hand in the tests below.
QStringList stockA() {
    QMap<int, QString> m{
        {91, "25"}, {92, "18"}, {93, "0.52"}, {98, "50"}, {103, "52"}, {110, "15"}, {111, "22"},
        {112, "12"}, {126, "0.1"}, {128, "0.08"}, {131, "10.3"}, {132, "17"}, {133, "99.9+"},
        {141, "3.10"}, {143, "9.5"}, {148, "25"}, {150, "2.5"}, {151, "45"}, {197, "14.2"},
        {205, "90"}, {209, "100"}, {213, "0.50"}, {217, "0.55"}, {210, "0.4"}, {211, "0.45"},
        {212, "0.45"}, {214, "0.5"}, {215, "0.5"}, {216, "0.5"}, {236, "Abcdefghij Klmnopqrst Uvwxyz"},
        {237, "AAA"}, {238, "NYSE"}, {240, "3/15/2024"}, {255, "3/31/2010"}, {318, "10"}, {322, "8"}};
    const double highs[] = {20, 22, 24, 26, 30}, lows[] = {10, 12, 14, 16, 18}, eps[] = {1, 1.1, 1.2, 1.3, 1.5};
    for (int i = 0; i < 5; ++i) {
        m[6 + i] = QString::number(highs[i]);
        m[16 + i] = QString::number(lows[i]);
        m[26 + i] = QString::number(100 + 10 * i);
        m[46 + i] = QString::number(10 + i);
        m[66 + i] = "5";
        m[76 + i] = QString::number(eps[i]);
    }
    return linesOf(m);
}

// A large company: a price over 1,000, sales in the tens of thousands of millions.
QStringList largeCompany() {
    QStringList lines = stockA();
    lines[236] = "Large Instruments Corp";
    lines[91] = "1250.35";
    lines[93] = "12.40";
    lines[110] = "950.0";
    lines[141] = "18.40";
    lines[151] = "2100.0";
    for (int i = 202; i <= 209; ++i) lines[i] = QString::number(24000 + 150 * (i - 202));
    for (int i = 210; i <= 217; ++i) lines[i] = QString::number(11.5 + 0.12 * (i - 210));
    for (int i = 315; i <= 322; ++i) lines[i] = QString::number(6000 + 40 * (i - 315));
    return lines;
}

// A stock whose comparison divides by zero: no sales in the latest year, the price on the
// forecast low, and a growth estimate of 0 for the PEG ratio.
QStringList stockB() {
    QMap<int, QString> m{{91, "8"}, {92, "20"}, {110, "8"}, {151, "20"}, {126, "0.05"}, {229, "0"},
                         {237, "BBB"}, {236, "Bee Corp"}};
    for (int i = 0; i < 5; ++i) {
        m[6 + i] = "10";
        m[16 + i] = "5";
        m[26 + i] = i == 4 ? "0" : "50";
        m[46 + i] = "5";
        m[66 + i] = "4";
        m[76 + i] = "0.5";
    }
    return linesOf(m);
}

} // namespace

class TestReviewData : public QObject {
    Q_OBJECT
private slots:
    void reviewRowFromLines() {
        const ReviewRow row = ReviewRowFor(stockA());
        const QStringList& c = row.cells;
        QCOMPARE(c.size(), kReviewColumns);
        QCOMPARE(c[0], QStringLiteral(".52"));
        QCOMPARE(c[1], QStringLiteral("Abcdefghij Klmnopqrst U..."));
        QCOMPARE(c[2], QStringLiteral("2.08"));
        QCOMPARE(c[3], QStringLiteral("3.10"));
        QCOMPARE(c[4], QStringLiteral("3/10   0.55\r3/09   0.50\r    10.00%"));
        QCOMPARE(c[5], QStringLiteral("100.0\r90.0\r11.11%"));
        QCOMPARE(c[6], QStringLiteral("8.0  8.0%\r10.0  11.1%\r-20.00%"));
        // 12 months: 0.5+0.5+0.5+0.55 = 2.05 against 0.4+0.45+0.45+0.5 = 1.80, +13.89%.
        QCOMPARE(c[7], QStringLiteral(" 2.05\r 1.80\r  13.89%"));
        QCOMPARE(c[8], QStringLiteral(" 18.0"));
        QCOMPARE(c[9], QStringLiteral(" 25.00"));
        // 18 * 100 / 15.7, the average P/E of the history (20.0 and 11.4) as the Analysis
        // page works it out, not the 17 of line 132.
        QCOMPARE(c[10], QStringLiteral("114.6"));
        QCOMPARE(c[11], QStringLiteral("High: 22.0\r Ave: 17.0\r Low: 12.0"));
        QCOMPARE(c[12], QStringLiteral(" 10.0%"));
        QCOMPARE(c[13], QStringLiteral("  180.0"));
        QCOMPARE(c[14], QStringLiteral("  99.9+"));   // no downside left, as the page shows it
        QCOMPARE(c[15], QStringLiteral("  14.2"));
        QCOMPARE(c[16], QStringLiteral(" 15.0"));
        QCOMPARE(c[17], QStringLiteral(" 45.0"));
        QCOMPARE(c.mid(18), (QStringList{"10.00", "11.11", "-20.00", "13.89"}));
        QVERIFY(!row.nameBold);
    }

    // The review's relative value and PE % are read off its P/E as it shows it (one
    // decimal), as the Analysis page reads its own off the P/E's label: here the projected
    // P/E the page works out and keeps in line 92 (the price over the four quarters grown
    // a year at 10 %), over the history's average P/E 15.7 and the growth .1. Worked out by
    // hand, with what the P/E itself would give beside them.
    void reviewRatiosFromTheShownPE_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("quarters");
        QTest::addColumn<QString>("line92");
        QTest::addColumn<QString>("pe");
        QTest::addColumn<QString>("rv");
        QTest::addColumn<QString>("pePercent");
        // 25 / (2.05 x 1.1) = 11.09 shows 11.1: 11.1 x 100 / 15.7 = 70.7 (not 70.6), 11.1 / .1
        // = 111.0 (not 110.9).
        QTest::newRow("P/E rounded up") << "25" << QStringList{"0.5", "0.5", "0.5", "0.55"} << "11.1" << " 11.1"
                                        << "70.7" << "  111.0";
        // 25 / (2.10 x 1.1) = 10.82 shows 10.8: 68.8 (not 68.9), 108.0 (not 108.2).
        QTest::newRow("P/E rounded down") << "25" << QStringList{"0.5", "0.5", "0.5", "0.6"} << "10.8" << " 10.8"
                                          << "68.8" << "  108.0";
        // .05 / (2.90 x 1.1) = .016 shows .0, and is a P/E: .0 and .0 (not .1 and .2).
        QTest::newRow("P/E showing .0") << "0.05" << QStringList{"0.70", "0.70", "0.75", "0.75"} << ".0" << " .0"
                                        << ".0" << "  .0";
        // Over a projected loss there is no P/E (the page keeps none in line 92).
        QTest::newRow("P/E over a loss") << "25" << QStringList{"-0.10", "-0.10", "-0.10", "-0.08"} << "" << " NMF"
                                         << "NMF" << "  NMF";
    }
    void reviewRatiosFromTheShownPE() {
        QFETCH(QString, price);
        QFETCH(QStringList, quarters);
        QFETCH(QString, line92);
        QStringList lines = stockA();
        lines[91] = price;
        lines[92] = line92;
        for (int i = 0; i < 4; ++i) lines[214 + i] = quarters[i];
        const QStringList c = ReviewRowFor(lines).cells;
        QTEST(c[8], "pe");
        QTEST(c[10], "rv");
        QTEST(c[13], "pePercent");
    }

    void reviewRowOfAnEmptyStudy() {
        // Nothing but a name: no division by zero, no quarter labels made up from "0/00".
        const ReviewRow row = ReviewRowFor(linesOf({{236, "Empty Inc"}}));
        QCOMPARE(row.cells[4], QStringLiteral("   \r   \r"));
        QCOMPARE(row.cells[11], QStringLiteral("High: \r Ave: \r Low: "));
        for (int c : {0, 2, 3, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
            QVERIFY2(row.cells[c].isEmpty(), qPrintable(QString::number(c) + ": " + row.cells[c]));
        QVERIFY(row.nameBold);
    }

    // The EPS cell's labels of the latest quarter and of the same quarter a year before. A
    // date that names no quarter (no month 1 to 12, or no year) gives empty labels, as the
    // Analysis window's quarters do, rather than a made-up "0/11".
    void quarterLabels_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("yearAgo");
        QTest::newRow("four-digit year") << "9/30/2009" << "9/09" << "9/08";
        QTest::newRow("two-digit year") << "9/30/09" << "9/09" << "9/08";
        QTest::newRow("into the year before 2000") << "3/31/2000" << "3/00" << "3/99";
        QTest::newRow("no month") << "/30/2011" << "" << "";
        QTest::newRow("month 0") << "0/30/2011" << "" << "";
        QTest::newRow("month 13") << "13/30/2011" << "" << "";
        QTest::newRow("a year alone") << "2011" << "" << "";
        QTest::newRow("no year") << "12/31/" << "" << "";
        QTest::newRow("absurd year") << "12/31/2147483647" << "" << "";
        QTest::newRow("blanks") << "  " << "" << "";
    }
    void quarterLabels() {
        QFETCH(QString, date);
        QFETCH(QString, now);
        QFETCH(QString, yearAgo);
        const QString cell = ReviewRowFor(linesOf({{255, date}, {217, "0.55"}, {213, "0.50"}})).cells[4];
        QCOMPARE(cell.section('\r', 0, 1), now + "   0.55\r" + yearAgo + "   0.50");
    }

    void pageCount_data() {
        QTest::addColumn<int>("stocks");
        QTest::addColumn<int>("pages");
        for (auto [s, p] : {std::pair{0, 1}, {12, 1}, {13, 1}, {14, 2}, {26, 2}, {27, 3}})
            QTest::addRow("%d", s) << s << p;
    }
    void pageCount() {
        QFETCH(int, stocks);
        QFETCH(int, pages);
        QCOMPARE(ReviewPageCount(stocks), pages);
    }

    void cellColours_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("column");
        QTest::addColumn<unsigned>("rgb");
        const QString complete = QStringLiteral("  1.00");
        auto row = [&](std::initializer_list<std::pair<const int, QString>> v) {
            QMap<int, QString> m(v);
            if (!m.contains(14)) m[14] = complete;
            return cellsOf(m);
        };
        QTest::newRow("eps below rate") << row({{12, " 12.0%"}, {18, "10.00"}}) << 4 << kReviewRed;
        QTest::newRow("eps at rate") << row({{12, " 12.0%"}, {18, "12.00"}}) << 4 << kReviewBlack;
        QTest::newRow("sales below rate") << row({{12, " 12.0%"}, {19, "11.99"}}) << 5 << kReviewRed;
        QTest::newRow("pretax below rate") << row({{12, " 12.0%"}, {20, "-3.00"}}) << 6 << kReviewRed;
        QTest::newRow("12 months has no rule") << row({{12, " 12.0%"}, {21, "1.00"}}) << 7 << kReviewBlack;
        QTest::newRow("rv 80") << row({{10, "80.0"}}) << 10 << kReviewBlack;
        QTest::newRow("rv 120") << row({{10, "120.0"}}) << 10 << kReviewBlack;
        QTest::newRow("rv 79.9") << row({{10, "79.9"}}) << 10 << kReviewRed;
        QTest::newRow("rv 120.1") << row({{10, "120.1"}}) << 10 << kReviewRed;
        QTest::newRow("return 15") << row({{15, "  15.0"}}) << 15 << kReviewBlack;
        QTest::newRow("return 14.9") << row({{15, "  14.9"}}) << 15 << kReviewRed;
        QTest::newRow("incomplete is grey") << cellsOf({{10, "79.9"}}) << 10 << kReviewGrey;
        QTest::newRow("incomplete name") << cellsOf({{1, "X"}}) << 1 << kReviewGrey;
    }
    void cellColours() {
        QFETCH(QStringList, cells);
        QFETCH(int, column);
        QFETCH(unsigned, rgb);
        bool italic = false;
        QCOMPARE(ReviewCellColor(cells, column, &italic).rgb() & 0xFFFFFF, rgb);
        QCOMPARE(italic, rgb == kReviewRed);
    }

    void sortComparison() {
        // EPS sorts by its hidden change, not by the quarter label the cell starts with.
        const QStringList a = cellsOf({{4, "9/10   1"}, {18, "5.00"}, {8, " 12.0"}});
        const QStringList b = cellsOf({{4, "3/10   1"}, {18, "7.00"}, {8, " 12.0"}});
        QCOMPARE(CompareReviewRows(a, b, 4), -1);
        QCOMPARE(CompareReviewRows(b, a, 4), 1);
        QCOMPARE(CompareReviewRows(a, b, 8), 0);   // equal values are equal
    }

    void comparisonColumnByHand() {
        const QStringList c = ComparisonColumnFor(stockA());
        QCOMPARE(c.size(), kComparisonRows);
        QCOMPARE(c[2], QStringLiteral("   9.5"));
        QCOMPARE(c[3], QStringLiteral("   8.00"));
        QCOMPARE(c[4], QStringLiteral("   10.3"));
        QCOMPARE(c[5], QStringLiteral("   10.00"));
        QCOMPARE(c[8], QStringLiteral("   10.00"));     // every year's margin is 10%
        QCOMPARE(c[9], QStringLiteral("   24.40"));     // (20+22+24+26+30) / 5
        QCOMPARE(c[10], QString());
        QCOMPARE(c[13], QStringLiteral("   10.07"));    // 1.5 * (1.1 + ... + 1.1^5)
        QCOMPARE(c[14], QStringLiteral("$10.00 - $30.00"));
        QCOMPARE(c[15], QStringLiteral("   $25.00"));
        QCOMPARE(c[18], QStringLiteral("20.00"));
        QCOMPARE(c[19], QStringLiteral("22.00"));
        QCOMPARE(c[20], QStringLiteral("17.00"));
        QCOMPARE(c[21], QStringLiteral("12.00"));
        QCOMPARE(c[22], QStringLiteral("10.00"));
        QCOMPARE(c[24], QStringLiteral("18.00"));
        QCOMPARE(c[26], QStringLiteral("$15.00 - $25.00"));
        QCOMPARE(c[27], QStringLiteral("$25.00 - $35.00"));
        QCOMPARE(c[28], QStringLiteral("$35.00 - $45.00"));
        QCOMPARE(c[30], QStringLiteral("BUY"));          // the price sits on the buy-zone top
        QCOMPARE(c[31], QStringLiteral("2.0"));
        QCOMPARE(c[32], QStringLiteral("2.08%"));
        QCOMPARE(c[33], QStringLiteral("14.2%"));
        QCOMPARE(c[36], QStringLiteral("50.0"));
        QCOMPARE(c[37], QStringLiteral("52.0"));
        QCOMPARE(c[38], QStringLiteral("25.0"));
        QCOMPARE(c[39], QStringLiteral("13.3"));         // 2.08 + (1.7^0.2 - 1) * 100
        QCOMPARE(c[40], QStringLiteral("1.8"));          // 18 / 10.00
        QCOMPARE(c[41], QStringLiteral("3/15/2024"));
        QCOMPARE(c[42], QStringLiteral("NYSE"));
        QCOMPARE(ComparisonHeading(stockA()), QStringLiteral("   AAA"));
    }

    void comparisonZeroDenominators() {
        const QStringList c = ComparisonColumnFor(stockB());
        QCOMPARE(c[8], QStringLiteral("   10.00"));      // the latest year, without sales, left out
        QCOMPARE(c[9], QStringLiteral("   12.50"));
        QCOMPARE(c[31], QStringLiteral("99.9+"));        // price on the forecast low, as on the page
        QCOMPARE(c[40], QStringLiteral("NMF"));          // growth of 0
        QCOMPARE(c[30], QStringLiteral("BUY"));
        QCOMPARE(c[32], QStringLiteral(".00%"));         // a price, no dividend: a yield of 0
        QCOMPARE(c[33], QString());
        for (const QString& cell : c)
            QVERIFY2(!cell.contains("inf") && !cell.contains("nan"), qPrintable(cell));
    }

    // A stock with a price but no dividend line pays no dividend: the review and the
    // comparison show a current yield of 0, as its Analysis page does; without a price there
    // is none. The review's quarterly change is the one the Graph page's box shows.
    void roughStudyInReviewAndComparison() {
        QFile f(arbelotest::dataPath("rough.ssg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList lines = ssg::Parse(QString::fromUtf8(f.readAll()));
        QVERIFY(lines[93].isEmpty());
        const QStringList row = ReviewRowFor(lines).cells;
        QCOMPARE(row[0], QString());                     // no dividend figure of its own
        QCOMPARE(row[2], QStringLiteral(".00"));
        QCOMPARE(row[18], QStringLiteral("13.64"));
        QCOMPARE(ComparisonColumnFor(lines)[32], QStringLiteral(".00%"));
        lines[91].clear();
        QCOMPARE(ReviewRowFor(lines).cells[2], QString());
        QCOMPARE(ComparisonColumnFor(lines)[32], QString());
    }

    // A return on equity over a negative book value (a loss over -1.17, a profit over -0.60),
    // a P/E over a loss year and a PEG over a shrinking growth are no ratios: the
    // comparison's five-year figures are those of the other years, and its PEG and the
    // review's are "NMF".
    void ratiosOverANegativeBaseInTheReviewAndComparison() {
        QStringList lines = stockA();
        lines[68] = "-1.17";
        lines[78] = "-2.00";
        lines[70] = "-0.60";
        lines[80] = "2.15";
        lines[126] = "-0.05";
        const QStringList c = ComparisonColumnFor(lines);
        QCOMPARE(c[9], QStringLiteral("   22.67"));   // (1 / 5 + 1.1 / 5 + 1.3 / 5) x 100 / 3
        QCOMPARE(c[18], QStringLiteral("20.00"));     // 20 / 1, 22 / 1.1, 26 / 1.3; 30 / 2.15 below
        QCOMPARE(c[22], QStringLiteral("8.37"));      // 18 / 2.15, not 14 / -2.00
        QCOMPARE(c[40], QStringLiteral("NMF"));
        QCOMPARE(ReviewRowFor(lines).cells[13], QStringLiteral("  NMF"));
        // A stored P/E below 0 is none either: no relative value, no PEG.
        lines = stockA();
        lines[92] = "-14.44";
        const QStringList row = ReviewRowFor(lines).cells;
        QCOMPARE(row[10], QString());
        QCOMPARE(row[13], QStringLiteral("  NMF"));
    }

    // A selected low of 0 or below, as a study saved before such a one was none keeps it in
    // line 110, is no low price in the review and the comparison, as on the Analysis page:
    // the review shows none, and the comparison no zones, verdict or Up/Down resting on it.
    void noLowPriceOfZeroOrBelow_data() {
        QTest::addColumn<QString>("line110");
        QTest::newRow("below 0") << "-8.2";
        QTest::newRow("far below 0") << "-60";
        QTest::newRow("0") << "0";
    }
    void noLowPriceOfZeroOrBelow() {
        QFETCH(QString, line110);
        QStringList lines = stockA();
        lines[110] = line110;
        QCOMPARE(ReviewRowFor(lines).cells[16], QString());
        const QStringList c = ComparisonColumnFor(lines);
        for (int cell : {26, 27, 28, 30, 31})
            QCOMPARE(QString("%1: %2").arg(cell).arg(c[cell]), QString("%1: ").arg(cell));
    }

    // A negative figure keeps its minus sign, in the review and in the comparison.
    void negativeFiguresKeepTheirSign_data() {
        QTest::addColumn<bool>("comparison");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("text");
        QTest::newRow("comparison current pe") << true << 92 << "-14.44" << 24 << "-14.44";
        QTest::newRow("comparison total return") << true << 197 << "-100" << 33 << "-100.0%";
        QTest::newRow("comparison payout") << true << 148 << "-3" << 38 << "-3.0";
        QTest::newRow("review current pe") << false << 92 << "-14.44" << 8 << " -14.4";
        QTest::newRow("review return") << false << 197 << "-7.5" << 15 << "  -7.5";
        QTest::newRow("review pretax loss") << false << 322 << "-8" << 6 << "-8.0  -8.0%";
    }
    void negativeFiguresKeepTheirSign() {
        QFETCH(bool, comparison);
        QFETCH(int, line);
        QFETCH(QString, value);
        QFETCH(int, cell);
        QFETCH(QString, text);
        QStringList lines = stockA();
        lines[line] = value;
        const QString got = comparison ? ComparisonColumnFor(lines)[cell] : ReviewRowFor(lines).cells[cell];
        QCOMPARE(got.section('\r', 0, 0), text);
    }

    void bestValues_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("filled");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("tie goes left") << 2 << QStringList{"3", "7", "7", "2", "5"} << 5 << QList<int>{1};
        QTest::newRow("lowest pe") << 24 << QStringList{"15", "12", "12", "20", "18"} << 5 << QList<int>{1};
        QTest::newRow("all negative") << 31 << QStringList{"-3", "-1.5", "-2", "-9", "-4"} << 5 << QList<int>{1};
        QTest::newRow("five equal") << 9 << QStringList{"4", "4", "4", "4", "4"} << 5 << QList<int>{0};
        QTest::newRow("percent ignored") << 32 << QStringList{"4.00%", "12.50%"} << 2 << QList<int>{1};
        QTest::newRow("lowest of two stocks") << 24 << QStringList{"15", "12"} << 2 << QList<int>{1};
        QTest::newRow("NMF is never best") << 31 << QStringList{"NMF", "1.5"} << 2 << QList<int>{1};
        QTest::newRow("NMF lowest") << 24 << QStringList{"NMF", "40"} << 2 << QList<int>{1};
        QTest::newRow("no pe is not lowest") << 24 << QStringList{".00", "40", "-3"} << 3 << QList<int>{1};
        QTest::newRow("empty cells") << 33 << QStringList{"", ""} << 2 << QList<int>{};
        QTest::newRow("buy verdicts") << 30 << QStringList{"BUY", "HOLD", "buy", "SELL", "BUY"} << 5
                                      << QList<int>{0, 2, 4};
        QTest::newRow("no rule") << 15 << QStringList{"1", "9"} << 2 << QList<int>{};
    }
    void bestValues() {
        QFETCH(int, row);
        QFETCH(QStringList, values);
        QFETCH(int, filled);
        QFETCH(QList<int>, marked);
        QVector<QStringList> cells;
        for (const QString& v : values) {
            QStringList column;
            for (int r = 0; r < kComparisonRows; ++r)
                column << (r == row ? v : QString());
            cells << column;
        }
        const auto marks = BestValueMarks(cells, filled);
        for (int c = 0; c < kComparisonStocks; ++c)
            QCOMPARE(marks[row][c], marked.contains(c));
    }

    void splitIntoColumnKeepsLineEnds() {
        // LF and CR texts fill their column exactly as CR+LF does.
        QStringList lines;
        for (int i = 1; i <= 537; ++i)
            lines << (i % 7 ? QStringLiteral("v%1").arg(i) : QString());
        ReviewArray arr;
        SplitIntoColumn(arr, lines.join("\r\n"), 0);
        SplitIntoColumn(arr, lines.join("\n"), 1);
        SplitIntoColumn(arr, lines.join("\r"), 2);
        QCOMPARE(arr.size(), 3);
        QCOMPARE(arr[1], arr[0]);
        QCOMPARE(arr[2], arr[0]);
        QCOMPARE(ReviewLine(arr, 536, 2), QStringLiteral("v536"));
        QCOMPARE(ReviewLine(arr, 7, 0), QString());
        QCOMPARE(ReviewLine(arr, 1, 9), QString());
    }
};

class TestReviewWindows : public QObject {
    Q_OBJECT
    TestAppScope m_app;

    static PARwindow* openReview(const QVector<QStringList>& stocks) {
        auto* w = new PARwindow;
        w->Filecount = stocks.size();
        w->ssgdata = stocks;
        w->show();
        w->FillTable();
        return w;
    }

    static CARwindow* openComparison(const QVector<QStringList>& stocks) {
        auto* w = new CARwindow;
        w->Filecount = stocks.size();
        w->ssgdata = stocks;
        w->show();
        w->FillTable();
        return w;
    }

    // The window active with the focus in the list, as Tab leaves it.
    static bool tabbedInto(QWidget* w, ListBox* lb) {
        QApplication::setActiveWindow(w);
        if (!arbelotest::waitActive(w)) return false;
        lb->setFocus(Qt::TabFocusReason);
        return arbelotest::waitFor([lb] { return lb->hasFocus(); });
    }

private slots:
    void initTestCase() { m_app.begin(); }
    void cleanupTestCase() { m_app.end(); }

    // A figure the stock does not hold, or one that cannot be worked out from what it holds
    // (a division by zero), leaves its place in the cell empty instead of showing 0; the
    // rest of the cell is as with the figure. A change that is not there fails no rule.
    void reviewShowsNoMadeUpZeros_data() {
        QTest::addColumn<QStringList>("emptied");   // "line" or "line=text"
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::newRow("no projected EPS growth") << QStringList{"126"} << 12 << "";
        QTest::newRow("no current dividend") << QStringList{"93"} << 0 << "";
        QTest::newRow("no projected P/E") << QStringList{"92"} << 8 << "";
        QTest::newRow("no projected P/E: RV") << QStringList{"92"} << 10 << "";
        QTest::newRow("no price") << QStringList{"91"} << 9 << "";
        QTest::newRow("no year-ago EPS") << QStringList{"213"} << 4 << "3/10   0.55\r3/09   \r";
        QTest::newRow("year-ago EPS of 0") << QStringList{"213=0"} << 4 << "3/10   0.55\r3/09   0\r";
        QTest::newRow("no latest sales") << QStringList{"209"} << 5 << "\r90.0\r";
        QTest::newRow("no latest sales: pretax") << QStringList{"209"} << 6 << "8.0\r10.0  11.1%\r-20.00%";
        QTest::newRow("a quarter missing") << QStringList{"216"} << 7 << "\r 1.80\r";
        // Without the user's average P/Es those of the P/E history; without either, none.
        QTest::newRow("the history's average P/Es") << QStringList{"111", "112"} << 11
                                                   << "High: 20.0\r Ave: 15.7\r Low: 11.4";
        QTest::newRow("a stored 0 is no average high P/E") << QStringList{"111=0"} << 11
                                                          << "High: 20.0\r Ave: 16.0\r Low: 12.0";
        QTest::newRow("no average P/Es") << QStringList{"111", "112", "76", "77", "78", "79", "80"} << 11
                                         << "High: \r Ave: \r Low: ";
        QTest::newRow("no average P/Es: RV") << QStringList{"111", "112", "76", "77", "78", "79", "80"} << 10 << "";
        QTest::newRow("no forecast prices: low") << QStringList{"110", "151"} << 16 << "";
        QTest::newRow("no forecast prices: high") << QStringList{"110", "151"} << 17 << "";
    }
    void reviewShowsNoMadeUpZeros() {
        QFETCH(QStringList, emptied);
        QFETCH(int, column);
        QFETCH(QString, cell);
        QStringList stock = stockA();
        for (const QString& e : emptied) stock[e.section('=', 0, 0).toInt()] = e.section('=', 1);
        QPointer<PARwindow> w = openReview({stock});
        QCOMPARE(w->lbPAR()->Cell(0, column), cell);
        if (column >= 4 && column <= 6 && cell.endsWith('\r')) {   // no change worked out
            QCOMPARE(w->lbPAR()->Cell(0, column + 14), QString());
            QCOMPARE(w->getcellcolor(0, column).rgb() & 0xFFFFFF, kReviewBlack);
        }
        w->close();
    }

    void reviewFillsAndColours() {
        QStringList incomplete = stockA();
        incomplete[133].clear();
        incomplete[236] = "Incomplete Co";
        QPointer<PARwindow> w = openReview({stockA(), incomplete});
        ListBox* lb = w->lbPAR();
        QCOMPARE(lb->ListCount(), 2);
        QCOMPARE(lb->ColumnCount(), 22);
        QCOMPARE(w->numpages, 1);
        QCOMPARE(lb->Cell(0, 0), QStringLiteral(".52"));
        QCOMPARE(lb->Cell(1, 1), QStringLiteral("Incomplete Co"));
        // Complete row: the EPS change of 10% falls short of the 10% rate? No: equal is black;
        // sales 11.11 against 10 is black, pretax -20 is red, "% Rtn" 14.2 is red.
        QCOMPARE(w->getcellcolor(0, 4).rgb() & 0xFFFFFF, kReviewBlack);
        QCOMPARE(w->getcellcolor(0, 6).rgb() & 0xFFFFFF, kReviewRed);
        QCOMPARE(w->getcellcolor(0, 15).rgb() & 0xFFFFFF, kReviewRed);
        QCOMPARE(w->getcellcolor(0, 10).rgb() & 0xFFFFFF, kReviewBlack);
        for (int c = 0; c < 18; ++c)
            QCOMPARE(w->getcellcolor(1, c).rgb() & 0xFFFFFF, kReviewGrey);
        // Painting the incomplete row shows the notice under the table.
        QVERIFY(!w->stwarning()->Visible());
        w->grab();
        QVERIFY(w->stwarning()->Visible());
        w->close();
    }

    void reviewSortIsStableOnEqualValues() {
        QVector<QStringList> stocks;
        const char* names[] = {"First", "Second", "Third", "Fourth"};
        const char* pes[] = {"15", "12", "15", "15"};
        for (int i = 0; i < 4; ++i) {
            QStringList s = stockA();
            s[236] = names[i];
            s[92] = pes[i];
            stocks << s;
        }
        QPointer<PARwindow> w = openReview(stocks);
        ListBox* lb = w->lbPAR();
        lb->horizontalHeader()->sectionClicked(8);   // "Curr. PE"
        QStringList order;
        for (int r = 0; r < lb->ListCount(); ++r)
            order << lb->Cell(r, 1);
        QCOMPARE(order, (QStringList{"Second", "First", "Third", "Fourth"}));
        // A heading that does not sort leaves the order alone.
        lb->horizontalHeader()->sectionClicked(0);
        QCOMPARE(lb->Cell(0, 1), QStringLiteral("Second"));
        QCOMPARE(lb->SortedColumn(), -1);
        w->close();
    }

    void reviewColumnKeyToggles() {
        QPointer<PARwindow> w = openReview({stockA()});
        w->SetSize(800, 580);
        PARtoolbar* tb = w->PARtoolbar1();
        tb->Press("ColumnKey");
        QVERIFY(tb->ColumnKey->Pushed());
        QVERIFY(w->lbKey()->Visible());
        QCOMPARE(w->lbPAR()->Top(), 27);
        QCOMPARE(w->lbPAR()->Height(), 530);
        tb->Press("ColumnKey");
        QVERIFY(!w->lbKey()->Visible());
        QCOMPARE(w->lbPAR()->Top(), 7);
        QCOMPARE(w->lbPAR()->Height(), 548);
        w->close();
    }

    void reviewRowHeightFollowsWindow_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rowHeight");
        QTest::newRow("750") << 750 << 39;
        QTest::newRow("751") << 751 << 42;
        QTest::newRow("900") << 900 << 42;
        QTest::newRow("901") << 901 << 47;
    }
    void reviewRowHeightFollowsWindow() {
        QFETCH(int, height);
        QFETCH(int, rowHeight);
        QPointer<PARwindow> w = openReview({stockA()});
        w->SetSize(900, height);
        QCOMPARE(w->Height(), height);
        QCOMPARE(w->lbPAR()->DefaultRowHeight(), rowHeight);
        w->close();
    }

    void comparisonFillsAndMarks() {
        QPointer<CARwindow> w = openComparison({stockA(), stockB()});
        ListBox* lb = w->lbCAR();
        QCOMPARE(lb->ListCount(), 44);
        QCOMPARE(lb->Heading(1), QStringLiteral("   AAA"));
        QCOMPARE(lb->Heading(2), QStringLiteral("   BBB"));
        QCOMPARE(lb->Heading(3), QStringLiteral(" "));
        QCOMPARE(lb->Cell(42, 0), QStringLiteral("(30) Where Traded"));
        QCOMPARE(lb->Cell(8, 2), QStringLiteral("   10.00"));   // the years with sales
        // Stock A wins the margin (B's only ties it) and, with two stocks only, the lowest P/E; B,
        // on its forecast low with no downside left (99.9+), the up/down ratio; both are buys.
        QVERIFY(w->CellMarked(8, 1) && !w->CellMarked(8, 2));
        QVERIFY(!w->CellMarked(31, 1) && w->CellMarked(31, 2));
        QVERIFY(w->CellMarked(24, 1) && !w->CellMarked(24, 2));
        QVERIFY(w->CellMarked(30, 1) && w->CellMarked(30, 2));
        QVERIFY(!w->CellMarked(15, 1) && !w->CellMarked(15, 2));
        QVERIFY(!w->CellMarked(24, 3));
        // Highlight mode: a click flips a mark; edit mode leaves marks alone.
        w->CARtoolbar1()->Press("PaintButton");
        QVERIFY(w->HighlightCells);
        w->lbCAR_CellClick(15, 2, 1, 1);
        QVERIFY(w->CellMarked(15, 2));
        w->lbCAR_CellClick(15, 2, 1, 1);
        QVERIFY(!w->CellMarked(15, 2));
        w->CARtoolbar1()->Press("EditButton");
        w->lbCAR_CellClick(15, 2, 1, 1);
        QVERIFY(!w->CellMarked(15, 2));
        QCOMPARE(lb->ColumnType(1), ListBox::TypeEditable);
        // A heading click never reorders the rows.
        lb->horizontalHeader()->sectionClicked(1);
        QCOMPARE(lb->Cell(1, 0), QStringLiteral("Comparison of Growth"));
        w->close();
    }

    // The comparison's cells open by keys as by a click: a figure typed into the cell moved
    // to by the arrows starts its text; in highlight mode the cells take no typing.
    void comparisonCellsByKeys() {
        QPointer<CARwindow> w = openComparison({stockA(), stockB()});
        ListBox* lb = w->lbCAR();
        QVERIFY(tabbedInto(w, lb));
        auto press = [](Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, m);
        };
        press(Qt::Key_Home, Qt::ControlModifier);
        for (int r = 0; r < 15; ++r) press(Qt::Key_Down);
        for (int c = 0; c < 2; ++c) press(Qt::Key_Right);
        for (QChar c : QStringLiteral("9.5")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QVERIFY(lb->IsEditing());
        press(Qt::Key_Return);
        QVERIFY(!lb->IsEditing());
        QCOMPARE(lb->Cell(15, 2), QStringLiteral("9.5"));
        QCOMPARE(QApplication::focusWidget(), lb);
        w->CARtoolbar1()->Press("PaintButton");
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_7}) press(key);
        QVERIFY(!lb->IsEditing());
        QCOMPARE(lb->Cell(15, 2), QStringLiteral("9.5"));
        w->close();
    }

    // The review's rows by keys from a list just tabbed into: the first arrow shows the row
    // the keys stand on (the first), and a review of one stock shows its row at once.
    void reviewRowsByKeys() {
        for (const QVector<QStringList>& stocks : {QVector<QStringList>{stockA()}, QVector<QStringList>{stockA(), stockB()}}) {
            QPointer<PARwindow> w = openReview(stocks);
            ListBox* lb = w->lbPAR();
            QVERIFY(tabbedInto(w, lb));
            QCOMPARE(lb->ListIndex(), lb->ListCount() == 1 ? 0 : -1);
            QTest::keyClick(lb, Qt::Key_Down);
            QCOMPARE(lb->ListIndex(), 0);
            QTest::keyClick(lb, Qt::Key_Down);
            QCOMPARE(lb->ListIndex(), std::min(1, lb->ListCount() - 1));
            delete w.data();
        }
    }

    // In the comparison the highlighted cell is the one the keys act on: it follows the
    // arrows, what is typed goes into it, and in highlight mode Space and Return mark and
    // unmark it as a click does.
    void comparisonKeysActOnTheHighlightedCell() {
        QPointer<CARwindow> w = openComparison({stockA(), stockB()});
        ListBox* lb = w->lbCAR();
        QVERIFY(tabbedInto(w, lb));
        // The cell drawn in the highlight colour; (-1, -1) when none or several are.
        auto highlighted = [lb] {
            const QImage shot = lb->viewport()->grab().toImage();
            const QColor colour = QApplication::palette().color(QPalette::Highlight);
            QList<QPoint> lit;
            for (int row = 0; row < lb->ListCount(); ++row)
                for (int column = 0; column < lb->ColumnCount(); ++column) {
                    const QRect r = lb->visualRect(lb->model()->index(row, column)).intersected(shot.rect());
                    int n = 0;
                    for (int y = r.top(); y <= r.bottom(); ++y)
                        for (int x = r.left(); x <= r.right(); ++x) n += shot.pixelColor(x, y) == colour;
                    if (n > r.width() * 3) lit << QPoint(column, row);
                }
            return lit.size() == 1 ? lit.first() : QPoint(-1, -1);
        };
        auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        auto type = [](const QString& text) {
            for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        };
        QCOMPARE(highlighted(), QPoint(-1, -1));
        press(Qt::Key_Down);
        QCOMPARE(highlighted(), QPoint(0, 0));
        for (int r = 0; r < 14; ++r) press(Qt::Key_Down);
        for (int c = 0; c < 2; ++c) press(Qt::Key_Right);
        QVERIFY(!w->CellMarked(14, 2) && !w->CellMarked(15, 2));
        QCOMPARE(highlighted(), QPoint(2, 14));
        type("9.5");
        press(Qt::Key_Return);
        QCOMPARE(lb->Cell(14, 2), QString("9.5"));
        QCOMPARE(highlighted(), QPoint(2, 14));
        press(Qt::Key_Down);
        QCOMPARE(highlighted(), QPoint(2, 15));
        type("5");
        press(Qt::Key_Return);
        QCOMPARE(lb->Cell(15, 2), QString("5"));
        QCOMPARE(lb->Cell(14, 2), QString("9.5"));

        w->CARtoolbar1()->Press("PaintButton");
        press(Qt::Key_Space);
        QVERIFY(w->CellMarked(15, 2));
        press(Qt::Key_Return);
        QVERIFY(!w->CellMarked(15, 2));
        QCOMPARE(lb->Cell(15, 2), QString("5"));
        delete w.data();
    }

    // A selected row's text stands out from its background: highlighted, after the
    // highlight toggle, and in the comparison after a click.
    void selectedRowsStayLegible() {
        QPointer<PARwindow> w = openReview({stockA(), stockB()});
        ListBox* lb = w->lbPAR();
        auto cell = [](ListBox* list, int row, int column) {
            return list->visualRect(list->model()->index(row, column)).adjusted(1, 1, -2, -2);
        };
        lb->SetSelected(0, true);
        for (bool toggled : {false, true}) {
            if (toggled)
                w->lbPAR_CellClick(0, 0, 1, 1);   // a click on the selected row hides the highlight
            const QImage shot = lb->viewport()->grab().toImage();
            const QRgb back = toggled ? 0xFFFFFFFF : 0xFFF7FD95;
            for (int column : {0, 9, 12}) {
                const QRect r = cell(lb, 0, column);
                QCOMPARE(shot.pixel(r.topLeft()), back);
                QVERIFY2(ink::count(shot, r, back) > 5, qPrintable(QString("column %1").arg(column)));
            }
        }
        w->close();

        QPointer<CARwindow> c = openComparison({stockA(), stockB()});
        ListBox* car = c->lbCAR();
        car->SetListIndex(15);
        c->lbCAR_CellClick(15, 2, 1, 1);
        const QImage shot = car->viewport()->grab().toImage();
        for (int column : {0, 1, 2}) {
            const QRect r = cell(car, 15, column);
            const QRgb back = shot.pixel(r.topLeft());
            QVERIFY2(ink::count(shot, r, back) > 5, qPrintable(QString("column %1").arg(column)));
        }
        c->close();
    }

    // At the window's own size every figure and heading shows whole, figures of 100 and
    // more and a large company's too, and the three-line cells keep inside their rows;
    // names keep the Name column's share of the table (8%), also beside a large company's
    // figures and when a scroll bar takes its width from the table.
    void reviewColumnsFitTheirFigures_data() {
        QTest::addColumn<QVector<QStringList>>("stocks");
        QVector<QStringList> studies;
        for (const char* name : {"steady-grower.ssg", "june-loss.ssg", "charts-growth.ssg", "prices-and-eps-only.ssg"}) {
            QFile f(arbelotest::dataPath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            studies << ssg::Parse(QString::fromUtf8(f.readAll()));
        }
        QTest::newRow("library studies") << studies;
        QTest::newRow("a large company") << (QVector<QStringList>(studies) << largeCompany());
        QTest::newRow("more stocks than the table shows") << (studies + studies + studies + studies);
        QStringList wide = stockA();
        wide[91] = "170.25";   // the price, beside an RV and a PE % of 100 and more
        wide[93] = "180";      // a yield of 105.73
        QTest::newRow("figures of 100 and more") << QVector<QStringList>{stockA(), wide};
    }
    void reviewColumnsFitTheirFigures() {
        QFETCH(QVector<QStringList>, stocks);
        QPointer<PARwindow> w = openReview(stocks);
        QCOMPARE(QSize(w->Width(), w->Height()), QSize(800, 580));
        ListBox* lb = w->lbPAR();
        QCoreApplication::processEvents();   // the table laid out, its scroll bar shown
        const QImage shot = lb->viewport()->grab().toImage();
        QVERIFY2(lb->ColumnWidthActual(1) >= int(lb->viewport()->width() * 0.08),
                 qPrintable(QString("Name %1 of %2").arg(lb->ColumnWidthActual(1)).arg(lb->viewport()->width())));
        const QFontMetrics fm(lb->font());
        QHeaderView* head = lb->horizontalHeader();
        for (int c = 0; c < 18; ++c) {
            QVERIFY2(head->fontMetrics().horizontalAdvance(lb->Heading(c)) + 6 <= head->sectionSize(c),
                     qPrintable(lb->Heading(c)));
            if (c == 1)
                continue;   // names are cut to the column
            for (int r = 0; r < lb->ListCount(); ++r)
                for (const QString& line : lb->Cell(r, c).split('\r'))
                    QVERIFY2(fm.horizontalAdvance(line) + 6 <= lb->ColumnWidthActual(c),
                             qPrintable(QString("%1: \"%2\" in %3").arg(lb->Heading(c), line).arg(lb->ColumnWidthActual(c))));
        }
        // The window draws these cells itself, in the table's text size: their lines end
        // where the table measured them and none wraps out of the cell.
        for (int r = 0; r < lb->ListCount(); ++r)
            for (int column : {4, 5, 6, 7, 11}) {
                const QRect cell = lb->visualRect(lb->model()->index(r, column));
                if (cell.bottom() >= shot.height() || lb->Cell(r, column).isEmpty())
                    continue;
                const QString where = QString("row %1, %2: \"%3\"").arg(r).arg(lb->Heading(column), lb->Cell(r, column));
                QVERIFY2(ink::count(shot, QRect(cell.left() + 1, cell.bottom() - 1, cell.width() - 2, 2), 0xFFFFFFFF, 128) == 0,
                         qPrintable(where));
                int widest = 0, inkRight = -1;
                for (const QString& line : lb->Cell(r, column).split('\r')) widest = std::max(widest, fm.horizontalAdvance(line));
                for (int x = cell.left() + 1; x < cell.right(); ++x)
                    if (ink::count(shot, QRect(x, cell.top() + 1, 1, cell.height() - 2), 0xFFFFFFFF, 128) > 0) inkRight = x;
                QVERIFY2(inkRight <= cell.left() + 3 + widest + 1,
                         qPrintable(where + QString(" ends at %1, measured %2").arg(inkRight - cell.left()).arg(3 + widest)));
            }
        w->close();
    }

    // Figures too wide for the table even in its smallest text: each shows whole, and the
    // table scrolls sideways with the column key above it, which shows no scroll bar.
    void tooWideReviewScrollsWithItsKey() {
        QStringList huge = largeCompany();
        huge[91] = "123456789012345.67";
        huge[110] = "98765432109876.50";
        huge[151] = "234567890123456.75";
        huge[93] = "1234567890123.45";
        QPointer<PARwindow> w = openReview({huge, stockA()});
        w->PARtoolbar1()->Press("ColumnKey");
        QCoreApplication::processEvents();
        ListBox* lb = w->lbPAR();
        ListBox* key = w->lbKey();
        const QFontMetrics fm(lb->font());
        int total = 0;
        for (int c = 0; c < 18; ++c) {
            total += lb->ColumnWidthActual(c);
            QCOMPARE(key->ColumnWidthActual(c), lb->ColumnWidthActual(c));
            for (int r = 0; c != 1 && r < lb->ListCount(); ++r)
                for (const QString& line : lb->Cell(r, c).split('\r'))
                    QVERIFY2(fm.horizontalAdvance(line) + 6 <= lb->ColumnWidthActual(c),
                             qPrintable(QString("%1: \"%2\" in %3").arg(lb->Heading(c), line).arg(lb->ColumnWidthActual(c))));
        }
        QVERIFY(total > lb->viewport()->width());
        QVERIFY(lb->horizontalScrollBar()->isVisible());
        QVERIFY(!key->horizontalScrollBar()->isVisible());
        lb->horizontalScrollBar()->setValue(lb->horizontalScrollBar()->maximum());
        QCOMPARE(key->horizontalHeader()->offset(), lb->horizontalHeader()->offset());
        QCOMPARE(lb->horizontalHeader()->sectionViewportPosition(17) + lb->ColumnWidthActual(17), lb->viewport()->width());
        w->close();
    }

    // A large review window: the three-line cells keep inside their rows, and the column
    // key, from either toggle, stands above the table, which ends inside the window.
    void enlargedReviewKeepsRowsAndKey() {
        QPointer<PARwindow> w = openReview({stockA(), stockA()});
        w->SetSize(1600, 1200);
        ListBox* lb = w->lbPAR();
        const QImage shot = lb->viewport()->grab().toImage();
        for (int column : {4, 11}) {
            const QRect r = lb->visualRect(lb->model()->index(0, column));
            int first = -1, last = -1;
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (ink::count(shot, QRect(r.left() + 1, y, r.width() - 2, 1), 0xFFFFFFFF, 128) > 0) {
                    if (first < 0) first = y;
                    last = y;
                }
            QVERIFY2(first > r.top() + 1 && last < r.bottom() - 1,
                     qPrintable(QString("text %1..%2 in row %3..%4").arg(first).arg(last).arg(r.top()).arg(r.bottom())));
        }
        auto keyAboveTable = [&] {
            ListBox* key = w->lbKey();
            QVERIFY(key->Visible());
            QVERIFY2(key->Top() + key->Height() <= lb->Top(),
                     qPrintable(QString("key ends %1, table starts %2").arg(key->Top() + key->Height()).arg(lb->Top())));
            QVERIFY(lb->Top() + lb->Height() <= w->Height());
        };
        w->_ViewShowKey_Action();
        keyAboveTable();
        w->_ViewShowKey_Action();
        QVERIFY(!w->lbKey()->Visible());
        w->PARtoolbar1()->Press("ColumnKey");
        keyAboveTable();
        w->SetSize(1200, 900);   // a resize keeps the shown key clear of the table
        keyAboveTable();
        w->close();
    }

    // The review works out only the P/E averages of a study, not its whole price-earnings
    // section: they are the ones its Analysis page shows once opened, with its omitted years,
    // its excluded P/Es, its years without earnings (NMF) and the user's averages, and the
    // relative value rests on the average P/E of its history.
    void reviewAveragePEsAreTheAnalysisPages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("changes");   // "line=text", 1-based as in the file
        const QStringList none, history{"111=", "112="};
        for (const char* name : {"steady-grower.ssg", "june-loss.ssg", "textbook.ssg", "prices-and-eps-only.ssg",
                                 "zero-average-pe.ssg"}) {
            QTest::addRow("%s as stored", name) << name << none;
            QTest::addRow("%s, the history's averages", name) << name << history;
            QTest::addRow("%s, two years omitted", name) << name << (history + QStringList{"123=1", "121=1"});
            QTest::addRow("%s, P/Es excluded", name) << name << (history + QStringList{"252=1,0,0,1,0,0,1,1,0,0,"});
            QTest::addRow("%s, a year without earnings", name) << name << (history + QStringList{"79=0"});
            QTest::addRow("%s, a stored 0 and a user's low", name) << name << QStringList{"111=0", "112=9.5"};
            QTest::addRow("%s, three years of EPS", name)
                << name << (history + QStringList{"71=", "72=", "73=", "74=", "75=", "76=", "77="});
        }
    }
    void reviewAveragePEsAreTheAnalysisPages() {
        QFETCH(QString, name);
        QFETCH(QStringList, changes);
        QMap<int, QString> lines;
        for (const QString& c : changes) lines[c.section('=', 0, 0).toInt()] = c.section('=', 1);
        const QString text = fixture(qPrintable(name), lines);
        QVERIFY(!text.isEmpty());

        auto page = std::make_unique<ssWindow>();
        app()->streamin = text;
        page->OpenFile();
        app()->streamin.clear();
        page->ShowPage(2);
        auto figure = [](const QString& t) { return t.isEmpty() || Val(t) == 0 ? QString() : Format(Val(t), "-#.0"); };
        const QString high = figure(page->efAveHighPE()->Text()), low = figure(page->efAveLowPE()->Text());
        const std::optional<double> mean = evaluation::AveragePEOf(page->efAveHighPE()->Text(), page->efAveLowPE()->Text());
        const std::optional<double> history =
            evaluation::AveragePEOf(page->stAveHighPE()->Text(), page->stAveLowPE()->Text());

        const QStringList cells = ReviewRowFor(ssg::Parse(text)).cells;
        QCOMPARE(cells[11], "High: " + high + "\r Ave: " + (mean ? Format(*mean, "-#.0") : QString()) + "\r Low: " + low);
        const double pe = Val(ssg::Parse(text).value(92));
        QCOMPARE(cells[10], history && pe != 0 ? Format(pe * 100 / Val(Format(*history, "-#.0")), "-#.0") : QString());
    }

    // The columns fill the table and no more at every width, with and without a vertical
    // scroll bar: the last one ends at the viewport's edge, not under the scroll bar, and
    // the column key's columns fill the key.
    void reviewColumnsFillTheTable_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("stocks");
        for (int width : {800, 1200, 1600, 2048})
            for (int stocks : {2, 40})
                QTest::addRow("%d px, %d stocks", width, stocks) << width << stocks;
    }
    void reviewColumnsFillTheTable() {
        QFETCH(int, width);
        QFETCH(int, stocks);
        QPointer<PARwindow> w = openReview(QVector<QStringList>(stocks, stockA()));
        w->SetSize(width, 700);
        w->PARtoolbar1()->Press("ColumnKey");
        QCoreApplication::processEvents();   // the table laid out, its scroll bar shown or not
        for (ListBox* list : {w->lbPAR(), w->lbKey()}) {
            const bool scrolls = list->verticalScrollBar()->isVisible();
            if (list == w->lbPAR())
                QCOMPARE(scrolls, stocks > 10);
            int sum = 0;
            for (int c = 0; c < list->ColumnCount(); ++c)
                sum += list->horizontalHeader()->sectionSize(c);
            QVERIFY2(sum == list->viewport()->width(),
                     qPrintable(QString("%1: columns %2, viewport %3 of %4, scroll bar %5")
                                    .arg(list->objectName()).arg(sum).arg(list->viewport()->width())
                                    .arg(list->width()).arg(scrolls)));
            QCOMPARE(list->horizontalHeader()->length(), list->viewport()->width());
        }
        // The name keeps its 8% beside the figures.
        QVERIFY(w->lbPAR()->ColumnWidthActual(1) >= int(w->lbPAR()->viewport()->width() * 0.08));
        w->close();
    }

    void comparisonColourFromPreferences() {
        app()->CARcolor = 0;
        auto* w = new CARwindow;
        QCOMPARE(w->MyColor.rgb() & 0xFFFFFF, 0xFFFF88u);
        delete w;
        app()->CARcolor = 0x00AA00;
        w = new CARwindow;
        QCOMPARE(w->MyColor.rgb() & 0xFFFFFF, 0x00AA00u);
        delete w;
        app()->CARcolor = 0;
    }
};

ARBELO_TEST(TestReviewData)
ARBELO_TEST(TestReviewWindows)

#include "tst_review.moc"
