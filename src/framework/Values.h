#pragma once
// Value helpers shared by every window: number masks, lenient number reading,
// dates, ticks, base64 and the platform line end.

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// Formats a number through a mask:
//   "#"  a digit written only where the value needs one (0.15 with "-#.00" gives ".15")
//   "0"  a digit always written ("0000" pads to four digits)
//   "."  the decimal point; the value is rounded half away from zero to the mask's decimals
//   ","  thousands grouping of the integer part, wherever it stands in the mask
//   "-"  a leading minus for negative values only; a mask without "-" drops the minus
//   "%"  the value times 100, followed by "%"
//   ";"  sections: positive;negative;zero
// Decimals after the point: "0" always written, "#" written only when not zero (trailing).
// Literal characters other than these are copied. NaN and infinities are written as "NMF".
// A value that would show no digit at all ("#" or "-#.##" for 0) is written "0"; when every
// decimal place is "#" and none is needed, the point is left out ("-#.##": 2 gives "2").
// A value that rounds to zero has no minus. The negative section gets the magnitude, and
// writes a minus only where it has a "-"; a section without digit places is copied as is.
QString Format(double value, const QString& mask);

// The blanks a figure or a date may stand between in a line: the space, the tab, the line
// breaks and every other white space of Unicode (the no-break space that web pages send
// among them). Every reader of a figure or a date skips these, and only these, at either end.
inline bool IsBlank(QChar c) { return c.isSpace(); }
// The text without the blanks at its ends (the text itself, shared, when it has none).
QString WithoutBlanks(const QString& text);

// Lenient reading: the longest decimal number at the start of the text (after leading
// blanks) is taken and the rest ignored: "24.8%" -> 24.8, "12/31/2010" -> 12, "" -> 0,
// "abc" -> 0. A leading sign, a decimal point, thousands separators between digit groups
// ("1,234.5" -> 1234.5) and an exponent ("1e3" -> 1000) are accepted.
double Val(const QString& text);
// Whether the number at the start of the text is too large for any figure ("1e400",
// "-1e999"): Val reads it as 0, though it is no 0.
bool ValOverflows(const QString& text);

// Whether a text holds a figure: it begins with a number (after blanks) that a double holds.
// Empty text, a blank, "NMF", any other word ("n/a", "--") or "1e400" holds none, though Val
// reads each as 0: what a line without a figure shows is empty, and a work-out passes it over.
bool HasFigure(const QString& text);
// The figure a text holds (Val), or none where HasFigure finds none: one reading of the
// text for both.
std::optional<double> FigureOf(const QString& text);
// The text without its blanks where it holds a figure, else the empty text: a line as the
// places that show it unformatted show it.
QString HeldFigure(const QString& text);

// Where a typed figure stands: in a field or cell that holds a percentage a "%" may follow it.
enum class TypedAs { Amount, Percentage };

// The one reading of a text the user types as a figure, wherever it is typed: all of it,
// blanks aside, is one number written plainly: an optional sign, digits with commas only
// between groups of three ("1,000", "1,234.56"), an optional decimal part (".5", "5."); no
// exponent, no other character, except a "%" after the number where the figure is a
// percentage. Its plain digits, as it is kept and shown ("1,000" gives "1000", " 7 " "7",
// ".5" "0.5", "12.50" "12.50", "12 %" "12"); none for any other text ("1,50", "5 shares",
// "12abc", "1e3", "5e", "$5", a word, a blank) or a number no double holds. Stored lines are
// read leniently instead (Val, FigureOf).
std::optional<QString> WholeFigure(const QString& text, TypedAs as = TypedAs::Amount);
// The figure of that reading; none where it finds none.
std::optional<double> TypedFigure(const QString& text, TypedAs as = TypedAs::Amount);
bool HasTypedFigure(const QString& text, TypedAs as = TypedAs::Amount);
// TypedFigure, 0 where there is none (as Val reads a word).
double TypedVal(const QString& text, TypedAs as = TypedAs::Amount);

// Val converted to a 32-bit integer (truncated toward zero, clamped to the int range).
int ValInt(const QString& text);

// A year or a month as text holds it (a document line, a part of a date): Val, but a
// number beyond +-1,000,000 reads as absent, that is as empty text does (0). No calendar
// needs more, and stepping years and months from such a number could leave the int range.
double ValDatePart(const QString& text);
// Whether the text holds such a year or month: a figure (no word), within the bound.
bool HasDatePart(const QString& text);

// A number without a mask: no decimals when whole, a leading minus when negative,
// otherwise the shortest text that reads back to the same double ("12.5", "-3", "0.25").
QString Str(double value);

// The first maxChars characters of text, cut back to whole letters, and an ellipsis when it
// is longer; a shorter text as it is. For showing texts of any length.
QString BoundedText(const QString& text, int maxChars);

// The platform's line end ("\n" here). Files of the program's own use "\r\n" explicitly.
QString EndOfLine();

// Ticks: sixtieths of a second since the program started.
qint64 Ticks();
// Microseconds since the program started.
qint64 Microseconds();

// Dates.
QString DateMDY(const QDate& d);          // month/day/year without padding: "3/7/2024"
QString DateMMDDYYYY(const QDate& d);     // two-digit month and day, four-digit year: "03/07/2024"
QString ShortDate(const QDate& d);        // the short date of the desktop: "3/7/24"
QString SQLDate(const QDate& d);          // "2024-03-07"
// Reads "m/d/y" (two-digit years mean 20yy below 50, 19yy otherwise), "m-d-yyyy",
// "yyyy-mm-dd", "yyyy/mm/dd" or "yyyymmdd"; an invalid QDate when the text is none of these.
QDate ParseDate(const QString& text);

// The month, day and year of a date line written month/day/year, as texts; none where the
// line holds no date: fewer than three "/"-parted parts, or one that is no figure (empty, a
// word such as "--" or "n/a", "12/31/"). A line without a date is shown, normalised and
// named into labels as an empty one is: nowhere. A fourth part and more are not looked at.
std::optional<std::array<QString, 3>> DateFields(const QString& text);
// The same for a date that may be parted by "-" ("3-31-2011", as files and pages write it):
// the text with every "-" made "/" where that makes it a date, else the text as it is.
QString SlashedDate(const QString& text);

// Where the date at the start of a text ends: after its blanks, digits and up to two more
// "/"-parted groups of digits ("12/31/2024" of "12/31/2024 est.", "2024" of a year alone);
// 0 where the text begins with none. A line shortened to its room keeps this much whole.
qsizetype LeadingDateEnd(const QString& text);

// Base64 of the UTF-8 bytes, and back (invalid input gives the empty text).
QString EncodeBase64(const QString& text);
QString DecodeBase64(const QString& text);

// Replaces every single quote with two, for text stored in the doubled-quote form.
QString DoubleQuotes(const QString& text);
// The reverse: every doubled single quote becomes one.
QString UndoubleQuotes(const QString& text);
