#pragma once
// The analysis window's toolbar: push-button items "QuoteButton" (Update Quote),
// "WebButton" (Web Window), a separator and "PrintButton" (Print). A click raises
// Action with the item. It sits in the window's toolbar area, not among the scaled
// controls of the content.

#include "framework/Control.h"

#include <QImage>
#include <QString>
#include <QToolBar>
#include <QVector>
#include <functional>

class QAction;

class ToolItem {
public:
    enum Style { PushButton = 0, Separator = 1 };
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
    QAction* action() const { return m_action; }

private:
    QAction* m_action;
    QString m_name;
    Style m_style;
};

class ARBtoolbar : public QToolBar, public Control {
    Q_OBJECT
public:
    ARBtoolbar(Window* w, const QString& name, int index = -1);
    ~ARBtoolbar() override;

    int Count() const { return m_items.size(); }
    ToolItem* Item(int i) const;          // by position, null outside 0..Count()-1
    ToolItem* ItemNamed(const QString& name) const;   // case-insensitive
    // Clicks an item as the user would (nothing for a separator or a disabled item).
    void Press(const QString& name);

    std::function<void(ToolItem* item)> Action;

private:
    ToolItem* addItem(const QString& name, const QString& caption, const QString& picture);
    QVector<ToolItem*> m_items;
};
