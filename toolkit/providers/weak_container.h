#pragma once

#include "toolkit/providers/provider_disposed.h"

#include <memory>

namespace toolkit {

class ProviderContainer;

// A container that may be gone by the time it is used: what a coroutine keeps across its waits.
//
//     toolkit::launch(this, [c = m_conteneur.weak(), id](QPointer<Page> page) -> QCoro::Task<> {
//         co_await c->read(repositoryProvider)->supprimer(id);
//         c->invalidate(listeProvider); // throws ProviderDisposed if the container went meanwhile
//         ...
//     });
//
// It converts from a container, so a coroutine can take it by value where it took a reference.
class WeakContainer {
public:
    WeakContainer(const ProviderContainer &container); // NOLINT(google-explicit-constructor)

    // Whether the container still exists.
    explicit operator bool() const { return *self_ != nullptr; }
    ProviderContainer *operator->() const { return &get(); }
    ProviderContainer &operator*() const { return get(); }
    ProviderContainer &get() const
    {
        if (*self_ == nullptr)
            throw ProviderDisposed("the provider container is gone");
        return **self_;
    }

private:
    friend class ProviderContainer;
    explicit WeakContainer(std::shared_ptr<ProviderContainer *> self)
        : self_(std::move(self))
    { }
    std::shared_ptr<ProviderContainer *> self_;
};

} // namespace toolkit
