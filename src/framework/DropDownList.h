#pragma once
// A list that drops down under a text field while the user types into it (the matches of a
// look-up), with the manners of every completion list: the keys never leave the field.
//
// The list takes no focus (a setFocus on it lands in the field) and is no stop of Tab.
// While it shows, the field's keys that are the list's act on it: Up, Down, Page Up and
// Page Down move the highlight (the highlighted row stays in view), Home and End too once
// a row is highlighted (before that they are the field's), Return and Enter choose the
// highlighted row, Escape hides the list. Return and Enter with no row highlighted, and
// every other key, are the field's as they are without a list; Tab and Shift+Tab hide the
// list first and then move on from the field as they would without it. Down in the field
// while the list is hidden but holds rows (the matches of the text as it stands) shows it
// again with its first row highlighted.
//
// The choice is the owner's: the list's KeyDown handler is asked first with each key the
// list acts on ("Up", "Down", "PgUp", "PgDown", "Home", "End", "\r", "\x1b"), as if the
// list itself had it; on "\r" it chooses the highlighted row. True from it leaves the rest
// of that key undone. A click on a row is the list's CellClick, as for any list; a click
// anywhere else in the window hides the list and reaches what it was aimed at, and the
// focus goes where that click takes it (nowhere new: a caption, a blank spot). The list
// hides too as the field loses the focus, but for a pop-up menu over it, which hands the
// focus back.
//
// The list shows only as many rows as it has, up to the height it is given
// (ListBox::SetHeightFollowsRows): a click below its rows is a click elsewhere. A double
// click on a row chooses it with its first press; the rest of that double or triple click
// (every further press within the platform's double-click time and distance of the press
// before) goes nowhere, rather than to what lay beneath the list the choice hid.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>

class ListBox;
class QKeyEvent;
class QMouseEvent;
class QWindow;
class TextField;

class DropDownList : public QObject {
    Q_OBJECT
public:
    // Owned by the list.
    DropDownList(TextField* field, ListBox* list);

    TextField* Field() const { return m_field; }
    ListBox* List() const { return m_list; }
    // Whether the list is on show (or would be, in a window on screen).
    bool Showing() const;
    // Hides the list with no row highlighted.
    void Hide();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Whether the key is one the list takes now (a press of it would act on the list).
    bool takes(const QKeyEvent* k) const;
    void act(const QKeyEvent* k);
    void moveTo(int row);
    int rowsPerPage() const;
    // A press on the list; and whether an event of its window is the rest of the click
    // series (double, triple) that press began, once it has hidden the list (true: it goes
    // nowhere).
    void pressedOnList(const QMouseEvent* press);
    bool restOfClickSeries(QEvent* e);
    void stopWatching();
    QPointer<TextField> m_field;
    ListBox* m_list;
    QObject* m_viewport;   // the list's, where its presses arrive
    struct Press {
        quint64 at;
        QPointF where;   // on the screen
        int button;
    };
    std::optional<Press> m_press;   // the last press of the series begun on the list
    QPointer<QWindow> m_watched;    // the window the next press arrives at, while watched
    bool m_swallowing = false;      // from a later press of the series to its release
};
