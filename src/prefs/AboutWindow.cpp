#include "prefs/AboutWindow.h"

#include "framework/Controls.h"
#include "prefs/ModalWindow.h"

#include <QPointer>

AboutWindow::AboutWindow() {
    setObjectName(QStringLiteral("AboutWindow"));
    SetTitle(QStringLiteral("About Arbelo"));
    SetSize(300, 120);
    auto* name = new Label(this, QStringLiteral("StaticText1"));
    name->SetText(QStringLiteral("Arbelo"));
    name->SetBounds(20, 40, 260, 24);
    Open();
}

void AboutWindow::ShowModal() {
    ShowWindowModal(this);
}

AboutWindow* aboutWindow() {
    static QPointer<AboutWindow> shared;
    if (!shared) shared = new AboutWindow();
    return shared;
}
