/*
 * Builds a fixed-size window from centred labels and an icon, and fills the version line from the
 * running program. The constructor creates the controls once and keeps their pointers for the
 * accessors. The version text is written while building and again in Event_Open, both times
 * through VersionLabel, so the two can't differ. Callers get the window from aboutWindow.
 */
#include "prefs/AboutWindow.h"

#include "app/Resources.h"
#include "framework/Controls.h"
#include "prefs/UpdateCheck.h"

#include <QPointer>

namespace {
QString VersionLabel() {
    return QStringLiteral("Version ") + updatecheck::ProgramVersion();
}
}  // namespace

AboutWindow::AboutWindow() {
    setObjectName(QStringLiteral("AboutWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetTitle(QString());
    SetSize(288, 233);
    setFixedSize(size());
    auto label = [this](const QString& name, int l, int t, int w, int h, double size, const QString& text) {
        auto* s = new Label(this, name);
        s->SetBounds(l, t, w, h);
        s->SetTextSize(size);
        s->SetAlignment(TextAlign::Center);
        s->SetText(text);
        return s;
    };
    m_StaticText1 = label(QStringLiteral("StaticText1"), 20, 73, 258, 20, 16, QStringLiteral("Arbelo"));
    m_StaticText1->SetBold(true);
    m_StaticText3 = label(QStringLiteral("StaticText3"), 30, 171, 238, 42, 9,
                          QStringLiteral("Copyright \u00A9 Velko Software.\nAll rights reserved.\n"
                                         "Stock studies by the Stock Selection Guide method."));
    m_versionText = label(QStringLiteral("versionText"), 74, 130, 150, 20, 12, QStringLiteral("Version 3"));
    // Replaces the "Version 3" the label was created with, so it must follow the creation of
    // m_versionText.
    versionText_Open();
    m_StaticText2 = label(QStringLiteral("StaticText2"), 99, 98, 100, 20, 14, QStringLiteral("ARB"));
    m_StaticText2->SetBold(true);
    m_StaticText2->SetItalic(true);
    m_Canvas1 = new Canvas(this, QStringLiteral("Canvas1"));
    m_Canvas1->SetBounds(125, 13, 48, 48);
    m_Canvas1->SetBackdrop(ARB3icon());
    // Disabled and without focus, the icon is a picture only: it takes neither clicks nor keys.
    m_Canvas1->SetEnabled(false);
    m_Canvas1->setFocusPolicy(Qt::NoFocus);
    CloseByKeys(true);
    Open();
}

void AboutWindow::versionText_Open() {
    m_versionText->SetText(VersionLabel());
}

void AboutWindow::Event_Open() {
    m_versionText->SetText(VersionLabel());
}

// The QPointer turns null when closing destroys the window, so a later call never gets a dangling
// pointer from here.
AboutWindow* aboutWindow() {
    static QPointer<AboutWindow> shared;
    return SharedWindow(shared);
}
