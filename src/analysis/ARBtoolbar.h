#pragma once
// The analysis window's toolbar: push-button items "QuoteButton" (Update Quote),
// "WebButton" (Web Window), a separator and "PrintButton" (Print). A click raises
// Action with the item. It sits in the window's toolbar area, not among the scaled
// controls of the content.

#include "framework/Toolbar.h"

class ARBtoolbar : public Toolbar {
    Q_OBJECT
public:
    ARBtoolbar(Window* w, const QString& name, int index = -1);
};
