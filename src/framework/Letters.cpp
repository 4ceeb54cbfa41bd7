#include "framework/Letters.h"

#include <QTextBoundaryFinder>

namespace {

char32_t codePointAt(QStringView t, qsizetype i) {
    if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(t[i], t[i + 1]);
    return t[i].unicode();
}

// The start of the character that ends at i.
qsizetype codePointBefore(QStringView t, qsizetype i) {
    return i >= 2 && t[i - 1].isLowSurrogate() && t[i - 2].isHighSurrogate() ? i - 2 : i - 1;
}

bool isMark(char32_t u) {
    const QChar::Category c = QChar::category(u);
    return c == QChar::Mark_NonSpacing || c == QChar::Mark_SpacingCombining || c == QChar::Mark_Enclosing;
}

// A character that is always written on the one before it: marks, the joiners, the
// half-width voiced sound marks, skin tones and tags.
bool extendsLetter(char32_t u) {
    return isMark(u) || u == 0x200C || u == 0x200D || u == 0xFF9E || u == 0xFF9F || (u >= 0x1F3FB && u <= 0x1F3FF) ||
           (u >= 0xE0020 && u <= 0xE007F);
}

// Characters that join others into one letter by rules of their own: format characters and
// lone halves of a pair, Hangul jamo, the spacing vowels of Thai and Lao.
bool joinsBySyllable(char32_t u) {
    const QChar::Category c = QChar::category(u);
    return c == QChar::Other_Format || c == QChar::Other_Surrogate || (u >= 0x1100 && u <= 0x11FF) ||
           (u >= 0xA960 && u <= 0xA97F) || (u >= 0xD7B0 && u <= 0xD7FF) || u == 0x0E33 || u == 0x0EB3;
}

bool isRegionalIndicator(char32_t u) { return u >= 0x1F1E6 && u <= 0x1F1FF; }
bool isPictograph(char32_t u) { return QChar::category(u) == QChar::Symbol_Other || (u >= 0x1F000 && u <= 0x1FAFF); }

// Line ends and other controls take no mark: one after them stands alone. Tags are format
// characters too, but the ones of a flag are written on each other.
bool takesNoMark(char32_t u) {
    switch (QChar::category(u)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    case QChar::Other_Format: return u != 0x200C && u != 0x200D && !(u >= 0xE0020 && u <= 0xE007F);
    default: return false;
    }
}

// Whether a letter starts at i whatever stands further off: at either end, or between two
// characters neither of which joins the other (a virama joins the consonant after it, two
// regional indicators make a flag). Letters are found around a place from there, without
// reading the whole text.
bool surelyStarts(QStringView t, qsizetype i) {
    if (i <= 0 || i >= t.size()) return true;
    const QChar a = t[i - 1], b = t[i];
    if ((a.isHighSurrogate() && b.isLowSurrogate()) || (a == QLatin1Char('\r') && b == QLatin1Char('\n'))) return false;
    const char32_t before = codePointAt(t, codePointBefore(t, i)), after = codePointAt(t, i);
    if (joinsBySyllable(before) || (isMark(before) && QChar::combiningClass(before) == 9)) return false;
    if (joinsBySyllable(after) || extendsLetter(after)) return false;
    return !(isRegionalIndicator(before) && isRegionalIndicator(after));
}

// The stretch around [from, to] that letters can be found in alone.
std::pair<qsizetype, qsizetype> stretchAround(QStringView t, qsizetype from, qsizetype to) {
    while (!surelyStarts(t, from)) --from;
    while (!surelyStarts(t, to)) ++to;
    return {from, to};
}

// Whether a letter may end at i. After a letter of an Indic or Thai script Qt's finder cuts
// every UTF-16 unit of the characters that follow it (pairs, marks, emoji, tags, line
// ends): such cuts are refused here, so that no letter is ever split.
bool mayCut(QStringView t, qsizetype i) {
    if (i <= 0 || i >= t.size()) return true;
    const QChar a = t[i - 1], b = t[i];
    if ((a.isHighSurrogate() && b.isLowSurrogate()) || (a == QLatin1Char('\r') && b == QLatin1Char('\n')))
        return false;
    // Most places, quickly: before a character of the first blocks or an ideograph (none of
    // them is written on another), unless an emoji is joined to the one before.
    const char16_t u = b.unicode();
    if ((u < 0x0300 || (u >= 0x3400 && u < 0xA000)) && a.unicode() != 0x200D) return true;
    const char32_t next = codePointAt(t, i);
    qsizetype p = codePointBefore(t, i);
    const char32_t prev = codePointAt(t, p);
    if (extendsLetter(next)) return takesNoMark(prev);
    if (prev == 0x200D && isPictograph(next)) {
        // An emoji joined to the emoji before the joiner, marks between them.
        while (p > 0 && extendsLetter(codePointAt(t, p = codePointBefore(t, p)))) {}
        return !isPictograph(codePointAt(t, p));
    }
    return true;
}

// Whether i falls between two regional indicators.
bool withinIndicators(QStringView t, qsizetype i) {
    return i >= 2 && i + 1 < t.size() && t[i].unicode() == 0xD83C && t[i - 2].unicode() == 0xD83C &&
           isRegionalIndicator(codePointAt(t, i)) && isRegionalIndicator(codePointAt(t, i - 2));
}

// The places in a stretch of the text, [from, to], where one letter ends and the next
// starts: those of Qt's finder that mayCut allows, and between regional indicators after
// every second one of their run, wherever the finder puts them (after an emoji it pairs
// them one late).
class Cuts {
public:
    Cuts(QStringView t, qsizetype from, qsizetype to)
        : m_t(t), m_from(from), m_to(to), m_finder(QTextBoundaryFinder::Grapheme, t.mid(from, to - from)) {}

