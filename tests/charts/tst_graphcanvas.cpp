// The line chart: point placement on the shared scales, the legend, the empty chart,
// the hover label and the back buffer.

#include "TestMain.h"
#include "charts/GraphCanvas.h"
#include "framework/Graphics.h"
#include "framework/Window.h"

#include <QtTest>
#include <cmath>
#include <memory>

namespace {
double ascent(double size)
{
    Picture p(2, 2);
    p.graphics().SetTextFont("Arial");
    p.graphics().SetTextSize(size);
    return p.graphics().TextAscent();
}

std::shared_ptr<DataSet> series(const QString& name, QColor c, double y0, double dy, int n, double x0 = 2001)
{
    auto s = std::make_shared<DataSet>(name, c);
    for (int i = 0; i < n; ++i)
        s->addValue(x0 + i, y0 + dy * i);
    return s;
}

bool hasColour(const QImage& img, QRect r, QColor c)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.rect().contains(x, y) && img.pixelColor(x, y) == c)
                return true;
    return false;
}
}

class GraphCanvasTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> win;
    GraphCanvas* chart = nullptr;

    QImage drawn()
    {
        Picture pic(chart->width(), chart->height());
        chart->repaint(pic.graphics());
        pic.EndDrawing();
        return pic.Image();
    }

