/*
 * Shows a window and holds the caller in a nested event loop until that window closes or is
 * destroyed.
 */
#include "prefs/ModalWindow.h"

#include "framework/ModalScope.h"
#include "framework/Window.h"

#include <QEventLoop>

void ShowWindowModal(Window* w) {
    if (!w) return;
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
    QEventLoop loop;
    QObject::connect(w, &Window::windowClosed, &loop, &QEventLoop::quit);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // If the window has already gone again by now, its signal came before the loop ran. A quit
    // sent before exec has no effect, so the loop would wait for good.
    if (!w->isVisible()) return;
    const ModalScope scope;
    loop.exec();
}
