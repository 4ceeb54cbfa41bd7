#include "library/LibraryListboxList.h"
#include "framework/Graphics.h"
#include <QScrollBar>
LibraryListboxList::LibraryListboxList(QWidget* parent) : SimpleDoubleBufferCanvas(parent) {}
LibraryListboxList::~LibraryListboxList() = default;
void LibraryListboxList::SetHeaderHeight(int h) { m_headerPixHeight = h < 0 ? 0 : h; Redraw(); }
void LibraryListboxList::SetHeaderText(const QString& t) { m_headerTextStr = t; Redraw(); }
void LibraryListboxList::SetResizeable(bool on) { m_resizeWidget = on; Redraw(); }
void LibraryListboxList::SetRowHeight(int h) { m_rowPixHeight = h; Redraw(); }
void LibraryListboxList::SetSelectedIndex(int i) { changeIdx(i, false); }
void LibraryListboxList::addRow(const QString& text) { m_rows.append(LibraryListboxRow(text)); m_lastAddedRow = m_rows.size() - 1; }
void LibraryListboxList::deleteAllRows() { m_rows.clear(); m_lastAddedRow = -1; }
void LibraryListboxList::insertRow(int, const QString&) {}
QString LibraryListboxList::List(int row) const { return validRow(row) ? m_rows[row].text : QString(); }
void LibraryListboxList::SetList(int row, const QString& text) { if (validRow(row)) m_rows[row].text = text; }
void LibraryListboxList::removeRow(int) {}
std::shared_ptr<LibraryListboxRowButton> LibraryListboxList::rowButton(int) const { return {}; }
void LibraryListboxList::SetRowButton(int, std::shared_ptr<LibraryListboxRowButton>) {}
QImage LibraryListboxList::rowPicture(int) const { return {}; }
void LibraryListboxList::SetRowPicture(int, const QImage&) {}
QVariant LibraryListboxList::rowTag(int row) const { return validRow(row) ? m_rows[row].tag : QVariant(); }
void LibraryListboxList::SetRowTag(int row, const QVariant& tag) { if (validRow(row)) m_rows[row].tag = tag; }
const LibraryListboxRow* LibraryListboxList::Row(int row) const { return validRow(row) ? &m_rows[row] : nullptr; }
int LibraryListboxList::RowAt(int, int) const { return -1; }
void LibraryListboxList::SetActiveLook(bool on) { m_activeLook = on; }
bool LibraryListboxList::Event_MouseDown(int, int) { return false; }
void LibraryListboxList::Event_MouseDrag(int, int) {}
void LibraryListboxList::Event_MouseUp(int, int) {}
void LibraryListboxList::Event_MouseMove(int, int) {}
void LibraryListboxList::Event_MouseExit() {}
bool LibraryListboxList::Event_MouseWheel(int, int, int, int) { return false; }
bool LibraryListboxList::Event_KeyDown(const QString&) { return false; }
void LibraryListboxList::mousePressEvent(QMouseEvent*) {}
void LibraryListboxList::mouseMoveEvent(QMouseEvent*) {}
void LibraryListboxList::mouseReleaseEvent(QMouseEvent*) {}
void LibraryListboxList::mouseDoubleClickEvent(QMouseEvent*) {}
void LibraryListboxList::leaveEvent(QEvent*) {}
void LibraryListboxList::wheelEvent(QWheelEvent*) {}
void LibraryListboxList::keyPressEvent(QKeyEvent*) {}
void LibraryListboxList::changeIdx(int index, bool) { if (index != m_selectedIdx) { m_selectedIdx = index; if (Change) Change(); } }
void LibraryListboxList::paintList(Graphics&) {}
void LibraryListboxList::gradient(Graphics&, int, int, quint32, quint32, quint32) {}
int LibraryListboxList::scrollValue() const { return scroller ? scroller->value() : 0; }
void LibraryListboxList::mapY(int, int& k, int& offset) const { k = 0; offset = 0; }
