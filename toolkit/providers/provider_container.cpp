#include "toolkit/providers/provider_container.h"

#include "toolkit/clock/clock.h"

namespace toolkit {

ProviderContainer::ProviderContainer()
    : ProviderContainer(Options{})
{ }

ProviderContainer::ProviderContainer(Options options)
    : core_(std::make_unique<detail::ContainerCore>(
        options.clock ? *options.clock : Clock::system(), options.retry))
{ }

ProviderContainer::~ProviderContainer() = default;

Clock &ProviderContainer::clock() const
{
    return core_->clock();
}

} // namespace toolkit
