#pragma once
// A top-level window whose controls are kept in index order and by name, with the
// window events the program's windows handle (Open, Resized, Activate, CancelClose,
// Close, EnableMenuItems) and per-window menu handlers bound by item name.

#include "framework/ModalScope.h"
#include "framework/Values.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVector>
#include <functional>
#include <optional>

class Control;
class QKeyEvent;
class QMenuBar;
class QShortcut;
class Toolbar;

class Window : public QMainWindow {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // Controls in creation order (their index), by name, and by name and array index.
    int ControlCount() const { return m_controls.size(); }
    Control* ControlAt(int i) const;
    Control* ControlByName(const QString& name, int arrayIndex = -1,
                           Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    template <class T> T* Find(const QString& name, int arrayIndex = -1,
                               Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return dynamic_cast<T*>(ControlByName(name, arrayIndex, cs));
    }
    // The widget controls are placed on; window coordinates are relative to it.
    QWidget* Content() const { return m_content; }

    // Size of the content area (what the program calls the window's width and height).
    int Width() const;
    int Height() const;
    void SetSize(int width, int height);
    // As SetSize, for a size remembered from elsewhere (another run, another window):
    // the whole window, frame and bars included, is kept on the free part of its screen,
    // never below its minimum.
    void SetSizeOnScreen(int width, int height);
    // Smallest and largest size of the content area; the frame adds its bars to them.
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    int Left() const;
    int Top() const;
    QString Title() const { return windowTitle(); }
    // A title longer than any title bar shows is kept to its start.
    void SetTitle(const QString& t) { setWindowTitle(BoundedText(t, 1024)); }

    // The form state of every control as it stands now becomes the one RestoreFormState
    // puts back: a window records it once its form is built, before a document is in.
    void RecordFormState();
    // Every recorded control back to its recorded state (texts, cells, marks, pictures,
    // shown and enabled, no request in flight), raising none of their events: the form
    // shows what it did before any document came in. A control made after the recording
    // keeps its state, and so does every control in `keep` (one already serving what comes
    // in next, such as a request made for it).
    void RestoreFormState(const QList<const Control*>& keep = {});

    // Runs the Open event once; a subclass calls it at the end of its constructor,
    // after it has created its controls.
    void Open();
    bool IsOpened() const { return m_opened; }

    // Asks the window to close: CancelClose may refuse. Returns whether it closed.
    bool CloseWindow(bool appQuitting = false);
    // Runs CancelClose now without closing, so that several windows can all be asked
    // before any of them closes. When it agrees, the window's next close does not ask
    // again, unless KeepOpen withdraws the agreement first.
    bool AgreeToClose(bool appQuitting);
    void KeepOpen() { m_closeAgreed = false; }
    // A window that goes away when it closes (Qt::WA_DeleteOnClose) is deleted only once no
    // dialog's loop runs: code that showed a print, page setup or message dialog of the
    // window, or waits for a page, may still read it when the loop returns. Whatever arrives
    // meanwhile (a reply, a timer) finds it closed but whole.
    bool DeletionPending() const { return m_deletionPending; }
    // Whether the window was closed and not shown again since (a closed window may live on
    // hidden; it is no longer the user's to ask).
    bool WasClosed() const { return m_closed; }

    // Shows the window modally and waits in a loop of its own until it hides or closes.
    // However it closes (a button of its own, its close box, the desktop session's end),
    // the close ends the wait as a Cancel and the window goes: the next opening is a new
    // window, never this one with what was typed into it. True when the window only hid
    // (a dialog kept for its next use), false when it closed or could not be shown. A test
    // answers it through AnswerModal in place of the loop; where there is no display, unless
    // a test lets the loop run there, it is not shown and counts as closed.
    bool ShowModal(QWidget* focus = nullptr);
    // Tests: `answer` gets every window of class T shown with ShowModal, in place of the
    // loop (still inside a modal scope); {} takes it back.
    template <class T> static void AnswerModal(std::function<void(T&)> answer) {
        SetModalAnswer(T::staticMetaObject.className(),
                       answer ? std::function<void(Window&)>([answer](Window& w) { answer(static_cast<T&>(w)); })
                              : std::function<void(Window&)>());
    }
    static void SetModalAnswer(const char* className, std::function<void(Window&)> answer);
    // Tests: ShowModal runs its loop without a display too (the test ends it through the
    // window system).
    static void SetModalLoopsWithoutDisplay(bool on);

    // Menu handlers bound by item name; HandleMenu returns whether the window handled it.
    // A handler that has done its command returns true, so that the application's handler
    // of the same item does not run it again; false passes the command on.
    void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    bool HasMenuHandler(const QString& itemName) const;
    bool HandleMenu(const QString& itemName);
    // A menu item that stands for a button of the window's toolbar: choosing it presses the
    // button as a click does, and it is available exactly when the button is.
    void AddToolbarCommand(const QString& itemName, Toolbar* toolbar, const QString& buttonName);
    // Whether the toolbar command bound to itemName can be chosen now; nullopt when the
    // item is no toolbar command of this window.
    std::optional<bool> ToolbarCommandEnabled(const QString& itemName) const;

    // A key for one of the window's commands (a menu's key, a close key). It acts from
    // wherever the focus is in the window, before a field's own editing keys: of those, only
    // cut, copy, paste, select all, undo and redo stay the field's.
    QShortcut* AddCommandKey(const QKeySequence& key);
    bool IsCommandKey(const QKeyEvent* e) const;
    // The window closes by Ctrl+W as by its close box, and by Escape too where `escape`.
    void CloseByKeys(bool escape);

    // A standard editing command of the Edit menu (cut, copy, paste) done on the window's
    // focused control as its key does it there: false where the key is no control's own and
    // goes to the window's command.
    bool EditFocusedText(QKeySequence::StandardKey command);
    // A window whose Copy command copies something of its own (a picture) where no text
    // is selected: a field's Copy key with nothing selected goes to the command.
    bool CopiesWithoutSelection = false;

    // The window's own handling of its Open, Resized and Resizing events; by default they
    // raise Event_Open, Event_Resized and Event_Resizing. A base class that does work of
    // its own at these points (the self-scaling window) overrides these and raises the
    // events itself, so its subclasses keep the ordinary event names.
    virtual void WindowOpened() { Event_Open(); }
    virtual void WindowResized() { Event_Resized(); }
    virtual void WindowResizing() { Event_Resizing(); }

    // Events for subclasses.
    virtual void Event_Open() {}
    virtual void Event_Resized() {}
    virtual void Event_Resizing() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual bool Event_CancelClose(bool appQuitting) { return false; }  // true refuses
    virtual void Event_Close() {}
    virtual void Event_EnableMenuItems() {}

    // Files dropped on the window: the accepted file types (extensions without the dot,
    // case-insensitive; empty accepts every file) and the handler that gets their paths.
    // Setting DropFiles with AcceptFileDrops turns dropping on.
    void AcceptFileDrops(const QStringList& extensions);
    QStringList AcceptedFileTypes() const { return m_dropTypes; }
    std::function<void(const QStringList& paths)> DropFiles;
    // The local files among urls whose type is accepted.
    QStringList AcceptableDrops(const QList<QUrl>& urls) const;

    // Registration, called by Control's constructor and destructor.
    void RegisterControl(Control* c);
    void UnregisterControl(Control* c);

signals:
    void windowActivated(Window* w);
    void windowClosed(Window* w);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QWidget* m_content;
    QVector<Control*> m_controls;
    QHash<QString, std::function<bool()>> m_menuHandlers;
    struct ToolbarCommand {
        QPointer<Toolbar> toolbar;
        QString button;
    };
    QHash<QString, ToolbarCommand> m_toolbarCommands;
    struct CommandKey {
        QPointer<QShortcut> shortcut;
        QKeyCombination key;
    };
    QVector<CommandKey> m_commandKeys;
    bool m_opened = false;
    bool m_closing = false;
    bool m_closeAgreed = false;
    bool m_closed = false;
    bool m_appQuitting = false;
    bool m_deletionPending = false;
    QStringList m_dropTypes;
    QSize m_requested;   // the content size last asked for with SetSize
};

// The one window of class T that serves every caller, kept in `slot`: the one there unless
// it has closed (a closed window is on its way out and never shown again), else a new one.
template <class T> T* SharedWindow(QPointer<T>& slot) {
    if (slot && slot->WasClosed()) {
        if (!slot->DeletionPending()) DeleteWhenNoModalLoop(slot);
        slot = nullptr;
    }
    if (!slot) slot = new T();
    return slot;
}
