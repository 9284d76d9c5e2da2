#pragma once

// The container that owns the state of every provider for one run (main makes one) or one test
// (made with its overrides). See providers.h for the whole picture.

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/detail/async_entry.h"
#include "toolkit/providers/detail/container_core.h"
#include "toolkit/providers/detail/descriptors.h"
#include "toolkit/providers/retry_policy.h"
#include "toolkit/providers/subscription.h"
#include "toolkit/providers/weak_container.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <type_traits>

namespace toolkit {

class Clock;

class ProviderContainer {
public:
    struct Options {
        Clock *clock = nullptr; // the system clock when null; must outlive the container
        RetryPolicy retry;
    };

    ProviderContainer();
    explicit ProviderContainer(Options options);
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;
    // Disposes every provider (their onDispose callbacks run); results still on their way are dropped.
    ~ProviderContainer();

    Clock &clock() const;

    // A pointer to this container for work that may outlive it (a coroutine started by a widget):
    // once the container is gone, using it throws ProviderDisposed instead of touching freed memory.
    WeakContainer weak() const;

    // The state now (T, or AsyncValue<T> for asynchronous kinds), built first if needed. An
    // auto-disposing provider that nothing watches is dropped on the next event-loop turn.
    template <Watchable W> typename W::State read(const W &provider)
    {
        detail::ContainerCore::Batch batch(*core_);
        auto entry = core_->obtain(provider);
        entry->ensureBuilt();
        if (!entry->hasSubscribers())
            core_->scheduleDisposeCheck(*entry);
        return entry->state();
    }

    template <NotifierWatchable W> std::shared_ptr<typename W::Entry::Notifier> notifier(const W &provider)
    {
        detail::ContainerCore::Batch batch(*core_);
        auto entry = core_->obtain(provider);
        entry->ensureBuilt();
        if (!entry->hasSubscribers())
            core_->scheduleDisposeCheck(*entry);
        return entry->notifier();
    }

    // For widgets: calls `onChange(state)` now and on every later assignment of the state, while
    // both the returned handle is open and `context` exists.
    template <Watchable W, class F>
    requires std::is_invocable_v<F &, const typename W::State &> Subscription watch(
        const W &provider, const QObject *context, F onChange)
    {
        detail::ContainerCore::Batch batch(*core_);
        auto entry = core_->obtain(provider);
        entry->ensureBuilt();
        Subscription subscription = subscribe<typename W::State>(entry, context, onChange);
        const auto state = entry->sharedState(); // held: onChange may assign a new one
        onChange(*state);
        return subscription;
    }

    // Calls `onChange(state)` on every later assignment of the state while the handle is open
    // (and `context`, when given, exists). The provider is built now if needed.
    template <Watchable W, class F>
    requires std::is_invocable_v<F &, const typename W::State &> Subscription listen(
        const W &provider, F onChange)
    {
        return listen(provider, nullptr, std::move(onChange));
    }
    template <Watchable W, class F>
    requires std::is_invocable_v<F &, const typename W::State &> Subscription listen(
        const W &provider, const QObject *context, F onChange)
    {
        detail::ContainerCore::Batch batch(*core_);
        auto entry = core_->obtain(provider);
        entry->ensureBuilt();
        return subscribe<typename W::State>(entry, context, std::move(onChange));
    }

    // Drops the value's build and builds it again: at once when something watches it, else on the
    // next read. Asynchronous states keep their previous value (or error) while loading.
    template <Watchable W> void invalidate(const W &provider)
    {
        detail::ContainerCore::Batch batch(*core_);
        if (auto entry = core_->find(provider))
            entry->invalidate(false);
    }
    // Every key of the family.
    template <FamilyDescriptor F> void invalidate(const F &family)
    {
        detail::ContainerCore::Batch batch(*core_);
        for (auto &entry : core_->entriesOf(family.def().get()))
            entry->invalidate(false);
    }

