#pragma once

// Asynchronous providers: the builder is a coroutine; the state is an AsyncValue<T>.
//
//   inline const auto agendaProvider = toolkit::AsyncFamily<QList<RendezVous>, Periode>(
//       [](toolkit::Ref &ref, Periode p) -> QCoro::Task<QList<RendezVous>> {
//           auto repo = ref.watch(rendezVousRepositoryProvider);
//           co_return co_await repo->lister(p.du, p.au);
//       });
//
// Give the builder everything through its parameters: a coroutine lambda's captures are not kept
// alive by the container. The Ref and the key stay valid until the coroutine ends.

#include "toolkit/providers/detail/async_entry.h"
#include "toolkit/providers/detail/descriptors.h"
#include "toolkit/providers/ref.h"

namespace toolkit {

template <class T> class AsyncProvider : public detail::Single<detail::AsyncEntry<T, detail::NoKey>> {
    using Base = detail::Single<detail::AsyncEntry<T, detail::NoKey>>;

public:
    using Value = T;
    using Builder = typename detail::AsyncEntry<T, detail::NoKey>::Builder;

    template <class F>
    requires std::is_invocable_r_v<QCoro::Task<T>, F &, Ref &> explicit AsyncProvider(
        F builder, Lifetime lifetime = Lifetime::AutoDispose)
        : Base(adapt(std::move(builder)), lifetime)
    { }

    template <class F> static Builder adapt(F builder)
    {
        return
            [builder = std::move(builder)](Ref &ref, const detail::NoKey &) mutable { return builder(ref); };
    }
};

template <class T, class K> class AsyncFamily : public detail::FamilyOf<detail::AsyncEntry<T, K>> {
    using Base = detail::FamilyOf<detail::AsyncEntry<T, K>>;

public:
    using Value = T;
    using Builder = typename detail::AsyncEntry<T, K>::Builder;

    template <class F>
    requires std::is_invocable_r_v<QCoro::Task<T>, F &, Ref &, const K &> explicit AsyncFamily(
        F builder, Lifetime lifetime = Lifetime::AutoDispose)
        : Base(adapt(std::move(builder)), lifetime)
    { }

    template <class F> static Builder adapt(F builder) { return Builder(std::move(builder)); }
};

} // namespace toolkit
