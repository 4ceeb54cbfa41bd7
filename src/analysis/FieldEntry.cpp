/*
 * Records one entry in a text field as dynamic properties on the field itself: its starting text,
 * an edited flag, and the values and lines changed along with it. WatchFields makes each arriving
 * focus call Restart, which takes a new snapshot and drops what was kept, while typing sets the
 * flag. Unchanged, Revert and Restored work against that snapshot, so Restart must have run first.
 * RefuseField checks the text, reverts the field and tells the user; a guarded button then learns
 * through one shared pointer whether its press caused the refusal.
 */
#include "analysis/FieldEntry.h"

#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"
#include "framework/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace entry {
namespace {

const char* const kStart = "entryStartText";
const char* const kEdited = "entryEdited";
const char* const kKept = "entryKept";
const char* const kLines = "entryLines";

class FocusWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            if (auto* f = qobject_cast<TextField*>(o)) Restart(f);
        // False lets the field handle the event itself as well.
        return false;
    }
};

} // namespace

void WatchFields(Window* w) {
    if (!w) return;
    // One watcher serves all the fields and is deleted with the window, its parent. Controls added
    // after this call are not watched.
    auto* watcher = new FocusWatcher(w);
    for (int i = 0; i < w->ControlCount(); ++i) {
        auto* f = dynamic_cast<TextField*>(w->ControlAt(i));
        if (!f) continue;
        Restart(f);
        f->installEventFilter(watcher);
        // Qt emits textEdited for the user's edits but not for setText, so text set by the program
        // does not count as an entry.
        QObject::connect(f, &QLineEdit::textEdited, f, [f] { f->setProperty(kEdited, true); });
    }
}

bool Unchanged(const TextField* f, bool number) {
    if (!f || !f->property(kEdited).toBool()) return true;
    const QString before = f->property(kStart).toString();
    const QString now = f->Text();
    if (now == before) return true;
    // "1e400" reads as 0 and is no 0; "1,50" holds no figure, though Val reads it as 1; and
    // two texts without a figure are two entries, not one figure of 0.
    if (!number || now.trimmed().isEmpty() || before.trimmed().isEmpty() || ValOverflows(now)) return false;
    // Compares values, so "5" typed over "5.00" is no change.
    const std::optional<double> a = TypedFigure(now), b = TypedFigure(before);
    return a && b && *a == *b;
}

void Restart(TextField* f) {
    if (!f) return;
    f->setProperty(kStart, f->Text());
    f->setProperty(kEdited, false);
    // An invalid QVariant removes a dynamic property, so nothing kept for the old entry survives.
    f->setProperty(kKept, QVariant());
    f->setProperty(kLines, QVariant());
}

void RestartAll(Window* w) {
    for (int i = 0; w && i < w->ControlCount(); ++i)
        if (auto* f = dynamic_cast<TextField*>(w->ControlAt(i))) Restart(f);
}

void Revert(TextField* f) {
    if (!f) return;
    // The text goes back before Restart, which would otherwise record the refused text as the new
    // start.
    f->SetText(f->property(kStart).toString());
    Restart(f);
}

void Keep(TextField* f, const QString& name, const QVariant& value) {
    if (!f) return;
    QVariantMap kept = f->property(kKept).toMap();
    if (kept.contains(name)) return;
    kept.insert(name, value);
    f->setProperty(kKept, kept);
}

QVariant Kept(const TextField* f, const QString& name, const QVariant& otherwise) {
    return f ? f->property(kKept).toMap().value(name, otherwise) : otherwise;
}

void KeepLines(TextField* f, const QStringList& before, const QStringList& now) {
    if (!f) return;
    QVariantMap kept = f->property(kLines).toMap();
    const qsizetype n = std::max(before.size(), now.size());
    bool added = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QString was = before.value(i);
        if (was == now.value(i)) continue;
        const QString key = QString::number(i);
        // A line changed twice keeps its text from before the first change.
        if (kept.contains(key)) continue;
        kept.insert(key, was);
        added = true;
    }
    if (added) f->setProperty(kLines, kept);
}

QMap<int, QString> KeptLines(const TextField* f) {
    QMap<int, QString> lines;
    if (!f) return lines;
    const QVariantMap kept = f->property(kLines).toMap();
    // The stored keys are strings, where "10" sorts before "2"; integer keys restore line order.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) lines.insert(it.key().toInt(), it.value().toString());
    return lines;
}

bool Restored(const TextField* f, const QStringList& lines) {
    if (!f || f->Text() != f->property(kStart).toString()) return false;
    const QMap<int, QString> kept = KeptLines(f);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        if (lines.value(it.key()) != it.value()) return false;
    return true;
}

namespace {
// Where the focus went as the last entry was refused, until the events then under way are
// handled: a button pressed in them took the focus from the field refused.
QPointer<QWidget>& focusAtRefusal() {
    // A QPointer turns null if its widget is deleted, so a later comparison never meets a dead
    // button.
    static QPointer<QWidget> widget;
    return widget;
}
const char* const kPressAfterRefusal = "entryPressAfterRefusal";
} // namespace

void TellRefusal(const QString& refusal, bool shownEmpty, bool cell) {
    // Read before the message box opens, because the box takes the focus itself.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QString what = cell ? QStringLiteral(" The cell") : QStringLiteral(" The field");
    MsgBox(refusal + what +
           (shownEmpty ? QStringLiteral(" is left empty.") : QStringLiteral(" shows its last figure again.")));
    // The press that moved the focus reaches its button only now, after the message.
    focusAtRefusal() = focus;
    // Runs once the pending events are handled, so a later press is not blamed on this refusal.
    QTimer::singleShot(0, qApp, [] { focusAtRefusal() = nullptr; });
}

void GuardAgainstRefusal(QAbstractButton* b) {
    if (!b) return;
    QObject::connect(b, &QAbstractButton::pressed, b, [b] {
        // Each press writes the flag anew, so an unread true does not outlast the next press.
        b->setProperty(kPressAfterRefusal, focusAtRefusal() == b);
        focusAtRefusal() = nullptr;
    });
}

bool PressedAfterRefusal(QAbstractButton* b) {
    if (!b || !b->property(kPressAfterRefusal).toBool()) return false;
    // Reading clears the flag, so ask only once per press.
    b->setProperty(kPressAfterRefusal, false);
    return true;
}

bool RefuseField(TextField* f, const QString& name, const FigureRule& rule) {
    if (!f || Unchanged(f)) return false;
    const QString refusal = FigureRefusal(f->Text(), name, rule);
    if (refusal.isEmpty()) return false;
    // The entry is over before the message shows: the focus its box takes (and gives back)
    // finds nothing left to commit, so the user is told once.
    Revert(f);
    // The text is read after Revert, so the message describes what the field shows now.
    TellRefusal(refusal, f->Text().isEmpty(), false);
    return true;
}

bool RefuseField(TextField* f, QStringView window) {
    if (!f) return false;
    const TypedPlace* p = PlaceOf(window, f->objectName());
    // An undeclared field gets a general name and the default rule, an unsigned amount.
    return RefuseField(f, p && p->name ? QString::fromUtf8(p->name) : QStringLiteral("This figure"),
                       p ? p->Rule() : FigureRule{});
}

bool ClearWithoutFigure(TextField* f) {
    if (!f || f->Text().isEmpty() || HasTypedFigure(f->Text())) return false;
    // Restart is not called, so the entry keeps its starting text.
    f->SetText(QString());
    return true;
}

} // namespace entry
