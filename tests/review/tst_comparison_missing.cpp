// The comparison shows only figures a stock holds or that are worked out from them: a
// missing projected sales growth or projected P/E stays empty and is never marked best,
// and the percent payout is the one the stock's Analysis page shows.

#include "AnalysisTestSupport.h"
#include "analysis/SSGData.h"
#include "framework/ListBox.h"
#include "review/CARwindow.h"

#include <QMap>
#include <QPointer>
#include <QtTest>

using Changes = QMap<int, QString>;

namespace {

// A stock with five years of EPS 2 and dividends of .40, then 1.00 in the latest year: the
// yearly payouts are 20, 20, 20, 20 and 50 percent.
QStringList payingStock(const Changes& changes = {}) {
    QStringList lines = ssg::EmptyLines();
    lines[237] = QStringLiteral("PAY");
    lines[91] = QStringLiteral("30");
    lines[92] = QStringLiteral("18");
    lines[128] = QStringLiteral(".08");
    for (int y = 0; y < 5; ++y) {
        lines[76 + y] = QStringLiteral("2");
        lines[86 + y] = y < 4 ? QStringLiteral(".40") : QStringLiteral("1.00");
    }
    for (auto it = changes.begin(); it != changes.end(); ++it) lines[it.key()] = it.value();
    return lines;
}

QPointer<CARwindow> openComparison(const QVector<QStringList>& stocks) {
    QPointer<CARwindow> w = new CARwindow;
    w->Filecount = int(stocks.size());
    w->ssgdata = stocks;
    w->show();
    w->FillTable();
    return w;
}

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
        QTest::newRow("projected P/E") << Changes{} << 24 << "18.00";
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
    }
    void rowsWithAndWithoutTheirLines() {
        QFETCH(Changes, changes);
        QFETCH(int, row);
        QFETCH(QString, cell);
        QPointer<CARwindow> w = openComparison({payingStock(changes)});
        QCOMPARE(w->lbCAR()->Cell(row, 1), cell);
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
        ListBox* lb = w->lbCAR();
        QCOMPARE(lb->Cell(3, 1), QString());
        QCOMPARE(lb->Cell(3, 2), QStringLiteral("   -2.00"));
        QCOMPARE(lb->Cell(24, 1), QString());
        w->close();
    }
};

ARBELO_TEST(TestComparisonMissing)
#include "tst_comparison_missing.moc"
