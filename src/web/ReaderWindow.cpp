/*
 * Runs a news window in which feeds lead to headlines and a headline leads to a page. A timer
 * started on opening triggers CallData, which fetches the feeds one after another and appends the
 * good ones to m_feeds. Choosing a feed row fills the headline list, and choosing a headline
 * writes a temporary HTML file that the local viewer loads. Row tags and m_listedItems tie list
 * rows to the stored data, so they must change together with the lists.
 */
#include "web/ReaderWindow.h"

#include "app/Menus.h"
#include "app/Resources.h"
#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "web/HTMLView.h"
#include "web/WebControls.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

// The order matters: AddMenuHandlers looks up the viewer that _CreateControls0 makes, and
// RecordLayout can only record controls already placed at the form's size.
ReaderWindow::ReaderWindow() {
    Layout();
    _CreateControls0();
    AddMenuHandlers();
    RecordLayout();
    Open();
}

void ReaderWindow::Layout() {
    setObjectName(QStringLiteral("ReaderWindow"));
    InstallMenuBar(this);
    SetTitle(QStringLiteral("Zacks News"));
    SetSize(800, 500);
    Content()->setMinimumSize(400, 400);
    // Qt deletes the window once it is closed, which is why OpenNewsReader can create it with a
    // plain new.
    setAttribute(Qt::WA_DeleteOnClose, true);
}

void ReaderWindow::_CreateControls0() {
    auto* logo = new Canvas(this, QStringLiteral("Canvas1"));
    logo->SetBounds(284, 0, 231, 50);
    logo->SetBackdrop(ZacksLogo());

    auto* wheel = new ProgressWheel(this, QStringLiteral("ProgressWheel1"));
    wheel->SetBounds(73, 11, 33, 28);
    wheel->SetVisible(false);

    auto* feedsList = new ListBox(this, QStringLiteral("FeedListBox"));
    feedsList->SetBounds(18, 56, 160, 110);
    feedsList->SetTextSize(10);
    feedsList->Change = [this] { FeedListBox_Change(); };

    auto* heads = new ListBox(this, QStringLiteral("HeadlinesListBox"));
    heads->SetBounds(187, 56, 593, 110);
    heads->LockLeft = heads->LockTop = heads->LockRight = true;
    heads->Change = [this] { HeadlinesListBox_Change(); };

    auto* viewer = new HTMLView(this, QStringLiteral("ItemViewer"), HTMLView::Kind::Local);
    viewer->SetBounds(18, 176, 762, 307);
    // Locked on all four sides, the viewer takes up every size change: when the window grows from
    // 800 by 500 to 900 by 600, its 762 by 307 becomes 862 by 407.
    viewer->LockLeft = viewer->LockTop = viewer->LockRight = viewer->LockBottom = true;
    viewer->CancelLoad = [this](const QString& u) { return ItemViewer_CancelLoad(u); };

    auto* timer = new Timer(this, QStringLiteral("Timer1"), 1000, Timer::ModeOff);
    timer->Action = [this] { Timer1_Action(); };
    auto* getter = new HTTPSocket(this, QStringLiteral("FeedGetterSocket"));
    getter->Error = [this](int code) { FeedGetterSocket_Error(code); };
    new HTTPSocket(this, QStringLiteral("FeedSocket"));
    setTabOrder(viewer, wheel);
    setTabOrder(wheel, feedsList);
    setTabOrder(feedsList, heads);
}

// These accessors search by name on each call, so their strings must match the names given in
// _CreateControls0.
HTTPSocket* ReaderWindow::FeedGetterSocket() const { return Find<HTTPSocket>(QStringLiteral("FeedGetterSocket")); }
ListBox* ReaderWindow::FeedListBox() const { return Find<ListBox>(QStringLiteral("FeedListBox")); }
ListBox* ReaderWindow::HeadlinesListBox() const { return Find<ListBox>(QStringLiteral("HeadlinesListBox")); }
HTTPSocket* ReaderWindow::FeedSocket() const { return Find<HTTPSocket>(QStringLiteral("FeedSocket")); }
Canvas* ReaderWindow::Canvas1() const { return Find<Canvas>(QStringLiteral("Canvas1")); }
ProgressWheel* ReaderWindow::ProgressWheel1() const { return Find<ProgressWheel>(QStringLiteral("ProgressWheel1")); }
Timer* ReaderWindow::Timer1() const { return Find<Timer>(QStringLiteral("Timer1")); }
HTMLView* ReaderWindow::ItemViewer() const { return Find<HTMLView>(QStringLiteral("ItemViewer")); }

