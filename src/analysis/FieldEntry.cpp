#include "analysis/FieldEntry.h"

#include "framework/Controls.h"
#include "framework/Values.h"
#include "framework/Window.h"

#include <QEvent>

namespace entry {
namespace {

const char* const kStart = "entryStartText";
const char* const kEdited = "entryEdited";
const char* const kKept = "entryKept";

class FocusWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            if (auto* f = qobject_cast<TextField*>(o)) Restart(f);
        return false;
    }
};

} // namespace

void WatchFields(Window* w) {
    if (!w) return;
    auto* watcher = new FocusWatcher(w);
    for (int i = 0; i < w->ControlCount(); ++i) {
        auto* f = dynamic_cast<TextField*>(w->ControlAt(i));
        if (!f) continue;
        Restart(f);
        f->installEventFilter(watcher);
        QObject::connect(f, &QLineEdit::textEdited, f, [f] { f->setProperty(kEdited, true); });
    }
}

bool Unchanged(const TextField* f, bool number) {
    if (!f || !f->property(kEdited).toBool()) return true;
    const QString before = f->property(kStart).toString();
    const QString now = f->Text();
    if (now == before) return true;
    // "1e400" reads as 0 and is no 0; "1,50" holds no figure, though Val reads it as 1.
    if (!number || now.trimmed().isEmpty() || before.trimmed().isEmpty() || ValOverflows(now)) return false;
    const std::optional<double> a = TypedFigure(now), b = TypedFigure(before);
    return a.has_value() == b.has_value() && Val(now) == Val(before);
}

void Restart(TextField* f) {
    if (!f) return;
    f->setProperty(kStart, f->Text());
    f->setProperty(kEdited, false);
    f->setProperty(kKept, QVariant());
}

void RestartAll(Window* w) {
    for (int i = 0; w && i < w->ControlCount(); ++i)
        if (auto* f = dynamic_cast<TextField*>(w->ControlAt(i))) Restart(f);
}

void Revert(TextField* f) {
    if (!f) return;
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

bool ClearWithoutFigure(TextField* f) {
    if (!f || f->Text().isEmpty() || HasTypedFigure(f->Text())) return false;
    f->SetText(QString());
    return true;
}

} // namespace entry
