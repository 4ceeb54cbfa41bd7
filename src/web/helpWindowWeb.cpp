/*
 * Builds the help window, indexes a folder of pages and keeps the topic list and the page on show
 * in step. The index is m_pages, in walk order, with m_byTitle giving the position of a lower-case
 * title; the list, the search and the loading of pages all go through it. Selecting a row loads
 * its page, and the title the viewer then reports selects the matching row, so helpDontChange is
 * set around that second step to stop it from loading again. Groups are not stored as a tree: a
 * page that is not a member heads the members that follow it directly.
 */
#include "web/helpWindowWeb.h"

#include "app/App.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "web/HTMLView.h"
#include "web/WebControls.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QTextDocument>

// The order matters: AddMenuHandlers hands hViewer() to the edit commands, so the controls must
// exist by then, and RecordLayout comes after the controls so that it finds them at their starting
// bounds.
helpWindowWeb::helpWindowWeb() {
    Layout();
    _CreateControls0();
    AddMenuHandlers();
    RecordLayout();
    Open();
}

void helpWindowWeb::Layout() {
    setObjectName(QStringLiteral("helpWindowWeb"));
    InstallMenuBar(this);
    SetTitle(QStringLiteral("Help Window"));
    SetSize(800, 600);
    Content()->setMinimumSize(400, 300);
    // Closing only hides it; the one window lives for the whole run.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void helpWindowWeb::_CreateControls0() {
    // Locked left, top and bottom but not right, so the list's width is left to the splitter,
    // which sets it in helpAdjustColumns.
    auto* topics = new ListBox(this, QStringLiteral("topicsList"));
    topics->SetBounds(13, 30, 140, 485);
    topics->LockLeft = topics->LockTop = topics->LockBottom = true;
    topics->SetTextFont(QStringLiteral("Geneva"));
    topics->Change = [this] { topicsList_Change(); };
    topics->DoubleClick = [this] { topicsList_DoubleClick(); };
    topics->ExpandRow = [this](int row) { topicsList_ExpandRow(row); };
    topics->KeyDown = [this](const QString& k) { return Event_KeyDown(k); };

    auto* group = new GroupBox(this, QStringLiteral("GroupBox1"));
    group->SetCaption(QStringLiteral("Search Help"));
    group->SetBold(true);
    group->SetBounds(13, 533, 775, 55);
    group->LockLeft = group->LockRight = group->LockBottom = true;

    auto* find = new TextField(this, QStringLiteral("findEdit"));
    find->SetBounds(20, 556, 625, 22);
    find->SetTextFont(QStringLiteral("Geneva"));
    find->LockLeft = find->LockRight = find->LockBottom = true;
    find->TextChange = [this] { findEdit_TextChange(); };
    // While this flag is set, Event_KeyDown leaves the arrow keys alone, so they move the caret in
    // the field instead of the selection in the list.
    find->GotFocus = [this] { helpFindHasFocus = true; };
    find->LostFocus = [this] { helpFindHasFocus = false; };
    // Return presses the default button, which does nothing while it is disabled.
    find->KeyDown = [this](const QString& k) {
        if (k != QLatin1String("\r") && k != QLatin1String("\x03")) return false;
        if (findButton()->isEnabled()) findButton_Action();
        return true;
    };

    auto* button = new PushButton(this, QStringLiteral("findButton"));
    button->SetCaption(QStringLiteral("Find"));
    button->SetBounds(658, 556, 118, 20);
    button->LockRight = button->LockBottom = true;
    // Starts disabled to match the empty field; findEdit_TextChange enables it once there is text.
    button->setEnabled(false);
    button->Action = [this] { findButton_Action(); };

    auto* bar = new Canvas(this, QStringLiteral("moveBar"));
    bar->SetBounds(154, 30, 12, 485);
    bar->LockLeft = bar->LockTop = bar->LockBottom = true;
    bar->setFocusPolicy(Qt::NoFocus);
    bar->MouseDown = [](int, int) { return true; };
    bar->MouseDrag = [this, bar](int x, int) {
        // x counts from the bar's own left edge, and the bar moves during the drag, so Left() is
        // read afresh for each event. With the bar at 154, an x of 10 gives column 164. The right
        // limit is applied last and so wins in a narrow window: at a width of 800 the bar stops at
        // 500, at 400 both limits are 100.
        int p = x + bar->Left();
        if (p < 100) p = 100;
        if (p > Width() - 300) p = Width() - 300;
        helpOldColumn = p;
        helpAdjustColumns(p);
    };
    // Uses the last column kept within the limits, not the mouse position, which may lie outside
    // them.
    bar->MouseUp = [this](int, int) { helpAdjustColumns(helpOldColumn); };
    bar->MouseEnter = [bar] { bar->setCursor(Qt::SplitHCursor); };
    bar->MouseExit = [bar] { bar->unsetCursor(); };
    bar->Paint = [bar](Graphics& g) {
        const int mid = g.Height() / 2;
        // Three grooves, each a light line with a dark one to its right: light at 2, 4 and 6, dark
        // at 3, 5 and 7.
        for (int i = 1; i <= 3; ++i) {
            g.SetForeColor(bar->palette().color(QPalette::Light));
            g.DrawLine(2 * i, mid - 10, 2 * i, mid + 10);
            g.SetForeColor(bar->palette().color(QPalette::Dark));
            g.DrawLine(2 * i + 1, mid - 10, 2 * i + 1, mid + 10);
        }
    };
    // Gives MouseUp a valid column for a click on the bar that comes before any drag.
    helpOldColumn = bar->Left();

    // Both column heads carry the name Label1; the last argument, 0 here and 1 for the head over
    // the page, tells them apart in the lookup.
    auto* topicsHead = new BevelButton(this, QStringLiteral("Label1"), 0);
    topicsHead->SetCaption(QStringLiteral("Topics"));
    topicsHead->SetBounds(13, 4, 140, 22);
    topicsHead->LockLeft = topicsHead->LockTop = true;
    topicsHead->setFocusPolicy(Qt::NoFocus);

    auto* viewer = new HTMLView(this, QStringLiteral("hViewer"), HTMLView::Kind::Local);
    viewer->SetBounds(168, 30, 620, 485);
    viewer->LockLeft = viewer->LockTop = viewer->LockRight = viewer->LockBottom = true;
    viewer->StatusChanged = [this](const QString& text) {
        status()->SetText(text);
        // Draws the new text at once instead of waiting for the event loop to come round to it.
        status()->repaint();
    };
    viewer->DocumentBegin = [this](const QString&) {
        ProgressBar1()->SetValue(0);
        ProgressBar1()->SetVisible(true);
    };
    viewer->DocumentProgressChanged = [this](const QString&, int percent) {
        // A percent of -1 turns the maximum to 0; the next ordinary value puts 100 back, so
        // neither state sticks.
        ProgressBar1()->SetMaximum(percent == -1 ? 0 : 100);
        ProgressBar1()->SetValue(percent);
    };
    // The engine raises its completion for a failed load as well as a good one, so the bar does
    // not depend on success to be hidden.
    viewer->DocumentComplete = [this](const QString&) { ProgressBar1()->SetVisible(false); };
    // A page reached through a link selects its own topic, without loading it again.
    viewer->TitleChanged = [this](const QString& title) {
        // Must be set before the selection moves, because topicsList_Change reads it to decide
        // whether to load. helpSelectTopic clears it before returning, even for a title that is
        // not in the index.
        helpDontChange = true;
        helpSelectTopic(title);
    };

    auto* statusLine = new Label(this, QStringLiteral("status"));
    statusLine->SetBounds(168, 520, 620, 16);
    statusLine->SetTextFont(QStringLiteral("SmallSystem"));
    statusLine->SetTextColor(Qt::black);
    statusLine->LockLeft = statusLine->LockRight = statusLine->LockBottom = true;

    // Lies over the right half of the status line, which is why it is hidden except during a load.
    auto* progress = new ProgressBar(this, QStringLiteral("ProgressBar1"));
    progress->SetBounds(478, 522, 310, 10);
    progress->LockLeft = progress->LockRight = progress->LockBottom = true;
    progress->SetVisible(false);

    auto* textHead = new BevelButton(this, QStringLiteral("Label1"), 1);
    textHead->SetCaption(QStringLiteral("Help Text"));
    textHead->SetBounds(168, 4, 620, 22);
    textHead->LockLeft = textHead->LockTop = textHead->LockRight = true;
    textHead->setFocusPolicy(Qt::NoFocus);
}

