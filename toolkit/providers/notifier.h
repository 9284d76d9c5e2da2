#pragma once

// Notifier providers: an object with methods and a synchronous state.
//
//   class FiltrePraticienAgenda : public toolkit::Notifier<FiltrePraticien> {
//   public:
//       FiltrePraticien build(toolkit::Ref &ref) override
//       {
//           ref.watch(sessionProvider, [](const auto &session) { return idUtilisateur(session); });
//           return FiltrePraticien::tous();
//       }
//       void choisir(FiltrePraticien filtre) { setState(std::move(filtre)); }
//   };
//   inline const auto filtrePraticienProvider =
//       toolkit::NotifierProvider<FiltrePraticienAgenda>(toolkit::KeepForRun);
//
//   container.notifier(filtrePraticienProvider)->choisir(f);
//
// The object is made once per entry (default constructor, or from the key for a family) and kept
// across rebuilds; build() runs again when a watched provider changes or on invalidation.
// A method that awaits must keep the object alive (`auto self = shared_from_this();`) and check
// mounted() after each co_await.

#include "toolkit/providers/detail/descriptors.h"
#include "toolkit/providers/detail/notifier_base.h"
#include "toolkit/providers/detail/notifier_entry.h"
#include "toolkit/providers/ref.h"

namespace toolkit {

template <class T> class Notifier : public detail::NotifierBase {
public:
    using State = T;

    virtual T build(Ref &ref) = 0;

    // Throws ProviderDisposed when not mounted, or the error of a failed build.
    T state() const { return static_cast<detail::StateEntry<T> &>(entry()).state(); }

protected:
    // Assigns the state and notifies every watcher and listener at once. Ignored when not mounted.
    void setState(T next)
    {
        if (mounted())
            static_cast<detail::StateEntry<T> &>(entry()).assign(std::move(next));
    }
};

template <class N> class NotifierProvider : public detail::Single<detail::NotifierEntry<N, detail::NoKey>> {
    using Base = detail::Single<detail::NotifierEntry<N, detail::NoKey>>;

public:
    using Builder = typename detail::NotifierEntry<N, detail::NoKey>::Builder;

    explicit NotifierProvider(Lifetime lifetime = Lifetime::AutoDispose)
        : Base([](const detail::NoKey &) { return std::make_shared<N>(); }, lifetime)
    { }

    // For overrides: a factory of the notifier (usually of a fake subclass).
    template <class F> static Builder adapt(F factory)
    {
        return [factory = std::move(factory)](
                   const detail::NoKey &) mutable -> std::shared_ptr<N> { return factory(); };
    }
};

// A family of notifiers: N is constructed from the key.
template <class N, class K> class NotifierFamily : public detail::FamilyOf<detail::NotifierEntry<N, K>> {
    using Base = detail::FamilyOf<detail::NotifierEntry<N, K>>;

public:
    using Builder = typename detail::NotifierEntry<N, K>::Builder;

    explicit NotifierFamily(Lifetime lifetime = Lifetime::AutoDispose)
        : Base([](const K &key) { return std::make_shared<N>(key); }, lifetime)
    { }

    template <class F> static Builder adapt(F factory) { return Builder(std::move(factory)); }
};

} // namespace toolkit
