/*
 * Control records are taken once in WindowOpened and read again by each resize, all of which ends
 * in ResizeWindow. The record at index i of m_aControls belongs to the control at index i of the
 * window, so recording adds a blank record where there is nothing to scale. Most of the work runs
 * inside Guard, which turns an exception into a message box and lets the window carry on.
 * ResetSize takes new records when a subclass has changed the layout.
 */
#include "app/ElasticWindow.h"

#include "framework/Control.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

#include <QApplication>
#include <QGuiApplication>
#include <new>
#include <stdexcept>
#include <typeinfo>

namespace {

// A control index that holds no control.
struct NilObjectError : std::runtime_error {
    NilObjectError() : std::runtime_error("A control of the window is missing.") {}
};

// The busy cursor stays off while controls are recorded or scaled; restored on every exit.
class BusyCursorOff {
public:
    BusyCursorOff() {
        // An arrow is pushed only when some override cursor is already set. With none set, pushing
        // one would replace the controls' own cursors for no gain.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::overrideCursor()) {
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            m_pushed = true;
        }
    }
    ~BusyCursorOff() {
        if (m_pushed) QGuiApplication::restoreOverrideCursor();
    }
private:
    // Set only when the constructor pushed a cursor, so that the destructor never pops an override
    // that belongs to someone else.
    bool m_pushed = false;
};

// Control-type codes, first match wins.
qint32 ControlTypeOf(Control* c) {
    if (dynamic_cast<BevelButton*>(c)) return 0;
    if (dynamic_cast<CheckBox*>(c)) return 1;
    // 2 (combo box) and 3 (data control): no such kinds in this program.
    if (dynamic_cast<TextField*>(c)) return 4;
    if (dynamic_cast<TextArea*>(c)) return 14;
    if (dynamic_cast<GroupBox*>(c)) return 5;
    if (dynamic_cast<ListBox*>(c)) return 6;
    if (dynamic_cast<PopupMenu*>(c)) return 7;
    if (dynamic_cast<PushButton*>(c)) return 8;
    if (dynamic_cast<RadioButton*>(c)) return 9;
    if (dynamic_cast<Label*>(c)) return 10;
    if (dynamic_cast<TabPanel*>(c)) return 11;
    if (dynamic_cast<Line*>(c)) return 13;
    if (dynamic_cast<ElasticCanvas*>(c)) return 12;
    // A kind not listed above: its geometry is scaled like the others, but HasTextSize is false
    // for 999, so its text is left alone.
    return 999;
}

// Leaves out the canvas (12), the line (13) and 999. AddControl and ResizeWindow both ask here, so
// a text size is applied only where one was read.
bool HasTextSize(qint32 code) {
    return (code >= 0 && code <= 11) || code == 14;
}

// Percent of a reference length, truncated toward zero; 0 for a reference of 0.
qint32 Percent(qint32 now, qint32 reference) {
    if (reference == 0) return 0;
    // Multiplying first keeps the precision: a width of 900 against 800 gives 90000 / 800 = 112,
    // where dividing first would give 100.
    return (now * 100) / reference;
}

qint32 Scale(qint32 v, qint32 pct) {
    // At 112 percent a recorded 75 becomes 8400 / 100 = 84, and 33 becomes 3696 / 100 = 36, the
    // fraction being dropped.
    return (v * pct) / 100;   // C++ integer division truncates toward zero
}

