#include "framework/Letters.h"

#include <QTextBoundaryFinder>

namespace {

// A character that may belong to one letter with the one before or after it: marks,
// joiners and other format characters, the halves of a pair, Hangul jamo, and the spacing
// vowels of Thai and Lao.
bool mayJoin(QChar c) {
    const char16_t u = c.unicode();
    if (c.isSurrogate() || (u >= 0x1100 && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97F) ||
        (u >= 0xD7B0 && u <= 0xD7FF) || u == 0x0E33 || u == 0x0EB3)
        return true;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: return true;
    default: return false;
    }
}

// Whether a letter starts at i whatever stands further off: at either end, or between two
// characters that join nothing (a line feed after a carriage return excepted). Letters are
// found around a place from there, without reading the whole text.
bool surelyStarts(QStringView t, qsizetype i) {
    if (i <= 0 || i >= t.size()) return true;
    const QChar a = t[i - 1], b = t[i];
    if (a == QLatin1Char('\r') && b == QLatin1Char('\n')) return false;
    return !mayJoin(a) && !mayJoin(b);
}

// The stretch around [from, to] that letters can be found in alone.
std::pair<qsizetype, qsizetype> stretchAround(QStringView t, qsizetype from, qsizetype to) {
    while (!surelyStarts(t, from)) --from;
    while (!surelyStarts(t, to)) ++to;
    return {from, to};
}

}  // namespace

qsizetype LetterStart(QStringView text, qsizetype pos) {
    pos = qBound<qsizetype>(0, pos, text.size());
    if (surelyStarts(text, pos)) return pos;
    const auto [s, e] = stretchAround(text, pos, pos);
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.mid(s, e - s));
    f.setPosition(pos - s);
    if (f.isAtBoundary()) return pos;
    return s + f.toPreviousBoundary();
}

qsizetype NextLetter(QStringView text, qsizetype pos) {
    if (pos >= text.size()) return text.size();
    pos = qMax<qsizetype>(0, pos);
    const auto [s, e] = stretchAround(text, pos, pos + 1);
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.mid(s, e - s));
    f.setPosition(pos - s);
    return s + f.toNextBoundary();
}

qsizetype PreviousLetter(QStringView text, qsizetype pos) {
    if (pos <= 0) return 0;
    pos = qMin(pos, text.size());
    const auto [s, e] = stretchAround(text, pos - 1, pos);
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.mid(s, e - s));
    f.setPosition(pos - s);
    return s + f.toPreviousBoundary();
}

qsizetype LettersEnd(QStringView text, qsizetype count) {
    if (count <= 0) return 0;
    // Only the start of the text is read: a stretch wide enough for `count` letters of a few
    // units each, wider when they are not.
    for (qsizetype span = count * 4 + 16;; span *= 2) {
        const qsizetype end = span >= text.size() ? text.size() : stretchAround(text, span, span).second;
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.first(end));
        qsizetype n = 0;
        for (qsizetype at = f.toNextBoundary(); at > 0; at = f.toNextBoundary())
            if (++n == count) return at;
        if (end == text.size()) return text.size();
    }
}

QList<qsizetype> LetterBoundaries(QStringView text) {
    QList<qsizetype> out{0};
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = f.toNextBoundary(); at > 0; at = f.toNextBoundary()) out << at;
    if (out.back() != text.size()) out << text.size();
    return out;
}

QString LeftLetters(const QString& text, qsizetype pos) { return text.left(LetterStart(text, pos)); }
