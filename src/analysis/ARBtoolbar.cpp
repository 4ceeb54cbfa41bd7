#include "ARBtoolbar.h"

#include "analysis/FormSpec.h"
#include "framework/Window.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

ToolItem::ToolItem(QAction* action, const QString& name, Style style)
    : m_action(action), m_name(name), m_style(style) {
    m_action->setObjectName(name);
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

ARBtoolbar::ARBtoolbar(Window* w, const QString& name, int index)
    : QToolBar(w), Control(w, this, nullptr, name, index) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addItem(QStringLiteral("QuoteButton"), QStringLiteral("Update Quote"), QStringLiteral("QuoteIcon"));
    addItem(QStringLiteral("WebButton"), QStringLiteral("Web Window"), QStringLiteral("GlobeIcon"));
    QAction* sep = addSeparator();
    m_items << new ToolItem(sep, QString(), ToolItem::Separator);
    addItem(QStringLiteral("PrintButton"), QStringLiteral("Print"), QStringLiteral("PrinterIcon"));
    if (w)
        w->addToolBar(Qt::TopToolBarArea, this);
}

ARBtoolbar::~ARBtoolbar() { qDeleteAll(m_items); }

ToolItem* ARBtoolbar::addItem(const QString& name, const QString& caption, const QString& picture) {
    QAction* a = addAction(caption);
    auto* item = new ToolItem(a, name, ToolItem::PushButton);
    item->SetIcon(form::ResourcePicture(picture));
    m_items << item;
    connect(a, &QAction::triggered, this, [this, item] {
        if (Action)
            Action(item);
    });
    return item;
}

ToolItem* ARBtoolbar::Item(int i) const {
    return i >= 0 && i < m_items.size() ? m_items[i] : nullptr;
}

ToolItem* ARBtoolbar::ItemNamed(const QString& name) const {
    for (ToolItem* it : m_items)
        if (it->ItemStyle() == ToolItem::PushButton && it->Name().compare(name, Qt::CaseInsensitive) == 0)
            return it;
    return nullptr;
}

void ARBtoolbar::Press(const QString& name) {
    if (ToolItem* it = ItemNamed(name); it && it->Enabled())
        it->action()->trigger();
}
