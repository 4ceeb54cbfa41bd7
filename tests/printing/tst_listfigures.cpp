// Figures, tickers and dates print whole on every list print: an investment portfolio's
// holdings, the stock library, a portfolio's stocks, the comparison and the review, with
// figures of five and six digits, on Letter and on the narrower A5 paper, at 72 and 300
// dots per inch. Only free text (a name, a caption) may end in "...".

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"
#include "../library/LibraryFixture.h"

#include "analysis/SSGData.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"

#include <QtTest>
#include <memory>

using namespace printtest;

namespace {

enum Kind { Holdings, Stocks, Portfolio, Comparison, Review };

QString setupText(bool a5, int dpi, bool landscape) {
    PrinterSetup s;
    if (a5) s.SetSetupString("paper=A5;size=420x595;orientation=portrait;margins=18,18,18,18;dpi=300");
    s.SetResolution(dpi);
    s.SetLandscape(landscape);
    return s.SetupString();
}

// A study with prices, earnings and sales of five and six digits, its ticker of three
// letters and its source dated 04/20/2026.
QStringList largeStudy() {
    QStringList lines = ssg::Parse(fixture("steady-grower.ssg"));
    const auto scale = [&](int from, int to, double by, int decimals) {
        for (int n = from; n <= to; ++n) lines[n] = QString::number(Val(lines[n]) * by, 'f', decimals);
    };
    scale(1, 20, 5000, 2);     // the years' high and low prices
    scale(71, 80, 5000, 2);    // the years' earnings
    scale(91, 91, 5000, 2);    // the price, 592100.00
    scale(96, 97, 5000, 2);    // the year's high and low
    scale(110, 110, 5000, 2);  // the forecast low and high
    scale(151, 151, 5000, 2);
    scale(141, 141, 5000, 2);  // the estimated earnings, 43000.00
    scale(202, 209, 100, 1);   // quarterly sales
    scale(210, 217, 5000, 2);  // quarterly earnings
    scale(315, 322, 100, 1);   // quarterly pretax profit
    lines[237] = "HBR";
    lines[240] = "04/20/2026";
    return lines;
}

// Every line of a cell, blanks collapsed; none for an empty one.
QStringList linesOf(const QString& cell) {
    QStringList out;
    for (const QString& line : cell.split(QRegularExpression("\r\n|\r|\n"))) {
        const QString t = line.simplified();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

}  // namespace

class tst_ListFigures : public QObject {
    Q_OBJECT

private slots:
    void wholeOnEveryListPrint_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("a5");
        QTest::addColumn<int>("dpi");
        const std::pair<Kind, const char*> kinds[] = {
            {Holdings, "holdings"}, {Stocks, "stock list"}, {Portfolio, "portfolio"}, {Comparison, "comparison"}, {Review, "review"}};
        for (const auto& [kind, name] : kinds)
            for (bool a5 : {false, true})
                for (int dpi : {72, 300}) QTest::addRow("%s, %s, %d dpi", name, a5 ? "A5" : "Letter", dpi) << int(kind) << a5 << dpi;
    }
    void wholeOnEveryListPrint() {
        QFETCH(int, kind);
        QFETCH(bool, a5);
        QFETCH(int, dpi);
        PdfFolder folder;
        // The texts that must print whole, once for each cell that holds them.
        QMap<QString, int> whole;
        const auto mustPrint = [&](const QString& cell) {
            for (const QString& line : linesOf(cell)) ++whole[line];
        };
        libtest::LibraryFixture f;   // the program, and for the library's lists its library
        if (kind == Comparison || kind == Review) {
            const QVector<QStringList> stocks = {largeStudy(), ssg::Parse(fixture("june-loss.ssg"))};
            const auto print = [&](auto* w, const QString& settings) {
                w->Filecount = int(stocks.size());
                w->ssgdata = stocks;
                w->show();
                w->FillTable();
                w->PrinterSettings = settings;
                w->_FilePrintPage_Action();
            };
            if (kind == Comparison) {
                std::unique_ptr<CARwindow> w(new CARwindow);
                print(w.get(), setupText(a5, dpi, false));
                const ListBox* list = w->lbCAR();
                // The stocks' columns but for the names of their exchanges; their tickers head them.
                for (int c = 1; c <= int(stocks.size()); ++c) {
                    mustPrint(list->Heading(c));
                    for (int row = 0; row < 43; ++row)
                        if (row != 42) mustPrint(list->Cell(row, c));
                }
            } else {
                std::unique_ptr<PARwindow> w(new PARwindow);
                print(w.get(), setupText(a5, dpi, true));
                const ListBox* list = w->lbPAR();
                for (int row = 0; row < list->ListCount(); ++row)
                    for (int c = 0; c < 18; ++c)
                        if (c != 1) mustPrint(list->Cell(row, c));
            }
            const QStringList large = kind == Comparison ? QStringList{"$592100.00", "04/20/2026", "HBR"}
                                                         : QStringList{"592100.00", "43000.00", "12650.0 17.5%"};
            for (const QString& text : large) QVERIFY2(whole.contains(text), qPrintable(text));
        } else {
            f.addStock({1, "HBR", "Harbor Instruments Inc", "04/20/2026", "54.80", {}});
            f.addStock({2, "PNC", "Pinecrest Outdoor Co", "04/20/2026", "40.00", {}});
            f.addStock({3, "WWW", "Wide Co", "12/31/2026", "123456.78", {}});
            f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                   "(10, 'HBR', 'Harbor Instruments Inc', '1,000', '40.00', '54.80', '04/20/2026', '1'),"
                   "(11, 'PNC', 'Pinecrest Outdoor Co', '1,000', '52.491', '40.00', '04/20/2026', '2'),"
                   "(12, 'WWW', 'Wide Co', '12,500', '40.00', '54.80', '12/31/2026', '3')");
            f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11,12')");
            f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,2,3')");
            LibraryWindow* lib = f.start();
            lib->show();
            if (kind == Holdings) f.side()->SetSelectedIndex(f.rowOf("Retirement"));
            if (kind == Portfolio) f.side()->SetSelectedIndex(f.rowOf("Growth"));
            QVERIFY(f.finishWorkOut());
            lib->PrinterSettings = setupText(a5, dpi, false);
            libtest::printListOnShow(lib);
            const ListBox* list = kind == Holdings ? f.holdings() : f.stocks();
            QCOMPARE(list->ListCount(), 3);
            // Every printed column but the name's (the last one or two are not printed).
            for (int row = 0; row < list->ListCount(); ++row)
                for (int c = 0; c < (kind == Holdings ? 11 : 10); ++c)
                    if (c != 1) mustPrint(list->Cell(row, c));
            QVERIFY(whole.contains("HBR") && whole.contains("04/20/2026"));
            if (kind == Holdings)
                for (const char* figure : {"1,000", "40000.00", "54800.00", "-12491.00", "685000.00"})
                    QVERIFY2(whole.contains(figure), figure);
        }

        QCOMPARE(folder.count(), 1);
        const QString pdf = folder.newest();
        const QVector<Word> words = pdfWords(pdf);
        const QStringList cut = notPrintedWhole(words, whole);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        // Within their room: none over another text, none off the page.
        QSet<QString> parts;
        for (const QString& text : whole.keys())
            for (const QString& part : text.split(' ')) parts << part;
        QStringList over;
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j)
                if ((parts.contains(words[i].text) || parts.contains(words[j].text)) && overlap(words[i], words[j]))
                    over << words[i].text + " / " + words[j].text;
        QVERIFY2(over.isEmpty(), qPrintable(over.join('\n')));
        QVERIFY2(offPage(pdf, words).isEmpty(), qPrintable(offPage(pdf, words).join('\n')));
        // A library list's rows are of one size, so that its columns line up.
        if (kind != Comparison && kind != Review) {
            const auto ticker = findPhrase(words, "HBR");
            QVERIFY(ticker);
            for (const Word& w : words)
                if (whole.contains(w.text)) QVERIFY2(qAbs((w.yMax - w.yMin) - (ticker->yMax - ticker->yMin)) < 0.1, qPrintable(w.text));
        }
    }
};

ARBELO_TEST(tst_ListFigures)
#include "tst_listfigures.moc"
