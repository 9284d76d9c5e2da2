/*
 * Reaches the notification endpoints over HTTP. The private base supplies the constructors and
 * stays hidden from callers, who see only the repository interface.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/notifications/data/notifications_repository.h"

class HttpNotificationsRepository final : public NotificationsRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<ConfigurationNotifications> configuration() override;
    QCoro::Task<> enregistrerAppareil(QString token, QString plateforme) override;
    QCoro::Task<QString> autoriserCanal(QString canal, QString socketId) override;
};