    // Invalidates and waits for the new value; throws the new error when the build fails.
    // The provider is kept while the wait lasts.
    template <AsyncWatchable W> QCoro::Task<typename W::Entry::Value> refresh(const W &provider)
    {
        using T = typename W::Entry::Value;
        detail::ContainerCore::Batch batch(*core_);
        invalidate(provider);
        auto entry = core_->obtain(provider);
        entry->ensureBuilt();
        return awaitSettled<T>(std::static_pointer_cast<detail::AsyncEntryBase<T>>(entry));
    }

    // Replaces the builder of a provider or of a whole family (same signature as the descriptor's;
    // for notifier kinds, a factory of the notifier). Only before the provider's first use.
    template <class D, class B> void overrideWith(const D &descriptor, B builder)
    {
        using Builder = typename D::Builder;
        core_->setOverride(descriptor.def(), std::make_shared<const Builder>(D::adapt(std::move(builder))));
    }
    // Replaces a value provider's value, or gives an asynchronous provider that value at once.
    template <class D> void overrideWithValue(const D &descriptor, typename D::Value value)
    {
        using Builder = typename D::Entry::Builder;
        core_->setOverride(
            descriptor.def(), std::make_shared<const Builder>(D::Entry::constant(std::move(value))));
    }

private:
    template <class S, class F>
    Subscription subscribe(
        const std::shared_ptr<detail::EntryBase> &entry, const QObject *context, F onChange)
    {
        QPointer<const QObject> guard(context);
        const bool tied = context != nullptr;
        const quint64 id
            = entry->subscribe([guard, tied, onChange = std::move(onChange)](const void *state) mutable {
                  if (tied && !guard)
                      return;
                  onChange(*static_cast<const S *>(state));
              });
        QMetaObject::Connection connection;
        if (tied) {
            connection = QObject::connect(
                context, &QObject::destroyed, [weak = std::weak_ptr<detail::EntryBase>(entry), id] {
                    if (auto e = weak.lock())
                        e->unsubscribe(id);
                });
        }
        return Subscription(entry, id, connection);
    }

    template <class T> struct SettledWait {
        std::optional<AsyncValue<T>> result;
        std::coroutine_handle<> waiting;
        quint64 listener = 0;
    };

    // Built by a constructor on purpose: g++ 12 destroys the members of an aggregate-initialised
    // temporary awaiter twice (`co_await Awaiter{...}`).
    template <class T> struct SettledAwaiter {
        explicit SettledAwaiter(std::shared_ptr<detail::AsyncEntryBase<T>> entry)
            : entry(std::move(entry))
        { }
        std::shared_ptr<detail::AsyncEntryBase<T>> entry;
        std::shared_ptr<SettledWait<T>> wait = std::make_shared<SettledWait<T>>();

        bool await_ready()
        {
            const auto *state = entry->peek();
            if (entry->isDisposed() || (state && !state->isLoading())) {
                wait->result = state ? *state : AsyncValue<T>();
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> handle)
        {
            wait->waiting = handle;
            wait->listener = entry->subscribe(
                [weak = std::weak_ptr(wait), entry = std::weak_ptr(entry)](const void *state) {
                    const auto &value = *static_cast<const AsyncValue<T> *>(state);
                    auto w = weak.lock();
                    if (!w || value.isLoading() || w->result)
                        return;
                    w->result = value;
                    if (auto e = entry.lock())
                        e->unsubscribe(w->listener);
                    w->waiting.resume();
                });
        }
        AsyncValue<T> await_resume() { return *wait->result; }
    };

    template <class T> static QCoro::Task<T> awaitSettled(std::shared_ptr<detail::AsyncEntryBase<T>> entry)
    {
        AsyncValue<T> settled = co_await SettledAwaiter<T>(entry);
        if (settled.hasError())
            std::rethrow_exception(settled.error());
        if (!settled.hasValue())
            throw ProviderDisposed("the provider was disposed before its value arrived");
        co_return settled.value();
    }

    std::unique_ptr<detail::ContainerCore> core_;
    // Cleared first when the container goes; WeakContainer reads it.
    std::shared_ptr<ProviderContainer *> self_;
};


} // namespace toolkit
