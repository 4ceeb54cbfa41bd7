#pragma once
// What the user did in a text field since it took the focus: leaving a field, or pressing
// Return in it, without a new value must change nothing, whatever the commit would round.

#include <QString>
#include <QVariant>
#include <optional>

class TextField;
class Window;

namespace entry {

// Watches every text field of the window: the text it holds when it takes the focus starts
// an entry, and typing, pasting or deleting in it marks the entry edited.
void WatchFields(Window* w);

// True when the user has not changed the field's value in this entry: nothing typed, or
// the same text again (for a number field, the same number).
bool Unchanged(const TextField* f, bool number = true);

// The field's present text starts a new entry: after a commit, the focus loss that follows
// has nothing left to commit.
void Restart(TextField* f);

// Every text field of the window starts a new entry with its present text.
void RestartAll(Window* w);

// The entry is taken back: the field shows again what it held when the entry started.
void Revert(TextField* f);

// What the entry changed beside the field's text (the field's line, a flag of the window's)
// as it stood before: a refused entry puts it back. Within one entry only the first value
// kept under a name counts.
void Keep(TextField* f, const QString& name, const QVariant& value);
// The value kept under `name` in this entry; `otherwise` when none was.
QVariant Kept(const TextField* f, const QString& name, const QVariant& otherwise);
// The name a field that writes its line at each change keeps the line's text under.
inline const QString kLine = QStringLiteral("line");

// Why a typed amount cannot be taken: a figure too large for any field ("1e400"), or a
// negative one where the figure has no sign (a price, a share count, a cost). Said of
// `name` ("The current price cannot be negative: "-5" was not taken."); empty when the
// text can be taken (a word among them: that is the caller's to clear or refuse).
QString AmountRefusal(const QString& typed, const QString& name, bool negativeAllowed = false);
// The same, where a word cannot be cleared either (a holding's amount): a text that is not
// one whole figure (WholeFigure: "abc", "$5", "1,50", "5 shares") is refused too ("The Unit
// Cost of KO must be a number: "abc" was not taken."). A blank text passes: it empties the
// amount.
QString FigureRefusal(const QString& typed, const QString& name);

// Why a typed text cannot be kept as it is typed where its line holds the text (a share
// count, the inside ownership): AmountRefusal's reasons, and a comma right after its number
// that separates no thousands ("1,50"), as the line would be read as the 1 before it. A word
// is kept: no reader of the line takes it for a figure.
QString KeptTextRefusal(const QString& typed, const QString& name);
// The comma's part of that ("The closing price of 3-2024 cannot have a comma that separates
// no thousands: "1,50" was not taken."); empty for any other text.
QString StrayCommaRefusal(const QString& typed, const QString& name);

// A field left with a text that holds no figure (a word, "1,50") is emptied, so that its line is
// no amount of 0; true when it was.
bool ClearWithoutFigure(TextField* f);

// A line as its field shows it under `mask`, and as every list and print shows that field:
// with its sign, whatever the mask (a study's -5 is no 5.00); empty when the line holds no
// figure (empty, a word, "1e400"), where the mask would show a made-up 0.
QString Shown(const QString& line, const QString& mask);
// The current price as the Analysis page works from it: line 91 as its field shows it
// ("#.00"), when that is a price to work from (evaluation::WorksFromPrice); none otherwise.
std::optional<double> WorkingPrice(const QString& line);
// The institutional holdings' line (thousands of shares) as its field shows it, in millions.
QString HoldingsFieldText(const QString& line);

// A committed figure as its line keeps it: the mask's text when that is the figure exactly
// (4.74 under "-#.00" gives "4.74"), else the figure in full, so no typed digit is lost,
// in plain digits (a figure too small for them, as the mask shows it).
QString PreciseText(double value, const QString& mask);

// A rate shown in percent as the fraction its line holds: 12.34 gives "0.1234".
QString FractionText(double percent);
// The other way, as a growth estimate's field shows its line: "0.12" gives "12.00"; empty
// for a line without a figure.
QString GrowthFieldText(const QString& line);

} // namespace entry
