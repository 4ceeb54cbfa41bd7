#include "prefs/PrefsWindow.h"

#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"

PrefsWindow::PrefsWindow() {
    setObjectName(QStringLiteral("PrefsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("Preferences"));
    SetSize(500, 120);
    m_cbFreeData = new CheckBox(this, QStringLiteral("cbFreeData"));
    m_cbFreeData->setText(QStringLiteral("Use free data"));
    m_cbFreeData->SetBounds(20, 20, 300, 22);
    m_cbFreeData->Action = [this] { cbFreeData_Action(); };
    Open();
}

void PrefsWindow::cbFreeData_Action() {
    App* a = app();
    if (!a) return;
    if (m_cbFreeData->Value()) {
        a->FreeData = true;
        a->email.clear();
        if (iamopen)
            MsgBox(QStringLiteral("This option retrieves data from internet web sites. You must verify the accuracy "
                                  "of the data if used for investment decisions."));
    } else {
        a->FreeData = false;
    }
}

void PrefsWindow::Event_Activate() {
    iamopen = true;
}

void PrefsWindow::Show() {
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}
