#pragma once

// The local calendar day, told when it changes: at local midnight, and within a check period after
// the wall clock or the time zone jumps (a machine that wakes from sleep, a clock set by hand or
// by the network, another zone). Timers run on a monotonic clock that none of these moves, so the
// day is read again at every check and the midnight timer armed again from the new time.

#include "toolkit/clock/clock.h"

#include <QDate>

#include <chrono>
#include <functional>
#include <memory>

namespace toolkit {

class DayWatch {
public:
    static constexpr std::chrono::seconds checkPeriod{30};

    // `onChange` runs with the new day, never with the same day twice in a row. The clock must
    // outlive the watch.
    DayWatch(Clock &clock, std::function<void(QDate)> onChange);
    ~DayWatch();

    QDate today() const { return today_; }
    // Reads the day again now (it also does so at midnight and at every check).
    void check();

private:
    void arm();

    Clock &clock_;
    std::function<void(QDate)> onChange_;
    QDate today_;
    std::unique_ptr<Timer> midnight_;
    std::unique_ptr<Timer> periodic_;
};

} // namespace toolkit
