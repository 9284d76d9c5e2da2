#pragma once

#include "toolkit/providers/provider.h"

#include <stdexcept>

namespace toolkit {
class ChannelRegistry;
}

// The host's message channels. Start-up overrides it with the engine's registry; tests with a
// registry of fake handlers.
inline const auto canauxProvider = toolkit::Provider<toolkit::ChannelRegistry *>(
    [](toolkit::Ref &) -> toolkit::ChannelRegistry * {
        throw std::logic_error("the platform channels were not given to the provider container");
    },
    toolkit::KeepForRun);
