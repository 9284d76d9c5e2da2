#pragma once

// Internal: one build of an entry. It owns the Ref given to the builder, the subscriptions the
// build made (its dependencies and listens) and its dispose callbacks; all end with the build.

#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace toolkit {
class Ref;
}

namespace toolkit::detail {

class ContainerCore;
class EntryBase;

class BuildContext {
public:
    BuildContext(EntryBase &entry, quint64 generation);
    BuildContext(const BuildContext &) = delete;
    BuildContext &operator=(const BuildContext &) = delete;
    ~BuildContext();

    bool ended() const { return entry_ == nullptr; }
    // Not ended, still the entry's build, and no state was set over it since it started.
    bool isCurrent() const;
    EntryBase *entry() const { return entry_; }
    quint64 generation() const { return generation_; }
    std::weak_ptr<EntryBase> entryWeak() const { return entryWeak_; }
    ContainerCore &core() const { return core_; }
    Ref &ref() { return *ref_; }

    // `dependency`: the build watches that entry (its value is part of this one's), rather than
    // only listening to it.
    void addSubscription(const std::shared_ptr<EntryBase> &entry, quint64 id, bool dependency);
    // The entries this build watches, in the order it first watched them.
    std::vector<std::weak_ptr<EntryBase>> dependencies() const;
    void addOnDispose(std::function<void()> callback);
    void end();

private:
    EntryBase *entry_;
    std::weak_ptr<EntryBase> entryWeak_;
    ContainerCore &core_;
    quint64 generation_;
    std::unique_ptr<Ref> ref_;
    struct Subscribed {
        std::weak_ptr<EntryBase> entry;
        quint64 id = 0;
        bool dependency = false;
    };
    std::vector<Subscribed> subscriptions_;
    std::vector<std::function<void()>> onDispose_;
};

} // namespace toolkit::detail
