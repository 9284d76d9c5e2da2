#pragma once

// Internal: one entry of a container (a provider, or one key of a family) and its life: builds,
// subscribers, invalidation and disposal. The typed layers sit on top (StateEntry and the kinds).

#include "toolkit/providers/lifetime.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

namespace toolkit::detail {

class BuildContext;
class ContainerCore;

struct DefBase {
    explicit DefBase(Lifetime lifetime)
        : lifetime(lifetime)
    { }
    virtual ~DefBase() = default;
    const Lifetime lifetime;
};

// Called with a pointer to the entry's new state, of the entry's state type.
using Listener = std::function<void(const void *state)>;

class EntryBase : public std::enable_shared_from_this<EntryBase> {
public:
    EntryBase(ContainerCore &core, std::shared_ptr<const DefBase> def);
    EntryBase(const EntryBase &) = delete;
    EntryBase &operator=(const EntryBase &) = delete;
    virtual ~EntryBase();

    ContainerCore &core() const { return core_; }
    bool isDisposed() const { return disposed_; }
    bool isDirty() const { return dirty_; }
    bool autoDisposes() const { return def_->lifetime == Lifetime::AutoDispose; }

    // Subscribers are notified in the order they subscribed, the providers built on this one
    // (`dependent`: they only mark themselves for a rebuild) before the others, so that whatever a
    // listener reads already knows which values are about to change. The entry lives while it has any.
    quint64 subscribe(Listener listener, bool dependent = false);
    void unsubscribe(quint64 id);
    bool hasSubscribers() const { return !listeners_.empty(); }

    // Builds when never built or invalidated since. When a change is pending anywhere in the
    // container, the providers this one is built on are brought up to date first (and so this one,
    // when they change): no read ever sees a value older than a change that was already made.
    void ensureBuilt();
    // Drops the running build and its result, then rebuilds at once when something listens
    // (at the end of the outermost container call), else on the next read. When the dropped build
    // is a watched read still in flight and no dependency changed, the next read starts once that
    // one has ended: a burst of invalidations costs at most one more read.
    void invalidate(bool dependencyChanged);
    // Rebuilds now, keeping the retry count (used by the automatic retry).
    void rebuildNow();
    // Called by the container for queued rebuilds.
    void rebuildIfDirty();
    void dispose();

    void setDetach(std::function<void()> detach) { detach_ = std::move(detach); }
    BuildContext *context() const { return ctx_.get(); }
    quint64 generation() const { return generation_; }

protected:
    // Kind-specific build; starts with beginBuild().
    virtual void build(bool dependencyChanged) = 0;
    // Stops pending work (a retry) and makes the running build's result obsolete.
    virtual void stopWork() { }
    // Makes the running build's result obsolete and, when its read is still in flight, takes the
    // rebuild upon itself for when that read ends (see invalidate()). False when it did not.
    virtual bool deferRebuild() { return false; }
    virtual void unmount() { }

    std::shared_ptr<BuildContext> beginBuild();
    void bumpGeneration() { ++generation_; }
    void notify(const std::shared_ptr<const void> &state);

private:
    void rebuild();
    void endBuild();
    void settleDependencies();

    struct Subscriber {
        std::shared_ptr<const Listener> listener;
        bool dependent = false;
    };

    ContainerCore &core_;
    std::shared_ptr<const DefBase> def_;
    std::function<void()> detach_;
    std::shared_ptr<BuildContext> ctx_;
    std::map<quint64, Subscriber> listeners_;
    quint64 nextListenerId_ = 0;
    quint64 generation_ = 0;
    quint64 notifySeq_ = 0;
    // The container's change count when this entry was last found up to date with its dependencies.
    quint64 settledAt_ = 0;
    bool settling_ = false;
    bool built_ = false;
    bool dirty_ = false;
    bool dependencyChanged_ = false;
    bool disposed_ = false;
};

} // namespace toolkit::detail
