#pragma once
// The update-check window: one shared instance, shown modally. The check against the
// maker's update feed comes with the preferences work.

#include "framework/Window.h"

class UpdateWindow : public Window {
    Q_OBJECT
public:
    UpdateWindow();
    void ShowModal();
};

UpdateWindow* updateWindow();
