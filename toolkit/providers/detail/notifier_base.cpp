/*
 * Links a notifier's methods to its entry and the Ref of the current build, throwing once
 * unmounted. An entry left without a context is asked to build first.
 */
#include "toolkit/providers/detail/notifier_base.h"

#include "toolkit/providers/detail/build_context.h"
#include "toolkit/providers/detail/entry_base.h"
#include "toolkit/providers/provider_disposed.h"

namespace toolkit::detail {

EntryBase &NotifierBase::entry() const
{
    if (entry_ == nullptr)
        throw ProviderDisposed("use of a notifier whose provider was disposed");
    return *entry_;
}

Ref &NotifierBase::ref() const
{
    EntryBase &e = entry();
    if (e.context() == nullptr) // invalidated and not rebuilt yet
        e.ensureBuilt();
    return e.context()->ref();
}

} // namespace toolkit::detail
