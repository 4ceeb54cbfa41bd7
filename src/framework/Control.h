#pragma once
// Base of every control of a Window. A control keeps its geometry in window
// coordinates (relative to the window's content area), whatever page it sits on.

#include <QColor>
#include <QFont>
#include <QString>
#include <any>
#include <utility>

class QWidget;
class QObject;
class QKeyEvent;
class Window;
class TabPanel;

// Runs `change` with an event handler of a control silenced (a state set back by the
// program is no event of the control's), then puts the handler back.
template <class Handler, class F> void WithoutEvent(Handler& handler, F change) {
    Handler kept = std::exchange(handler, nullptr);
    change();
    handler = std::move(kept);
}

class Control {
public:
    // self is the control's widget (null for controls without a rectangle: timers, sockets).
    Control(Window* window, QObject* self, QWidget* widget, const QString& name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Window* window() const { return m_window; }
    QWidget* widget() const { return m_widget; }
    QObject* object() const { return m_object; }
    bool HasRect() const { return m_widget != nullptr; }

    QString Name() const { return m_name; }
    int Index() const { return m_index; }          // index within a control array, -1 when none
    int ControlIndex() const { return m_controlIndex; }  // position in the window's control list

    // Geometry in window coordinates.
    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    virtual void SetLeft(int v);
    virtual void SetTop(int v);
    virtual void SetWidth(int v);
    virtual void SetHeight(int v);
    virtual void SetBounds(int left, int top, int width, int height);

    // The control's own visibility flag; it shows only while its page (if any) is showing.
    bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);

    // Text size in points (one point = one pixel on screen); 0 means the default size.
    virtual double TextSize() const { return m_textSize; }
    virtual void SetTextSize(double size);
    bool Bold() const { return m_bold; }
    void SetBold(bool b);
    QString TextFont() const { return m_textFont; }
    void SetTextFont(const QString& family);

    QString HelpTag() const;
    void SetHelpTag(const QString& tag);

    // Anchoring flags, kept for the self-scaling window (which clears them).
    bool LockLeft = false, LockTop = false, LockRight = false, LockBottom = false;

    // Page membership: the control shows only while panel shows page `page`.
    TabPanel* PagePanel() const { return m_panel; }
    int Page() const { return m_page; }
    void SetPage(TabPanel* panel, int page);
    // Recomputes whether the widget is shown: own flag, page, and the panel's own shown state.
    void UpdateShown();
    bool IsShown() const;

    // Default text size in pixels used when TextSize() is 0.
    static constexpr int DefaultTextSize = 13;

    // The font the control's settings give (family mapped, pixel size, bold).
    QFont ControlFont() const;
    // A key press as the KeyDown events name it: the typed text, "\r", "\t", "\x1b",
    // "\b", DEL, or "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDown".
    static QString KeyText(const QKeyEvent* e);
    // Shift+Tab reaches a key handler as a Tab ("\t"), as it leaves a field just as Tab
    // does; a handler that moves on by itself asks this to go back instead.
    static bool TabGoesBack() { return s_tabGoesBack; }
    // Held while a key handler runs: what TabGoesBack answers for that key.
    class KeyInHand {
    public:
        explicit KeyInHand(const QKeyEvent* e);
        ~KeyInHand() { s_tabGoesBack = m_before; }
        KeyInHand(const KeyInHand&) = delete;
        KeyInHand& operator=(const KeyInHand&) = delete;

    private:
        bool m_before;
    };

    // What the control shows of its window's document: its texts, cells, marks, colours and
    // picture, whether it shows and takes input, a request in flight. A window records it
    // once its form is built (Window::RecordFormState) and puts it back to start over on
    // another document; putting it back raises none of the control's events. Kinds with
    // more to show extend the state of their base; the place, size and font of a control
    // and the page a tab panel shows are the window's layout, not part of it.
    virtual std::any FormState() const;
    virtual void SetFormState(const std::any& state);

protected:
    virtual void ApplyFont();

private:
    friend class Window;
    Window* m_window;
    QObject* m_object;
    QWidget* m_widget;
    QString m_name;
    int m_index;
    int m_controlIndex = -1;
    bool m_visible = true;
    double m_textSize = 0;
    bool m_bold = false;
    QString m_textFont;
    TabPanel* m_panel = nullptr;
    int m_page = -1;
    std::any m_recordedState;   // the form state the window recorded, when it did
    static inline bool s_tabGoesBack = false;
};
