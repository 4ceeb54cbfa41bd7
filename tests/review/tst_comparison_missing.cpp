// The comparison shows only figures a stock holds or that are worked out from them: a
// missing line, or a figure resting on one (the zones, verdict and Up/Down of a stock
// without forecast prices), stays empty and is never marked best, and the percent payout
// and the average P/Es are the ones the stock's Analysis page shows, as are the review's.

#include "AnalysisTestSupport.h"
#include "analysis/SSGData.h"
#include "evaluation/EvalCommon.h"
#include "framework/ListBox.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "review/ReviewData.h"
#include "../printing/PrintTestSupport.h"
#include "framework/Dialogs.h"

#include <QDir>
#include <QMap>
#include <QPointer>
#include <QtTest>

using Changes = QMap<int, QString>;

namespace {

// A stock with five years of EPS 2 and dividends of .40, then 1.00 in the latest year: the
// yearly payouts are 20, 20, 20, 20 and 50 percent. Its yearly lows run 20 to 24 under
// highs of 40, its pretax margins are 10 % but 20 % in the latest year, and its price of
// 30 sits on the top of the buy zone from a selected low of 20 to a forecast high of 50.
QStringList payingStock(const Changes& changes = {}) {
    QStringList lines = ssg::EmptyLines();
    lines[237] = QStringLiteral("PAY");
    lines[91] = QStringLiteral("30");
    lines[92] = QStringLiteral("18");
    lines[110] = QStringLiteral("20");
    lines[128] = QStringLiteral(".08");
    lines[151] = QStringLiteral("50");
    for (int y = 0; y < 5; ++y) {
        lines[6 + y] = QStringLiteral("40");
        lines[16 + y] = QString::number(20 + y);
        lines[26 + y] = QStringLiteral("100");
        lines[46 + y] = y < 4 ? QStringLiteral("10") : QStringLiteral("20");
        lines[76 + y] = QStringLiteral("2");
        lines[86 + y] = y < 4 ? QStringLiteral(".40") : QStringLiteral("1.00");
    }
    for (auto it = changes.begin(); it != changes.end(); ++it) lines[it.key()] = it.value();
    return lines;
}

// The paying stock as saved at a price of 54.80, its figures at that price stored with it
// (a projected P/E of 23.7, an Up/Down of 3.3 and a return of 11.6), then given `price`.
QStringList pricedStock(const QString& price) {
    return payingStock({{91, price}, {92, "23.7"}, {93, ".76"}, {126, ".12"}, {132, "17"}, {133, "3.3"},
                        {150, "4"}, {151, "80"}, {197, "11.6"}});
}

// A comparison or review window of the stocks, filled as the library's commands fill it.
template <class W> QPointer<W> openOn(const QVector<QStringList>& stocks) {
    QPointer<W> w = new W;
    w->Filecount = int(stocks.size());
    w->ssgdata = stocks;
    w->show();
    w->FillTable();
    return w;
}
QPointer<CARwindow> openComparison(const QVector<QStringList>& stocks) { return openOn<CARwindow>(stocks); }
QPointer<PARwindow> openReview(const QVector<QStringList>& stocks) { return openOn<PARwindow>(stocks); }

} // namespace

class TestComparisonMissing : public QObject {
    Q_OBJECT
    TestAppScope m_scope;

private slots:
    void initTestCase() { m_scope.begin(); }
    void cleanupTestCase() { m_scope.end(); }

