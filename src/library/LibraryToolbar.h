#pragma once
// The library window's toolbar: fifteen fixed items (push buttons with an icon and a
// caption, and three separators), reached by position from 0 or by name. A click on an
// enabled push button raises Action with the item; the window dispatches on its name.
// The items' order is fixed: the window enables items 2, 3, 5, 11 and 12 by position.

#include "analysis/ARBtoolbar.h"   // ToolItem
#include "framework/Control.h"

#include <QToolBar>
#include <QVector>
#include <functional>

class LibraryToolbar : public QToolBar, public Control {
    Q_OBJECT
public:
    LibraryToolbar(Window* w, const QString& name, int index = -1);
    ~LibraryToolbar() override;

    // The items, one property each, in toolbar order.
    ToolItem* NewPortfolio = nullptr;
    ToolItem* Investment = nullptr;
    ToolItem* DeletePortfolio = nullptr;
    ToolItem* DeleteInvestments = nullptr;
    ToolItem* Separator1 = nullptr;
    ToolItem* DeleteStock = nullptr;
    ToolItem* ToolItem4 = nullptr;
    ToolItem* Analysis = nullptr;
    ToolItem* CAR = nullptr;
    ToolItem* PAR = nullptr;
    ToolItem* ToolItem1 = nullptr;
    ToolItem* Quotes = nullptr;
    ToolItem* UpdateData = nullptr;
    ToolItem* Web = nullptr;
    ToolItem* News = nullptr;

    int Count() const { return m_items.size(); }
    ToolItem* Item(int i) const;                      // by position; null outside the items
    ToolItem* ItemNamed(const QString& name) const;   // push buttons, letter case ignored
    // Clicks an item as the user would (nothing for a separator or a disabled item).
    void Press(const QString& name);

    // The open step: raises Open. Once.
    void Event_Open();

    std::function<void(ToolItem* item)> Action;
    std::function<void()> Open;

private:
    ToolItem* addItem(const QString& name, const QString& caption, ToolItem::Style style,
                      bool enabled, const QImage& icon);
    QVector<ToolItem*> m_items;
    bool m_opened = false;
};
