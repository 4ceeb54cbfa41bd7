#pragma once
// The marker of one chart point: a small filled circle, a hit test for the mouse and
// the value label ("x, y"; "y" when x has no text) shown while the mouse is over it.

#include <QColor>
#include <QImage>
#include <QString>

class Graphics;

class GraphNode {
public:
    GraphNode(const QString& labelx, const QString& labely, int x, int y, int w, const QColor& colour);

    // The label picture, made on first request and kept.
    const QImage& composedLabel();
    // True when (mx, my) lies in the marker's square, edges included.
    bool over(int mx, int my);
    void paint(Graphics& g) const;

    int X() const { return x; }
    int Y() const { return y; }

protected:
    QColor col;
    QImage composed;
    bool isOver = false;
    QString labelx;
    QString labely;
    int w = 0;
    int x = 0;
    int y = 0;
};
