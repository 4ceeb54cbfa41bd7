#include "Window.h"

#include "Control.h"
#include "Dialogs.h"
#include "Graphics.h"
#include "ModalScope.h"
#include "Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QShortcut>
#include <QPointer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

Window::Window(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Window"));
    // The window's own parts (menu bar, tool bars) use the controls' default font.
    QFont f(ScreenFontFamily(QString()));
    f.setPixelSize(Control::DefaultTextSize);
    setFont(f);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Content"));
    setCentralWidget(m_content);
}

namespace {
// Takes every event of a control whose window is being destroyed: hiding and deleting the
// widgets moves the focus and the pointer, and the handlers those events would run belong
// to the part of the window that is already gone.
class Silencer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent*) override { return true; }
};

QObject* silencer() {
    static QPointer<QObject> s;
    if (!s) s = new Silencer(QCoreApplication::instance());
    return s;
}
}  // namespace

Window::~Window() {
    // The controls' widgets die with the content widget after this; keep them from
    // calling back into a window that is gone.
    QObject* quiet = QCoreApplication::instance() ? silencer() : nullptr;
    for (Control* c : std::as_const(m_controls)) {
        c->m_window = nullptr;
        if (quiet && c->widget()) c->widget()->installEventFilter(quiet);
    }
    m_controls.clear();
}

Control* Window::ControlAt(int i) const {
    return i >= 0 && i < m_controls.size() ? m_controls[i] : nullptr;
}

Control* Window::ControlByName(const QString& name, int arrayIndex, Qt::CaseSensitivity cs) const {
    for (Control* c : m_controls) {
        if (c->Index() == arrayIndex && c->Name().compare(name, cs) == 0)
            return c;
    }
    return nullptr;
}

void Window::RegisterControl(Control* c) {
    if (!c || m_controls.contains(c))
        return;
    c->m_controlIndex = m_controls.size();
    m_controls.append(c);
}

void Window::UnregisterControl(Control* c) {
    const int i = m_controls.indexOf(c);
    if (i < 0)
        return;
    m_controls.remove(i);
    for (int k = i; k < m_controls.size(); ++k)
        m_controls[k]->m_controlIndex = k;
    c->m_controlIndex = -1;
}

void Window::RecordFormState() {
    for (Control* c : std::as_const(m_controls))
        c->m_recordedState = c->FormState();
}

void Window::RestoreFormState(const QList<const Control*>& keep) {
    // No control's event runs meanwhile, so the list stays as it is.
    for (Control* c : std::as_const(m_controls))
        if (c->m_recordedState.has_value() && !keep.contains(c)) c->SetFormState(c->m_recordedState);
}

// Before the window is shown Qt has not laid it out; do it now so the content area's
// size is known.
static void layOut(QMainWindow* w) {
    if (w->layout())
        w->layout()->activate();
}

int Window::Width() const { return m_content->width(); }
int Window::Height() const { return m_content->height(); }

void Window::SetSize(int width, int height) {
    width = qMax(1, width);
    height = qMax(1, height);
    m_requested = QSize(width, height);
    // What the frame around the content area takes (menu bar, tool bars, status bar).
    layOut(this);
    QSize extra = size() - m_content->size();
    if (extra.width() < 0 || extra.height() < 0 || m_content->size().isEmpty())
        extra = QSize(0, 0);
    resize(width + extra.width(), height + extra.height());
    layOut(this);
    // The chrome can change with the width (a wrapping tool bar): correct once.
    // (Only while shown: a hidden window's content follows its resize when it is shown.)
    const QSize got = m_content->size();
    if (isVisible() && got != QSize(width, height) && !got.isEmpty())
        resize(size() + QSize(width, height) - got);
    if (!isVisible())
        m_content->resize(width, height);
}

void Window::SetSizeOnScreen(int width, int height) {
    SetSize(width, height);
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    // What the window adds around its content: the bars, and the frame the desktop draws
    // (known once the window is up; before that, a title bar's height is allowed for).
    QSize extra = size() - m_content->size();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        extra += QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    else
        extra += QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize least = m_content->minimumSize();
    const int w = qMax(least.width(), qMin(Width(), free.width() - extra.width()));
    const int h = qMax(least.height(), qMin(Height(), free.height() - extra.height()));
    if (w != Width() || h != Height())
        SetSize(w, h);
}