    bool at(qsizetype i) {
        if (i <= m_from || i >= m_to) return true;
        if (withinIndicators(m_t, i)) {
            // A run is measured once, not again for every flag in it.
            if (i < m_runFrom || i > m_runTo) {
                for (m_runFrom = i - 2; withinIndicators(m_t, m_runFrom);) m_runFrom -= 2;
                for (m_runTo = i + 2; withinIndicators(m_t, m_runTo);) m_runTo += 2;
            }
            return (i - m_runFrom) % 4 == 0;
        }
        m_finder.setPosition(i - m_from);
        return m_finder.isAtBoundary() && mayCut(m_t, i);
    }
    // The first place after i, to at the latest.
    qsizetype after(qsizetype i) {
        do ++i;
        while (i < m_to && !at(i));
        return qMin(i, m_to);
    }
    // The last place before i, from at the earliest.
    qsizetype before(qsizetype i) {
        do --i;
        while (i > m_from && !at(i));
        return qMax(i, m_from);
    }

private:
    QStringView m_t;
    qsizetype m_from, m_to, m_runFrom = -1, m_runTo = -1;
    QTextBoundaryFinder m_finder;
};

}  // namespace

qsizetype LetterStart(QStringView text, qsizetype pos) {
    pos = qBound<qsizetype>(0, pos, text.size());
    if (surelyStarts(text, pos)) return pos;
    const auto [s, e] = stretchAround(text, pos, pos);
    Cuts cuts(text, s, e);
    return cuts.at(pos) ? pos : cuts.before(pos);
}

qsizetype NextLetter(QStringView text, qsizetype pos) {
    if (pos >= text.size()) return text.size();
    pos = qMax<qsizetype>(0, pos);
    const auto [s, e] = stretchAround(text, pos, pos + 1);
    return Cuts(text, s, e).after(pos);
}

qsizetype PreviousLetter(QStringView text, qsizetype pos) {
    if (pos <= 0) return 0;
    pos = qMin(pos, text.size());
    const auto [s, e] = stretchAround(text, pos - 1, pos);
    return Cuts(text, s, e).before(pos);
}

qsizetype LettersEnd(QStringView text, qsizetype count) {
    if (count <= 0) return 0;
    // Only the start of the text is read: a stretch wide enough for `count` letters of a few
    // units each, wider when they are not.
    for (qsizetype span = count * 4 + 16;; span *= 2) {
        const qsizetype end = span >= text.size() ? text.size() : stretchAround(text, span, span).second;
        Cuts cuts(text, 0, end);
        qsizetype n = 0;
        for (qsizetype at = 0; at < end;) {
            at = cuts.after(at);
            if (++n == count) return at;
        }
        if (end == text.size()) return text.size();
    }
}

qsizetype LettersBefore(QStringView text, qsizetype end, qsizetype count) {
    end = qBound<qsizetype>(0, end, text.size());
    if (count <= 0) return end;
    // Only the stretch before end is read, as LettersEnd reads the start.
    for (qsizetype span = count * 4 + 16;; span *= 2) {
        const qsizetype start = span >= end ? 0 : stretchAround(text, end - span, end - span).first;
        Cuts cuts(text, start, end);
        qsizetype n = 0;
        for (qsizetype at = end; at > start;) {
            at = cuts.before(at);
            if (++n == count) return at;
        }
        if (start == 0) return 0;
    }
}

QList<qsizetype> LetterBoundaries(QStringView text) {
    QList<qsizetype> out{0};
    Cuts cuts(text, 0, text.size());
    for (qsizetype at = 0; at < text.size();) out << (at = cuts.after(at));
    return out;
}

QString LeftLetters(const QString& text, qsizetype pos) { return text.left(LetterStart(text, pos)); }