// The words for an error's kind in the error box.
template <class F>
bool Guard(ElasticWindow* w, F&& f, void (ElasticWindow::*report)(const QString&, const QString&)) {
    // The specific handlers must stay before std::exception, from which all of them derive, or
    // each error would be reported as a plain "Runtime Exception".
    try {
        f();
        return true;
    } catch (const std::bad_cast& e) {
        (w->*report)(QStringLiteral("Illegal Cast Exception"), QString::fromUtf8(e.what()));
    } catch (const NilObjectError& e) {
        (w->*report)(QStringLiteral("Nil Object Exception"), QString::fromUtf8(e.what()));
    } catch (const std::out_of_range& e) {
        (w->*report)(QStringLiteral("Out Of Bounds Exception"), QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc& e) {
        (w->*report)(QStringLiteral("Out Of Memory Exception"), QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        (w->*report)(QStringLiteral("Runtime Exception"), QString::fromUtf8(e.what()));
    } catch (...) {
        (w->*report)(QStringLiteral("Unknown Exception"), QString());
    }
    return false;
}

}  // namespace

ElasticWindow::ElasticWindow(QWidget* parent) : Window(parent) {}

// InitWin comes before Event_Open because it empties the ignore list and sets the mode; what the
// subclass chooses in Event_Open therefore lasts. m_bVisible must be set before ResizeWindow,
// which does nothing without it. A control that Event_Open moves goes back to its recorded place
// unless it is ignored or ResetSize is called there.
void ElasticWindow::WindowOpened() {
    InitWin();
    Event_Open();
    m_bVisible = true;
    ResizeWindow(true);
}

void ElasticWindow::WindowResized() {
    // Scaling comes first, so Event_Resized finds the controls in their new places and can adjust
    // them.
    ResizeWindow(false);
    Event_Resized();
}

void ElasticWindow::WindowResizing() {
    ResizeWindow(false);
    Event_Resizing();
}

void ElasticWindow::Ignore(const QString& controlName, bool ignore) {
    // Keyed by name, so a later call for the same name replaces the earlier answer. The control
    // keeps its record and is only passed over while scaling.
    m_dictIgnore.insert(controlName, ignore);
}

bool ElasticWindow::IsBeingIgnored(const QString& controlName) const {
    return m_dictIgnore.value(controlName, false);
}

// Makes the present layout the new 100 percent: at this same size both percentages are 100 and the
// controls stay where they are.
void ElasticWindow::ResetSize() {
    Guard(this, [this] {
        m_iInitialLeft = Left();
        m_iInitialTop = Top();
        m_iInitialHeight = Height();
        m_iInitialWidth = Width();
        RemoveAllControls();
        GrabAllWindowControls();
    }, &ElasticWindow::ResizeHandleError);
}

void ElasticWindow::ResizeFonts(bool on, bool applyNow) {
    Guard(this, [&] {
        m_bResizeFonts = on;
        // Forced, because the window size has not changed and ResizeWindow would otherwise return
        // early.
        if (applyNow) ResizeWindow(true);
    }, &ElasticWindow::ResizeHandleError);
}

void ElasticWindow::ResizeMode(ElasticWindowResizeMode mode) {
    m_Mode = mode;
}

void ElasticWindow::InitWin() {
    Guard(this, [this] {
        m_dictIgnore.clear();
        m_Mode = ElasticWindowResizeMode::Mode1;
        m_iInitialLeft = Left();
        m_iInitialTop = Top();
        m_iInitialHeight = Height();
        m_iInitialWidth = Width();
        GrabAllWindowControls();
    }, &ElasticWindow::ResizeHandleError);
}

void ElasticWindow::GrabAllWindowControls() {
    BusyCursorOff busy;
    Guard(this, [this] {
        m_aControls.clear();
        const int n = ControlCount();
        for (int i = 0; i < n; ++i) {
            Control* c = ControlAt(i);
            if (c && c->HasRect()) {
                // ResizeWindow sets position and size from the record, so the locks are taken off
                // all four edges.
                c->LockLeft = c->LockTop = c->LockRight = c->LockBottom = false;
                AddControl(c);
            } else {
                // Keeps the indexes of records and controls in step; ResizeWindow skips the blank.
                AddBlankControl();
            }
        }
    }, &ElasticWindow::ResizeHandleError);
}

void ElasticWindow::AddControl(Control* c) {
    BusyCursorOff busy;
    Guard(this, [&] {
        if (!c) throw NilObjectError();
        ElasticWindowControl rec;
        rec.SetLeft(c->Left());
        rec.SetTop(c->Top());
        rec.SetHeight(c->Height());
        rec.SetWidth(c->Width());
        rec.SetVisible(c->Visible());
        rec.SetNotARec(false);
        const qint32 code = ControlTypeOf(c);
        if (code == 13) {
            const Line& line = dynamic_cast<const Line&>(*c);
            // For a line the record holds two points, not a size: Left and Top are X1 and Y1,
            // Width and Height are X2 and Y2. ResizeWindow reads them back the same way.
            rec.SetLeft(line.X1());
            rec.SetTop(line.Y1());
            rec.SetHeight(line.Y2());
            rec.SetWidth(line.X2());
        } else if (HasTextSize(code)) {
            // Fractional sizes are rounded to the nearest whole point.
            rec.SetTextSize(qRound(c->TextSize()));
        } else {
            rec.SetTextSize(0);
        }
        rec.SetControlType(code);
        m_aControls.append(rec);
    }, &ElasticWindow::ResizeHandleError);
}

void ElasticWindow::AddBlankControl() {
    Guard(this, [this] {
        ElasticWindowControl rec;
        rec.SetNotARec(true);
        rec.SetTextSize(0);
        m_aControls.append(rec);
    }, &ElasticWindow::ResizeHandleError);
}

void ElasticWindow::RemoveAllControls() {
    Guard(this, [this] { m_aControls.clear(); }, &ElasticWindow::ResizeHandleError);
}

void ElasticWindow::ResizeWindow(bool force) {
    BusyCursorOff busy;
    // Resize events that arrive before WindowOpened has made the records are dropped here.
    if (!m_bVisible) return;
    const qint32 w = Width();
    const qint32 h = Height();
    if (!force && w == rs_WindowWidth && h == rs_WindowHeight) return;
    rs_WindowWidth = w;
    rs_WindowHeight = h;

    const qint32 widthPct = Percent(w, m_iInitialWidth);
    const qint32 heightPct = Percent(h, m_iInitialHeight);
    // Text follows the smaller percentage so that it does not outgrow the tighter direction: 150
    // wide and 120 high scale it by 120.
    const qint32 textPct = m_bResizeFonts ? (widthPct < heightPct ? widthPct : heightPct) : 100;
    const bool hideWhole = m_Mode == ElasticWindowResizeMode::Mode2;

    if (hideWhole) hide();
    Guard(this, [&] {
        // Counts records, not controls, so a control added at the end after recording stays
        // untouched until ResetSize.
        const int last = m_aControls.size() - 1;
        for (int i = 0; i <= last; ++i) {
            ElasticWindowControl& rec = m_aControls[i];
            if (rec.NotARec()) continue;
            Control* c = ControlAt(i);
            // Throwing ends the whole pass: the controls after this one keep their present
            // geometry.
            if (!c) throw NilObjectError();
            if (rec.ControlType() == 13) {
                Line& line = dynamic_cast<Line&>(*c);
                line.SetPoints(Scale(rec.Left(), widthPct), Scale(rec.Top(), heightPct),
                               Scale(rec.Width(), widthPct), Scale(rec.Height(), heightPct));
                continue;
            }
            if (!c->HasRect()) throw std::bad_cast();
            if (IsBeingIgnored(c->Name())) continue;
            const bool wasVisible = rec.Visible();
            if (m_Mode == ElasticWindowResizeMode::Mode1) rec.SetVisible(false);
            c->SetLeft(Scale(rec.Left(), widthPct));
            c->SetWidth(Scale(rec.Width(), widthPct));
            c->SetTop(Scale(rec.Top(), heightPct));
            c->SetHeight(Scale(rec.Height(), heightPct));
            // Worked out from the recorded size, not the current one: 13 points at 112 percent
            // give 1456 / 100 = 14.
            if (HasTextSize(rec.ControlType()))
                c->SetTextSize(static_cast<double>(Scale(rec.TextSize(), textPct)));
            rec.SetVisible(wasVisible);
        }
    }, &ElasticWindow::ResizeHandleError);
    // Runs after a failed pass too, since Guard lets no exception from the pass through; the
    // window does not stay hidden.
    if (hideWhole) show();
}

void ElasticWindow::ResizeHandleError(const QString& kind, const QString& message) {
    const QString eol = EndOfLine();
    MsgBox(QStringLiteral("An Elastic Window error occurred.") + eol + eol + QStringLiteral("Type: ") + kind + eol +
           QStringLiteral("Message: ") + message + eol);
}
