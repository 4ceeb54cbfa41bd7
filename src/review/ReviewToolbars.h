#pragma once
// The toolbars of the review and comparison windows.

#include "framework/Toolbar.h"

// "ColumnKey" (toggle), a separator, "Print".
class PARtoolbar : public Toolbar {
    Q_OBJECT
public:
    PARtoolbar(Window* w, const QString& name);
    ToolItem* ColumnKey = nullptr;
    ToolItem* ToolItem2 = nullptr;
    ToolItem* Print = nullptr;
};

// "EditButton" (toggle, pushed), "PaintButton" (toggle), a separator, "PrintButton".
class CARtoolbar : public Toolbar {
    Q_OBJECT
public:
    CARtoolbar(Window* w, const QString& name);
    ToolItem* EditButton = nullptr;
    ToolItem* PaintButton = nullptr;
    ToolItem* ToolItem3 = nullptr;
    ToolItem* PrintButton = nullptr;
};
