#pragma once
// The preferences window, titled "Preferences"; each command makes a new one. For now it
// holds the free-data choice only; the other settings come with the preferences work.

#include "framework/Window.h"

class CheckBox;

class PrefsWindow : public Window {
    Q_OBJECT
public:
    PrefsWindow();
    CheckBox* cbFreeData() const { return m_cbFreeData; }
    void cbFreeData_Action();
    void Event_Activate() override;
    void Show();

private:
    CheckBox* m_cbFreeData;
    bool iamopen = false;
};
