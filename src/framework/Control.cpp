/*
 * Holds what controls have in common: registration with the window, geometry, visibility, font and
 * a recordable state, applied to a QWidget that may be null. Changes of visibility or page end in
 * UpdateShown, which weighs the control's own flag against its page. Font setters store their
 * value and end in ApplyFont, which builds the whole font afresh.
 */
#include "Control.h"

#include "Controls.h"
#include "Graphics.h"
#include "Window.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

Control::Control(Window* window, QObject* self, QWidget* widget, const QString& name, int index)
    : m_window(window), m_object(self), m_widget(widget), m_name(name), m_index(index) {
    // A member of a control array carries its index in the object name: "Cell" with index 2
    // becomes "Cell_2", while index -1 leaves "Cell".
    if (m_object)
        m_object->setObjectName(index >= 0 ? name + "_" + QString::number(index) : name);
    if (m_widget) {
        if (m_window && m_widget->parentWidget() != m_window->Content())
            m_widget->setParent(m_window->Content());
        // During construction this reaches Control's own version, not an override, so a kind with
        // more font settings has to apply its font again in its own constructor.
        ApplyFont();
    }
    if (m_window)
        m_window->RegisterControl(this);
    // Controls made before their window shows appear with it; later ones appear at once.
    if (m_widget && m_window)
        m_widget->setVisible(true);
}

Control::~Control() {
    if (m_window)
        m_window->UnregisterControl(this);
}

int Control::Left() const { return m_widget ? m_widget->x() : 0; }
int Control::Top() const { return m_widget ? m_widget->y() : 0; }
int Control::Width() const { return m_widget ? m_widget->width() : 0; }
int Control::Height() const { return m_widget ? m_widget->height() : 0; }

void Control::SetLeft(int v) { if (m_widget) m_widget->move(v, m_widget->y()); }
void Control::SetTop(int v) { if (m_widget) m_widget->move(m_widget->x(), v); }
void Control::SetWidth(int v) { if (m_widget) m_widget->resize(qMax(0, v), m_widget->height()); }
void Control::SetHeight(int v) { if (m_widget) m_widget->resize(m_widget->width(), qMax(0, v)); }

void Control::SetBounds(int left, int top, int width, int height) {
    if (m_widget)
        m_widget->setGeometry(left, top, qMax(0, width), qMax(0, height));
}

// Compares the stored flag, not what is on screen: a control on a hidden page can be switched on
// here and appears only when its page does.
void Control::SetVisible(bool v) {
    if (m_visible == v)
        return;
    m_visible = v;
    UpdateShown();
}

bool Control::Enabled() const { return m_widget ? m_widget->isEnabled() : true; }
void Control::SetEnabled(bool v) { if (m_widget) m_widget->setEnabled(v); }

void Control::SetTextSize(double size) {
    m_textSize = size < 0 ? 0 : size;
    ApplyFont();
}

void Control::SetBold(bool b) {
    m_bold = b;
    ApplyFont();
}

void Control::SetTextFont(const QString& family) {
    m_textFont = family;
    ApplyFont();
}

QString Control::HelpTag() const { return m_widget ? m_widget->toolTip() : QString(); }
void Control::SetHelpTag(const QString& tag) { if (m_widget) m_widget->setToolTip(tag); }

void Control::SetPage(TabPanel* panel, int page) {
    m_panel = panel;
    m_page = panel ? page : -1;
    UpdateShown();
}

bool Control::IsShown() const {
    if (!m_visible)
        return false;
    if (!m_panel)
        return true;
    // A panel may sit on a page of another panel, so the question climbs outwards, and one hidden
    // panel on the way hides everything inside it.
    return m_panel->IsShown() && m_panel->Value() == m_page;
}

void Control::UpdateShown() {
    if (m_widget) {
        const bool shown = IsShown();
        // isHidden tells the widget's own state even while its window is not yet on screen, where
        // isVisible would be false for every widget. Equal values mean the two disagree.
        if (m_widget->isHidden() == shown)
            m_widget->setVisible(shown);
    }
    // A panel's own pages follow the panel.
    if (auto* panel = dynamic_cast<TabPanel*>(this))
        panel->UpdatePages();
}

QFont Control::ControlFont() const {
    QFont f(ScreenFontFamily(m_textFont));
    // Pixel sizes must be whole and above zero: 12.4 gives 12, and 0.3 rounds to 0 and is raised
    // to 1.
    f.setPixelSize(m_textSize > 0 ? qMax(1, qRound(m_textSize)) : DefaultTextSize);
    f.setBold(m_bold);
    return f;
}

void Control::ApplyFont() {
    if (m_widget)
        m_widget->setFont(ControlFont());
}

namespace {
// The font is not in it: the window gives it (a self-scaling window sizes its text with the
// window), whatever document it shows.
struct ControlState {
    bool visible = true;
    bool enabled = true;
    QString helpTag;
};
}  // namespace

std::any Control::FormState() const {
    return ControlState{m_visible, !m_widget || !m_widget->testAttribute(Qt::WA_Disabled), HelpTag()};
}

void Control::SetFormState(const std::any& state) {
    // The pointer form of any_cast gives null for an empty or foreign state, which then changes
    // nothing.
    const auto* s = std::any_cast<ControlState>(&state);
    if (!s) return;
    SetVisible(s->visible);
    // Disabled equal to the recorded "enabled" means the two disagree, and only then is the widget
    // touched.
    if (m_widget && m_widget->testAttribute(Qt::WA_Disabled) == s->enabled) SetEnabled(s->enabled);
    if (HelpTag() != s->helpTag) SetHelpTag(s->helpTag);
}

// The former answer is kept so that a key handled inside another key's handler gives it back when
// it ends.
Control::KeyInHand::KeyInHand(const QKeyEvent* e) : m_before(s_tabGoesBack) {
    s_tabGoesBack = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier));
}

QString Control::KeyText(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backtab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Delete: return QString(QChar(0x7f));
    case Qt::Key_Left: return QStringLiteral("Left");
    case Qt::Key_Right: return QStringLiteral("Right");
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_PageUp: return QStringLiteral("PgUp");
    case Qt::Key_PageDown: return QStringLiteral("PgDown");
    default: break;
    }
    if (!e->text().isEmpty())
        return e->text();
    // Keys that type nothing are known by their Qt name, for example "F5".
    return QKeySequence(e->key()).toString();
}
