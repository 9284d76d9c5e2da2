/*
 * Drives an entry from build to build until it is disposed. A change marks the entry dirty and
 * ends its build, which also drops its subscriptions; the rebuild then comes from the container's
 * queue if there are subscribers, or from the next ensureBuilt(). Each build gets a new context
 * and generation, so a late result can be told from a current one. Batches around these steps hold
 * queued rebuilds back until the outermost one closes.
 */
#include "toolkit/providers/detail/entry_base.h"

#include "toolkit/async/unhandled_error.h"
#include "toolkit/providers/detail/build_context.h"
#include "toolkit/providers/detail/container_core.h"

#include <vector>

namespace toolkit::detail {

EntryBase::EntryBase(ContainerCore &core, std::shared_ptr<const DefBase> def)
    : core_(core)
    , def_(std::move(def))
{ }

EntryBase::~EntryBase() = default;

quint64 EntryBase::subscribe(Listener listener, bool dependent)
{
    const quint64 id = ++nextListenerId_;
    listeners_.emplace(id, Subscriber{std::make_shared<const Listener>(std::move(listener)), dependent});
    return id;
}

void EntryBase::unsubscribe(quint64 id)
{
    if (listeners_.erase(id) == 0 || disposed_)
        return;
    if (listeners_.empty())
        core_.scheduleDisposeCheck(*this);
}

void EntryBase::ensureBuilt()
{
    if (disposed_)
        throw ProviderDisposed("read of a disposed provider");
    // Settling can mark this entry dirty through its own listeners, hence the second test instead
    // of an else.
    if (built_ && !dirty_)
        settleDependencies();
    if (!built_ || dirty_)
        rebuild();
}

// A dependency marked for a rebuild is rebuilt now rather than in its turn: when its new value
// differs, this entry is marked in turn (its listener on the dependency) and rebuilt by the caller.
// Dependencies that are up to date are walked too, as a change may be pending further up.
void EntryBase::settleDependencies()
{
    const quint64 changes = core_.changeCount();
    // settling_ stops the walk from recursing for ever when dependencies lead back to this entry.
    if (settledAt_ == changes || settling_ || !ctx_)
        return;
    auto self = shared_from_this();
    const std::vector<std::weak_ptr<EntryBase>> dependencies = ctx_->dependencies();
    settling_ = true;
    for (const auto &weak : dependencies) {
        auto dependency = weak.lock();
        if (!dependency || dependency->isDisposed())
            continue;
        dependency->ensureBuilt();
        if (dirty_ || disposed_)
            break;
    }
    settling_ = false;
    // If the walk marked anything, the count went from, say, 5 to 6; the result is then not
    // recorded and the next read walks again.
    if (core_.changeCount() == changes)
        settledAt_ = changes;
}

void EntryBase::invalidate(bool dependencyChanged)
{
    if (disposed_)
        return;
    auto self = shared_from_this();
    ContainerCore::Batch batch(core_);
    // On this path the entry is not marked dirty and the change count stays put, since
    // deferRebuild() has taken over the rebuild.
    if (!dependencyChanged && hasSubscribers() && deferRebuild()) {
        endBuild();
        return;
    }
    stopWork();
    endBuild();
    dirty_ = true;
    core_.countChange();
    // Sticky until the rebuild: a direct invalidation that follows a dependency change does not
    // erase it.
    dependencyChanged_ = dependencyChanged_ || dependencyChanged;
    if (hasSubscribers())
        core_.enqueueRebuild(*this);
    else
        core_.scheduleDisposeCheck(*this);
}

void EntryBase::rebuildNow()
{
    if (disposed_)
        return;
    auto self = shared_from_this();
    ContainerCore::Batch batch(core_);
    rebuild();
}

void EntryBase::rebuildIfDirty()
{
    if (disposed_ || !dirty_)
        return;
    // The subscribers may have left since the entry was queued; it then stays dirty for the next
    // read to rebuild.
    if (hasSubscribers())
        rebuild();
    else
        core_.scheduleDisposeCheck(*this);
}

void EntryBase::rebuild()
{
    ContainerCore::Batch batch(core_);
    const bool dependencyChanged = std::exchange(dependencyChanged_, false);
    // Both flags are set before build(), so a read of this entry from its own builder does not
    // start a second build, and an invalidation during the build leaves dirty_ set afterwards.
    dirty_ = false;
    built_ = true;
    build(dependencyChanged);
}

void EntryBase::dispose()
{
    if (disposed_)
        return;
    auto self = shared_from_this();
    disposed_ = true;
    stopWork();
    endBuild();
    unmount();
    listeners_.clear();
    // Detaching drops the table's reference to this entry; self keeps it alive until the function
    // returns.
    if (auto detach = std::exchange(detach_, nullptr))
        detach();
}

std::shared_ptr<BuildContext> EntryBase::beginBuild()
{
    endBuild();
    ctx_ = std::make_shared<BuildContext>(*this, ++generation_);
    return ctx_;
}

void EntryBase::endBuild()
{
    if (auto ctx = std::exchange(ctx_, nullptr))
        ctx->end();
}

void EntryBase::notify(const std::shared_ptr<const void> &state)
{
    auto self = shared_from_this();
    ContainerCore::Batch batch(core_);
    const quint64 seq = ++notifySeq_;
    std::vector<quint64> ids;
    ids.reserve(listeners_.size());
    // Two passes put dependents first: with 1 and 3 plain and 2 dependent, the order is 2, 1, 3.
    // Working from collected ids lets listeners subscribe or unsubscribe meanwhile: newcomers are
    // not called for this state, and removed ones are skipped by the lookup below.
    for (const bool dependents : {true, false}) {
        for (const auto &[id, subscriber] : listeners_) {
            if (subscriber.dependent == dependents)
                ids.push_back(id);
        }
    }
    for (quint64 id : ids) {
        // A newer state was delivered by a nested assignment: this one is stale.
        if (notifySeq_ != seq || disposed_)
            break;
        auto it = listeners_.find(id);
        if (it == listeners_.end())
            continue;
        auto listener = it->second.listener; // the listener may unsubscribe itself
        try {
            (*listener)(state.get());
        } catch (...) {
            reportUnhandled(std::current_exception());
        }
    }
}

} // namespace toolkit::detail
