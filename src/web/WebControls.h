#pragma once
// Two controls of the web window and the help viewer: a progress bar, and the back
// button drawn from three pictures.

#include "framework/Controls.h"

#include <QProgressBar>

class ProgressBar : public QProgressBar, public Control {
    Q_OBJECT
public:
    ProgressBar(Window* w, const QString& name, QWidget* parent = nullptr);
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    // 0 runs the bar without a measured value.
    int Maximum() const { return maximum(); }
    void SetMaximum(int m) { setMaximum(m); }
};

// A push button drawn from the pictures backdown (pressed), backon (normal) and backoff
// (off); it looks off while the history has nothing to go back to.
class ButtonCanvas : public Canvas {
    Q_OBJECT
public:
    ButtonCanvas(Window* w, const QString& name);
    int myURLindex = 0;
    bool value = false;
    std::function<void()> Action;

    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Paint(Graphics& g);
};

class HTMLView;
// What the windows that print their page share: Page Setup from the default settings
// (a confirmed setup replaces settings; the command is handled either way), the enabling
// of Print and Page Setup, and the Edit menu's commands going to the page while it has
// the keyboard focus.
bool PageSetupInto(QString& settings);
void EnablePageCommands();
void AddEditCommands(Window* w, HTMLView* view);
// File > Close asks the window to close, as in every other window (its close handling
// decides what closing means: the help window hides).
void AddCloseCommand(Window* w);
