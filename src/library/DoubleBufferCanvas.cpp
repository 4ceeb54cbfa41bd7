/*
 * Paints a widget through the Paint hook, either directly or by way of an image that is then
 * copied to the widget. The first paint opens the canvas if nothing has yet, since the mode must
 * be settled before sizes are checked. Each paint then checks the size, raising the size hooks,
 * before Paint runs.
 */
#include "library/DoubleBufferCanvas.h"

#include "framework/Graphics.h"

#include <QPainter>
#include <QPalette>

// Window systems here compose every window off-screen: report a current version, which
// keeps canvases drawing directly.
std::function<int()> SimpleDoubleBufferCanvas::SystemVersion = [] { return 0x1400; };

SimpleDoubleBufferCanvas::SimpleDoubleBufferCanvas(QWidget* parent) : QWidget(parent) {}

SimpleDoubleBufferCanvas::~SimpleDoubleBufferCanvas() = default;

void SimpleDoubleBufferCanvas::Event_Open() {
    if (m_opened)
        return;
    // Set before the hook runs, so an Open handler that calls back into here returns at once.
    m_opened = true;
    const int version = SystemVersion ? SystemVersion() : 0;
    // Only known versions below 0x1000 buffer; 0, for unknown, and the default 0x1400 both draw
    // directly.
    m_doubleBuffer = version > 0 && version < 0x1000;
    // Every buffered paint covers the whole area, so the background need not be erased.
    if (m_doubleBuffer)
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    if (Open)
        Open();
}

void SimpleDoubleBufferCanvas::Redraw() { update(); }

void SimpleDoubleBufferCanvas::CheckBackBuffer() {
    if (m_doubleBuffer) {
        if (m_backBuffer.isNull() || m_backBuffer.width() != width() || m_backBuffer.height() != height()) {
            // Raised while the old buffer is still in place, and in buffered mode only.
            if (AboutToUpdateBufferSize)
                AboutToUpdateBufferSize();
            // At least one pixel each way, as an image of zero size is null and cannot be painted
            // on.
            m_backBuffer = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
            if (BufferSizeChanged)
                BufferSizeChanged();
        }
    } else if (width() != m_lastWidth || height() != m_lastHeight) {
        m_lastWidth = width();
        m_lastHeight = height();
        if (BufferSizeChanged)
            BufferSizeChanged();
    }
}

void SimpleDoubleBufferCanvas::paintEvent(QPaintEvent*) {
    if (!m_opened)
        Event_Open();
    CheckBackBuffer();
    QPainter painter(this);
    if (m_doubleBuffer) {
        {
            // This painter must end before the image is drawn below, hence the inner scope.
            QPainter bp(&m_backBuffer);
            Graphics bg(&bp, width(), height());
            // The buffer keeps the last paint's pixels, so it is filled with the window colour
            // first; the hook then starts with black.
            bg.SetForeColor(palette().color(QPalette::Window));
            bg.FillRect(0, 0, width(), height());
            bg.SetForeColor(quint32(0x000000));
            if (Paint)
                Paint(bg);
        }
        painter.drawImage(QRect(0, 0, width(), height()), m_backBuffer);
    } else {
        Graphics g(&painter, width(), height());
        if (Paint)
            Paint(g);
    }
}
