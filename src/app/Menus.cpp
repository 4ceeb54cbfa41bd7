/*
 * Builds the menus as trees of MenuItem, decides which items are enabled, shows a tree in a
 * window's QMenuBar and carries out the chosen command. The trees are shared between windows, so
 * the enabled states are those of the last refresh: RefreshMenus has to run for a window before
 * its menus are shown or a chord is resolved. Items signal their changes, and the MenuBarView of
 * each window copies them into its actions. A click and a chord both end in DispatchMenuCommand.
 */
#include "app/Menus.h"

#include "app/App.h"
#include "framework/Window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>

// ---------------------------------------------------------------------------------------
// MenuItem

MenuItem::MenuItem(const QString& name, MenuItemKind kind, const QString& text, const QString& shortcut,
                   bool autoEnable)
    : m_name(name), m_kind(kind), m_text(text), m_shortcut(shortcut), m_autoEnable(autoEnable) {
    setObjectName(name);
}

// Children belong to their parent item. Deleting a child directly would leave its pointer in the
// parent's list, so single items go through Remove.
MenuItem::~MenuItem() {
    qDeleteAll(m_children);
}

void MenuItem::SetText(const QString& t) {
    // An unchanged text sends no signal, which spares the views a needless update; SetEnabled does
    // the same.
    if (t == m_text) return;
    m_text = t;
    emit changed(this);
}

void MenuItem::SetEnabled(bool e) {
    if (e == m_enabled) return;
    m_enabled = e;
    emit changed(this);
}

// An empty sequence is the answer for an item without a shortcut, and the code below tests for
// that.
QKeySequence MenuItem::KeySequence() const {
    // "Cmd+" and one key character; the Command key is Control here.
    if (!m_shortcut.startsWith(QLatin1String("Cmd+")) || m_shortcut.size() != 5) return {};
    // Position 4 is the character after "Cmd+". Qt's codes for letter keys are those of the
    // capitals, so "n" has to become "N"; "Cmd++" yields the plus key.
    const QChar key = m_shortcut.at(4).toUpper();
    return QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(key.unicode())));
}

// Takes ownership of the item. The parent is set before the signal goes out, so a slot already
// sees a complete tree.
void MenuItem::Append(MenuItem* item) {
    item->m_parent = this;
    m_children.append(item);
    emit childrenChanged(this);
}

void MenuItem::Remove(int i) {
    if (i < 0 || i >= m_children.size()) return;
    // Taken out of the list before the signal, so that the views refill without it. The deletion
    // waits for the event loop because Remove can be called from a slot running on behalf of this
    // very item, as in ListWindow.
    MenuItem* item = m_children.takeAt(i);
    emit childrenChanged(this);
    item->deleteLater();
}

