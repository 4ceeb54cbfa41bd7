#include "analysis/FieldEntry.h"

#include "evaluation/EvalCommon.h"
#include "framework/Controls.h"
#include "framework/Values.h"
#include "framework/Window.h"

#include <QEvent>
#include <cmath>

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
    // "1e400" reads as 0 and is no 0.
    if (!number || now.trimmed().isEmpty() || before.trimmed().isEmpty() || ValOverflows(now)) return false;
    return Val(now) == Val(before);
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

QString AmountRefusal(const QString& typed, const QString& name, bool negativeAllowed) {
    const bool tooLarge = ValOverflows(typed);
    if (!tooLarge && (negativeAllowed || !evaluation::HasFigure(typed) || Val(typed) >= 0)) return {};
    return name + (tooLarge ? QStringLiteral(" cannot be so large: \"") : QStringLiteral(" cannot be negative: \"")) +
           BoundedText(typed, 40) + QStringLiteral("\" was not taken.");
}

bool ClearWithoutFigure(TextField* f) {
    if (!f || f->Text().isEmpty() || evaluation::HasFigure(f->Text())) return false;
    f->SetText(QString());
    return true;
}

QString Shown(const QString& line, const QString& mask) {
    return evaluation::HasFigure(line) ? evaluation::Fmt(Val(line), mask) : QString();
}

std::optional<double> WorkingPrice(const QString& line) {
    const double price = Val(Shown(line, QStringLiteral("#.00")));
    return evaluation::WorksFromPrice(price) ? std::optional<double>(price) : std::nullopt;
}

QString HoldingsFieldText(const QString& line) {
    return evaluation::HasFigure(line) ? evaluation::Fmt(Val(line) / 1000, QStringLiteral("0,.0")) : QString();
}

QString PreciseText(double value, const QString& mask) {
    const QString shown = Format(value, mask);
    if (Val(shown) == value) return shown;
    const QString full = Str(value);
    return full.contains(QLatin1Char('e')) ? shown : full;
}

QString GrowthFieldText(const QString& line) {
    return HasFigure(line) ? Format(Val(line) * 100, QStringLiteral("-#.00")) : QString();
}

QString FractionText(double percent) {
    // Ten decimals of the fraction: what the figure says, without the binary noise of the
    // division (0.12340000000000001).
    const double f = std::round(percent * 1e8) / 1e10;
    return std::isfinite(f) ? Str(f) : Str(percent / 100);
}

} // namespace entry
