#include "framework/Values.h"

#include "framework/Letters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// A non-negative decimal number as significant digits and the place of the point:
// value = 0.d1d2d3... x 10^point.
struct Decimal {
    std::string digits;
    int point = 0;
};

// Fifteen significant digits: enough for every double a user typed or a computation
// meant, and it rounds 0.15 or 2.675 the way a person expects (up), not by their
// binary neighbours just below.
Decimal toDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0 || !std::isfinite(magnitude)) return d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    int exp = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp);
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') d.digits += s[i];
    d.point = exp + 1;
    return d;
}

// Rounds half away from zero (the magnitude half up) to `decimals` places, and splits
// into integer digits (no leading zeros, "" for zero) and exactly `decimals` fraction digits.
void roundSplit(const Decimal& in, int decimals, std::string& intPart, std::string& fracPart) {
    std::string digits = in.digits;
    int point = in.point;
    const int keep = point + decimals;
    if (keep < 0 || digits.empty()) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') { digits[i] = '0'; --i; }
            if (i >= 0) {
                ++digits[i];
            } else {
                digits = "1" + digits;
                ++point;
            }
        }
    }
    intPart.clear();
    fracPart.clear();
    for (int i = 0; i < point; ++i)
        intPart += i < static_cast<int>(digits.size()) ? digits[i] : '0';
    for (int i = point; i < point + decimals; ++i)
        fracPart += (i >= 0 && i < static_cast<int>(digits.size())) ? digits[i] : '0';
    const auto nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

std::string group(const std::string& s) {
    std::string out;
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return out;
}

// One section of a mask applied to the magnitude of a value.
QString formatSection(double magnitude, bool negative, const QString& mask) {
    const int pointAt = mask.indexOf('.');
    int minInt = 0, minDec = 0, maxDec = 0;
    bool grouping = false, percent = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        const bool afterPoint = pointAt >= 0 && i > pointAt;
        if (c == ',') grouping = true;
        else if (c == '%') percent = true;
        else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++maxDec;
                if (c == '0') minDec = maxDec;   // a "0" fixes every place up to it
            } else {
                if (c == '0') ++minInt;
            }
        }
    }
    if (percent) magnitude *= 100;
    // A value near the top of the double range overflows when taken as a percentage.
    if (!std::isfinite(magnitude)) return QStringLiteral("NMF");

    std::string intPart, fracPart;
    roundSplit(toDecimal(magnitude), maxDec, intPart, fracPart);
    while (static_cast<int>(fracPart.size()) > minDec && fracPart.back() == '0') fracPart.pop_back();
    if (intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos)
        negative = false;   // no "-0" or "-.00"
    if (static_cast<int>(intPart.size()) < minInt)
        intPart = std::string(minInt - intPart.size(), '0') + intPart;
    // Something must show: a value rounding to nothing under "#" or "-#.##" is "0".
    if (intPart.empty() && fracPart.empty()) intPart.push_back('0');
    if (grouping) intPart = group(intPart);

    const QString intText = QString::fromStdString(intPart);
    const QString fracText = QString::fromStdString(fracPart);
    QString out;
    bool intDone = false, fracDone = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        const bool afterPoint = pointAt >= 0 && i > pointAt;
        if (c == '-') {
            if (negative) out += '-';
        } else if (i == pointAt) {
            if (!intDone) { out += intText; intDone = true; }
            // "-#.##" writes 2 as "2", not "2."; a mask with no decimal places ("0.") keeps its point.
            if (!fracText.isEmpty() || maxDec == 0) out += '.';
        } else if (c == '0' || c == '#' || c == ',') {
            if (afterPoint) {
                if (c != ',' && !fracDone) { out += fracText; fracDone = true; }
            } else if (!intDone) {
                out += intText;
                intDone = true;
            }
        } else {
            out += c;   // "%" and literal characters stand where they are
        }
    }
    return out;
}

struct Clock {
    QElapsedTimer t;
    Clock() { t.start(); }
};
Clock& startClock() {
    static Clock c;
    return c;
}
// Starts the clock when the program loads rather than at the first call.
const bool clockStarted = (startClock(), true);

}  // namespace

