/*
 * Creates the host's native bridges and attaches each one to the given channel registry, which is
 * also their Qt parent.
 */
#include "host/register_generated_plugins.h"

#include "host/bridges/application_info_bridge.h"
#include "host/bridges/notification_service.h"
#include "host/bridges/notifications_bridge.h"
#include "host/bridges/preferences_bridge.h"
#include "host/bridges/secure_storage_bridge.h"
#include "host/bridges/url_launcher_bridge.h"

#include "toolkit/channels/channel_registry.h"

// The parent link deletes the bridges with the registry, which is why the pointers from new are
// not kept here.
void RegisterGeneratedPlugins(toolkit::ChannelRegistry &registry)
{
    (new NotificationsBridge(createNotificationService(), &registry))->attach(registry);
    (new SecureStorageBridge(SecureStorageBridge::defaultService(), &registry))->attach(registry);
    (new ApplicationInfoBridge(&registry))->attach(registry);
    (new PreferencesBridge(&registry))->attach(registry);
    (new UrlLauncherBridge(UrlLauncherBridge::systemOpener(), &registry))->attach(registry);
}