void ReaderWindow::Event_Open() {
    ProgressWheel1()->SetVisible(true);
    // The fetches in CallData are synchronous, so they are left to the timer instead of holding up
    // the opening here.
    Timer1()->SetMode(Timer::ModeSingle);
}

void ReaderWindow::Timer1_Action() { CallData(); }

void ReaderWindow::CallData() {
    // Keeps a 20 pixel gap at the right: on a screen 1920 wide, a window 800 wide goes to x =
    // 1100.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().width() - width() - 20, y());
    show();
    ProgressWheel1()->SetVisible(true);
    HTTPSocket* socket = FeedGetterSocket();
    // What went wrong is told once, after the loading: a dead connection fails every feed
    // alike and would otherwise ask the user to dismiss the same box seven times.
    QStringList problems;
    bool offline = false;
    int added = 0;
    for (const QString& name : feeds::FeedNames()) {
        // Without a connection the feed is passed over; the next one tests again.
        if (NetworkAvailable && !NetworkAvailable()) {
            offline = true;
            continue;
        }
        const QString url = feeds::FeedURL(name);
        // Waits for the answer before going on. With the default limit of 7 seconds, seven feeds
        // that all time out take about 49 seconds.
        const QByteArray text = socket->GetSync(url, FeedTimeoutSeconds);
        const int status = socket->HTTPStatusCode();
        QString problem;
        // The text is parsed only after both the socket error and the HTTP status have passed, so
        // the body of a 404 answer never reaches the parser.
        if (socket->ErrorCode() != 0)
            problem = FetchErrorMessage(socket->ErrorCode());
        else if (status < 200 || status > 299)   // an error page, whatever it holds
            problem = FetchErrorMessage(status);
        else
            problem = ParseAndAddFeed(url, text);
        // An empty problem means the feed was added. Equal messages are kept once: two feeds
        // failing with 404 give one line, a 404 and a 500 give two.
        if (problem.isEmpty()) ++added;
        else if (!problems.contains(problem)) problems << problem;
    }
    ProgressWheel1()->SetVisible(false);
    // Both summaries are prepended, the general one last, so it heads the message. It appears only
    // when no feed at all was added; after a partial success just the separate problems are told.
    if (offline) problems.prepend(QStringLiteral("There is no network connection."));
    if (added == 0 && !problems.isEmpty()) problems.prepend(QStringLiteral("No news feed could be loaded."));
    if (!problems.isEmpty()) MsgBox(problems.join(EndOfLine()));
}

QString ReaderWindow::FetchErrorMessage(int code) {
    return QStringLiteral("An error occurred attempting to fetch the url [") + Format(code, QStringLiteral("#"))
        + QStringLiteral("].");
}

void ReaderWindow::FeedGetterSocket_Error(int code) { MsgBox(FetchErrorMessage(code)); }

QString ReaderWindow::ParseAndAddFeed(const QString&, const QByteArray& text) {
    feeds::Feed feed;
    QString error;
    const auto result = feeds::ParseFeed(text, feed, error);
    QString problem;
    if (result == feeds::ParseResult::Rejected) {
        problem = QStringLiteral("An error occurred adding the RSS feed: ") + error;
    } else if (result == feeds::ParseResult::NoChannelTitle) {
        problem = QStringLiteral("The RSS feed does not appear to be well formed.");
    } else {
        ListBox* list = FeedListBox();
        // The title has to be read before the feed is moved into m_feeds.
        list->AddRow(feeds::ChannelRowText(feed.title));
        m_feeds.append(std::move(feed));
        // The tag is the feed's index in m_feeds, so the third feed added gets 2. It stays valid
        // because feeds are only ever appended.
        list->SetRowTag(list->LastIndex(), static_cast<int>(m_feeds.size()) - 1);
    }
    ProgressWheel1()->SetVisible(false);
    return problem;
}

void ReaderWindow::FeedListBox_Change() {
    const int row = FeedListBox()->ListIndex();
    // With no row chosen, the headlines already listed stay as they are.
    if (row < 0) return;
    PopulateHeadlinesListBox(FeedListBox()->RowTag(row).toInt());
}

