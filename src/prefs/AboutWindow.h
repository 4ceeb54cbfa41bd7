#pragma once
// The About box: the icon, the name, "ARB", the running version and the maker's notice.
// One shared instance, shown modally; closing it destroys it, so the next use makes a
// fresh one.

#include "framework/Window.h"

class Canvas;
class Label;

class AboutWindow : public Window {
    Q_OBJECT
public:
    AboutWindow();

    Label* StaticText1() const { return m_StaticText1; }
    Label* StaticText3() const { return m_StaticText3; }
    Label* versionText() const { return m_versionText; }
    Label* StaticText2() const { return m_StaticText2; }
    Canvas* Canvas1() const { return m_Canvas1; }

    void versionText_Open();
    void Event_Open() override;

private:
    Label* m_StaticText1;
    Label* m_StaticText3;
    Label* m_versionText;
    Label* m_StaticText2;
    Canvas* m_Canvas1;
};

// The shared instance, created (hidden) on first use.
AboutWindow* aboutWindow();
