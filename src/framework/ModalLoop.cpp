// Window::ShowModal: the one modal loop of every window shown modally.

#include "framework/ModalScope.h"
#include "framework/Window.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QtDebug>

namespace {

bool g_loopsWithoutDisplay = false;

QHash<QByteArray, std::function<void(Window&)>>& answers() {
    static QHash<QByteArray, std::function<void(Window&)>> hooks;
    return hooks;
}

// Without a display nothing could ever end the loop (no button is pressed, no close box).
bool canShow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    if (g_loopsWithoutDisplay) return true;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Ends the loop once the window is hidden by the program (a button that hides it, or the
// hiding a close brings); the desktop minimising it hides it too, spontaneously, and the
// dialog still waits.
class EndOnHide : public QObject {
public:
    explicit EndOnHide(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous()) m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

}  // namespace

void Window::SetModalAnswer(const char* className, std::function<void(Window&)> answer) {
    if (answer) answers().insert(className, std::move(answer));
    else answers().remove(className);
}

void Window::SetModalLoopsWithoutDisplay(bool on) { g_loopsWithoutDisplay = on; }

bool Window::ShowModal(QWidget* focus) {
    // Closed while shown modally, the window goes, whatever it does when closed otherwise.
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, true);
    QPointer<Window> self(this);
    {
        // Whether shown or answered, the window stands in a loop of its own.
        const ModalScope scope;
        const auto answer = answers().constFind(metaObject()->className());
        if (answer != answers().constEnd()) {
            const std::function<void(Window&)> call = *answer;
            call(*this);
        } else if (!canShow()) {
            qWarning().noquote() << "window not shown modally (no display):" << objectName();
            setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
            return false;
        } else {
            QEventLoop loop;
            connect(this, &Window::windowClosed, &loop, &QEventLoop::quit);
            connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
            EndOnHide ending(loop);
            installEventFilter(&ending);
            setWindowModality(Qt::ApplicationModal);
            show();
            raise();
            activateWindow();
            if (focus) focus->setFocus(Qt::OtherFocusReason);
            if (isVisible() && !WasClosed()) loop.exec();
            if (self) removeEventFilter(&ending);
        }
    }
    if (!self) return false;
    if (WasClosed()) return false;
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    return true;
}