QString Format(double value, const QString& mask) {
    if (!std::isfinite(value)) return QStringLiteral("NMF");
    if (mask.isEmpty()) return Str(value);
    // Most masks have one section: no list to build for them (figures are formatted by the
    // ten thousand when a table of many stocks fills).
    if (!mask.contains(QLatin1Char(';'))) return formatSection(std::fabs(value), value < 0, mask);
    const QStringList sections = mask.split(';');
    if (sections.size() >= 3 && value == 0) return formatSection(0, false, sections[2]);
    if (sections.size() >= 2 && value < 0) return formatSection(-value, true, sections[1]);
    return formatSection(std::fabs(value), value < 0, sections[0]);
}

namespace {

// One reading of a text: the figure at its start (Val), whether it holds one (HasFigure),
// and whether its number is too large for any figure (ValOverflows). The three are one
// pass: a table of many stocks asks two of them of each of its figures.
struct Reading {
    double value = 0;
    bool figure = false;
    bool tooLarge = false;
    int end = 0;   // where the number stops (0 where there is none)
};

Reading readNumber(const QString& text) {
    Reading out;
    const QString& s = text;
    const int n = s.size();
    int i = 0;
    while (i < n && IsBlank(s[i])) ++i;
    // The number is gathered on the stack and read without a detour through a string on
    // the heap: a table of many stocks reads figures by the hundred thousand.
    QVarLengthArray<char, 64> num;
    auto append = [&](int from, int to) {
        for (int k = from; k < to; ++k) num.append(char(s[k].unicode()));
    };
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    auto isDigit = [&](int k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    int intDigits = 0;
    const int intStart = i;
    while (isDigit(i)) { ++i; ++intDigits; }
    append(intStart, i);
    // Thousands separators only between proper groups: "1,234,567" but not "12/3,4".
    if (intDigits >= 1 && intDigits <= 3 && s[intStart] != '0') {
        while (i < n && s[i] == ',' && isDigit(i + 1) && isDigit(i + 2) && isDigit(i + 3) && !isDigit(i + 4)) {
            append(i + 1, i + 4);
            intDigits += 3;
            i += 4;
        }
    }
    int fracDigits = 0;
    if (i < n && s[i] == '.') {
        int k = i + 1;
        while (isDigit(k)) ++k;
        fracDigits = k - (i + 1);
        if (fracDigits > 0 || intDigits > 0) {
            append(i, k);   // the point and its digits
            i = k;
        }
    }
    if (intDigits == 0 && fracDigits == 0) return out;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        int k = i + 1;
        if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
        if (isDigit(k)) {
            while (isDigit(k)) ++k;
            num.append('e');
            append(i + 1, k);
            i = k;
        }
    }
    out.end = i;
    // Correctly rounded, as the locale-free conversion was: too large a number (which would
    // be infinite) or one too small to be told from 0 reads as 0.
    double v = 0;
    const auto r = std::from_chars(num.constData(), num.constData() + num.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range either way: the place of the first significant digit and the exponent
        // say which way (only the error path pays for this).
        int magnitude = 0;
        bool found = false;
        int digitsSeen = 0;
        for (const char c : num) {
            if (c == '.' || c == 'e') break;
            if (!found && c != '0') {
                found = true;
                magnitude = intDigits - digitsSeen - 1;
            }
            ++digitsSeen;
        }
        if (!found) {
            const char* point = std::find(num.cbegin(), num.cend(), '.');
            for (const char* c = point == num.cend() ? point : point + 1; c != num.cend() && *c != 'e'; ++c)
                if (*c != '0') {
                    magnitude = -int(c - point);
                    found = true;
                    break;
                }
        }
        long exponent = 0;
        if (const char* e = std::find(num.cbegin(), num.cend(), 'e'); e != num.cend()) {
            const char* c = e + 1;
            const bool down = c != num.cend() && *c == '-';
            if (c != num.cend() && (*c == '-' || *c == '+')) ++c;
            for (; c != num.cend(); ++c) exponent = std::min(exponent * 10 + (*c - '0'), 1000000L);
            if (down) exponent = -exponent;
        }
        out.tooLarge = found && magnitude + exponent > 0;
    }
    // A number no double holds ("1e400") is none; one too small to tell from 0 is a 0.
    out.figure = !out.tooLarge;
    if (r.ec != std::errc() || r.ptr != num.constData() + num.size() || !std::isfinite(v)) return out;
    out.value = negative ? -v : v;
    return out;
}

}  // namespace

