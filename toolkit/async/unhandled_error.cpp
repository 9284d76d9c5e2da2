/*
 * Passes uncaught errors to one process-wide handler, or logs them when none is installed. Since
 * an exception_ptr cannot be inspected directly, the helpers here rethrow the error and sort it by
 * catch clause.
 */
#include "toolkit/async/unhandled_error.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_disposed.h"

#include <QDebug>

namespace toolkit {

namespace {

UnhandledErrorHandler &handler()
{
    // Built on first use, so a handler can be installed even while other static objects are still
    // being initialised.
    static UnhandledErrorHandler current;
    return current;
}

} // namespace

UnhandledErrorHandler setUnhandledErrorHandler(UnhandledErrorHandler next)
{
    return std::exchange(handler(), std::move(next));
}

void reportUnhandled(std::exception_ptr error) noexcept
{
    try {
        if (handler())
            handler()(error);
        else
            qWarning().noquote() << "Unhandled error:" << describeError(error);
    } catch (...) {
        qWarning().noquote() << "The unhandled-error handler failed:"
                             << describeError(std::current_exception());
    }
}

bool detail::isProviderDisposed(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ProviderDisposed &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString describeError(std::exception_ptr error)
{
    // rethrow_exception needs a non-null pointer, so the empty case is answered first.
    if (!error)
        return QStringLiteral("(no error)");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("(an exception that is not a std::exception)");
    }
}

} // namespace toolkit
