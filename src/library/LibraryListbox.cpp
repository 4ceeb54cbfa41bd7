#include "library/LibraryListbox.h"

#include "framework/Graphics.h"
#include "framework/Window.h"
#include "library/LibraryListboxList.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace {

constexpr int ScrollBarWidth = 16;
constexpr int EditFieldHeight = 16;

QFont smallSystemFont(bool bold) {
    QFont f(ScreenFontFamily(QStringLiteral("SmallSystem")));
    f.setPixelSize(12);
    f.setBold(bold);
    return f;
}

}  // namespace

LibraryListbox::LibraryListbox(Window* w, const QString& name, int index)
    : QWidget(w ? w->Content() : nullptr), Control(w, this, this, name, index),
      m_list(new LibraryListboxList(this)), m_scrollBar(new QScrollBar(Qt::Vertical, m_list)),
      m_editField(new QLineEdit(this)) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(150, 337);

    m_list->setObjectName(QStringLiteral("LibraryList"));
    m_list->SetHeaderHeight(15);
    m_list->SetRowHeight(18);
    m_list->SetResizeable(true);
    m_list->Change = [this] {
        if (Change)
            Change();
    };
    m_list->RowButtonAction = [this](int row) {
        if (RowButtonAction)
            RowButtonAction(row);
    };
    m_list->Update = [this] {
        // The rows under an open edit have changed: the row being renamed is gone or moved.
        if (m_editOpen)
            closeEditField();
        behave();
    };
    m_list->StartEdit = [this](int row, int top) { startEdit(row, top); };
    m_list->KeyDownUnhandled = [this](const QString& key) { return KeyDown ? KeyDown(key) : false; };
    const auto toContainer = [this](int x, int y) { return m_list->mapToParent(QPoint(x, y)); };
    m_list->PassMouseDown = [this, toContainer](int x, int y) {
        const QPoint p = toContainer(x, y);
        m_mouse = p;
        return Event_MouseDown(p.x(), p.y());
    };
    m_list->PassMouseDrag = [this, toContainer](int x, int y) {
        const QPoint p = toContainer(x, y);
        m_mouse = p;
        Event_MouseDrag(p.x(), p.y());
    };
    m_list->PassMouseUp = [this, toContainer](int x, int y) {
        const QPoint p = toContainer(x, y);
        m_mouse = p;
        Event_MouseUp(p.x(), p.y());
    };
    m_list->PassMouseMove = [this, toContainer](int x, int y) {
        const QPoint p = toContainer(x, y);
        m_mouse = p;
        Event_MouseMove(p.x(), p.y());
    };

    m_scrollBar->setObjectName(QStringLiteral("ListScrollBar"));
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setValue(0);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(20);
    m_scrollBar->setTracking(true);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] {
        // The rows move under an open edit field: end the edit before it stands over another row.
        if (m_editOpen)
            commitEdit();
        m_list->Redraw();
    });

    m_editField->setObjectName(QStringLiteral("rowEditField"));
    m_editField->setFont(smallSystemFont(false));
    m_editField->setStyleSheet(QStringLiteral("QLineEdit { color: #000000; background: #FFFFFF; "
                                              "border: 1px solid #7F7F7F; padding: 0px 1px; }"));
    m_editField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_editField->setGeometry(0, 348, 80, EditFieldHeight);
    m_editField->hide();
    m_editField->installEventFilter(this);
    connect(m_editField, &QLineEdit::textChanged, this, [this] { fitEditField(); });

    placeChildren();
}

LibraryListbox::~LibraryListbox() = default;

// ---- forwarded properties and rows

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
void LibraryListbox::SetRowButton(int row, std::shared_ptr<LibraryListboxRowButton> b) {
    m_list->SetRowButton(row, std::move(b));
}
QImage LibraryListbox::rowPicture(int row) const { return m_list->rowPicture(row); }
void LibraryListbox::SetRowPicture(int row, const QImage& p) { m_list->SetRowPicture(row, p); }
QVariant LibraryListbox::rowTag(int row) const { return m_list->rowTag(row); }
void LibraryListbox::SetRowTag(int row, const QVariant& tag) { m_list->SetRowTag(row, tag); }

