#include "library/DoubleBufferCanvas.h"
#include "framework/Graphics.h"
std::function<int()> SimpleDoubleBufferCanvas::SystemVersion;
SimpleDoubleBufferCanvas::SimpleDoubleBufferCanvas(QWidget* parent) : QWidget(parent) {}
SimpleDoubleBufferCanvas::~SimpleDoubleBufferCanvas() = default;
void SimpleDoubleBufferCanvas::Event_Open() { m_opened = true; }
void SimpleDoubleBufferCanvas::Redraw() { update(); }
void SimpleDoubleBufferCanvas::paintEvent(QPaintEvent*) {}
void SimpleDoubleBufferCanvas::CheckBackBuffer() {}
