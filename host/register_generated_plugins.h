#pragma once

namespace toolkit {
class ChannelRegistry;
}

// Registers the native bridges on the channel registry, in this order: local notifications, secure
// key store, application information, preferences, URL opening. They live as long as the registry.
void RegisterGeneratedPlugins(toolkit::ChannelRegistry &registry);
