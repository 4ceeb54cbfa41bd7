#include "ContextualMenu.h"

#include "Window.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

std::function<QString(const QStringList& rows)> ContextualMenu::PopupHook;

ContextualMenu::ContextualMenu(Window* w, const QString& name, int index)
    : QObject(w), Control(w, this, nullptr, name, index) {}

ContextualMenu::~ContextualMenu() = default;

void ContextualMenu::AddRow(const QString& text) { m_rows << text; }
void ContextualMenu::AddSeparator() { m_rows << QStringLiteral("-"); }
void ContextualMenu::DeleteAllRows() { m_rows.clear(); }

QString ContextualMenu::Popup(const QPoint& globalPos) {
    QString chosen;
    if (PopupHook) {
        chosen = PopupHook(m_rows);
        if (!chosen.isEmpty() && !m_rows.contains(chosen))
            chosen.clear();
    } else {
        QMenu menu(window());
        for (const QString& r : m_rows) {
            if (r == QLatin1String("-"))
                menu.addSeparator();
            else
                menu.addAction(r);
        }
        const QPoint at = globalPos == QPoint(-1, -1) ? QCursor::pos() : globalPos;
        if (QAction* a = menu.exec(at))
            chosen = a->text();
    }
    if (!chosen.isEmpty() && Action)
        Action(chosen);
    return chosen;
}

bool ContextualMenu::Choose(const QString& text) {
    if (text == QLatin1String("-") || !m_rows.contains(text))
        return false;
    if (Action)
        Action(text);
    return true;
}
