#pragma once
// What the user did in a text field since it took the focus: leaving a field, or pressing
// Return in it, without a new value must change nothing, whatever the commit would round;
// and an entry refused must leave everything as the entry found it.

#include "framework/Values.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class ListBox;
class QAbstractButton;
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

// What the entry changed beside the field's text (a flag of the window's) as it stood
// before: a refused entry puts it back. Within one entry only the first value kept under a
// name counts.
void Keep(TextField* f, const QString& name, const QVariant& value);
// The value kept under `name` in this entry; `otherwise` when none was.
QVariant Kept(const TextField* f, const QString& name, const QVariant& otherwise);
// The lines of a document the entry changed, kept as they were before it: `before` the
// document as it stood before the change, `now` after it.
void KeepLines(TextField* f, const QStringList& before, const QStringList& now);
// Those lines as they were when the entry began, by line number.
QMap<int, QString> KeptLines(const TextField* f);
// True when the field shows the text it had when the entry began and the lines hold what
// they held then: the entry has changed nothing.
bool Restored(const TextField* f, const QStringList& lines);

// What a place that takes typing holds. Each field and grid column says it once, in the
// table of typed places (TypedPlaces.cpp), and every place a text is typed asks it there.
enum class Kind {
    Text,               // a name, a date, a caption: no figure
    Untyped,            // a label or a figure worked out, with no line of its own: takes no typing
    Price,              // the price of a share: no sign
    Count,              // a number of shares: no sign
    Amount,             // sales, a dividend, assets: no sign
    Signed,             // an EPS, a profit, a ratio, a debt: either sign
    Percentage,         // a part of a whole, in percent: no sign; its "%" may follow
    SignedPercentage,   // a rate in percent (growth, tax, payout): either sign; its "%" may follow
    Year,               // a year, in digits alone ("2013")
    SplitCount,         // a term of a split's ratio: a number of shares above 0
};

// How a typed figure is taken where it is typed: its kind, and whether its line keeps the
// text as typed (a share count, the monthly prices), so that a word no reader takes for a
// figure ("n/a", "abc") is kept as a word.
struct FigureRule {
    Kind kind = Kind::Amount;
    bool wordKept = false;
    // A year that sets the years of other rows too (a column of consecutive years): how many
    // rows before and after it hold a year that follows from it. Each of them must be a year
    // of four digits, as the typed one must.
    int yearsBefore = 0;
    int yearsAfter = 0;
    bool Signed() const { return kind == Kind::Signed || kind == Kind::SignedPercentage; }
    TypedAs As() const {
        return kind == Kind::Percentage || kind == Kind::SignedPercentage ? TypedAs::Percentage : TypedAs::Amount;
    }
    bool TakesFigure() const { return kind != Kind::Text && kind != Kind::Untyped; }
};

// A place that takes typing, as its window declares it.
struct TypedPlace {
    const char* window;    // the window's class ("ssWindow", "SplitWindow", "PreferredScreen", "LibraryWindow")
    const char* control;   // the field's or the grid's name
    int column;            // a grid's column; -1 for a field
    int row;               // a grid's row where its rows differ; -1 for every row
    Kind kind;
    bool wordKept;
    const char* name;      // what a refusal calls a field; a cell is named by its heading and row
    int years = 0;         // a column of years: how many rows of consecutive years it holds
    FigureRule Rule() const { return {kind, wordKept}; }
    // The rule of the place's cell in `row`: a year there sets the years of the other rows.
    FigureRule Rule(int row) const {
        FigureRule r = Rule();
        if (years > 0 && row >= 0 && row < years) {
            r.yearsBefore = row;
            r.yearsAfter = years - 1 - row;
        }
        return r;
    }
};

// The declaration of the field `control` of `window`, or of the cell (row, column) of its
// grid: the row's own where it has one, else the column's. Null where there is none.
const TypedPlace* PlaceOf(QStringView window, QStringView control, int column = -1, int row = -1);
// The rule of that place; an amount where none is declared.
FigureRule RuleOf(QStringView window, QStringView control, int column = -1, int row = -1);
// A grid's columns and cells as `window` declares them: editable where they take typing,
// not where they take none (and still copied with the copy keys).
void DeclareColumns(ListBox* lb, QStringView window);

// The one reading of a text typed as a figure of the rule's kind: its plain digits ("1,000"
// gives "1000", "12 %" in a percentage "12"; a year only as digits, "02013" giving "2013",
// and only one that leaves every year it sets from 1000 to 9999); none for any other text. And
// its figure, 0 where there is none.
std::optional<QString> TypedText(const QString& typed, const FigureRule& rule);
double TypedValue(const QString& typed, const FigureRule& rule);

// The one answer to a text typed as a figure, said of `name`: why it cannot be taken, or
// empty when it can. It cannot when it is a figure too large for any field ("1e400"), a
// negative one where the figure has no sign, a year not written in digits alone or one that
// would make a year of its column below 1000 or above 9999 (named with the years it would
// make), a split's count not above 0, or anything else that is not one whole figure
// (WholeFigure: "1,50", "12abc", "5 shares", "1e3", "$5", a word) unless the rule keeps a word. ("The Unit Cost
// of KO must be a number: "abc" was not taken.") A blank text passes, but for a split's
// count: it empties the field or cell as it always has. A text or untyped place takes any.
QString FigureRefusal(const QString& typed, const QString& name, const FigureRule& rule = {});
// The refusal told, once, and what the field or cell shows now: its last figure, or nothing.
void TellRefusal(const QString& refusal, bool shownEmpty, bool cell);
// A button of a dialog whose press took the focus from a field whose entry was then refused:
// that press is no press (an OK would act on the figure shown again, not the one typed), and
// PressedAfterRefusal says so, once; the next press is the user's own.
void GuardAgainstRefusal(QAbstractButton* b);
bool PressedAfterRefusal(QAbstractButton* b);
// A field of a dialog whose entry is refused (FigureRefusal) shows again what it held when
// the entry began, and the user is told; true when it was. An entry that changed nothing
// is never refused.
bool RefuseField(TextField* f, const QString& name, const FigureRule& rule = {});
// The same, with the name and rule the field's window `window` declares for it.
bool RefuseField(TextField* f, QStringView window);

// A field left with a text that holds no figure (blanks, or a word it was given rather than
// typed) is emptied, so that its line is no amount of 0; true when it was.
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
