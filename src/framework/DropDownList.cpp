#include "DropDownList.h"

#include "Controls.h"
#include "ListBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWindow>

DropDownList::DropDownList(TextField* field, ListBox* list)
    : QObject(list), m_field(field), m_list(list), m_viewport(list->viewport()) {
    // The keys stay in the field: a list that took them would hand them on to whatever
    // follows it once it hides, and take the letters typed meanwhile.
    list->setFocusPolicy(Qt::NoFocus);
    list->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    list->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    list->setFocusProxy(field);
    field->installEventFilter(this);
    m_viewport->installEventFilter(this);
    list->HideOnClickElsewhere(field);
    list->SetHeightFollowsRows(true);
}

bool DropDownList::Showing() const { return m_list->IsShown(); }

void DropDownList::Hide() {
    m_list->SetListIndex(-1);
    m_list->SetVisible(false);
}

namespace {
bool plain(const QKeyEvent* k) { return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

// Whether the list would show if it were set visible: its page (if it has one) is on show.
bool pageShows(const ListBox* list) {
    const TabPanel* panel = list->PagePanel();
    return !panel || (panel->IsShown() && panel->Value() == list->Page());
}
}  // namespace

bool DropDownList::takes(const QKeyEvent* k) const {
    if (!plain(k) || !m_field) return false;
    const int count = m_list->ListCount();
    if (!Showing())
        // Down brings back a list hidden with its rows (Escape, a click elsewhere).
        return k->key() == Qt::Key_Down && count > 0 && pageShows(m_list);
    const bool highlighted = m_list->ListIndex() >= 0;
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape: return true;
    // Before a row is highlighted these are the field's cursor keys and Return its own.
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter: return highlighted;
    default: return false;
    }
}

int DropDownList::rowsPerPage() const {
    const int row = m_list->ListCount() > 0 ? m_list->rowHeight(0) : 0;
    return row > 0 ? qMax(1, m_list->viewport()->height() / row - 1) : 1;
}

void DropDownList::moveTo(int row) {
    if (row < 0 || row >= m_list->ListCount()) return;
    m_list->SetListIndex(row);
    m_list->scrollTo(m_list->model()->index(row, 0));
}

void DropDownList::act(const QKeyEvent* k) {
    const QPointer<DropDownList> alive(this);
    if (!Showing()) {
        m_list->SetVisible(true);
        m_list->raise();
        moveTo(0);
        return;
    }
    // The owner's say first, as the list's own key handler.
    if (m_list->KeyDown && m_list->KeyDown(Control::KeyText(k))) return;
    if (!alive) return;
    const int count = m_list->ListCount(), now = m_list->ListIndex(), page = rowsPerPage();
    switch (k->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Chosen or given up: the list is done with either way.
        Hide();
        return;
    case Qt::Key_Down: moveTo(now < 0 ? 0 : qMin(now + 1, count - 1)); return;
    case Qt::Key_Up: moveTo(now < 0 ? count - 1 : qMax(now - 1, 0)); return;
    case Qt::Key_PageDown: moveTo(now < 0 ? 0 : qMin(now + page, count - 1)); return;
    case Qt::Key_PageUp: moveTo(now < 0 ? 0 : qMax(now - page, 0)); return;
    case Qt::Key_Home: moveTo(0); return;
    case Qt::Key_End: moveTo(count - 1); return;
    default: return;
    }
}

void DropDownList::pressedOnList(const QMouseEvent* press) {
    // The rest of a double click arrives at the window before any widget sees it (and the
    // focus moves): watched there until a press that is not the series' next.
    QWindow* window = m_list->QWidget::window()->windowHandle();
    if (window != m_watched) {
        stopWatching();
        m_watched = window;
        if (window) window->installEventFilter(this);
    }
    m_press = Press{press->timestamp(), press->globalPosition(), int(press->button())};
}

void DropDownList::stopWatching() {
    if (m_watched) m_watched->removeEventFilter(this);
    m_watched = nullptr;
    m_press.reset();
    m_swallowing = false;
}

bool DropDownList::restOfClickSeries(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<const QMouseEvent*>(e);
        const QStyleHints* hints = QGuiApplication::styleHints();
        const QPointF moved = m_press ? m->globalPosition() - m_press->where : QPointF();
        // As the platform tells a double click: the same button, soon enough after the press
        // before, near enough to it. A triple click is the same series one press longer.
        m_swallowing = m_press && !m_list->isVisible() && int(m->button()) == m_press->button &&
                       m->timestamp() - m_press->at < quint64(hints->mouseDoubleClickInterval()) &&
                       qAbs(moved.x()) <= hints->mouseDoubleClickDistance() &&
                       qAbs(moved.y()) <= hints->mouseDoubleClickDistance();
        if (!m_swallowing) {
            stopWatching();
            return false;
        }
        m_press = Press{m->timestamp(), m->globalPosition(), int(m->button())};
        return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return m_swallowing;
    case QEvent::MouseButtonRelease: {
        // Watched on: the next press may be the series' next. The pointer's moves from here
        // on are what they land on.
        const bool swallowed = m_swallowing;
        m_swallowing = false;
        return swallowed;
    }
    default: return false;
    }
}

bool DropDownList::eventFilter(QObject* o, QEvent* e) {
    // Told by the pointer kept, not asked of the list: the list may be going, and the last
    // events of its viewport with it.
    if (o == m_viewport) {
        if (e->type() == QEvent::MouseButtonPress) pressedOnList(static_cast<QMouseEvent*>(e));
        return false;
    }
    if (o == m_watched) return restOfClickSeries(e);
    if (o != m_field) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        // The list's keys are no menu's or window's shortcut while it takes them.
        auto* k = static_cast<QKeyEvent*>(e);
        if (!takes(k)) return false;
        k->accept();
        return true;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Gone before the focus moves on, as the field's Tab would move it.
            if (m_list->Visible()) Hide();
            return false;
        }
        if (!takes(k)) return false;
        act(k);
        return true;
    }
    case QEvent::FocusOut:
        // A pop-up menu over the field gives the focus back when it closes.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && m_list->Visible()) Hide();
        return false;
    default: return false;
    }
}
