// The printed SSG front page of a fixture, read back from the PDF: title, scale labels,
// year axis, growth figures and panels; degenerate documents print without a crash; the
// print commands' dialogs and page counts.

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"

#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "charts/SSGgraph.h"

#include <QPrinterInfo>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace printtest;

using Lines = QMap<int, QString>;

namespace {

// Sales growing 10 % and EPS 15 % a year from 2014 to 2023.
QMap<int, QString> exactGrowth() {
    QMap<int, QString> lines;
    for (int k = 0; k < 10; ++k) {
        lines[21 + k] = QString::number(1200 * std::pow(1.1, k), 'f', 4);
        lines[71 + k] = QString::number(1.0 * std::pow(1.15, k), 'f', 6);
    }
    return lines;
}

}  // namespace

class tst_FrontPage : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    std::unique_ptr<ssWindow> w;

    void load(const char* name, const QMap<int, QString>& lines = {}) {
        const QString text = fixture(name, lines);
        QVERIFY(!text.isEmpty());
        w->ParseSSGdata(text);
        w->LoadSSG();
        w->GraphData();
        w->TextHasChanged = false;
    }

    // One front page printed to PDF; its words.
    QVector<Word> printFront() {
        PdfFolder folder;
        w->bbPrintReports_Action(w->bbPrintReports());
        [&] { QCOMPARE(folder.count(), 1); }();
        return pdfWords(folder.newest());
    }

