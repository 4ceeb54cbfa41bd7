// The Data Graphs page of a study with a year whose figure cannot be worked out: the chart
// and the table under it leave the year out rather than showing it at 0.
#include "AnalysisTestSupport.h"
#include "InkPixels.h"

#include "analysis/ssWindow.h"
#include "charts/GraphCanvas.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"

#include <QApplication>
#include <QtTest>

class TestDataGraphBlankYear : public QObject {
    Q_OBJECT
    TestAppScope m_scope;

private slots:
    void initTestCase() { m_scope.begin(); }
    void cleanupTestCase() { m_scope.end(); }
    void dataGraphSkipsBlankYear();
};

// A year whose return on equity cannot be worked out (no book value) is blank in section 2
// and in the table under the chart, and the chart draws no point for it: the line runs
// from the year before to the year after instead of dropping to 0.
void TestDataGraphBlankYear::dataGraphSkipsBlankYear() {
    auto w = openDocument(fixture("steady-grower.ssg", {{65, ""}}));
    w->resize(1100, 800);
    w->show();
    w->TabPanel1()->SetValue(2);
    QCOMPARE(w->lbSection2()->Cell(1, 4).trimmed(), QString());
    w->TabPanel1()->SetValue(4);
    QVERIFY(!w->ChartListbox_CellClick(w->ChartListbox(), 0, 0, 0, 0));
    QApplication::processEvents();
    GraphCanvas* chart = w->GraphCanvas1();
    const QImage img = chart->getPicture();
    // The figures rise year by year, so the lowest drawn point of the line is the oldest
    // year's, at the left end: a point at 0 for the blank year would be lower.
    int lowestY = -1, lowestX = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 90 && c.green() < 90 && y >= lowestY) {
                lowestY = y;
                lowestX = x;
            }
        }
    const GraphNode& oldest = chart->Nodes().front();
    QVERIFY2(lowestX >= oldest.X() - 2 && lowestX <= oldest.X() + 8,
             qPrintable(QString("lowest line pixel at x %1, oldest point at x %2").arg(lowestX).arg(oldest.X())));
    QCOMPARE(int(chart->Nodes().size()), 9);

    // The table under the chart shows the year blank.
    w->GraphInfo()->Refresh();
    QApplication::processEvents();
    const int W = w->mypic.Width(), H = w->mypic.Height(), c = W / 16;
    const QRect cell(7 * c + 2, int(H / 1.8) + 2, c - 4, H - int(H / 1.8) - 4);   // column 3 + 4
    QCOMPARE(ink::count(w->mypic.Image(), cell, qRgb(255, 255, 255)), 0);
    QVERIFY(ink::count(w->mypic.Image(), cell.translated(c, 0), qRgb(255, 255, 255)) > 0);
}

ARBELO_TEST(TestDataGraphBlankYear)
#include "tst_datagraphblank.moc"
