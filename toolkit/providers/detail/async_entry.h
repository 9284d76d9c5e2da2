#pragma once

#include "toolkit/async/unhandled_error.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/async_value.h"
#include "toolkit/providers/detail/build_context.h"
#include "toolkit/providers/detail/container_core.h"
#include "toolkit/providers/detail/notifier_base.h"
#include "toolkit/providers/detail/state_entry.h"

#include <QCoroTask>

#include <optional>

namespace toolkit::detail {

template <class T> class AsyncEntryBase;

// Runs one asynchronous build to its end. Everything the builder uses is held by this frame: the
// build context (and so the Ref) and `start`, which holds the builder and the key.
template <class T>
QCoro::Task<void> driveAsyncBuild(
    std::shared_ptr<BuildContext> ctx, std::function<QCoro::Task<T>(Ref &)> start)
{
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        value.emplace(co_await start(ctx->ref()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (auto entry = ctx->entryWeak().lock())
        static_cast<AsyncEntryBase<T> *>(entry.get())->landed(ctx->generation());
    // Invalidated, rebuilt, disposed or overwritten meanwhile: the result is obsolete.
    if (!ctx->isCurrent())
        co_return;
    try {
        auto *entry = static_cast<AsyncEntryBase<T> *>(ctx->entry());
        if (failure)
            entry->failWith(failure);
        else
            entry->complete(std::move(*value));
    } catch (...) {
        reportUnhandled(std::current_exception());
    }
}

// An entry whose state is an AsyncValue<T> filled by a coroutine, with the automatic retry.
template <class T> class AsyncEntryBase : public StateEntry<AsyncValue<T>> {
public:
    using Value = T;
    using StateEntry<AsyncValue<T>>::StateEntry;

    void complete(T value)
    {
        retries_ = 0;
        this->assign(AsyncValue<T>::data(std::move(value)));
    }

    void failWith(std::exception_ptr error)
    {
        const auto *previous = this->peek();
        this->assign(previous ? previous->failed(error) : AsyncValue<T>::error(error));
        scheduleRetry();
    }

    // A state set from outside the build wins over it: the build's result is dropped. A rebuild
    // that was waiting for that build's read still happens.
    void setManually(AsyncValue<T> next)
    {
        const bool rebuildPending = rebuildPending_;
        stopWork();
        this->assign(std::move(next));
        if (rebuildPending)
            this->invalidate(false);
    }

    // The coroutine of the build of that generation has ended. When the build was invalidated
    // while its read was in flight, the rebuild held back for it starts now.
    void landed(quint64 generation)
    {
        if (flight_ != generation)
            return;
        flight_ = 0;
        if (std::exchange(rebuildPending_, false))
            this->invalidate(false);
    }

protected:
    virtual std::function<QCoro::Task<T>(Ref &)> starter() = 0;

    void build(bool dependencyChanged) override
    {
        if (retryTimer_)
            retryTimer_->stop();
        const auto *previous = this->peek();
        this->assign(previous ? previous->reloading(dependencyChanged) : AsyncValue<T>::loading());
        // A listener of the loading state may have invalidated or disposed the entry.
        if (this->isDisposed() || this->isDirty())
            return;
        std::function<QCoro::Task<T>(Ref &)> start;
        try {
            start = starter();
        } catch (...) {
            failWith(std::current_exception());
            return;
        }
        auto ctx = this->beginBuild();
        flight_ = ctx->generation();
        rebuildPending_ = false;
        // Dropping the task is fine: the coroutine runs on and frees itself at its end.
        [[maybe_unused]] auto task = driveAsyncBuild<T>(std::move(ctx), std::move(start));
    }

    void stopWork() override
    {
        this->bumpGeneration();
        retries_ = 0;
        flight_ = 0;
        rebuildPending_ = false;
        if (retryTimer_)
            retryTimer_->stop();
    }

    bool deferRebuild() override
    {
        if (flight_ == 0)
            return false;
        this->bumpGeneration();
        rebuildPending_ = true;
        return true;
    }

private:
    void scheduleRetry()
    {
        const RetryPolicy &policy = this->core().retryPolicy();
        if (retries_ >= policy.maxRetries || this->isDisposed())
            return;
        if (!retryTimer_) {
            retryTimer_ = this->core().clock().createTimer([this] {
                ++retries_;
                this->rebuildNow();
            });
        }
        retryTimer_->start(policy.delayBefore(retries_));
    }

    int retries_ = 0;
    std::unique_ptr<Timer> retryTimer_;
    // The generation of the build whose coroutine still runs (0: none), and whether the entry
    // rebuilds once it ends.
    quint64 flight_ = 0;
    bool rebuildPending_ = false;
};

// An asynchronous provider: its builder is a coroutine of the key.
template <class T, class K> class AsyncEntry final : public AsyncEntryBase<T> {
public:
    using Key = K;
    using Builder = std::function<QCoro::Task<T>(Ref &, const K &)>;

    AsyncEntry(ContainerCore &core, std::shared_ptr<const DefBase> def, K key, Builder builder)
        : AsyncEntryBase<T>(core, std::move(def))
        , key_(std::move(key))
        , builder_(std::move(builder))
    { }

    static QCoro::Task<T> ready(T value) { co_return value; }
    static Builder constant(T value)
    {
        return [value = std::move(value)](Ref &, const K &) { return ready(value); };
    }

protected:
    std::function<QCoro::Task<T>(Ref &)> starter() override
    {
        return [builder = builder_, key = key_](Ref &ref) { return builder(ref, key); };
    }

private:
    K key_;
    Builder builder_;
};

// An asynchronous notifier: an object made once per entry whose build() is a coroutine.
template <class N, class K> class AsyncNotifierEntry final : public AsyncEntryBase<typename N::Value> {
public:
    using Key = K;
    using Notifier = N;
    using Builder = std::function<std::shared_ptr<N>(const K &)>;

    AsyncNotifierEntry(ContainerCore &core, std::shared_ptr<const DefBase> def, K key, Builder factory)
        : AsyncEntryBase<typename N::Value>(core, std::move(def))
        , key_(std::move(key))
        , factory_(std::move(factory))
    { }

    std::shared_ptr<N> notifier()
    {
        const auto state = this->sharedState();
        if (!notifier_)
            std::rethrow_exception(state->error()); // its construction failed
        return notifier_;
    }

protected:
    std::function<QCoro::Task<typename N::Value>(Ref &)> starter() override
    {
        if (!notifier_) {
            notifier_ = factory_(key_);
            NotifierAccess::mount(*notifier_, this);
        }
        return [notifier = notifier_](Ref &ref) { return notifier->build(ref); };
    }
    void unmount() override
    {
        if (notifier_)
            NotifierAccess::mount(*notifier_, nullptr);
    }

private:
    K key_;
    Builder factory_;
    std::shared_ptr<N> notifier_;
};

} // namespace toolkit::detail
