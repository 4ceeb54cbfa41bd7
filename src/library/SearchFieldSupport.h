#pragma once
// What serves the search field: the call-back interface of its pop-up menu and caret
// timer, those two classes, and the three pictures shared by every search field.

#include "framework/ContextualMenu.h"
#include "framework/Timer.h"

#include <QImage>

class SearchFieldSupportInterface {
public:
    virtual ~SearchFieldSupportInterface() = default;
    virtual void MenuAction(const QString& item) = 0;
    virtual void ToggleChariot() = 0;
};

// The search menu: reports the chosen row to its caller.
class SearchFieldSupportContextualMenu : public ContextualMenu {
    Q_OBJECT
public:
    explicit SearchFieldSupportContextualMenu(SearchFieldSupportInterface* caller);
    void Event_Action(const QString& item);

private:
    SearchFieldSupportInterface* m_caller;
};

// The caret blink: off until Start, then every 800 ms until Stop.
class SearchFieldSupportTimer : public Timer {
    Q_OBJECT
public:
    explicit SearchFieldSupportTimer(SearchFieldSupportInterface* caller);
    void Event_Action();
    void Start();
    void Stop();

private:
    SearchFieldSupportInterface* m_caller;
};

// The shared pictures, composed from the project pictures at the first Init of a run.
class SearchFieldSupportCore {
public:
    static void Init();
    static bool Inited() { return pInited; }
    static int InitCount() { return s_composed; }   // how many times the pictures were composed
    static QImage SearchPulldownImage;   // 19 x 14 frames: disabled, enabled, focused
    static QImage SearchWellImage;       // 31 px rows: disabled, enabled, focused
    static QImage StopIcon;              // 13 x 13 frames: normal, over, pressed

private:
    static bool pInited;
    static int s_composed;
};