private slots:
    void initTestCase() {
        m_appScope.begin();
        app()->PlotCashFlow = false;
    }
    void cleanupTestCase() { m_appScope.end(); }
    void init() { w = std::make_unique<ssWindow>(); }
    void cleanup() {
        w.reset();
        SetDialogHook({});
    }

    // The title is centred on 55 + 0.78 x pageRight / 2 of a Letter page (printable width
    // 576), the decade labels end 7 points left of the axis at their lines, the years stand
    // under their lines, and the growth figures read the fitted rates.
    void frontPageLayout() {
        load("steady-grower.ssg", exactGrowth());
        w->efPreparer()->SetText("Pat Doe");
        const QVector<Word> words = printFront();
        QVERIFY(!words.isEmpty());

        const QString title = w->efCompanyName()->Text() + "  (" + w->efTickerSymbol()->Text() + ")";
        const auto t = findPhrase(words, title);
        QVERIFY2(t, qPrintable(title));
        QVERIFY(qAbs((t->xMin + t->xMax) / 2 - (kMargin + 55 + 0.78 * 556 / 2)) < 2.0);
        QVERIFY(qAbs(baselineOf(*t) - (kMargin + 40)) < 1.5);

        // EPS from 1.00, sales to 2829.5 plotted in hundreds, a loaded document's chart one
        // decade contracted: three decades from 1 to 1K, 499 / 3 points each.
        const QStringList labels = {"1", "10", "100", "1K"};
        for (int c = 0; c < labels.size(); ++c) {
            const double y = c < 3 ? 659 - std::lround(c * 499 / 3.0) + 4 : 160 + 4;
            bool found = false;
            for (const Word& word : words)
                if (word.text == labels[c] && qAbs(word.xMax - (kMargin + 48)) < 1.5 &&
                    qAbs(baselineOf(word) - (kMargin + y)) < 1.5)
                    found = true;
            QVERIFY2(found, qPrintable(labels[c]));
        }

        // Years from 2014 under lines 0, 1, ..., 466 / 14 points apart.
        for (int j : {0, 9, 13}) {
            const QString year = QString::number(2014 + j);
            const auto yw = findPhrase(words, year);
            QVERIFY2(yw, qPrintable(year));
            const double x = 55 + std::lround(j * 466 / 14.0);
            QVERIFY(qAbs((yw->xMin + yw->xMax) / 2 - (kMargin + x)) < 2.0);
            QVERIFY(yw->yMin > kMargin + 659);
        }

        const auto sales = findPhrase(words, "(1) Historical Sales Growth = 10.00%");
        QVERIFY(sales);
        QVERIFY(qAbs(sales->xMin - (kMargin + 70)) < 1.5);
        QVERIFY(qAbs(baselineOf(*sales) - (kMargin + 693)) < 1.5);
        const auto eps = findPhrase(words, "(3) Historical EPS Growth = 15.00%");
        QVERIFY(eps);
        QVERIFY(qAbs(eps->xMin - (kMargin + 300)) < 1.5);

        // The panels and the footer.
        QVERIFY(findPhrase(words, "Recent Quarterly Results"));
        const auto price = findPhrase(words, "Current Price = $118.42");
        QVERIFY(price);
        QVERIFY(qAbs(price->xMin - (kMargin + 70)) < 1.5);
        const auto debt = findPhrase(words, "Debt ($M): " + w->efDebt()->Text());
        QVERIFY(debt);
        QVERIFY(qAbs(debt->xMin - (kMargin + 556 - 240)) < 1.5);
        const auto footer = findPhrase(words, "Prepared by: Pat Doe Using The Arbelo by Velko Software");
        QVERIFY(footer);
        QVERIFY(qAbs(baselineOf(*footer) - (kMargin + 756 - 3)) < 1.5);

        // The labels the page wrote keep the printed texts.
        QCOMPARE(w->HistoricalSales()->Text(), QString("(1) Historical Sales Growth = 10.00%"));
    }

    // An EPS estimate projects from the last fiscal year's EPS; the value printed at the
    // chart's right edge is the projected EPS the window shows, and printing leaves it and
    // the change mark as they were.
    void projectionPrinted() {
        load("steady-grower.ssg", exactGrowth());
        w->ProjectionType = 0;
        w->TabPanel1()->SetValue(2);
        w->TextHasChanged = false;
        const QString title = w->Title();
        const double base = std::pow(1.15, 9);
        const QString text = QString::number(base * std::pow(1.1, 5), 'f', 2);
        QCOMPARE(w->efProjEPS()->Text(), text);
        const QVector<Word> words = printFront();
        QCOMPARE(w->efProjEPS()->Text(), text);
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(w->Title(), title);
        const auto onPage = findPhrase(words, text);
        QVERIFY(onPage);
        QVERIFY(qAbs(onPage->xMax - (kMargin + 521 - 1)) < 1.5);
    }

    // The printed Recent Quarterly Results carry the change of the stored quarters: EPS of
    // .375 over .330 (after a 2-for-1 split) prints .38, .33 and 13.64%, not the 15.15% of
    // the figures as rounded for showing.
    void quarterlyChangeFromStoredFigures() {
        load("rough.ssg");
        const QVector<Word> words = printFront();
        QVERIFY(findPhrase(words, "Recent Quarterly Results", 0));
        QVERIFY(findPhrase(words, "13.64%", 0));
        QVERIFY(!findPhrase(words, "15.15%", 0));
        QVERIFY(findPhrase(words, ".38", 0));
        QVERIFY(findPhrase(words, ".33", 0));
    }

    // Documents that give the graph nothing to stand on still print a page.
    void degenerateDocuments_data() {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("omitted");
        QMap<int, QString> noEps;
        for (int k = 0; k < 10; ++k) noEps[71 + k] = k % 2 ? "-0.50" : "0";
        QTest::newRow("no positive EPS") << noEps << QString();
        QTest::newRow("every year omitted") << QMap<int, QString>() << QString("1111111111");
        QMap<int, QString> oneYear{{95, "0"}};
        QTest::newRow("one year") << oneYear << QString();
        QMap<int, QString> nothing;
        for (int k = 1; k <= 100; ++k) nothing[k] = QString();
        QTest::newRow("empty figures") << nothing << QString();
        QMap<int, QString> farYears{{95, "40"}};
        QTest::newRow("line 95 beyond ten years") << farYears << QString();
    }
    void degenerateDocuments() {
        QFETCH(Lines, lines);
        QFETCH(QString, omitted);
        load("steady-grower.ssg", lines);
        for (int k = 0; k < omitted.size(); ++k) w->DontPlot[k + 1] = omitted[k] == QLatin1Char('1');
        w->EstEPSGrowth()->SetText("12");
        w->EstSalesGrowth()->SetText("-150");
        PdfFolder folder;
        w->_FilePrintBoth_Action();
        QCOMPARE(folder.count(), 1);
        QCOMPARE(pageCount(folder.newest()), 2);
        const QVector<Word> words = pdfWords(folder.newest());
        QVERIFY(findPhrase(words, "Recent Quarterly Results", 0));
        QVERIFY(findPhrase(words, "5 YIELD ANALYSIS", 1));
        // No text of a value that is not a number.
        for (const Word& word : words) QVERIFY2(!word.text.contains("nan") && !word.text.contains("inf"), qPrintable(word.text));
    }

    // Cancel in the print dialog prints nothing and leaves the window as it was; Print Both
    // is one job of two pages with the front page first.
    void dialogAndJobs() {
        load("steady-grower.ssg", exactGrowth());
        QTemporaryDir dir;
        const QString out = dir.filePath("job.pdf");
        QStringList asked;
        SetDialogHook([&](const DialogRequest& r) {
            asked << r.kind;
            DialogReply reply;
            reply.answer = DialogAnswer::Cancel;
            return reply;
        });
        const QString before = w->HistoricalSales()->Text();
        w->HistoricalSales()->SetText("unchanged");
        w->bbPrintReports_Action(w->bbPrintReports());
        w->_FilePrintBoth_Action();
        w->PrintCompanyData();
        w->BevelButton4_Action(w->BevelButton4());
        QCOMPARE(asked, QStringList({"print", "print", "print", "print"}));
        QCOMPARE(w->HistoricalSales()->Text(), QString("unchanged"));
        QVERIFY(!QFileInfo::exists(out));

        arbelotest::answerPrintsWith(out);
        w->_FilePrintBoth_Action();
        QCOMPARE(pageCount(out), 2);
        const QVector<Word> words = pdfWords(out);
        QVERIFY(findPhrase(words, "Recent Quarterly Results", 0));
        QVERIFY(findPhrase(words, "2 EVALUATING MANAGEMENT", 1));
        Q_UNUSED(before);
    }

    // A page setup confirmed in the Page Setup dialog is the one every later job starts
    // from; what a print dialog changes does not stay. A landscape page gets the whole
    // front page, scaled to its height: the year axis and the growth figures included.
    void pageSetupKept() {
        load("steady-grower.ssg", exactGrowth());
        PrinterSetup landscape;
        landscape.SetLandscape(true);
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "pagesetup") reply.path = landscape.SetupString();
            return reply;
        });
        w->_FilePageSetup_Action();
        QCOMPARE(w->PrinterSettings, landscape.SetupString());
        PrinterSetup back;
        QVERIFY(back.SetSetupString(w->PrinterSettings));
        QVERIFY(back.Landscape());
        QCOMPARE(back.SetupString(), w->PrinterSettings);
        SetDialogHook({});
        PdfFolder folder;
        w->bbPrintReports_Action(w->bbPrintReports());
        const QVector<Word> words = pdfWords(folder.newest());
        // 576 points of height for the 756 the page is made for.
        const double scale = 576.0 / 756.0;
        const double width = 756 / scale;   // the chart takes the width there is
        const double chartRight = width - 20 - 35;
        for (int j : {0, 9, 14}) {
            const QString year = QString::number(2014 + j);
            const auto yw = findPhrase(words, year);
            QVERIFY2(yw, qPrintable(year));
            const double x = kMargin + scale * (55 + std::lround(j * (chartRight - 55) / 14.0));
            QVERIFY2(qAbs((yw->xMin + yw->xMax) / 2 - x) < 2.5, qPrintable(year));
            QVERIFY(yw->yMin > kMargin + scale * 659 && yw->yMax < 612 - kMargin);
        }
        const auto eps = findPhrase(words, "(3) Historical EPS Growth = 15.00%");
        QVERIFY(eps);
        QVERIFY(eps->yMax < 612 - kMargin);
        const auto footer = findPhrase(words, "Using The Arbelo by Velko Software");
        QVERIFY(footer);
        QVERIFY(footer->yMax < 612);
    }

    // A print that cannot be written is reported, whichever way the file was chosen, and
    // so is a job no printer takes.
    void unwritableTargets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        const QString file = "The printout could not be saved as";
        QTest::newRow("read-only place") << "/proc/arbelo-print.pdf" << false << file;
        QTest::newRow("under a plain file") << "%1/plain/print.pdf" << false << file;
        QTest::newRow("full disk") << "/dev/full" << false << file;
        QTest::newRow("print folder under a plain file") << "%1/plain/prints" << true << file;
        QTest::newRow("no printer") << "" << false << "The page could not be printed: the printer";
    }
    void unwritableTargets() {
        QFETCH(QString, target);
        QFETCH(bool, folder);
        QFETCH(QString, message);
        if (target.isEmpty() && !QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer would take the job");
        load("steady-grower.ssg");
        QTemporaryDir dir;
        target = arbelotest::printTargetIn(dir.path(), target);
        QStringList messages;
        arbelotest::answerPrintsWith(target, &messages);
        if (folder) qputenv("ARBELO_PRINT_PDF", target.toUtf8());
        w->_FilePrintBoth_Action();
        w->PrintCompanyData();
        qunsetenv("ARBELO_PRINT_PDF");
        QCOMPARE(messages.size(), 2);
        for (const QString& m : messages) QVERIFY2(m.startsWith(message), qPrintable(m));
        if (!folder && !target.isEmpty()) QVERIFY2(messages[0].contains(target), qPrintable(messages[0]));
    }

    // The pretax line prints at the scale of the screen's graph, printed before or after
    // the graph was seen, and printing leaves the screen's scale as it was.
    void pretaxScaleOfScreen() {
        load("steady-grower.ssg", exactGrowth());
        w->pScaleFactor = 0;
        const QVector<Word> first = printFront();
        QCOMPARE(w->pScaleFactor, 0);
        w->TabPanel1()->SetValue(1);
        const int screenScale = w->pScaleFactor;
        QVERIFY(screenScale > 0);
        const QVector<Word> second = printFront();
        QCOMPARE(w->pScaleFactor, screenScale);
        // The pretax value label stands at the line's end in both.
        const QString pretax = Format(w->ThePlot->pYvalue.value(10), "-#");
        const auto a = findPhrase(first, pretax), b = findPhrase(second, pretax);
        QVERIFY2(a && b, qPrintable(pretax));
        QVERIFY(qAbs(a->yMin - b->yMin) < 0.5);
    }

    // On paper the series stay inside the chart's frame: price bars far above its top
    // decade, and sales below its bottom in a one-decade chart, leave the page around it
    // white.
    void seriesInsideFrame_data() {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        Lines prices;
        for (int k = 1; k <= 10; ++k) {
            prices[k] = "5000";
            prices[10 + k] = "600";
        }
        prices[96] = "5200";
        prices[97] = "800";
        QTest::newRow("prices above the top") << prices << 156 << 158;
        Lines oneDecade;
        for (int k = 0; k < 10; ++k) {
            oneDecade[21 + k] = QString::number(700 + 5 * k);
            oneDecade[41 + k] = QString::number(100 + k);
            oneDecade[71 + k] = QString::number(10 + 2 * k);
            oneDecade[185 + k] = QString();
        }
        QTest::newRow("sales below the bottom") << oneDecade << 722 << 744;
    }
    void seriesInsideFrame() {
        QFETCH(Lines, lines);
        QFETCH(int, top);
        QFETCH(int, bottom);
        load("steady-grower.ssg", lines);
        PdfFolder folder;
        w->bbPrintReports_Action(w->bbPrintReports());
        const QImage img = firstPageImage(folder);
        QVERIFY(!img.isNull());
        int dark = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 55 + 205; x < 521; ++x)
                if (qGray(img.pixel(int(kMargin) + x, int(kMargin) + y)) < 200) ++dark;
        QCOMPARE(dark, 0);
    }

    // A study without figures prints empty fields: no years counted from year 0 and no
    // captions that stand in for results.
    void emptyStudyPrintsEmptyFields_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QStringList(537, QString()).join("\r\n");
        QTest::newRow("short") << QString("1.5\r\n2.5\r\n3.5");
    }
    void emptyStudyPrintsEmptyFields() {
        QFETCH(QString, text);
        w->ParseSSGdata(text);
        w->LoadSSG();
        PdfFolder folder;
        w->_FilePrintBoth_Action();
        QCOMPARE(pageCount(folder.newest()), 2);
        const QVector<Word> words = pdfWords(folder.newest());
        static const QRegularExpression number(QStringLiteral("^-?\\d+$"));
        for (const Word& word : words) {
            QVERIFY2(!(word.page == 0 && word.yMin > kMargin + 659 && word.yMax < kMargin + 690 &&
                       number.match(word.text).hasMatch()),
                     qPrintable(word.text));
            QVERIFY2(!(word.page == 1 && word.yMin > kMargin + 200 && word.yMax < kMargin + 262 &&
                       number.match(word.text).hasMatch()),
                     qPrintable(word.text));
        }
        for (const char* caption : {"HPrice", "PrPrice", "LPrice", "CurrentPE", "PEG Ratio", "Projected RV",
                                    "Recommendation", "Sum High", "Ave PE"})
            QVERIFY2(!findPhrase(words, caption), caption);

        // The company data report: no years or quarters in its tables.
        w->PrintCompanyData();
        for (const Word& word : pdfWords(folder.newest()))
            QVERIFY2(!(word.yMin > kMargin + 120 && word.yMax < kMargin + 400 && word.xMax < kMargin + 260 &&
                       (number.match(word.text).hasMatch() || word.text == "Qtr")),
                     qPrintable(word.text));
    }
};

ARBELO_TEST(tst_FrontPage)
#include "tst_frontpage.moc"
