// Least-squares trend, dashed lines, chart series and point markers.

#include "TestMain.h"
#include "charts/DataSet.h"
#include "charts/DottedLine.h"
#include "charts/GraphNode.h"
#include "charts/LinearReg.h"
#include "framework/Graphics.h"

#include <QtTest>
#include <cmath>

namespace {
// Columns of row y that are not white.
QList<int> inkedColumns(const QImage& img, int y)
{
    // Anything that is not pure white counts, so a faint pixel is reported too. Columns come out
    // in ascending order whichever way the line was drawn.
    QList<int> xs;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) != QColor(Qt::white))
            xs.append(x);
    return xs;
}

// The canvas is 30 by 10, so callers keep x within 0 to 29 and y within 0 to 9. Drawing is ended
// before the image is read.
QImage dotted(int x1, int y1, int x2, int y2, const QString& pattern)
{
    Picture pic(30, 10);
    pic.graphics().SetForeColor(QColor(Qt::black));
    DottedLine(pic.graphics(), x1, y1, x2, y2, pattern);
    pic.EndDrawing();
    return pic.Image();
}
}

class ChartPrimitivesTest : public QObject {
    Q_OBJECT
private slots:
    void linearReg_data()
    {
        QTest::addColumn<int>("nYears");
        QTest::addColumn<QVector<double>>("ys");      // y of data indexes 0..9, x = index + 1
        QTest::addColumn<QVector<int>>("omit");       // year indexes left out
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("intercept");
        QTest::addColumn<double>("r2");

        // With no years there is nothing to fit: the call returns false and slope, intercept and
        // R2 keep their 0.
        QTest::newRow("no years") << 0 << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << QVector<int>{}
                                  << false << 0.0 << 0.0 << 0.0;
        // (x 9, y 0) and (x 10, y 1): slope 1, intercept -9, a perfect fit.
        QTest::newRow("two points") << 2 << QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1} << QVector<int>{}
                                    << true << 1.0 << -9.0 << 1.0;
        // Flat values: slope 0, R2 left as it was (0).
        QTest::newRow("flat") << 3 << QVector<double>{0, 0, 0, 0, 0, 0, 0, 2, 2, 2} << QVector<int>{}
                              << true << 0.0 << 2.0 << 0.0;
        // Of years 8, 9 and 10 only the last remains, and a single point has no slope. The omit
        // list holds year indexes, which equal x, not positions in ys.
        QTest::newRow("one point left") << 3 << QVector<double>{0, 0, 0, 0, 0, 0, 0, 1, 2, 3} << QVector<int>{8, 9}
                                        << false << 0.0 << 0.0 << 0.0;
        // Years 6..10 hold 1, 3, 2, 5, 4 and year 8 is left out: points (6,1) (7,3) (9,5) (10,4).
        // n 4, Sx 32, Sy 13, Sxx 266, Sxy 112, Syy 51: slope 32/40, intercept -3.15,
        // R2 = 32^2 / (40 * 35).
        QTest::newRow("omitted year") << 5 << QVector<double>{99, 99, 99, 99, 99, 1, 3, 2, 5, 4} << QVector<int>{8}
                                      << true << 0.8 << -3.15 << 1024.0 / 1400.0;
        // The older five indexes hold junk that nYears 5 must not see.
        QTest::newRow("only the newest years") << 5 << QVector<double>{-50, 80, -7, 3, 1000, 1, 2, 3, 4, 5}
                                               << QVector<int>{} << true << 1.0 << -5.0 << 1.0;
        // A count above ten is held at ten years.
        QTest::newRow("count above ten") << 15 << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << QVector<int>{}
                                         << true << 1.0 << 0.0 << 1.0;
    }
    void linearReg()
    {
        QFETCH(int, nYears);
        QFETCH(QVector<double>, ys);
        QFETCH(QVector<int>, omit);
        QFETCH(bool, fitted);
        LinearReg lr;
        // Eleven elements but only 0 to 9 are filled; the last stays 0, and the expected fits hold
        // only if that point at (0, 0) is left out.
        lr.Xdata.resize(11);
        lr.Ydata.resize(11);
        lr.nYears = nYears;
        for (int j = 0; j < 10; ++j) {
            lr.Xdata[j] = j + 1;
            lr.Ydata[j] = ys[j];
        }
        for (int k : omit)
            lr.DontPlot[k] = true;
        QCOMPARE(lr.doLinReg(), fitted);
        QFETCH(double, slope);
        QFETCH(double, intercept);
        QFETCH(double, r2);
        // Absolute tolerances, because QCOMPARE compares doubles relatively and would reject a
        // tiny rounding error against an expected 0.
        QVERIFY2(std::abs(lr.slope - slope) < 1e-12, qPrintable(QString::number(lr.slope)));
        QVERIFY2(std::abs(lr.intercept - intercept) < 1e-9, qPrintable(QString::number(lr.intercept)));
        QVERIFY2(std::abs(lr.R2 - r2) < 1e-12, qPrintable(QString::number(lr.R2, 'g', 17)));
    }

    void dottedLine_data()
    {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QList<int>>("inked");
        // The start point gets no ink: the pattern's first character belongs to the pixel after
        // it. With six characters, pixels 1 and 2 are inked, then 7 and 8, and so on.
        QTest::newRow("forward") << 0 << 20 << "110000" << QList<int>{1, 2, 7, 8, 13, 14, 19, 20};
        // The pattern is walked from the start point, here from the right: 19 and 18, then 13 and
        // 12, down to 1 and 0.
        QTest::newRow("backward") << 20 << 0 << "110000" << QList<int>{0, 1, 6, 7, 12, 13, 18, 19};
        QTest::newRow("shorter than the pattern") << 0 << 3 << "101101" << QList<int>{1, 3};
        QTest::newRow("all ink") << 0 << 5 << "11" << QList<int>{1, 2, 3, 4, 5};
        // Patterns without a 1, the empty one included, must finish and draw nothing.
        QTest::newRow("no ink") << 0 << 20 << "000" << QList<int>{};
        QTest::newRow("empty pattern") << 0 << 20 << "" << QList<int>{};
        // With the start point left out, a line of no length has no pixel to ink, even under a
        // solid pattern.
        QTest::newRow("same point") << 5 << 5 << "1" << QList<int>{};
    }
    void dottedLine()
    {
        QFETCH(int, x1);
        QFETCH(int, x2);
        QFETCH(QString, pattern);
        QFETCH(QList<int>, inked);
        QCOMPARE(inkedColumns(dotted(x1, 4, x2, 4, pattern), 4), inked);
    }
    void dottedLineVertical()
    {
        // The same walk down a column: pixels 1 to 9 take the three characters in turn, which inks
        // 1, 4 and 7.
        const QImage img = dotted(3, 0, 3, 9, "100");
        QList<int> rows;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(3, y) != QColor(Qt::white))
                rows.append(y);
        QCOMPARE(rows, (QList<int>{1, 4, 7}));
    }
    void setPattern()
    {
        // The result holds pairs, not every inked position: the first and last place of each run
        // of ones, counted from 1. 0110111 has runs 2 to 3 and 5 to 7, so 6 does not appear.
        QCOMPARE(SetPattern("110000"), (QVector<int>{1, 2}));
        QCOMPARE(SetPattern("0110111"), (QVector<int>{2, 3, 5, 7}));
        QCOMPARE(SetPattern(""), QVector<int>{});
    }

    void dataSet()
    {
        DataSet s("EPS", QColor(Qt::red));
        QCOMPARE(s.count(), 0);
        // Added in descending x on purpose for the checks below: minx and maxx must search the
        // values rather than take the ends.
        s.addValue(2005, 3);
        s.addValue(2004, 7);
        QCOMPARE(s.count(), 2);
        QCOMPARE(s.minx(), 2004.0);
        QCOMPARE(s.maxx(), 2005.0);
        QCOMPARE(s.miny(), 3.0);
        QCOMPARE(s.maxy(), 7.0);
        QCOMPARE(s.xvalue(0), 2005.0);   // ranges leave the order alone
        // Reading a row that does not exist gives 0, and writing to it changes nothing.
        QCOMPARE(s.xvalue(5), 0.0);
        s.xvalue(5, 1);                   // outside: ignored
        s.yvalue(1, 9);
        QCOMPARE(s.yvalue(1), 9.0);
        s.name("Sales");
        QCOMPARE(s.name(), QString("Sales"));
        s.removeRow(0);
        QCOMPARE(s.count(), 1);
        // Only the row (2004, 9) is left, so smallest and largest x coincide.
        QCOMPARE(s.minx(), s.maxx());
    }

    void graphNode()
    {
        GraphNode n("2010", "1.50", 10, 20, 6, QColor(Qt::blue));
        QVERIFY(n.over(10, 20));
        // The hit area is a square that includes its far edges: the corner (16, 26) is 6 away in
        // both directions and still counts, 7 away in one does not.
        QVERIFY(n.over(16, 26));
        QVERIFY(!n.over(17, 20));
        QVERIFY(!n.over(10, 27));
        const QImage& a = n.composedLabel();
        const QImage& b = n.composedLabel();
        // Equal addresses mean both calls refer to one image held by the node, not to a fresh one
        // each time.
        QCOMPARE(&a, &b);
        QVERIFY(a.width() > 20);
        QCOMPARE(a.pixelColor(a.width() / 2, 0), QColor(Qt::black));   // frame
        QCOMPARE(a.pixelColor(1, 1), QColor(255, 255, 230));           // fill

        Picture pic(20, 20);
        GraphNode m("", "", 5, 5, 6, QColor(Qt::blue));
        m.paint(pic.graphics());
        // After painting a blue marker the foreground is black, so whatever is drawn next with the
        // same Graphics does not turn blue.
        QCOMPARE(pic.graphics().ForeColor(), QColor(Qt::black));
        pic.EndDrawing();
        QCOMPARE(pic.Image().pixelColor(8, 8), QColor(Qt::blue));
    }
};

ARBELO_TEST(ChartPrimitivesTest)
#include "tst_primitives.moc"
