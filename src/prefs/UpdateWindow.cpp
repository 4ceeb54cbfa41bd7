/*
 * Runs one update check from request to answer. Opening the window sends a GET for the feed, and
 * the socket then calls back into either the page handler or the error handler. A page handler
 * that cannot use the answer passes it to the error handler, so both kinds of failure end in the
 * same message. A usable answer leads to a notice or to the download question. These paths all end
 * in Finish, and m_finished makes both handlers ignore what arrives after that.
 */
#include "prefs/UpdateWindow.h"

#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/HTTPSocket.h"
#include "prefs/UpdateCheck.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>

UpdateWindow::UpdateWindow() {
    setObjectName(QStringLiteral("UpdateWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("Update"));
    SetSize(327, 132);
    m_StaticText1 = new Label(this, QStringLiteral("StaticText1"));
    m_StaticText1->SetBounds(32, 25, 158, 20);
    m_StaticText1->SetTextSize(12);
    m_StaticText1->SetText(QStringLiteral("Checking for updates..."));
    m_ProgressBar1 = new QProgressBar(Content());
    m_ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_ProgressBar1->setGeometry(32, 54, 265, 18);
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setTextVisible(false);
    m_PushButton1 = new PushButton(this, QStringLiteral("PushButton1"));
    m_PushButton1->SetBounds(222, 92, 75, 20);
    m_PushButton1->SetTextSize(12);
    m_PushButton1->SetCaption(QStringLiteral("Cancel"));
    m_PushButton1->setDefault(true);
    m_PushButton1->Action = [this] { PushButton1_Action(); };
    m_HP = new HTTPSocket(this, QStringLiteral("HP"));
    m_HP->PageReceived = [this](const QString&, int status, const QByteArray& content) {
        HP_PageReceived(status, content);
    };
    m_HP->Error = [this](int code) { HP_Error(code); };
    CloseByKeys(true);   // as Cancel
    // Comes last because Event_Open uses the progress bar and the socket, and an answer needs the
    // handlers set above.
    Open();
}

void UpdateWindow::Event_Open() {
    m_ProgressBar1->setRange(0, 0);   // busy
    m_HP->Get(updatecheck::FeedURL());
}

void UpdateWindow::Finish() {
    // Set before closing, so that an answer arriving while the window closes is dropped by the
    // handlers.
    m_finished = true;
    CloseWindow();
}

void UpdateWindow::Event_Close() {
    // No answer is handled once the window is going.
    m_finished = true;
    // The handlers go before Disconnect, so that nothing it may report can reach this window.
    m_HP->PageReceived = nullptr;
    m_HP->Error = nullptr;
    m_HP->Disconnect();
}

void UpdateWindow::PushButton1_Action() {
    Finish();
}

// The code shown is the socket's own, or comes from HP_PageReceived: an HTTP status such as 404,
// or 0 for a page without a version.
void UpdateWindow::HP_Error(int code) {
    if (m_finished) return;
    QApplication::beep();
    MsgBox(QStringLiteral("There was a communication error with the website. Please try again later. (Code: ") +
           QString::number(code) + QLatin1Char(')'));
    Finish();
}

void UpdateWindow::HP_PageReceived(int httpStatus, const QByteArray& content) {
    if (m_finished) return;
    // An error page or an answer without a version is no feed: it says nothing about
    // updates, so it is reported like a failed connection.
    updatecheck::Feed feed;
    if (httpStatus < 200 || httpStatus > 299) {
        HP_Error(httpStatus);
        return;
    }
    if (!updatecheck::ReadFeed(content, feed)) {
        HP_Error(0);
        return;
    }
    m_ProgressBar1->hide();
    // Only a newer version is offered; an older one on the server is no update.
    if (updatecheck::CompareVersion(feed.version, App::MajorVersion, App::MinorVersion, App::BugVersion) <= 0) {
        // With the program at 3.1.0, a feed version of "3.1" compares as 0 and "3.0.9" as less, so
        // both end here; "3.1.1" goes on to askUpgrade.
        m_StaticText1->SetText(QStringLiteral("This version is current."));
        // Draws the new text at once, before the message box opens.
        m_StaticText1->repaint();
        MsgBox(QStringLiteral("You are using the current version. No update is available."));
        Finish();
        return;
    }
    askUpgrade(feed.version, feed.description, feed.downloadURL, feed.free);
}

void UpdateWindow::askUpgrade(const QString& version, const QString& description, const QString& downloadURL,
                              bool free) {
    QString message = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
                      QStringLiteral("(You are using version ") + updatecheck::ProgramVersion() +
                      QStringLiteral(".) ");
    // The flag changes only the wording; either way Download opens the same address from the feed.
    if (free)
        message += QStringLiteral("This is a free upgrade. Would you like to automatically download this update "
                                  "(using your web browser)?");
    else
        message += QStringLiteral("This is a paid upgrade. Would you like to automatically download the trial "
                                  "version (using your web browser)?");
    QString text = QStringLiteral("New version available!\n\n") + message;
    if (!description.isEmpty()) text += QStringLiteral("\n\n") + description;
    const int answer = AskButtons(text, {QStringLiteral("Download"), QStringLiteral("Go to Website"),
                                         QStringLiteral("Cancel")}, 0, 2);
    // Only web addresses reach the browser; a feed that names anything else sends the
    // user to the maker's site instead.
    if (answer == 0)
        ShowURL(updatecheck::IsWebAddress(downloadURL) ? downloadURL : updatecheck::WebsiteURL());
    else if (answer == 1)
        ShowURL(updatecheck::WebsiteURL());
    // Reached for every answer; Cancel simply opens no page first.
    Finish();
}

UpdateWindow* updateWindow() {
    // The window deletes itself on close, which resets this QPointer to null, so a later call does
    // not meet a dangling pointer.
    static QPointer<UpdateWindow> shared;
    return SharedWindow(shared);
}
