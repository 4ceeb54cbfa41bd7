/*
 * Builds a study's analysis window: makes its controls from two form tables, ties their events to
 * the window's handler methods, sets the radio groups and the Tab order, and gives typed access to
 * the controls by name. The constructor runs the steps in a fixed order, because binding needs the
 * controls to exist and the entry watch wraps handlers that are already bound. Afterwards an event
 * goes from a control through its handler slot, or through a MouseHooks filter, to a method of the
 * window. A user's change to a text field also passes a wrapper that compares ssgdata before and
 * after the handler, so that a refused entry can be taken back.
 */
#include "analysis/ssWindow.h"
#include "analysis/FieldEntry.h"

#include "analysis/ARBtoolbar.h"
#include "analysis/FormSpec.h"
#include "app/Menus.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Rectangle.h"
#include "framework/Timer.h"

#include "charts/GraphCanvas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <functional>

// First part of the form's control table; CreateSteps treats it and kFormB as one run of indexes.
// A const array has internal linkage by default, so the file that defines it must see an extern
// declaration too, or the link fails.
extern const form::Control kFormA[];
extern const int kFormACount;

namespace {

// Mouse events that some control kinds do not raise themselves (entering and leaving a
// text field or list, a press in a text field, moves over a list), delivered to the
// window's handlers. A press handler that returns true swallows the press.
class MouseHooks : public QObject {
public:
    // The hook is a child of the widget it watches, so it is deleted with it and nobody else has
    // to own it. The object name is what mouse() searches for to find the hook again. A scroll
    // area gets two filters, because Qt sends presses and moves to its viewport while entering and
    // leaving are taken here from the widget as a whole; for a plain widget both roles fall to the
    // same object and one filter is enough.
    explicit MouseHooks(QWidget* target) : QObject(target), m_target(target) {
        setObjectName(QStringLiteral("formMouseHooks"));
        target->installEventFilter(this);
        m_area = target;
        if (auto* view = qobject_cast<QAbstractScrollArea*>(target)) {
            m_area = view->viewport();
            m_area->installEventFilter(this);
        }
        // Without tracking Qt sends move events only while a button is held down, and the move
        // handler would miss plain hovering.
        m_area->setMouseTracking(true);
    }
    // The slots start empty, and the filter passes over an event whose slot is empty, so a control
    // sets just those it needs. Coordinates handed to down and move are relative to the target
    // widget, whichever widget received the event.
    std::function<void()> enter, exit;
    std::function<bool(int x, int y)> down;
    std::function<void(int x, int y)> move;

protected:
    // Apart from a press that its handler takes, the result is false, so the widget still handles
    // the event as usual after the hook has run. The two tests on the object are separate and not
    // an else chain, because for a plain widget the target and the area are the same object and
    // both must be looked at.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_target) {
            if (e->type() == QEvent::Enter && enter) enter();
            else if (e->type() == QEvent::Leave && exit) exit();
        }
        if (o == m_area) {
            // Any mouse button counts here, as the button is not looked at. Qt reports the second
            // press of a double click as a different event type, so down is called once for a
            // double click.
            if (e->type() == QEvent::MouseButtonPress && down) {
                auto* me = static_cast<QMouseEvent*>(e);
                // Translates from the viewport to the whole widget. With a viewport that begins at
                // (1, 20) inside its list, below a header for instance, a press at (10, 5) in the
                // viewport is handed on as (11, 25). For a plain widget the point stays as it is.
                const QPoint p = m_area->mapTo(m_target, me->position().toPoint());
                if (down(p.x(), p.y()))
                    return true;
            } else if (e->type() == QEvent::MouseMove && move) {
                auto* me = static_cast<QMouseEvent*>(e);
                const QPoint p = m_area->mapTo(m_target, me->position().toPoint());
                // Moves have no result to return: the handler only observes them, and the widget
                // gets the event afterwards.
                move(p.x(), p.y());
            }
        }
        return false;
    }

private:
    // The widget itself and the part of it that receives presses and moves; they differ for scroll
    // areas only. mapTo needs the first to be the second or one of its ancestors, which the
    // constructor ensures.
    QWidget* m_target;
    QWidget* m_area;
};

// Returns the hook of a control, making it at the first call, so that several handlers of one
// control share one filter and an event is not examined once per handler. The control must have a
// widget, as it is used without a test. The search covers direct children only; otherwise a hook
// that belongs to a widget nested inside this one could be taken for its own.
MouseHooks& mouse(Control* c) {
    QWidget* w = c->widget();
    // The name alone vouches for the static_cast. MouseHooks declares no Q_OBJECT, so qobject_cast
    // cannot check the type, and no other direct child of a control's widget may carry this name.
    if (QObject* existing = w->findChild<QObject*>(QStringLiteral("formMouseHooks"), Qt::FindDirectChildrenOnly))
        return *static_cast<MouseHooks*>(existing);
    // Not a leak: the constructor makes the widget the parent, and the parent deletes the hook.
    return *new MouseHooks(w);
}

// The look-up shared by the three chart accessors, with the same arguments the other accessors
// write out: index -1 for a control outside any array, and case ignored in the name.
GraphCanvas* chartControl(const ssWindow* w, const QString& name) {
    return w->Find<GraphCanvas>(name, -1, Qt::CaseInsensitive);
}

} // namespace

// The order of the steps matters. Controls are made before they are bound, since binding passes
// over a control it does not find. All binding comes before WatchEntries, which moves each field's
// TextChange into a wrapper; a handler assigned later would replace that wrapper and the field's
// changes would no longer be recorded. The opening steps follow, so text they set goes through
// handlers that are in place, and counts as the program's change and not as the user's.
ssWindow::ssWindow() : ElasticWindow(nullptr) {
    // TypedPlaces.cpp files the fields and grid columns of this window under exactly this name and
    // compares it with its case, so the two must be changed together.
    setObjectName(QStringLiteral("ssWindow"));
    // The arrays live as long as the window; later code changes their elements only.
    ssgdata = QStringList(QVector<QString>(539));
    // Fourteen null strings, so that elements 0 to 13 can be assigned straight away; ssgdata has
    // elements 0 to 538 in the same way. WatchEntries relies on that fixed length when it compares
    // a copy of ssgdata with the current one: a line keeps its index.
    MonthDays = QStringList(QVector<QString>(14));

    Layout();
    CreateControls();
    BindFormA();
    BindFormB();
    BindMembers();
    // Must stay after the three binding steps and before the first moment a user can type. Fields
    // made or bound after this point are not covered by it.
    WatchEntries();
    OpenControlsA();
    OpenControlsB();
    OpenMembers();
    ClearFigureLabels();
    AddMenuHandlers();
    // Runs last, with controls, handlers and menus in place. As this is still the constructor, a
    // class derived from this one would not have its own override called here, even if the method
    // is virtual.
    Open();
}

namespace {
// Every key pressed in a control, before the control handles it.
class KeyPressHook : public QObject {
public:
    // The function must not be empty, because the filter calls it without a test. The hook belongs
    // to the parent given and not to the controls it watches, so one hook can serve many of them;
    // Qt drops the filter by itself when the hook is destroyed.
    KeyPressHook(QObject* parent, std::function<void(QObject*)> pressed) : QObject(parent), m_pressed(std::move(pressed)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // An event filter runs before the watched object gets the event, so the function still
        // sees the state from before this key had an effect. The result is false in every case:
        // the hook never holds a key back.
        if (e->type() == QEvent::KeyPress) m_pressed(o);
        return false;
    }

private:
    std::function<void(QObject*)> m_pressed;
};
} // namespace

