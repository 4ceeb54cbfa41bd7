// A line that holds no figure shows empty everywhere. Data services send words for a year
// or a quarter they have no figure for ("n/a", "--"), and a file may hold any text or a
// number no double holds ("1e400"): the study then shows, works out, prints, lists and
// stores exactly what the same study shows with those lines empty, and keeps the words in
// its lines as they came. A date line without a date is as empty. And a figure after a
// blank of the web's (a no-break space) is that figure everywhere, the blank kept in its line.
#include "../printing/PrintTestSupport.h"
#include "AnalysisTestSupport.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "charts/GraphCanvas.h"
#include "evaluation/Section3.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "review/ReviewData.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using namespace libtest;
using namespace printtest;

namespace {

using Lines = QMap<int, QString>;

// Year lines (prices, EPS, dividend, sales, pretax and net profit, tax rate, book value, debt,
// shares, cash flow), quarterly lines (sales, EPS, dividend, pretax, an older quarter's EPS),
// the analysts' estimate and the current dividend.
const QList<int> kFigureLines{10, 19, 78, 90, 27, 45, 56, 33, 64, 174, 180, 194, 209, 213, 225, 322, 420, 229, 93};
// The user's estimates and overrides: the growth estimates, the payout and the low EPS.
const QList<int> kEstimateLines{126, 128, 148, 124};
// The forecast: the projected EPS, the high and low P/Es, the forecast high and the selected
// low price. A save works out all but the low from the page, for a word as for an empty line.
// (Declared before studyWith, which empties the figures worked out from them.)
const QList<int> kForecastLines{150, 111, 112, 151, 110};
const QList<int> kSaveWorksOut{150, 111, 112, 151};
// The latest fiscal year, which names the years of every grid and graph.
const QList<int> kFiscalYear{94};
// The oldest year's high price, the next year's being empty (a 0 there then is a stray one).
const QList<int> kOldestHigh{1};
// The latest quarter's end, and the fiscal year's end month: dates that name the quarters.
const QList<int> kQuarterEnd{255};
const QList<int> kYearEnd{232};
// The projected EPS of a study without a growth estimate, whose graph projects none.
const QList<int> kProjectionWithoutGraph{126, 141};
// The current price and the 52-week range.
const QList<int> kPrices{91, 96, 97};

// What a row puts into its lines: a word, or the line's own figure with a blank before it
// (a pattern holding "%1"). What it is compared with: the lines empty, or as they are.
const QString kAsTheyAre = QStringLiteral("%1");
const QString kNoBreakSpaceBefore = QStringLiteral("\u00a0%1");

QString studyWith(const QList<int>& lines, const QString& put) {
    static const QStringList plain = ssg::Parse(fixture("steady-grower.ssg"));
    Lines set;
    if (lines == kOldestHigh) set[2] = QString();
    // Nothing worked out from the forecast either, so that the library works both out.
    if (lines == kForecastLines) set[133] = set[197] = set[354] = QString();
    for (int n : lines) set[n] = put.contains(kAsTheyAre) ? QString(put).arg(plain.value(n)) : put;
    return fixture("steady-grower.ssg", set);
}

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A print's text without its time of printing.
QString printedText(const QString& pdf) {
    QStringList lines = rawText(pdf).split(u'\n');
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Printed:")); });
    return lines.join(u'\n');
}

// What a window on a study shows after every page has been shown, and what it prints and
// stores.
struct Seen {
    QMap<QString, QString> texts;    // every cell of every grid, field and label, by name
    QMap<QString, QImage> pictures;  // the SSG graph, the five data graphs with their table, the performance charts
    QStringList prints;              // front and back pages, company data report
    QStringList saved;               // the study as its save writes it
};

Seen seenIn(ssWindow* w, const QString& savePath) {
    Seen s;
    // A figure typed into each grid that writes its cells back: the cells that show the
    // words' lines empty are written back with it.
    w->lbAnnualData()->SetCell(0, 5, "13");   // line 61
    w->lbAnnualData_CellAction(w->lbAnnualData(), 0, 5);
    w->lbQTRdata()->SetCell(0, 1, "600");     // line 205
    w->lbQTRdata_CellAction(w->lbQTRdata(), 0, 1);
    w->lbPRTdata()->SetCell(10, 1, "640");    // line 411
    w->lbPRTdata_CellAction(w->lbPRTdata(), 10, 1);
    for (int page = 0; page < w->TabPanel1()->PageCount(); ++page) w->TabPanel1()->SetValue(page);
    w->TabPanel1()->SetValue(1);
    if (const Picture* graph = w->StudyGraph()) s.pictures["SSG graph"] = graph->Image();
    w->TabPanel1()->SetValue(4);
    for (int chart = 0; chart < 5; ++chart) {
        w->ChartListbox_CellClick(w->ChartListbox(), chart, 0, 0, 0);
        QApplication::processEvents();
        s.pictures[QString("data graph %1").arg(chart)] = w->GraphCanvas1()->getPicture();
        w->GraphInfo()->Refresh();
        QApplication::processEvents();
        s.pictures[QString("data graph table %1").arg(chart)] = w->mypic.Image();
    }
    w->TabPanel1()->SetValue(5);
    QApplication::processEvents();
    s.pictures["performance 1"] = w->GraphCanvasprt1()->getPicture();
    s.pictures["performance 2"] = w->GraphCanvasprt2()->getPicture();
    w->TabPanel1()->SetValue(2);
    for (const ListBox* lb : w->findChildren<ListBox*>())
        for (int r = 0; r < lb->ListCount(); ++r)
            for (int c = 0; c < lb->ColumnCount(); ++c)
                s.texts[QString("%1 %2 %3").arg(lb->objectName()).arg(r).arg(c)] = lb->Cell(r, c);
    for (const TextField* f : w->findChildren<TextField*>()) s.texts[f->objectName()] = f->Text();
    for (const Label* l : w->findChildren<Label*>())
        s.texts[l->objectName()] = l->Text() + (l->Visible() ? "" : " (hidden)");
    PdfFolder pdfs;
    w->_FilePrintBoth_Action();
    s.prints << printedText(pdfs.newest());
    w->PrintCompanyData();
    s.prints << printedText(pdfs.newest());
    w->SaveFile(true);
    s.saved = ssg::Parse(readFile(savePath));
    return s;
}

// Where two sets of texts differ, by name.
QStringList differences(const QMap<QString, QString>& a, const QMap<QString, QString>& b) {
    QStringList out;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value()) out << QString("%1: '%2' against '%3'").arg(it.key(), it.value(), b.value(it.key()));
    return out;
}

}  // namespace

