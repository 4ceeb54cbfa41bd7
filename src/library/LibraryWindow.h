#pragma once
// The stock library window. For now it is the program's main window with its menus and
// Window-menu entry; its lists, portfolios and commands come with the library work.

#include "app/ElasticWindow.h"

class LibraryWindow : public ElasticWindow {
    Q_OBJECT
public:
    LibraryWindow();

    void Event_Open() override;
    void Event_Activate() override;
    bool Event_CancelClose(bool appQuitting) override;

    void UpdateLibraryList();
    void UpdatePortfolioList();

private:
    void ApplyStoredSize();
};