int LibraryListbox::RowAt(int x, int y) const {
    const QPoint p = m_list->mapFromParent(QPoint(x, y));
    return m_list->RowAt(p.x(), p.y());
}

int LibraryListbox::MouseX() const { return Left() + m_mouse.x(); }
int LibraryListbox::MouseY() const { return Top() + m_mouse.y(); }

void LibraryListbox::AcceptTextDrop() { setAcceptDrops(true); }
void LibraryListbox::SetFocus() { m_list->setFocus(Qt::OtherFocusReason); }
bool LibraryListbox::IsEditing() const { return m_editOpen; }

void LibraryListbox::Event_Open() {
    if (m_opened)
        return;
    m_opened = true;
    if (m_list->HeaderHeight() == 0)
        m_list->SetHeaderHeight(15);
    if (m_list->RowHeight() == 0)
        m_list->SetRowHeight(18);
    m_list->scroller = m_scrollBar;
    m_list->Event_Open();
    m_list->SetActiveLook(QWidget::window()->isActiveWindow());
    behave();
    if (Open)
        Open();
}

// ---- layout and the scroll bar

void LibraryListbox::placeChildren() {
    // The list hides the container's top pixel row under its own; the scroll bar stands
    // at the list's right edge below the header.
    m_list->setGeometry(0, -1, width(), height());
    m_scrollBar->setGeometry(m_list->width() - ScrollBarWidth, 16, ScrollBarWidth, qMax(0, m_list->height() - 18));
}

void LibraryListbox::behave() {
    // Qt holds back resize events of a widget not yet shown: place the children here.
    placeChildren();
    const int n = m_list->ListCount();
    const int r = qMax(1, m_list->RowHeight());
    const int room = m_list->height() - m_list->HeaderHeight();
    const int shown = int(std::floor(double(room) / r));
    if (room < n * r) {
        m_scrollBar->setMaximum(qMax(0, n - shown));
        m_scrollBar->show();
        m_list->Redraw();
    } else {
        m_scrollBar->hide();
        m_scrollBar->setMaximum(0);
        m_scrollBar->setValue(0);
    }
}

void LibraryListbox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeChildren();
    behave();
}

// ---- in-place rename

int LibraryListbox::stringWidth(const QString& text) {
    return int(std::ceil(QFontMetricsF(smallSystemFont(true)).horizontalAdvance(text)));
}

void LibraryListbox::startEdit(int row, int top) {
    if (!m_inlineEditable || row < 0 || row >= m_list->ListCount())
        return;
    m_lastRowValue = m_list->List(row);
    const int w = stringWidth(m_lastRowValue) + 2;
    const QImage picture = m_list->rowPicture(row);
    int left = 6;
    if (!picture.isNull()) {
        left = picture.width() + 8;
        m_maxRowValidArea = m_list->width() - left - 4;
    } else {
        m_maxRowValidArea = m_list->width() - 10;
    }
    if (m_scrollBar->isVisible())
        m_maxRowValidArea -= ScrollBarWidth;
    m_maxRowValidArea = qMax(2, m_maxRowValidArea);
    m_editField->setGeometry(left, top, qMin(w, m_maxRowValidArea), EditFieldHeight);
    m_list->SetList(row, QString());
    m_editingRow = row;
    m_editCanceled = false;
    m_editOpen = true;
    m_editField->setText(m_lastRowValue);
    m_editField->show();
    m_editField->raise();
    m_editField->setFocus(Qt::OtherFocusReason);
    m_editField->selectAll();
}

void LibraryListbox::fitEditField() {
    if (!m_editOpen)
        return;
    const int w = qMin(stringWidth(m_editField->text()) + 2, m_maxRowValidArea);
    m_editField->resize(w, EditFieldHeight);
}

