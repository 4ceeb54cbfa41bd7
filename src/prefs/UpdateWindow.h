#pragma once
// The update check: one shared window, shown modally, that asks the maker's update feed
// for the current version as it opens and closes itself on every outcome: the version is
// current, a newer one is offered for download, or the server could not be reached.

#include "framework/Window.h"

class HTTPSocket;
class Label;
class PushButton;
class QProgressBar;

class UpdateWindow : public Window {
    Q_OBJECT
public:
    UpdateWindow();

    Label* StaticText1() const { return m_StaticText1; }
    QProgressBar* ProgressBar1() const { return m_ProgressBar1; }
    PushButton* PushButton1() const { return m_PushButton1; }
    HTTPSocket* HP() const { return m_HP; }

    void PushButton1_Action();
    void HP_Error(int code);
    void HP_PageReceived(int httpStatus, const QByteArray& content);
    void Event_Open() override;
    void Event_Close() override;
    void askUpgrade(const QString& version, const QString& description, const QString& downloadURL, bool free);

private:
    void Finish();
    Label* m_StaticText1;
    QProgressBar* m_ProgressBar1;
    PushButton* m_PushButton1;
    HTTPSocket* m_HP;
    bool m_finished = false;
};

// The shared instance: the open one, or a new one (which starts the request).
UpdateWindow* updateWindow();
