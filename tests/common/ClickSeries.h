#pragma once
// Presses and releases sent as the window system sends them, with the times between them
// given, so that Qt tells a double click (or the rest of a triple click) by its own hints.

#include <QCoreApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace arbelotest {
// A press and its release at `at` (in the window of `top`), `after` ms after the last mouse
// event.
inline void pressAndRelease(QWidget* top, QPoint at, int after) {
    QWindow* win = top->windowHandle();
    QTest::lastMouseTimestamp += after;
    const QPointF global = win->mapToGlobal(QPointF(at));
    qt_handleMouseEvent(win, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                        QTest::lastMouseTimestamp);
    qt_handleMouseEvent(win, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        QTest::lastMouseTimestamp);
    QCoreApplication::processEvents();
}
}  // namespace arbelotest
