/*
 * Keeps a list of ToolItems, each a thin wrapper whose caption, enabled state and icon live in a
 * QAction. User clicks and Press both end in the action's triggered signal, which the toolbar
 * passes on to its Action callback with the item.
 */
#include "Toolbar.h"

#include "Window.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

ToolItem::ToolItem(QAction* action, const QString& name, Style style)
    : m_action(action), m_name(name), m_style(style) {
    m_action->setObjectName(name);
    m_action->setCheckable(style == ToggleButton);
}

QString ToolItem::Caption() const { return m_action->text(); }
void ToolItem::SetCaption(const QString& c) { m_action->setText(c); }
bool ToolItem::Enabled() const { return m_action->isEnabled(); }
void ToolItem::SetEnabled(bool on) { m_action->setEnabled(on); }
QString ToolItem::HelpTag() const { return m_action->toolTip(); }
void ToolItem::SetHelpTag(const QString& tag) { m_action->setToolTip(tag); }
void ToolItem::SetIcon(const QImage& img) {
    m_action->setIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
}
bool ToolItem::Pushed() const { return m_style == ToggleButton && m_action->isChecked(); }
// setChecked doesn't emit triggered, so pushing a button from code doesn't raise Action.
void ToolItem::SetPushed(bool on) {
    if (m_style == ToggleButton)
        m_action->setChecked(on);
}

Toolbar::Toolbar(Window* w, const QString& name, int index)
    : QToolBar(w), Control(w, this, nullptr, name, index) {
    setObjectName(name);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (w)
        w->addToolBar(Qt::TopToolBarArea, this);
}

// Frees the wrappers only; the QActions are children of the toolbar and go with it.
Toolbar::~Toolbar() { qDeleteAll(m_items); }

ToolItem* Toolbar::AddItem(const QString& name, const QString& caption, ToolItem::Style style,
                           const QImage& picture) {
    // Separators take a place in the list, so they count in positions, but are never connected to
    // Action.
    if (style == ToolItem::Separator) {
        auto* item = new ToolItem(addSeparator(), name, style);
        m_items << item;
        return item;
    }
    QAction* a = addAction(caption);
    auto* item = new ToolItem(a, name, style);
    item->SetIcon(picture);
    m_items << item;
    connect(a, &QAction::triggered, this, [this, item] {
        // Action is looked up at each click, so it may be set or replaced after the items are
        // added.
        if (Action)
            Action(item);
    });
    return item;
}

ToolItem* Toolbar::Item(int i) const {
    return i >= 0 && i < m_items.size() ? m_items[i] : nullptr;
}

ToolItem* Toolbar::ItemNamed(const QString& name) const {
    // With duplicate names the first item added wins.
    for (ToolItem* it : m_items)
        if (it->ItemStyle() != ToolItem::Separator && it->Name().compare(name, Qt::CaseInsensitive) == 0)
            return it;
    return nullptr;
}

void Toolbar::Press(const QString& name) {
    if (ToolItem* it = ItemNamed(name); it && it->Enabled())
        it->action()->trigger();
}
