#pragma once
// The two shared menu bars, Menu (main windows) and MenuPAR (the review window), as one
// description each. Every main window builds its own QMenuBar from a shared bar, so
// captions, enabling and the Window menu stay the same in every window. Items are found
// only by name; commands go to the front window's handler first, then the application's.
//
//     menu()->FindItem("WeightedEPS")->SetText("...");   // every window's menu follows
//     InstallMenuBar(this);                             // in a main window's constructor

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QMenuBar;
class Window;

enum class MenuItemKind { TopMenu, Plain, Separator, ApplicationMenu, ApplicationSeparator, Preferences, Quit };

class MenuItem : public QObject {
    Q_OBJECT
public:
    MenuItem(const QString& name, MenuItemKind kind, const QString& text, const QString& shortcut, bool autoEnable);
    ~MenuItem() override;

    QString Name() const { return m_name; }
    MenuItemKind Kind() const { return m_kind; }
    bool IsSeparator() const { return m_kind == MenuItemKind::Separator || m_kind == MenuItemKind::ApplicationSeparator; }
    QString Text() const { return m_text; }
    void SetText(const QString& t);
    // "Cmd+N" form; empty for none. KeySequence() is the key chord on this platform.
    QString KeyboardShortcut() const { return m_shortcut; }
    QKeySequence KeySequence() const;
    bool AutoEnable() const { return m_autoEnable; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool e);
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }

    // Children (the items of a top-level menu, or the menus of a bar).
    int Count() const { return m_children.size(); }
    MenuItem* Item(int i) const { return (i >= 0 && i < m_children.size()) ? m_children[i] : nullptr; }
    void Append(MenuItem* item);          // takes ownership
    void Remove(int i);                   // deletes the item
    MenuItem* Child(const QString& name) const;     // direct children only
    MenuItem* FindItem(const QString& name) const;  // the whole tree below, letter case ignored
    MenuItem* Parent() const { return m_parent; }

    // Choosing the item. Plain items are commands (see DispatchMenuCommand); an item
    // with an action of its own (a Window-menu entry) overrides this.
    virtual bool HasOwnAction() const { return false; }
    virtual bool Event_Action() { return false; }

signals:
    void changed(MenuItem* item);         // caption or enabled state
    void childrenChanged(MenuItem* item);

private:
    QString m_name;
    MenuItemKind m_kind;
    QString m_text;
    QString m_shortcut;
    bool m_autoEnable;
    bool m_enabled = true;
    MenuItem* m_parent = nullptr;
    QVector<MenuItem*> m_children;
};

// A Window-menu entry: choosing it brings its window to the front.
class WindowMenuItem : public MenuItem {
    Q_OBJECT
public:
    explicit WindowMenuItem(Window* w);
    bool HasOwnAction() const override { return true; }
    bool Event_Action() override;
    bool IsWindow(Window* w) const;
    Window* BoundWindow() const;

protected:
    QPointer<Window> mWnd;
};

class MenuBar : public MenuItem {
    Q_OBJECT
public:
    MenuBar();
protected:
    // Adds a top-level menu and its items, in table order.
    struct ItemDesc { const char* name; MenuItemKind kind; const char* text; const char* shortcut; bool autoEnable; };
    void AddMenu(const char* name, const char* caption, bool autoEnable, std::initializer_list<ItemDesc> items);
};

// The main menu bar: File, Edit, Data, Graph, Analysis, Library, Window, Help.
class Menu : public MenuBar {
    Q_OBJECT
public:
    Menu();
    void Untitled0();   // File
    void Untitled2();   // Edit
    void Untitled3();   // Data
    void Untitled4();   // Graph
    void Untitled5();   // Analysis
    void LibraryItems();   // Library
    void Untitled6();   // Window
    void Untitled7();   // Help
};

// The review window's bar: File, Edit, View, Window, Help.
class MenuPAR : public MenuBar {
    Q_OBJECT
public:
    MenuPAR();
    void Untitled1();   // File
    void Untitled2();   // Edit
    void Untitled3();   // View
    void Untitled4();   // Window
    void Untitled5();   // Help
};

// The shared instances, built on first use.
Menu* menu();
MenuPAR* menuPAR();
// Releases both (at program end).
void ReleaseMenuBars();

// The main bar's Window menu.
MenuItem* WindowMenu();
// Lists a window: a new entry with the given text at the end of the Window menu.
WindowMenuItem* ListWindow(Window* w, const QString& text);

// Program-wide accessors of the main bar's items.
MenuItem* HelpCheckforUpdates();
MenuItem* HelpVelkoWebsite();
MenuItem* HelpARBHelp();
MenuItem* EditClear();
MenuItem* EditPaste();
MenuItem* EditCopy();
MenuItem* EditCut();
MenuItem* FileQuit();
MenuItem* FilePrintPage();
MenuItem* FilePageSetup();
MenuItem* ImportSSG();
MenuItem* FileImportSSG();
MenuItem* FileNew();

// Gives window w a QMenuBar built from bar (default: the main bar) and keeps it in step.
// Each menu's title gets an Alt letter no other menu of the bar has; F10 opens the first menu.
// The items' keys are w's command keys: they act from every field of the window.
QMenuBar* InstallMenuBar(Window* w, MenuBar* bar = nullptr);
// The enabling pass made before a menu shows or a shortcut acts: auto-enabled items on,
// the others off, then the application's and the front window's EnableMenuItems.
void RefreshMenus(MenuBar* bar, Window* front);
// Runs a chosen item: its own action, the quit item, or the command by name.
bool DispatchMenuCommand(MenuItem* item);
// The item a key chord chooses in window w: among the enabled items of bar carrying it,
// the first one the window handles, else the first the application handles, else the
// first. So two enabled items with one chord never silence each other.
MenuItem* ItemForShortcut(MenuBar* bar, Window* w, const QKeySequence& chord);
