#pragma once

// Value providers: a value computed synchronously from the watched providers (and the key, for a
// family). Typical use: objects kept for the run, such as a repository over the HTTP client.
//
//   inline const auto clientsRepositoryProvider = toolkit::Provider<std::shared_ptr<ClientsRepository>>(
//       [](toolkit::Ref &ref) { return std::make_shared<HttpClientsRepository>(ref.watch(httpProvider)); },
//       toolkit::KeepForRun);

#include "toolkit/providers/detail/descriptors.h"
#include "toolkit/providers/detail/value_entry.h"
#include "toolkit/providers/ref.h"

namespace toolkit {

template <class T> class Provider : public detail::Single<detail::ValueEntry<T, detail::NoKey>> {
    using Base = detail::Single<detail::ValueEntry<T, detail::NoKey>>;

public:
    using Value = T;
    using Builder = typename detail::ValueEntry<T, detail::NoKey>::Builder;

    template <class F>
    requires std::is_invocable_r_v<T, F &, Ref &>
    explicit Provider(F builder, Lifetime lifetime = Lifetime::AutoDispose)
        : Base(adapt(std::move(builder)), lifetime)
    { }

    template <class F> static Builder adapt(F builder)
    {
        return
            [builder = std::move(builder)](Ref &ref, const detail::NoKey &) mutable { return builder(ref); };
    }
};

template <class T, class K> class Family : public detail::FamilyOf<detail::ValueEntry<T, K>> {
    using Base = detail::FamilyOf<detail::ValueEntry<T, K>>;

public:
    using Value = T;
    using Builder = typename detail::ValueEntry<T, K>::Builder;

    template <class F>
    requires std::is_invocable_r_v<T, F &, Ref &, const K &>
    explicit Family(F builder, Lifetime lifetime = Lifetime::AutoDispose)
        : Base(adapt(std::move(builder)), lifetime)
    { }

    template <class F> static Builder adapt(F builder) { return Builder(std::move(builder)); }
};

} // namespace toolkit