    void rowsWithAndWithoutTheirLines_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("cell");
        const Changes noEPS{{76, ""}, {77, ""}, {78, ""}, {79, ""}, {80, ""}};
        QTest::newRow("projected sales growth") << Changes{} << 3 << "   8.00";
        QTest::newRow("no projected sales growth") << Changes{{128, ""}} << 3 << "";
        QTest::newRow("projected P/E") << Changes{} << 24 << "18.0";
        QTest::newRow("no projected P/E") << Changes{{92, ""}} << 24 << "";
        QTest::newRow("payout of the five years") << Changes{} << 38 << "26.0";
        QTest::newRow("latest year omitted") << Changes{{123, "1"}} << 38 << "20.0";
        QTest::newRow("the user's payout") << Changes{{148, "35"}} << 38 << "35.0";
        QTest::newRow("the user's payout, no earnings") << [&] {
            Changes m = noEPS;
            m[148] = "12.5";
            return m;
        }() << 38 << "12.5";
        QTest::newRow("no earnings to work a payout from") << noEPS << 38 << "";
        // A year without a figure is left out of the five-year figures, not counted as 0.
        QTest::newRow("margins of five years") << Changes{} << 8 << "   12.00";
        QTest::newRow("a year without pretax profit") << Changes{{50, ""}} << 8 << "   10.00";
        QTest::newRow("price range of five years") << Changes{} << 14 << "$20.00 - $40.00";
        QTest::newRow("a year without a low price") << Changes{{16, ""}} << 14 << "$21.00 - $40.00";
        QTest::newRow("lowest P/E of five years") << Changes{} << 22 << "10.00";
        QTest::newRow("lowest P/E, a year without a low") << Changes{{16, ""}} << 22 << "10.50";
        QTest::newRow("current yield") << Changes{{93, ".60"}} << 32 << "2.00%";
        QTest::newRow("a dividend of 0") << Changes{{93, "0"}} << 32 << ".00%";
        QTest::newRow("no dividend figure") << Changes{} << 32 << ".00%";
        QTest::newRow("no dividend figure, no price") << Changes{{91, ""}} << 32 << "";
        QTest::newRow("PEG without a growth estimate") << Changes{{126, ""}} << 40 << "";
        // The average P/Es in use, as the Analysis page has them: the user's, or those of
        // the P/E history (highs 40 over EPS 2; lows 20 to 24 over 2), counted by its marks.
        QTest::newRow("average P/E, the user's") << Changes{{111, "21"}, {112, "9"}} << 20 << "15.00";
        QTest::newRow("average high P/E of the history") << Changes{} << 19 << "20.00";
        QTest::newRow("average low P/E of the history") << Changes{} << 21 << "11.00";
        QTest::newRow("average P/E of the history") << Changes{} << 20 << "15.50";
        QTest::newRow("the user's low, the history's high") << Changes{{112, "9"}} << 20 << "14.50";
        QTest::newRow("a stored 0 is no average high P/E") << Changes{{111, "0"}} << 19 << "20.00";
        QTest::newRow("the latest low P/E excluded") << Changes{{252, "0,0,0,0,0,0,0,0,0,1,"}} << 21 << "10.80";
        // An omitted year's P/Es count unless line 252 leaves them out, as on loading.
        QTest::newRow("latest year omitted, P/Es kept") << Changes{{123, "1"}, {252, "0,0,0,0,0,0,0,0,0,0,"}} << 21
                                                         << "11.00";
        QTest::newRow("every high P/E excluded") << Changes{{252, "1,1,1,1,1,0,0,0,0,0,"}} << 19 << "";
        QTest::newRow("every high P/E excluded: no average") << Changes{{252, "1,1,1,1,1,0,0,0,0,0,"}} << 20 << "";
        Changes userLowOnly = noEPS;
        userLowOnly[112] = "9";
        QTest::newRow("no earnings, the user's low") << userLowOnly << 21 << "9.00";
        QTest::newRow("no earnings: no average P/E") << userLowOnly << 20 << "";
    }
    void rowsWithAndWithoutTheirLines() {
        QFETCH(Changes, changes);
        QFETCH(int, row);
        QFETCH(QString, cell);
        QPointer<CARwindow> w = openComparison({payingStock(changes)});
        QCOMPARE(w->lbCAR()->Cell(row, 1), cell);
        w->close();
    }

    // Rows 26 to 31 rest on the forecast high and the selected low, as the Analysis page's
    // zones, verdict and Up/Down do: a stock without them shows none of them.
    void forecastRows_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QStringList>("cells");   // rows 26, 27, 28, 30 and 31
        const QStringList none{"", "", "", "", ""};
        QTest::newRow("forecast high and low") << Changes{}
            << QStringList{"$20.00 - $30.00", "$30.00 - $40.00", "$40.00 - $50.00", "BUY", "2.0"};
        QTest::newRow("no forecasts") << Changes{{110, ""}, {151, ""}} << none;
        QTest::newRow("no forecast high") << Changes{{151, ""}} << none;
        QTest::newRow("a forecast high of 0") << Changes{{151, ".0"}} << none;
        QTest::newRow("no low price") << Changes{{110, ""}} << none;
        QTest::newRow("no forecasts, no price") << Changes{{91, ""}, {110, ""}, {151, ""}} << none;
        // Zones never run downwards; the ratio is still there.
        QTest::newRow("high below the low") << Changes{{151, "15"}} << QStringList{"", "", "", "", "-1.5"};
        QTest::newRow("no price") << Changes{{91, ""}}
            << QStringList{"$20.00 - $30.00", "$30.00 - $40.00", "$40.00 - $50.00", "", ""};
        // At or below the selected low no downside is left: the page's "99.9+", never a ratio
        // below 0 or one divided by nothing.
        QTest::newRow("price on the low") << Changes{{91, "20"}}
            << QStringList{"$20.00 - $30.00", "$30.00 - $40.00", "$40.00 - $50.00", "BUY", "99.9+"};
        QTest::newRow("price below the low") << Changes{{91, "12.50"}}
            << QStringList{"$20.00 - $30.00", "$30.00 - $40.00", "$40.00 - $50.00", "BUY", "99.9+"};
    }
    void forecastRows() {
        QFETCH(Changes, changes);
        QFETCH(QStringList, cells);
        QPointer<CARwindow> w = openComparison({payingStock(changes)});
        QStringList shown;
        for (int row : {26, 27, 28, 30, 31})
            shown << w->lbCAR()->Cell(row, 1);
        QCOMPARE(shown, cells);
        w->close();
    }

    // The figures that move with the price are worked out, as on the Analysis page, only from
    // a price above 0: a stock priced at 0 or below, without a price or with a word for one
    // shows no verdict, Up/Down, yield, return or P/E, in the comparison and in the review,
    // whatever its saved lines hold. Its price shows as its field does, its zones stay, and
    // a review row without an Up/Down is one of an incomplete study.
    void figuresAtAPrice_data() {
        QTest::addColumn<QString>("price");
        // Comparison rows 15, 24, 26, 30, 31, 32, 33, 39 and 40.
        QTest::addColumn<QStringList>("comparison");
        // Review columns 2, 8, 9, 10, 13, 14 and 15.
        QTest::addColumn<QStringList>("review");
        const QString zone = QStringLiteral("$20.00 - $40.00");
        auto noFigures = [&](const QString& shown) {
            return QStringList{shown.isEmpty() ? shown : "   " + shown, "", zone, "", "", "", "", "", ""};
        };
        auto noReview = [](const QString& shown) {
            return QStringList{"", "", shown.isEmpty() ? shown : " " + shown, "", "", "", ""};
        };
        QTest::newRow("54.80") << "54.80"
            << QStringList{"   $54.80", "23.7", zone, "HOLD", ".7", "1.39%", "11.6%", "5.8", "2.0"}
            << QStringList{"1.39", " 23.7", " 54.80", "152.9", "  197.5", "  3.30", "  11.6"};
        QTest::newRow("-5") << "-5" << noFigures("-$5.00") << noReview("-5.00");
        QTest::newRow("0") << "0" << noFigures("$.00") << noReview(".00");
        QTest::newRow("a fraction of a cent") << ".004" << noFigures("$.00") << noReview(".00");
        QTest::newRow("empty") << "" << noFigures("") << noReview("");
        QTest::newRow("a word") << "soon" << noFigures("") << noReview("");
    }
    void figuresAtAPrice() {
        QFETCH(QString, price);
        QFETCH(QStringList, comparison);
        QFETCH(QStringList, review);
        QPointer<CARwindow> car = openComparison({pricedStock(price)});
        QStringList shown;
        for (int row : {15, 24, 26, 30, 31, 32, 33, 39, 40})
            shown << car->lbCAR()->Cell(row, 1);
        QCOMPARE(shown, comparison);
        car->close();

        QPointer<PARwindow> par = openReview({pricedStock(price)});
        shown.clear();
        for (int column : {2, 8, 9, 10, 13, 14, 15})
            shown << par->lbPAR()->Cell(0, column);
        QCOMPARE(shown, review);
        const bool complete = !review[5].isEmpty();
        QCOMPARE(par->getcellcolor(0, 1).rgb() & 0xFFFFFF, complete ? review::kReviewBlack : review::kReviewGrey);
        par->close();
    }

    // A word a data service left in the Up/Down or return line is no figure: the review shows
    // nothing there (and the row as an incomplete study), not a made-up 0.
    void reviewShowsNoWordAsAFigure() {
        QPointer<PARwindow> par = openReview({payingStock({{91, "54.80"}, {92, "23.7"}, {93, ".76"}, {126, ".12"},
                                                           {132, "17"}, {133, "NMF"}, {150, "4"}, {151, "80"},
                                                           {197, "n/a"}})});
        QCOMPARE(par->lbPAR()->Cell(0, 14), QString());
        QCOMPARE(par->lbPAR()->Cell(0, 15), QString());
        QCOMPARE(par->lbPAR()->Cell(0, 9), QStringLiteral(" 54.80"));
        QCOMPARE(par->getcellcolor(0, 1).rgb() & 0xFFFFFF, review::kReviewGrey);
        par->close();
    }

    // A study opened at a price the Analysis page works nothing out from shows, in the
    // comparison and the review, none of the figures the page leaves empty; at a price it
    // works from, each figure the page shows is there too.
    void noFigureThePageHasNot_data() {
        QTest::addColumn<QString>("price");
        QTest::newRow("54.80") << "54.80";
        QTest::newRow("118.42") << "118.42";
        QTest::newRow("-5") << "-5";
        QTest::newRow("0") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("a word") << "soon";
    }
    void noFigureThePageHasNot() {
        QFETCH(QString, price);
        const QString text = fixture("steady-grower.ssg", {{91, price}});
        auto page = openDocument(text);
        page->TabPanel1()->SetValue(2);
        const QStringList stored = ssg::Parse(text);
        const QStringList car = review::ComparisonColumnFor(stored);
        QPointer<PARwindow> par = openReview({stored});
        const auto cell = [&](int column) { return par->lbPAR()->Cell(0, column); };
        // The page's figure (a label, or the line it saves), and where the lists show it.
        const QVector<std::tuple<QString, QString, QString>> figures = {
            {"recommendation", page->stRecommendation()->Text(), car[30]},
            {"Up/Down", page->stUpDown()->Text(), car[31]},
            {"Up/Down line", page->ssgdata[133], cell(14)},
            {"current yield", page->ssgdata[354], car[32]},
            {"current yield", page->ssgdata[354], cell(2)},
            {"return", page->stReturn()->Text(), car[33]},
            {"return line", page->ssgdata[197], cell(15)},
            {"average return", page->stAveReturn()->Text(), car[39]},
            {"projected P/E", page->ssgdata[92], car[24]},
            {"projected P/E", page->ssgdata[92], cell(8)},
            {"projected relative value", page->stProjRV()->Text(), cell(10)},
        };
        for (const auto& [what, onPage, listed] : figures)
            QVERIFY2(onPage.isEmpty() == listed.isEmpty(),
                     qPrintable(QStringLiteral("%1: the page '%2', the list '%3'").arg(what, onPage, listed)));
        par->close();
    }

    // The printed comparison and review of stocks without a price to work from carry none
    // of the figures that would rest on one.
    void noFiguresOnPaperWithoutAPrice() {
        const QVector<QStringList> stocks{pricedStock("-5"), pricedStock("0"), pricedStock(""), pricedStock("soon")};
        QTemporaryDir dir;
        QString pdf;
        SetDialogHook([&pdf](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "print") reply.path = pdf;
            return reply;
        });
        QPointer<CARwindow> car = openComparison(stocks);
        pdf = dir.filePath("car.pdf");
        car->_FilePrintPage_Action();
        QVector<printtest::Word> words = printtest::pdfWords(pdf);
        QVERIFY(printtest::findPhrase(words, "(20) Current Price Range"));
        QVERIFY(printtest::findPhrase(words, "$20.00 - $40.00"));
        car->close();
        QPointer<PARwindow> par = openReview(stocks);
        pdf = dir.filePath("par.pdf");
        par->_FilePrintPage_Action();
        const QVector<printtest::Word> reviewWords = printtest::pdfWords(pdf);
        QVERIFY(!reviewWords.isEmpty());
        words += reviewWords;
        par->close();
        SetDialogHook({});
        // The verdicts, ratios, yields, returns and P/Es a price of -5 or 0 would give, and
        // the saved ones of 54.80.
        static const QStringList atPrice{"BUY", "HOLD", "SELL", "-3.4", "-4.0", "-15.20%", "-15.20", "NMF",
                                         "23.70", "23.7", "3.30", "11.6%", "11.6", "152.9", "197.5"};
        for (const printtest::Word& w : words)
            QVERIFY2(!atPrice.contains(w.text), qPrintable(w.text));
    }

    // A stock that holds nothing but its ticker shows no figure at all: no zero, no NMF
    // and no verdict.
    void nothingButATicker() {
        QStringList lines = ssg::EmptyLines();
        lines[237] = QStringLiteral("NIL");
        QPointer<CARwindow> w = openComparison({lines});
        for (int row = 2; row < review::kComparisonRows; ++row)
            QVERIFY2(w->lbCAR()->Cell(row, 1).trimmed().isEmpty(),
                     qPrintable(QString::number(row) + ": " + w->lbCAR()->Cell(row, 1)));
        QCOMPARE(w->lbCAR()->Heading(1), QStringLiteral("   NIL"));
        w->close();
    }

    // Row 38 of studies without a payout of the user's is the average payout their Analysis
    // page shows.
    void payoutAsTheAnalysisPageShowsIt() {
        const char* names[] = {"steady-grower.ssg", "lf-lines.ssg", "june-loss.ssg"};   // june-loss omits a year
        QVector<QStringList> stocks;
        QStringList shown;
        for (const char* name : names) {
            const QString text = fixture(name, {{148, ""}});
            QVERIFY(!text.isEmpty());
            stocks << ssg::Parse(text);
            ssWindow page;
            QVERIFY(loadEvaluated(&page, name, {{148, ""}}));
            shown << page.efAvePayout()->Text();
        }
        QPointer<CARwindow> w = openComparison(stocks);
        for (int k = 0; k < stocks.size(); ++k) {
            QVERIFY2(Val(shown[k]) != 0, qPrintable(names[k] + QStringLiteral(" shows ") + shown[k]));
            QCOMPARE(w->lbCAR()->Cell(38, k + 1), shown[k]);
        }
        w->close();
    }

    // Rows 12 to 14 of each study in tests/data, as stored and without the user's average
    // P/Es, are the average P/Es its Analysis page uses once the study is opened and shown.
    void averagePEsAsTheAnalysisPageShowsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("computed");
        const QStringList names = QDir(arbelotest::dataPath(QString())).entryList({"*.ssg"}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 10);
        for (const QString& name : names) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + ", computed")) << name << true;
        }
    }
    void averagePEsAsTheAnalysisPageShowsThem() {
        QFETCH(QString, name);
        QFETCH(bool, computed);
        QString text = fixture(qPrintable(name));
        QVERIFY(!text.isEmpty());
        if (computed) {
            QStringList lines = ssg::Parse(text);
            lines[111] = lines[112] = QString();
            text = ssg::Join(lines);
        }
        auto page = openDocument(text);
        page->TabPanel1()->SetValue(2);
        QPointer<CARwindow> w = openComparison({ssg::Parse(text)});
        // The review shows tenths, the comparison hundredths.
        auto same = [&](const QString& cell, const QString& shown, const QString& where, double within = 0.005) {
            const QString message = QStringLiteral("%1: '%2', the page '%3'").arg(where, cell, shown);
            QVERIFY2(cell.isEmpty() == (Val(shown) == 0), qPrintable(message));
            QVERIFY2(qAbs(Val(cell) - Val(shown)) < within, qPrintable(message));
        };
        same(w->lbCAR()->Cell(19, 1), page->efAveHighPE()->Text(), "row 19");
        same(w->lbCAR()->Cell(21, 1), page->efAveLowPE()->Text(), "row 21");
        // The mean of the two in use; without the user's, the page's average P/E.
        const QString mean = QString::number((Val(page->efAveHighPE()->Text()) + Val(page->efAveLowPE()->Text())) / 2);
        same(w->lbCAR()->Cell(20, 1), Val(page->efAveHighPE()->Text()) && Val(page->efAveLowPE()->Text()) ? mean : QString(), "row 20");
        if (computed)
            QVERIFY(qAbs(Val(w->lbCAR()->Cell(20, 1)) - Val(page->stAvePE()->Text())) < 0.051);
        w->close();

        // The review's "5Yr Ave PE" cell shows the same three, and its relative value is
        // the page's projected one: the projected P/E over the page's average P/E.
        QStringList stored = ssg::Parse(text);
        stored[92] = page->ssgdata[92];
        const QStringList cells = review::ReviewRowFor(stored).cells;
        const QStringList peLines = cells[11].split('\r');
        QCOMPARE(peLines.size(), 3);
        same(peLines[0].section(':', 1).trimmed(), page->efAveHighPE()->Text(), "review high", 0.051);
        same(peLines[1].section(':', 1).trimmed(), Val(page->efAveHighPE()->Text()) && Val(page->efAveLowPE()->Text()) ? mean : QString(), "review average", 0.051);
        same(peLines[2].section(':', 1).trimmed(), page->efAveLowPE()->Text(), "review low", 0.051);
        const QString projRV = page->stProjRV()->Text().section('=', 1).remove('%').trimmed();
        const QString message = QStringLiteral("RV '%1', the page's '%2'").arg(cells[10], page->stProjRV()->Text());
        QVERIFY2(cells[10].isEmpty() == !evaluation::HasFigure(projRV), qPrintable(message));
        // The review divides the stored P/E, rounded to tenths.
        if (!cells[10].isEmpty())
            QVERIFY2(qAbs(Val(cells[10]) - Val(projRV)) < 5 / Val(page->stAvePE()->Text()) + 0.051, qPrintable(message));
    }

    // A stock without a figure takes no part in the best-value marking: the best of the
    // stocks that have it is marked, even when it is below 0.
    void bestValuePassesOverEmptyCells() {
        const QStringList shrinking = payingStock({{128, "-.02"}, {92, "15"}, {237, "SHR"}});
        const QStringList unknown = payingStock({{128, ""}, {92, ""}, {237, "UNK"}});
        QPointer<CARwindow> w = openComparison({unknown, shrinking});
        QVERIFY(!w->CellMarked(3, 1));
        QVERIFY(w->CellMarked(3, 2));
        QVERIFY(!w->CellMarked(24, 1));
        QVERIFY(w->CellMarked(24, 2));
        // Neither pays a dividend: equal yields of 0, of which the leftmost is marked.
        QVERIFY(w->CellMarked(32, 1));
        QVERIFY(!w->CellMarked(32, 2));
        ListBox* lb = w->lbCAR();
        QCOMPARE(lb->Cell(3, 1), QString());
        QCOMPARE(lb->Cell(3, 2), QStringLiteral("   -2.00"));
        QCOMPARE(lb->Cell(24, 1), QString());
        w->close();
    }

    // Without forecast prices or a price there is no verdict to mark and no Up/Down to
    // win: the only ratio, though below 0, is the best.
    void noForecastTakesNoMark() {
        const QStringList noForecasts = payingStock({{110, ""}, {151, ""}, {237, "NOF"}});
        const QStringList noPrice = payingStock({{91, ""}, {237, "NOP"}});
        const QStringList highBelowLow = payingStock({{151, "15"}, {237, "REV"}});
        QPointer<CARwindow> w = openComparison({noForecasts, noPrice, highBelowLow});
        QList<int> buy, best;
        for (int c = 1; c <= 3; ++c) {
            if (w->CellMarked(30, c)) buy << c;
            if (w->CellMarked(31, c)) best << c;
        }
        QCOMPARE(buy, QList<int>{});
        QCOMPARE(best, QList<int>{3});
        w->close();
    }
};

ARBELO_TEST(TestComparisonMissing)
#include "tst_comparison_missing.moc"
