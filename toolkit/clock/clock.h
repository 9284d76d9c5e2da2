#pragma once

// Injectable time: the current instant and single-shot timers.
//
// Everything that waits or reads the time goes through a Clock, so tests replace it with a
// FakeClock and run in milliseconds. The clock must outlive every timer it made.

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace toolkit {

// A single-shot timer. Destroying it cancels it; the callback may destroy it safely.
class Timer {
public:
    virtual ~Timer() = default;
    // (Re)starts the countdown; the callback runs once when it ends.
    virtual void start(std::chrono::milliseconds delay) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout) = 0;

    // The real clock of the process.
    static Clock &system();
};

} // namespace toolkit
