/*
 * Wraps a QTimer in a mode and a period, both applied through Reset, so changing either restarts
 * the countdown. Each timeout goes through fire, which settles the mode before calling Action.
 */
#include "framework/Timer.h"

#include "framework/Window.h"

Timer::Timer(Window* w, const QString& name, int periodMs, Mode mode, int index)
    : QObject(w), Control(w, this, nullptr, name, index), m_mode(ModeOff), m_period(periodMs) {
    connect(&m_timer, &QTimer::timeout, this, [this] { fire(); });
    SetMode(mode);
}

Timer::Timer(int periodMs, Mode mode)
    : QObject(nullptr), Control(nullptr, this, nullptr, QString(), -1), m_mode(ModeOff), m_period(periodMs) {
    connect(&m_timer, &QTimer::timeout, this, [this] { fire(); });
    SetMode(mode);
}

void Timer::SetMode(Mode m) {
    m_mode = m;
    Reset();
}

void Timer::SetPeriod(int ms) {
    m_period = ms;
    Reset();
}

void Timer::Reset() {
    if (m_mode == ModeOff) {
        m_timer.stop();
        return;
    }
    m_timer.setSingleShot(m_mode == ModeSingle);
    // A negative period counts as 0, which fires once the event loop is free.
    m_timer.start(qMax(0, m_period));
}

void Timer::fire() {
    // A single timer is off once it has fired, so the action may switch it on again.
    if (m_mode == ModeSingle) {
        m_mode = ModeOff;
        m_timer.stop();
    }
    auto action = Action;   // the action may replace itself
    if (action) action();
}

namespace {
struct TimerState {
    std::any base;
    Timer::Mode mode = Timer::ModeOff;
};
}  // namespace

std::any Timer::FormState() const { return TimerState{Control::FormState(), m_mode}; }

void Timer::SetFormState(const std::any& state) {
    const auto* s = std::any_cast<TimerState>(&state);
    // State of another type is ignored whole, base part included.
    if (!s) return;
    Control::SetFormState(s->base);
    // An unchanged mode is skipped so that a running countdown isn't restarted.
    if (m_mode != s->mode) SetMode(s->mode);
}