// A refused entry leaves the window as it was before the entry: the marks its keys set,
// whether the window had changes to save (and the title's mark of them) as at its first
// keystroke, and every line its changes wrote, however they came to be written.
void ssWindow::WatchEntries() {
    entry::WatchFields(this);
    // One hook for all the text fields. At each key it hands the four change marks, under their
    // own names, to the entry kept for the field that has the key. It has to happen here and not
    // in the text handlers, because a field's KeyDown handler may set a mark before the text
    // changes at all.
    auto* keys = new KeyPressHook(this, [this](QObject* o) {
        auto* f = qobject_cast<TextField*>(o);
        if (!f) return;
        entry::Keep(f, QStringLiteral("highpechange"), highpechange);
        entry::Keep(f, QStringLiteral("lowpechange"), lowpechange);
        entry::Keep(f, QStringLiteral("highepschange"), highepschange);
        entry::Keep(f, QStringLiteral("lowepschange"), lowepschange);
    });
    // Goes over the controls by number and not by name, so a text field added to the form tables
    // is covered without a change here, provided it exists by the time this runs.
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* f = dynamic_cast<TextField*>(ControlAt(i))) {
            // A field may carry other filters as well. Qt runs the one installed last first, and
            // this one lets every key pass, so the others are not cut off.
            f->installEventFilter(keys);
            // The user's change is signalled before the field's change handling runs: what
            // that handling writes, the changes of other fields it makes included, is the
            // entry's.
            QObject::connect(f, &QLineEdit::textEdited, this, [this, f] {
                // The mark is kept before the change handling can set it. The cast stores a plain
                // bool, the value at this moment, and not something that follows the member
                // afterwards.
                entry::Keep(f, ChangedKept, bool(TextHasChanged));
                m_fieldEdited = f;
            });
            // The bound handler is moved into the wrapper, and the wrapper then takes its place in
            // the same slot. A field without a handler gets a wrapper too, with an empty handle,
            // which is why each call tests it first. For such a field the comparison of lines
            // finds nothing of its own, but the check for a restored entry still runs.
            f->TextChange = [this, f, handle = std::move(f->TextChange)] {
                // QLineEdit signals textEdited for the user's editing only, not for setText, so
                // m_fieldEdited names this field just when the user made the change. Anything
                // else, such as a load, or another field's handler writing here, runs the plain
                // handler. What is written in the second case is not lost to the record: it falls
                // between the two states compared in the wrapper of the field the user typed in.
                if (m_fieldEdited != f) {
                    if (handle) handle();
                    return;
                }
                // Cleared before the handler runs. If the handler sets the text of its own field,
                // or of others, those nested changes then take the plain route above, and one
                // keystroke is recorded once, by the outermost call.
                m_fieldEdited = nullptr;
                const QStringList before = ssgdata;
                if (handle) handle();
                entry::KeepLines(f, before, ssgdata);
                // A change that leaves the field and the study as the entry found them (a
                // figure the field works out put back at once) is no edit.
                if (entry::Restored(f, ssgdata)) TextHasChanged = entry::Kept(f, ChangedKept, bool(TextHasChanged)).toBool();
            };
        } else if (auto* lb = dynamic_cast<ListBox*>(ControlAt(i)); lb && !lb->CellGotFocus) {
            // Notes the cell and its text at the moment it gets the focus, before typing can alter
            // it. A list that already has a CellGotFocus handler is passed over, so such a handler
            // has to do its own noting if it needs the old text.
            lb->CellGotFocus = [this, lb](int row, int column) { m_cellEntry = {lb, row, column, lb->Cell(row, column)}; };
        }
    }
}

// Hidden first, while the document still exists: hiding moves the focus, and the field
// that loses it writes its line.
ssWindow::~ssWindow() { hide(); }

// The window's outer frame: menu bar, title, size and what happens at closing. No control of the
// form exists yet, so nothing here may look one up.
void ssWindow::Layout() {
    InstallMenuBar(this);
    // Copy takes the graph or the chart where no text is selected.
    CopiesWithoutSelection = true;
    SetTitle(QStringLiteral("Untitled"));
    // Width and height; the same pair is the content's smallest size below, so a change of one
    // calls for a change of the other.
    SetSize(795, 580);
    // The design size is also the smallest; the frame adds what the menu and tool bars take.
    Content()->setMinimumSize(795, 580);
    // A closed study gives its memory back: the window is deleted once a close is
    // accepted, however it came (after any dialog of its that still runs).
    setAttribute(Qt::WA_DeleteOnClose, true);
}

// Works in three stages that must keep their order: all controls first, then the radio groups,
// then the focus order. The groups and the focus order are found by walking the finished set of
// controls, and the focus order in turn asks each button for its group.
void ssWindow::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
    _CreateControls5();
    _CreateControls6();
    _CreateControls7();
    _CreateControls8();
    _CreateControls9();
    _CreateControls10();

    // Members of one control array are one group of radio buttons.
    for (const QString& array : {QStringLiteral("RadioButton1"), QStringLiteral("rbprojection")}) {
        // Without a group Qt makes radio buttons exclusive only among children of one parent. The
        // explicit group ties the members of the array together wherever they sit, and keeps the
        // two arrays apart if they share a parent. The window owns the group.
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        for (int i = 0; i < ControlCount(); ++i) {
            Control* c = ControlAt(i);
            // Members of a control array have an index of 0 or more; a control that stands alone
            // has -1, so one that merely shares the name does not join the group.
            if (c && c->Index() >= 0 && c->Name().compare(array, Qt::CaseInsensitive) == 0)
                if (auto* b = dynamic_cast<QAbstractButton*>(c))
                    group->addButton(b);
        }
    }

    // Keyboard focus order: by tab index within each parent, parents by their own index.
    struct Entry { QVector<int> key; QWidget* w; int order; };
    // Parents are recorded by name in the form, so they have to be found by name. Keys are in
    // lower case because the form's names are matched without regard to case. Array members are
    // left out, as they share one name and the name would not tell which is meant.
    QHash<QString, const Control*> byName;
    for (int i = 0; i < ControlCount(); ++i)
        if (Control* c = ControlAt(i); c && c->Index() < 0)
            byName.insert(c->Name().toLower(), c);
    // Builds the place of a control in the focus order as a path of tab indexes from the outermost
    // parent down to the control. Vectors compare element by element, and a path that is the
    // beginning of another comes first. A box with index 7 has the key {7}, a field with index 3
    // inside it {7, 3}, and a field with index 8 outside it {8}: the order is box, its field, then
    // the other field.
    auto keyOf = [&](const Control* c) {
        QVector<int> key;
        // The limit of eight levels ends the walk even if parent names were to form a circle. The
        // walk also ends when a parent's name is not known: the look-up then gives null, and the
        // key consists of the levels collected so far.
        for (int depth = 0; c && depth < 8; ++depth) {
            // Prepended, because the walk goes from the control outwards while the outermost index
            // must be compared first.
            key.prepend(c->object()->property("formTabIndex").toInt());
            const QString parent = c->object()->property("formParent").toString();
            // The tab panel counts as the top level, like having no parent. Its own index is left
            // out, so controls on its pages compare directly with controls that lie outside it.
            if (parent.isEmpty() || parent.compare(QLatin1String("TabPanel1"), Qt::CaseInsensitive) == 0)
                break;
            c = byName.value(parent.toLower());
        }
        return key;
    };
    QVector<Entry> entries;
    for (int i = 0; i < ControlCount(); ++i) {
        Control* c = ControlAt(i);
        // Keeps the controls that can be reached with the Tab key. The focus policies combine
        // bits, so strong focus, which includes tabbing, passes this test and click-only focus
        // does not. Controls without a widget have no place in the order.
        if (c && c->widget() && c->widget()->focusPolicy() & Qt::TabFocus)
            entries.push_back({keyOf(c), c->widget(), i});
    }
    // A group of choices is one stop (the arrow keys move within it): it stands where its
    // first choice does, wherever the choice made sits in the form's order.
    QHash<QButtonGroup*, QVector<int>> groupKeys;
    for (const Entry& e : entries)
        if (auto* b = qobject_cast<QAbstractButton*>(e.w); b && b->group()) {
            // Keeps the smallest key seen for each group. Three choices with the keys {4, 5}, {4,
            // 2} and {6} leave {4, 2}.
            auto it = groupKeys.find(b->group());
            if (it == groupKeys.end() || e.key < *it) groupKeys.insert(b->group(), e.key);
        }
    // A second pass is needed, because the smallest key of a group is known only after all its
    // members have been seen. From here on all members of a group have the same key and so sort to
    // the same place.
    for (Entry& e : entries)
        if (auto* b = qobject_cast<QAbstractButton*>(e.w); b && b->group()) e.key = groupKeys.value(b->group());
    // The sort has to be stable: entries with equal keys, the members of a radio group above all,
    // keep the order in which they were created.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Each call puts the second widget right behind the first, so the chain must be laid from
    // front to back; in another order later calls would pull links apart again. Starting at 1
    // makes no call when there are fewer than two entries.
    for (int i = 1; i < entries.size(); ++i)
        QWidget::setTabOrder(entries[i - 1].w, entries[i].w);
}

// Creates the controls first to last - 1 of the two tables taken as one. Indexes below kFormACount
// are in the first table, and the rest are counted on into the second: were kFormACount 140, index
// 145 would be kFormB[5]. Indexes beyond both tables are skipped, so a range may reach past the
// end. Nothing notes what has been made, so ranges that overlap would create a control twice.
void ssWindow::CreateSteps(int first, int last) {
    for (int i = first; i < last; ++i) {
        if (i < kFormACount)
            form::Create(this, kFormA[i]);
        else if (i - kFormACount < kFormBCount)
            form::Create(this, kFormB[i - kFormACount]);
    }
}

