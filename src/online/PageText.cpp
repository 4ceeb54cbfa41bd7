/*
 * Gives the page readers their basic text tools. Positions found by Find are passed to Take, From
 * and Before, which shift them to the string's zero-based index. Field and HasField walk
 * separators with Find, and IsNumber decides whether the text cut out is a figure. FigureText goes
 * the other way, from a computed value to text, and checks its own result with IsNumber.
 */
#include "online/PageText.h"

#include "framework/Letters.h"
#include "framework/Values.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace online::page {

int Find(const QString& text, const QString& marker, int from) {
    // An empty marker counts as not found, so Field with an empty separator gives the whole text
    // for field 1 and nothing beyond it.
    if (marker.isEmpty()) return 0;
    const qsizetype i = text.indexOf(marker, qMax(0, from - 1), Qt::CaseInsensitive);
    return i < 0 ? 0 : int(i) + 1;
}

bool Has(const QString& text, const QString& marker) { return Find(text, marker) > 0; }

QString Take(const QString& text, int pos, int n) {
    if (n <= 0) return {};
    return text.mid(qMax(0, pos - 1), n);
}

QString TakeLetters(const QString& text, int pos, int n) {
    const qsizetype from = qMax(0, pos - 1);
    return Take(text, pos, int(LetterStart(text, from + qMax(0, n)) - from));
}

QString From(const QString& text, int pos) { return text.mid(qMax(0, pos - 1)); }

QString Before(const QString& text, const QString& marker) {
    const int p = Find(text, marker);
    return p == 0 ? text : text.left(p - 1);
}

QString Remove(QString text, const QString& what) { return text.remove(what, Qt::CaseInsensitive); }

QString Replace(QString text, const QString& what, const QString& with) {
    return text.replace(what, with, Qt::CaseInsensitive);
}

// Field("a*b*c", "*", 2) passes the star at 2, starts at 3, meets the next star at 4 and returns
// "b".
QString Field(const QString& text, const QString& sep, int k) {
    if (k < 1) return {};
    int start = 1;
    for (int i = 1; i < k; ++i) {
        const int p = Find(text, sep, start);
        if (p == 0) return {};
        start = p + int(sep.size());
    }
    const int end = Find(text, sep, start);
    return end == 0 ? From(text, start) : text.mid(start - 1, end - start);
}

// Field returns an empty text both for an empty cell and for one past the end; this tells the two
// apart.
bool HasField(const QString& text, const QString& sep, int k) {
    int start = 1;
    for (int i = 1; i < k; ++i) {
        const int p = Find(text, sep, start);
        if (p == 0) return false;
        start = p + int(sep.size());
    }
    return k >= 1;
}

QString Squeeze(QString text) {
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

bool IsNumber(const QString& text) {
    // Both the whole part and the decimals are optional here, hence the separate test for a digit.
    // "1,234.5" and ".5" pass; "1,23" and "5." do not.
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d+)?$"));
    const QString t = WithoutBlanks(text);
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String("-") || t == QLatin1String("+")) return false;
    // Digits beyond what a figure can hold (read as 0): no figure either.
    return re.match(t).hasMatch() && std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }) &&
           !ValOverflows(t);
}

std::optional<QString> FigureText(double value, const QString& mask) {
    // Beyond this Str turns to exponent form, which no reader of a line takes for a figure.
    constexpr double kLargest = 1e21;
    if (!std::isfinite(value) || std::fabs(value) >= kLargest) return std::nullopt;
    const QString text = mask.isEmpty() ? Str(value) : Format(value, mask);
    if (!IsNumber(text)) return std::nullopt;
    return text;
}

bool IsFigure(const QString& text) { return IsNumber(text) || WithoutBlanks(text).compare(QLatin1String("NA"), Qt::CaseInsensitive) == 0; }

}
