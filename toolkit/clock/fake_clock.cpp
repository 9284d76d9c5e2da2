/*
 * Simulates time with a map of active timers, sorted by due instant and then by start number. Each
 * active timer keeps a copy of its key to find its entry again, so key and entry must change
 * together. The map holds bare pointers, which a timer withdraws in its destructor.
 */
#include "toolkit/clock/fake_clock.h"

namespace toolkit {

class FakeClock::FakeTimer final : public Timer {
public:
    FakeTimer(FakeClock &clock, std::function<void()> onTimeout)
        : clock_(clock)
        , onTimeout_(std::move(onTimeout))
    { }
    ~FakeTimer() override { stop(); }

    void start(std::chrono::milliseconds delay) override
    {
        stop();
        due_ = Due{clock_.now_.addMSecs(delay.count()), clock_.nextOrder_++};
        clock_.pending_.emplace(*due_, this);
    }
    void stop() override
    {
        if (due_) {
            clock_.pending_.erase(*due_);
            due_.reset();
        }
    }
    bool isActive() const override { return due_.has_value(); }

    void fire()
    {
        // advance() has already erased the entry, so the key goes before the callback, which may
        // start this timer again.
        due_.reset();
        auto callback = onTimeout_; // the callback may delete this timer
        callback();
    }

    FakeClock &clock_;
    std::function<void()> onTimeout_;
    std::optional<Due> due_;
};

FakeClock::FakeClock(QDateTime start)
    : now_(std::move(start))
{ }

FakeClock::~FakeClock()
{
    // With its key gone, a timer destroyed later leaves the dead map alone.
    for (auto &[due, timer] : pending_)
        timer->due_.reset();
}

std::unique_ptr<Timer> FakeClock::createTimer(std::function<void()> onTimeout)
{
    return std::make_unique<FakeTimer>(*this, std::move(onTimeout));
}

void FakeClock::advance(std::chrono::milliseconds delta)
{
    const QDateTime target = now_.addMSecs(delta.count());
    // The first entry is looked up afresh each turn, since callbacks change the map: a 30 ms timer
    // that restarts itself fires at 30, 60 and 90 during an advance of 100 ms.
    while (!pending_.empty() && pending_.begin()->first.at <= target) {
        auto first = pending_.begin();
        FakeTimer *timer = first->second;
        // Keeps time from running back when setNow() has already passed the due instant.
        now_ = std::max(now_, first->first.at);
        pending_.erase(first);
        timer->fire();
    }
    now_ = target;
}

void FakeClock::jump(const QDateTime &now)
{
    const qint64 delta = now_.msecsTo(now);
    std::map<Due, FakeTimer *> moved;
    for (auto &[due, timer] : pending_) {
        const Due shifted{due.at.addMSecs(delta), due.order};
        timer->due_ = shifted;
        moved.emplace(shifted, timer);
    }
    pending_ = std::move(moved);
    now_ = now;
}

std::optional<std::chrono::milliseconds> FakeClock::nextTimeout() const
{
    if (pending_.empty())
        return std::nullopt;
    return std::chrono::milliseconds(now_.msecsTo(pending_.begin()->first.at));
}

} // namespace toolkit
