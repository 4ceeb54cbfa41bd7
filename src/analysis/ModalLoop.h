#pragma once
// The analysis window's own modal dialogs (preferred procedure, stock split) wait in a local
// event loop until one of their buttons quits it. Without a display nothing could ever
// press a button, so there the dialog is not shown and counts as cancelled, as the message
// boxes of framework/Dialogs.h do.

#include <functional>

class QWidget;

// Shows `dialog`, gives `focus` the keyboard focus and waits until `quit` is called.
// Returns false without showing anything when no display can show it.
bool RunModalLoop(QWidget* dialog, std::function<void()>& quit, QWidget* focus = nullptr);
