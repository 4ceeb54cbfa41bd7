#include "library/DayCounter.h"
void cDateCount::DoDate() const {}
int cDateCount::TotalDays() const { return 0; }
int cDateCount::WorkDays() const { return 0; }
