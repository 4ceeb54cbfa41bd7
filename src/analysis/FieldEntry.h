#pragma once
// What the user did in a text field since it took the focus: leaving a field, or pressing
// Return in it, without a new value must change nothing, whatever the commit would round.

#include <QString>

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

// A committed figure as its line keeps it: the mask's text when that is the figure exactly
// (4.74 under "-#.00" gives "4.74"), else the figure in full, so no typed digit is lost.
QString PreciseText(double value, const QString& mask);

// A rate shown in percent as the fraction its line holds: 12.34 gives "0.1234".
QString FractionText(double percent);

} // namespace entry
