/*
 * Collects what one build of an entry acquires and releases it when that build ends. Subscriptions
 * and dispose callbacks pile up while the builder runs; end() then runs the callbacks before it
 * unsubscribes. A second end() does nothing.
 */
#include "toolkit/providers/detail/build_context.h"

#include "toolkit/async/unhandled_error.h"
#include "toolkit/providers/detail/entry_base.h"
#include "toolkit/providers/ref.h"

namespace toolkit::detail {

BuildContext::BuildContext(EntryBase &entry, quint64 generation)
    : entry_(&entry)
    , entryWeak_(entry.weak_from_this())
    , core_(entry.core())
    , generation_(generation)
    , ref_(std::make_unique<Ref>(*this))
{ }

BuildContext::~BuildContext() = default;

bool BuildContext::isCurrent() const
{
    // A build started as generation 3 stops being current once the entry reaches 4, even if this
    // context is still attached to it.
    return entry_ != nullptr && entry_->context() == this && entry_->generation() == generation_;
}

void BuildContext::addSubscription(const std::shared_ptr<EntryBase> &entry, quint64 id, bool dependency)
{
    subscriptions_.push_back({entry, id, dependency});
}

std::vector<std::weak_ptr<EntryBase>> BuildContext::dependencies() const
{
    std::vector<std::weak_ptr<EntryBase>> entries;
    for (const auto &subscribed : subscriptions_) {
        if (subscribed.dependency)
            entries.push_back(subscribed.entry);
    }
    return entries;
}

void BuildContext::addOnDispose(std::function<void()> callback)
{
    onDispose_.push_back(std::move(callback));
}

void BuildContext::end()
{
    if (entry_ == nullptr)
        return;
    // Cleared before the callbacks run, so one that leads back to end() returns at once and
    // ended() already holds for all of them.
    entry_ = nullptr;
    for (auto &callback : std::exchange(onDispose_, {})) {
        try {
            callback();
        } catch (...) {
            reportUnhandled(std::current_exception());
        }
    }
    for (auto &subscribed : std::exchange(subscriptions_, {})) {
        if (auto entry = subscribed.entry.lock())
            entry->unsubscribe(subscribed.id);
    }
}

} // namespace toolkit::detail
