/*
 * Paints a square-cornered box and a rounded one directly on their widgets. Setters store a value
 * and call update(), so several changes in a row can share one paintEvent. Negative border widths
 * become 0, which both painters take as no border.
 */
#include "Rectangle.h"

#include <QMouseEvent>
#include <QPainter>

Rectangle::Rectangle(Window* w, const QString& name, int index)
    : QWidget(nullptr), Control(w, this, this, name, index) {
    setFocusPolicy(Qt::NoFocus);
}

void Rectangle::SetFillColor(const QColor& c) { m_fill = c; update(); }
void Rectangle::SetBorderWidth(int width) { m_border = qMax(0, width); update(); }
void Rectangle::SetTopLeftColor(const QColor& c) { m_topLeft = c; update(); }
void Rectangle::SetBottomRightColor(const QColor& c) { m_bottomRight = c; update(); }

void Rectangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(0, 0, w, h, m_fill);
    if (m_border <= 0)
        return;
    // Capped at just over half the shorter side: a 5-pixel side gives at most 3, enough for
    // opposite bands to meet.
    const int b = qMin(m_border, qMin(w, h) / 2 + 1);
    // Top and left edges, then bottom and right, so a bevel reads as raised or sunk.
    p.fillRect(0, 0, w, b, m_topLeft);
    p.fillRect(0, 0, b, h, m_topLeft);
    // Drawn last, so these bands own the top-right and bottom-left corners.
    p.fillRect(0, h - b, w, b, m_bottomRight);
    p.fillRect(w - b, 0, b, h, m_bottomRight);
}

void Rectangle::mousePressEvent(QMouseEvent* e) {
    if (MouseDown) {
        const QPoint at = e->position().toPoint();
        // True consumes the press; otherwise QWidget's default handling follows.
        if (MouseDown(at.x(), at.y())) return;
    }
    QWidget::mousePressEvent(e);
}

RoundRectangle::RoundRectangle(Window* w, const QString& name, int index)
    : QWidget(nullptr), Control(w, this, this, name, index) {
    setFocusPolicy(Qt::NoFocus);
}

void RoundRectangle::SetFillColor(const QColor& c) { m_fill = c; update(); }
void RoundRectangle::SetBorderColor(const QColor& c) { m_borderColor = c; update(); }
void RoundRectangle::SetBorderWidth(int width) { m_border = qMax(0, width); update(); }
void RoundRectangle::SetOval(int width, int height) { m_ovalW = width; m_ovalH = height; update(); }

void RoundRectangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A pen straddles its path, so the inset keeps the whole stroke inside: width 3 insets by 1.5.
    const qreal half = m_border / 2.0;
    QRectF r(half, half, width() - m_border, height() - m_border);
    if (m_border > 0)
        p.setPen(QPen(m_borderColor, m_border));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(r, m_ovalW / 2.0, m_ovalH / 2.0);
}
