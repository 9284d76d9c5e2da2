/*
 * Registers a synchronous handler that answers the info method with a map of three texts and
 * throws a ChannelError for any other method.
 */
#include "host/bridges/application_info_bridge.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace channels = toolkit::platform_channels;

void ApplicationInfoBridge::attach(toolkit::ChannelRegistry &registry)
{
    registry.setHandler(channels::applicationInfo,
        toolkit::ChannelRegistry::synchronous([](const QString &method, const QVariant &) {
            if (method != channels::method::info)
                throw toolkit::ChannelError(toolkit::ChannelError::unknownMethod, method);
            // Both macros must expand to quoted literals, as QStringLiteral needs one. The name is
            // read at each call, so it follows a later setApplicationName().
            return QVariant(QVariantMap{
                {QStringLiteral("appName"), QCoreApplication::applicationName()},
                {QStringLiteral("version"), QStringLiteral(BELVANE_VERSION)},
                {QStringLiteral("buildNumber"), QStringLiteral(BELVANE_BUILD_NUMBER)},
            });
        }),
        this);
}
