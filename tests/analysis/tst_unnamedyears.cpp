// A study without a fiscal year (none in line 94, or one beyond any calendar) names no
// year on any page: the annual grid, the price-earnings history, the Extended Data grids,
// the quarter periods, the Data Graphs table and chart and the graph's year axis show
// blanks, not years counted from 0. Checked on what the pages show: cell texts and the
// pixels of the drawn labels, against a study with a year that names them all.
#include "AnalysisTestSupport.h"
#include "InkPixels.h"

#include "analysis/ssWindow.h"
#include "charts/GraphCanvas.h"
#include "charts/SSGgraph.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"

#include <QApplication>
#include <QtTest>
#include <memory>

namespace {

// The texts of one column of a grid that are not blank.
QStringList filledCells(ListBox* lb, int column) {
    QStringList out;
    for (int r = 0; lb && r < lb->ListCount(); ++r)
        if (!lb->Cell(r, column).trimmed().isEmpty()) out << lb->Cell(r, column);
    return out;
}

// Dark pixels in the band of the x-axis labels of a chart: the rows just under its axis,
// the longest dark line in the lower part of the picture.
int axisLabelInk(const QImage& img) {
    int axis = -1, longest = 0;
    for (int y = img.height() / 2; y < img.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
        if (dark > longest) {
            longest = dark;
            axis = y;
        }
    }
    if (axis < 0 || longest < img.width() / 2) return -1;
    return ink::count(img, QRect(0, axis + 3, img.width(), 11), qRgb(255, 255, 255));
}

} // namespace

class TestUnnamedYears : public QObject {
    Q_OBJECT
    TestAppScope m_scope;

private slots:
    void initTestCase() { m_scope.begin(); }
    void cleanupTestCase() { m_scope.end(); }
    void pagesNameNoYear_data();
    void pagesNameNoYear();
};

void TestUnnamedYears::pagesNameNoYear_data() {
    QTest::addColumn<QString>("text");   // empty: a new window
    QTest::addColumn<bool>("named");     // the years are named
    QTest::addColumn<bool>("quarters");  // the quarter periods are named
    // The Company Data quarters: named from their own date when it has a month of the
    // fiscal quarters, otherwise from the fiscal year.
    QTest::addColumn<bool>("fiscalQuarters");
    QStringList blank(ssg::kLineCount);
    blank[235] = QStringLiteral("Blank Study Inc");
    QTest::newRow("new window") << QString() << false << false << false;
    QTest::newRow("blank study") << blank.join(QStringLiteral("\r\n")) << false << false << false;
    QTest::newRow("figures without a fiscal year") << fixture("steady-grower.ssg", {{94, ""}}) << false << true
                                                   << true;
    QTest::newRow("year beyond the calendar") << fixture("int-limit-years.ssg") << false << false << true;
    QTest::newRow("year and month below the calendar") << fixture("int-limit-low.ssg") << false << false << false;
    QTest::newRow("quarter month beyond the calendar") << fixture("int-limit-months.ssg") << true << false << true;
    QTest::newRow("a fiscal year") << fixture("steady-grower.ssg") << true << true << true;
}

void TestUnnamedYears::pagesNameNoYear() {
    QFETCH(QString, text);
    QFETCH(bool, named);
    QFETCH(bool, quarters);
    QFETCH(bool, fiscalQuarters);
    std::unique_ptr<ssWindow> w = text.isEmpty() ? std::make_unique<ssWindow>() : openDocument(text);
    w->resize(1100, 800);
    w->show();
    const QString shots = qEnvironmentVariable("ARBELO_SHOTS");   // a folder to keep the pages in
    auto show = [&](int page, const char* name) {
        w->TabPanel1()->SetValue(page);
        QApplication::processEvents();
        if (!shots.isEmpty())
            w->grab().toImage().save(QStringLiteral("%1/years-%2-%3.png").arg(shots, QTest::currentDataTag(),
                                                                            QLatin1String(name)));
    };

    show(0, "company");
    QCOMPARE(filledCells(w->lbAnnualData(), 0).isEmpty(), !named);
    QCOMPARE(filledCells(w->lbQTRdata(), 0).isEmpty(), !fiscalQuarters);

    show(1, "graph");
    // The year axis: the labels stand in the click zones under the plot, below the ends of
    // the year lines.
    if (w->ThePlot && !w->ThePlot->offScrGraph.IsNull() && w->ClickZoneX1.value(1) > 0) {
        const QImage graph = w->ThePlot->offScrGraph.Image();
        const QRect labels(w->ClickZoneX1[1], w->ClickZoneY1[1] + 3, w->ClickZoneX2[10] - w->ClickZoneX1[1],
                           w->ClickZoneY2[1] - w->ClickZoneY1[1] - 3);
        QCOMPARE(ink::count(graph, labels, qRgb(255, 255, 255)) > 0, named);
    } else {
        QVERIFY(!named);
    }

    show(2, "analysis");
    QCOMPARE(filledCells(w->ssGrid(), 0).isEmpty(), !named);

    show(3, "performance");
    QCOMPARE(filledCells(w->lbQtrPRT(), 0).isEmpty(), !quarters);

    show(4, "datagraphs");
    QVERIFY(!w->ChartListbox_CellClick(w->ChartListbox(), 0, 0, 0, 0));
    show(4, "datagraphs");
    // The table's year headings: the band between the heading band and the values.
    const int W = w->mypic.Width(), H = w->mypic.Height();
    QVERIFY(W > 0 && H > 0);
    const QRect years(3 * (W / 16), int(H / 3.3) + 2, 10 * (W / 16), int(H / 1.8) - int(H / 3.3) - 3);
    QCOMPARE(ink::count(w->mypic.Image(), years, qRgb(255, 255, 255)) > 0, named);
    // The chart, when there are figures to chart: its year axis.
    GraphCanvas* chart = w->GraphCanvas1();
    if (!chart->getSets().empty() && chart->getSets()[0]->count() > 0)
        QCOMPARE(axisLabelInk(chart->getPicture()) > 0, named);
    else
        QVERIFY(!named);

    show(7, "extended");
    QCOMPARE(filledCells(w->lbExtended(), 0).isEmpty(), !named);
    QCOMPARE(filledCells(w->lbPRTdata(), 0).isEmpty(), !quarters);
}

ARBELO_TEST(TestUnnamedYears)
#include "tst_unnamedyears.moc"
