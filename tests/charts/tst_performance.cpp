// Performance tables' colours, quarter labels and values of the Extended Data grids,
// and the two performance charts' series.

#include "TestMain.h"
#include "charts/GraphDataCalc.h"
#include "charts/Performance.h"
#include "framework/Values.h"

#include <QtTest>

namespace {
// 539 empty strings, so indexes 0 to 538 can be assigned directly; a test fills just the lines it
// needs and the rest read as lines without a figure.
QStringList blankLines() { return QStringList(QVector<QString>(539)); }
}

// QtTest runs each private slot as a test and pairs it with the slot of the same name plus _data:
// that one fills the table, then the test body runs once per row.
class TestPerformance : public QObject {
    Q_OBJECT
private slots:
    void changeColour_data() {
        QTest::addColumn<QString>("text");
        // The column type has to match the streamed value exactly, hence the u on the colour
        // literals: a plain 0xFF0000 is an int, and QtTest stops on the mismatch.
        QTest::addColumn<quint32>("colour");
        QTest::newRow("negative") << "-3.0%" << 0xFF0000u;
        QTest::newRow("zero") << "0.0%" << 0xFF0000u;
        QTest::newRow("empty") << "" << 0xFF0000u;
        QTest::newRow("small") << "0.1%" << 0x0000FFu;
        QTest::newRow("under ten") << "9.9%" << 0x0000FFu;
        // Both ends of the middle band belong to it: 10.0 and 15.0 give 0x000000, while 9.9 is
        // still 0x0000FF and 15.1 already 0x009900.
        QTest::newRow("ten") << "10.0%" << 0x000000u;
        QTest::newRow("fifteen") << "15.0%" << 0x000000u;
        QTest::newRow("above fifteen") << "15.1%" << 0x009900u;
        // The colour follows the shown text: 9.96 % shows as 10.0%.
        QTest::newRow("shown rounding") << Format(0.0996, "-#.0%") << 0x000000u;
    }
    void changeColour() {
        QFETCH(QString, text);
        QFETCH(quint32, colour);
        QCOMPARE(PerfChangeColor(text), colour);
    }

    void colouredColumnsAndGrey() {
        for (int c = 0; c < 8; ++c) QCOMPARE(PerfQtrColoured(c), c == 2 || c == 5 || c == 7);
        for (int c = 0; c < 7; ++c) QCOMPARE(PerfYrColoured(c), c >= 4);
        // Grey needs row 12 or later together with column 4 or later; the two negative checks
        // stand one step outside each limit.
        QVERIFY(PerfYrGreyed(12, 4) && PerfYrGreyed(15, 6));
        QVERIFY(!PerfYrGreyed(11, 4) && !PerfYrGreyed(12, 3));
    }