// These getters search by the name given in _CreateControls0, so a control's name must be changed
// in both places together.
ListBox* helpWindowWeb::topicsList() const { return Find<ListBox>(QStringLiteral("topicsList")); }
GroupBox* helpWindowWeb::GroupBox1() const { return Find<GroupBox>(QStringLiteral("GroupBox1")); }
TextField* helpWindowWeb::findEdit() const { return Find<TextField>(QStringLiteral("findEdit")); }
PushButton* helpWindowWeb::findButton() const { return Find<PushButton>(QStringLiteral("findButton")); }
Canvas* helpWindowWeb::moveBar() const { return Find<Canvas>(QStringLiteral("moveBar")); }
BevelButton* helpWindowWeb::Label1(int index) const { return Find<BevelButton>(QStringLiteral("Label1"), index); }
HTMLView* helpWindowWeb::hViewer() const { return Find<HTMLView>(QStringLiteral("hViewer")); }
Label* helpWindowWeb::status() const { return Find<Label>(QStringLiteral("status")); }
ProgressBar* helpWindowWeb::ProgressBar1() const { return Find<ProgressBar>(QStringLiteral("ProgressBar1")); }

// ---- The index ----

bool helpWindowWeb::helpShow(const QString& folder) {
    // The folder counts until the index has been built; after that the argument is ignored and the
    // window just comes forward. The check is made here too because helpInit returns nothing, and
    // without it a missing folder would bring up an empty window.
    if (!helpInited) {
        if (!QFileInfo(folder).isDir()) return false;
        helpInit(folder);
    }
    show();
    raise();
    activateWindow();
    return true;
}

