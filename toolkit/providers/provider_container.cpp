/*
 * Sets up the container's core and a shared cell with its address, which weak pointers read to
 * learn whether it still exists.
 */
#include "toolkit/providers/provider_container.h"

#include "toolkit/clock/clock.h"

namespace toolkit {

ProviderContainer::ProviderContainer()
    : ProviderContainer(Options{})
{ }

ProviderContainer::ProviderContainer(Options options)
    : core_(std::make_unique<detail::ContainerCore>(
        options.clock ? *options.clock : Clock::system(), options.retry))
    , self_(std::make_shared<ProviderContainer *>(this))
{ }

WeakContainer ProviderContainer::weak() const
{
    return WeakContainer(self_);
}

WeakContainer::WeakContainer(const ProviderContainer &container)
    : WeakContainer(container.weak())
{ }

// Runs before core_ is destroyed, so onDispose callbacks already find the weak pointers empty.
ProviderContainer::~ProviderContainer()
{
    *self_ = nullptr;
}

Clock &ProviderContainer::clock() const
{
    return core_->clock();
}

} // namespace toolkit
