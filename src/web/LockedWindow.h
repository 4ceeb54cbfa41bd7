#pragma once
// A plain window whose controls follow its size by their edge locks: a control locked to
// the left and right edges stretches, one locked to the right only keeps its distance to
// the right edge (and likewise for top and bottom). The news reader and the help viewer
// are such windows.

#include "framework/Window.h"

#include <QHash>
#include <QRect>

class LockedWindow : public Window {
    Q_OBJECT
public:
    using Window::Window;
    // Records the form's geometry; call once the controls are placed.
    void RecordLayout();
    // Places the controls for the current size from the recorded form.
    void ApplyLocks();
    // Records one control's geometry again after the window moved it itself.
    void RecordControl(Control* c);

    void WindowResized() override;

private:
    QSize m_formSize;
    QHash<Control*, QRect> m_form;
};
