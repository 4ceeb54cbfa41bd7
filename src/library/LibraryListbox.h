#pragma once
// The library window's list of sources ("Stock Library", portfolios, investment
// portfolios) as one control: the drawn list, its vertical scroll bar, an in-place
// editor for renaming the selected row, and a right edge the user drags to widen or
// narrow the control. Towards its holder it behaves like a list box.
//
// The holder binds the events below and calls Event_Open() once after its form is built
// (the container then hands the list its scroll bar and raises Open).

#include "framework/Control.h"
#include "library/LibraryListboxRow.h"

#include <QImage>
#include <QPoint>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class LibraryListboxList;
class QLineEdit;
class QMimeData;
class QScrollBar;

class LibraryListbox : public QWidget, public Control {
    Q_OBJECT
public:
    LibraryListbox(Window* w, const QString& name, int index = -1);
    ~LibraryListbox() override;

    // The three children.
    LibraryListboxList* LibraryList() const { return m_list; }
    QScrollBar* ListScrollBar() const { return m_scrollBar; }
    QLineEdit* rowEditField() const { return m_editField; }

    // Properties (all but InlineEditable are the drawn list's).
    int HeaderHeight() const;
    void SetHeaderHeight(int h);
    QString HeaderText() const;
    void SetHeaderText(const QString& t);
    bool InlineEditable() const { return m_inlineEditable; }
    void SetInlineEditable(bool on) { m_inlineEditable = on; }
    int LastIndex() const;
    int ListCount() const;
    bool Resizeable() const;
    void SetResizeable(bool on);
    int RowHeight() const;
    void SetRowHeight(int h);
    int SelectedIndex() const;
    void SetSelectedIndex(int i);   // raises Change when it differs

    // Rows. An index outside the rows is ignored; readers then give an empty value.
    void addRow(const QString& text);
    void deleteAllRows();
    void insertRow(int index, const QString& text);
    QString List(int row) const;
    void SetList(int row, const QString& text);
    void removeRow(int row);
    std::shared_ptr<LibraryListboxRowButton> rowButton(int row) const;
    void SetRowButton(int row, std::shared_ptr<LibraryListboxRowButton> button);
    QImage rowPicture(int row) const;
    void SetRowPicture(int row, const QImage& picture);
    QVariant rowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);

    // The row under a point in the control's own coordinates, whatever the scroll
    // position; -1 on the heading, at the right edge or below the last row.
    int RowAt(int x, int y) const;
    // The pointer's last position seen by the control (mouse, drag over, drop), in
    // window coordinates like Left() and Top().
    int MouseX() const;
    int MouseY() const;

    // Lets text be dropped on the control (DragOver and DropObject then arrive).
    void AcceptTextDrop();
    // Gives the keyboard focus to the drawn list.
    void SetFocus();
    // Whether an in-place edit is open.
    bool IsEditing() const;
    // The row's text when the last in-place edit began.
    QString EditStartText() const { return m_lastRowValue; }

    // The open step: makes the scroll bar the list's scroller, then raises Open. Once.
    void Event_Open();

    // Events. Change: the selection moved (click, arrow key, SelectedIndex). Resized: the
    // width changed by delta while the edge is dragged, and once more (the rest) on release.
    // RowTextChanged: a rename ended by Return, Enter or leaving the field with a text other
    // than before, a change of letter case included; once per edit.
    std::function<void()> Change;
    std::function<void()> Open;
    std::function<void(int delta)> Resized;
    std::function<void(int row)> RowButtonAction;
    std::function<void(int row)> RowTextChanged;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void(const QMimeData* item, int action)> DropObject;
    std::function<bool(int x, int y, const QMimeData* item, int action)> DragOver;   // true refuses

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void behave();
    static int stringWidth(const QString& text);
    void startEdit(int row, int top);
    void commitEdit();
    void cancelEdit();
    void fitEditField();
    void closeEditField();
    void placeChildren();

    // Draggable edge, in the container's coordinates.
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseUp(int x, int y);
    bool overGrip(int x, int y) const;

    LibraryListboxList* m_list;
    QScrollBar* m_scrollBar;
    QLineEdit* m_editField;
    bool m_editCanceled = false;
    int m_editingRow = -1;
    bool m_editOpen = false;
    bool m_inlineEditable = false;
    QString m_lastRowValue;
    int m_maxRowValidArea = 0;
    int m_oldX = 0;
    bool m_edgeDrag = false;
    bool m_opened = false;
    QPoint m_mouse;
};
