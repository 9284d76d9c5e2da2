#pragma once

#include "features/notifications/domain/configuration_notifications.h"

#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>

// The back end's endpoints for live events and native push.
class NotificationsRepository {
public:
    virtual ~NotificationsRepository() = default;

    virtual QCoro::Task<ConfigurationNotifications> configuration() = 0;
    // Registers this device's push token for the signed-in user.
    virtual QCoro::Task<> enregistrerAppareil(QString token, QString plateforme) = 0;
    // The signature ("auth") that lets the connection `socketId` subscribe to the private `canal`.
    virtual QCoro::Task<QString> autoriserCanal(QString canal, QString socketId) = 0;
};

extern const toolkit::Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider;