void helpWindowWeb::helpInit(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return;
    m_pages.clear();
    m_byTitle.clear();
    findEdit()->SetText(QString());
    // Called directly so that the button's caption and state are reset whether or not SetText
    // raises TextChange.
    findEdit_TextChange();
    helpProcessFolder(folder, true);
    helpDisplayTopics();
    // Goes through the same selection path as a click, so the first topic's page is loaded along
    // with it.
    if (topicsList()->ListCount() > 0) topicsList()->SetListIndex(0);
    helpInited = true;
}

void helpWindowWeb::helpProcessFolder(const QString& folder, bool topLevel) {
    // By name, folders and files together: a folder's first page heads its group. Hidden
    // items are left out with everything in them.
    const QFileInfoList items = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    // Counts per call, so each folder starts a group of its own. In a subfolder holding a.html and
    // b.html, a becomes the head and b a member. A folder inside that one starts another group
    // beside it, not below it, since the index is flat. Pages directly in the top folder are not
    // members.
    bool firstPage = true;
    for (const QFileInfo& item : items) {
        if (item.isDir()) {
            helpProcessFolder(item.absoluteFilePath(), false);
            continue;
        }
        const QString text = helpReadFile(item.absoluteFilePath());
        Page page;
        page.title = helpReturnTitle(text, item.completeBaseName());
        page.file = item.absoluteFilePath();
        page.member = !topLevel && !firstPage;
        page.text = helpStripHTML(text);
        firstPage = false;
        const QString key = page.title.toLower();
        const auto at = m_byTitle.constFind(key);
        if (at != m_byTitle.constEnd()) {
            // A repeated title keeps its place; the later page replaces the whole entry,
            // its text included, so titles and texts stay in step.
            page.title = m_pages[*at].title;
            m_pages[*at] = page;
        } else {
            // The size before the append is the position the page is about to take: the first page
            // gets 0. Swapping these two lines would put every lookup one too far.
            m_byTitle.insert(key, static_cast<int>(m_pages.size()));
            m_pages.append(page);
        }
    }
}

QString helpWindowWeb::helpReadFile(const QString& path) {
    QString text;
    ReadTextFile(path, text);
    return text;
}

QString helpWindowWeb::helpReturnTitle(const QString& text, const QString& fallback) {
    // The 7 is the length of the opening tag. For "<title>Charts</title>" p is 0 and q is 13, so 6
    // characters are taken from position 7. The test on q covers both a missing closing tag, where
    // q is -1, and one that stands before the opening tag. Text without the tags, empty text
    // included, gives the fallback.
    const qsizetype p = text.indexOf(QLatin1String("<title>"), 0, Qt::CaseInsensitive);
    const qsizetype q = text.indexOf(QLatin1String("</title>"), 0, Qt::CaseInsensitive);
    if (p < 0 || q < p + 7) return fallback;
    return text.mid(p + 7, q - p - 7);
}

QString helpWindowWeb::helpStripHTML(const QString& text) {
    // The text the page shows, read as the viewer reads the page: no markup, nothing of its
    // style or script blocks or its head, each character reference as the character it
    // shows, and its white space run together as it shows.
    QTextDocument shown;
    shown.setHtml(text);
    return shown.toPlainText();
}

