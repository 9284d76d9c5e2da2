#pragma once

// Asynchronous notifiers: an object with methods whose build() is a coroutine and whose state is
// an AsyncValue<T>.
//
//   class ListeClientsControleur : public toolkit::AsyncNotifier<PageClients> {
//   public:
//       explicit ListeClientsControleur(QString recherche) : recherche_(std::move(recherche)) {}
//       QCoro::Task<PageClients> build(toolkit::Ref &ref) override
//       {
//           auto repo = ref.read(clientsRepositoryProvider);
//           co_return co_await repo->lister(recherche_, 1);
//       }
//       QCoro::Task<void> chargerSuite()
//       {
//           auto self = shared_from_this(); // keeps this object alive across the co_await
//           ...
//           auto page = co_await repo->lister(recherche_, suivante);
//           if (!mounted())
//               co_return;
//           setState(toolkit::AsyncValue<PageClients>::data(fusion));
//       }
//   };
//   inline const auto listeClientsProvider = toolkit::AsyncNotifierFamily<ListeClientsControleur, QString>();

#include "toolkit/providers/detail/async_entry.h"
#include "toolkit/providers/detail/descriptors.h"
#include "toolkit/providers/detail/notifier_base.h"
#include "toolkit/providers/ref.h"

namespace toolkit {

template <class T> class AsyncNotifier : public detail::NotifierBase {
public:
    using Value = T;
    using State = AsyncValue<T>;

    virtual QCoro::Task<T> build(Ref &ref) = 0;

    // Throws ProviderDisposed when not mounted.
    AsyncValue<T> state() const { return static_cast<detail::AsyncEntryBase<T> &>(entry()).state(); }

protected:
    // Assigns the state and notifies at once. A build still running is overruled (its result is
    // dropped) and a pending automatic retry is cancelled. Ignored when not mounted.
    void setState(AsyncValue<T> next)
    {
        if (mounted())
            static_cast<detail::AsyncEntryBase<T> &>(entry()).setManually(std::move(next));
    }
};

template <class N>
class AsyncNotifierProvider : public detail::Single<detail::AsyncNotifierEntry<N, detail::NoKey>> {
    using Base = detail::Single<detail::AsyncNotifierEntry<N, detail::NoKey>>;

public:
    using Value = typename N::Value;
    using Builder = typename detail::AsyncNotifierEntry<N, detail::NoKey>::Builder;

    explicit AsyncNotifierProvider(Lifetime lifetime = Lifetime::AutoDispose)
        : Base([](const detail::NoKey &) { return std::make_shared<N>(); }, lifetime)
    { }

    template <class F> static Builder adapt(F factory)
    {
        return [factory = std::move(factory)](
                   const detail::NoKey &) mutable -> std::shared_ptr<N> { return factory(); };
    }
};

template <class N, class K>
class AsyncNotifierFamily : public detail::FamilyOf<detail::AsyncNotifierEntry<N, K>> {
    using Base = detail::FamilyOf<detail::AsyncNotifierEntry<N, K>>;

public:
    using Value = typename N::Value;
    using Builder = typename detail::AsyncNotifierEntry<N, K>::Builder;

    explicit AsyncNotifierFamily(Lifetime lifetime = Lifetime::AutoDispose)
        : Base([](const K &key) { return std::make_shared<N>(key); }, lifetime)
    { }

    template <class F> static Builder adapt(F factory) { return Builder(std::move(factory)); }
};

} // namespace toolkit
