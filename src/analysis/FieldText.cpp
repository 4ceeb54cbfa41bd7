// The texts of the field entries that need no window: what a field shows of its line, and
// what it refuses. The grids, lists and prints read lines through these too, so they are
// kept apart from the fields' widgets.
#include "analysis/FieldEntry.h"

#include "evaluation/EvalCommon.h"
#include "framework/Values.h"

#include <cmath>

namespace entry {

namespace {
// A year as it is written: digits alone, blanks aside, from 1 to 9999; its digits without
// leading zeros.
std::optional<QString> yearText(const QString& typed) {
    const QString digits = WithoutBlanks(typed);
    if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int year = digits.toInt();
    return year >= 1 && year <= 9999 ? std::optional<QString>(QString::number(year)) : std::nullopt;
}
} // namespace

std::optional<QString> TypedText(const QString& typed, const FigureRule& rule) {
    return rule.kind == Kind::Year ? yearText(typed) : WholeFigure(typed, rule.As());
}

double TypedValue(const QString& typed, const FigureRule& rule) {
    const std::optional<QString> plain = TypedText(typed, rule);
    return plain ? Val(*plain) : 0;
}

QString FigureRefusal(const QString& typed, const QString& name, const FigureRule& rule) {
    if (!rule.TakesFigure()) return {};
    const auto refused = [&](const QString& why) {
        return name + why + QStringLiteral(": \"") + BoundedText(typed, 40) + QStringLiteral("\" was not taken.");
    };
    const bool blank = WithoutBlanks(typed).isEmpty();
    // A split of no shares, or of 0, is no split.
    const QString noShares = QStringLiteral(" must be more than 0");
    if (rule.kind == Kind::Year)
        return blank || yearText(typed) ? QString() : refused(QStringLiteral(" must be a year in digits"));
    if (ValOverflows(typed)) return refused(QStringLiteral(" cannot be so large"));
    if (const std::optional<double> v = TypedFigure(typed, rule.As())) {
        if (*v < 0 && !rule.Signed()) return refused(QStringLiteral(" cannot be negative"));
        return rule.kind == Kind::SplitCount && *v == 0 ? refused(noShares) : QString();
    }
    if (blank) return rule.kind == Kind::SplitCount ? refused(noShares) : QString();
    // A word is kept where the line keeps the text as typed, as long as no reader of the
    // line would take it for a figure ("12abc" would be 12).
    if (rule.wordKept && !HasFigure(typed)) return {};
    return refused(QStringLiteral(" must be a number"));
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
