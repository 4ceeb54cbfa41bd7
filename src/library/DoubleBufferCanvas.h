#pragma once
// A canvas whose drawing is done by a subclass through the Paint hook. It decides once,
// when it opens, whether drawing goes straight to the widget or through an off-screen
// back buffer of the widget's size; either way the subclass hears of a size change
// before the paint that first sees it.

#include <QImage>
#include <QWidget>
#include <functional>

class Graphics;

class SimpleDoubleBufferCanvas : public QWidget {
    Q_OBJECT
public:
    explicit SimpleDoubleBufferCanvas(QWidget* parent = nullptr);
    ~SimpleDoubleBufferCanvas() override;

    // The open step: chooses the drawing mode, then raises Open. Runs once; later calls
    // do nothing. A canvas that was never opened explicitly opens at its first paint.
    void Event_Open();
    bool IsOpened() const { return m_opened; }

    // Repaints the whole canvas later, without erasing first.
    void Redraw();

    bool DoubleBuffered() const { return m_doubleBuffer; }
    const QImage& BackBuffer() const { return m_backBuffer; }

    // The operating-system version as a number whose hexadecimal digits are the version's
    // digits (0x1039 for 10.3.9); 0 when it cannot be told. Window systems here compose
    // every window off-screen already, so the default answer keeps canvases direct.
    // Tests replace it to exercise the buffered mode.
    static std::function<int()> SystemVersion;

    // Events for the subclass.
    std::function<void()> AboutToUpdateBufferSize;
    std::function<void()> BufferSizeChanged;
    std::function<void()> Open;
    std::function<void(Graphics& g)> Paint;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void CheckBackBuffer();

    int m_lastHeight = 0;
    int m_lastWidth = 0;
    QImage m_backBuffer;
    bool m_doubleBuffer = false;
    bool m_opened = false;
};