void Window::SetMinimumSize(int width, int height) { m_content->setMinimumSize(width, height); }
void Window::SetMaximumSize(int width, int height) { m_content->setMaximumSize(width, height); }

int Window::Left() const { return geometry().x(); }
int Window::Top() const { return geometry().y(); }

void Window::Open() {
    if (m_opened)
        return;
    m_opened = true;
    // Bars made after the size was set (a tool bar) took their room from the content:
    // the window opens at the content size it asked for.
    layOut(this);
    if (!isVisible() && m_requested.isValid() && m_content->size() != m_requested)
        SetSize(m_requested.width(), m_requested.height());
    WindowOpened();
}

bool Window::CloseWindow(bool appQuitting) {
    m_appQuitting = appQuitting;
    const bool closed = close();
    m_appQuitting = false;
    return closed;
}

bool Window::AgreeToClose(bool appQuitting) {
    if (m_closing)
        return false;
    m_closing = true;
    const QuestionsOver over(this);   // what it asks about closing shows over it
    m_closeAgreed = !Event_CancelClose(appQuitting);
    m_closing = false;
    return m_closeAgreed;
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool()> handler) {
    m_menuHandlers.insert(itemName, std::move(handler));
}

bool Window::HasMenuHandler(const QString& itemName) const {
    return m_menuHandlers.contains(itemName);
}

bool Window::HandleMenu(const QString& itemName) {
    auto it = m_menuHandlers.constFind(itemName);
    if (it == m_menuHandlers.constEnd() || !*it)
        return false;
    return (*it)();
}

void Window::AddToolbarCommand(const QString& itemName, Toolbar* toolbar, const QString& buttonName) {
    m_toolbarCommands.insert(itemName, {toolbar, buttonName});
    AddMenuHandler(itemName, [toolbar = QPointer<Toolbar>(toolbar), buttonName] {
        if (toolbar) toolbar->Press(buttonName);
        return true;
    });
}

std::optional<bool> Window::ToolbarCommandEnabled(const QString& itemName) const {
    auto it = m_toolbarCommands.constFind(itemName);
    if (it == m_toolbarCommands.constEnd()) return std::nullopt;
    const ToolItem* button = it->toolbar ? it->toolbar->ItemNamed(it->button) : nullptr;
    return button && button->Enabled();
}

namespace {
// The keys a field keeps even where they are a command's too.
bool isFieldsOwnKey(const QKeyEvent* e) {
    for (QKeySequence::StandardKey k : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                        QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (e->matches(k)) return true;
    return false;
}

// A field or cell editor with nothing selected.
bool isTextWithoutSelection(const QObject* o) {
    if (auto* e = qobject_cast<const QLineEdit*>(o)) return !e->hasSelectedText();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(o)) return !e->textCursor().hasSelection();
    if (auto* e = qobject_cast<const QTextEdit*>(o)) return !e->textCursor().hasSelection();
    return false;
}

// Sees every key before the widget with the focus: a command's key goes to the command, not
// to a field that would take it as an editing key of its own; a key with Alt that no menu
// took is no typing.
class CommandKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (type == QEvent::KeyPress) {
            // Control with Alt is AltGr on some desktops: its characters are typing.
            const Qt::KeyboardModifiers mods = ke->modifiers();
            if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)) || ke->text().isEmpty() ||
                !ke->text().at(0).isPrint())
                return false;
        }
        if (!o->isWidgetType()) return false;
        const auto* window = qobject_cast<const Window*>(static_cast<QWidget*>(o)->window());
        if (!window) return false;
        if (type == QEvent::KeyPress) return true;   // a letter with Alt no menu took
        if (!window->IsCommandKey(ke)) return false;
        const bool windowsCopy =
            window->CopiesWithoutSelection && ke->matches(QKeySequence::Copy) && isTextWithoutSelection(o);
        if (isFieldsOwnKey(ke) && !windowsCopy) return false;
        ke->ignore();   // not the widget's: the shortcut acts
        return true;
    }
};

void watchCommandKeys() {
    static QPointer<QObject> filter;
    if (filter || !QCoreApplication::instance()) return;
    filter = new CommandKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
}  // namespace

QShortcut* Window::AddCommandKey(const QKeySequence& key) {
    watchCommandKeys();
    auto* sc = new QShortcut(key, this);
    sc->setContext(Qt::WindowShortcut);
    m_commandKeys.append({sc, key[0]});
    return sc;
}

