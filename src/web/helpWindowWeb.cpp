#include "web/helpWindowWeb.h"

#include "app/App.h"

#include <QFileInfo>
#include <QPointer>

helpWindowWeb::helpWindowWeb() {
    setObjectName(QStringLiteral("helpWindowWeb"));
    SetTitle(QStringLiteral("Arbelo Help"));
    SetSize(800, 600);
    Open();
}

void helpWindowWeb::helpShow(const QString& folder) {
    if (!helpInited) {
        if (!QFileInfo(folder).isDir()) return;
        helpInit(folder);
    }
    show();
    raise();
    activateWindow();
}

void helpWindowWeb::helpInit(const QString& folder) {
    HelpFolder = folder;
    helpInited = true;
}

bool helpWindowWeb::Event_CancelClose(bool) {
    App* a = app();
    if (a && a->quitting) return false;
    hide();
    return true;
}

helpWindowWeb* helpViewer() {
    static QPointer<helpWindowWeb> shared;
    if (!shared) shared = new helpWindowWeb();
    return shared;
}
