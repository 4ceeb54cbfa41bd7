#include "framework/Letters.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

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

struct Range {
    char32_t first, last;
};

bool inRanges(char32_t u, const Range* begin, const Range* end) {
    const Range* r = std::upper_bound(begin, end, u, [](char32_t c, const Range& x) { return c < x.first; });
    return r != begin && u <= (r - 1)->last;
}

// Characters written on to the letter after them (signs of a number that follows, a reph
// written over the next consonant): the Prepend characters of Unicode's letter rules.
bool isPrepend(char32_t u) {
    if (u < 0x0600) return false;
    if (u < 0x10000)
        return u <= 0x0605 || u == 0x06DD || u == 0x070F || u == 0x0890 || u == 0x0891 || u == 0x08E2 || u == 0x0D4E;
    return u == 0x110BD || u == 0x110CD || u == 0x111C2 || u == 0x111C3 || u == 0x1193F || u == 0x11941 ||
           u == 0x11A3A || (u >= 0x11A84 && u <= 0x11A89) || u == 0x11D46 || u == 0x11F02;
}

// The characters an emoji sequence joins with a joiner (Extended_Pictographic): the emoji
// blocks, and older symbols such as "©", "‼" and "⁉" whatever their category.
constexpr Range kPictographs[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x2388, 0x2388},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},
    {0x25AA, 0x25AB},   {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2605},
    {0x2607, 0x2612},   {0x2614, 0x2685},   {0x2690, 0x2705},   {0x2708, 0x2712},   {0x2714, 0x2714},
    {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},   {0x2733, 0x2734},
    {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2763, 0x2767},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F000, 0x1F0FF}, {0x1F10D, 0x1F10F}, {0x1F12F, 0x1F12F}, {0x1F16C, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1AD, 0x1F1E5}, {0x1F201, 0x1F20F}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F23C, 0x1F23F}, {0x1F249, 0x1F3FA}, {0x1F400, 0x1F53D},
    {0x1F546, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F774, 0x1F77F}, {0x1F7D5, 0x1F7FF}, {0x1F80C, 0x1F80F},
    {0x1F848, 0x1F84F}, {0x1F85A, 0x1F85F}, {0x1F888, 0x1F88F}, {0x1F8AE, 0x1F8FF}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1FAFF}, {0x1FC00, 0x1FFFD}};
bool isPictograph(char32_t u) {
    return u >= 0x00A9 && inRanges(u, std::begin(kPictographs), std::end(kPictographs));
}

// Line ends and other controls stand alone: no mark is written on them, nor are they written
// on to anything. The joiners, the tags of a flag and the signs written on to the letter
// after them are format characters too, but none of these.
bool isControl(char32_t u) {
    switch (QChar::category(u)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    case QChar::Other_Format: return u != 0x200C && u != 0x200D && !(u >= 0xE0020 && u <= 0xE007F) && !isPrepend(u);
    default: return false;
    }
}

// Whether a letter starts at i whatever stands further off: at either end, or between two
// characters neither of which joins the other (a virama or a reph joins the consonant after
// it, two regional indicators make a flag). Letters are found around a place from there, without
// reading the whole text.
bool surelyStarts(QStringView t, qsizetype i) {
    if (i <= 0 || i >= t.size()) return true;
    const QChar a = t[i - 1], b = t[i];
    if ((a.isHighSurrogate() && b.isLowSurrogate()) || (a == QLatin1Char('\r') && b == QLatin1Char('\n'))) return false;
    const char32_t before = codePointAt(t, codePointBefore(t, i)), after = codePointAt(t, i);
    if (joinsBySyllable(before) || isPrepend(before) || (isMark(before) && QChar::combiningClass(before) == 9))
        return false;
    if (joinsBySyllable(after) || extendsLetter(after)) return false;
    return !(isRegionalIndicator(before) && isRegionalIndicator(after));
}

