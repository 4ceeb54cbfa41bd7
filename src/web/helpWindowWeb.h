#pragma once
// The help viewer: one shared instance. It hides instead of closing unless the program
// is quitting. Its topics and search come with the help work.

#include "framework/Window.h"

class helpWindowWeb : public Window {
    Q_OBJECT
public:
    helpWindowWeb();
    // Shows the viewer; the first time only when folder is an existing folder.
    void helpShow(const QString& folder);
    void helpInit(const QString& folder);
    bool Event_CancelClose(bool appQuitting) override;
    bool helpInited = false;
    QString HelpFolder;
};

helpWindowWeb* helpViewer();