void ReaderWindow::PopulateHeadlinesListBox(int feed) {
    ListBox* list = HeadlinesListBox();
    list->DeleteAllRows();
    // Reset before the range check, so an index out of range leaves an empty list with no stale
    // mapping behind it.
    m_listedFeed = -1;
    m_listedItems.clear();
    if (feed < 0 || feed >= m_feeds.size()) return;
    m_listedFeed = feed;
    const QVector<feeds::Item>& items = m_feeds[feed].items;
    // All the rows in one go: a feed may hold tens of thousands of items.
    QVector<QStringList> rows;
    rows.reserve(items.size());
    m_listedItems.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        // Items without a title get no row, so row and item numbers can differ. If items 0 and 2
        // have titles, m_listedItems holds 0 and 2, and row 1 opens item 2.
        if (!items[i].hasTitle) continue;
        rows.append(QStringList{feeds::HeadlineRowText(items[i].title)});
        m_listedItems.append(i);
    }
    list->AddRows(rows);
    list->SetScrollPosition(0);
}

void ReaderWindow::HeadlinesListBox_Change() {
    const int row = HeadlinesListBox()->ListIndex();
    if (row < 0 || row >= m_listedItems.size()) {
        ViewItem(-1, -1);
        return;
    }
    ViewItem(m_listedFeed, m_listedItems[row]);
}

void ReaderWindow::NextHeadline() {
    ListBox* list = HeadlinesListBox();
    // With nothing selected the index is -1, so this picks row 0 if there is one; in an empty list
    // -1 is not below -1 and nothing happens.
    if (list->ListIndex() < list->ListCount() - 1) list->SetListIndex(list->ListIndex() + 1);
}

void ReaderWindow::PrevHeadline() {
    ListBox* list = HeadlinesListBox();
    if (list->ListIndex() > 0) list->SetListIndex(list->ListIndex() - 1);
}

QString ReaderWindow::ItemPagePath() { return OwnTempFile(this, QStringLiteral("item.html")); }

void ReaderWindow::ViewItem(int feed, int item) {
    QString page;
    // Both indexes are checked, so any pair out of range, such as the -1, -1 sent for no
    // selection, shows the blank page.
    if (feed >= 0 && feed < m_feeds.size() && item >= 0 && item < m_feeds[feed].items.size())
        page = feeds::ItemPage(itemTemplate(), m_feeds[feed].items[item], Today());
    else
        page = blankTemplate();
    const QString path = ItemPagePath();
    // A page that could not be written (a full disk) leaves the viewer nothing to show
    // rather than the item shown before.
    if (!ReplaceFile(path, page.toUtf8())) QFile::remove(path);
    // The path stays the same for each item, and the local engine reloads a page it already shows.
    // If the file was removed above, the engine clears its page instead.
    ItemViewer()->LoadFile(path);
}

bool ReaderWindow::ItemViewer_CancelLoad(const QString& url) {
    // Returning false lets the load go on. The item page itself passes through here when LoadFile
    // opens it, so without this test it would be cancelled too.
    if (url.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) return false;
    // Web and mail addresses go to the desktop as they stand; anything else goes nowhere.
    if (feeds::IsDesktopLink(url)) ShowURL(url);
    return true;
}

bool ReaderWindow::Event_KeyDown(const QString& key) {
    if (key == QLatin1String("Up")) PrevHeadline();
    else if (key == QLatin1String("Down")) NextHeadline();
    return false;
}

// Qt passes a key on to the window when the focused child does not accept it. The result of
// Event_KeyDown is not used, so the base class sees the arrow keys as well.
void ReaderWindow::keyPressEvent(QKeyEvent* e) {
    Event_KeyDown(Control::KeyText(e));
    LockedWindow::keyPressEvent(e);
}

void ReaderWindow::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return _filepagesetup_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintPage"), [this] { return _fileprintpage_Action(); });
    AddEditCommands(this, ItemViewer());
    AddCloseCommand(this);
}

void ReaderWindow::Event_EnableMenuItems() { EnablePageCommands(); }

bool ReaderWindow::_filepagesetup_Action() { return PageSetupInto(printersettings); }

// Returns true whether or not anything is printed: Print gives no result, and during a running
// print it only shows a message.
bool ReaderWindow::_fileprintpage_Action() {
    ItemViewer()->Print(true);
    return true;
}

// The returned pointer does not own the window and dangles once the window has been closed and
// deleted.
ReaderWindow* OpenNewsReader() {
    auto* w = new ReaderWindow();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->geometry().width() - w->width() - 20, w->y());
    w->show();
    return w;
}
