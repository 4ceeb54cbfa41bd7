#pragma once
// The library's search box, drawn by the program itself: a well stretched to the
// control's width, a pull-down arrow at the left that opens the recent-searches menu, a
// cancel icon at the right that ends the search, and the text with its caret, selection
// and grey placeholder. It edits its one line of text itself.
//
// The holder sets HasCancelButton, HasMenu, LiveSearch and DrawFocusRing, binds the
// events, and calls Event_Open() once after its form is built. The four Edit-menu
// handlers act only while the field has the keyboard focus and always answer false, so
// the command goes on to the window and the application.

#include "framework/Control.h"
#include "library/SearchFieldSupport.h"

#include <QColor>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

class Graphics;
class QMimeData;

class SearchField : public QWidget, public Control, public SearchFieldSupportInterface {
    Q_OBJECT
public:
    SearchField(Window* w, const QString& name, int index = -1);
    ~SearchField() override;

    // Design properties.
    bool HasCancelButton = false;
    bool HasMenu = false;
    bool DrawFocusRing = true;
    bool LiveSearch = false;
    // Recent searches, newest first, at most 11, no two equal (letter case ignored).
    QStringList Searches;
    static constexpr int MaxSearches = 11;

    // Text and selection.
    QString Text() const { return m_text; }
    void SetText(const QString& s);            // repaints and raises TextChanged, always
    int SelStart() const { return m_selStart; }
    void SetSelStart(int n);                   // raises SelChanged when it differs
    int SelLen() const { return m_selLen; }
    void SetSelLen(int n);                     // raises SelChanged when it differs
    QString SelText() const;
    void SetSelText(const QString& s);         // replaces the selection; raises TextChanged
    bool Enabled() const;
    void SetEnabled(bool on);                  // disabling also takes the focus away
    QString PlaceHolder() const { return m_placeHolderText; }
    void SetPlaceHolder(const QString& text);
    void SetFocus();
    bool HasFocus() const { return m_hasFocus; }

    // The menu's rows ("-" is a separator) with an enabled flag each.
    void AddRow(const QString& text);
    void AddSeparator();
    void DeleteAllRows();
    int LastMenuIndex() const { return m_menuEntries.size() - 1; }
    bool MenuEnabled(int i) const;
    void SetMenuEnabled(int i, bool on);
    QStringList MenuEntries() const { return m_menuEntries; }

    void AddToHistory(const QString& text);
    void NewSearch(const QString& text);
    // Repaints the whole field at once.
    void Update();

    // Set-up, focus, painting and input, as the widget's Qt events call them.
    void Event_Open();
    void Event_GotFocus();
    void Event_LostFocus();
    void Event_Paint(Graphics& g);
    bool Event_KeyDown(const QString& key, bool shift = false, bool command = false);
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_DropObject(const QMimeData* item, int action);
    // The menu bar is about to show: enables the Edit items for the selection.
    void Event_EnableMenuItems();

    // Edit menu: Clear, Copy, Cut and Paste on the selected text.
    bool EditClear_Action();
    bool EditCopy_Action();
    bool EditCut_Action();
    bool EditPaste_Action();

    // State the painting shows, for the holder and for tests.
    bool CancelVisible() const { return m_cancelVisible; }
    bool CaretShown() const { return m_showCaret; }
    int BasePos() const { return m_basePos; }
    int MaxVisibleChars() const;
    QRect TextRect() const;
    bool UsesStandardMenu() const { return m_useInternalStandardMenu; }

    // SearchFieldSupportInterface.
    void MenuAction(const QString& item) override;
    void ToggleChariot() override;

    // Events.
    std::function<void(const QString& item)> Action;
    std::function<bool(const QString& text)> BeginSearch;
    std::function<bool(const QMimeData* item)> DropObject;
    std::function<void()> EnableMenuItems;
    std::function<void()> GotFocus;
    std::function<void(const QString& key)> KeyDown;
    std::function<void()> LostFocus;
    std::function<void(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseMove;
    std::function<void(int x, int y)> MouseUp;
    std::function<void()> Open;
    std::function<void(Graphics& g)> Paint;
    std::function<void()> SearchAborted;
    std::function<bool()> SearchMenuOpened;
    std::function<void()> SelChanged;
    std::function<void(const QString& text)> TextChanged;

    // The title row above the recent searches and the rows of the standard menu.
    static const QString NoRecentSearches;     // "No recent searches."
    static const QString RecentSearchesTitle;  // "Recent Searches"
    static const QString ClearAllSearches;     // "Clear all searches..."

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateStandardSearchMenu();
    void DrawTextString(Graphics& g, const QString& text, const QColor& colour);
    void drawShown(Graphics& g, const QString& shown, const QColor& colour);
    bool IsCancelClick(int x, int y);
    bool IsMenuClick(int x, int y) const;
    bool IsTextClick(int x, int y) const;
    void OpenSearchMenu();
    void ParseStandardSearchMenuAction(const QString& item, int row);
    static QColor pGrayScaleColor(const QColor& c);
    void pSelectWord();
    void ShowMenu();
    void UpdateTextRectData();
    int positionAt(int x) const;
    void deleteSelectionOrChar(bool backwards);
    void typeKey(const QString& key);
    double shownWidth() const { return m_textRectWidth - 2; }
    qsizetype shownLength(QStringView text) const;
    int shownEnd(int from) const;
    int viewStartFor(int end) const;
    void scrollView(int follow, bool step);

    QString m_text;
    int m_selStart = 0;
    int m_selLen = 0;
    int m_selRightmost = 0;
    int m_basePos = 0;
    int m_downX = 0;
    qint64 m_lastClickTicks = -1000000;
    int m_lastClickX = 0;
    int m_lastClickY = 0;
    bool m_hasFocus = false;
    bool m_showCaret = false;
    std::unique_ptr<SearchFieldSupportTimer> m_editTimer;
    bool m_cancelVisible = false;
    bool m_cancelButtonPressed = false;
    bool m_overCancelButton = false;
    QString m_placeHolderText;
    // What a row of the menu is. The holder's rows are plain ("-" a separator); in the
    // standard menu a recent search is always a search, whatever it reads ("-" or
    // "Clear all searches..." included).
    enum class Row { Plain, Separator, Title, Search, ClearAll };
    void addRow(const QString& text, Row kind);
    QStringList m_menuEntries;
    QVector<Row> m_menuRows;
    QVector<bool> m_macMenuEnabled;
    std::unique_ptr<SearchFieldSupportContextualMenu> m_searchMenu;
    bool m_useInternalStandardMenu = false;
    int m_textRectX = 0, m_textRectY = 0, m_textRectWidth = 0, m_textRectHeight = 0;
    int m_textRectTextWidth = 1;
    struct ShownEnd {
        QString text;
        int from = -1, room = 0, width = 0, charWidth = 0;
        bool bold = false;
        int end = 0;
    };
    mutable ShownEnd m_shownEnds[2];   // from the text's start, and from the view's
    bool m_opened = false;
    bool m_pressed = false;
};
