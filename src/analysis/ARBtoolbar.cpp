/*
 * Fills the toolbar once, in its constructor: each AddItem call passes an item's name, caption and
 * kind, the buttons also a picture, and a separator with empty texts stands before the print
 * button.
 */
#include "ARBtoolbar.h"

#include "analysis/FormSpec.h"

ARBtoolbar::ARBtoolbar(Window* w, const QString& name, int index) : Toolbar(w, name, index) {
    AddItem(QStringLiteral("QuoteButton"), QStringLiteral("Update Quote"), ToolItem::PushButton,
            form::ResourcePicture(QStringLiteral("QuoteIcon")));
    AddItem(QStringLiteral("WebButton"), QStringLiteral("Web Window"), ToolItem::PushButton,
            form::ResourcePicture(QStringLiteral("GlobeIcon")));
    AddItem(QString(), QString(), ToolItem::Separator);
    AddItem(QStringLiteral("PrintButton"), QStringLiteral("Print"), ToolItem::PushButton,
            form::ResourcePicture(QStringLiteral("PrinterIcon")));
}
