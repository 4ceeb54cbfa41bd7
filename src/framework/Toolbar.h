#pragma once
// A window toolbar of named items: push buttons, toggle buttons and separators, each with a
// caption, a picture and a help tag. A click raises Action with the item; a toggle item has
// already flipped its pushed state by then. Items are reached by position or by name.

#include "Control.h"

#include <QImage>
#include <QString>
#include <QToolBar>
#include <QVector>
#include <functional>

class QAction;

class ToolItem {
public:
    enum Style { PushButton = 0, Separator = 1, ToggleButton = 2 };
    ToolItem(QAction* action, const QString& name, Style style);
    QString Name() const { return m_name; }
    Style ItemStyle() const { return m_style; }
    QString Caption() const;
    void SetCaption(const QString& c);
    bool Enabled() const;
    void SetEnabled(bool on);
    QString HelpTag() const;
    void SetHelpTag(const QString& tag);
    void SetIcon(const QImage& img);
    // Toggle buttons only: whether the button is pushed in.
    bool Pushed() const;
    void SetPushed(bool on);
    QAction* action() const { return m_action; }

private:
    QAction* m_action;
    QString m_name;
    Style m_style;
};

class Toolbar : public QToolBar, public Control {
    Q_OBJECT
public:
    // Added to the window's top toolbar area.
    Toolbar(Window* w, const QString& name, int index = -1);
    ~Toolbar() override;

    int Count() const { return m_items.size(); }
    ToolItem* Item(int i) const;                        // by position, null outside 0..Count()-1
    ToolItem* ItemNamed(const QString& name) const;     // case-insensitive, separators excluded
    // Clicks an item as the user would (nothing for a separator or a disabled item).
    void Press(const QString& name);

    std::function<void(ToolItem* item)> Action;

protected:
    ToolItem* AddItem(const QString& name, const QString& caption, ToolItem::Style style,
                      const QImage& picture = QImage());

private:
    QVector<ToolItem*> m_items;
};