void helpWindowWeb::helpDisplayTopics() {
    ListBox* list = topicsList();
    list->DeleteAllRows();
    const int n = static_cast<int>(m_pages.size());
    // Stops one short because it looks at the page after; the last page can have no members behind
    // it and is added below as a plain row. For A, B and C (members) and D, the list gets a folder
    // A and a row D. The members are left out here and come in through topicsList_ExpandRow.
    for (int i = 0; i + 1 < n; ++i) {
        if (m_pages[i].member) continue;
        if (m_pages[i + 1].member) list->AddFolder({m_pages[i].title});
        else list->AddRow(m_pages[i].title);
    }
    if (n > 0 && !m_pages[n - 1].member) list->AddRow(m_pages[n - 1].title);
}

void helpWindowWeb::topicsList_ExpandRow(int row) {
    // The row number cannot serve as an index, because closed groups leave their members out of
    // the list, so the page is found by title. The members are the unbroken run after the head.
    const int p = helpReturnIndex(topicsList()->List(row));
    for (int j = p + 1; j < m_pages.size() && m_pages[j].member; ++j) topicsList()->AddRow(m_pages[j].title);
}

// Titles match whatever their letter case, as the keys are stored in lower case; -1 means no page
// has the title.
int helpWindowWeb::helpReturnIndex(const QString& title) const { return m_byTitle.value(title.toLower(), -1); }

void helpWindowWeb::helpShowTopic(const QString& title) {
    const int i = helpReturnIndex(title);
    // An unknown title leaves the page on show as it is.
    if (i >= 0) hViewer()->LoadFile(m_pages[i].file);
}

void helpWindowWeb::helpSelectTopic(const QString& title) {
    // Members have rows only while their group is open, so the walk opens closed groups to look
    // inside, one at a time, and closes those without the title. Groups that were already open are
    // walked through and stay open. The index is asked first so that an unknown title does not
    // disturb the list.
    if (helpReturnIndex(title) >= 0) {
        ListBox* list = topicsList();
        int opened = -1;   // the group this walk opened, if any
        for (int row = 0; row < list->ListCount();) {
            if (list->List(row).compare(title, Qt::CaseInsensitive) == 0) {
                if (opened >= 0) {
                    // Found outside the group this walk opened: that group closes again.
                    int end = opened + 1;
                    while (end < list->ListCount() && list->RowDepth(end) > list->RowDepth(opened)) ++end;
                    // Closing the group takes its rows away, so the found row moves up by their
                    // number. With a head at 0, members at 1 and 2 and the match at 3, end is 3
                    // and row becomes 3 - 2 = 1.
                    if (row >= end) {
                        list->SetExpanded(opened, false);
                        row -= end - opened - 1;
                    }
                }
                list->SetListIndex(row);
                break;
            }
            if (list->RowIsFolder(row) && !list->Expanded(row)) {
                if (opened < 0) {
                    list->SetExpanded(row, true);
                    opened = row;
                    ++row;
                } else {
                    // Not in the group opened last: close it again and go on after its head.
                    list->SetExpanded(opened, false);
                    // This is the row that followed the group before it was opened. The walk
                    // resumes there with nothing open, passes any plain rows again and then opens
                    // the next closed group.
                    row = opened + 1;
                    opened = -1;
                }
                continue;
            }
            ++row;
        }
    }
    // Whether or not a selection change came, the next one loads its page again.
    helpDontChange = false;
}

void helpWindowWeb::topicsList_Change() {
    // The flag holds for one change and is cleared below, so the next selection by the user loads
    // its page. With no row selected the empty title is looked up.
    if (!helpDontChange) {
        const int row = topicsList()->ListIndex();
        helpShowTopic(row >= 0 ? topicsList()->List(row) : QString());
    }
    helpDontChange = false;
}

void helpWindowWeb::topicsList_DoubleClick() {
    const int row = topicsList()->ListIndex();
    if (row >= 0) topicsList()->SetExpanded(row, !topicsList()->Expanded(row));
}

void helpWindowWeb::findEdit_TextChange() {
    // Only the caption tells a new search from a continued one; either way findButton_Action
    // starts after the selected topic.
    findButton()->SetCaption(QStringLiteral("Find"));
    findButton()->setEnabled(!findEdit()->Text().isEmpty());
}

