#pragma once
// A list of rows and columns of cell texts with tags, check boxes, editable cells,
// headings, column widths in the width text form ("30,*,20%"), sorting, custom cell
// painting, the selected row (-1 for none) and hierarchical rows.

#include "ColumnMeasure.h"
#include "Control.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>

class Graphics;
class ListBoxModel;
class QDrag;
class QDropEvent;
class QMimeData;
class QStyle;

// The rows live in the list's own model (plain text and flags per cell), so a list of
// thousands of rows fills and sorts without a widget item per cell.
class ListBox : public QTableView, public Control {
    Q_OBJECT
public:
    // Cell types: the column's or cell's kind.
    enum CellType { TypeDefault = 0, TypeNormal = 1, TypeCheckbox = 2, TypeEditable = 3 };

    ListBox(Window* w, const QString& name, int index = -1);
    ~ListBox() override;

    // Columns and headings.
    int ColumnCount() const;
    void SetColumnCount(int n);
    // Width text: entries separated by commas, each pixels ("30"), a percentage of the
    // list's width ("20%") or a share of what remains ("*", "2*"); missing entries are "*".
    void SetColumnWidths(const QString& widths);
    QString ColumnWidths() const { return m_columnWidths; }
    int ColumnWidthActual(int col) const { return columnWidth(col); }
    // Columns whose cells show whole: figures, tickers, dates. Such a column is as wide as
    // its widest cell, and while there is room its heading shows whole too; the room comes
    // first from other whole columns' room beyond that, then from the other columns (free
    // text, such as names, which end in "..." where they are cut) down to a few letters and
    // their heading, last from whole columns' headings. Where the list is too narrow even
    // so, it scrolls sideways: a whole cell is never cut. Width text shares of more than
    // the whole list give way alike, so the columns fill it; a column of width 0 stays
    // hidden. The widest cell of each column is measured once as its cells change.
    void SetColumnWhole(int col, bool whole);
    bool ColumnWhole(int col) const;
    // A cell of a whole column that holds free text all the same (an exchange's name among
    // figures): it is cut to its column rather than widening it.
    void SetCellFreeText(int row, int col, bool on);
    // Headings that name what their columns hold (a ticker each): kept whole as the cells.
    bool WholeHeadings = false;
    // Whether a list wider than its view shows a scroll bar of its own; one without (a row
    // of headings over another list) is scrolled by its owner.
    bool SidewaysScrollBar = true;
    // A window's own least widths, in place of the whole columns' measure: every column is
    // then whole, as wide as the answer (0: nothing), the room taken as above.
    std::function<int(int col)> ColumnMinWidth;
    // Widths that show whole: a text in a cell of the column (its longest line, with the
    // column's check box and the cell's insets), and the column's heading (with the sort
    // arrow when it is the sorted column).
    int CellWidthFor(int col, const QString& text) const;
    // The width the widest cell of a column takes (CellWidthFor of every row's text); each
    // distinct line is measured once, so a long list of repeated figures is quick.
    int WidestCellWidth(int col) const;
    int HeadingWidthFor(int col) const;
    // Works the widths out again, after what ColumnMinWidth answers has changed.
    void RefitColumns() { applyColumnWidths(); }
    bool HasHeading() const { return m_hasHeading; }
    void SetHasHeading(bool on);
    QString Heading(int col) const;
    void SetHeading(int col, const QString& text);
    // All headings at once, separated by tabs, as the form does: "Year\tSales\t...".
    void SetInitialValue(const QString& tabbedHeadings);
    void SetColumnAlignment(int col, int align);   // 0 default, 1 left, 2 centre, 3 right, 4 decimal
    int ColumnAlignment(int col) const;
    // Moves a column's alignment point by px (negative: to the left). A decimal column
    // lines its decimal points up there, a right-aligned one its text's right end.
    void SetColumnAlignmentOffset(int col, int px);
    int ColumnAlignmentOffset(int col) const;
    void SetColumnType(int col, CellType t);
    CellType ColumnType(int col) const;
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int h);
    bool GridLinesHorizontal = false, GridLinesVertical = false;
    void SetGridLines(bool horizontal, bool vertical);

    // Rows.
    int ListCount() const;
    void AddRow(const QStringList& cells);           // cell 0 first; returns via LastIndex
    // Many rows at once, appended in order (one notification for all of them).
    void AddRows(const QVector<QStringList>& rows);
    void AddRow(const QString& cell0) { AddRow(QStringList{cell0}); }
    // AddRow({"a"}) and AddRow({"a", "b"}) alike take cells.
    void AddRow(std::initializer_list<QString> cells) { AddRow(QStringList(cells)); }
    // The rows become `cells`, each known by its key (the tag of its cell in column keyCol):
    // a row the list holds by that key stays the row it was, with its check boxes, tags,
    // marks, selection and focus, its cells set to the new ones; rows whose key is not given
    // go, and rows of new keys come, tagged with theirs. The order is that of a list filled
    // with `cells` and sorted (an unsorted list: the order given); a sorted list is sorted
    // again only when a row came or a cell of its sorted column changed. The rows in view
    // stay in view where they are still there. Rows shared with the caller's are not copied.
    // `sameRow`, when given, tells whether a row's new cells are still of the row its old
    // ones were: one that is not goes and comes anew, without its marks.
    void UpdateRows(int keyCol, const QVector<QStringList>& cells, const QVector<qint64>& keys,
                    const std::function<bool(const QStringList& was, const QStringList& now)>& sameRow = {});
    void InsertRow(int row, const QStringList& cells);
    void RemoveRow(int row);
    void DeleteAllRows();
    int LastIndex() const { return m_lastIndex; }
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    QString List(int row) const { return Cell(row, 0); }
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);
    QVariant CellTag(int row, int col) const;
    void SetCellTag(int row, int col, const QVariant& tag);
    bool CellCheck(int row, int col) const;
    void SetCellCheck(int row, int col, bool on);
    CellType CellTypeAt(int row, int col) const;
    void SetCellType(int row, int col, CellType t);
    void SetCellAlignment(int row, int col, int align);
    void SetCellBold(int row, int col, bool on);
    void SetCellTextColor(int row, int col, const QColor& c);   // invalid colour: default
    void SetCellBackColor(int row, int col, const QColor& c);

    // Selection: the selected row, -1 for none.
    int ListIndex() const;
    void SetListIndex(int row);       // raises Change when it differs
    bool Selected(int row) const;
    void SetSelected(int row, bool on);
    int SelCount() const;
    void SetMultipleSelection(bool on);

    // The platform's copy keys (ctrl+C) put the text of the cell last clicked or moved to on
    // the clipboard, before a menu's shortcut takes them: a cell that opens no editor is
    // copied whole. Off: the keys go to the menus as any other shortcut.
    bool CopiesCells = false;

    // Editing a cell in place; the edit ends with Return, Tab or focus loss. A click on a
    // cell that takes typing opens it, and so do F2, Return, Enter and Space on the focused
    // one, or a character typed into it, which then starts its text.
    void EditCell(int row, int col);
    // The cell the keys act on, -1 when none: the one last clicked, moved to by the arrow
    // keys, or edited.
    int FocusedRow() const;
    int FocusedColumn() const;
    bool CellTakesTyping(int row, int col) const;
    bool IsEditing() const;
    // The cell being edited takes what its editor holds and the edit ends, as leaving it would.
    void CommitEdit();
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editCol; }
    QString ActiveCellText() const;

    // Sorting.
    int SortedColumn() const { return m_sortedColumn; }
    void SetSortedColumn(int col) { m_sortedColumn = col; }
    int ColumnSortDirection(int col) const;      // 1 ascending, -1 descending, 0 none
    void SetColumnSortDirection(int col, int dir);
    void Sort();   // by the sorted column; an open edit stays open, its editor with its row
    // Rows compared with CompareRows when it is set (return true when handled, result -1/0/1).
    std::function<bool(int row1, int row2, int col, int& result)> CompareRows;
    // When it answers true for the sorted column, the rows are ordered by the number each
    // cell reads as (Val), each cell read once; equal numbers keep their order.
    std::function<bool(int col)> SortNumeric;

    // Hierarchical rows.
    void AddFolder(const QStringList& cells);
    bool RowIsFolder(int row) const;
    int RowDepth(int row) const;
    bool Expanded(int row) const;
    void SetExpanded(int row, bool on);
    std::function<void(int row)> ExpandRow;
    std::function<void(int row)> CollapseRow;

    // A list that drops down over other controls (a list of matches below a field) hides at
    // a click anywhere else in its window but in `owner`; the click goes on to what it was
    // aimed at.
    void HideOnClickElsewhere(QWidget* owner);
    // Such a list covers no more than its rows: its Height (what the layout and the window's
    // scaling set) is then the room it may take, and it shows as tall as its rows, heading
    // and frame within that room, so that a click below its rows reaches what lies there.
    void SetHeightFollowsRows(bool on);
    // Rows that share the list's height: each shows whole within Height(), as tall as a row
    // of the list's text size where the height holds them all, else the height shared among
    // them, its text made smaller to fit (never larger than the text size). Worked out again
    // as the rows, the height or the text size change.
    void SetRowsShareHeight(bool on);
    int Height() const override;
    void SetHeight(int v) override;
    void SetBounds(int left, int top, int width, int height) override;

    // Scrolling.
    int ScrollPosition() const;
    void SetScrollPosition(int row);

    // Row and column at a point in list coordinates (-1 when none).
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;

    // Events.
    std::function<void()> Change;
    std::function<bool(int row, int col, int x, int y)> CellClick;
    std::function<void(int row, int col)> CellAction;          // an edit ended with a change
    std::function<void(int row, int col)> CellGotFocus;
    std::function<void(int row, int col)> CellLostFocus;
    std::function<bool(int row, int col, const QString& key)> CellKeyDown;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> DoubleClick;
    std::function<bool(int col)> HeaderPressed;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> ContextMenu;
    std::function<void(int x, int y)> MouseMove;     // pointer moves, in list coordinates
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;                 // not raised while a cell of the list is edited
    // A drag of a row is starting: fill item (and optionally picture); false refuses it.
    std::function<bool(QMimeData* item, QImage& picture, int row)> DragRow;
    // The drag a press and move on the row starts (not yet running); null when DragRow
    // refuses it or the row does not exist.
    QDrag* MakeRowDrag(int row);
    // A row dragged and dropped within the list moves to the row under the pointer
    // (below the last row: to the end).
    void SetEnableDragReorder(bool on);
    bool EnableDragReorder() const { return m_dragReorder; }
    // The pointer shown while a row of this list is dragged; Qt::ArrowCursor keeps the
    // platform's drag pointers. Only the closed hand has a picture of its own.
    void SetDragCursor(Qt::CursorShape shape) { m_dragCursor = shape; }
    // Moves row `from` to place `to`; the rows between shift by one.
    void MoveRow(int from, int to);
    // Painting: g covers the cell; x, y are where the text would be drawn (baseline).
    std::function<bool(Graphics& g, int row, int col)> CellBackgroundPaint;
    std::function<bool(Graphics& g, int row, int col, int x, int y)> CellTextPaint;

    // Printing and pictures of the list use the same cell texts and colours.
    QColor CellTextColor(int row, int col) const;

    // What of a cell's text is measured and drawn: a text longer than any cell can show
    // is cut to its first kMaxDrawnChars characters (and an ellipsis), so a huge stored
    // text costs no more to paint than a long one. The cell keeps its whole text.
    static constexpr int kMaxDrawnChars = 1024;
    static QString DrawnPrefix(const QString& text);

    // A list of its own, never shown, holding this one's columns (count, width text, kinds,
    // alignments), headings, font and rows with their cells, tags and marks as they stand
    // now: what a long job reads while this list goes on changing. The rows are shared until
    // either list changes them, so the copy costs next to nothing.
    std::unique_ptr<ListBox> DetachedCopy() const;

    // The rows with their cells, tags and marks, the headings, the selected row and the
    // sorting; a cell being edited ends without its edit.
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void ApplyFont() override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class ListBoxDelegate;
    void applyColumnWidths();
    // Sets px (the width text's widths) so that whole cells show whole within avail (shares
    // of more than all of it included); false when even so they are wider than the list
    // (it then scrolls sideways).
    bool fitToNeeds(QVector<int>& px, int avail) const;
    // What a column of free text keeps at the least: its heading and a few letters.
    int LeastFreeWidth(int col) const;
    mutable QFont m_leastFreeFont;
    mutable int m_leastFree = -1;   // the few letters in that font
    int measureHeading(int col) const;
    struct HeadingWidth {
        int width = -1;   // -1: to be measured
        int arrow = 0;    // with no sort arrow, one up, one down
    };
    mutable QVector<HeadingWidth> m_headingWidths;
    mutable QFont m_headingFont;
    mutable const QStyle* m_headingStyle = nullptr;
    bool fitsColumns() const;   // whether the columns are fitted to what they hold
    void rowsInView(int& first, int& last) const;   // those the list shows, or would
    // The rows a measure remembers: while the list opens, those it shows and a few more.
    ColumnMeasure::Remember remembering() const;
    static constexpr int kRememberedAtOnce = 256;
    bool m_painted = false;   // once
    int wholeWidthOf(int col, double text) const;   // with the cell's insets and check box
    void cellChanging(int row, int col, const QString& before, const QString& after);
    bool m_settingCell = false;
    bool m_overflow = false;
    int m_room = -1;          // with the height following the rows: the Height given, else -1
    int shownHeight() const;  // that list's rows, heading and frame, within the room
    void followRows();
    Qt::ScrollBarPolicy m_ownHorizontalPolicy = Qt::ScrollBarAlwaysOff;
    void finishEdit(bool commit);
    // The keys of a list that is not editing: the focused cell opened for typing; Space
    // checks the selected rows (or clears them when all are checked).
    bool openFocusedCell(QKeyEvent* e);
    // With no row selected: the first arrow selects the row the keys stand on (the focused
    // one) instead of moving past it unseen, and in a list of one row Return and Space take
    // that row. True when the key is done with.
    bool selectRowUnderKeys(QKeyEvent* e);
    void selectAt(int row, int col);   // the cell focused, its row the one selected
    bool checkSelectedRows(QKeyEvent* e);
    void headerClicked(int col);
    void sortRows(int col, int dir);   // the rows in order, dir 1 ascending, -1 descending
    // The rows in `order` (order[k] is the row that goes to place k), an open edit with its row.
    void reorderRows(const QVector<int>& order);
    ListBoxModel* m_model;
    // The widest cells of the whole columns, and what is remembered of the rows' cells.
    std::unique_ptr<ColumnMeasure> m_measure;
    int effectiveType(int row, int col) const;
    int checkBoxLeft(int row, int col) const;   // x of the check box in the cell, -1 when none
    int indentOf(int row, int col) const;       // the folder indent of the cell's content
    QString m_editOriginal;
    QPointer<QLineEdit> m_editor;
    bool m_hierarchical = false;
    bool m_rowHeightSet = false;
    bool m_shareHeight = false;
    bool m_sharing = false;   // working the shared row height out
    void shareHeight();
    bool m_settingRowHeights = false;
    void setRowHeights(int h);
    bool m_applyingWidths = false;
    bool m_columnsMoved = false;   // by the widths applied, not yet shown
    // Lays the rows out and works the widths out again once the events of the moment are
    // done, before the list is painted.
    bool m_layoutPending = false;
    void scheduleLayout();
    void layOut();
    bool m_rowsMoving = false;   // rows inserted, removed or sorted: the selection only shifts
    int m_expandInsertAt = -1;
    int m_expandDepth = 0;
    QString m_columnWidths;
    bool m_hasHeading = false;
    int m_lastIndex = -1;
    int m_sortedColumn = -1;
    int m_editRow = -1, m_editCol = -1;
    QVector<int> m_columnTypes;
    QVector<int> m_columnAlign;
    QVector<int> m_columnAlignOffset;
    QVector<int> m_sortDir;
    int m_lastListIndex = -1;
    QPoint m_pressPos{-1, -1};
    int m_pressRow = -1;
    bool m_pressOnBox = false;   // the press toggled a check box: the rest of the click is its
    bool m_dragReorder = false;
    Qt::CursorShape m_dragCursor = Qt::ArrowCursor;
    int ownDraggedRow(const QMimeData* item) const;   // -1 when the drag is not this list's row
};