// Eleven steps of 30 controls each (the last one takes the rest), in creation order.
void ssWindow::_CreateControls0() { CreateSteps(0, 30); }
void ssWindow::_CreateControls1() { CreateSteps(30, 60); }
void ssWindow::_CreateControls2() { CreateSteps(60, 90); }
void ssWindow::_CreateControls3() { CreateSteps(90, 120); }
// Ends at the end of the first table and not at 150, so it takes whatever that table has from 120
// on. This counts on kFormACount being at least 120. With 100, for example, the step before, 90 to
// 119, would run into the second table and make its first 20 controls, and the next step would
// make them again.
void ssWindow::_CreateControls4() { CreateSteps(120, kFormACount); }
// Starts again at the first entry of the second table, so the steps from here on are counted from
// kFormACount and move along when the first table grows.
void ssWindow::_CreateControls5() { CreateSteps(kFormACount, kFormACount + 30); }
void ssWindow::_CreateControls6() { CreateSteps(kFormACount + 30, kFormACount + 60); }
void ssWindow::_CreateControls7() { CreateSteps(kFormACount + 60, kFormACount + 90); }
void ssWindow::_CreateControls8() { CreateSteps(kFormACount + 90, kFormACount + 120); }
void ssWindow::_CreateControls9() { CreateSteps(kFormACount + 120, kFormACount + 150); }
// Has no fixed size: entries added at the end of the second table are picked up here. If that
// table had fewer than 150 entries, the range would be empty and the loop would not run.
void ssWindow::_CreateControls10() { CreateSteps(kFormACount + 150, kFormACount + kFormBCount); }

