/*
 * Shows a dialog and blocks in a local event loop until quit is called, or returns false at once
 * where there is no display.
 */
#include "analysis/ModalLoop.h"

#include "framework/ModalScope.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QtDebug>

bool RunModalLoop(QWidget* dialog, std::function<void()>& quit, QWidget* focus) {
    const QString platform = QGuiApplication::platformName();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal")) {
        qWarning().noquote() << "dialog not shown (no display):" << dialog->objectName();
        return false;
    }
    QPointer<QWidget> self(dialog);
    QEventLoop loop;
    quit = [&loop] { loop.quit(); };
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    const ModalScope scope;
    loop.exec();
    // quit refers to the local loop, so it is cleared before that loop goes; if the dialog was
    // destroyed meanwhile, quit is left untouched.
    if (self) quit = nullptr;
    return true;
}
