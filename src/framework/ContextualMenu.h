#pragma once
// A contextual (pop-up) menu belonging to a window: text rows and separators added in
// order, removed all at once, popped up at the pointer; the chosen row's text arrives
// in Action, and its position in ChosenIndex. A row shows its text as given ("AT&T"
// keeps its "&", a row "-" is a row, not a separator). It has no place on screen until
// it pops up.

#include "Control.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QVector>
#include <functional>

class QMenu;

class ContextualMenu : public QObject, public Control {
    Q_OBJECT
public:
    ContextualMenu(Window* w, const QString& name, int index = -1);
    ~ContextualMenu() override;

    void AddRow(const QString& text);
    void AddSeparator();
    void DeleteAllRows();
    int Count() const { return m_rows.size(); }
    QStringList Rows() const { return m_rows; }   // separators appear as "-"
    bool IsSeparator(int row) const { return m_separators.value(row); }
    // The position of the row last chosen (-1 when the last pop-up chose nothing).
    int ChosenIndex() const { return m_chosen; }

    // Shows the menu at a global position (the pointer's when none is given) and waits
    // for the choice; a chosen row raises Action with its text. Returns the text, or an
    // empty text when nothing was chosen.
    QString Popup(const QPoint& globalPos = QPoint(-1, -1));
    // Raises Action as if the first row with this text had been chosen (false when no such row).
    bool Choose(const QString& text);

    std::function<void()> Open;
    std::function<void(const QString& item)> Action;

    // Tests replace the pop-up with a choice of their own: given the rows, return the
    // chosen text (the first row with that text is chosen) or an empty text.
    static std::function<QString(const QStringList& rows)> PopupHook;

private:
    // The first row with this text that is not a separator, -1 when none.
    int rowOf(const QString& text) const;
    QStringList m_rows;
    QVector<bool> m_separators;
    int m_chosen = -1;
};
