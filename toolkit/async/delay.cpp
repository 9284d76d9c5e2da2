/*
 * Suspends a coroutine until a timer made by the given clock fires, then resumes it from the
 * timer's callback.
 */
#include "toolkit/async/delay.h"

#include "toolkit/clock/clock.h"

#include <coroutine>

namespace toolkit {

namespace {

class DelayAwaiter {
public:
    DelayAwaiter(Clock &clock, std::chrono::milliseconds duration)
        : clock_(clock)
        , duration_(duration)
    { }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        timer_ = clock_.createTimer([waiting] { waiting.resume(); });
        timer_->start(duration_);
    }
    void await_resume() const noexcept { }

private:
    Clock &clock_;
    std::chrono::milliseconds duration_;
    // Held by the awaiter, which lives in the suspended coroutine's frame, so the timer lasts
    // through the wait.
    std::unique_ptr<Timer> timer_;
};

} // namespace

QCoro::Task<void> delay(Clock &clock, std::chrono::milliseconds duration)
{
    co_await DelayAwaiter(clock, duration);
}

} // namespace toolkit