// Characters that Qt's finder reads in the script of the letters around them: those of no
// script of their own (an emoji, a space, a digit) and marks.
bool borrowsScript(QStringView t, qsizetype i) {
    const char32_t u = codePointAt(t, i);
    return QChar::script(u) <= QChar::Script_Common || isMark(u);
}

// The stretch around [from, to] that letters can be found in alone. Qt's finder cuts the
// letters of some scripts (Khmer, Myanmar) by rules of their own, and gives characters that
// borrow a script the one of the letters before them, or at the start of what it reads those
// after them: a stretch that starts with such characters and holds letters of a script is
// read from the letter before them, so that it is cut as the whole text is.
std::pair<qsizetype, qsizetype> stretchAround(QStringView t, qsizetype from, qsizetype to) {
    while (!surelyStarts(t, from)) --from;
    while (!surelyStarts(t, to)) ++to;
    if (from > 0 && borrowsScript(t, from)) {
        bool ownScript = false;
        for (qsizetype i = from; i < to && !ownScript; ++i) ownScript = !t[i].isLowSurrogate() && !borrowsScript(t, i);
        if (ownScript)
            do --from;
            while (from > 0 && (!surelyStarts(t, from) || borrowsScript(t, from)));
    }
    return {from, to};
}

// Whether a letter may end at i. After a letter of an Indic or Thai script Qt's finder cuts
// every UTF-16 unit of the characters that follow it (pairs, marks, emoji, tags, line
// ends, the letter after a reph): such cuts are refused here, so that no letter is ever
// split, and the finder's answer never depends on what stands before the stretch read.
bool mayCut(QStringView t, qsizetype i) {
    if (i <= 0 || i >= t.size()) return true;
    const QChar a = t[i - 1], b = t[i];
    if ((a.isHighSurrogate() && b.isLowSurrogate()) || (a == QLatin1Char('\r') && b == QLatin1Char('\n')))
        return false;
    // Most places, quickly: before a character of the first blocks or an ideograph (none of
    // them is written on another), after one that is not joined to it: neither a joiner nor a
    // sign written on to the next letter (Arabic to Malayalam, or outside the first plane).
    const char16_t u = b.unicode(), v = a.unicode();
    if ((u < 0x0300 || (u >= 0x3400 && u < 0xA000)) && v != 0x200D && !(v >= 0x0600 && v <= 0x0D4E) &&
        !a.isLowSurrogate())
        return true;
    const char32_t next = codePointAt(t, i);
    qsizetype p = codePointBefore(t, i);
    const char32_t prev = codePointAt(t, p);
    if (isPrepend(prev)) return isControl(next);
    if (extendsLetter(next)) return isControl(prev);
    if (prev == 0x200D && isPictograph(next)) {
        // An emoji joined to the emoji before the joiner, marks (not another joiner) between them.
        while (p > 0) {
            const char32_t c = codePointAt(t, p = codePointBefore(t, p));
            if (c == 0x200D || !extendsLetter(c)) break;
        }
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
    pos = qBound<qsizetype>(0, pos, text.size());
    if (pos == text.size()) return pos;
    const auto [s, e] = stretchAround(text, pos, pos + 1);
    return Cuts(text, s, e).after(pos);
}

qsizetype PreviousLetter(QStringView text, qsizetype pos) {
    pos = qBound<qsizetype>(0, pos, text.size());
    if (pos == 0) return 0;
    const auto [s, e] = stretchAround(text, pos - 1, pos);
    return Cuts(text, s, e).before(pos);
}

qsizetype LettersEnd(QStringView text, qsizetype count) {
    if (count <= 0) return 0;
    count = qMin(count, text.size());   // no text holds more letters than units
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
    count = qMin(count, end);
    // Only the stretch before end is read, as LettersEnd reads the start. Its start is found
    // from all of it: characters that borrow a script there take the one of letters later on.
    for (qsizetype span = count * 4 + 16;; span *= 2) {
        const qsizetype start = span >= end ? 0 : stretchAround(text, end - span, end).first;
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
