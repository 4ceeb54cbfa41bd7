/*
 * Fills two toolbars in their constructors, where each AddItem call makes one item from a name, a
 * caption and a kind, and the pointer it returns is kept in a member, so code holding the toolbar
 * can reach the item without a lookup by name.
 */
#include "review/ReviewToolbars.h"

#include "analysis/FormSpec.h"

PARtoolbar::PARtoolbar(Window* w, const QString& name) : Toolbar(w, name) {
    ColumnKey = AddItem(QStringLiteral("ColumnKey"), QStringLiteral("Column Key"), ToolItem::ToggleButton,
                        form::ResourcePicture(QStringLiteral("keyicon")));
    ToolItem2 = AddItem(QStringLiteral("ToolItem2"), QStringLiteral("Untitled"), ToolItem::Separator);
    Print = AddItem(QStringLiteral("Print"), QStringLiteral("Print"), ToolItem::PushButton,
                    form::ResourcePicture(QStringLiteral("PrinterIcon")));
}

CARtoolbar::CARtoolbar(Window* w, const QString& name) : Toolbar(w, name) {
    EditButton = AddItem(QStringLiteral("EditButton"), QStringLiteral("Edit Cell"), ToolItem::ToggleButton,
                         form::ResourcePicture(QStringLiteral("pencil_off")));
    // The pushed state needs its own call because the AddItem call carries none; PaintButton keeps
    // whatever state AddItem gives it.
    EditButton->SetPushed(true);
    PaintButton = AddItem(QStringLiteral("PaintButton"), QStringLiteral("Toggle Color"), ToolItem::ToggleButton,
                          form::ResourcePicture(QStringLiteral("paintbucket_on")));
    ToolItem3 = AddItem(QStringLiteral("ToolItem3"), QStringLiteral("Untitled"), ToolItem::Separator);
    PrintButton = AddItem(QStringLiteral("PrintButton"), QStringLiteral("Print"), ToolItem::PushButton,
                          form::ResourcePicture(QStringLiteral("PrinterIcon")));
}
