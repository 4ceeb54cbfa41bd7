// A ratio over a base that makes none (a payout over a loss, debt over an equity below 0)
// is "NMF" and counts in no average or figure resting on it, and a ratio over a base that
// makes one is never lost (a P/E below .05 shows ".0" and is still a P/E): alike on the
// Analysis page, on the printed back page, in the review and the comparison of the saved
// study, and on the Data Graphs page. The expected figures are worked out here from the
// study's lines.

#include "AnalysisTestSupport.h"
#include "../printing/PrintTestSupport.h"

#include "analysis/SSGData.h"
#include "charts/DataGraphs.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "review/ReviewData.h"

#include <QtTest>
#include <cmath>
#include <memory>

using Changes = QMap<int, QString>;
using namespace printtest;

namespace {

QString fmt(double v, const char* mask) { return Format(v, QLatin1String(mask)); }
double lineValue(const QString& text, int n) { return Val(ssg::Parse(text).value(n)); }

// A study opened in a window, shown on its Analysis page, and saved as a save stores it.
struct Study {
    std::unique_ptr<ssWindow> page;
    QStringList saved;
    explicit Study(const QString& text) : page(openDocument(text)) {
        page->TabPanel1()->SetValue(2);
        page->PrepareStoredStudy();
        saved = page->ssgdata;
    }
    // The words of the page on show printed, or of the Analysis page's back page.
    QVector<Word> printed(int tab) {
        PdfFolder folder;
        page->TabPanel1()->SetValue(tab);
        page->_FilePrintPage_Action();
        page->TabPanel1()->SetValue(2);
        return folder.count() == 1 ? pdfWords(folder.newest()) : QVector<Word>();
    }
    // The Data Graphs page with chart `row` chosen, printed with its table.
    QVector<Word> dataGraph(int row) {
        page->TabPanel1()->SetValue(4);
        page->BuildDataGraphChart(row);
        return printed(4);
    }
    QStringList review() const { return review::ReviewRowFor(saved).cells; }
    QStringList comparison() const { return review::ComparisonColumnFor(saved); }
};

// The words printed on the line of the `nth` `phrase`, right of it, left to right.
QStringList rowFrom(const QVector<Word>& words, const QString& phrase, int nth = 0) {
    const auto at = findPhrase(words, phrase, -1, nth);
    if (!at) return {};
    QVector<Word> row;
    for (const Word& w : words)
        if (w.page == at->page && qAbs(baselineOf(w) - baselineOf(*at)) < 1.5 && w.xMin > at->xMax) row << w;
    std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
    QStringList texts;
    for (const Word& w : row) texts << w.text;
    return texts;
}

// The figure the Data Graphs table prints under one of its column headings (a year, or
// "5 Year Average"): the first word below it within its width.
QString tableFigure(const QVector<Word>& words, const QString& heading) {
    const auto row = findPhrase(words, QStringLiteral("5 Year Average"));
    if (!row) return QStringLiteral("(no table)");
    std::optional<Word> at;
    for (int nth = 0; !at; ++nth) {
        const auto w = findPhrase(words, heading, row->page, nth);
        if (!w) return QStringLiteral("(no heading)");
        if (qAbs(baselineOf(*w) - baselineOf(*row)) < 1.5) at = w;
    }
    std::optional<Word> best;
    for (const Word& w : words)
        if (w.page == at->page && w.yMin > at->yMax && w.xMin > at->xMin - 2 && w.xMax < at->xMax + 2 &&
            (!best || w.yMin < best->yMin))
            best = w;
    return best ? best->text : QString();
}

} // namespace

class TestRatioBases : public QObject {
    Q_OBJECT
    TestAppScope m_scope;

private slots:
    void initTestCase() { m_scope.begin(); }
    void cleanupTestCase() { m_scope.end(); }

