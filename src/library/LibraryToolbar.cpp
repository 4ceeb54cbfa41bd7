#include "library/LibraryToolbar.h"
#include "framework/Window.h"
#include <QAction>
LibraryToolbar::LibraryToolbar(Window* w, const QString& name, int index)
    : QToolBar(w), Control(w, this, nullptr, name, index) {}
LibraryToolbar::~LibraryToolbar() { qDeleteAll(m_items); }
ToolItem* LibraryToolbar::Item(int i) const { return i >= 0 && i < m_items.size() ? m_items[i] : nullptr; }
ToolItem* LibraryToolbar::ItemNamed(const QString&) const { return nullptr; }
void LibraryToolbar::Press(const QString&) {}
void LibraryToolbar::Event_Open() { if (m_opened) return; m_opened = true; if (Open) Open(); }
ToolItem* LibraryToolbar::addItem(const QString&, const QString&, ToolItem::Style, bool, const QImage&) { return nullptr; }
