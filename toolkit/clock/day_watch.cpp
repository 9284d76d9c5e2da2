#include "toolkit/clock/day_watch.h"

#include "toolkit/clock/local_time.h"

#include <algorithm>

namespace toolkit {

DayWatch::DayWatch(Clock &clock, std::function<void(QDate)> onChange)
    : clock_(clock)
    , onChange_(std::move(onChange))
    , today_(localDay(clock.now()))
{
    midnight_ = clock_.createTimer([this] { check(); });
    periodic_ = clock_.createTimer([this] {
        // A zone changed in the system's settings shows only once it is read again.
        reloadLocalZone();
        check();
    });
    arm();
}

DayWatch::~DayWatch() = default;

void DayWatch::check()
{
    const QDate day = localDay(clock_.now());
    arm();
    if (day == today_)
        return;
    today_ = day;
    // The callback may destroy this watch: nothing of it is used after.
    auto onChange = onChange_;
    onChange(day);
}

void DayWatch::arm()
{
    const QDateTime now = clock_.now();
    const QDateTime next = startOfLocalDay(localDay(now).addDays(1));
    // A timer that fires a little early finds the same day and is armed again for what is left.
    midnight_->start(std::chrono::milliseconds(std::max<qint64>(1, now.msecsTo(next))));
    periodic_->start(checkPeriod);
}

} // namespace toolkit