QString WithoutBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && IsBlank(text[from])) ++from;
    while (to > from && IsBlank(text[to - 1])) --to;
    return from == 0 && to == text.size() ? text : text.sliced(from, to - from);
}

double Val(const QString& text) { return readNumber(text).value; }

bool ValOverflows(const QString& text) { return readNumber(text).tooLarge; }

bool HasFigure(const QString& text) { return readNumber(text).figure; }

std::optional<double> FigureOf(const QString& text) {
    const Reading r = readNumber(text);
    return r.figure ? std::optional<double>(r.value) : std::nullopt;
}

QString HeldFigure(const QString& text) { return HasFigure(text) ? WithoutBlanks(text) : QString(); }

std::optional<QString> WholeFigure(const QString& text, TypedAs as) {
    const Reading r = readNumber(text);
    if (!r.figure) return std::nullopt;
    int k = r.end;
    while (k < text.size() && IsBlank(text[k])) ++k;
    if (as == TypedAs::Percentage && k < text.size() && text[k] == QLatin1Char('%'))
        for (++k; k < text.size() && IsBlank(text[k]);) ++k;
    if (k < text.size()) return std::nullopt;
    int from = 0;
    while (IsBlank(text[from])) ++from;
    const QStringView number = QStringView(text).sliced(from, r.end - from);
    if (number.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return std::nullopt;
    // The plain digits: no "+", no separators, no leading zeros, and a point only before
    // decimals ("+012.50" is "12.50", "1,000" "1000", ".5" "0.5", "5." "5", "-0" "0").
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    QString digits;
    for (const QChar c : number.first(point < 0 ? number.size() : point))
        if (c.isDigit() && !(digits.isEmpty() && c == QLatin1Char('0'))) digits += c;
    QString plain = number.startsWith(QLatin1Char('-')) && r.value != 0 ? QStringLiteral("-") : QString();
    plain += digits.isEmpty() ? QStringLiteral("0") : digits;
    if (point >= 0 && point + 1 < number.size()) plain += number.sliced(point);
    return plain;
}

std::optional<double> TypedFigure(const QString& text, TypedAs as) {
    const std::optional<QString> plain = WholeFigure(text, as);
    return plain ? std::optional<double>(Val(*plain)) : std::nullopt;
}

bool HasTypedFigure(const QString& text, TypedAs as) { return WholeFigure(text, as).has_value(); }

double TypedVal(const QString& text, TypedAs as) { return TypedFigure(text, as).value_or(0); }

int ValInt(const QString& text) {
    const double v = std::trunc(Val(text));
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

namespace {
bool withinDateBound(double v) { return std::fabs(v) <= 1e6; }   // false for NaN too
}

double ValDatePart(const QString& text) {
    const double v = Val(text);
    return withinDateBound(v) ? v : 0;
}

bool HasDatePart(const QString& text) {
    const Reading r = readNumber(text);
    return r.figure && withinDateBound(r.value);
}

QString Str(double value) {
    if (!std::isfinite(value)) return QStringLiteral("NMF");
    if (value == 0) return QStringLiteral("0");
    char buf[400];
    const double a = std::fabs(value);
    const auto fmt = (a >= 1e-6 && a < 1e21) ? std::chars_format::fixed : std::chars_format::general;
    auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

QString EndOfLine() { return QStringLiteral("\n"); }

qint64 Ticks() { return startClock().t.elapsed() * 60 / 1000; }
qint64 Microseconds() { return startClock().t.nsecsElapsed() / 1000; }

QString DateMDY(const QDate& d) {
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

QString DateMMDDYYYY(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString ShortDate(const QDate& d) { return d.toString(QStringLiteral("M/d/yy")); }

QString SQLDate(const QDate& d) {
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (!d.isValid() || y < 1 || y > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Written digit by digit: the library's lists key every date of every row by it.
    QString out(10, QLatin1Char('-'));
    QChar* p = out.data();
    auto put = [p](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) p[at + i] = QLatin1Char(char('0' + value % 10));
    };
    put(0, y, 4);
    put(5, m, 2);
    put(8, day, 2);
    return out;
}

QDate ParseDate(const QString& text) {
    const QString trimmed = WithoutBlanks(text);
    const QStringView t(trimmed);
    auto allDigits = [](QStringView s) {
        if (s.isEmpty()) return false;
        for (QChar c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    // Three numbers parted by "/" or by "-": year first when the first is four digits long,
    // month/day/year otherwise. Read in place: the library's lists read every date of every
    // row.
    for (const QChar sep : {QLatin1Char('/'), QLatin1Char('-')}) {
        const qsizetype a = t.indexOf(sep), b = a < 0 ? -1 : t.indexOf(sep, a + 1);
        if (b < 0 || t.indexOf(sep, b + 1) >= 0) continue;
        const QStringView f[3] = {t.first(a), t.sliced(a + 1, b - a - 1), t.sliced(b + 1)};
        for (const QStringView p : f)
            if (!allDigits(p) || p.size() > 4) return {};
        if (f[0].size() == 4) {
            if (f[1].size() > 2 || f[2].size() > 2) return {};
            return QDate(f[0].toInt(), f[1].toInt(), f[2].toInt());
        }
        if (f[0].size() > 2 || f[1].size() > 2 || (sep == QLatin1Char('-') && f[2].size() != 4)) return {};
        int y = f[2].toInt();
        if (f[2].size() <= 2) y += y < 50 ? 2000 : 1900;
        return QDate(y, f[0].toInt(), f[1].toInt());
    }
    if (t.size() == 8 && allDigits(t))
        return QDate(t.first(4).toInt(), t.sliced(4, 2).toInt(), t.sliced(6, 2).toInt());
    return {};
}

std::optional<std::array<QString, 3>> DateFields(const QString& text) {
    const qsizetype a = text.indexOf(QLatin1Char('/'));
    const qsizetype b = a < 0 ? -1 : text.indexOf(QLatin1Char('/'), a + 1);
    if (b < 0) return std::nullopt;
    const qsizetype c = text.indexOf(QLatin1Char('/'), b + 1);
    std::array<QString, 3> f{text.first(a), text.sliced(a + 1, b - a - 1),
                             c < 0 ? text.sliced(b + 1) : text.sliced(b + 1, c - b - 1)};
    for (const QString& part : f)
        if (!HasFigure(part)) return std::nullopt;
    return f;
}

QString SlashedDate(const QString& text) {
    if (!text.contains(QLatin1Char('-'))) return text;
    QString slashed = text;
    slashed.replace(QLatin1Char('-'), QLatin1Char('/'));
    return DateFields(slashed) ? slashed : text;
}

qsizetype LeadingDateEnd(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsBlank(text[i])) ++i;
    auto digitsFrom = [&](qsizetype k) {
        while (k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9')) ++k;
        return k;
    };
    qsizetype end = digitsFrom(i);
    if (end == i) return 0;
    for (int group = 0; group < 2 && end + 1 < n && text[end] == QLatin1Char('/'); ++group) {
        const qsizetype next = digitsFrom(end + 1);
        if (next == end + 1) break;
        end = next;
    }
    return end;
}

QString EncodeBase64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

QString DecodeBase64(const QString& text) {
    auto r = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return {};
    return QString::fromUtf8(*r);
}

QString DoubleQuotes(const QString& text) {
    QString s = text;
    return s.replace(QStringLiteral("'"), QStringLiteral("''"));
}

QString UndoubleQuotes(const QString& text) {
    QString s = text;
    return s.replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString BoundedText(const QString& text, int maxChars) {
    if (text.size() <= maxChars)
        return text;
    return LeftLetters(text, qMax(0, maxChars)) + QChar(0x2026);
}
