// Every text of the review's and the comparison's prints stands clear of the column rules,
// looked for in the pages as drawn: figures as wide as their cells allow, up to prices of
// twelve digits, upright and in red italics, negative ones, names and texts, printed at
// the printer's resolutions and drawn at more than one.

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"

#include "analysis/SSGData.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "framework/Window.h"
#include "printing/ReviewPrint.h"
#include "review/CARwindow.h"

#include <QtTest>
#include <memory>

using namespace printtest;

namespace {

QString setupText(int dpi, bool landscape) {
    PrinterSetup s;
    s.SetResolution(dpi);
    s.SetLandscape(landscape);
    return s.SetupString();
}

// The height of the tallest word below `top` (points): taller than any of its letters.
double tallestWord(const QVector<Word>& words, double top) {
    double most = 0;
    for (const Word& w : words)
        if (w.yMin >= top) most = std::max(most, w.yMax - w.yMin);
    return most;
}

// A figure of n digits: a price of twelve digits at the most, in the form's widths.
QString figure(int n, bool negative) {
    const QString digits = QStringLiteral("905639598910").left(n);
    return negative ? QStringLiteral("-%1.7").arg(digits) : digits + QStringLiteral(".57");
}

// The texts in every checked page's contacts with its rules, drawn at 150 and 300 dpi.
QStringList contactsOf(const QString& pdf, const QString& folder, double top, const QVector<QRgb>& grounds) {
    const QVector<Word> words = pdfWords(pdf);
    // A rule is longer than any letter, and no letter is as tall as a word's box.
    const double longest = 1.05 * tallestWord(words, top);
    QStringList out;
    for (const int dpi : {150, 300}) {
        const QVector<QImage> pages = pageImagesAt(pdf, folder, dpi);
        if (pages.size() != pageCount(pdf)) out << QStringLiteral("%1 dpi: pages not drawn").arg(dpi);
        for (int p = 0; p < pages.size(); ++p)
            for (const QString& at : textOnRules(pages[p], dpi / 72.0, top, longest, grounds))
                out << QStringLiteral("%1 dpi, page %2: text on a rule at %3").arg(dpi).arg(p + 1).arg(at);
    }
    return out;
}

}  // namespace

class tst_RuleClearance : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    std::unique_ptr<Window> m_window;

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() { m_window = std::make_unique<Window>(); }
    void cleanup() { m_window.reset(); }

    void reviewClearOfRules_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72 dpi") << 72;
        QTest::newRow("300 dpi") << 300;
    }
    // Two pages of rows, each with figures of one more digit than the row before in every
    // column but the name's, from two to twelve, every other row in red italics (as a
    // figure failing its rule prints) and negative: in each column some figure is about as
    // wide as the column, and the last ones far wider. Each cell of the row holds the figure
    // alone, in three lines placed by blanks or after a caption. Every text prints whole,
    // clear of the rules on either side, and so do the names, long and unbreakable ones.
    void reviewClearOfRules() {
        QFETCH(int, dpi);
        const QStringList names = {QStringLiteral("Gypsum Quarry Shipping Co"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"),
                                   QStringLiteral("Harbor Instruments Inc"), QStringLiteral("Mammoth Wolf Mowing")};
        auto* par = new ListBox(m_window.get(), QStringLiteral("lbPAR"));
        par->SetColumnCount(22);
        par->SetHasHeading(true);
        par->SetInitialValue(QStringLiteral("Div\tName\tYld"));
        constexpr int kRows = 26;
        QMap<QString, int> whole;   // the lines that must print whole, once a cell holding them
        for (int r = 0; r < kRows; ++r) {
            const QString f = figure(1 + r / 2 + r % 2 * 0, r % 2 == 1);
            QStringList cells(22);
            for (int c = 0; c < 18; ++c) {
                switch ((r / 2 + c) % 3) {
                case 0: cells[c] = f; break;
                case 1: cells[c] = QStringLiteral(" %1\r%1\r  %1%").arg(f); break;
                default: cells[c] = QStringLiteral("High: %1\r Low: %1").arg(f); break;
                }
                if (c != 1)
                    for (const QString& line : cells[c].split(QLatin1Char('\r'))) ++whole[line.simplified()];
            }
            cells[1] = names[r % names.size()];
            par->AddRow(cells);
        }
        QString settings = setupText(dpi, true);
        PdfFolder folder;
        ReviewPrint::PrintReview(par, kRows, true,
                                 [](int row, int) { return row % 2 ? QColor(255, 0, 0) : QColor(Qt::black); }, settings);
        const QString pdf = folder.newest();
        QCOMPARE(pageCount(pdf), 2);
        const QVector<Word> words = pdfWords(pdf);
        const QStringList cut = notPrintedWhole(words, whole);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        // From the frame's top down: the headings, the rows and the foot.
        const QStringList contacts = contactsOf(pdf, folder.path(), kMargin + 50, {qRgb(255, 255, 255)});
        QVERIFY2(contacts.isEmpty(), qPrintable(contacts.join('\n')));
    }

    void comparisonClearOfRules_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72 dpi") << 72;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
    }
    // The comparison of a study with prices of twelve digits, a loss study and a steady one:
    // every figure, caption and ticker clear of the rules of its cell, in the plain cells
    // and in the filled ones of the best figures.
    void comparisonClearOfRules() {
        QFETCH(int, dpi);
        QStringList large = ssg::Parse(fixture("steady-grower.ssg"));
        const auto scale = [&](int from, int to) {
            for (int n = from; n <= to; ++n) large[n] = QString::number(Val(large[n]) * 1e9, 'f', 2);
        };
        scale(1, 20);     // the years' high and low prices
        scale(91, 91);    // the price, 118420000000.00
        scale(96, 97);    // the year's high and low
        scale(110, 110);  // the forecast low and high
        scale(151, 151);
        const QVector<QStringList> stocks = {large, ssg::Parse(fixture("june-loss.ssg")),
                                             ssg::Parse(fixture("steady-grower.ssg"))};
        PdfFolder folder;
        std::unique_ptr<CARwindow> w(new CARwindow);
        w->Filecount = int(stocks.size());
        w->ssgdata = stocks;
        w->show();
        w->FillTable();
        w->PrinterSettings = setupText(dpi, false);
        w->_FilePrintPage_Action();
        const QString pdf = folder.newest();
        QVERIFY(!pdf.isEmpty());
        const QVector<Word> words = pdfWords(pdf);
        QVERIFY(printed(words, QStringLiteral("$118420000000.00")) == 1);
        // Under the title; the paper, the best figures' fill and the headings'.
        const auto title = findPhrase(words, QStringLiteral("Stock Comparison"));
        QVERIFY(title);
        const QStringList contacts = contactsOf(pdf, folder.path(), title->yMax + 1,
                                                {qRgb(255, 255, 255), qRgb(255, 255, 0x88), qRgb(0xE0, 0xE0, 0xE0)});
        QVERIFY2(contacts.isEmpty(), qPrintable(contacts.join('\n')));
    }
};

ARBELO_TEST(tst_RuleClearance)
#include "tst_ruleclearance.moc"