private slots:
    void init()
    {
        win = std::make_unique<Window>();
        win->SetSize(700, 500);
        chart = new GraphCanvas(win.get(), "GraphCanvas1");
        chart->SetBounds(0, 0, 607, 415);
        chart->tickMarks = 10;
    }
    void cleanup() { win.reset(); }

    // The least values sit one column right of the vertical axis and one row above the
    // horizontal one; the greatest at x = width - 20, y = 40.
    void pointsOnSharedScales()
    {
        chart->addSet(series("Sales", QColor(Qt::blue), 1, 1, 10));
        chart->addSet(series("EPS", QColor(Qt::red), 2, 2, 10));
        const QImage img = drawn();
        const auto& nodes = chart->Nodes();
        QCOMPARE(int(nodes.size()), 20);
        QCOMPARE(chart->maxCount(), 10);

        const int W = 607, H = 415;
        const double a12 = ascent(12);
        const double L = chart->yposition;
        const double X0 = L + (W - L - 20) / 10, R = (H - 2 * a12 - 40) / 10, Y0 = H - 2 * a12 - R;
        const GraphNode& least = nodes.front();          // (2001, 1)
        const GraphNode& greatest = nodes.back();        // (2010, 20)
        QVERIFY2(std::abs(least.X() + 3 - X0) <= 1, qPrintable(QString("%1 %2").arg(least.X()).arg(X0)));
        QVERIFY2(std::abs(least.Y() + 3 - Y0) <= 1, qPrintable(QString("%1 %2").arg(least.Y()).arg(Y0)));
        QCOMPARE(greatest.X() + 3, W - 20);
        QCOMPARE(greatest.Y() + 3, 40);
        QCOMPARE(img.pixelColor(greatest.X() + 3, greatest.Y() + 3), QColor(Qt::red));
        QCOMPARE(img.pixelColor(least.X() + 3, least.Y() + 3), QColor(Qt::blue));
        // Vertical axis at the left edge of the plot.
        QCOMPARE(img.pixelColor(int(L), 100), QColor(Qt::black));
    }

    // Equal values at both ends: the range is widened to 5..10 and the series lies on
    // the lowest row.
    void flatSeries()
    {
        chart->addSet(series("Flat", QColor(Qt::darkGreen), 5, 0, 10));
        drawn();
        const auto& nodes = chart->Nodes();
        QCOMPARE(nodes.front().Y(), nodes.back().Y());
        QVERIFY(nodes.front().Y() + 3 > 300);
    }

    void emptyChart()
    {
        chart->addSet(series("One point", QColor(Qt::red), 1, 1, 1));
        const QImage img = drawn();
        QVERIFY(chart->Nodes().empty());
        // "Select Graph for Display." centred on the middle row.
        QVERIFY(hasColour(img, QRect(250, 415 / 2 - 8, 100, 8), QColor(Qt::black)));
        QVERIFY(!hasColour(img, QRect(0, 300, 607, 100), QColor(Qt::red)));
    }

    // Without an x caption the legend still starts inside the picture.
    void legendInside()
    {
        chart->addSet(series("Sales", QColor(Qt::blue), 1, 1, 10));
        const QImage img = drawn();
        const int top = int(std::lround(ascent(10) + 4 - 3));
        QVERIFY(top >= 0);
        QVERIFY(hasColour(img, QRect(chart->yposition + 8, top, 6, 6), QColor(Qt::blue)));
    }

    void hoverLabelAndPaintEvent()
    {
        chart->addSet(series("Sales", QColor(Qt::blue), 1, 1, 10));
        chart->forceUpdate();
        QColor paintColour;
        chart->Paint = [&](Graphics& g) { paintColour = g.ForeColor(); };
        chart->grab();   // first paint draws the buffer
        const GraphNode node = chart->Nodes()[4];
        chart->Event_MouseMove(node.X() + 3, node.Y() + 3);
        const QImage shown = chart->grab().toImage();
        QCOMPARE(paintColour, RGBColor(0xCCCCCC));
        // The label (light yellow) just above and left of the pointer; the crosshair grey.
        QVERIFY(hasColour(shown, QRect(node.X() - 2, node.Y() - 20, 30, 20), QColor(255, 255, 230)));
        QCOMPARE(shown.pixelColor(node.X() + 3, 5), RGBColor(0xCCCCCC));
        // The buffer has neither.
        QVERIFY(!hasColour(chart->getPicture(), QRect(node.X() - 2, node.Y() - 20, 30, 20), QColor(255, 255, 230)));
        chart->Event_MouseExit();
        QVERIFY(!hasColour(chart->grab().toImage(), QRect(node.X() - 2, node.Y() - 20, 30, 20), QColor(255, 255, 230)));
    }

    void resizeRedraws()
    {
        chart->addSet(series("Sales", QColor(Qt::blue), 1, 1, 10));
        chart->forceUpdate();
        chart->grab();
        chart->SetBounds(0, 0, 380, 275);
        chart->grab();
        QCOMPARE(chart->getPicture().size(), QSize(380, 275));
        QCOMPARE(chart->Nodes().back().X() + 3, 380 - 20);
    }

    // A year without a point: the ticks still stand at the ten whole years, each point on
    // its year's tick, the missing year's tick halfway between its neighbours.
    void yearTicksAtWholeYears()
    {
        auto s = std::make_shared<DataSet>("ROE", QColor(Qt::blue));
        for (int year = 2001; year <= 2010; ++year)
            if (year != 2006)
                s->addValue(year, year - 2000);
        chart->addSet(s);
        const QImage img = drawn();
        const int tickRow = int(415 - 2 * ascent(12)) - 2;
        QList<int> ticks;   // centres of the black runs along the tick row, right of the axis
        for (int x = chart->yposition + 4; x < img.width(); ++x) {
            if (img.pixelColor(x, tickRow) != QColor(Qt::black))
                continue;
            int end = x;
            while (end + 1 < img.width() && img.pixelColor(end + 1, tickRow) == QColor(Qt::black))
                ++end;
            ticks << (x + end) / 2;
            x = end;
        }
        QCOMPARE(ticks.size(), 10);
        const auto& nodes = chart->Nodes();
        for (int i = 0; i < 9; ++i) {
            const int tick = ticks[i < 5 ? i : i + 1];
            QVERIFY2(std::abs(nodes[size_t(i)].X() + 3 - tick) <= 1, qPrintable(QString::number(i)));
        }
        QVERIFY(std::abs(ticks[5] - (nodes[4].X() + nodes[5].X() + 6) / 2) <= 1);
    }

    void quarterlyLabels()
    {
        chart->PRTgrapher = true;
        chart->tickMarks = 16;
        for (int i = 0; i < 17; ++i)
            chart->prtlabels[i] = QString("Q%1").arg(i);
        auto s = std::make_shared<DataSet>("EPS", QColor(Qt::red));
        for (int x = 20; x >= 0; --x)   // x beyond the labels must not fail
            s->addValue(x, x * 0.1);
        chart->addSet(s);
        drawn();
        QCOMPARE(int(chart->Nodes().size()), 21);
        QVERIFY(chart->Nodes().front().X() > chart->Nodes().back().X());   // drawn right to left
    }
};

ARBELO_TEST(GraphCanvasTest)
#include "tst_graphcanvas.moc"
