// The printed back page (sections 2 to 5 and the footer), the company data report and the
// performance report of a fixture, read back from the PDF or drawn at 72 dpi.

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"

#include "analysis/ARBtoolbar.h"
#include "analysis/ssWindow.h"
#include "charts/GraphCanvas.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QAction>
#include <QtTest>
#include <memory>
#include <tuple>

using namespace printtest;
using Lines = QMap<int, QString>;

class tst_BackPage : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    std::unique_ptr<ssWindow> w;

    void load(const char* name) {
        QVERIFY(loadEvaluated(w.get(), name));
        w->GraphData();
        w->TextHasChanged = false;
    }

    // File > Print on the page shown; the words of the one PDF it writes.
    QVector<Word> printPage(int page) {
        PdfFolder folder;
        w->TabPanel1()->SetValue(page);
        w->_FilePrintPage_Action();
        if (folder.count() != 1) return {};
        return pdfWords(folder.newest());
    }

    static bool near(double a, double b) { return qAbs(a - b) < 1.5; }

    // The words printed on the line that `phrase` starts, from its start up to `width`
    // points on, left to right, one blank between them; empty when the phrase is not there.
    static QString lineFrom(const QVector<Word>& words, const QString& phrase, double width = 1e9) {
        const auto at = findPhrase(words, phrase);
        if (!at) return QString();
        QVector<Word> line;
        for (const Word& word : words)
            if (word.page == at->page && qAbs(word.yMax - at->yMax) < 1.0 && word.xMin > at->xMin - 0.5 &&
                word.xMin < at->xMin + width)
                line << word;
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
        QStringList texts;
        for (const Word& word : line) texts << word.text;
        return texts.join(u' ');
    }

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() { w = std::make_unique<ssWindow>(); }
    void cleanup() { w.reset(); }

    // Sections 2 to 5 print the recomputed figures at their places, and the footer names
    // the form's date and the preparer.
    void sectionsAndFooter() {
        load("steady-grower.ssg");
        w->efPreparer()->SetText("Lee Ray");
        const QVector<Word> words = printPage(2);
        QVERIFY(!words.isEmpty());

        const auto s2 = findPhrase(words, "2 EVALUATING MANAGEMENT");
        QVERIFY(s2);
        QVERIFY(near(s2->xMin, kMargin + 35));
        // Section 2: the latest year's pretax margin under its column (right edge 155 + 32 x 9,
        // its width measured at 8 points and drawn at 9).
        ListBox* s2grid = w->lbSection2();
        const QString margin = s2grid->Cell(0, 9);
        QVERIFY(!margin.isEmpty());
        bool found = false;
        for (const Word& word : words)
            if (word.text == margin && near(baselineOf(word), kMargin + 87) &&
                near(word.xMin, kMargin + 155 + 32 * 9 - int((word.xMax - word.xMin) * 8 / 9)))
                found = true;
        QVERIFY2(found, qPrintable(margin));
        QVERIFY(findPhrase(words, w->salesarrow));

        // Section 3: five years, the latest in the bottom row, and the totals.
        const auto year = findPhraseAt(words, w->ssGrid()->Cell(4, 0), kMargin + 140 + 58 + 5 * 11);
        QVERIFY(year);
        QVERIFY(near(year->xMin, kMargin + 45));
        const auto total = findPhrase(words, "TOTAL " + w->stTotalHigh()->Text());
        QVERIFY(total);
        QVERIFY(near(total->xMax, kMargin + 35 + 88));

        // Section 4: the zone rows and the recommendation.
        const QString buyBound = "$" + w->efLowPrice()->Text();
        QVERIFY(findPhrase(words, buyBound));
        QVERIFY(findPhrase(words, w->stRecommendation()->Text()));

        // Section 5: values right-aligned on 500 and 550.
        const auto par = findPhrase(words, w->stPAR()->Text());
        QVERIFY(par);
        QVERIFY(near(par->xMax, kMargin + 500));
        QVERIFY(near(baselineOf(*par), kMargin + 687));
        const auto ret = findPhrase(words, w->stReturn()->Text().trimmed());
        QVERIFY(ret);
        QVERIFY(qAbs(ret->xMax - (kMargin + 550)) < 4);

        const auto footer = findPhrase(words, "Printed: " + w->stDate()->Text());
        QVERIFY(footer);
        QVERIFY(near(footer->xMin, kMargin + 35));
        QVERIFY(near(baselineOf(*footer), kMargin + 729));
        QVERIFY(findPhrase(words, "Prepared by: Lee Ray Using The Arbelo by Velko Software"));
    }

    // A window in weighted mode prints the weighted averages beside "(w)", and stays in
    // weighted mode with its fields red; in plain mode a user's average high P/E from
    // line 111 comes back into the field in red.
    void weightedModeKept() {
        load("steady-grower.ssg");
        w->_WeightedEPS_Action();
        QVERIFY(w->WeightedPEmode);
        const QString high = w->stAveHighPE()->Text();
        const QVector<Word> words = printPage(2);
        QVERIFY(w->WeightedPEmode);
        QCOMPARE(w->stAveHighPE()->Text(), high);
        QCOMPARE(ColorToRGB(w->efAveHighPE()->TextColor()), quint32(0xFF0000));
        const auto marked = findPhrase(words, "(w) " + high);
        QVERIFY2(marked, qPrintable(high));
        QVERIFY(near(marked->xMax, kMargin + 35 + 265));

        w->_WeightedEPS_Action();
        QVERIFY(!w->WeightedPEmode);
        w->ssgdata[111] = "31.5";
        const QVector<Word> plain = printPage(2);
        QCOMPARE(w->efAveHighPE()->Text(), QString("31.5"));
        QCOMPARE(ColorToRGB(w->efAveHighPE()->TextColor()), quint32(0xFF0000));
        QVERIFY(w->highpechange);
        for (const Word& word : plain) QVERIFY(word.text != "(w)");
    }

    // A projected EPS the user has typed, not yet entered, when the graph has no projection
    // to put in its place: printing enters it, so the paper and the page carry it and the
    // high price that follows from it.
    void typedProjectedEpsKept() {
        load("steady-grower.ssg");
        w->show();
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        w->TabPanel1()->SetValue(1);
        typeInto(w->EstEPSGrowth(), "");
        w->TabPanel1()->SetValue(2);
        TextField* eps = w->efProjEPS();
        eps->setFocus();
        QTRY_VERIFY(eps->hasFocus());
        typeInto(eps, "3.50");
        PdfFolder folder;
        w->_FilePrintPage_Action();
        QCOMPARE(folder.count(), 1);
        const QVector<Word> words = pdfWords(folder.newest());
        QCOMPARE(eps->Text(), QString("3.50"));
        const QString high = Format(Val(w->efAveHighPE()->Text()) * 3.5, "#.0");
        QCOMPARE(w->efHighPrice()->Text(), high);
        QVERIFY(findPhraseAt(words, "Earnings/Share 3.50", kMargin + 368));
        QVERIFY(findPhraseAt(words, "$ " + high, kMargin + 368));
    }

    // The back page carries the figures the Analysis page shows for the study, also when it
    // is printed straight after opening, before the page was ever shown: the forecast and
    // low rows, the ratio and the returns read as the page then shows them.
    void backPageCarriesPageFigures_data() {
        QTest::addColumn<QString>("study");
        QTest::addColumn<QStringList>("lines");   // "line=text" replaced in the study
        QTest::newRow("steady grower") << "steady-grower.ssg" << QStringList{};
        QTest::newRow("textbook") << "textbook.ssg" << QStringList{};
        QTest::newRow("user's P/Es to two decimals") << "steady-grower.ssg" << QStringList{"111=25.25", "112=11.25"};
    }
    void backPageCarriesPageFigures() {
        QFETCH(QString, study);
        QFETCH(QStringList, lines);
        QMap<int, QString> replaced;
        for (const QString& l : lines) replaced[l.section('=', 0, 0).toInt()] = l.section('=', 1);
        w->ParseSSGdata(fixture(study.toLatin1().constData(), replaced));
        w->LoadSSG();
        PdfFolder folder;
        w->PrintBackPage();
        QCOMPARE(folder.count(), 1);
        const QVector<Word> words = pdfWords(folder.newest());

        w->TabPanel1()->SetValue(2);
        // Each text of the page's fields, and the line's baseline on paper.
        const QVector<QPair<QString, int>> shown = {
            {"Ave High PE " + w->efAveHighPE()->Text() + " X Estimated High Earnings/Share " + w->efProjEPS()->Text(), 368},
            {"$ " + w->efHighPrice()->Text(), 368},
            {w->stLowAvePE()->Text() + " " + w->efAveLowPE()->Text() + " X Estimated Low Earnings/Share " +
                 w->efLowEPS()->Text(), 399},
            {"$ " + w->efCalcLow()->Text(), 399},
            {w->stUpDown()->Text(), 558},
            {w->stPAR()->Text(), 687},
            {w->stReturn()->Text(), 687},
        };
        for (const auto& [phrase, y] : shown)
            if (!phrase.isEmpty()) QVERIFY2(findPhraseAt(words, phrase, kMargin + y), qPrintable(phrase));
    }

    // A return on equity over a negative book value, in a loss year (-2.00 over -1.17) and in
    // the latest, a profit year (2.15 over -0.60), and a P/E over a loss in the trailing four
    // quarters are no ratios: "NMF" on the Analysis page and on paper, the five-year average
    // of the other years, and nothing resting on them (the trend, the sustainable growth,
    // the relative value, the PEG ratios).
    void ratiosOverANegativeBaseShowNMF() {
        QVERIFY(loadEvaluated(w.get(), "steady-grower.ssg",
                              {{68, "-1.17"}, {78, "-2.00"}, {70, "-0.60"}, {80, "2.15"}, {214, "-0.10"},
                               {215, "-0.10"}, {216, "-0.10"}, {217, "-0.08"}}));
        w->TabPanel1()->SetValue(2);
        ListBox* s2 = w->lbSection2();
        QCOMPARE(s2->Cell(1, 7), QString("NMF"));
        QCOMPARE(s2->Cell(1, 9), QString("NMF"));
        double sum = 0;
        for (const auto& [column, eps, book] : {std::tuple{5, 1.71, 18.22}, {6, 1.92, 19.68}, {8, 2.43, 22.95}}) {
            QCOMPARE(s2->Cell(1, column), Format(eps * 100 / book, "-#.0"));
            sum += Val(s2->Cell(1, column));
        }
        QCOMPARE(s2->Cell(1, 10), Format(sum / 3, "-#.0"));
        QCOMPARE(s2->Cell(1, 11), QString());
        QCOMPARE(w->capitalarrow, QString());
        QCOMPARE(w->stSusGrowth()->Text(), QString("Sustainable Growth = NMF"));
        QCOMPARE(w->stCurrentPE()->Text(), QString("NMF"));
        QCOMPARE(w->stRelValue()->Text(), QString("Relative Value = NMF"));
        QCOMPARE(w->stPEG()->Text(), QString("PEG Ratio = NMF"));
        QCOMPARE(w->stProjPEG()->Text(), QString("Proj PEG = NMF"));

        // On paper as on the page: the return row's years and average, left to right.
        const QVector<Word> words = printPage(2);
        QVector<Word> printed;
        for (const Word& word : words)
            if (word.page == 0 && near(baselineOf(word), kMargin + 108) && word.xMin > kMargin + 129) printed << word;
        std::sort(printed.begin(), printed.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
        QStringList row, shown;
        for (const Word& word : printed) row << word.text;
        for (int c = 0; c <= 10; ++c)
            if (!s2->Cell(1, c).trimmed().isEmpty()) shown << s2->Cell(1, c);
        QCOMPARE(row, shown);
        for (const QString& phrase : {QString("Current Price Earnings Ratio: NMF"), QString("Relative Value = NMF"),
                                      QString("PEG Ratio = NMF"), QString("Proj PEG = NMF")})
            QVERIFY2(findPhrase(words, phrase), qPrintable(phrase));
    }

    // The company data report carries the figures the Analysis page shows, also when it is
    // printed straight after the study is opened, before the page was ever computed.
    void companyReportFigures_data() {
        QTest::addColumn<QString>("study");
        QTest::newRow("steady grower") << "steady-grower.ssg";
        QTest::newRow("june loss") << "june-loss.ssg";
    }
    void companyReportFigures() {
        QFETCH(QString, study);
        w->ParseSSGdata(fixture(study.toLatin1().constData()));
        w->LoadSSG();
        PdfFolder folder;
        w->PrintCompanyData();
        QCOMPARE(folder.count(), 1);
        const QVector<Word> words = pdfWords(folder.newest());

        w->TabPanel1()->SetValue(2);
        // A study without a selected low price has no zones on the page, and prints no part
        // of one.
        const bool zoned = !w->efLowPrice()->Text().isEmpty();
        const QString low = zoned ? w->efLowPrice()->Text() : QString();
        const QString buy = zoned ? Format(w->BuyZone, "#.00") : QString();
        const QString hold = zoned ? Format(w->HoldZone, "#.00") : QString();
        const QString high = zoned ? w->efHighPrice()->Text() : QString();
        const QStringList shown = {
            "Buy Zone = $" + low + " to $" + buy,
            "Hold Zone = $" + buy + " to $" + hold,
            "Sell Zone = $" + hold + " to $" + high,
            "Up/Down Ratio = " + w->stUpDown()->Text() + " to 1",
            "Current PE Ratio = " + w->stCurrentPE()->Text(),
            "Annual Appreciation = " + w->stAppreciation()->Text(),
            "Compounded Annual Return = " + w->stReturn()->Text(),
        };
        for (const QString& line : shown) QVERIFY2(findPhrase(words, line), qPrintable(line));
        // A result the page has (a label that does not show its caption instead) prints as
        // the page shows it; a caption standing in for a result does not print.
        static const QStringList captions = {"Recommendation", "Relative Value", "Projected RV", "PEG Ratio",
                                             "PEG Proj Ratio"};
        for (const Label* l : {w->stprojratio(), w->stRecommendation(), w->stRelValue(), w->stProjRV(), w->stPEG(),
                               w->stProjPEG()}) {
            if (l->Text().isEmpty()) continue;   // nothing on the page, nothing on paper
            if (captions.contains(l->Text())) QVERIFY2(!findPhrase(words, l->Text()), qPrintable(l->Text()));
            else QVERIFY2(findPhrase(words, l->Text()), qPrintable(l->Text()));
        }
    }

    // A study without a selected low price has no zones on the Analysis page; the back
    // page and the company data report print none either (no zone from $.00).
    void noZonesWithoutALowPrice() {
        w->ParseSSGdata(fixture("steady-grower.ssg"));
        w->ssgdata[110].clear();
        w->LoadSSG();
        QVERIFY(w->efLowPrice()->Text().isEmpty());
        PdfFolder folder;
        w->PrintCompanyData();
        QCOMPARE(folder.count(), 1);
        QVector<Word> words = pdfWords(folder.newest());
        QVERIFY(findPhrase(words, "Buy Zone ="));
        words += printPage(2);
        QVERIFY(findPhrase(words, "Lower 1/4 ="));
        for (const Word& word : words) QVERIFY2(!word.text.contains(".00") || !word.text.startsWith('$'), qPrintable(word.text));
    }

    // The zones print as the Analysis page shows them: whole, or none at all where the page
    // has none (no forecast high, no selected low, a low above the high), never a bound
    // without its other end. A price of 0 or below takes nothing from the zones, only the
    // verdict.
    void zonesPrintWholeOrNotAtAll_data() {
        QTest::addColumn<Lines>("lines");   // replaced in the steady grower
        QTest::addColumn<bool>("zoned");
        QTest::newRow("forecast high and low") << Lines{} << true;
        QTest::newRow("no forecast high") << Lines{{126, ""}, {141, ""}, {150, ""}} << false;
        QTest::newRow("no selected low") << Lines{{110, ""}} << false;
        QTest::newRow("a selected low above the high") << Lines{{110, "300"}} << false;
        QTest::newRow("neither") << Lines{{110, ""}, {126, ""}, {141, ""}, {150, ""}} << false;
        QTest::newRow("a price of 0") << Lines{{91, "0"}} << true;
        QTest::newRow("a price below 0") << Lines{{91, "-5"}} << true;
    }
    void zonesPrintWholeOrNotAtAll() {
        QFETCH(Lines, lines);
        QFETCH(bool, zoned);
        w->ParseSSGdata(fixture("steady-grower.ssg", lines));
        w->LoadSSG();
        PdfFolder folder;
        w->PrintCompanyData();
        QCOMPARE(folder.count(), 1);
        const QVector<Word> report = pdfWords(folder.newest());
        const QVector<Word> back = printPage(2);

        // What the page shows: its zone lines, or their blank form.
        QCOMPARE(w->stBuyZone()->Text() == QStringLiteral("Buy Zone= $________"), !zoned);
        const QStringList b = zoned ? QStringList{w->efLowPrice()->Text(), Format(w->BuyZone, "#.00"),
                                                  Format(w->HoldZone, "#.00"), w->efHighPrice()->Text()}
                                    : QStringList{"", "", "", ""};
        QCOMPARE(lineFrom(report, "Buy Zone ="), "Buy Zone = $" + b[0] + " to $" + b[1]);
        QCOMPARE(lineFrom(report, "Hold Zone ="), "Hold Zone = $" + b[1] + " to $" + b[2]);
        QCOMPARE(lineFrom(report, "Sell Zone ="), "Sell Zone = $" + b[2] + " to $" + b[3]);
        const bool quarters = !w->stZoningType()->Text().isEmpty();   // the 25/50/25 rule
        const QString lower = quarters ? "Lower 1/4 =" : "Lower 1/3 =", center = quarters ? "Center 1/2 =" : "Center 1/3 =",
                      upper = quarters ? "Upper 1/4 =" : "Upper 1/3 =";
        // The zone rows end before the zoning rule's name at x 450.
        QCOMPARE(lineFrom(back, lower, 300), lower + " $" + b[0] + " To $" + b[1] + " (Buy)");
        QCOMPARE(lineFrom(back, center, 300), center + " $" + b[1] + " To $" + b[2] + " (Hold)");
        QCOMPARE(lineFrom(back, upper, 300), upper + " $" + b[2] + " To $" + b[3] + " (Sell)");
    }

    // Figures that could not be worked out are not printed as made-up ones: without four
    // quarters there is no PEG ratio (no .00) on the page, and an empty study's range
    // sentence speaks of a quarter of the range under 25/50/25 zoning.
    void noMadeUpFiguresOnPaper() {
        QVERIFY(loadEvaluated(w.get(), "steady-grower.ssg"));
        QVERIFY(findPhrase(printPage(2), "PEG Ratio ="));
        w = std::make_unique<ssWindow>();
        QVERIFY(loadEvaluated(w.get(), "steady-grower.ssg", {{214, ""}, {215, ""}, {216, ""}, {217, ""}}));
        QVector<Word> words = printPage(2);
        QVERIFY(findPhrase(words, "2 EVALUATING MANAGEMENT"));
        for (const Word& word : words) QVERIFY2(!word.text.contains("PEG"), qPrintable(word.text));

        w = std::make_unique<ssWindow>();
        QCOMPARE(w->stZoningType()->Text(), QStringLiteral("25%/50%/25% Zoning"));
        words = printPage(2);
        QVERIFY(findPhrase(words, "1/4 of Range ="));
        QVERIFY(!findPhrase(words, "1/3 of Range ="));
    }

    // A study that lacks a figure's inputs prints no made-up zero in its place: no price,
    // no growth estimate, no latest EPS or 52-week high leaves no .0, .00, .0% or [.0] on
    // the back page, printed straight after opening.
    void noZeroForMissingInputs_data() {
        QTest::addColumn<QStringList>("lines");   // emptied in the steady grower
        QTest::newRow("no price") << QStringList{"91"};
        QTest::newRow("no growth estimate") << QStringList{"126"};
        QTest::newRow("no latest EPS") << QStringList{"80", "124"};
        QTest::newRow("no 52-week high") << QStringList{"96"};
    }
    void noZeroForMissingInputs() {
        QFETCH(QStringList, lines);
        QMap<int, QString> emptied;
        for (const QString& l : lines) emptied[l.toInt()] = QString();
        w->ParseSSGdata(fixture("steady-grower.ssg", emptied));
        w->LoadSSG();
        PdfFolder folder;
        w->PrintBackPage();
        QCOMPARE(folder.count(), 1);
        static const QRegularExpression zero(QStringLiteral("^[\\[$=]?0?\\.0+%?\\]?$"));
        QStringList zeros;
        for (const Word& word : pdfWords(folder.newest()))
            if (zero.match(word.text).hasMatch()) zeros << word.text + QStringLiteral(" at ") + QString::number(word.yMin);
        QVERIFY2(zeros.isEmpty(), qPrintable(zeros.join(QStringLiteral(", "))));
    }

    // The Data Graphs chart is drawn on the page itself, its texts real text, and the
    // table stands under its year axis and caption.
    void dataGraphTableUnderAxis() {
        load("steady-grower.ssg");
        w->show();
        w->TabPanel1()->SetValue(4);
        w->ChartListbox_CellClick(w->ChartListbox(), 4, 0, 0, 0);
        PdfFolder folder;
        w->_FilePrintPage_Action();
        const QVector<Word> words = pdfWords(folder.newest());
        const auto title = findPhrase(words, "High and Low PE Ratios");
        QVERIFY(title);
        QVERIFY(title->yMin > kMargin + 75);
        // The chart's caption under its year axis, 4:3 below its top at 75.
        const int w70 = 576 - 70;
        const auto caption = findPhrase(words, "Year");
        QVERIFY(caption);
        QVERIFY(caption->yMax <= kMargin + 75 + int(w70 * 0.75) + 1);
        // The table's first dark pixels come after the caption.
        const QImage img = firstPageImage(folder);
        int tableTop = -1;
        for (int y = int(caption->yMax) + 1; y < img.height() && tableTop < 0; ++y)
            for (int x = 0; x < img.width() && tableTop < 0; ++x)
                if (qGray(img.pixel(x, y)) < 250) tableTop = y;
        QVERIFY(tableTop > 0);
        QVERIFY2(tableTop >= kMargin + 75 + int(w70 * 0.75) + 10 - 1, qPrintable(QString::number(tableTop)));
    }

    // The data graph is placed by the chart's width on screen but kept on the page: a chart
    // 630 wide on a page 576 wide would start at 123 and end past the right edge.
    void dataGraphOnPage() {
        load("steady-grower.ssg");
        w->TabPanel1()->SetValue(4);
        w->BuildDataGraphChart(0);
        GraphCanvas* canvas = w->GraphCanvas1();
        canvas->resize(630, 400);
        canvas->grab();
        QCOMPARE(canvas->getPicture().width(), 630);
        PdfFolder folder;
        w->_FilePrintPage_Action();
        const QImage img = firstPageImage(folder);
        QVERIFY(!img.isNull());
        int left = img.width();
        for (int y = int(kMargin) + 100; y < int(kMargin) + 400; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) left = std::min(left, x);
        QVERIFY2(left < int(kMargin) + 123, qPrintable(QString::number(left)));
        QVERIFY(left >= int(kMargin) + 70);
    }

    // The toolbar's Print prints what the page on show says: a report, the front page, the
    // back page, the data graph; the Reports and Position pages print nothing.
    void toolbarPrintByPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("company data") << 0 << "ANNUAL DATA";
        QTest::newRow("graph") << 1 << "Recent Quarterly Results";
        QTest::newRow("analysis") << 2 << "2 EVALUATING MANAGEMENT";
        QTest::newRow("performance") << 3 << "Trailing Twelve Months";
        QTest::newRow("data graphs") << 4 << "";
        QTest::newRow("reports") << 5 << "-";
        QTest::newRow("position") << 6 << "-";
    }
    void toolbarPrintByPage() {
        QFETCH(int, page);
        QFETCH(QString, phrase);
        load("steady-grower.ssg");
        w->TabPanel1()->SetValue(page);
        ToolItem* item = w->ARBtoolbar1()->ItemNamed("PrintButton");
        QVERIFY(item);
        PdfFolder folder;
        item->action()->trigger();
        QCOMPARE(folder.count(), phrase == "-" ? 0 : 1);
        if (folder.count() == 1) {
            QCOMPARE(pageCount(folder.newest()), 1);
            if (!phrase.isEmpty()) QVERIFY(findPhrase(pdfWords(folder.newest()), phrase));
        }
    }

    // The company data report: the heading, every annual row at its baseline with the year
    // at x 25 and the sales right-aligned on 407, and five quarter rows.
    void companyDataRows() {
        load("steady-grower.ssg");
        const QVector<Word> words = printPage(0);
        QVERIFY(!words.isEmpty());
        QVERIFY(findPhrase(words, "ANNUAL DATA"));
        ListBox* annual = w->lbAnnualData();
        QVERIFY(annual->ListCount() >= 10);
        for (int i = 0; i < annual->ListCount(); ++i) {
            const double y = kMargin + 130 + 12 * i;
            const auto year = findPhraseAt(words, annual->Cell(i, 0), y);
            QVERIFY2(year, qPrintable(annual->Cell(i, 0)));
            QVERIFY(near(year->xMin, kMargin + 25));
            const auto sales = findPhraseAt(words, annual->Cell(i, 6), y);
            QVERIFY(sales);
            QVERIFY(near(sales->xMax, kMargin + 407));
            const auto tax = findPhraseAt(words, annual->Cell(i, 8), y);
            QVERIFY(tax);
            QVERIFY(near(tax->xMax, kMargin + 538));
        }
        ListBox* q = w->lbQTRdata();
        for (int i = 0; i < 5; ++i) {
            const auto name = findPhraseAt(words, q->Cell(i, 0), kMargin + 330 + 12 * i);
            QVERIFY2(name, qPrintable(q->Cell(i, 0)));
            QVERIFY(near(name->xMax, kMargin + 85));
        }
        const auto price = findPhrase(words, "Current Price: $" + w->efCurrentPrice()->Text());
        QVERIFY(price);
        QVERIFY(near(price->xMax, kMargin + 576 - 30));
    }

    // The performance report is worked out from the study when it prints: a quarter changed
    // since the Performance page was last painted prints its new change, and every change
    // cell prints in the colour of the value it prints (0 or less red, under 10 blue, over
    // 15 green, else black), whatever colour the screen last painted.
    void performanceColours() {
        load("steady-grower.ssg");
        w->show();
        w->TabPanel1()->SetValue(3);
        QVERIFY(arbelotest::waitExposed(w.get()));
        w->grab();
        w->ssgdata[209] = "1";   // the newest quarter's sales, far below the year before's
        Picture page(576, 756);
        PrinterSetup setup;
        w->PrintPerformancePageImage(page.graphics(), setup);
        page.EndDrawing();
        const QImage img = page.Image();
        // Whether the cell's text (right edge, baseline) shows pixels close to the colour.
        auto shows = [&](int edge, int baseline, QColor want) {
            for (int yy = baseline - 9; yy <= baseline + 1; ++yy)
                for (int xx = edge - 30; xx < edge; ++xx) {
                    const QColor c = img.pixelColor(xx, yy);
                    if (qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40 &&
                        qAbs(c.blue() - want.blue()) < 40 && c != QColor(Qt::white))
                        return true;
                }
            return false;
        };
        const QColor red(0xFF, 0, 0), green(0, 0x99, 0), blue(0, 0, 0xFF);
        auto expected = [&](const QString& text) {
            const double v = QString(text).remove('%').toDouble();
            return v <= 0 ? red : v < 10 ? blue : v > 15 ? green : QColor(Qt::black);
        };
        QSet<QRgb> coloursSeen;
        auto check = [&](ListBox* table, int column, int edge, int firstBaseline) {
            for (int row = 0; row < 16; ++row) {
                const QString text = table->Cell(row, column);
                if (text.isEmpty()) continue;
                const QColor want = expected(text);
                coloursSeen << want.rgb();
                const int y = firstBaseline + 10 * row;
                QVERIFY2(shows(edge, y, want), qPrintable(QString("%1 at %2, %3").arg(text).arg(edge).arg(y)));
                for (const QColor& other : {red, green, blue})
                    if (other != want) QVERIFY2(!shows(edge, y, other), qPrintable(text));
            }
        };
        QVERIFY(w->lbQtrPRT()->Cell(0, 2).startsWith('-'));   // the changed quarter's change
        QVERIFY(shows(210, 360, red));
        for (auto [column, edge] : {std::pair{2, 210}, std::pair{5, 360}, std::pair{7, 460}})
            check(w->lbQtrPRT(), column, edge, 360);
        for (auto [column, edge] : {std::pair{4, 360}, std::pair{5, 410}, std::pair{6, 460}})
            check(w->lbYrPRT(), column, edge, 570);
        QVERIFY(coloursSeen.size() >= 3);   // the cases are there to tell apart
        // Amounts stay black.
        QVERIFY(!shows(160, 360, red) && !shows(160, 360, blue));
    }

    // The data graph prints before its page has ever painted its table, and the price chart
    // prints what the window holds; a chart not downloaded yet leaves its place empty.
    void pictures() {
        load("steady-grower.ssg");
        {
            PdfFolder folder;
            w->TabPanel1()->SetValue(4);
            w->_FilePrintPage_Action();
            QCOMPARE(folder.count(), 1);
            QCOMPARE(pageCount(folder.newest()), 1);
        }
        {
            PdfFolder folder;
            w->PrintPriceChart();
            QCOMPARE(folder.count(), 1);
            const QString title = w->efCompanyName()->Text() + "  (" + w->efTickerSymbol()->Text() + ")";
            const auto t = findPhrase(pdfWords(folder.newest()), title);
            QVERIFY(t);
            QVERIFY(qAbs((t->xMin + t->xMax) / 2 - (kMargin + 288)) < 2);
        }
        // A chart picture fills its box on the company data report.
        Picture chart(579, 335);
        chart.graphics().SetForeColor(0x0000FF);
        chart.graphics().FillRect(0, 0, 579, 335);
        chart.EndDrawing();
        auto rendered = [&] {
            PdfFolder folder;
            w->PrintCompanyData();
            return firstPageImage(folder);
        };
        const QImage empty = rendered();
        QVERIFY(!empty.isNull());
        w->Image = chart;
        const QImage filled = rendered();
        const QPoint inBox(int(kMargin) + 270 + 128, int(kMargin) + 270 + 72);
        QCOMPARE(empty.pixelColor(inBox), QColor(Qt::white));
        const QColor c = filled.pixelColor(inBox);
        QVERIFY(c.red() < 10 && c.green() < 10 && c.blue() > 240);
    }
};

ARBELO_TEST(tst_BackPage)
#include "tst_backpage.moc"
