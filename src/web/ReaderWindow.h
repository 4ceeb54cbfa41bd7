#pragma once
// The news reader: seven commentary feeds read once shortly after the window opens,
// listed by channel title; the headlines of the chosen feed; the chosen headline as a
// local page. Links in the page go to the desktop's browser.

#include "web/Feeds.h"
#include "web/LockedWindow.h"
#include "framework/HTTPSocket.h"

#include <QVector>
#include <functional>

class Canvas;
class HTMLView;
class ListBox;
class ProgressWheel;
class Timer;

class ReaderWindow : public LockedWindow {
    Q_OBJECT
public:
    ReaderWindow();

    QString printersettings;

    HTTPSocket* FeedGetterSocket() const;
    ListBox* FeedListBox() const;
    ListBox* HeadlinesListBox() const;
    HTTPSocket* FeedSocket() const;
    Canvas* Canvas1() const;
    ProgressWheel* ProgressWheel1() const;
    Timer* Timer1() const;
    HTMLView* ItemViewer() const;

    void FeedGetterSocket_Error(int code);
    void FeedListBox_Change();
    void HeadlinesListBox_Change();
    void Timer1_Action();
    bool ItemViewer_CancelLoad(const QString& url);
    void AddMenuHandlers();
    void Event_EnableMenuItems() override;
    bool Event_KeyDown(const QString& key);
    void Event_Open() override;
    bool _filepagesetup_Action();
    bool _fileprintpage_Action();

    // Loads the feeds; whatever went wrong is told in one message at the end.
    void CallData();
    // Reads one feed's text and lists it; what went wrong when nothing was added.
    QString ParseAndAddFeed(const QString& url, const QByteArray& text);
    static QString FetchErrorMessage(int code);
    void PopulateHeadlinesListBox(int feed);
    void NextHeadline();
    void PrevHeadline();
    // Shows item `item` of feed `feed`, or the blank page when item is -1.
    void ViewItem(int feed, int item);

    // The page file this window's viewer shows: its own, in the program's temporary folder.
    QString ItemPagePath();
    // Seconds each feed may take (tests shorten it).
    int FeedTimeoutSeconds = 7;
    // The system's network check, asked afresh before each feed; tests replace it.
    std::function<bool()> NetworkAvailable = &HTTPSocket::NetworkAvailable;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Layout();
    void _CreateControls0();
    QVector<feeds::Feed> m_feeds;
    int m_listedFeed = -1;          // the feed whose headlines are listed
    QVector<int> m_listedItems;     // its item behind each headline row
};

// The library window's opener: a new reader 20 pixels inside the right screen edge, shown.
ReaderWindow* OpenNewsReader();
