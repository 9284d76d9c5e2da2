#pragma once

#include "toolkit/clock/clock.h"

namespace toolkit {

// The wall clock and QTimer-based timers of the running event loop.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout) override;
};

} // namespace toolkit