// Looks only at direct children and compares the case exactly, unlike FindItem.
MenuItem* MenuItem::Child(const QString& name) const {
    for (MenuItem* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

// Searches depth first in menu order and ignores case, so the first of several items with the same
// name is the one found.
MenuItem* MenuItem::FindItem(const QString& name) const {
    for (MenuItem* c : m_children) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0) return c;
        if (MenuItem* found = c->FindItem(name)) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// WindowMenuItem

WindowMenuItem::WindowMenuItem(Window* w)
    : MenuItem(QStringLiteral("WindowMenuItem"), MenuItemKind::Plain, QString(), QString(), true), mWnd(w) {}

bool WindowMenuItem::IsWindow(Window* w) const {
    // Null is refused first, or an entry whose pointer is null would match it.
    return w != nullptr && w == mWnd.data();
}

Window* WindowMenuItem::BoundWindow() const {
    return mWnd.data();
}

bool WindowMenuItem::Event_Action() {
    if (mWnd) {
        // A hidden window has to be shown before raising and activating it can have an effect.
        mWnd->show();
        mWnd->raise();
        mWnd->activateWindow();
    }
    // The entry counts as carried out even when its window no longer exists.
    return true;
}

// ---------------------------------------------------------------------------------------
// The bars

MenuBar::MenuBar() : MenuItem(QString(), MenuItemKind::TopMenu, QString(), QString(), true) {}

void MenuBar::AddMenu(const char* name, const char* caption, bool autoEnable, std::initializer_list<ItemDesc> items) {
    Append(new MenuItem(QString::fromLatin1(name), MenuItemKind::TopMenu, QString::fromUtf8(caption), QString(),
                        autoEnable));
    // The new menu is looked up by name, so names must be unique within a bar: with a repeated
    // name the items would land in the earlier menu.
    MenuItem* top = Child(QString::fromLatin1(name));
    for (const ItemDesc& d : items) {
        const bool separator = d.kind == MenuItemKind::Separator || d.kind == MenuItemKind::ApplicationSeparator;
        top->Append(new MenuItem(QString::fromLatin1(d.name), d.kind, QString::fromUtf8(d.text),
                                 separator ? QString() : QString::fromLatin1(d.shortcut), d.autoEnable));
    }
}

namespace {
using K = MenuItemKind;
// These fill the last column of the tables below, the state ResetEnabling gives an item at the
// start of each refresh. An "off" item stays disabled unless an Event_EnableMenuItems or the
// window's toolbar turns it on; an "on" item still needs a handler.
constexpr bool on = true, off = false;
}  // namespace

// The order of these calls is the order of the menus in the bar. It also decides which menu gets
// first pick of an Alt letter.
Menu::Menu() {
    setObjectName(QStringLiteral("Menu"));
    Untitled0();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    LibraryItems();
    Untitled6();
    Untitled7();
}

void Menu::Untitled0() {
    AddMenu("UntitledMenu2", "File", off, {
        {"FileAboutArbelo", K::ApplicationMenu, "About ARB", "", on},
        {"UntitledSeparator3", K::ApplicationSeparator, "-", "", on},
        {"FileNew", K::Plain, "New Analysis", "Cmd+N", off},
        {"NewPortfolio", K::Plain, "New Portfolio", "", on},
        {"FileImportSSG", K::Plain, "Open...", "Cmd+O", off},
        {"UntitledSeparator4", K::Separator, "-", "", on},
        {"FileClose", K::Plain, "Close", "Cmd+W", on},
        {"SaveToLibrary", K::Plain, "Save to Library", "Cmd+S", off},
        {"UntitledSeparator5", K::Separator, "-", "", on},
        {"ImportSSG", K::Plain, "Import .ssg", "Cmd+I", on},
        {"FileExportSSG", K::Plain, "Export .ssg", "Cmd+E", off},
        {"FileSaveAs", K::Plain, "Export As...", "", off},
        {"UntitledSeparator7", K::Separator, "-", "", on},
        {"FileImportDatabase", K::Plain, "Import Database...", "", on},
        {"FileExportDatabase", K::Plain, "Export Database...", "", on},
        {"UntitledSeparator6", K::Separator, "-", "", on},
        {"FilePageSetup", K::Plain, "Page Setup...", "", on},
        {"FilePrintPage", K::Plain, "Print", "Cmd+P", on},
        {"FilePrintBoth", K::Plain, "Print Both", "Cmd+B", off},
        {"FileQuit", K::Quit, "&Quit", "Cmd+Q", on},
    });
}

// Used by both bars, so the same names, and with them the same handlers, serve either one.
#define ARBELO_EDIT_ITEMS                                                   \
    {"EditUndo", K::Plain, "Undo", "Cmd+Z", off},                           \
    {"UntitledMenu1", K::Separator, "-", "", off},                          \
    {"EditCut", K::Plain, "Cut", "Cmd+X", on},                              \
    {"EditCopy", K::Plain, "Copy", "Cmd+C", on},                            \
    {"EditPaste", K::Plain, "Paste", "Cmd+V", on},                          \
    {"EditClear", K::Plain, "Clear", "", off},                              \
    {"Preferences", K::Preferences, "&ARB Preferences...", "Cmd+,", on}

#define ARBELO_HELP_ITEMS                                                   \
    {"HelpARBHelp", K::Plain, "Arbelo Help", "Cmd+?", on},                  \
    {"HelpVelkoWebsite", K::Plain, "Velko Software Website", "", on},       \
    {"HelpEmailVelkoSoftware", K::Plain, "Email Velko Software", "", on},   \
    {"HelpCheckforUpdates", K::Plain, "Check for Updates", "", on}

void Menu::Untitled2() {
    AddMenu("UntitledMenu0", "Edit", off, {
        ARBELO_EDIT_ITEMS,
        // The comparison window's two ways with a click on a cell, as its toolbar has them.
        {"EditSeparator", K::Separator, "-", "", on},
        {"ComparisonEditCells", K::Plain, "Edit Cells", "", off},
        {"ComparisonColorCells", K::Plain, "Color Cells", "", off},
    });
}

void Menu::Untitled3() {
    AddMenu("DataMenu", "Data", on, {
        {"DataAdd1Quarter", K::Plain, "Add 1 Quarter", "", off},
        {"DataAdd1Year", K::Plain, "Add 1 Year", "", off},
        {"UntitledSeparator1", K::Separator, "-", "", on},
        {"DataUndoAdd1Qtr", K::Plain, "Undo Add 1 Qtr", "", off},
        {"DataUndoAdd1Yr", K::Plain, "Undo Add 1 Yr", "", off},
        {"UntitledSeparator2", K::Separator, "-", "", on},
        {"DataStockSplit", K::Plain, "Stock Split", "", off},
        {"HelpStockQuote", K::Plain, "Stock Quotes", "Cmd+I", on},
        {"DataSeparator", K::Separator, "-", "", on},
        {"DataUpdateQuote", K::Plain, "Update Quote", "", off},
        {"DataWebWindow", K::Plain, "Web Window", "", off},
    });
}

void Menu::Untitled4() {
    AddMenu("ViewMenu", "Graph", off, {
        {"ViewExpandChart", K::Plain, "Expand Graph", "Cmd++", off},
        {"ViewContractChart", K::Plain, "Contract Graph", "Cmd+-", off},
        {"UntitledSeparator", K::Separator, "-", "", on},
        {"ViewScalePretaxUp", K::Plain, "Scale Pretax Inc Up", "", off},
        {"ViewScalePretaxDown", K::Plain, "Scale Pretax Inc Down", "", off},
        {"ViewScaleSalesUp", K::Plain, "Scale Sales Up", "", off},
        {"ViewScaleSalesDown", K::Plain, "Scale Sales Down", "", off},
        {"ViewScaleCashFlowUp", K::Plain, "Scale Cash Flow Up", "", off},
        {"ViewScaleCashFlowDown", K::Plain, "Scale Cash Flow Down", "", off},
        {"UntitledSeparator0", K::Separator, "-", "", on},
        {"ProjectionEPS", K::Plain, "Proj From Last EPS", "", off},
        {"ProjectionQTR", K::Plain, "Proj From QTR Data", "", off},
        {"ProjectionTrend", K::Plain, "Proj From Trend Line", "", off},
    });
}

void Menu::Untitled5() {
    AddMenu("AnalysisMenu", "Analysis", on, {
        {"DataZoning", K::Plain, "Use 25/50/25 Zoning", "", off},
        {"WeightedEPS", K::Plain, "Weighted Average EPS", "", off},
    });
}

// The library window's toolbar commands.
void Menu::LibraryItems() {
    AddMenu("LibraryMenu", "Library", on, {
        {"LibraryAnalysis", K::Plain, "Open Analysis", "", off},
        {"LibraryComparison", K::Plain, "Stock Comparison", "", off},
        {"LibraryReview", K::Plain, "Portfolio Review", "", off},
        {"LibrarySeparator1", K::Separator, "-", "", on},
        {"LibraryUpdateQuotes", K::Plain, "Update Quotes", "", off},
        {"LibraryUpdateData", K::Plain, "Update Data", "", off},
        {"LibrarySeparator2", K::Separator, "-", "", on},
        {"LibraryNewInvestment", K::Plain, "New Investment Portfolio", "", off},
        {"LibraryDeletePortfolio", K::Plain, "Delete Portfolio", "", off},
        {"LibraryDeleteInvestments", K::Plain, "Delete Investment Portfolio", "", off},
        {"LibraryDeleteStock", K::Plain, "Delete Stock", "", off},
        {"LibrarySeparator3", K::Separator, "-", "", on},
        {"LibraryWeb", K::Plain, "Web Window", "", off},
        {"LibraryNews", K::Plain, "Zacks News", "", off},
    });
}

void Menu::Untitled6() {
    // Starts empty: ListWindow adds an entry for each window it is given.
    AddMenu("WindowMenu", "Window", on, {});
}

void Menu::Untitled7() {
    AddMenu("HelpMenu", "Help", on, {ARBELO_HELP_ITEMS});
}

MenuPAR::MenuPAR() {
    setObjectName(QStringLiteral("MenuPAR"));
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
}

void MenuPAR::Untitled1() {
    AddMenu("UntitledMenu2", "File", off, {
        {"FileAboutArbelo", K::ApplicationMenu, "About ARB", "", on},
        {"UntitledSeparator3", K::ApplicationSeparator, "-", "", on},
        {"FileClose", K::Plain, "Close", "Cmd+W", on},
        {"UntitledSeparator5", K::Separator, "-", "", on},
        {"FilePageSetup", K::Plain, "Page Setup...", "", on},
        {"FilePrintPage", K::Plain, "Print", "Cmd+P", on},
        {"FileQuit", K::Quit, "&Quit", "Cmd+Q", on},
    });
}

void MenuPAR::Untitled2() {
    AddMenu("UntitledMenu0", "Edit", off, {ARBELO_EDIT_ITEMS});
}

void MenuPAR::Untitled3() {
    AddMenu("ViewMenu", "View", on, {
        {"ViewShowKey", K::Plain, "Show Column Key", "Cmd+K", off},
    });
}

void MenuPAR::Untitled4() {
    AddMenu("WindowMenu", "Window", on, {});
}

void MenuPAR::Untitled5() {
    AddMenu("HelpMenu", "Help", on, {ARBELO_HELP_ITEMS});
}

// ---------------------------------------------------------------------------------------
// Shared instances and accessors

namespace {
// Each bar is built on first use and then kept until ReleaseMenuBars.
Menu* g_menu = nullptr;
MenuPAR* g_menuPAR = nullptr;
}  // namespace

Menu* menu() {
    if (!g_menu) g_menu = new Menu;
    return g_menu;
}

MenuPAR* menuPAR() {
    if (!g_menuPAR) g_menuPAR = new MenuPAR;
    return g_menuPAR;
}

// Each MenuBarView holds a bare pointer to its bar, so the windows showing these bars must be
// finished with them first. Setting the pointers to null lets a later menu() or menuPAR() build a
// new bar instead of returning a deleted one.
void ReleaseMenuBars() {
    delete g_menu;
    g_menu = nullptr;
    delete g_menuPAR;
    g_menuPAR = nullptr;
}

MenuItem* WindowMenu() {
    return menu()->Child(QStringLiteral("WindowMenu"));
}

// Adds an entry without looking for an older one. To rename a window's entry, the old one is
// removed first, as _FileImportSSG_Action does with ChangeMenuItem. The menu owns the returned
// entry.
WindowMenuItem* ListWindow(Window* w, const QString& text) {
    auto* entry = new WindowMenuItem(w);
    // A menu measures every caption each time it opens: a study's name of megabytes
    // would freeze it, so the entry shows a bounded start of it.
    constexpr int kLongest = 200;
    entry->SetText(BoundedText(text, kLongest));
    WindowMenu()->Append(entry);
    // A window that is gone takes its entry with it, however it went.
    QObject::connect(w, &QObject::destroyed, entry, [entry] {
        // By the time destroyed is sent only the QObject part of the window is left, so the entry
        // is found by its own address and not through the window. With the entry as context, the
        // connection also ends if the entry is removed first.
        MenuItem* menu = entry->Parent();
        for (int i = menu ? menu->Count() - 1 : -1; i >= 0; --i)
            if (menu->Item(i) == entry) menu->Remove(i);
    });
    return entry;
}

// Each accessor searches the main bar anew on every call, so it stays right after the bars have
// been released and rebuilt. It does not look in the MenuPAR bar.
#define ARBELO_ITEM_ACCESSOR(name) \
    MenuItem* name() { return menu()->FindItem(QStringLiteral(#name)); }
ARBELO_ITEM_ACCESSOR(HelpCheckforUpdates)
ARBELO_ITEM_ACCESSOR(HelpVelkoWebsite)
ARBELO_ITEM_ACCESSOR(HelpARBHelp)
ARBELO_ITEM_ACCESSOR(EditClear)
ARBELO_ITEM_ACCESSOR(EditPaste)
ARBELO_ITEM_ACCESSOR(EditCopy)
ARBELO_ITEM_ACCESSOR(EditCut)
ARBELO_ITEM_ACCESSOR(FileQuit)
ARBELO_ITEM_ACCESSOR(FilePrintPage)
ARBELO_ITEM_ACCESSOR(FilePageSetup)
ARBELO_ITEM_ACCESSOR(ImportSSG)
ARBELO_ITEM_ACCESSOR(FileImportSSG)
ARBELO_ITEM_ACCESSOR(FileNew)

// ---------------------------------------------------------------------------------------
// Enabling and dispatch

namespace {
// Wipes out what the previous refresh decided, possibly for another window. Top menus and entries
// with their own action keep their state.
void ResetEnabling(MenuItem* node) {
    for (int i = 0; i < node->Count(); ++i) {
        MenuItem* item = node->Item(i);
        if (item->Kind() != MenuItemKind::TopMenu && !item->HasOwnAction()) item->SetEnabled(item->AutoEnable());
        ResetEnabling(item);
    }
}

// Items that stand for a toolbar button of the window follow the button.
void EnableToolbarCommands(MenuItem* node, const Window* w) {
    for (int i = 0; i < node->Count(); ++i) {
        MenuItem* item = node->Item(i);
        // An empty optional means that the window has no say about this name, and the item keeps
        // its state. A value overrides in both directions, enabling or disabling.
        if (const std::optional<bool> on = w->ToolbarCommandEnabled(item->Name())) item->SetEnabled(*on);
        EnableToolbarCommands(item, w);
    }
}

// An item that nobody would carry out from this window is not offered: neither the window
// nor the application has a handler for it.
void DisableUnhandled(MenuItem* node, const Window* w, const App* a) {
    for (int i = 0; i < node->Count(); ++i) {
        MenuItem* item = node->Item(i);
        // A top menu is never disabled itself, even when all its items are; only its contents are
        // examined.
        if (item->Kind() == MenuItemKind::TopMenu) {
            DisableUnhandled(item, w, a);
            continue;
        }
        // Own actions and Quit are carried out by DispatchMenuCommand without a named handler, so
        // the lack of one must not disable them.
        if (!item->Enabled() || item->IsSeparator() || item->HasOwnAction() || item->Kind() == MenuItemKind::Quit) continue;
        const QString name = item->Name();
        const bool handled = (w && (w->HasMenuHandler(name) || w->HasMenuHandler(name.toLower()))) ||
                             (a && a->HasMenuHandler(name));
        if (!handled) item->Disable();
    }
}
}  // namespace

// The order matters. The reset gives every refresh the same start; the application speaks first
// and the front window can override it, then the toolbar buttons have their say. The handler check
// comes last so that nothing enabled earlier slips past it. Without a front window only the
// application's handlers count, and a null bar means the main one.
void RefreshMenus(MenuBar* bar, Window* front) {
    if (!bar) bar = menu();
    ResetEnabling(bar);
    App* a = app();
    if (a) a->Event_EnableMenuItems();
    if (front) {
        front->Event_EnableMenuItems();
        EnableToolbarCommands(bar, front);
    }
    DisableUnhandled(bar, front, a);
}

// Does not look at Enabled: callers refresh the menus and pick an enabled item beforehand. A null
// item is accepted and gives false, which is what happens when ItemForShortcut finds nothing.
bool DispatchMenuCommand(MenuItem* item) {
    if (!item || item->IsSeparator()) return false;
    if (item->HasOwnAction()) return item->Event_Action();
    App* a = app();
    if (item->Kind() == MenuItemKind::Quit) {
        if (a) a->Quit(0);
        return true;
    }
    return a ? a->HandleMenuCommand(item->Name()) : false;
}

namespace {
// Collects in menu order, and ItemForShortcut relies on this to settle ties in favour of the
// earlier item.
void CollectShortcutItems(MenuItem* node, const QKeySequence& chord, QVector<MenuItem*>& out) {
    for (int i = 0; i < node->Count(); ++i) {
        MenuItem* item = node->Item(i);
        if (!item->IsSeparator() && !item->KeySequence().isEmpty() && item->KeySequence() == chord) out.append(item);
        CollectShortcutItems(item, chord, out);
    }
}

void CollectChords(MenuItem* node, QVector<QKeySequence>& out) {
    for (int i = 0; i < node->Count(); ++i) {
        MenuItem* item = node->Item(i);
        const QKeySequence k = item->KeySequence();
        // Each chord is listed once, because MenuBarView makes one shortcut for each entry and two
        // for the same keys would be ambiguous.
        if (!item->IsSeparator() && !k.isEmpty() && !out.contains(k)) out.append(k);
        CollectChords(item, out);
    }
}
}  // namespace

// Relies on the enabled states being fresh for this window, as disabled items drop out before any
// choice is made. Among the rest a handler of the window wins over the application's. A null
// result means that the chord does nothing here.
MenuItem* ItemForShortcut(MenuBar* bar, Window* w, const QKeySequence& chord) {
    QVector<MenuItem*> items;
    CollectShortcutItems(bar, chord, items);
    QVector<MenuItem*> enabled;
    for (MenuItem* i : items)
        if (i->Enabled()) enabled.append(i);
    if (enabled.isEmpty()) return nullptr;
    if (w)
        for (MenuItem* i : enabled)
            if (w->HasMenuHandler(i->Name())) return i;
    // The application's own commands before the library's, which another window carries out
    // (Ctrl+I is Stock Quotes wherever the library window does not take it as Import .ssg).
    if (App* a = app()) {
        for (MenuItem* i : enabled)
            if (a->HasMenuHandler(i->Name()) && !App::LibraryCommands().contains(i->Name())) return i;
        for (MenuItem* i : enabled)
            if (a->HasMenuHandler(i->Name())) return i;
    }
    // Reached when no exact name has a handler. Quit needs none and can arrive this way, as can an
    // item the window knows only by its lower-case name, which DisableUnhandled accepts but the
    // loop above does not try.
    return enabled.first();
}

// ---------------------------------------------------------------------------------------
// A window's own QMenuBar

namespace {

QString ActionText(MenuItem* item, bool showChord) {
    QString text = item->Text();
    const QKeySequence k = item->KeySequence();
    // The chord is shown after a tab; the window's own shortcuts carry it out (see below).
    if (!k.isEmpty() && showChord) text += QLatin1Char('\t') + k.toString(QKeySequence::NativeText);
    return text;
}

void SyncAction(QAction* action, MenuItem* item, bool showChord) {
    QString text = ActionText(item, showChord);
    // A window's name is shown as it is: an "&" in it ("AT&T") is no Alt letter.
    if (item->HasOwnAction()) text.replace(QLatin1Char('&'), QLatin1String("&&"));
    action->setText(text);
    action->setEnabled(item->Enabled());
}

// The menu's title with its Alt letter: its first letter no menu before it in the bar has
// taken, else its first letter.
QString TitleWithAltLetter(const QString& caption, QString& taken) {
    // With F already taken, "Format" becomes "F&ormat" and O is added to the taken letters.
    // Letters are compared as capitals, and characters that are no letters are passed over.
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i).toUpper();
        if (!c.isLetter() || taken.contains(c)) continue;
        taken += c;
        QString title = caption;
        title.insert(i, QLatin1Char('&'));
        return title;
    }
    return caption;
}

// The bar's title under the keys is drawn highlighted while the bar holds them (after Alt,
// or a menu closed by Escape), as it is while its menu is open: the style shows a title
// only as open or as nothing, so the user would not see where the next letters go.
class KeyedMenuBar : public QMenuBar {
public:
    using QMenuBar::QMenuBar;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenuBar::initStyleOption(option, action);
        // Sunken is the state in which styles draw the title of an open menu, so adding it gives
        // the selected title that same look.
        if (hasFocus() && (option->state & QStyle::State_Selected)) option->state |= QStyle::State_Sunken;
    }
    void focusInEvent(QFocusEvent* e) override {
        QMenuBar::focusInEvent(e);
        // The look now depends on focus, so gaining it has to repaint the bar; losing it does the
        // same below.
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QMenuBar::focusOutEvent(e);
        update();
    }
};

// The first item of an open menu that can be chosen, as the Alt letters leave it.
void HighlightFirstItem(QMenu* menu) {
    // When nothing in the menu can be chosen, no item is highlighted.
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
            menu->setActiveAction(a);
            return;
        }
}

// Ties one window's QMenuBar to a shared MenuBar tree. It is a child of the QMenuBar and goes with
// it. The tree can live longer, so each connection has the view, or a menu or action of the bar,
// as its context and ends along with that object.
class MenuBarView : public QObject {
public:
    MenuBarView(Window* w, MenuBar* bar, QMenuBar* qbar) : QObject(qbar), m_window(w), m_bar(bar), m_qbar(qbar) {
        QString taken;
        for (int i = 0; i < bar->Count(); ++i) {
            MenuItem* top = bar->Item(i);
            QMenu* qmenu = qbar->addMenu(TitleWithAltLetter(top->Text(), taken));
            qmenu->setObjectName(top->Name());
            // Qt calls slots in the order they were connected, so this must come before Fill,
            // whose own aboutToShow slots copy the states that this refresh has just decided.
            QObject::connect(qmenu, &QMenu::aboutToShow, this, [this] { RefreshMenus(m_bar, m_window); });
            Fill(qmenu, top);
            // Any child added or removed rebuilds the whole menu; this is how a new or closed
            // window shows up in every bar built on this tree.
            QObject::connect(top, &MenuItem::childrenChanged, qmenu, [this, qmenu, top] { Fill(qmenu, top); });
        }
        // One shortcut per chord for the whole window, so that two items with the same
        // chord never make it ambiguous; the chosen item is decided when the chord comes.
        QVector<QKeySequence> chords;
        // Chords are gathered once, here. An item added later with a new chord would get no
        // shortcut; the entries ListWindow adds have none.
        CollectChords(bar, chords);
        for (const QKeySequence& k : chords)
            QObject::connect(w->AddCommandKey(k), &QShortcut::activated, this, [this, k] {
                // No menu need have been opened since the state last changed, so the enabled
                // states are brought up to date before the item is chosen.
                RefreshMenus(m_bar, m_window);
                DispatchMenuCommand(ItemForShortcut(m_bar, m_window, k));
            });
        // F10 opens the first menu with its first item highlighted, as an Alt letter does.
        QObject::connect(w->AddCommandKey(QKeySequence(Qt::Key_F10)), &QShortcut::activated, this, [this] {
            if (m_qbar->actions().isEmpty()) return;
            QAction* first = m_qbar->actions().constFirst();
            // Activating the title pops up its menu, which sends aboutToShow and so refreshes the
            // items before the first enabled one is looked for.
            m_qbar->setActiveAction(first);
            // The menu may not have opened, and then there is nothing to highlight.
            if (first->menu() && first->menu()->isVisible()) HighlightFirstItem(first->menu());
        });
    }

private:
    // A chord that several items carry stands by the one item it reaches in this window.
    bool ShowsChord(MenuItem* item) const {
        const QKeySequence k = item->KeySequence();
        if (k.isEmpty()) return true;
        QVector<MenuItem*> sharing;
        CollectShortcutItems(m_bar, k, sharing);
        return sharing.size() < 2 || ItemForShortcut(m_bar, m_window, k) == item;
    }
    void Sync(QAction* action, MenuItem* item) { SyncAction(action, item, ShowsChord(item)); }

    void Fill(QMenu* qmenu, MenuItem* top) {
        // Clearing deletes the actions this menu owns, and with them the connections that have an
        // action as context, so refilling does not leave old slots behind.
        qmenu->clear();
        for (int i = 0; i < top->Count(); ++i) {
            MenuItem* item = top->Item(i);
            QAction* action = item->IsSeparator() ? qmenu->addSeparator() : qmenu->addAction(QString());
            action->setObjectName(item->Name());
            if (!item->IsSeparator()) {
                Sync(action, item);
                // The bare item pointer is enough here: the item is itself the sender, so the slot
                // cannot run once it is gone.
                QObject::connect(item, &MenuItem::changed, action, [this, action, item] { Sync(action, item); });
                // Which of the items sharing a chord it reaches follows the refresh that runs
                // as the menu opens (connected before this).
                QPointer<MenuItem> guard(item);
                // Here the menu is the sender and may outlast the item, since Remove deletes items
                // while the menu stays; hence the guarded pointer.
                QObject::connect(qmenu, &QMenu::aboutToShow, action, [this, action, guard] {
                    if (guard) Sync(action, guard);
                });
                QObject::connect(action, &QAction::triggered, this, [guard] {
                    if (guard) DispatchMenuCommand(guard);
                });
            }
            // On macOS Qt moves items with these roles into the application menu. NoRole for the
            // others matters as well: by default Qt guesses a role from the caption and could move
            // an item that belongs where it is.
            if (item->Kind() == MenuItemKind::Quit) action->setMenuRole(QAction::QuitRole);
            else if (item->Kind() == MenuItemKind::Preferences) action->setMenuRole(QAction::PreferencesRole);
            else if (item->Kind() == MenuItemKind::ApplicationMenu) action->setMenuRole(QAction::AboutRole);
            else action->setMenuRole(QAction::NoRole);
        }
    }

    // Neither the window nor the menu tree is owned here; both must remain valid for as long as
    // the view responds to signals.
    Window* m_window;
    MenuBar* m_bar;
    QMenuBar* m_qbar;
};

}  // namespace

QMenuBar* InstallMenuBar(Window* w, MenuBar* bar) {
    if (!bar) bar = menu();
    auto* qbar = new KeyedMenuBar(w);
    qbar->setObjectName(bar->objectName());
    // The result is not kept because the view makes itself a child of qbar, which deletes it.
    new MenuBarView(w, bar, qbar);
    w->setMenuBar(qbar);
    return qbar;
}