class TestWordFigures : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    // The study with words and the same study with those lines empty, each opened from its
    // file and put in the library: every grid, field and label, the graphs, the prints, the
    // saved study, the library list and the review and comparison show the same; the words
    // stay in their lines, in the saved file and in the library row alike.
    void wordIsNoFigure_data() {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("word");      // what the lines hold: a word, or a pattern of their figure
        QTest::addColumn<QString>("against");   // the study it shows as: the lines empty, or as they are
        for (const char* word : {"n/a", "--", "abc", "1e400"}) {
            QTest::addRow("figures, %s", word) << kFigureLines << QString(word) << QString();
            QTest::addRow("estimates, %s", word) << kEstimateLines << QString(word) << QString();
            QTest::addRow("oldest high price, %s", word) << kOldestHigh << QString(word) << QString();
            QTest::addRow("forecast, %s", word) << kForecastLines << QString(word) << QString();
            QTest::addRow("fiscal year, %s", word) << kFiscalYear << QString(word) << QString();
        }
        for (const char* word : {"--", "n/a"}) {
            QTest::addRow("quarter end, %s", word) << kQuarterEnd << QString(word) << QString();
            QTest::addRow("year-end month, %s", word) << kYearEnd << QString(word) << QString();
            QTest::addRow("projection without a graph, %s", word) << kProjectionWithoutGraph << QString(word) << QString();
        }
        for (const QList<int>& lines : {kFigureLines, kEstimateLines, kForecastLines, kFiscalYear, kPrices})
            QTest::addRow("no-break space before lines %d...", lines.first()) << lines << kNoBreakSpaceBefore << kAsTheyAre;
    }
    void wordIsNoFigure() {
        QFETCH(QList<int>, lines);
        QFETCH(QString, word);
        QFETCH(QString, against);
        const QString withWords = studyWith(lines, word), withEmpties = studyWith(lines, against);
        const QStringList held = ssg::Parse(withWords);
        LibraryFixture f;
        app()->updatequote = false;
        QString savePath;
        SetDialogHook([&savePath](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == QLatin1String("save")) reply.path = savePath;
            return reply;
        });

        Seen seen[2];
        const QString texts[2] = {withWords, withEmpties};
        for (int k = 0; k < 2; ++k) {
            std::unique_ptr<ssWindow> w = openDocument(texts[k]);
            w->resize(1100, 800);
            w->show();
            savePath = arbelotest::homePath() + QString("/study%1.ssg").arg(k);
            seen[k] = seenIn(w.get(), savePath);
            QVERIFY(seen[k].prints.value(0).contains("3 PRICE & EARNINGS HISTORY"));
            QVERIFY(seen[k].prints.value(1).contains("ANNUAL DATA"));
            QCOMPARE(seen[k].saved.value(236), QString("Harbor Instruments Inc"));
            if (k == 0 && lines == kFigureLines && against.isEmpty()) {
                // As the user meets it: the annual grid, the quarterly grid, section 3, the
                // analysts' estimate and the dividend show nothing for those lines.
                QCOMPARE(w->lbAnnualData()->Cell(9, 1), QString());   // line 10, the latest high price
                QCOMPARE(w->lbAnnualData()->Cell(7, 3), QString());   // line 78, an EPS
                QCOMPARE(w->lbAnnualData()->Cell(9, 4), QString());   // line 90, the latest dividend
                QCOMPARE(w->lbQTRdata()->Cell(4, 1), QString());      // line 209, the newest quarter's sales
                QCOMPARE(w->ssGrid()->Cell(4, evaluation::ColHigh).trimmed(), QString());
                QCOMPARE(w->ssGrid()->Cell(3, evaluation::ColLow).trimmed(), QString());
                QCOMPARE(w->ssGrid()->Cell(2, evaluation::ColEPS).trimmed(), QString());
                QCOMPARE(w->ssGrid()->Cell(4, evaluation::ColDividend), QString());
                QCOMPARE(w->efACEestimate()->Text(), QString());
                QCOMPARE(w->efDividend()->Text(), QString());
                QVERIFY(!w->stACEestimate()->Visible());
            }
            if (k == 0 && lines == kFigureLines && !against.isEmpty()) {
                // The dividend as its field shows it, and the yield worked out from it.
                QCOMPARE(w->efDividend()->Text(), QString("1.12"));
                QVERIFY(w->stCurrentYield()->Text().endsWith("100 * 1.12 / 118.4 = .9%"));
            }
            if (k == 0 && lines == kPrices && !against.isEmpty()) {
                QCOMPARE(w->efCurrentPrice()->Text(), QString("118.42"));
                QVERIFY(!w->stBuyZone()->Text().isEmpty());
            }
            if (k == 0 && lines == kQuarterEnd) {
                QCOMPARE(w->efQtrEnds()->Text(), QString());
                QVERIFY(!seen[k].prints.value(0).contains("Latest Quarter: /"));
            }
            if (k == 0 && lines == kProjectionWithoutGraph) QVERIFY(!w->efProjEPS()->Text().contains(word));
        }
        QStringList wrong = differences(seen[0].texts, seen[1].texts);
        for (auto it = seen[0].pictures.begin(); it != seen[0].pictures.end(); ++it)
            if (it.value() != seen[1].pictures.value(it.key())) wrong << it.key() + " drawn otherwise";
        // Without a fiscal year there is no SSG graph to draw, for a word as for an empty line.
        const bool noYear = against.isEmpty() && lines == kFiscalYear;
        QCOMPARE(seen[0].pictures.size(), noYear ? 12 : 13);
        QCOMPARE(seen[1].pictures.size(), seen[0].pictures.size());
        for (int p = 0; p < 2; ++p)
            if (seen[0].prints.value(p) != seen[1].prints.value(p)) wrong << QString("print %1 differs").arg(p);
        // The save works out every other line as for empty lines, and keeps the words. A figure
        // after a blank is kept too where the save does not work it out: a user's average P/E.
        QList<int> workedOut = against.isEmpty() ? kSaveWorksOut : QList<int>{150, 151};
        for (int n = 1; n <= ssg::kLineCount; ++n) {
            const QString want = lines.contains(n) && !workedOut.contains(n) ? held.value(n) : seen[1].saved.value(n);
            if (seen[0].saved.value(n) != want)
                wrong << QString("saved line %1: '%2', not '%3'").arg(n).arg(seen[0].saved.value(n), want);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));

        // The library: each study as a row worked out at its own price, and as a row kept as
        // stored that a quote has given another price (its list figures and its export are
        // worked out at that price from the stored lines). The list cells, the figures the
        // rows keep, the stored studies and the exported ones agree, the words kept.
        struct Row {
            qint64 id;
            const char* ticker;
            int study;        // 0: with words, 1: with empty lines
            bool keptAsStored;
        };
        const Row rows[4] = {{1, "WRDS", 0, false}, {2, "EMPT", 1, false}, {3, "WRDK", 0, true}, {4, "EMPK", 1, true}};
        for (const Row& row : rows) {
            Lines l;
            const QStringList split = texts[row.study].split("\r\n");
            for (int i = 0; i < split.size(); ++i) l[i + 1] = split[i];
            f.addStock({row.id, row.ticker, "Harbor Instruments Inc", "4/19/2024", row.keptAsStored ? "50.00" : "118.42", l});
            // A quote newer than the study's date, and the forecast high its study holds: the
            // row counts as worked out.
            if (row.keptAsStored)
                f.exec(QString("UPDATE Stocks SET HighPrice = '%1', PriceDate = '5/1/2024' WHERE ID = %2").arg(l[151]).arg(row.id));
        }
        LibraryWindow* lib = f.start();
        QVERIFY(f.finishWorkOut());
        ListBox* list = f.stocks();
        const QString rowFigures = "SELECT HighPrice || '|' || LowPrice || '|' || Yield FROM Stocks WHERE ID = %1";
        for (int pair = 0; pair < 2; ++pair) {
            const Row& words = rows[2 * pair];
            const Row& empties = rows[2 * pair + 1];
            const QStringList tickers = LibraryFixture::column(list, 0);
            const int r0 = int(tickers.indexOf(words.ticker)), r1 = int(tickers.indexOf(empties.ticker));
            QVERIFY(r0 >= 0 && r1 >= 0);
            for (int c = 1; c < list->ColumnCount(); ++c)
                QCOMPARE(QString("%1 column %2: %3").arg(words.ticker).arg(c).arg(list->Cell(r0, c)),
                         QString("%1 column %2: %3").arg(words.ticker).arg(c).arg(list->Cell(r1, c)));
            QCOMPARE(list->Cell(r0, 3), QString(words.keptAsStored ? "50.00" : "118.42"));
            if (lines == kFigureLines && against.isEmpty()) QCOMPARE(list->Cell(r0, 8), QString());   // ACE %
            QCOMPARE(f.value(rowFigures.arg(words.id)), f.value(rowFigures.arg(empties.id)));
            QStringList stored[2], exported[2];
            for (int k = 0; k < 2; ++k) {
                const qint64 id = k == 0 ? words.id : empties.id;
                stored[k] = ssg::Parse(f.value(QString("SELECT SSG FROM Stocks WHERE ID = %1").arg(id)));
                list->SetListIndex(k == 0 ? r0 : r1);
                savePath = arbelotest::homePath() + QString("/export%1%2.ssg").arg(pair).arg(k);
                QVERIFY(lib->_FileExportSSG_Action());
                exported[k] = ssg::Parse(readFile(savePath));
                QCOMPARE(exported[k].value(236), QString("Harbor Instruments Inc"));
            }
            // A row kept as stored is worked out only where a word leaves it no forecast high; a
            // figure after a blank is one.
            QList<int> rowWorkedOut = workedOut;
            if (words.keptAsStored && !against.isEmpty()) rowWorkedOut.clear();
            for (int n = 1; n <= ssg::kLineCount; ++n) {
                if (n == 237) continue;   // the tickers
                const QString what = QString("%1 line %2: ").arg(words.ticker).arg(n);
                const bool kept = lines.contains(n) && !rowWorkedOut.contains(n);
                // The export of a row kept as stored writes the row's own quote.
                const bool exportKept = kept && !(words.keptAsStored && n == 91);
                QCOMPARE(what + stored[0].value(n), what + (kept ? held.value(n) : stored[1].value(n)));
                QCOMPARE(what + exported[0].value(n), what + (exportKept ? held.value(n) : exported[1].value(n)));
            }
        }

        // The review and the comparison of the two stocks.
        const QStringList study[2] = {ssg::Parse(withWords), ssg::Parse(withEmpties)};
        QCOMPARE(review::ReviewRowFor(study[0]).cells, review::ReviewRowFor(study[1]).cells);
        QCOMPARE(review::ComparisonColumnFor(study[0]), review::ComparisonColumnFor(study[1]));
    }
};

ARBELO_TEST(TestWordFigures)
#include "tst_word_figures.moc"