    void quarterLabels_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("fullYear");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("row19");
        // Row 19 lies 19 quarters, or 57 months, back: December 2023 less four years and nine
        // months is 3-19.
        QTest::newRow("december") << "12/31/2023" << false << QStringList{"12-23", "9-23", "6-23", "3-23", "12-22"} << "3-19";
        QTest::newRow("wraps") << "3/31/2024" << false << QStringList{"3-24", "12-23"} << "6-19";
        // Steps of three months count from the month given, not from calendar quarter ends, so
        // February leads to 11, 8 and 5.
        QTest::newRow("february") << "2/28/2024" << false << QStringList{"2-24", "11-23", "8-23", "5-23", "2-23"} << "5-19";
        QTest::newRow("two-digit year") << "6/30/24" << false << QStringList{"6-24", "3-24", "12-23"} << "9-19";
        QTest::newRow("one-digit year") << "6/30/5" << false << QStringList{"6-5"} << "9-0";
        QTest::newRow("full year") << "12/31/2023" << true << QStringList{"12-2023", "9-2023", "6-2023", "3-2023", "12-2022"} << "3-2019";
    }
    void quarterLabels() {
        QFETCH(QString, date);
        QFETCH(bool, fullYear);
        QFETCH(QStringList, first);
        QFETCH(QString, row19);
        const QStringList labels = QuarterLabels(date, 20, fullYear);
        QCOMPARE(labels.size(), 20);
        QCOMPARE(labels.mid(0, first.size()), first);
        QCOMPARE(labels[19], row19);
        QVERIFY(QuarterLabels(QString(), 20, false).isEmpty());
        // A line without a date names no quarter, as an empty one.
        for (const char* none : {"--", "//", "n/a", "12/31/"}) QVERIFY(QuarterLabels(none, 20, false).isEmpty());
    }

    void nextQuarter_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        // Month 12 + 3 = 15 wraps to 3 and carries one into the year; 9 + 3 = 12 must not wrap,
        // and 10 + 3 = 13 wraps to 1.
        QTest::newRow("december") << "12/31/2023" << "3" << "2024";
        QTest::newRow("september stays") << "9/30/2024" << "12" << "2024";
        QTest::newRow("october") << "10/31/2024" << "1" << "2025";
        QTest::newRow("short year") << "6/30/24" << "9" << "24";
        // This year is the largest 32-bit int, so adding the carry to it as it stands would
        // overflow; the expected year is 1.
        QTest::newRow("year beyond any calendar") << "12/31/2147483647" << "3" << "1";
    }
    void nextQuarter() {
        QFETCH(QString, date);
        const auto next = NextQuarterAfter(date);
        // QVERIFY leaves the test on failure, so the empty optional is not dereferenced below.
        QVERIFY(next.has_value());
        QTEST(next->month, "month");
        QTEST(next->year, "year");
        QVERIFY(!NextQuarterAfter(QString()).has_value());
        QVERIFY(!NextQuarterAfter("--").has_value());
    }

    void historyLines() {
        // Lines count down as rows go up: row 7 of column 1 is 209 - 7 = 202. Row 8 jumps to a
        // second block, which for column 1 runs from 413 (set in historyValues) to 402 at row 19.
        QCOMPARE(PrtDataLine(0, 1), 209);
        QCOMPARE(PrtDataLine(0, 2), 322);
        QCOMPARE(PrtDataLine(0, 3), 217);
        QCOMPARE(PrtDataLine(7, 1), 202);
        QCOMPARE(PrtDataLine(8, 2), 437);
        QCOMPARE(PrtDataLine(19, 3), 414);
        QCOMPARE(PrtDataLine(19, 1), 402);
        QCOMPARE(PrtDataLine(3, 0), 0);
        QCOMPARE(PrtDataLine(20, 1), 0);
    }

    // Both fills' forms; negative figures keep their minus under masks without "-",
    // since the grid's texts can go back into the document.
    void historyValues() {
        QStringList lines = blankLines();
        lines[209] = "1234.56";
        lines[322] = "-12.34";
        lines[217] = "0.125";
        lines[208] = "";
        lines[413] = "-5";
        const auto ext = QuarterlyHistoryValues(lines, false);
        QCOMPARE(*ext[0][0], QString("1234.56"));
        QCOMPARE(*ext[0][1], QString("-12.3"));
        // 0.125 is exact in binary, so this pins that a half rounds away from zero, and that the
        // mask writes no leading 0.
        QCOMPARE(*ext[0][2], QString(".13"));
        QVERIFY(!ext[1][0].has_value());
        QCOMPARE(*ext[8][0], QString("-5.00"));
        const auto hist = QuarterlyHistoryValues(lines, true);
        QCOMPARE(*hist[0][0], QString("1234.6"));
        QCOMPARE(*hist[8][0], QString("-5.0"));
    }

    void annualRows() {
        QStringList lines = blankLines();
        lines[94] = "2023";
        lines[165] = "12.34";
        lines[184] = "250";
        const auto rows = ExtendedAnnualRows(lines);
        QCOMPARE(rows[0].year, QString("2014"));
        QCOMPARE(rows[9].year, QString("2023"));
        QCOMPARE(rows[0].debt, QString("12.3"));
        QCOMPARE(rows[9].shares, QString("250.0"));
        // A year without a figure shows empty, not as a made-up 0; a fiscal year of a word
        // names no years.
        lines[166] = "n/a";
        // 1e400 is beyond the range of a double, so it counts as no figure, whereas the plain 0 in
        // the next line is one and shows as .0.
        lines[175] = "1e400";
        lines[176] = "0";
        const auto rs = ExtendedAnnualRows(lines);
        QCOMPARE((QStringList{rs[5].debt, rs[1].debt, rs[0].shares, rs[1].shares}), (QStringList{"", "", "", ".0"}));
        lines[94] = "--";
        QCOMPARE(ExtendedAnnualRows(lines)[9].year, QString());
    }

    void plots() {
        QVector<QStringList> qtr(16), yr(16);
        for (int r = 0; r < 16; ++r) {
            // Only column 2 changes with the row, which makes a wrong row order visible in the
            // points.
            qtr[r] = QStringList{QString("L%1").arg(r), "", QString("%1.0%").arg(r), "", "10.0%", "-4.0%", "", "abc"};
            yr[r] = QStringList{"", "", QString("%1.5%").arg(r), "", "1.0%", "2.0%", "3.0%"};
        }
        const PerfPlot left = BuildPerfPlot(1, qtr, yr, 0x111111, 0x222222, 0x333333);
        QCOMPARE(left.title, QString("Quarterly Data"));
        QCOMPARE(left.series.size(), 4);
        QStringList names;
        for (const auto& s : left.series) names << s.name;
        QCOMPARE(names, (QStringList{"PTPsales", "Sales", "PTP", "EPS"}));
        QCOMPARE(left.series[0].colour, 0x7E7E7Eu);
        QCOMPARE(left.series[1].colour, 0x111111u);
        QCOMPARE(left.series[2].colour, 0x222222u);
        QCOMPARE(left.series[3].colour, 0x333333u);
        for (const auto& s : left.series) QCOMPARE(s.x.size(), 16);
        QCOMPARE(left.series[0].x.first(), 15.0);   // newest first
        QCOMPARE(left.series[1].y[0], 0.0);          // row 0's "0.0%"
        QCOMPARE(left.series[1].y[15], 15.0);
        QCOMPARE(left.series[2].y[0], -4.0);
        QCOMPARE(left.series[3].y[0], 0.0);          // text that is not a number
        // Labels follow the axis from left to right while points run newest first, so row 0 has
        // its point at index 0 but its label at 15.
        QCOMPARE(left.labels[15], QString("L0"));
        QCOMPARE(left.labels[0], QString("L15"));

        const PerfPlot right = BuildPerfPlot(2, qtr, yr, 1, 2, 3);
        QCOMPARE(right.title, QString("Trailing 4 Quarters"));
        QCOMPARE(right.series[0].x.size(), 16);
        QCOMPARE(right.series[0].y[0], 0.5);
        for (int s = 1; s < 4; ++s) {
            // Rows 0 to 11 alone give points here, at x = 15 - row, so the last one stands at 4;
            // the four older rows are those that PerfYrGreyed greys.
            QCOMPARE(right.series[s].x.size(), 12);
            QCOMPARE(right.series[s].x.last(), 4.0);
        }
        QCOMPARE(right.series[3].y[0], 3.0);
        QCOMPARE(right.labels[15], QString("L0"));
    }
};

ARBELO_TEST(TestPerformance)
#include "tst_performance.moc"
