#pragma once

#include "host/bridges/notification_service.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>

class QDBusPendingCallWatcher;

// Notifications through the org.freedesktop.Notifications service of the session bus. Clicks are
// the "default" action; only signals from the service's current owner, about notifications shown
// here, are believed.
class FreedesktopNotificationService : public NotificationService {
    Q_OBJECT
public:
    explicit FreedesktopNotificationService(
        const QDBusConnection &connection = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    void initialize(toolkit::ChannelReply reply) override;
    void show(int id, const QString &title, const QString &body, const QVariant &payload,
        toolkit::ChannelReply reply) override;
    void launchDetails(toolkit::ChannelReply reply) override;
    void close(const QList<int> &ids, toolkit::ChannelReply reply) override;
    void withdrawAll() override;

private slots:
    void onActionInvoked(uint serverId, const QString &actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    struct Shown {
        int id;
        QVariant payload;
    };

    void forget(uint serverId);

    QDBusConnection m_connection;
    // Until the server said it renders markup, bodies are escaped as if it did: an escaped text
    // shows its entities at worst, while an unescaped one could be rendered as markup.
    bool m_bodyMarkup = true;
    QHash<uint, Shown> m_byServerId;
    QHash<int, uint> m_serverIdOf;
    // The Notify calls not answered yet.
    QList<QDBusPendingCallWatcher *> m_pendingShows;
};
