#pragma once

#include <QCoroTask>

#include <chrono>

namespace toolkit {

class Clock;

// Resumes after `duration` on `clock` (a FakeClock in tests). The clock must outlive the wait.
QCoro::Task<void> delay(Clock &clock, std::chrono::milliseconds duration);

} // namespace toolkit
