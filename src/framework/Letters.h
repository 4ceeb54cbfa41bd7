#pragma once
// Letters as a reader counts them: a character with the marks written on it, a pair of
// UTF-16 units outside the Basic Multilingual Plane, an emoji with its modifiers, a flag (a
// pair of regional indicators, or a black flag with its tags), a sign written on to the
// letter after it (a reph, the sign of a number). A text is cut, counted and
// stepped through only between letters, so that no shortened text shows half of one.
// A place before the text is taken as its start, one after it as its end.

#include <QList>
#include <QString>
#include <QStringView>

// The start of the letter that pos falls in: pos itself where a letter starts, else the
// start of the letter it cuts (0 to text.size()).
qsizetype LetterStart(QStringView text, qsizetype pos);
// The end of the letter that starts at or holds pos (text.size() at the end).
qsizetype NextLetter(QStringView text, qsizetype pos);
// The start of the letter that ends at or holds pos (0 at the start).
qsizetype PreviousLetter(QStringView text, qsizetype pos);
// Where the first `count` letters end (text.size() when it has no more).
qsizetype LettersEnd(QStringView text, qsizetype count);
// Where the last `count` letters before end start (0 when it has no more); end is a place
// between letters.
qsizetype LettersBefore(QStringView text, qsizetype end, qsizetype count);
// 0 and the end of every letter: the places a text may be cut.
QList<qsizetype> LetterBoundaries(QStringView text);
// The text up to pos, cut back to whole letters.
QString LeftLetters(const QString& text, qsizetype pos);
