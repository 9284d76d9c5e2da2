#pragma once

#include "toolkit/providers/detail/build_context.h"
#include "toolkit/providers/detail/notifier_base.h"
#include "toolkit/providers/detail/state_entry.h"

namespace toolkit::detail {

// A notifier object with a synchronous state. The object is made once per entry; each build
// (first use, invalidation, change of a watched provider) calls its build() again.
template <class N, class K> class NotifierEntry final : public StateEntry<typename N::State> {
public:
    using Key = K;
    using Notifier = N;
    using Builder = std::function<std::shared_ptr<N>(const K &)>;

    NotifierEntry(ContainerCore &core, std::shared_ptr<const DefBase> def, K key, Builder factory)
        : StateEntry<typename N::State>(core, std::move(def))
        , key_(std::move(key))
        , factory_(std::move(factory))
    { }

    std::shared_ptr<N> notifier()
    {
        this->sharedState(); // builds, and rethrows a failed build
        return notifier_;
    }

protected:
    void build(bool) override
    {
        auto ctx = this->beginBuild();
        try {
            if (!notifier_) {
                notifier_ = factory_(key_);
                NotifierAccess::mount(*notifier_, this);
            }
            auto value = notifier_->build(ctx->ref());
            if (ctx->isCurrent())
                this->assign(std::move(value));
        } catch (...) {
            if (ctx->isCurrent())
                this->fail(std::current_exception());
        }
    }
    void unmount() override
    {
        if (notifier_)
            NotifierAccess::mount(*notifier_, nullptr);
    }

private:
    K key_;
    Builder factory_;
    std::shared_ptr<N> notifier_;
};

} // namespace toolkit::detail
