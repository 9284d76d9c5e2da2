#pragma once

// What a builder receives: access to other providers during one build.
//
// A Ref belongs to one build of one provider. Once that build is over (the provider was
// invalidated, rebuilt because a dependency changed, or disposed) every call throws
// ProviderDisposed, which quietly ends an obsolete asynchronous builder. After each co_await,
// isCurrent() tells whether the build still matters before doing side effects; its result is
// dropped anyway when it does not.

#include "toolkit/providers/detail/build_context.h"
#include "toolkit/providers/detail/container_core.h"
#include "toolkit/providers/detail/descriptors.h"
#include "toolkit/providers/detail/state_entry.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace toolkit {

class Ref {
public:
    explicit Ref(detail::BuildContext &context)
        : ctx_(context)
    { }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;

    // The state of `provider`; this provider is rebuilt whenever that state is assigned.
    template <Watchable W> typename W::State watch(const W &provider);

    // The part of `provider`'s state that `selector` picks; rebuilds only when that part changes
    // (compared with ==).
    template <Watchable W, class Selector>
    requires std::is_invocable_v<Selector &, const typename W::State &>
    auto watch(const W &provider, Selector selector)
        -> std::decay_t<std::invoke_result_t<Selector &, const typename W::State &>>;

    // The state of `provider` now, without rebuilding on its changes.
    template <Watchable W> typename W::State read(const W &provider);

    // The notifier object of a notifier provider (to call its methods).
    template <NotifierWatchable W> std::shared_ptr<typename W::Entry::Notifier> notifier(const W &provider);

    // Calls `onChange(state)` on every assignment of `provider`'s state until this build ends.
    template <Watchable W, class F>
    requires std::is_invocable_v<F &, const typename W::State &>
    void listen(const W &provider, F onChange);

    template <Watchable W> void invalidate(const W &provider);
    template <FamilyDescriptor F> void invalidate(const F &family);

    // Runs when this build ends: before a rebuild, or when the provider is disposed.
    void onDispose(std::function<void()> callback) { context().addOnDispose(std::move(callback)); }
    // Rebuilds this provider (after the current call into the container, if any).
    void invalidateSelf();
    // Whether this build is still the provider's current one.
    bool isCurrent() const { return ctx_.isCurrent(); }
    // The container's clock (a FakeClock in tests).
    Clock &clock() const { return ctx_.core().clock(); }

private:
    detail::BuildContext &context() const;
    // `watched`: the dependency's value is part of this build's (a watch), not only heard (a listen).
    void dependOn(const std::shared_ptr<detail::EntryBase> &dependency, detail::Listener listener, bool watched);

    detail::BuildContext &ctx_;
};

inline detail::BuildContext &Ref::context() const
{
    if (ctx_.ended())
        throw ProviderDisposed("use of a Ref after its build ended");
    return ctx_;
}

inline void Ref::invalidateSelf()
{
    if (auto *entry = context().entry())
        entry->invalidate(false);
}

inline void Ref::dependOn(
    const std::shared_ptr<detail::EntryBase> &dependency, detail::Listener listener, bool watched)
{
    auto &ctx = context();
    if (dependency.get() == ctx.entry())
        throw std::logic_error("a provider cannot depend on itself");
    ctx.addSubscription(dependency, dependency->subscribe(std::move(listener), watched), watched);
}

template <Watchable W> typename W::State Ref::watch(const W &provider)
{
    auto &ctx = context();
    detail::ContainerCore::Batch batch(ctx.core());
    auto dependency = ctx.core().obtain(provider);
    dependency->ensureBuilt();
    dependOn(
        dependency,
        [self = ctx.entryWeak()](const void *) {
            if (auto entry = self.lock())
                entry->invalidate(true);
        },
        true);
    return dependency->state();
}

template <Watchable W, class Selector>
requires std::is_invocable_v<Selector &, const typename W::State &>
auto Ref::watch(const W &provider, Selector selector)
    -> std::decay_t<std::invoke_result_t<Selector &, const typename W::State &>>
{
    using S = typename W::State;
    using R = std::decay_t<std::invoke_result_t<Selector &, const S &>>;
    auto &ctx = context();
    detail::ContainerCore::Batch batch(ctx.core());
    auto dependency = ctx.core().obtain(provider);
    dependency->ensureBuilt();
    std::shared_ptr<const S> current;
    try {
        current = dependency->sharedState();
    } catch (...) {
        // A failed synchronous provider: rebuild on its next state, whatever it selects.
        dependOn(
            dependency,
            [self = ctx.entryWeak()](const void *) {
                if (auto entry = self.lock())
                    entry->invalidate(true);
            },
            true);
        throw;
    }
    R selected = selector(*current);
    auto last = std::make_shared<R>(selected);
    dependOn(
        dependency,
        [self = ctx.entryWeak(), selector, last](const void *state) mutable {
            R next = selector(*static_cast<const S *>(state));
            if (next == *last)
                return;
            *last = std::move(next);
            if (auto entry = self.lock())
                entry->invalidate(true);
        },
        true);
    return selected;
}

template <Watchable W> typename W::State Ref::read(const W &provider)
{
    auto &ctx = context();
    detail::ContainerCore::Batch batch(ctx.core());
    auto entry = ctx.core().obtain(provider);
    entry->ensureBuilt();
    if (!entry->hasSubscribers())
        ctx.core().scheduleDisposeCheck(*entry);
    return entry->state();
}

template <NotifierWatchable W> std::shared_ptr<typename W::Entry::Notifier> Ref::notifier(const W &provider)
{
    auto &ctx = context();
    detail::ContainerCore::Batch batch(ctx.core());
    auto entry = ctx.core().obtain(provider);
    entry->ensureBuilt();
    if (!entry->hasSubscribers())
        ctx.core().scheduleDisposeCheck(*entry);
    return entry->notifier();
}

template <Watchable W, class F>
requires std::is_invocable_v<F &, const typename W::State &>
void Ref::listen(const W &provider, F onChange)
{
    using S = typename W::State;
    auto &ctx = context();
    detail::ContainerCore::Batch batch(ctx.core());
    auto entry = ctx.core().obtain(provider);
    entry->ensureBuilt();
    dependOn(
        entry,
        [onChange = std::move(onChange)](const void *state) mutable {
            onChange(*static_cast<const S *>(state));
        },
        false);
}

template <Watchable W> void Ref::invalidate(const W &provider)
{
    auto &ctx = context();
    if (auto entry = ctx.core().find(provider))
        entry->invalidate(false);
}

template <FamilyDescriptor F> void Ref::invalidate(const F &family)
{
    auto &ctx = context();
    detail::ContainerCore::Batch batch(ctx.core());
    for (auto &entry : ctx.core().entriesOf(family.def().get()))
        entry->invalidate(false);
}

} // namespace toolkit
