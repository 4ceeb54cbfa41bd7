#include "framework/Clock.h"

#include <atomic>

namespace {
// The Julian day held, 0 for none; read from any thread.
std::atomic<qint64> g_heldDay{0};
}  // namespace

QDate Today() {
    const qint64 held = g_heldDay.load(std::memory_order_relaxed);
    return held != 0 ? QDate::fromJulianDay(held) : QDate::currentDate();
}

void HoldToday(const QDate& day) { g_heldDay.store(day.isValid() ? day.toJulianDay() : 0, std::memory_order_relaxed); }
