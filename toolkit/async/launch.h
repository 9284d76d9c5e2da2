#pragma once

// Starting coroutines from slots and event handlers.
//
// A QCoro::Task that nobody awaits swallows its exception, and a lambda coroutine's captures die
// with the lambda object. launch() fixes both: it keeps the callable (and so its captures) alive
// until the coroutine ends, and hands any exception to `onError`, or else to reportUnhandled().
//
//   void ClientsPage::supprimer()
//   {
//       toolkit::launch(this, [repo = repo_, id = id_](QPointer<ClientsPage> page) -> QCoro::Task<> {
//           co_await repo->supprimer(id);
//           if (!page) // the page was closed while we waited
//               co_return;
//           page->afficherSupprime();
//       });
//   }

#include "toolkit/async/unhandled_error.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <type_traits>

namespace toolkit {

using ErrorCallback = std::function<void(std::exception_ptr)>;

namespace detail {

// `fn` and `onError` are parameters, so they live in this coroutine's frame until it ends.
template <class F> QCoro::Task<void> runGuarded(F fn, ErrorCallback onError)
{
    try {
        co_await fn();
    } catch (...) {
        auto error = std::current_exception();
        try {
            if (onError)
                onError(error);
            else
                reportUnhandled(error);
        } catch (...) {
            reportUnhandled(std::current_exception());
        }
    }
}

} // namespace detail

// Runs fn() (a callable returning a QCoro::Task) to its end without ever letting an exception out.
template <class F>
requires std::is_invocable_v<F &>
void launch(F fn, ErrorCallback onError = {})
{
    // The task is dropped on purpose: the coroutine runs on and frees itself when it ends.
    [[maybe_unused]] auto task = detail::runGuarded(std::move(fn), std::move(onError));
}

namespace detail {
bool isProviderDisposed(std::exception_ptr error);
}

// Same, for work started by a QObject (a widget): fn receives a QPointer to `context` and checks it
// after each co_await before touching the object. `onError` runs only while `context` exists;
// an error that arrives after it is gone goes to reportUnhandled(), but for ProviderDisposed: the
// work of a widget that is gone met a container that is gone too, which is how a run ends.
template <class W, class F>
requires std::is_base_of_v<QObject, W> && std::is_invocable_v<F &, QPointer<W>>
void launch(W *context, F fn, ErrorCallback onError = {})
{
    QPointer<W> guard(context);
    ErrorCallback guardedError = [guard, onError = std::move(onError)](std::exception_ptr error) {
        if (guard && onError)
            onError(error);
        else if (guard || !detail::isProviderDisposed(error))
            reportUnhandled(error);
    };
    launch([guard, fn = std::move(fn)]() mutable { return fn(guard); }, std::move(guardedError));
}

} // namespace toolkit