// Hides the field; the edit is over whichever way it ended.
void LibraryListbox::closeEditField() {
    m_editOpen = false;
    // The focus goes back to the list before the field hides: hiding a focused field would
    // hand the focus to the window's next control (the holdings table, say), whose focus
    // handlers would then act as if the user had moved there.
    if (m_editField->hasFocus())
        m_list->setFocus(Qt::OtherFocusReason);
    m_editField->hide();
}

void LibraryListbox::commitEdit() {
    if (!m_editOpen)
        return;
    closeEditField();
    const QString text = m_editField->text();
    m_list->SetList(m_editingRow, text);
    // A change of letter case alone is a rename too.
    if (text != m_lastRowValue && RowTextChanged)
        RowTextChanged(m_editingRow);
}

void LibraryListbox::cancelEdit() {
    if (!m_editOpen)
        return;
    m_editCanceled = true;
    closeEditField();
    m_list->SetList(m_editingRow, m_lastRowValue);
}

bool LibraryListbox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_editField) {
        switch (e->type()) {
        case QEvent::FocusIn:
            m_editField->selectAll();
            break;
        case QEvent::FocusOut:
            // A click anywhere else ends the edit like Return.
            if (m_editOpen && !m_editCanceled)
                commitEdit();
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                commitEdit();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                cancelEdit();
                return true;
            }
            break;
        }
        case QEvent::Wheel:
            return true;   // the list neither scrolls nor moves under an open field
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---- the draggable right edge

bool LibraryListbox::overGrip(int x, int y) const {
    const int W = width();
    return y >= 1 && y <= m_list->HeaderHeight() && x >= W - 12 && x <= W;
}

bool LibraryListbox::Event_MouseDown(int x, int y) {
    if (!Resizeable())
        return false;
    m_oldX = x;
    const int W = width();
    m_edgeDrag = overGrip(x, y) || (x > W - 4 && x < W);
    return m_edgeDrag;
}

void LibraryListbox::Event_MouseDrag(int x, int) {
    if (!m_edgeDrag)
        return;
    const int d = x - m_oldX;
    SetWidth(width() + d);
    if (Resized)
        Resized(d);
    m_oldX = x;
}

void LibraryListbox::Event_MouseMove(int x, int y) {
    if (!Resizeable())
        return;
    const int W = width();
    if (overGrip(x, y) || (x > W - 3 && x < W))
        m_list->setCursor(Qt::SplitHCursor);
    else
        m_list->unsetCursor();
}

void LibraryListbox::Event_MouseUp(int x, int) {
    if (!m_edgeDrag)
        return;
    m_edgeDrag = false;
    if (Resized)
        Resized(x - m_oldX);
}

void LibraryListbox::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    m_mouse = p;
    if (e->button() != Qt::LeftButton || !Event_MouseDown(p.x(), p.y()))
        e->ignore();
}

void LibraryListbox::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    m_mouse = p;
    if (e->buttons() & Qt::LeftButton)
        Event_MouseDrag(p.x(), p.y());
    else
        Event_MouseMove(p.x(), p.y());
}

void LibraryListbox::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    m_mouse = p;
    if (e->button() == Qt::LeftButton)
        Event_MouseUp(p.x(), p.y());
}

// ---- activation and drops

bool LibraryListbox::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        m_list->SetActiveLook(true);
    else if (e->type() == QEvent::WindowDeactivate)
        m_list->SetActiveLook(false);
    return QWidget::event(e);
}

void LibraryListbox::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void LibraryListbox::dragMoveEvent(QDragMoveEvent* e) {
    m_mouse = e->position().toPoint();
    if (!(e->mimeData()->hasText() || e->mimeData()->hasUrls()) ||
        (DragOver && DragOver(m_mouse.x(), m_mouse.y(), e->mimeData(), int(e->proposedAction()))))
        e->ignore();
    else
        e->acceptProposedAction();
}

void LibraryListbox::dropEvent(QDropEvent* e) {
    m_mouse = e->position().toPoint();
    if (DropObject)
        DropObject(e->mimeData(), int(e->dropAction()));
    e->acceptProposedAction();
}