// Connects events to methods and runs none of the handlers, apart from the low price candidates
// set up on the way. A control that is not found is passed over without a message, so a name that
// differs between table and accessor shows up only as a control that does not react. The lambdas
// hold plain pointers to the window and the control, and both must exist for as long as events can
// arrive. Each slot holds one handler; a second assignment replaces the first.
void ssWindow::BindFormA() {
    if (TabPanel* c = TabPanel1()) {
        c->Change = [this, c] { TabPanel1_Change(c); };
    }
    if (ListBox* c = ssGrid()) {
        // Entering, leaving and moves go through the mouse hook, as the list does not raise them
        // itself; clicks, header presses and painting have slots of the list. The move handler
        // gets coordinates of the whole list and not of its scrolled area.
        mouse(c).exit = [this, c] { ssGrid_MouseExit(c); };
        // ssGrid_CellTextChange: the list reports edits only when they end (CellAction); not bound.
        mouse(c).enter = [this, c] { ssGrid_MouseEnter(c); };
        c->HeaderPressed = [this, c](int col) { return ssGrid_SortColumn(c, col); };
        mouse(c).move = [this, c](int x, int y) { ssGrid_MouseMove(c, x, y); };
        c->CellClick = [this, c](int row, int col, int x, int y) { return ssGrid_CellClick(c, row, col, x, y); };
        c->CellTextPaint = [this, c](Graphics& g, int row, int col, int x, int y) { return ssGrid_CellTextPaint(c, g, row, col, x, y); };
        c->CellBackgroundPaint = [this, c](Graphics& g, int row, int col) { return ssGrid_CellBackgroundPaint(c, g, row, col); };
    }
    if (Canvas* c = Canvas7()) {
        c->Paint = [this, c](Graphics& g) { Canvas7_Paint(c, g); };
    }
    if (ListBox* c = lbSection2()) {
        mouse(c).exit = [this, c] { lbSection2_MouseExit(c); };
        mouse(c).enter = [this, c] { lbSection2_MouseEnter(c); };
        mouse(c).move = [this, c](int x, int y) { lbSection2_MouseMove(c, x, y); };
        c->CellBackgroundPaint = [this, c](Graphics& g, int row, int col) { return lbSection2_CellBackgroundPaint(c, g, row, col); };
        c->HeaderPressed = [this, c](int col) { return lbSection2_SortColumn(c, col); };
        c->CellClick = [this, c](int row, int col, int x, int y) { return lbSection2_CellClick(c, row, col, x, y); };
    }
    if (TextField* c = efTickerSymbol()) {
        c->KeyDown = [this, c](const QString& key) { return efTickerSymbol_KeyDown(c, key); };
        c->TextChange = [this, c] { efTickerSymbol_TextChange(c); };
        c->LostFocus = [this, c] { efTickerSymbol_LostFocus(c); };
    }
    if (TextField* c = efCompanyName()) {
        c->TextChange = [this, c] { efCompanyName_TextChange(c); };
    }
    if (TextField* c = efTotCap()) {
        c->LostFocus = [this, c] { efTotCap_LostFocus(c); };
        c->TextChange = [this, c] { efTotCap_TextChange(c); };
    }
    if (TextField* c = efDebt()) {
        c->LostFocus = [this, c] { efDebt_LostFocus(c); };
        c->TextChange = [this, c] { efDebt_TextChange(c); };
    }
    // The debt share leaves through the handler it has in common with the calculated low and the
    // low price candidates, so a change to FigureField_LostFocus reaches all of them.
    if (TextField* c = efCapital()) {
        c->TextChange = [this, c] { efCapital_TextChange(c); };
        c->LostFocus = [this, c] { FigureField_LostFocus(c); };
    }
    if (TextField* c = efIndustry()) {
        c->TextChange = [this, c] { efIndustry_TextChange(c); };
        c->LostFocus = [this, c] { efIndustry_LostFocus(c); };
    }
    if (TextField* c = efCurrentPrice()) {
        c->LostFocus = [this, c] { efCurrentPrice_LostFocus(c); };
        c->TextChange = [this, c] { efCurrentPrice_TextChange(c); };
        // Only the user's own editing: a price set by a quote, a load or a save is none.
        QObject::connect(c, &QLineEdit::textEdited, this, [this, c] {
            // Kept before the flag is set: the other way round the kept value would always be
            // true, and a refused price could not give the flag back its earlier state. This is a
            // signal connection beside the TextChange slot, so the wrapper that WatchEntries puts
            // there does not disturb it.
            entry::Keep(c, PriceTypedKept, PriceTyped);
            PriceTyped = true;
        });
    }
    if (TextField* c = efYearHigh()) {
        c->LostFocus = [this, c] { efYearHigh_LostFocus(c); };
        c->TextChange = [this, c] { efYearHigh_TextChange(c); };
    }
    if (TextField* c = efYearLow()) {
        c->LostFocus = [this, c] { efYearLow_LostFocus(c); };
        c->TextChange = [this, c] { efYearLow_TextChange(c); };
    }
    if (TextField* c = efPrefAuth()) {
        c->LostFocus = [this, c] { efPrefAuth_LostFocus(c); };
    }
    if (TextField* c = efPrefIssued()) {
        c->TextChange = [this, c] { efPrefIssued_TextChange(c); };
        // This field has no leaving handler of its own and goes straight to RefuseTyped. The typed
        // places table lists it as a count that may also hold a word.
        c->LostFocus = [this, c] { RefuseTyped(c); };
    }
    if (TextField* c = efCommonAuth()) {
        c->LostFocus = [this, c] { efCommonAuth_LostFocus(c); };
    }
    if (TextField* c = efPrefDiv()) {
        c->LostFocus = [this, c] { efPrefDiv_LostFocus(c); };
    }
    if (TextField* c = efFiscalYear()) {
        c->LostFocus = [this, c] { efFiscalYear_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return efFiscalYear_KeyDown(c, key); };
    }
    if (TextField* c = efQtrEnds()) {
        c->LostFocus = [this, c] { efQtrEnds_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return efQtrEnds_KeyDown(c, key); };
    }
    if (ListBox* c = lbQTRdata()) {
        // CellAction comes when an edit ends, so the handler works on the finished text of the
        // cell; single keys are seen only by the CellKeyDown handler.
        c->CellAction = [this, c](int row, int col) { lbQTRdata_CellAction(c, row, col); };
        c->CellKeyDown = [this, c](int row, int col, const QString& key) { return lbQTRdata_CellKeyDown(c, row, col, key); };
        c->HeaderPressed = [this, c](int col) { return lbQTRdata_SortColumn(c, col); };
        c->CellBackgroundPaint = [this, c](Graphics& g, int row, int col) { return lbQTRdata_CellBackgroundPaint(c, g, row, col); };
    }
    // Edits here are not all confined to one cell: the typed places table describes column 0 as
    // ten rows of consecutive years, where typing one year sets them all.
    if (ListBox* c = lbAnnualData()) {
        c->CellKeyDown = [this, c](int row, int col, const QString& key) { return lbAnnualData_CellKeyDown(c, row, col, key); };
        c->CellAction = [this, c](int row, int col) { lbAnnualData_CellAction(c, row, col); };
        c->HeaderPressed = [this, c](int col) { return lbAnnualData_SortColumn(c, col); };
        c->CellBackgroundPaint = [this, c](Graphics& g, int row, int col) { return lbAnnualData_CellBackgroundPaint(c, g, row, col); };
    }
    if (TextField* c = efPreparer()) {
        c->LostFocus = [this, c] { efPreparer_LostFocus(c); };
        c->TextChange = [this, c] { efPreparer_TextChange(c); };
    }
    // The two growth estimates have no TextChange handler here, so their text is taken up when the
    // field is left or by a key. WatchEntries still gives them its wrapper.
    if (TextField* c = EstSalesGrowth()) {
        c->LostFocus = [this, c] { EstSalesGrowth_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return EstSalesGrowth_KeyDown(c, key); };
    }
    if (TextField* c = EstEPSGrowth()) {
        c->LostFocus = [this, c] { EstEPSGrowth_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return EstEPSGrowth_KeyDown(c, key); };
    }
    if (Canvas* c = plotCanv()) {
        c->MouseExit = [this, c] { plotCanv_MouseExit(c); };
        c->MouseDown = [this, c](int x, int y) { return plotCanv_MouseDown(c, x, y); };
        // The secondary button arrives as a contextual-menu request, not as a press.
        c->ContextMenu = [this](int, int) {
            // The menu is looked up at each request and not when the handler is bound. The
            // position that comes with the request is not used.
            if (ContextualMenu* m = ContextualMenu4()) m->Popup();
        };
        c->MouseMove = [this, c](int x, int y) { plotCanv_MouseMove(c, x, y); };
        c->Paint = [this, c](Graphics& g) { plotCanv_Paint(c, g); };
    }
    if (ListBox* c = Data()) {
    }
    // The calculated low has a change handler of its own, while candidates 2 to 5 in the loop
    // below share one that is told the number.
    if (TextField* c = efCalcLow()) {
        c->TextChange = [this, c] { efCalcLow_TextChange(c); };
        c->LostFocus = [this, c] { FigureField_LostFocus(c); };
    }
    for (int i = 2; i <= 5; ++i)
        if (TextField* c = LowCandidate(i)) {
            // The number is captured by value, so each handler keeps its own. A reference would
            // refer to a loop variable that no longer exists when the event arrives.
            c->TextChange = [this, i] { LowCandidate_TextChange(i); };
            c->LostFocus = [this, c] { FigureField_LostFocus(c); };
        }
    // The form starts without candidates: no button can be chosen yet.
    for (int i = 1; i <= 5; ++i) LowCandidate_TextChange(i);
    if (TextField* c = efAveLowPE()) {
        // Each mouse(c) call returns the same hook, so the three lines fill three slots of one
        // object and their order does not matter. The field's own slots, for text, keys and focus,
        // are set on the field itself. The other estimate fields below follow the same pattern.
        mouse(c).down = [this, c](int x, int y) { return efAveLowPE_MouseDown(c, x, y); };
        mouse(c).exit = [this, c] { efAveLowPE_MouseExit(c); };
        mouse(c).enter = [this, c] { efAveLowPE_MouseEnter(c); };
        c->TextChange = [this, c] { efAveLowPE_TextChange(c); };
        c->LostFocus = [this, c] { efAveLowPE_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return efAveLowPE_KeyDown(c, key); };
    }
    if (TextField* c = efLowEPS()) {
        mouse(c).exit = [this, c] { efLowEPS_MouseExit(c); };
        mouse(c).enter = [this, c] { efLowEPS_MouseEnter(c); };
        mouse(c).down = [this, c](int x, int y) { return efLowEPS_MouseDown(c, x, y); };
        c->TextChange = [this, c] { efLowEPS_TextChange(c); };
        c->LostFocus = [this, c] { efLowEPS_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return efLowEPS_KeyDown(c, key); };
    }
    // Besides its own typing, this field's text can be set by other handlers. Such a change also
    // reaches the TextChange handler, but WatchEntries does not take it for the user's entry here.
    if (TextField* c = efLowPrice()) {
        mouse(c).down = [this, c](int x, int y) { return efLowPrice_MouseDown(c, x, y); };
        mouse(c).exit = [this, c] { efLowPrice_MouseExit(c); };
        mouse(c).enter = [this, c] { efLowPrice_MouseEnter(c); };
        c->TextChange = [this, c] { efLowPrice_TextChange(c); };
        c->LostFocus = [this, c] { efLowPrice_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return efLowPrice_KeyDown(c, key); };
    }
    // The array counts from 1 to 5, like the candidates above. All five share one handler, which
    // is given the button so that it can tell which was chosen; the group made in CreateControls
    // sees to it that only one is on.
    for (int i = 1; i <= 5; ++i)
        if (RadioButton* c = RadioButton1(i))
            c->Action = [this, c] { RadioButton1_Action(c); };
    if (TextField* c = efHighPrice()) {
        c->TextChange = [this, c] { efHighPrice_TextChange(c); };
        c->LostFocus = [this, c] { efHighPrice_LostFocus(c); };
    }
    if (TextField* c = efAveHighPE()) {
        mouse(c).down = [this, c](int x, int y) { return efAveHighPE_MouseDown(c, x, y); };
        mouse(c).exit = [this, c] { efAveHighPE_MouseExit(c); };
        mouse(c).enter = [this, c] { efAveHighPE_MouseEnter(c); };
        c->TextChange = [this, c] { efAveHighPE_TextChange(c); };
        c->LostFocus = [this, c] { efAveHighPE_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return efAveHighPE_KeyDown(c, key); };
    }
    if (TextField* c = efProjEPS()) {
        mouse(c).down = [this, c](int x, int y) { return efProjEPS_MouseDown(c, x, y); };
        mouse(c).exit = [this, c] { efProjEPS_MouseExit(c); };
        mouse(c).enter = [this, c] { efProjEPS_MouseEnter(c); };
        c->TextChange = [this, c] { efProjEPS_TextChange(c); };
        c->LostFocus = [this, c] { efProjEPS_LostFocus(c); };
        c->KeyDown = [this, c](const QString& key) { return efProjEPS_KeyDown(c, key); };
    }
    if (PopupMenu* c = pmExchange()) {
        c->Change = [this, c] { pmExchange_Change(c); };
    }
    if (PopupMenu* c = pmDataSource()) {
        c->Change = [this, c] { pmDataSource_Change(c); };
    }
    if (Label* c = st5YrYield()) {
        // Labels have slots for presses, entering and leaving, so no mouse hook is needed here.
        c->MouseDown = [this, c](int x, int y) { return st5YrYield_MouseDown(c, x, y); };
        c->MouseEnter = [this, c] { st5YrYield_MouseEnter(c); };
        c->MouseExit = [this, c] { st5YrYield_MouseExit(c); };
    }
    if (ListBox* c = lbQtrPRT()) {
        // A list raises presses itself; it needs the hook only for entering, leaving and plain
        // moves. The press therefore goes to the list's own slot, unlike a press in a text field.
        c->MouseDown = [this, c](int x, int y) { return lbQtrPRT_MouseDown(c, x, y); };
        c->CellTextPaint = [this, c](Graphics& g, int row, int col, int x, int y) { return lbQtrPRT_CellTextPaint(c, g, row, col, x, y); };
    }
    if (TextField* c = SalesHeader()) {
        // The plot captions are free text in the typed places table, so no figure is checked when
        // they are left; only a press in them is handled here.
        mouse(c).down = [this, c](int x, int y) { return SalesHeader_MouseDown(c, x, y); };
    }
    if (TextField* c = PretaxHeader()) {
        mouse(c).down = [this, c](int x, int y) { return PretaxHeader_MouseDown(c, x, y); };
    }
    if (TextField* c = EPSheader()) {
        mouse(c).down = [this, c](int x, int y) { return EPSheader_MouseDown(c, x, y); };
    }
    if (ListBox* c = lbYrPRT()) {
        c->CellBackgroundPaint = [this, c](Graphics& g, int row, int col) { return lbYrPRT_CellBackgroundPaint(c, g, row, col); };
        c->MouseDown = [this, c](int x, int y) { return lbYrPRT_MouseDown(c, x, y); };
        c->CellTextPaint = [this, c](Graphics& g, int row, int col, int x, int y) { return lbYrPRT_CellTextPaint(c, g, row, col, x, y); };
    }
    if (TextField* c = EditField1()) {
        mouse(c).down = [this, c](int x, int y) { return EditField1_MouseDown(c, x, y); };
    }
    if (TextField* c = EditField2()) {
        mouse(c).down = [this, c](int x, int y) { return EditField2_MouseDown(c, x, y); };
    }
    if (TextField* c = EditField3()) {
        mouse(c).down = [this, c](int x, int y) { return EditField3_MouseDown(c, x, y); };
    }
    if (TextField* c = EditField4()) {
        mouse(c).down = [this, c](int x, int y) { return EditField4_MouseDown(c, x, y); };
    }
    if (Label* c = stSaleslegend()) {
    }
    if (Label* c = stEPSlegend()) {
    }
    if (Label* c = stEditData()) {
        c->MouseDown = [this, c](int x, int y) { return stEditData_MouseDown(c, x, y); };
    }}

