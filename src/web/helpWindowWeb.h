#pragma once
// The help viewer: one shared window with the help pages as a tree of topics on the left,
// the chosen page on the right, a splitter between them and a search box below. The
// pages are indexed once, at the first request that finds the help folder, which is also
// when the window first shows; closing the window hides it unless the program is quitting.

#include "web/LockedWindow.h"

#include <QHash>
#include <QStringList>
#include <QVector>

class BevelButton;
class Canvas;
class GroupBox;
class HTMLView;
class Label;
class ListBox;
class ProgressBar;
class PushButton;
class TextField;

class helpWindowWeb : public LockedWindow {
    Q_OBJECT
public:
    helpWindowWeb();

    bool helpDontChange = false;
    QString PrinterSettings;

    ListBox* topicsList() const;
    GroupBox* GroupBox1() const;
    TextField* findEdit() const;
    PushButton* findButton() const;
    Canvas* moveBar() const;
    BevelButton* Label1(int index) const;
    HTMLView* hViewer() const;
    Label* status() const;
    ProgressBar* ProgressBar1() const;

    // Indexes folder on the first request and brings the window to the front; false, and
    // nothing done, for a folder that is missing (or a file).
    bool helpShow(const QString& folder);
    void helpInit(const QString& folder);
    void helpProcessFolder(const QString& folder, bool topLevel);
    static QString helpReadFile(const QString& path);
    // The text between the first <title> and </title> (any letter case); without both,
    // fallback (the page's file name).
    static QString helpReturnTitle(const QString& text, const QString& fallback = QString());
    // What the find looks in: the text a page shows, without its markup, style or script.
    static QString helpStripHTML(const QString& text);
    void helpDisplayTopics();
    int helpReturnIndex(const QString& title) const;
    void helpShowTopic(const QString& title);
    void helpSelectTopic(const QString& title);
    void helpAdjustColumns(int x);

    void topicsList_Change();
    void topicsList_DoubleClick();
    void topicsList_ExpandRow(int row);
    void findEdit_TextChange();
    void findButton_Action();
    bool Event_KeyDown(const QString& key);
    bool Event_CancelClose(bool appQuitting) override;
    void Event_EnableMenuItems() override;
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();

    // The index, in walk order: one entry per title (a later page of the same title takes
    // the entry's place, its file, group flag and text).
    struct Page {
        QString title;
        QString file;
        bool member = false;   // shown only below its group's head
        QString text;          // without mark-up, for the search
    };
    const QVector<Page>& Pages() const { return m_pages; }
    bool helpInited = false;
    int helpOldColumn = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Layout();
    void _CreateControls0();
    void AddMenuHandlers();
    QVector<Page> m_pages;
    QHash<QString, int> m_byTitle;   // lower-case title -> position
    bool helpFindHasFocus = false;
};

// The one shared help window, made on first use.
helpWindowWeb* helpViewer();
