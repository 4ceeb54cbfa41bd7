#include "library/SearchFieldSupport.h"
QImage SearchFieldSupportCore::SearchPulldownImage;
QImage SearchFieldSupportCore::SearchWellImage;
QImage SearchFieldSupportCore::StopIcon;
bool SearchFieldSupportCore::pInited = false;
int SearchFieldSupportCore::s_composed = 0;
SearchFieldSupportContextualMenu::SearchFieldSupportContextualMenu(SearchFieldSupportInterface* caller)
    : ContextualMenu(nullptr, QStringLiteral("SearchMenu")), m_caller(caller) {}
void SearchFieldSupportContextualMenu::Event_Action(const QString& item) { m_caller->MenuAction(item); }
SearchFieldSupportTimer::SearchFieldSupportTimer(SearchFieldSupportInterface* caller) : Timer(800, ModeOff), m_caller(caller) {}
void SearchFieldSupportTimer::Event_Action() { m_caller->ToggleChariot(); }
void SearchFieldSupportTimer::Start() { SetMode(ModeMultiple); }
void SearchFieldSupportTimer::Stop() { SetMode(ModeOff); }
void SearchFieldSupportCore::Init() {}
