/*
 * Measures the span between two moments in days and counts the weekdays in it. TotalDays and
 * WorkDays use the stored moments as they are and answer 0 if either is invalid. DoDate first
 * moves both days to one time of day, so its figures can differ from theirs: from Monday 18:00 to
 * Tuesday 06:00 TotalDays gives 0, while DoDate reports 1.
 */
#include "library/DayCounter.h"

#include "framework/Dialogs.h"
#include "framework/Values.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr double SecondsPerDay = 86400.0;

double spanDays(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0 / SecondsPerDay;
}

// Counts the Monday-to-Friday days among the first whole days of the span, the start day
// included and the end day not.
int countWorkDays(QDateTime day, double days) {
    int count = 0;
    // The bound is fractional: 2.9 days give two passes, and a span under one day or a reversed
    // one gives none. From a Friday, 3.0 days visit Friday, Saturday and Sunday and count 1.
    for (int f = 1; f <= days; ++f) {
        const int dow = day.date().dayOfWeek();   // 1 Monday .. 7 Sunday
        if (dow >= 1 && dow <= 5)
            ++count;
        day = day.addSecs(qint64(SecondsPerDay));
    }
    return count;
}

QDateTime onDayAtTime(const QDate& day, const QTime& time) {
    // Starting from the present moment makes the result local time, whatever time zone the day was
    // taken from.
    QDateTime at = QDateTime::currentDateTime();
    at.setDate(day);
    at.setTime(time);
    return at;
}

}  // namespace

int cDateCount::TotalDays() const {
    if (!startDate.isValid() || !endDate.isValid())
        return 0;
    // A reversed span stays negative here, -1.5 days giving -1, whereas WorkDays gives 0 for it.
    return int(std::trunc(spanDays(startDate, endDate)));
}

int cDateCount::WorkDays() const {
    if (!startDate.isValid() || !endDate.isValid())
        return 0;
    return countWorkDays(startDate, spanDays(startDate, endDate));
}

void cDateCount::DoDate() const {
    const qint64 t0 = Ticks();
    // Both days at one and the same present time, so the span is whole days.
    const QTime now = QTime::currentTime();
    const QDateTime s = onDayAtTime(startDate.date(), now);
    const QDateTime e = onDayAtTime(endDate.date(), now);
    const double days = spanDays(s, e);
    const int work = countWorkDays(s, days);
    const double taken = double(Ticks() - t0) / 60.0;
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QString form = QStringLiteral("ddd, MMM d, yyyy");
    MsgBox(QStringLiteral("The total number of dates between ") + en.toString(s.date(), form) +
           QStringLiteral(" and ") + en.toString(e.date(), form) + QStringLiteral(" is ") + Str(days) +
           QStringLiteral(". ") + QStringLiteral("The number of workdays in between is ") +
           QString::number(work) + QStringLiteral(" and the time taken to calculate was ") + Str(taken) +
           QStringLiteral(" seconds."));
}
