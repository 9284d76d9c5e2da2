/*
 * Connects the local-notification channel to a NotificationService in both directions. Calls from
 * the application arrive in the handler set by attach, which unpacks the arguments and hands the
 * reply on, so that the service itself answers. Clicks go the other way: a signal of the service
 * becomes a call on the event channel.
 */
#include "host/bridges/notifications_bridge.h"

#include "host/bridges/bridge_arguments.h"
#include "host/bridges/notification_service.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QPointer>

namespace channels = toolkit::platform_channels;

NotificationsBridge::NotificationsBridge(NotificationService *service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    // Qt's parent link is what carries the ownership: m_service is a raw pointer that nothing here
    // deletes.
    m_service->setParent(this);
}

void NotificationsBridge::attach(toolkit::ChannelRegistry &registry)
{
    registry.setHandler(
        channels::notifications,
        [this](const QString &method, const QVariant &arguments, toolkit::ChannelReply reply) {
            if (method == channels::method::initialize) {
                m_service->initialize(reply);
            } else if (method == channels::method::show) {
                const int id = bridge::requiredInt(arguments, "id");
                const QString title = bridge::requiredText(arguments, "title");
                const QString body = bridge::requiredText(arguments, "body");
                const QVariant payload = bridge::optionalText(arguments, "payload");
                m_service->show(id, title, body, payload, reply);
            } else if (method == channels::method::launchDetails) {
                m_service->launchDetails(reply);
            } else if (method == channels::method::close) {
                m_service->close(bridge::requiredIntList(arguments, "ids"), reply);
            } else {
                reply.error(toolkit::ChannelError::unknownMethod, method);
            }
        },
        this);

    // The lambda outlives this call, so the registry is held weakly: QPointer turns null once the
    // registry is destroyed, and a later click is then ignored.
    QPointer<toolkit::ChannelRegistry> target(&registry);
    connect(m_service, &NotificationService::clicked, this, [this, target](int id, const QVariant &payload) {
        if (!target)
            return;
        // Nobody may be listening yet (or any more): the click is then dropped.
        target->call(channels::notificationEvents, channels::method::clicked,
            QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("payload"), payload}}, this,
            [](const toolkit::ChannelResult &) {});
    });
}
