/*
 * Ties one listener's registration on an entry to a movable handle. The entry is held weakly, so
 * an open handle never keeps provider state alive, and closing after the entry is gone does
 * nothing.
 */
#include "toolkit/providers/subscription.h"

#include "toolkit/providers/detail/entry_base.h"

#include <QObject>

namespace toolkit {

Subscription::Subscription(
    std::weak_ptr<detail::EntryBase> entry, quint64 id, QMetaObject::Connection contextConnection)
    : entry_(std::move(entry))
    , id_(id)
    , contextConnection_(std::move(contextConnection))
{ }

Subscription::Subscription(Subscription &&other) noexcept
    : entry_(std::move(other.entry_))
    , id_(std::exchange(other.id_, 0))
    , contextConnection_(std::move(other.contextConnection_))
{ }

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        close();
        entry_ = std::move(other.entry_);
        id_ = std::exchange(other.id_, 0);
        contextConnection_ = std::move(other.contextConnection_);
    }
    return *this;
}

Subscription::~Subscription()
{
    close();
}

// May be called repeatedly: the first call empties entry_, so later ones, the destructor's
// included, find nothing to unsubscribe.
void Subscription::close()
{
    if (contextConnection_)
        QObject::disconnect(contextConnection_);
    if (auto entry = entry_.lock())
        entry->unsubscribe(id_);
    entry_.reset();
    id_ = 0;
}

bool Subscription::isOpen() const
{
    // A default, moved-from or closed handle has id 0.
    return id_ != 0 && !entry_.expired();
}

} // namespace toolkit