void helpWindowWeb::findButton_Action() {
    const QString text = findEdit()->Text();
    if (text.isEmpty()) return;
    findButton()->SetCaption(QStringLiteral("Find Next"));
    // The search goes on after the page on show, whatever rows the groups hide.
    const int row = topicsList()->ListIndex();
    const int s = row >= 0 ? helpReturnIndex(topicsList()->List(row)) : -1;
    const int n = static_cast<int>(m_pages.size());
    // Starts one past s and wraps, trying the current page last: with 5 pages and s at 3 the order
    // is 4, 0, 1, 2, 3. With no selection s is -1 and the search begins at page 0. With no pages
    // the loop is not entered, so there is no division by zero.
    for (int tried = 0, p = s; tried < n; ++tried) {
        p = (p + 1) % n;
        if (m_pages[p].text.contains(text, Qt::CaseInsensitive)) {
            // helpDontChange is not set here, unlike in TitleChanged, so the change of selection
            // loads the page found.
            helpSelectTopic(m_pages[p].title);
            return;
        }
    }
    QApplication::beep();
    MsgBox(QStringLiteral("Sorry, I couldn't find ") + QChar(0x2018) + text + QChar(0x2019)
           + QStringLiteral(" anywhere in the help files."));
    findButton()->SetCaption(QStringLiteral("Find"));
}

// ---- Columns, keys, closing and printing ----

void helpWindowWeb::helpAdjustColumns(int x) {
    // Places both columns from the bar's left edge x. In a window 800 wide with the list at 13, an
    // x of 200 makes the list 185 wide and puts the viewer at 215 with a width of 570. The viewer
    // is moved first because its head and the status line copy its left edge and width.
    ListBox* list = topicsList();
    list->SetWidth(x - list->Left() - 2);
    Label1(0)->SetWidth(list->Width());
    moveBar()->SetLeft(x);
    HTMLView* viewer = hViewer();
    viewer->SetLeft(x + 15);
    viewer->SetWidth(Width() - viewer->Left() - 15);
    Label1(1)->SetBounds(viewer->Left(), Label1(1)->Top(), viewer->Width(), Label1(1)->Height());
    status()->SetBounds(viewer->Left(), status()->Top(), viewer->Width(), status()->Height());
    // The constructor recorded the layout before any drag, so the moved controls are recorded
    // again at their new bounds. The list type is spelled out because the elements are pointers to
    // different classes.
    for (Control* c : std::initializer_list<Control*>{list, Label1(0), moveBar(), viewer, Label1(1), status()})
        RecordControl(c);
    helpOldColumn = x;
    update();
}

bool helpWindowWeb::Event_KeyDown(const QString& key) {
    // Returns true for a key that is used up and false for one the caller should pass on. Both the
    // list's KeyDown and keyPressEvent come through here.
    if (helpFindHasFocus) return false;
    ListBox* list = topicsList();
    const int r = list->ListIndex();
    if (r == -1) return true;
    if (key == QLatin1String("Right")) {
        if (list->RowIsFolder(r) && !list->Expanded(r)) list->SetExpanded(r, true);
    } else if (key == QLatin1String("Left")) {
        if (list->Expanded(r)) list->SetExpanded(r, false);
    } else if (key == QLatin1String("Up")) {
        // Up and Down wrap round the rows now in the list, members of open groups included: with 5
        // rows, Up from 0 goes to 4 and Down from 4 goes to 0.
        list->SetListIndex(r > 0 ? r - 1 : list->ListCount() - 1);
    } else if (key == QLatin1String("Down")) {
        list->SetListIndex(r < list->ListCount() - 1 ? r + 1 : 0);
    } else {
        return false;
    }
    return true;
}

void helpWindowWeb::keyPressEvent(QKeyEvent* e) {
    if (!Event_KeyDown(Control::KeyText(e))) LockedWindow::keyPressEvent(e);
}

bool helpWindowWeb::Event_CancelClose(bool) {
    App* a = app();
    // Letting the close through while the program quits keeps this window from holding it up.
    // Otherwise the window is hidden and true cancels the close, which keeps the index and the
    // page for the next request. Without an App object it counts as not quitting.
    if (a && a->quitting) return false;
    hide();
    return true;
}

void helpWindowWeb::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintPage"), [this] { return _FilePrintPage_Action(); });
    AddEditCommands(this, hViewer());
    AddCloseCommand(this);
}

void helpWindowWeb::Event_EnableMenuItems() { EnablePageCommands(); }

bool helpWindowWeb::_FilePageSetup_Action() { return PageSetupInto(PrinterSettings); }

bool helpWindowWeb::_FilePrintPage_Action() {
    // The true below says that the command was taken, not that the page was printed.
    hViewer()->Print(true);
    return true;
}

helpWindowWeb* helpViewer() {
    // QPointer turns null when the window is destroyed, so a later call makes a new one, with an
    // index still to be built, instead of returning a dangling pointer.
    static QPointer<helpWindowWeb> shared;
    if (!shared) shared = new helpWindowWeb();
    return shared;
}
