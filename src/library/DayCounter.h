#pragma once
// Whole days and working days between two moments.

#include <QDateTime>

class cDateCount {
public:
    QDateTime endDate;
    QDateTime startDate;

    // Shows both counts and the time they took in a message box.
    void DoDate() const;
    // (endDate - startDate) in days, the fraction dropped (toward zero); the time of day counts.
    int TotalDays() const;
    // Monday-to-Friday days counted from startDate's day, one per whole day of the span.
    int WorkDays() const;
};
