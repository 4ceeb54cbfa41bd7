/*
 * Lays out controls by their edge locks from a recorded form. RecordLayout must run first, because
 * the other steps do nothing while the form size is empty. Each resize computes from the record,
 * not from the current bounds, so clamping at zero loses nothing.
 */
#include "web/LockedWindow.h"

#include "framework/Control.h"

#include <QWidget>

void LockedWindow::RecordLayout() {
    m_formSize = QSize(Width(), Height());
    m_form.clear();
    for (int i = 0; i < ControlCount(); ++i) RecordControl(ControlAt(i));
}

void LockedWindow::RecordControl(Control* c) {
    if (!c || !c->HasRect() || m_formSize.isEmpty()) return;
    // The form's coordinates for the form's size, whatever size the window has now.
    const int dw = Width() - m_formSize.width(), dh = Height() - m_formSize.height();
    QRect r(c->Left(), c->Top(), c->Width(), c->Height());
    if (c->LockRight) {
        if (c->LockLeft) r.setWidth(r.width() - dw);
        else r.moveLeft(r.left() - dw);
    }
    if (c->LockBottom) {
        if (c->LockTop) r.setHeight(r.height() - dh);
        else r.moveTop(r.top() - dh);
    }
    m_form.insert(c, r);
}

void LockedWindow::ApplyLocks() {
    if (m_formSize.isEmpty()) return;
    const int dw = Width() - m_formSize.width(), dh = Height() - m_formSize.height();
    for (auto it = m_form.cbegin(); it != m_form.cend(); ++it) {
        Control* c = it.key();
        QRect r = it.value();
        if (c->LockRight) {
            if (c->LockLeft) r.setWidth(qMax(0, r.width() + dw));
            else r.moveLeft(r.left() + dw);
        }
        if (c->LockBottom) {
            if (c->LockTop) r.setHeight(qMax(0, r.height() + dh));
            else r.moveTop(r.top() + dh);
        }
        c->SetBounds(r.left(), r.top(), r.width(), r.height());
    }
}

void LockedWindow::WindowResized() {
    ApplyLocks();
    Event_Resized();
}
