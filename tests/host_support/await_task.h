#pragma once

// Runs a coroutine to its end inside a test, with the event loop turning, and hands back its value
// or the ChannelError it threw.

#include "toolkit/channels/channel_error.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <optional>
#include <type_traits>

namespace test_support {

template <class T> struct Outcome {
    std::optional<T> value;
    std::optional<toolkit::ChannelError> error;
    bool finished = false;
};

template <> struct Outcome<void> {
    bool value = false;
    std::optional<toolkit::ChannelError> error;
    bool finished = false;
};

// A safety net against a coroutine that never resumes: the test then fails instead of hanging.
inline constexpr int giveUpAfterMs = 10000;

template <class T> Outcome<T> await(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    QEventLoop loop;
    auto body = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                outcome.value = true;
            } else {
                outcome.value = co_await task;
            }
        } catch (const toolkit::ChannelError &e) {
            outcome.error = e;
        }
        outcome.finished = true;
        loop.quit();
    };
    body();
    if (!outcome.finished) {
        QTimer::singleShot(giveUpAfterMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return outcome;
}

} // namespace test_support
