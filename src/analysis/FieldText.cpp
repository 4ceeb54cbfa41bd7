// The texts of the field entries that need no window: what a field shows of its line, and
// what it refuses. The grids, lists and prints read lines through these too, so they are
// kept apart from the fields' widgets.
#include "analysis/FieldEntry.h"

#include "evaluation/EvalCommon.h"
#include "framework/Values.h"

#include <cmath>

namespace entry {

namespace {
// A year as it is written: digits alone, blanks aside; none for any other text.
std::optional<QString> yearDigits(const QString& typed) {
    const QString digits = WithoutBlanks(typed);
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return digits;
}
// The years a year in digits would give its column, first to last; none where they are too
// many digits to count.
std::optional<std::pair<qint64, qint64>> yearsMade(const QString& digits, const FigureRule& rule) {
    if (digits.size() > 15) return std::nullopt;
    const qint64 year = digits.toLongLong();
    return std::pair{year - rule.yearsBefore, year + rule.yearsAfter};
}
// Every year a study shows and prints is of four digits.
constexpr qint64 kFirstYear = 1000, kLastYear = 9999;
bool fourDigitYears(const QString& digits, const FigureRule& rule) {
    const auto years = yearsMade(digits, rule);
    return years && years->first >= kFirstYear && years->second <= kLastYear;
}
// The year's digits without leading zeros, where it and every year it sets are of four digits.
std::optional<QString> yearText(const QString& typed, const FigureRule& rule) {
    const std::optional<QString> digits = yearDigits(typed);
    if (!digits || !fourDigitYears(*digits, rule)) return std::nullopt;
    return QString::number(digits->toInt());
}
} // namespace

std::optional<QString> TypedText(const QString& typed, const FigureRule& rule) {
    return rule.kind == Kind::Year ? yearText(typed, rule) : WholeFigure(typed, rule.As());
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
    if (rule.kind == Kind::Year) {
        if (blank) return {};
        const std::optional<QString> digits = yearDigits(typed);
        if (!digits) return refused(QStringLiteral(" must be a year in digits"));
        if (fourDigitYears(*digits, rule)) return {};
        // "19" is a year in digits, out of range: the user hears the range every year must be
        // in, and which years the typed one would have made.
        const bool sets = rule.yearsBefore + rule.yearsAfter > 0;
        QString why = (sets ? QStringLiteral(" must be a year that keeps every year it sets from %1 to %2")
                            : QStringLiteral(" must be a year from %1 to %2"))
                          .arg(kFirstYear)
                          .arg(kLastYear);
        if (const auto years = yearsMade(*digits, rule); years && sets)
            why += QStringLiteral(" (it would make the years %1 to %2)").arg(years->first).arg(years->second);
        return refused(why);
    }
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
