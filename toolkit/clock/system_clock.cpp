/*
 * Supplies the process's time and timers from Qt: each timer wraps a single-shot QTimer, which
 * fires only while the event loop of its thread runs.
 */
#include "toolkit/clock/system_clock.h"

#include <QTimer>

namespace toolkit {

namespace {

class SystemTimer final : public Timer {
public:
    explicit SystemTimer(std::function<void()> onTimeout)
        : onTimeout_(std::move(onTimeout))
    {
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
            // The callback may delete this timer: copy it first.
            auto callback = onTimeout_;
            callback();
        });
    }
    ~SystemTimer() override
    {
        timer_->stop();
        // Deferred, since the callback may be running from the timer's own signal.
        timer_->disconnect();
        timer_->deleteLater();
    }
    void start(std::chrono::milliseconds delay) override { timer_->start(delay); }
    void stop() override { timer_->stop(); }
    bool isActive() const override { return timer_->isActive(); }

private:
    // A separate object without a parent, so it can outlive this wrapper until the deferred
    // delete; the destructor is what releases it.
    QTimer *timer_ = new QTimer;
    std::function<void()> onTimeout_;
};

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::unique_ptr<Timer> SystemClock::createTimer(std::function<void()> onTimeout)
{
    return std::make_unique<SystemTimer>(std::move(onTimeout));
}

Clock &Clock::system()
{
    // Made at the first call and shared by later ones, so callers hold a reference and don't own
    // it.
    static SystemClock clock;
    return clock;
}

} // namespace toolkit