// Runs the opening handlers of the controls bound in BindFormA that have one. The constructor
// calls it after all controls are made and all three binding steps are done, so an opening handler
// can look up other controls and the changes it makes reach their handlers. As with binding, a
// control that is not found is passed over.
void ssWindow::OpenControlsA() {
    if (ListBox* c = ssGrid()) ssGrid_Open(c);
    if (ListBox* c = lbSection2()) lbSection2_Open(c);
    if (ListBox* c = lbQTRdata()) lbQTRdata_Open(c);
    if (ListBox* c = lbAnnualData()) lbAnnualData_Open(c);
    if (TextField* c = efPreparer()) efPreparer_Open(c);
    if (ListBox* c = Data()) Data_Open(c);
    if (TextField* c = efAveLowPE()) efAveLowPE_Open(c);
    if (TextField* c = efHighPrice()) efHighPrice_Open(c);
    if (TextField* c = efAveHighPE()) efAveHighPE_Open(c);
    if (PopupMenu* c = pmExchange()) pmExchange_Open(c);
    if (PopupMenu* c = pmDataSource()) pmDataSource_Open(c);
    if (ListBox* c = lbQtrPRT()) lbQtrPRT_Open(c);
    if (ListBox* c = lbYrPRT()) lbYrPRT_Open(c);
    if (Label* c = stSaleslegend()) stSaleslegend_Open(c);
    if (Label* c = stEPSlegend()) stEPSlegend_Open(c);}

// ---- Control accessors ----