bool Window::IsCommandKey(const QKeyEvent* e) const {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const auto key = static_cast<Qt::Key>(e->key());
    const QKeyCombination exact(mods, key);
    // A character reached with Shift ("?" and "+" on many keyboards) names its key without it.
    const bool shifted = (mods & Qt::ShiftModifier) && !(key >= Qt::Key_A && key <= Qt::Key_Z);
    const QKeyCombination unshifted(mods & ~Qt::ShiftModifier, key);
    for (const CommandKey& k : m_commandKeys)
        if ((k.key == exact || (shifted && k.key == unshifted)) && k.shortcut && k.shortcut->isEnabled()) return true;
    return false;
}

bool Window::EditFocusedText(QKeySequence::StandardKey command) {
    QWidget* f = QApplication::focusWidget();
    const QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (!f || f->window() != this || keys.isEmpty()) return false;
    // The key itself, asked first whether it is the control's as the keyboard's is, so that
    // the control's own key handling sees it as typed.
    const QKeyCombination k = keys.first()[0];
    QKeyEvent mine(QEvent::ShortcutOverride, k.key(), k.keyboardModifiers());
    mine.ignore();
    QCoreApplication::sendEvent(f, &mine);
    if (!mine.isAccepted()) return false;
    QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
    QCoreApplication::sendEvent(f, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
    QCoreApplication::sendEvent(f, &release);
    return true;
}

void Window::CloseByKeys(bool escape) {
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_W)};
    if (escape) keys << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence& k : keys)
        connect(AddCommandKey(k), &QShortcut::activated, this, [this] { CloseWindow(); });
}

void Window::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The content area follows only after the layout runs; let it run first.
    layOut(this);
    WindowResizing();
    WindowResized();
}

void Window::closeEvent(QCloseEvent* e) {
    if (m_closing) {
        e->ignore();
        return;
    }
    m_closing = true;
    bool refuse = false;
    if (!m_closeAgreed) {
        const QuestionsOver over(this);
        refuse = Event_CancelClose(m_appQuitting);
    }
    m_closeAgreed = false;
    if (refuse) {
        m_closing = false;
        e->ignore();
        return;
    }
    Event_Close();
    e->accept();
    m_closing = false;
    m_closed = true;
    // Qt would delete the window in the loop the close came from, which may be a dialog's
    // loop with the dialog's caller still to run: the deletion waits for every such loop.
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_deletionPending = true;
        DeleteWhenNoModalLoop(this);
    }
    emit windowClosed(this);
}

void Window::showEvent(QShowEvent* e) {
    m_closed = false;
    // Shown again before it went: it stays, and goes at its next close.
    if (m_deletionPending) {
        KeepFromDeletion(this);
        m_deletionPending = false;
        setAttribute(Qt::WA_DeleteOnClose, true);
    }
    QMainWindow::showEvent(e);
}

void Window::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            Event_Activate();
            emit windowActivated(this);
        } else {
            Event_Deactivate();
        }
    }
}

void Window::AcceptFileDrops(const QStringList& extensions) {
    m_dropTypes.clear();
    for (QString ext : extensions) {
        if (ext.startsWith('.'))
            ext.remove(0, 1);
        if (!ext.isEmpty())
            m_dropTypes << ext.toLower();
    }
    setAcceptDrops(true);
}

QStringList Window::AcceptableDrops(const QList<QUrl>& urls) const {
    QStringList paths;
    for (const QUrl& u : urls) {
        if (!u.isLocalFile())
            continue;
        const QString path = u.toLocalFile();
        if (m_dropTypes.isEmpty() || m_dropTypes.contains(QFileInfo(path).suffix().toLower()))
            paths << path;
    }
    return paths;
}

void Window::dragEnterEvent(QDragEnterEvent* e) {
    if (DropFiles && e->mimeData()->hasUrls() && !AcceptableDrops(e->mimeData()->urls()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void Window::dragMoveEvent(QDragMoveEvent* e) {
    if (DropFiles && e->mimeData()->hasUrls() && !AcceptableDrops(e->mimeData()->urls()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void Window::dropEvent(QDropEvent* e) {
    const QStringList paths = e->mimeData()->hasUrls() ? AcceptableDrops(e->mimeData()->urls()) : QStringList();
    if (!DropFiles || paths.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    DropFiles(paths);
}
