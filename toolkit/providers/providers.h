#pragma once

// Providers: shared state with dependencies, owned by a ProviderContainer.
//
// A provider is declared once, globally, as an immutable descriptor; all its state lives in the
// container (one per run, made by main; tests make their own). Kinds, each also as a family keyed
// by a value type with == and qHash (int, QString, a period, a small record, a set):
//
//   Provider<T> / Family<T, K>                        T from a synchronous builder
//   NotifierProvider<N> / NotifierFamily<N, K>        N : Notifier<T>, methods + synchronous state
//   AsyncProvider<T> / AsyncFamily<T, K>              AsyncValue<T> from a coroutine builder
//   AsyncNotifierProvider<N> / AsyncNotifierFamily<N, K>   N : AsyncNotifier<T>
//
//   inline const auto rendezVousRepositoryProvider = toolkit::Provider<std::shared_ptr<RdvRepository>>(
//       [](toolkit::Ref &ref) { return std::make_shared<HttpRdvRepository>(ref.watch(httpProvider)); },
//       toolkit::KeepForRun);
//   inline const auto agendaProvider = toolkit::AsyncFamily<QList<RendezVous>, Periode>(
//       [](toolkit::Ref &ref, Periode p) -> QCoro::Task<QList<RendezVous>> {
//           auto repo = ref.watch(rendezVousRepositoryProvider);
//           co_return co_await repo->lister(p.du, p.au);
//       });
//
// Lifetime: auto-disposing by default (dropped on the event-loop turn after nothing watches it,
// unless watched again before); toolkit::KeepForRun keeps it until the container ends.
//
// Builders get a Ref: watch (rebuild on change), watch with a selector (rebuild when the selected
// part changes), read, listen, onDispose, invalidateSelf, isCurrent. Asynchronous builders take
// everything as parameters (Ref &, key by value): captures of a coroutine lambda are not kept.
// A result that arrives after an invalidation is dropped. A failed asynchronous build is retried
// (RetryPolicy: 10 times, 200 ms doubling to 6.4 s), until an invalidation, refresh or disposal.
//
// From outside (widgets, tests):
//   auto v = container.read(agendaProvider(periode));            // AsyncValue<QList<RendezVous>>
//   sub_ = container.watch(agendaProvider(periode), this,        // now and on every change, while
//                          [this](const auto &v) { afficher(v); }); // sub_ and `this` live
//   container.notifier(filtrePraticienProvider)->choisir(f);
//   container.invalidate(agendaProvider);                        // every period
//   container.invalidate(rendezVousProvider(id));                // one key
//   co_await container.refresh(ficheClientProvider(id));         // new value, or its error thrown
//
// Screens show an AsyncValue through when(loading, error, data): loading only when nothing was
// obtained yet or a key or dependency changed; the previous value stays during a refresh; an
// error shows as soon as it occurs.
//
// Listeners run synchronously on every state assignment and may invalidate, set state or
// navigate: rebuilds they cause happen when the outermost container call returns (or at once
// when they read the invalidated provider).
// Single thread: everything runs on the Qt event loop's thread.
//
// A notifier's method that awaits keeps its object alive and checks mounted() after each await:
//   auto self = shared_from_this(); ... co_await ...; if (!mounted()) co_return;
//
// The container needs a QCoreApplication (disposals are posted to the event loop); the clock
// given in Options must outlive it.
//
// g++ 12 pitfalls in coroutines: never `co_await Type{...}` on an aggregate-initialised temporary
// (its members are destroyed twice: give the awaiter a constructor or name it), and never put a
// co_await inside a braced initialiser (assign it to a local first).
// QCoro 0.8 moves out of any non-const lvalue given to `co_return`: never `co_return` a member or
// anything else that must stay intact; copy it into a local and return the local.
//
// Tests:
//   toolkit::FakeClock clock;
//   toolkit::ProviderContainer container({.clock = &clock});
//   container.overrideWithValue(rendezVousRepositoryProvider, std::make_shared<FakeRepository>());
//   container.overrideWith(sessionProvider, [] { return std::make_shared<FakeSession>(); });

#include "toolkit/providers/async_notifier.h"
#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/async_value.h"
#include "toolkit/providers/notifier.h"
#include "toolkit/providers/provider.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/providers/ref.h"
#include "toolkit/providers/subscription.h"
