#pragma once
// Drawn rectangles: a filled box with a border whose top-left and bottom-right edges may
// differ in colour (a plain frame when both are the same), and a rounded grey box used
// as a pop-over background. Neither takes the focus or shows text.

#include "Control.h"

#include <QColor>
#include <QWidget>
#include <functional>

class Rectangle : public QWidget, public Control {
    Q_OBJECT
public:
    Rectangle(Window* w, const QString& name, int index = -1);

    QColor FillColor() const { return m_fill; }
    void SetFillColor(const QColor& c);
    int BorderWidth() const { return m_border; }
    void SetBorderWidth(int width);
    QColor TopLeftColor() const { return m_topLeft; }
    void SetTopLeftColor(const QColor& c);
    QColor BottomRightColor() const { return m_bottomRight; }
    void SetBottomRightColor(const QColor& c);

    // A press of the mouse in the rectangle (x, y in its own coordinates).
    std::function<bool(int x, int y)> MouseDown;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor m_fill = Qt::white;
    int m_border = 1;
    QColor m_topLeft = Qt::black;
    QColor m_bottomRight = Qt::black;
};

class RoundRectangle : public QWidget, public Control {
    Q_OBJECT
public:
    RoundRectangle(Window* w, const QString& name, int index = -1);

    QColor FillColor() const { return m_fill; }
    void SetFillColor(const QColor& c);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& c);
    int BorderWidth() const { return m_border; }
    void SetBorderWidth(int width);
    int OvalWidth() const { return m_ovalW; }
    int OvalHeight() const { return m_ovalH; }
    void SetOval(int width, int height);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_fill = QColor(0xDD, 0xDD, 0xDD);
    QColor m_borderColor = Qt::black;
    int m_border = 1;
    int m_ovalW = 10, m_ovalH = 10;
};
