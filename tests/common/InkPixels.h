#pragma once
// Text as the user sees it: the dark pixels a widget draws, and whether the window
// shows them, for tests that check a text can be read.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

namespace ink {

// Pixels inside r whose grey level differs from `back`'s by more than `contrast`.
inline int count(const QImage& image, const QRect& r, QRgb back, int contrast = 96) {
    int n = 0;
    const QRect in = r.intersected(image.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += qAbs(qGray(image.pixel(x, y)) - qGray(back)) > contrast;
    return n;
}

// The dark pixels of a widget drawn on its own, in `top`'s coordinates.
inline QVector<QPoint> darkPoints(QWidget* w, QWidget* top) {
    QVector<QPoint> points;
    const QImage im = w->grab().toImage();
    const QPoint origin = w->mapTo(top, QPoint(0, 0));
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (qGray(im.pixel(x, y)) < 128)
                points.append(origin + QPoint(x, y));
    return points;
}

// How many of a widget's dark pixels the whole window shows light: painted over by
// something else. -1 when the widget draws nothing dark.
inline int hidden(QWidget* w, QWidget* top) {
    const QVector<QPoint> points = darkPoints(w, top);
    if (points.isEmpty())
        return -1;
    const QImage page = top->grab().toImage();
    int covered = 0;
    for (const QPoint& p : points)
        covered += qGray(page.pixel(p)) >= 200;
    return covered;
}

} // namespace ink
