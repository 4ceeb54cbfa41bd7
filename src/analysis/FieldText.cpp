// The texts of the field entries that need no window: what a field shows of its line, and
// what it refuses. The grids, lists and prints read lines through these too, so they are
// kept apart from the fields' widgets.
#include "analysis/FieldEntry.h"

#include "evaluation/EvalCommon.h"
#include "framework/Values.h"

#include <cmath>

namespace entry {

QString AmountRefusal(const QString& typed, const QString& name, bool negativeAllowed) {
    const bool tooLarge = ValOverflows(typed);
    const std::optional<double> v = TypedFigure(typed);
    if (!tooLarge && (negativeAllowed || !v || *v >= 0)) return {};
    return name + (tooLarge ? QStringLiteral(" cannot be so large: \"") : QStringLiteral(" cannot be negative: \"")) +
           BoundedText(typed, 40) + QStringLiteral("\" was not taken.");
}

QString FigureRefusal(const QString& typed, const QString& name) {
    if (QString refusal = AmountRefusal(typed, name); !refusal.isEmpty()) return refusal;
    if (WholeFigure(typed) || WithoutBlanks(typed).isEmpty()) return {};
    return name + QStringLiteral(" must be a number: \"") + BoundedText(typed, 40) + QStringLiteral("\" was not taken.");
}

QString StrayCommaRefusal(const QString& typed, const QString& name) {
    // Read as a stored line reads it, the text has a figure; typed, it has none.
    if (!HasFigure(typed) || HasTypedFigure(typed)) return {};
    return name + QStringLiteral(" cannot have a comma that separates no thousands: \"") + BoundedText(typed, 40) +
           QStringLiteral("\" was not taken.");
}

QString KeptTextRefusal(const QString& typed, const QString& name) {
    const QString refusal = AmountRefusal(typed, name);
    return refusal.isEmpty() ? StrayCommaRefusal(typed, name) : refusal;
}

QString Shown(const QString& line, const QString& mask) {
    const std::optional<double> v = FigureOf(line);
    return v ? evaluation::Fmt(*v, mask) : QString();
}

std::optional<double> WorkingPrice(const QString& line) {
    const double price = Val(Shown(line, QStringLiteral("#.00")));
    return evaluation::WorksFromPrice(price) ? std::optional<double>(price) : std::nullopt;
}

QString HoldingsFieldText(const QString& line) {
    const std::optional<double> v = FigureOf(line);
    return v ? evaluation::Fmt(*v / 1000, QStringLiteral("0,.0")) : QString();
}

QString PreciseText(double value, const QString& mask) {
    const QString shown = Format(value, mask);
    if (Val(shown) == value) return shown;
    const QString full = Str(value);
    return full.contains(QLatin1Char('e')) ? shown : full;
}

QString GrowthFieldText(const QString& line) {
    const std::optional<double> v = FigureOf(line);
    return v ? Format(*v * 100, QStringLiteral("-#.00")) : QString();
}

QString FractionText(double percent) {
    // Ten decimals of the fraction: what the figure says, without the binary noise of the
    // division (0.12340000000000001).
    const double f = std::round(percent * 1e8) / 1e10;
    return std::isfinite(f) ? Str(f) : Str(percent / 100);
}

} // namespace entry
