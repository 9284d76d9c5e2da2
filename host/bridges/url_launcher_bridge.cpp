/*
 * Opens web links on request: attach sets a handler that parses the text, filters it with
 * isAllowed and passes what remains to the opener given at construction. A refused link and one
 * that the opener declines both answer false.
 */
#include "host/bridges/url_launcher_bridge.h"

#include "host/bridges/bridge_arguments.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QDesktopServices>

namespace channels = toolkit::platform_channels;

UrlLauncherBridge::UrlLauncherBridge(Opener opener, QObject *parent)
    : QObject(parent)
    , m_opener(std::move(opener))
{ }

UrlLauncherBridge::Opener UrlLauncherBridge::systemOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

bool UrlLauncherBridge::isAllowed(const QUrl &url)
{
    // QUrl lower-cases the scheme, so HTTPS passes as well; the host test turns away a link made
    // of a path alone.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void UrlLauncherBridge::attach(toolkit::ChannelRegistry &registry)
{
    registry.setHandler(channels::urlLauncher,
        toolkit::ChannelRegistry::synchronous([this](const QString &method, const QVariant &arguments) {
            if (method != channels::method::open)
                throw toolkit::ChannelError(toolkit::ChannelError::unknownMethod, method);
            // StrictMode leaves malformed text invalid instead of repairing it, and isAllowed then
            // refuses it.
            const QUrl url(bridge::requiredText(arguments, "url"), QUrl::StrictMode);
            return QVariant(isAllowed(url) && m_opener(url));
        }),
        this);
}
