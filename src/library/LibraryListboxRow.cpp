/*
 * Draws a row's picture, text and button, and answers the mouse for the button. The row hands
 * mouse calls to its button, which tests the point against its own rectangle and keeps two states,
 * pressed and pointer over, that choose the mask it is painted through. The row's Paint places
 * that rectangle, so hit tests rest on the last painting.
 */
#include "library/LibraryListboxRow.h"

#include "framework/Graphics.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The image seen through a mask: black shows a pixel, white hides it, grey shows it partly.
QImage throughMask(const QImage& image, const QImage& mask) {
    // Not premultiplied, so that the alpha can be scaled without touching the colours.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull())
        return out;
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* mline = y < m.height() ? reinterpret_cast<const QRgb*>(m.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            // Pixels beyond a mask smaller than the image are hidden, whereas with no mask at all
            // the image shows whole.
            const int cover = (mline && x < m.width()) ? 255 - qGray(mline[x]) : 0;
            // A mask grey of 128 gives a cover of 127, so an opaque pixel's alpha goes from 255 to
            // 127.
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * cover / 255);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

LibraryListboxRowButton::LibraryListboxRowButton(const QImage& image, const QImage& normalMask,
                                                 const QImage& downMask, const QImage& overMask)
    : m_downMask(downMask), m_imgData(image), m_normalMask(normalMask), m_overMask(overMask),
      m_pic(image.convertToFormat(QImage::Format_ARGB32)) {}

bool LibraryListboxRowButton::hit(int px, int py) const {
    // Both edges count: a 16-pixel button answers on 17 pixels each way.
    return visible && !m_pic.isNull() && x <= px && px <= x + width() && y <= py && py <= y + height();
}

bool LibraryListboxRowButton::mouseDown(int px, int py) {
    if (!visible)
        return false;
    m_clicked = hit(px, py);
    return m_clicked;
}

bool LibraryListboxRowButton::mouseDrag(int px, int py) { return mouseDown(px, py); }

bool LibraryListboxRowButton::mouseMove(int px, int py) {
    if (!visible)
        return false;
    const bool old = m_toggle;
    m_toggle = hit(px, py);
    // Leaving the button drops the pressed state, and coming back does not restore it here.
    m_clicked = m_clicked && m_toggle;
    return old != m_toggle;
}

bool LibraryListboxRowButton::mouseUp(int px, int py) {
    m_clicked = false;
    m_toggle = false;
    return hit(px, py);
}

void LibraryListboxRowButton::paint(Graphics& g) {
    if (!visible || m_pic.isNull())
        return;
    const QColor fore = g.ForeColor();
    const QImage& mask = m_clicked ? m_downMask : m_toggle ? m_overMask : m_normalMask;
    g.DrawPicture(throughMask(m_pic, mask), x, y);
    g.SetForeColor(fore);
}

bool LibraryListboxRow::MouseDown(int x, int y) { return button ? button->mouseDown(x, y) : false; }

// mouseMove reports whether the pointer crossed the button's edge; only then does mouseDrag set
// the pressed state again from the position. The order matters, as mouseMove alone would leave a
// button that is re-entered unpressed.
bool LibraryListboxRow::MouseDrag(int x, int y) {
    if (!button || !button->mouseMove(x, y))
        return false;
    button->mouseDrag(x, y);
    return true;
}

bool LibraryListboxRow::MouseMove(int x, int y) { return button ? button->mouseMove(x, y) : false; }

bool LibraryListboxRow::MouseUp(int x, int y) { return button ? button->mouseUp(x, y) : false; }

void LibraryListboxRow::Paint(Graphics& g) {
    const int W = g.Width(), H = g.Height();
    int left = 6, reserve = 12;
    if (!rowPicture.isNull()) {
        g.DrawPicture(rowPicture, 6, (H - rowPicture.height()) / 2);
        left = rowPicture.width() + 10;
        reserve = rowPicture.width() + 16;
    }
    g.SetForeColor(selected ? quint32(0xFFFFFF) : quint32(0x000000));
    g.SetBold(selected);
    const int baseline = int((H + g.TextAscent()) / 2 - 1);
    // The button's width is kept free even while the button is not shown, so the text does not
    // change its room when the row is selected. With W = 200 and picture and button 16 wide, the
    // text starts at 26 and has 200 - 32 - 16 = 152.
    const int room = W - reserve - (button ? button->width() : 0);
    if (room > 0)
        g.DrawString(text, left, baseline, room, true);
    if (button && (selected || button->visibleWhenNotSelected)) {
        // Stored on the button for later hit tests; with the same widths x is 200 - 16 - 5 = 179,
        // just past the text's end at 178.
        button->x = W - button->width() - 5;
        button->y = (H - button->height()) / 2;
        button->paint(g);
    }
}
