#pragma once

// Internal: the state of one ProviderContainer: its entries by provider and key, its overrides,
// the queue of rebuilds and the deferred disposals.

#include "toolkit/providers/detail/entry_base.h"
#include "toolkit/providers/provider_disposed.h"
#include "toolkit/providers/retry_policy.h"

#include <QHash>
#include <QObject>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace toolkit {
class Clock;
}

namespace toolkit::detail {

// The key of a provider that is not a family.
struct NoKey {
    friend bool operator==(NoKey, NoKey) { return true; }
};
inline size_t qHash(NoKey, size_t seed = 0) noexcept
{
    return seed;
}

class TableBase {
public:
    virtual ~TableBase() = default;
    virtual std::vector<std::shared_ptr<EntryBase>> entries() const = 0;
    virtual bool isEmpty() const = 0;
};

template <class K> class Table final : public TableBase {
public:
    std::vector<std::shared_ptr<EntryBase>> entries() const override
    {
        return std::vector<std::shared_ptr<EntryBase>>(map.cbegin(), map.cend());
    }
    bool isEmpty() const override { return map.isEmpty(); }
    QHash<K, std::shared_ptr<EntryBase>> map;
};

class ContainerCore {
public:
    ContainerCore(Clock &clock, RetryPolicy retry);
    ContainerCore(const ContainerCore &) = delete;
    ContainerCore &operator=(const ContainerCore &) = delete;
    ~ContainerCore();

    Clock &clock() const { return clock_; }
    const RetryPolicy &retryPolicy() const { return retry_; }

    // Rebuilds asked for while a batch runs happen when the outermost batch ends, so listeners
    // may invalidate or set state while they are being notified.
    class Batch {
    public:
        explicit Batch(ContainerCore &core)
            : core_(core)
        {
            ++core_.depth_;
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        ~Batch()
        {
            if (--core_.depth_ == 0)
                core_.drain();
        }

    private:
        ContainerCore &core_;
    };

    void enqueueRebuild(EntryBase &entry);
    // Counts the entries marked for a rebuild: while it stays the same, an entry found up to date
    // with its dependencies still is.
    void countChange() { ++changes_; }
    quint64 changeCount() const { return changes_; }
    // Disposes `entry` on the next event-loop turn if it is auto-disposing and unused by then.
    void scheduleDisposeCheck(EntryBase &entry);

    // The entry of `provider` (a provider or a family member), created when missing (not built).
    template <class W> std::shared_ptr<typename W::Entry> obtain(const W &provider)
    {
        using E = typename W::Entry;
        using K = typename E::Key;
        if (destroying_)
            throw ProviderDisposed("the provider container is being destroyed");
        const DefBase *id = provider.def().get();
        auto &slot = tables_[id];
        if (!slot)
            slot = std::make_unique<Table<K>>();
        auto &table = static_cast<Table<K> &>(*slot);
        if (auto it = table.map.constFind(provider.key()); it != table.map.cend())
            return std::static_pointer_cast<E>(*it);
        const auto *replaced = static_cast<const typename E::Builder *>(overrideFor(id));
        auto entry = std::make_shared<E>(
            *this, provider.def(), provider.key(), replaced ? *replaced : provider.def()->builder);
        entry->setDetach([&table, key = provider.key()] { table.map.remove(key); });
        table.map.insert(provider.key(), entry);
        return entry;
    }

    // The entry of `provider` if it exists.
    template <class W> std::shared_ptr<typename W::Entry> find(const W &provider) const
    {
        using K = typename W::Entry::Key;
        auto slot = tables_.find(provider.def().get());
        if (slot == tables_.end())
            return nullptr;
        const auto &map = static_cast<const Table<K> &>(*slot->second).map;
        auto it = map.constFind(provider.key());
        return it == map.cend() ? nullptr : std::static_pointer_cast<typename W::Entry>(*it);
    }

    std::vector<std::shared_ptr<EntryBase>> entriesOf(const DefBase *def) const;
    void setOverride(std::shared_ptr<const DefBase> def, std::shared_ptr<const void> builder);

private:
    const void *overrideFor(const DefBase *def) const;
    void drain();
    void flushDisposals();

    Clock &clock_;
    RetryPolicy retry_;
    int depth_ = 0;
    quint64 changes_ = 1;
    bool disposeScheduled_ = false;
    bool destroying_ = false;
    std::deque<std::weak_ptr<EntryBase>> pendingRebuilds_;
    std::vector<std::weak_ptr<EntryBase>> disposeCandidates_;
    std::unordered_map<const DefBase *, std::unique_ptr<TableBase>> tables_;
    std::unordered_map<const DefBase *,
        std::pair<std::shared_ptr<const DefBase>, std::shared_ptr<const void>>>
        overrides_;
    QObject queue_; // context of the deferred disposals: gone with the container
};

} // namespace toolkit::detail
