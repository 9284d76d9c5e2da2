#pragma once

#include <algorithm>
#include <chrono>

namespace toolkit {

// Automatic retry of failed asynchronous builds: the delay doubles from `firstDelay` up to
// `maxDelay`, for at most `maxRetries` retries in a row. A success, an invalidation, a refresh or
// the disposal of the provider starts the count again.
struct RetryPolicy {
    int maxRetries = 10;
    std::chrono::milliseconds firstDelay{200};
    std::chrono::milliseconds maxDelay{6400};

    // The wait before retry number `retry` (0 for the first).
    std::chrono::milliseconds delayBefore(int retry) const
    {
        auto delay = firstDelay;
        for (int i = 0; i < retry && delay < maxDelay; ++i)
            delay *= 2;
        return std::min(delay, maxDelay);
    }
};

} // namespace toolkit
