#pragma once

// Internal: an entry holding a state of type S. Assigning it notifies every subscriber.

#include "toolkit/providers/detail/entry_base.h"

#include <exception>
#include <memory>
#include <stdexcept>

namespace toolkit::detail {

template <class S> class StateEntry : public EntryBase {
public:
    using State = S;
    using EntryBase::EntryBase;

    // The current state, built first if needed; rethrows a failed synchronous build. The state is
    // shared, never copied: it stays valid while the pointer is held, whatever is assigned later.
    std::shared_ptr<const S> sharedState()
    {
        ensureBuilt();
        if (error_)
            std::rethrow_exception(error_);
        if (!state_)
            throw std::logic_error("a provider was read while it was being built (dependency cycle?)");
        return state_;
    }
    S state() { return *sharedState(); }
    const S *peek() const { return state_.get(); }

    void assign(S next)
    {
        auto shared = std::make_shared<const S>(std::move(next));
        const bool hadState = assigned_;
        state_ = shared;
        error_ = nullptr;
        assigned_ = true;
        if (hadState)
            notify(shared);
    }

protected:
    // A synchronous build failed: reads rethrow until the next build.
    void fail(std::exception_ptr error)
    {
        error_ = std::move(error);
        assigned_ = true;
    }

private:
    std::shared_ptr<const S> state_;
    std::exception_ptr error_;
    bool assigned_ = false;
};

} // namespace toolkit::detail
