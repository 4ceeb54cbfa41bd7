/*
 * Keeps a pop-up menu as two parallel lists, row texts and separator flags, and turns a choice
 * into a row number. Popup gets the choice from the hook or from a QMenu built anew for the call,
 * records it in m_chosen and then raises Action with the row's text. Choose ends in the same way
 * without showing anything.
 */
#include "ContextualMenu.h"

#include "ModalScope.h"
#include "Window.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

std::function<QString(const QStringList& rows)> ContextualMenu::PopupHook;

ContextualMenu::ContextualMenu(Window* w, const QString& name, int index)
    : QObject(w), Control(w, this, nullptr, name, index) {}

ContextualMenu::~ContextualMenu() = default;

void ContextualMenu::AddRow(const QString& text) {
    m_rows << text;
    // Both lists grow and shrink together, since rowOf and Popup index them with the same number.
    m_separators << false;
}

void ContextualMenu::AddSeparator() {
    m_rows << QStringLiteral("-");
    m_separators << true;
}

void ContextualMenu::DeleteAllRows() {
    m_rows.clear();
    m_separators.clear();
}

int ContextualMenu::rowOf(const QString& text) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_separators[i] && m_rows[i] == text)
            return i;
    return -1;
}

QString ContextualMenu::Popup(const QPoint& globalPos) {
    m_chosen = -1;
    if (PopupHook) {
        const QString text = PopupHook(m_rows);
        m_chosen = text.isEmpty() ? -1 : rowOf(text);
    } else {
        QMenu menu(window());
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_separators[i]) {
                menu.addSeparator();
                continue;
            }
            // "&" would mark a shortcut letter and vanish from the caption.
            QAction* a = menu.addAction(QString(m_rows[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
            // The row number travels with the menu entry, so of two rows with equal text the one
            // clicked is reported, not the first.
            a->setData(i);
        }
        const QPoint at = globalPos == QPoint(-1, -1) ? QCursor::pos() : globalPos;
        const ModalScope scope;   // the menu runs a loop of its own under the window's code
        if (QAction* a = menu.exec(at))
            m_chosen = a->data().toInt();
    }
    // Copied before Action runs, so a handler that rebuilds the rows does not change the returned
    // text.
    const QString chosen = m_chosen >= 0 ? m_rows[m_chosen] : QString();
    if (m_chosen >= 0 && Action)
        Action(chosen);
    return chosen;
}

bool ContextualMenu::Choose(const QString& text) {
    const int i = rowOf(text);
    if (i < 0)
        return false;
    m_chosen = i;
    if (Action)
        Action(text);
    return true;
}