    // A dividend paid in a year of a loss (or of no earnings) has no payout: "NMF" in its
    // row, and the average payout, the five-year yield, the average yield and the returns
    // rest on the payouts of the other years, wherever they show.
    void payoutOverALoss_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<int>("row");   // the section 3 row of the year without a payout
        QTest::newRow("a loss in the year before last") << Changes{{79, "-0.10"}} << 3;
        QTest::newRow("a loss in the first of the five years") << Changes{{76, "-1.24"}} << 0;
        QTest::newRow("no earnings, a dividend paid") << Changes{{77, "0"}} << 1;
    }
    void payoutOverALoss() {
        QFETCH(Changes, changes);
        QFETCH(int, row);
        changes[148] = QString();   // the page's own average payout
        const QString text = fixture("steady-grower.ssg", changes);
        // The payouts of the years with earnings, in percent.
        double sum = 0;
        int n = 0;
        for (int j = 0; j < 5; ++j) {
            const double eps = lineValue(text, 80 - j), div = lineValue(text, 90 - j);
            if (eps > 0) {
                sum += div / eps * 100;
                ++n;
            }
        }
        const QString payout = fmt(sum / n, "#.0");

        Study s(text);
        ssWindow& w = *s.page;
        QCOMPARE(w.ssGrid()->Cell(row, 7), QStringLiteral("NMF"));
        QCOMPARE(w.stAvePayout()->Text(), payout);
        QCOMPARE(w.efAvePayout()->Text(), payout);
        QVERIFY2(w.st5YrYield()->Text().contains(" * " + payout + ")/"), qPrintable(w.st5YrYield()->Text()));
        const double peAvg = (Val(w.efAveHighPE()->Text()) + Val(w.efAveLowPE()->Text())) / 2;
        QCOMPARE(w.stAveYield()->Text(), fmt(Val(payout) / peAvg, "-#.0") + "%");
        const double H = Val(w.efHighPrice()->Text()), E = Val(w.efProjEPS()->Text()), P = Val(w.efCurrentPrice()->Text());
        const double highYield = Val(payout) * E / H;
        QCOMPARE(w.stAveYield1()->Text(), fmt(highYield, "-#.0") + "%");
        const QString ret = fmt(highYield + (std::pow(H / P, 0.2) - 1) * 100, "-#.0");
        QCOMPARE(w.stReturn()->Text(), ret + "%");
        QCOMPARE(s.saved[197], ret);

        // On paper: the year's row as the page shows it ("NMF" for its payout), and the
        // average payout.
        const QVector<Word> back = s.printed(2);
        QStringList shown, printed;
        for (int c = 1; c <= 8; ++c)
            if (!w.ssGrid()->Cell(row, c).trimmed().isEmpty()) shown << w.ssGrid()->Cell(row, c);
        // The year heads a column of section 2 as well: its row is the one with the year's EPS.
        for (int nth = 0; nth < 3 && !printed.contains(w.ssGrid()->Cell(row, 3)); ++nth)
            printed = rowFrom(back, w.ssGrid()->Cell(row, 0), nth);
        QCOMPARE(printed, shown);
        QVERIFY2(rowFrom(back, "AVE").contains(payout), qPrintable(rowFrom(back, "AVE").join(' ')));
        QVERIFY(findPhrase(back, w.st5YrYield()->Text()));

        // The comparison's payout (26) and return (23), the review's return.
        const QStringList car = s.comparison();
        QCOMPARE(car[38], payout);
        QCOMPARE(car[33], ret + "%");
        QCOMPARE(s.review()[15], "  " + ret);
    }

    // Debt over an equity of 0 or below is no ratio, whatever the sign of the debt: "NMF" in
    // section 2 and on paper, "NA" in the Data Graphs table, no point on its chart, and out
    // of the average and the trend.
    void debtOverNoEquity_data() {
        QTest::addColumn<Changes>("changes");
        QTest::newRow("a negative debt over a negative equity") << Changes{{70, "-2.00"}, {174, "-50"}};
        QTest::newRow("a debt over a negative equity") << Changes{{70, "-2.00"}};
    }
    void debtOverNoEquity() {
        QFETCH(Changes, changes);
        const QString text = fixture("steady-grower.ssg", changes);
        // The ratios of the four other latest years, as the page shows them and in full.
        double shownSum = 0, fullSum = 0;
        for (int i = 5; i < 9; ++i) {
            const double ratio = lineValue(text, 165 + i) * 100 / (lineValue(text, 61 + i) * lineValue(text, 175 + i));
            shownSum += Val(fmt(ratio, "-#.0"));
            fullSum += ratio;
        }
        Study s(text);
        ListBox* s2 = s.page->lbSection2();
        QCOMPARE(s2->Cell(2, 9), QStringLiteral("NMF"));
        QCOMPARE(s2->Cell(2, 10), fmt(shownSum / 4, "-#.0"));
        QCOMPARE(s2->Cell(2, 11), QString());

        // On paper as on the page: the row's years and average, left to right.
        QStringList shown;
        for (int c = 0; c <= 11; ++c)
            if (!s2->Cell(2, c).trimmed().isEmpty()) shown << s2->Cell(2, c);
        QCOMPARE(rowFrom(s.printed(2), "% Debt to Equity"), shown);

        const QVector<Word> graph = s.dataGraph(3);
        QCOMPARE(tableFigure(graph, s.page->ssGrid()->Cell(4, 0)), QStringLiteral("NA"));
        QCOMPARE(tableFigure(graph, "5 Year Average"), fmt(fullSum / 4, "-#.00"));
        const DataGraphChart chart = s.page->StudyDataGraph(3);
        QCOMPARE(chart.series[0].points.size(), 9);
        for (const QPointF& p : chart.series[0].points) QVERIFY(p.y() > 0);
    }

    // A P/E below .05 shows ".0" and is a P/E all the same: the relative value and the PEG
    // ratio read off its label are .0, not "NMF", on the page, on paper and in the review;
    // the page's projected relative value rests on the projected P/E itself, and so does the
    // comparison's PEG.
    void peBelowATwentieth() {
        const QString text = fixture("steady-grower.ssg", {{91, "0.05"}, {214, "0.70"}, {215, "0.70"}, {216, "0.75"},
                                                           {217, "0.75"}});
        Study s(text);
        ssWindow& w = *s.page;
        const double g = Val(w.EstEPSGrowth()->Text()), avePE = Val(w.stAvePE()->Text());
        QVERIFY(g > 0 && avePE > 0);
        QCOMPARE(w.stCurrentPE()->Text(), QStringLiteral(".0"));
        const QString rv = "Relative Value = .0%";
        const QString peg = "PEG Ratio = .00";
        QCOMPARE(w.stRelValue()->Text(), rv);
        QCOMPARE(w.stPEG()->Text(), peg);
        const double projPE = 0.05 / (2.90 * (1 + g / 100));
        QCOMPARE(w.stProjRV()->Text(), "Proj Rel Value = " + fmt(projPE * 100 / avePE, "#.0") + "%");

        const QVector<Word> back = s.printed(2);
        for (const QString& phrase : {rv, peg, w.stProjRV()->Text()})
            QVERIFY2(findPhrase(back, phrase), qPrintable(phrase));

        // The review's P/E, the projected one, shows .0 as well, and so do its relative value
        // and PEG; the comparison's PEG (over the analysts' growth in percent).
        const QStringList review = s.review();
        QCOMPARE(review[8], " .0");
        QCOMPARE(review[10], ".0");
        QCOMPARE(review[13], "  .0");
        const QStringList car = s.comparison();
        QCOMPARE(car[40], fmt(projPE / (Val(s.saved[229]) * 100), "-#.0"));
    }

    // A year whose P/E is below .05 shows ".0" in section 3 and counts in its average as the
    // P/E it shows, as every other year shown does; the review and the comparison show the
    // page's averages, and the field of an average of all five years is black.
    void yearPEBelowATwentieth_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<int>("row");   // the section 3 row of the year
        QTest::newRow("both P/Es of the year before last")
            << Changes{{9, "0.05"}, {19, "0.04"}, {79, "2.90"}} << 3;
        QTest::newRow("the low P/E of the first of the five years") << Changes{{16, "0.05"}} << 0;
        QTest::newRow("the high P/E of the latest year") << Changes{{10, "0.10"}, {20, "0.08"}, {80, "2.90"}} << 4;
    }
    void yearPEBelowATwentieth() {
        QFETCH(Changes, changes);
        QFETCH(int, row);
        changes[111] = changes[112] = QString();   // the page's own averages
        const QString text = fixture("steady-grower.ssg", changes);
        // Each average over the five years' P/Es as the table shows them, to one decimal.
        double average[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            for (int j = 0; j < 5; ++j)
                average[k] += Val(fmt(lineValue(text, 10 * k + 10 - j) / lineValue(text, 80 - j), "-#.0"));
            average[k] /= 5;
        }
        Study s(text);
        ssWindow& w = *s.page;
        QVERIFY(w.ssGrid()->Cell(row, 4) == ".0" || w.ssGrid()->Cell(row, 5) == ".0");
        const QString shown[2] = {w.stAveHighPE()->Text(), w.stAveLowPE()->Text()};
        for (int k = 0; k < 2; ++k)
            QVERIFY2(qAbs(Val(shown[k]) - average[k]) < 0.051,
                     qPrintable(QStringLiteral("%1: %2 where %3").arg(k).arg(shown[k]).arg(average[k])));
        QCOMPARE(w.efAveHighPE()->Text(), shown[0]);
        QCOMPARE(w.efAveLowPE()->Text(), shown[1]);
        QCOMPARE(ColorToRGB(w.efAveHighPE()->TextColor()), quint32(0));
        const QString mean = fmt((Val(shown[0]) + Val(shown[1])) / 2, "-#.0");
        QCOMPARE(w.stAvePE()->Text(), mean);

        // On paper, in the review and in the comparison: the page's averages.
        QVERIFY2(rowFrom(s.printed(2), "AVE").contains(shown[0]), qPrintable(rowFrom(s.printed(2), "AVE").join(' ')));
        QCOMPARE(s.review()[11], "High: " + shown[0] + "\r Ave: " + mean + "\r Low: " + shown[1]);
        const QStringList car = s.comparison();
        QCOMPARE(car[19], fmt(Val(shown[0]), "-#.00"));
        QCOMPARE(car[21], fmt(Val(shown[1]), "-#.00"));
    }


    // The comparison's current P/E (16) is the projected P/E the Analysis page shows, in the
    // comparison's two decimals: ".0" below .05, "NMF" over a projected loss, none without a
    // price to work from. The review shows it as the page does, and "NMF" for the relative
    // value and the PEG resting on it where the page shows "NMF" for them; so does the
    // comparison's PEG (28) over a projected loss.
    void projectedPEAsThePageShowsIt_data() {
        QTest::addColumn<Changes>("changes");
        QTest::newRow("a study as it is") << Changes{};
        QTest::newRow("a P/E below .05") << Changes{{91, "0.05"}};
        QTest::newRow("a projected loss")
            << Changes{{214, "-0.70"}, {215, "-0.70"}, {216, "-0.75"}, {217, "-0.75"}};
        QTest::newRow("a price of 0") << Changes{{91, "0"}};
        QTest::newRow("a price below 0") << Changes{{91, "-5"}};
    }
    void projectedPEAsThePageShowsIt() {
        QFETCH(Changes, changes);
        Study s(fixture("steady-grower.ssg", changes));
        const QString label = s.page->stprojratio()->Text();
        const qsizetype open = label.indexOf('['), close = label.indexOf(']');
        const QString shown = open < 0 ? QString() : label.mid(open + 1, close - open - 1).trimmed();
        const QStringList car = s.comparison();
        const QString row = car[24];
        QCOMPARE(HasFigure(shown) ? fmt(Val(row), "-#.0") : row, shown);
        if (shown == "NMF")   // the comparison's PEG (28) rests on it too
            QCOMPARE(car[40], QString("NMF"));
        const QStringList review = s.review();
        QCOMPARE(review[8].trimmed(), shown);
        const bool nmfRV = s.page->stProjRV()->Text().endsWith("NMF"), nmfPEG = s.page->stProjPEG()->Text().endsWith("NMF");
        QCOMPARE(review[10] == "NMF", nmfRV);
        QCOMPARE(review[13].trimmed() == "NMF", nmfPEG);
        if (nmfRV)   // no figure to fail the rule: as black as the name
            QCOMPARE(review::ReviewCellColor(review, 10), review::ReviewCellColor(review, 1));
    }

    // The five-year averages of the comparison and of the Data Graphs page leave out the
    // years the Analysis page leaves out of its own.
    void averagesLeaveOutOmittedYears_data() {
        QTest::addColumn<Changes>("changes");
        QTest::newRow("year before last omitted") << Changes{{122, "1"}, {49, "100.00"}, {69, "30.00"}};
        QTest::newRow("none omitted") << Changes{};
    }
    void averagesLeaveOutOmittedYears() {
        QFETCH(Changes, changes);
        Study s(fixture("steady-grower.ssg", changes));
        ListBox* s2 = s.page->lbSection2();
        const QStringList car = s.comparison();
        // Pretax margin (5) and return on equity (6), in hundredths; the page in tenths.
        for (const auto& [row, carRow, chart] : {std::tuple{0, 8, 1}, std::tuple{1, 9, 0}}) {
            const QString page = s2->Cell(row, 10);
            const QString message = QStringLiteral("row %1: the page %2, the comparison %3").arg(row).arg(page, car[carRow]);
            QVERIFY2(qAbs(Val(car[carRow]) - Val(page)) < 0.051, qPrintable(message));
            // The table's average under the chart, printed.
            const QString table = tableFigure(s.dataGraph(chart), "5 Year Average");
            QVERIFY2(qAbs(Val(table) - Val(page)) < 0.051,
                     qPrintable(QStringLiteral("chart %1: %2, the page %3").arg(chart).arg(table, page)));
        }
    }
};

ARBELO_TEST(TestRatioBases)
#include "tst_ratiobases.moc"
