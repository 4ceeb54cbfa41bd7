#pragma once
// The About box: one shared instance, shown modally. Its contents come with the
// preferences work; for now it only names the program.

#include "framework/Window.h"

class AboutWindow : public Window {
    Q_OBJECT
public:
    AboutWindow();
    void ShowModal();
};

// The shared instance, created on first use.
AboutWindow* aboutWindow();
