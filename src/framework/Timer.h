#pragma once
// A timer control: off, single (fires once) or multiple (fires every Period ms).

#include "Control.h"

#include <QTimer>
#include <functional>

class Timer : public QObject, public Control {
    Q_OBJECT
public:
    enum Mode { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };
    Timer(Window* w, const QString& name, int periodMs = 1000, Mode mode = ModeOff, int index = -1);
    // A timer that belongs to no window.
    explicit Timer(int periodMs = 1000, Mode mode = ModeOff);
    int GetMode() const { return m_mode; }
    void SetMode(Mode m);      // (re)starts the period when not off
    int Period() const { return m_period; }
    void SetPeriod(int ms);
    void Reset();              // starts the period again
    std::function<void()> Action;

    // Its mode: a timer started for a document is a job of that document, and stops with it.
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;

private:
    void fire();
    QTimer m_timer;
    Mode m_mode;
    int m_period;
};
