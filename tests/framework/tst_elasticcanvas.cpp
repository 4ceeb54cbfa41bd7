// The stretched picture canvas: its picture over its whole area unless the holder paints.
#include "TestMain.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/Window.h"

#include <QPainter>
#include <QtTest>

namespace {
// Left half red, right half blue.
QImage halves(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(0, 0, w / 2, h, Qt::red);
    return img;
}
// What the canvas paints, over green.
QImage painted(ElasticCanvas* c) {
    QImage img(c->size(), QImage::Format_ARGB32);
    img.fill(Qt::green);
    c->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}
QColor at(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }
}

class tst_ElasticCanvas : public QObject {
    Q_OBJECT
private slots:
    void stretchesUnlessHandled() {
        Window w;
        auto* c = new ElasticCanvas(&w, "cvPicture");
        c->SetBounds(0, 0, 512, 288);
        w.show();
        QCOMPARE(at(painted(c), 10, 10), QColor(Qt::green));   // nothing of its own

        c->SourceImage = halves(579, 335);
        QImage img = painted(c);
        QCOMPARE(at(img, 250, 10), QColor(Qt::red));
        QCOMPARE(at(img, 262, 10), QColor(Qt::blue));
        QCOMPARE(at(img, 511, 287), QColor(Qt::blue));

        // A frame drawn by the holder is covered by the picture; a holder that says it
        // painted keeps the picture out.
        bool handled = false;
        int paints = 0;
        c->Paint = [&](Graphics& g) {
            ++paints;
            g.SetForeColor(0x000000u);
            g.DrawRect(0, 0, g.Width(), g.Height());
            return handled;
        };
        QCOMPARE(at(painted(c), 0, 0), QColor(Qt::red));
        handled = true;
        img = painted(c);
        QCOMPARE(at(img, 0, 0), QColor(Qt::black));
        QCOMPARE(at(img, 100, 100), QColor(Qt::green));
        QCOMPARE(paints, 2);

        // The picture follows the canvas's size; no picture, nothing drawn.
        handled = false;
        c->SetBounds(0, 0, 100, 50);
        img = painted(c);
        QCOMPARE(at(img, 45, 25), QColor(Qt::red));
        QCOMPARE(at(img, 55, 25), QColor(Qt::blue));
        c->SourceImage = QImage();
        QCOMPARE(at(painted(c), 50, 25), QColor(Qt::green));
    }
};

ARBELO_TEST(tst_ElasticCanvas)
#include "tst_elasticcanvas.moc"
