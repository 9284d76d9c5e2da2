/*
 * Runs the deferred work of a container and keeps its tables and overrides. Rebuilds queue up
 * while a batch is open and drain() runs them when the outermost one closes; disposal candidates
 * wait for a queued event-loop call that checks them again. Both queues hold weak pointers, so an
 * entry gone in the meantime is skipped. Once destruction has begun, neither queue accepts more.
 */
#include "toolkit/providers/detail/container_core.h"

#include "toolkit/async/unhandled_error.h"

#include <stdexcept>

namespace toolkit::detail {

ContainerCore::ContainerCore(Clock &clock, RetryPolicy retry)
    : clock_(clock)
    , retry_(retry)
{ }

ContainerCore::~ContainerCore()
{
    destroying_ = true;
    ++depth_; // nothing rebuilds any more
    for (auto &[def, table] : tables_) {
        // entries() returns a copy, which matters here: dispose() calls the detach callback, and
        // that removes the entry from the table's map.
        for (auto &entry : table->entries())
            entry->dispose();
    }
    tables_.clear();
}

void ContainerCore::enqueueRebuild(EntryBase &entry)
{
    if (!destroying_)
        pendingRebuilds_.push_back(entry.weak_from_this());
}

void ContainerCore::scheduleDisposeCheck(EntryBase &entry)
{
    if (destroying_ || !entry.autoDisposes())
        return;
    disposeCandidates_.push_back(entry.weak_from_this());
    // One posted call serves every candidate added before it runs.
    if (!disposeScheduled_) {
        disposeScheduled_ = true;
        QMetaObject::invokeMethod(
            &queue_, [this] { flushDisposals(); }, Qt::QueuedConnection);
    }
}

std::vector<std::shared_ptr<EntryBase>> ContainerCore::entriesOf(const DefBase *def) const
{
    auto it = tables_.find(def);
    return it == tables_.end() ? std::vector<std::shared_ptr<EntryBase>>() : it->second->entries();
}

void ContainerCore::setOverride(std::shared_ptr<const DefBase> def, std::shared_ptr<const void> builder)
{
    if (auto it = tables_.find(def.get()); it != tables_.end() && !it->second->isEmpty())
        throw std::logic_error("a provider must be overridden before its first use");
    // Taken before the move below, which leaves def empty.
    const DefBase *id = def.get();
    overrides_[id] = {std::move(def), std::move(builder)};
}

const void *ContainerCore::overrideFor(const DefBase *def) const
{
    auto it = overrides_.find(def);
    return it == overrides_.end() ? nullptr : it->second.second.get();
}

void ContainerCore::drain()
{
    // With the depth raised, a batch closed by a rebuild goes from 2 back to 1, not to 0, so
    // drain() is not re-entered; what that rebuild enqueued is picked up by this loop.
    ++depth_;
    while (!pendingRebuilds_.empty()) {
        auto weak = pendingRebuilds_.front();
        pendingRebuilds_.pop_front();
        if (auto entry = weak.lock()) {
            try {
                entry->rebuildIfDirty();
            } catch (...) {
                reportUnhandled(std::current_exception());
            }
        }
    }
    --depth_;
}

void ContainerCore::flushDisposals()
{
    disposeScheduled_ = false;
    Batch batch(*this);
    // Disposing an entry may leave its own dependencies unused: they go in the same turn.
    while (!disposeCandidates_.empty()) {
        auto entry = disposeCandidates_.back().lock();
        disposeCandidates_.pop_back();
        if (entry && !entry->isDisposed() && !entry->hasSubscribers() && entry->autoDisposes())
            entry->dispose();
    }
}

} // namespace toolkit::detail
