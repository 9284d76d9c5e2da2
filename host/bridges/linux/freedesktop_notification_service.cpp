#include "host/bridges/linux/freedesktop_notification_service.h"

#include "toolkit/channels/platform_channels.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include <memory>
#include <utility>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");

} // namespace

NotificationService *createNotificationService()
{
    return new FreedesktopNotificationService();
}

FreedesktopNotificationService::FreedesktopNotificationService(
    const QDBusConnection &connection, QObject *parent)
    : NotificationService(parent)
    , m_connection(connection)
{
    // Naming the service (not a unique name) makes QtDBus deliver only the signals that its
    // current owner sends.
    m_connection.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    m_connection.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
}

void FreedesktopNotificationService::initialize(toolkit::ChannelReply reply)
{
    const QDBusMessage call
        = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    QPointer<FreedesktopNotificationService> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [self, reply](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> answer = *w;
        if (answer.isError()) {
            reply.error(toolkit::platform_channels::error::unavailable, answer.error().message());
            return;
        }
        self->m_bodyMarkup = answer.value().contains(QStringLiteral("body-markup"));
        reply.success(true);
    });
}

void FreedesktopNotificationService::show(
    int id, const QString &title, const QString &body, const QVariant &payload, toolkit::ChannelReply reply)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The summary is plain text by the protocol; the body is markup for servers that render it.
    call << QCoreApplication::applicationName() << m_serverIdOf.value(id, 0u) << QString() << title
         << (m_bodyMarkup ? body.toHtmlEscaped() : body)
         << QStringList{defaultAction, QStringLiteral("Ouvrir")} << QVariantMap() << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    m_pendingShows.append(watcher);
    QPointer<FreedesktopNotificationService> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [self, reply, id, payload](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            // Withdrawn already (the end of the run) when it was no longer pending.
            if (!self->m_pendingShows.removeOne(w)) {
                reply.success();
                return;
            }
            const QDBusPendingReply<uint> answer = *w;
            if (answer.isError()) {
                reply.error(toolkit::platform_channels::error::failed, answer.error().message());
                return;
            }
            const uint serverId = answer.value();
            if (const uint previous = self->m_serverIdOf.value(id, 0u); previous && previous != serverId)
                self->forget(previous);
            self->m_byServerId.insert(serverId, Shown{id, payload});
            self->m_serverIdOf.insert(id, serverId);
            reply.success();
        });
}

void FreedesktopNotificationService::launchDetails(toolkit::ChannelReply reply)
{
    // A click on a notification of this desktop never launches the application.
    reply.success(QVariant());
}

void FreedesktopNotificationService::close(const QList<int> &ids, toolkit::ChannelReply reply)
{
    // Answered once the server has answered every call, so that the caller knows they were made.
    auto remaining = std::make_shared<int>(0);
    const auto done = [remaining, reply] {
        if (--*remaining == 0)
            reply.success();
    };
    ++*remaining;
    for (const int id : ids) {
        const uint serverId = m_serverIdOf.value(id, 0u);
        if (!serverId)
            continue;
        // Forgotten first: a click that the server sends before it closes is not believed.
        forget(serverId);
        QDBusMessage call
            = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
        call << serverId;
        auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
        ++*remaining;
        // A notification that the server already closed answers an error: it is gone all the same.
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            done();
        });
    }
    done();
}

void FreedesktopNotificationService::withdrawAll()
{
    QList<uint> serverIds = m_byServerId.keys();
    // A notification whose showing is under way is on the desktop once the server answers.
    for (QDBusPendingCallWatcher *watcher : std::exchange(m_pendingShows, {})) {
        watcher->waitForFinished();
        const QDBusPendingReply<uint> answer = *watcher;
        if (!answer.isError() && !serverIds.contains(answer.value()))
            serverIds.append(answer.value());
    }
    m_byServerId.clear();
    m_serverIdOf.clear();
    for (const uint serverId : serverIds) {
        QDBusMessage call
            = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
        call << serverId;
        // Waited for, within bounds: the process may end as soon as this returns.
        m_connection.call(call, QDBus::Block, 2000);
    }
}

void FreedesktopNotificationService::onActionInvoked(uint serverId, const QString &actionKey)
{
    if (actionKey != defaultAction)
        return;
    const auto it = m_byServerId.constFind(serverId);
    if (it == m_byServerId.constEnd())
        return;
    emit clicked(it->id, it->payload);
}

void FreedesktopNotificationService::onNotificationClosed(uint serverId, uint)
{
    forget(serverId);
}

void FreedesktopNotificationService::forget(uint serverId)
{
    const auto it = m_byServerId.find(serverId);
    if (it == m_byServerId.end())
        return;
    if (m_serverIdOf.value(it->id) == serverId)
        m_serverIdOf.remove(it->id);
    m_byServerId.erase(it);
}
