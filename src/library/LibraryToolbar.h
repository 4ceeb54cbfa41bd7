#pragma once
// The library window's toolbar: fifteen fixed items (push buttons with an icon and a
// caption, and three separators), reached by position from 0 or by name. A click on an
// enabled push button raises Action with the item; the window dispatches on its name.
// The items' order is fixed: the window enables items 2, 3, 5, 11 and 12 by position.

#include "framework/Toolbar.h"

#include <functional>

class LibraryToolbar : public Toolbar {
    Q_OBJECT
public:
    LibraryToolbar(Window* w, const QString& name, int index = -1);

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

    // The open step: raises Open. Once.
    void Event_Open();

    std::function<void()> Open;

private:
    ToolItem* addItem(const QString& name, const QString& caption, ToolItem::Style style,
                      bool enabled, const QImage& icon);
    bool m_opened = false;
};
