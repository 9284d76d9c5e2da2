#pragma once

#include "toolkit/clock/clock.h"

#include <map>
#include <optional>

namespace toolkit {

// A clock for tests: time stands still until advance() moves it, firing the timers that fall due
// on the way, in order of due time (then of start), with now() at each timer's due instant.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
    ~FakeClock() override;

    QDateTime now() const override { return now_; }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout) override;

    // Moves time forward, firing due timers (including those started by a firing timer).
    void advance(std::chrono::milliseconds delta);
    // Sets the time without firing anything (a jump of the wall clock).
    void setNow(const QDateTime &now) { now_ = now; }
    // Moves the wall clock alone, as setting it by hand or waking a machine does: the timers keep
    // the time they had left, as timers on a monotonic clock do, and none fires.
    void jump(const QDateTime &now);

    int activeTimerCount() const { return int(pending_.size()); }
    // Time until the next timer falls due, if any is active.
    std::optional<std::chrono::milliseconds> nextTimeout() const;

private:
    class FakeTimer;
    friend class FakeTimer;
    struct Due {
        QDateTime at;
        quint64 order;
        bool operator<(const Due &other) const
        {
            return at != other.at ? at < other.at : order < other.order;
        }
    };

    QDateTime now_;
    quint64 nextOrder_ = 0;
    std::map<Due, FakeTimer *> pending_;
};

} // namespace toolkit
