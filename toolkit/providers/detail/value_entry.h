/*
 * Computes a value by running the builder synchronously and stores either the result or the
 * exception it threw.
 */
#pragma once

#include "toolkit/providers/detail/build_context.h"
#include "toolkit/providers/detail/state_entry.h"

namespace toolkit::detail {

// A value computed synchronously from the key and the watched providers.
template <class T, class K> class ValueEntry final : public StateEntry<T> {
public:
    using Key = K;
    using Value = T;
    using Builder = std::function<T(Ref &, const K &)>;

    ValueEntry(ContainerCore &core, std::shared_ptr<const DefBase> def, K key, Builder builder)
        : StateEntry<T>(core, std::move(def))
        , key_(std::move(key))
        , builder_(std::move(builder))
    { }

    // The builder ignores its Ref, so such an entry watches nothing, and it returns a copy so that
    // later builds find the value intact.
    static Builder constant(T value)
    {
        return [value = std::move(value)](Ref &, const K &) { return value; };
    }

protected:
    void build(bool) override
    {
        // This reference keeps the context and its Ref alive if the builder invalidates its own
        // entry; isCurrent() is then false and the outcome is dropped.
        auto ctx = this->beginBuild();
        try {
            T value = builder_(ctx->ref(), key_);
            if (ctx->isCurrent())
                this->assign(std::move(value));
        } catch (...) {
            if (ctx->isCurrent())
                this->fail(std::current_exception());
        }
    }

private:
    K key_;
    Builder builder_;
};

} // namespace toolkit::detail
