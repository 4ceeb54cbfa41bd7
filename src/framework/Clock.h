#pragma once

#include <QDate>

// The calendar the program goes by. Every place that shows, prints, stores or compares
// today's date asks here: a window's form date, the months its monthly prices are laid
// out by, the date on a print, the age of a study, a quote or a news item.
QDate Today();

// Holds Today() at `day` until it is held at another or let go with an invalid date, for
// work that must see one day from its start to its end whatever the clock does meanwhile
// (comparing what was made before midnight with what was made after it).
void HoldToday(const QDate& day);