TabPanel* ssWindow::TabPanel1() const { return Find<TabPanel>(QStringLiteral("TabPanel1"), -1, Qt::CaseInsensitive); }
// The accessors look their control up at each call and store nothing, so they give an answer only
// once CreateControls has made the control. The -1 stands for a control that is no member of an
// array. Callers in this window test the result before using it. The name is a string, so a
// control renamed in the form table but not here still compiles; its handlers are then simply not
// bound.
ListBox* ssWindow::ssGrid() const { return Find<ListBox>(QStringLiteral("ssGrid"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::Canvas7() const { return Find<Canvas>(QStringLiteral("Canvas7"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText27() const { return Find<Label>(QStringLiteral("StaticText27"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText87() const { return Find<Label>(QStringLiteral("StaticText87"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAvePE() const { return Find<Label>(QStringLiteral("stAvePE"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stCurrentPE() const { return Find<Label>(QStringLiteral("stCurrentPE"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText4() const { return Find<Label>(QStringLiteral("StaticText4"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText5() const { return Find<Label>(QStringLiteral("StaticText5"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveLowPrice() const { return Find<Label>(QStringLiteral("stAveLowPrice"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveHighPE() const { return Find<Label>(QStringLiteral("stAveHighPE"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveLowPE() const { return Find<Label>(QStringLiteral("stAveLowPE"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAvePayout() const { return Find<Label>(QStringLiteral("stAvePayout"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stTotalLow() const { return Find<Label>(QStringLiteral("stTotalLow"), -1, Qt::CaseInsensitive); }
Label* ssWindow::w1() const { return Find<Label>(QStringLiteral("w1"), -1, Qt::CaseInsensitive); }
Label* ssWindow::w2() const { return Find<Label>(QStringLiteral("w2"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stTotalHigh() const { return Find<Label>(QStringLiteral("stTotalHigh"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::lbSection2() const { return Find<ListBox>(QStringLiteral("lbSection2"), -1, Qt::CaseInsensitive); }
// The names of typed fields are also keys of the table in TypedPlaces.cpp. That table compares
// them with their case, while the look-up here ignores it. A change of case alone would leave this
// accessor working, yet PlaceOf would find no entry, and RuleOf would answer with a default rule.
TextField* ssWindow::efTickerSymbol() const { return Find<TextField>(QStringLiteral("efTickerSymbol"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efCompanyName() const { return Find<TextField>(QStringLiteral("efCompanyName"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efTotCap() const { return Find<TextField>(QStringLiteral("efTotCap"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efDebt() const { return Find<TextField>(QStringLiteral("efDebt"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efCapital() const { return Find<TextField>(QStringLiteral("efCapital"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efIndustry() const { return Find<TextField>(QStringLiteral("efIndustry"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efCurrentPrice() const { return Find<TextField>(QStringLiteral("efCurrentPrice"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efYearHigh() const { return Find<TextField>(QStringLiteral("efYearHigh"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efYearLow() const { return Find<TextField>(QStringLiteral("efYearLow"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efPrefAuth() const { return Find<TextField>(QStringLiteral("efPrefAuth"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efPrefIssued() const { return Find<TextField>(QStringLiteral("efPrefIssued"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efCommonAuth() const { return Find<TextField>(QStringLiteral("efCommonAuth"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efPrefDiv() const { return Find<TextField>(QStringLiteral("efPrefDiv"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efFiscalYear() const { return Find<TextField>(QStringLiteral("efFiscalYear"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efQtrEnds() const { return Find<TextField>(QStringLiteral("efQtrEnds"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::lbQTRdata() const { return Find<ListBox>(QStringLiteral("lbQTRdata"), -1, Qt::CaseInsensitive); }
// The typed places table names the columns of this grid by number: 0 is the year, 1 and 2 are
// prices, 3 and so on are the other figures. Moving a column in the grid means moving its entry
// there too.
ListBox* ssWindow::lbAnnualData() const { return Find<ListBox>(QStringLiteral("lbAnnualData"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efPreparer() const { return Find<TextField>(QStringLiteral("efPreparer"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText7() const { return Find<Label>(QStringLiteral("StaticText7"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText8() const { return Find<Label>(QStringLiteral("StaticText8"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stexchange() const { return Find<Label>(QStringLiteral("stexchange"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText9() const { return Find<Label>(QStringLiteral("StaticText9"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText10() const { return Find<Label>(QStringLiteral("StaticText10"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText11() const { return Find<Label>(QStringLiteral("StaticText11"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText12() const { return Find<Label>(QStringLiteral("StaticText12"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator1() const { return Find<Separator>(QStringLiteral("Separator1"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText14() const { return Find<Label>(QStringLiteral("StaticText14"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText15() const { return Find<Label>(QStringLiteral("StaticText15"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::EstSalesGrowth() const { return Find<TextField>(QStringLiteral("EstSalesGrowth"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::EstEPSGrowth() const { return Find<TextField>(QStringLiteral("EstEPSGrowth"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText21() const { return Find<Label>(QStringLiteral("StaticText21"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText22() const { return Find<Label>(QStringLiteral("StaticText22"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText23() const { return Find<Label>(QStringLiteral("StaticText23"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText25() const { return Find<Label>(QStringLiteral("StaticText25"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText26() const { return Find<Label>(QStringLiteral("StaticText26"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator2() const { return Find<Separator>(QStringLiteral("Separator2"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::plotCanv() const { return Find<Canvas>(QStringLiteral("plotCanv"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::Data() const { return Find<ListBox>(QStringLiteral("Data"), -1, Qt::CaseInsensitive); }
Label* ssWindow::GraphTitle() const { return Find<Label>(QStringLiteral("GraphTitle"), -1, Qt::CaseInsensitive); }
Label* ssWindow::HistoricalEPS() const { return Find<Label>(QStringLiteral("HistoricalEPS"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stEstimatedSales() const { return Find<Label>(QStringLiteral("stEstimatedSales"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stEstimatedEPS() const { return Find<Label>(QStringLiteral("stEstimatedEPS"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stPresentPrice() const { return Find<Label>(QStringLiteral("stPresentPrice"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText3() const { return Find<Label>(QStringLiteral("StaticText3"), -1, Qt::CaseInsensitive); }
Label* ssWindow::st52weekHigh() const { return Find<Label>(QStringLiteral("st52weekHigh"), -1, Qt::CaseInsensitive); }
Label* ssWindow::st52WeekLow() const { return Find<Label>(QStringLiteral("st52WeekLow"), -1, Qt::CaseInsensitive); }
Rectangle* ssWindow::Rectangle2() const { return Find<Rectangle>(QStringLiteral("Rectangle2"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stLowAvePE() const { return Find<Label>(QStringLiteral("stLowAvePE"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText37() const { return Find<Label>(QStringLiteral("StaticText37"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText38() const { return Find<Label>(QStringLiteral("StaticText38"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efCalcLow() const { return Find<TextField>(QStringLiteral("efCalcLow"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveLow() const { return Find<Label>(QStringLiteral("stAveLow"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efAveLowPrice() const { return Find<TextField>(QStringLiteral("efAveLowPrice"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stSevereLow() const { return Find<Label>(QStringLiteral("stSevereLow"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efSevereLow() const { return Find<TextField>(QStringLiteral("efSevereLow"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stDivSupport() const { return Find<Label>(QStringLiteral("stDivSupport"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stSelectedLow() const { return Find<Label>(QStringLiteral("stSelectedLow"), -1, Qt::CaseInsensitive); }
// The average low and high P/E and the estimated EPS figures are signed in the typed places table,
// unlike the prices worked with beside them, because a loss makes them negative.
TextField* ssWindow::efAveLowPE() const { return Find<TextField>(QStringLiteral("efAveLowPE"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efLowEPS() const { return Find<TextField>(QStringLiteral("efLowEPS"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efLowPrice() const { return Find<TextField>(QStringLiteral("efLowPrice"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efDivSupport() const { return Find<TextField>(QStringLiteral("efDivSupport"), -1, Qt::CaseInsensitive); }
// The index picks the member of the array and is passed on unchanged. BindFormA uses 1 to 5; -1
// would ask for a control outside an array.
RadioButton* ssWindow::RadioButton1(int index) const { return Find<RadioButton>(QStringLiteral("RadioButton1"), index, Qt::CaseInsensitive); }
Label* ssWindow::stEvalZones() const { return Find<Label>(QStringLiteral("stEvalZones"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText30() const { return Find<Label>(QStringLiteral("StaticText30"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticTextB() const { return Find<Label>(QStringLiteral("StaticTextB"), -1, Qt::CaseInsensitive); }
Rectangle* ssWindow::Rectangle5() const { return Find<Rectangle>(QStringLiteral("Rectangle5"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efHighPrice() const { return Find<TextField>(QStringLiteral("efHighPrice"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText32() const { return Find<Label>(QStringLiteral("StaticText32"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efAveHighPE() const { return Find<TextField>(QStringLiteral("efAveHighPE"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efProjEPS() const { return Find<TextField>(QStringLiteral("efProjEPS"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText33() const { return Find<Label>(QStringLiteral("StaticText33"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText34() const { return Find<Label>(QStringLiteral("StaticText34"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticTextD() const { return Find<Label>(QStringLiteral("StaticTextD"), -1, Qt::CaseInsensitive); }
Rectangle* ssWindow::Rectangle3() const { return Find<Rectangle>(QStringLiteral("Rectangle3"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stBuyZone() const { return Find<Label>(QStringLiteral("stBuyZone"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stHoldZone() const { return Find<Label>(QStringLiteral("stHoldZone"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stSellZone() const { return Find<Label>(QStringLiteral("stSellZone"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stzoning() const { return Find<Label>(QStringLiteral("stzoning"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stZoningType() const { return Find<Label>(QStringLiteral("stZoningType"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticTextC() const { return Find<Label>(QStringLiteral("StaticTextC"), -1, Qt::CaseInsensitive); }
Rectangle* ssWindow::Rectangle4() const { return Find<Rectangle>(QStringLiteral("Rectangle4"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText45() const { return Find<Label>(QStringLiteral("StaticText45"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator3() const { return Find<Separator>(QStringLiteral("Separator3"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stHighPrice() const { return Find<Label>(QStringLiteral("stHighPrice"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stCurrentPrice() const { return Find<Label>(QStringLiteral("stCurrentPrice"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText47() const { return Find<Label>(QStringLiteral("StaticText47"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stCurrentPrice2() const { return Find<Label>(QStringLiteral("stCurrentPrice2"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator11() const { return Find<Separator>(QStringLiteral("Separator11"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stLowPrice() const { return Find<Label>(QStringLiteral("stLowPrice"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator12() const { return Find<Separator>(QStringLiteral("Separator12"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText50() const { return Find<Label>(QStringLiteral("StaticText50"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText51() const { return Find<Label>(QStringLiteral("StaticText51"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stUpDown() const { return Find<Label>(QStringLiteral("stUpDown"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator4() const { return Find<Separator>(QStringLiteral("Separator4"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator10() const { return Find<Separator>(QStringLiteral("Separator10"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText48() const { return Find<Label>(QStringLiteral("StaticText48"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticTextA() const { return Find<Label>(QStringLiteral("StaticTextA"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText53() const { return Find<Label>(QStringLiteral("StaticText53"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText54() const { return Find<Label>(QStringLiteral("StaticText54"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText55() const { return Find<Label>(QStringLiteral("StaticText55"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText60() const { return Find<Label>(QStringLiteral("StaticText60"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stACEestimate() const { return Find<Label>(QStringLiteral("stACEestimate"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stCurrentRatio() const { return Find<Label>(QStringLiteral("stCurrentRatio"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stprojratio() const { return Find<Label>(QStringLiteral("stprojratio"), -1, Qt::CaseInsensitive); }
PopupMenu* ssWindow::pmExchange() const { return Find<PopupMenu>(QStringLiteral("pmExchange"), -1, Qt::CaseInsensitive); }
PopupMenu* ssWindow::pmDataSource() const { return Find<PopupMenu>(QStringLiteral("pmDataSource"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText61() const { return Find<Label>(QStringLiteral("StaticText61"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stCurrentYield() const { return Find<Label>(QStringLiteral("stCurrentYield"), -1, Qt::CaseInsensitive); }
Label* ssWindow::st5YrYield() const { return Find<Label>(QStringLiteral("st5YrYield"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAppreciation() const { return Find<Label>(QStringLiteral("stAppreciation"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::lbQtrPRT() const { return Find<ListBox>(QStringLiteral("lbQtrPRT"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::SalesHeader() const { return Find<TextField>(QStringLiteral("SalesHeader"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::PretaxHeader() const { return Find<TextField>(QStringLiteral("PretaxHeader"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::EPSheader() const { return Find<TextField>(QStringLiteral("EPSheader"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::lbYrPRT() const { return Find<ListBox>(QStringLiteral("lbYrPRT"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::EditField1() const { return Find<TextField>(QStringLiteral("EditField1"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::EditField2() const { return Find<TextField>(QStringLiteral("EditField2"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::EditField3() const { return Find<TextField>(QStringLiteral("EditField3"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText29() const { return Find<Label>(QStringLiteral("StaticText29"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText31() const { return Find<Label>(QStringLiteral("StaticText31"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::EditField4() const { return Find<TextField>(QStringLiteral("EditField4"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stCashFlow() const { return Find<Label>(QStringLiteral("stCashFlow"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stPretax() const { return Find<Label>(QStringLiteral("stPretax"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stSaleslegend() const { return Find<Label>(QStringLiteral("stSaleslegend"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stEPSlegend() const { return Find<Label>(QStringLiteral("stEPSlegend"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator7() const { return Find<Separator>(QStringLiteral("Separator7"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator6() const { return Find<Separator>(QStringLiteral("Separator6"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stEditData() const { return Find<Label>(QStringLiteral("stEditData"), -1, Qt::CaseInsensitive); }
PushButton* ssWindow::pbFetchSSG() const { return Find<PushButton>(QStringLiteral("pbFetchSSG"), -1, Qt::CaseInsensitive); }
ProgressWheel* ssWindow::progresswheel2() const { return Find<ProgressWheel>(QStringLiteral("progresswheel2"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stEarnings() const { return Find<Label>(QStringLiteral("stEarnings"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stReturn() const { return Find<Label>(QStringLiteral("stReturn"), -1, Qt::CaseInsensitive); }
GroupBox* ssWindow::GroupBox1() const { return Find<GroupBox>(QStringLiteral("GroupBox1"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText36() const { return Find<Label>(QStringLiteral("StaticText36"), -1, Qt::CaseInsensitive); }
Label* ssWindow::HistoricalSales() const { return Find<Label>(QStringLiteral("HistoricalSales"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText62() const { return Find<Label>(QStringLiteral("StaticText62"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText67() const { return Find<Label>(QStringLiteral("StaticText67"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText68() const { return Find<Label>(QStringLiteral("StaticText68"), -1, Qt::CaseInsensitive); }
// Sales, the second column, have no sign in the typed places table, while pretax profit and EPS in
// the two columns after it may be negative; the period's label in the first column takes no
// typing.
ListBox* ssWindow::lbPRTdata() const { return Find<ListBox>(QStringLiteral("lbPRTdata"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText44() const { return Find<Label>(QStringLiteral("StaticText44"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stCoName() const { return Find<Label>(QStringLiteral("stCoName"), -1, Qt::CaseInsensitive); }
BevelButton* ssWindow::BevelButton1() const { return Find<BevelButton>(QStringLiteral("BevelButton1"), -1, Qt::CaseInsensitive); }
BevelButton* ssWindow::bbPrintReports() const { return Find<BevelButton>(QStringLiteral("bbPrintReports"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::Canvas1() const { return Find<Canvas>(QStringLiteral("Canvas1"), -1, Qt::CaseInsensitive); }
BevelButton* ssWindow::BevelButton2() const { return Find<BevelButton>(QStringLiteral("BevelButton2"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::Canvas2() const { return Find<Canvas>(QStringLiteral("Canvas2"), -1, Qt::CaseInsensitive); }
BevelButton* ssWindow::BevelButton3() const { return Find<BevelButton>(QStringLiteral("BevelButton3"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::Canvas3() const { return Find<Canvas>(QStringLiteral("Canvas3"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText71() const { return Find<Label>(QStringLiteral("StaticText71"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::Canvas4() const { return Find<Canvas>(QStringLiteral("Canvas4"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText72() const { return Find<Label>(QStringLiteral("StaticText72"), -1, Qt::CaseInsensitive); }
BevelButton* ssWindow::BevelButton4() const { return Find<BevelButton>(QStringLiteral("BevelButton4"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText73() const { return Find<Label>(QStringLiteral("StaticText73"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::Canvas5() const { return Find<Canvas>(QStringLiteral("Canvas5"), -1, Qt::CaseInsensitive); }
BevelButton* ssWindow::BevelButton5() const { return Find<BevelButton>(QStringLiteral("BevelButton5"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stpreferred() const { return Find<Label>(QStringLiteral("stpreferred"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText75() const { return Find<Label>(QStringLiteral("StaticText75"), -1, Qt::CaseInsensitive); }
TextArea* ssWindow::efDescription() const { return Find<TextArea>(QStringLiteral("efDescription"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stPrefGrowthRate() const { return Find<Label>(QStringLiteral("stPrefGrowthRate"), -1, Qt::CaseInsensitive); }
PushButton* ssWindow::pbFreeData() const { return Find<PushButton>(QStringLiteral("pbFreeData"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efSector() const { return Find<TextField>(QStringLiteral("efSector"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText79() const { return Find<Label>(QStringLiteral("StaticText79"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::Canvas6() const { return Find<Canvas>(QStringLiteral("Canvas6"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText69() const { return Find<Label>(QStringLiteral("StaticText69"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText74() const { return Find<Label>(QStringLiteral("StaticText74"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText70() const { return Find<Label>(QStringLiteral("StaticText70"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText81() const { return Find<Label>(QStringLiteral("StaticText81"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stDate() const { return Find<Label>(QStringLiteral("stDate"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stSPstrength() const { return Find<Label>(QStringLiteral("stSPstrength"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::GraphPlus() const { return Find<Canvas>(QStringLiteral("GraphPlus"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::GraphMinus() const { return Find<Canvas>(QStringLiteral("GraphMinus"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText39() const { return Find<Label>(QStringLiteral("StaticText39"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::SalesPlus() const { return Find<Canvas>(QStringLiteral("SalesPlus"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::SalesMinus() const { return Find<Canvas>(QStringLiteral("SalesMinus"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText40() const { return Find<Label>(QStringLiteral("StaticText40"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::PretaxPlus() const { return Find<Canvas>(QStringLiteral("PretaxPlus"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::PretaxMinus() const { return Find<Canvas>(QStringLiteral("PretaxMinus"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText42() const { return Find<Label>(QStringLiteral("StaticText42"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::CashPlus() const { return Find<Canvas>(QStringLiteral("CashPlus"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::CashMinus() const { return Find<Canvas>(QStringLiteral("CashMinus"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText43() const { return Find<Label>(QStringLiteral("StaticText43"), -1, Qt::CaseInsensitive); }
GroupBox* ssWindow::GroupBox5() const { return Find<GroupBox>(QStringLiteral("GroupBox5"), -1, Qt::CaseInsensitive); }
// The second control array of the form. CreateControls finds its members by this same name to make
// them one radio group, so the name must change in both places.
RadioButton* ssWindow::rbprojection(int index) const { return Find<RadioButton>(QStringLiteral("rbprojection"), index, Qt::CaseInsensitive); }
Label* ssWindow::StaticText41() const { return Find<Label>(QStringLiteral("StaticText41"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText88() const { return Find<Label>(QStringLiteral("StaticText88"), -1, Qt::CaseInsensitive); }
CheckBox* ssWindow::cbperformanceimage() const { return Find<CheckBox>(QStringLiteral("cbperformanceimage"), -1, Qt::CaseInsensitive); }
// Goes through chartControl, which asks for a GraphCanvas and not for the plain Canvas of the
// other drawing areas.
GraphCanvas* ssWindow::GraphCanvas1() const { return chartControl(this, QStringLiteral("GraphCanvas1")); }
ListBox* ssWindow::series() const { return Find<ListBox>(QStringLiteral("series"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::GraphInfo() const { return Find<Canvas>(QStringLiteral("GraphInfo"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText89() const { return Find<Label>(QStringLiteral("StaticText89"), -1, Qt::CaseInsensitive); }
// The label column takes no typing, debt in column 1 may have a sign and shares outstanding in
// column 2 may not, as the typed places table lays down.
ListBox* ssWindow::lbExtended() const { return Find<ListBox>(QStringLiteral("lbExtended"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText63() const { return Find<Label>(QStringLiteral("StaticText63"), -1, Qt::CaseInsensitive); }
GraphCanvas* ssWindow::GraphCanvasprt2() const { return chartControl(this, QStringLiteral("GraphCanvasprt2")); }
GraphCanvas* ssWindow::GraphCanvasprt1() const { return chartControl(this, QStringLiteral("GraphCanvasprt1")); }
ListBox* ssWindow::ChartListbox() const { return Find<ListBox>(QStringLiteral("ChartListbox"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stPEG() const { return Find<Label>(QStringLiteral("stPEG"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stProjPEG() const { return Find<Label>(QStringLiteral("stProjPEG"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveHighPrice() const { return Find<Label>(QStringLiteral("stAveHighPrice"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stPriceVariant() const { return Find<Label>(QStringLiteral("stPriceVariant"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efPriceVariant() const { return Find<TextField>(QStringLiteral("efPriceVariant"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efQuoteDate() const { return Find<TextField>(QStringLiteral("efQuoteDate"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText76() const { return Find<Label>(QStringLiteral("StaticText76"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText2() const { return Find<Label>(QStringLiteral("StaticText2"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText90() const { return Find<Label>(QStringLiteral("StaticText90"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stRecommendation() const { return Find<Label>(QStringLiteral("stRecommendation"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText52() const { return Find<Label>(QStringLiteral("StaticText52"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stRelValue() const { return Find<Label>(QStringLiteral("stRelValue"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stProjRV() const { return Find<Label>(QStringLiteral("stProjRV"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stPriceTarget() const { return Find<Label>(QStringLiteral("stPriceTarget"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveTotReturn() const { return Find<Label>(QStringLiteral("stAveTotReturn"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stHeader1() const { return Find<Label>(QStringLiteral("stHeader1"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stHeader2() const { return Find<Label>(QStringLiteral("stHeader2"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveYield() const { return Find<Label>(QStringLiteral("stAveYield"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveYield1() const { return Find<Label>(QStringLiteral("stAveYield1"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator5() const { return Find<Separator>(QStringLiteral("Separator5"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAveReturn() const { return Find<Label>(QStringLiteral("stAveReturn"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stPAR() const { return Find<Label>(QStringLiteral("stPAR"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stYieldLabel() const { return Find<Label>(QStringLiteral("stYieldLabel"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAppLabel() const { return Find<Label>(QStringLiteral("stAppLabel"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stRtnLabel() const { return Find<Label>(QStringLiteral("stRtnLabel"), -1, Qt::CaseInsensitive); }
Separator* ssWindow::Separator13() const { return Find<Separator>(QStringLiteral("Separator13"), -1, Qt::CaseInsensitive); }
GroupBox* ssWindow::GroupBox4() const { return Find<GroupBox>(QStringLiteral("GroupBox4"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText13() const { return Find<Label>(QStringLiteral("StaticText13"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText16() const { return Find<Label>(QStringLiteral("StaticText16"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText17() const { return Find<Label>(QStringLiteral("StaticText17"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText18() const { return Find<Label>(QStringLiteral("StaticText18"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText19() const { return Find<Label>(QStringLiteral("StaticText19"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText20() const { return Find<Label>(QStringLiteral("StaticText20"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efCommonIssued() const { return Find<TextField>(QStringLiteral("efCommonIssued"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::RefreshDescrip() const { return Find<Canvas>(QStringLiteral("RefreshDescrip"), -1, Qt::CaseInsensitive); }
ProgressWheel* ssWindow::progresswheel3() const { return Find<ProgressWheel>(QStringLiteral("progresswheel3"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText82() const { return Find<Label>(QStringLiteral("StaticText82"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efDividend() const { return Find<TextField>(QStringLiteral("efDividend"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText91() const { return Find<Label>(QStringLiteral("StaticText91"), -1, Qt::CaseInsensitive); }
RoundRectangle* ssWindow::rectAvePayout() const { return Find<RoundRectangle>(QStringLiteral("rectAvePayout"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efAvePayout() const { return Find<TextField>(QStringLiteral("efAvePayout"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stAvePayoutLabel() const { return Find<Label>(QStringLiteral("stAvePayoutLabel"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::closewidgetcanvas() const { return Find<Canvas>(QStringLiteral("closewidgetcanvas"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efACEestimate() const { return Find<TextField>(QStringLiteral("efACEestimate"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText83() const { return Find<Label>(QStringLiteral("StaticText83"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText92() const { return Find<Label>(QStringLiteral("StaticText92"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::bt5yrYield() const { return Find<Canvas>(QStringLiteral("bt5yrYield"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efInsider() const { return Find<TextField>(QStringLiteral("efInsider"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText1() const { return Find<Label>(QStringLiteral("StaticText1"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efInst() const { return Find<TextField>(QStringLiteral("efInst"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText93() const { return Find<Label>(QStringLiteral("StaticText93"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText94() const { return Find<Label>(QStringLiteral("StaticText94"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stInstOwnership() const { return Find<Label>(QStringLiteral("stInstOwnership"), -1, Qt::CaseInsensitive); }
// Rows of this grid differ in what they take. In the typed places table column 1 is an amount, but
// row 4 is entered on its own as signed; PlaceOf returns the entry of the exact row first, so row
// 4 gets the signed rule and row 5, which has no entry of its own, the one for the column.
ListBox* ssWindow::lbPosition() const { return Find<ListBox>(QStringLiteral("lbPosition"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText95() const { return Find<Label>(QStringLiteral("StaticText95"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efBeta() const { return Find<TextField>(QStringLiteral("efBeta"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText96() const { return Find<Label>(QStringLiteral("StaticText96"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efSIC() const { return Find<TextField>(QStringLiteral("efSIC"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText97() const { return Find<Label>(QStringLiteral("StaticText97"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText64() const { return Find<Label>(QStringLiteral("StaticText64"), -1, Qt::CaseInsensitive); }
// Only columns 1 and 4, the prices, take typing, and their entries also let a cell keep a word.
// DeclareColumns makes the other columns plain cells, whose text the grid itself copies.
ListBox* ssWindow::lbmonthly() const { return Find<ListBox>(QStringLiteral("lbmonthly"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText65() const { return Find<Label>(QStringLiteral("StaticText65"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stSalesR2() const { return Find<Label>(QStringLiteral("stSalesR2"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stEPSr2() const { return Find<Label>(QStringLiteral("stEPSr2"), -1, Qt::CaseInsensitive); }
Label* ssWindow::stSusGrowth() const { return Find<Label>(QStringLiteral("stSusGrowth"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::cPriceChart() const { return Find<Canvas>(QStringLiteral("cPriceChart"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efDiluted() const { return Find<TextField>(QStringLiteral("efDiluted"), -1, Qt::CaseInsensitive); }
Label* ssWindow::StaticText86() const { return Find<Label>(QStringLiteral("StaticText86"), -1, Qt::CaseInsensitive); }
TextArea* ssWindow::efNotes() const { return Find<TextArea>(QStringLiteral("efNotes"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::Matchlist() const { return Find<ListBox>(QStringLiteral("Matchlist"), -1, Qt::CaseInsensitive); }
TextField* ssWindow::efSourceDate() const { return Find<TextField>(QStringLiteral("efSourceDate"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::lbLastQuarter() const { return Find<ListBox>(QStringLiteral("lbLastQuarter"), -1, Qt::CaseInsensitive); }
// Sockets, timers and menus are found by name in the same way as the visible controls. Code that
// walks over all controls cannot count on a widget, which is why the focus order tests for one
// first.
HTTPSocket* ssWindow::HTTPquote() const { return Find<HTTPSocket>(QStringLiteral("HTTPquote"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPannounce() const { return Find<HTTPSocket>(QStringLiteral("HTTPannounce"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPSocket4() const { return Find<HTTPSocket>(QStringLiteral("HTTPSocket4"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPMSN() const { return Find<HTTPSocket>(QStringLiteral("HTTPMSN"), -1, Qt::CaseInsensitive); }
Canvas* ssWindow::SmallGraph() const { return Find<Canvas>(QStringLiteral("SmallGraph"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::PriceChartSocket() const { return Find<HTTPSocket>(QStringLiteral("PriceChartSocket"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HistoricalQuotes() const { return Find<HTTPSocket>(QStringLiteral("HistoricalQuotes"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPmsnDescrip() const { return Find<HTTPSocket>(QStringLiteral("HTTPmsnDescrip"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPmsnQTR() const { return Find<HTTPSocket>(QStringLiteral("HTTPmsnQTR"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPBookValue() const { return Find<HTTPSocket>(QStringLiteral("HTTPBookValue"), -1, Qt::CaseInsensitive); }
// The case of a name is ignored in these look-ups, so no two controls of the form may have names
// that differ in case alone.
ListBox* ssWindow::values() const { return Find<ListBox>(QStringLiteral("values"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::seriesprt2() const { return Find<ListBox>(QStringLiteral("seriesprt2"), -1, Qt::CaseInsensitive); }
ListBox* ssWindow::valuesprt2() const { return Find<ListBox>(QStringLiteral("valuesprt2"), -1, Qt::CaseInsensitive); }
ContextualMenu* ssWindow::ContextualMenu1() const { return Find<ContextualMenu>(QStringLiteral("ContextualMenu1"), -1, Qt::CaseInsensitive); }
ContextualMenu* ssWindow::ContextualMenu2() const { return Find<ContextualMenu>(QStringLiteral("ContextualMenu2"), -1, Qt::CaseInsensitive); }
ContextualMenu* ssWindow::ContextualMenu3() const { return Find<ContextualMenu>(QStringLiteral("ContextualMenu3"), -1, Qt::CaseInsensitive); }
ContextualMenu* ssWindow::ContextualMenu4() const { return Find<ContextualMenu>(QStringLiteral("ContextualMenu4"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPmsnCash() const { return Find<HTTPSocket>(QStringLiteral("HTTPmsnCash"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPMSNincome() const { return Find<HTTPSocket>(QStringLiteral("HTTPMSNincome"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPmsnLastqtr() const { return Find<HTTPSocket>(QStringLiteral("HTTPmsnLastqtr"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPmsnAnalyst() const { return Find<HTTPSocket>(QStringLiteral("HTTPmsnAnalyst"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HttpStockData() const { return Find<HTTPSocket>(QStringLiteral("HttpStockData"), -1, Qt::CaseInsensitive); }
Timer* ssWindow::TimerForWindow() const { return Find<Timer>(QStringLiteral("TimerForWindow"), -1, Qt::CaseInsensitive); }
ARBtoolbar* ssWindow::ARBtoolbar1() const { return Find<ARBtoolbar>(QStringLiteral("ARBtoolbar1"), -1, Qt::CaseInsensitive); }
Timer* ssWindow::TimerProgressWheel() const { return Find<Timer>(QStringLiteral("TimerProgressWheel"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPauSocket() const { return Find<HTTPSocket>(QStringLiteral("HTTPauSocket"), -1, Qt::CaseInsensitive); }
ElasticCanvas* ssWindow::cPriceCharthover() const { return Find<ElasticCanvas>(QStringLiteral("cPriceCharthover"), -1, Qt::CaseInsensitive); }
Timer* ssWindow::GetDescription() const { return Find<Timer>(QStringLiteral("GetDescription"), -1, Qt::CaseInsensitive); }
HTTPSocket* ssWindow::HTTPmsnDividends() const { return Find<HTTPSocket>(QStringLiteral("HTTPmsnDividends"), -1, Qt::CaseInsensitive); }
