#include "library/LibraryListbox.h"
#include "library/LibraryListboxList.h"
#include "framework/Window.h"
#include <QLineEdit>
#include <QScrollBar>
LibraryListbox::LibraryListbox(Window* w, const QString& name, int index)
    : QWidget(w ? w->Content() : nullptr), Control(w, this, this, name, index),
      m_list(new LibraryListboxList(this)), m_scrollBar(new QScrollBar(Qt::Vertical, m_list)),
      m_editField(new QLineEdit(this)) {
    m_editField->hide();
    m_scrollBar->hide();
}
LibraryListbox::~LibraryListbox() = default;
int LibraryListbox::HeaderHeight() const { return m_list->HeaderHeight(); }
void LibraryListbox::SetHeaderHeight(int h) { m_list->SetHeaderHeight(h); }
QString LibraryListbox::HeaderText() const { return m_list->HeaderText(); }
void LibraryListbox::SetHeaderText(const QString& t) { m_list->SetHeaderText(t); }
int LibraryListbox::LastIndex() const { return m_list->LastIndex(); }
int LibraryListbox::ListCount() const { return m_list->ListCount(); }
bool LibraryListbox::Resizeable() const { return m_list->Resizeable(); }
void LibraryListbox::SetResizeable(bool on) { m_list->SetResizeable(on); }
int LibraryListbox::RowHeight() const { return m_list->RowHeight(); }
void LibraryListbox::SetRowHeight(int h) { m_list->SetRowHeight(h); }
int LibraryListbox::SelectedIndex() const { return m_list->SelectedIndex(); }
void LibraryListbox::SetSelectedIndex(int i) { m_list->SetSelectedIndex(i); }
void LibraryListbox::addRow(const QString& text) { m_list->addRow(text); }
void LibraryListbox::deleteAllRows() { m_list->deleteAllRows(); }
void LibraryListbox::insertRow(int index, const QString& text) { m_list->insertRow(index, text); }
QString LibraryListbox::List(int row) const { return m_list->List(row); }
void LibraryListbox::SetList(int row, const QString& text) { m_list->SetList(row, text); }
void LibraryListbox::removeRow(int row) { m_list->removeRow(row); }
std::shared_ptr<LibraryListboxRowButton> LibraryListbox::rowButton(int row) const { return m_list->rowButton(row); }
void LibraryListbox::SetRowButton(int row, std::shared_ptr<LibraryListboxRowButton> b) { m_list->SetRowButton(row, std::move(b)); }
QImage LibraryListbox::rowPicture(int row) const { return m_list->rowPicture(row); }
void LibraryListbox::SetRowPicture(int row, const QImage& p) { m_list->SetRowPicture(row, p); }
QVariant LibraryListbox::rowTag(int row) const { return m_list->rowTag(row); }
void LibraryListbox::SetRowTag(int row, const QVariant& tag) { m_list->SetRowTag(row, tag); }
int LibraryListbox::RowAt(int x, int y) const { return m_list->RowAt(x, y); }
int LibraryListbox::MouseX() const { return Left() + m_mouse.x(); }
int LibraryListbox::MouseY() const { return Top() + m_mouse.y(); }
void LibraryListbox::AcceptTextDrop() { setAcceptDrops(true); }
void LibraryListbox::SetFocus() { m_list->setFocus(Qt::OtherFocusReason); }
bool LibraryListbox::IsEditing() const { return m_editOpen; }
void LibraryListbox::Event_Open() {
    if (m_opened) return;
    m_opened = true;
    m_list->scroller = m_scrollBar;
    if (Open) Open();
}
bool LibraryListbox::event(QEvent* e) { return QWidget::event(e); }
void LibraryListbox::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }
void LibraryListbox::mousePressEvent(QMouseEvent*) {}
void LibraryListbox::mouseMoveEvent(QMouseEvent*) {}
void LibraryListbox::mouseReleaseEvent(QMouseEvent*) {}
void LibraryListbox::dragEnterEvent(QDragEnterEvent*) {}
void LibraryListbox::dragMoveEvent(QDragMoveEvent*) {}
void LibraryListbox::dropEvent(QDropEvent*) {}
bool LibraryListbox::eventFilter(QObject* o, QEvent* e) { return QWidget::eventFilter(o, e); }
void LibraryListbox::behave() {}
int LibraryListbox::stringWidth(const QString&) { return 0; }
void LibraryListbox::startEdit(int, int) {}
void LibraryListbox::commitEdit() {}
void LibraryListbox::cancelEdit() {}
void LibraryListbox::fitEditField() {}
bool LibraryListbox::Event_MouseDown(int, int) { return false; }
void LibraryListbox::Event_MouseDrag(int, int) {}
void LibraryListbox::Event_MouseMove(int, int) {}
void LibraryListbox::Event_MouseUp(int, int) {}
bool LibraryListbox::overGrip(int, int) const { return false; }
