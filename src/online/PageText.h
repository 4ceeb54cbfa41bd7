#pragma once
// Text work on downloaded pages: finding markers, cutting fixed lengths, removing tags and
// picking numbered fields. Positions count from 1 (0: not found); every find, split and
// replacement ignores letter case while the text keeps its own characters.

#include <QString>
#include <optional>

namespace online::page {

// Position of the first `marker` at or after `from`, or 0.
int Find(const QString& text, const QString& marker, int from = 1);
bool Has(const QString& text, const QString& marker);
// At most n characters from position pos (positions before 1 count from 1).
QString Take(const QString& text, int pos, int n);
// Take for a text a reader will see: its end cut back to whole letters.
QString TakeLetters(const QString& text, int pos, int n);
// Everything from position pos to the end.
QString From(const QString& text, int pos);
// The text before the first marker (the whole text when there is none).
QString Before(const QString& text, const QString& marker);
QString Remove(QString text, const QString& what);
QString Replace(QString text, const QString& what, const QString& with);
// Field k (from 1) of the text split at sep; a field past the last is empty.
QString Field(const QString& text, const QString& sep, int k);
// Whether field k exists at all (k not past the last separator).
bool HasField(const QString& text, const QString& sep, int k);
// Drops spaces, carriage returns and line feeds.
QString Squeeze(QString text);

// Whether the text without its blanks (WithoutBlanks) is a plain number: an optional sign, digits with optional
// thousands commas, an optional decimal part. "NA", "", "12abc" and tags are not.
bool IsNumber(const QString& text);
// A number, or "NA": the pages' word for a period not (yet) reported.
bool IsFigure(const QString& text);

// A figure worked out from a page, as a line or cell holds it: through `mask` (Format),
// or without one in plain decimal form (Str). Nothing when the value has no such form:
// not finite, or as large as 1e21 or more (or, unmasked, so small that Str would write an
// exponent). Such a figure is treated like a cell that is not a number: its place keeps
// what it had.
std::optional<QString> FigureText(double value, const QString& mask = QString());

}
