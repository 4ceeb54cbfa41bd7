#include "prefs/UpdateWindow.h"

#include "prefs/ModalWindow.h"

#include <QPointer>

UpdateWindow::UpdateWindow() {
    setObjectName(QStringLiteral("UpdateWindow"));
    SetTitle(QStringLiteral("Check for Updates"));
    SetSize(400, 150);
    Open();
}

void UpdateWindow::ShowModal() {
    ShowWindowModal(this);
}

UpdateWindow* updateWindow() {
    static QPointer<UpdateWindow> shared;
    if (!shared) shared = new UpdateWindow();
    return shared;
}
