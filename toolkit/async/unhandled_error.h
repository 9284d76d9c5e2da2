#pragma once

// The last resort for errors that nobody caught: a coroutine started from the UI, a listener of a
// provider. They are handed to one handler instead of crossing the event loop. The application
// installs a handler that tells the user; the default one logs.

#include <QString>

#include <exception>
#include <functional>

namespace toolkit {

using UnhandledErrorHandler = std::function<void(std::exception_ptr)>;

// Installs `handler` (an empty one restores the default) and returns the previous one.
UnhandledErrorHandler setUnhandledErrorHandler(UnhandledErrorHandler handler);

// Hands `error` to the handler. Never throws: a failing handler is logged.
void reportUnhandled(std::exception_ptr error) noexcept;

// A one-line description of an error for logs: the what() text when there is one.
QString describeError(std::exception_ptr error);

} // namespace toolkit
