#pragma once

#include "features/notifications/data/temps_reel.h"

#include <QUrl>

#include <chrono>

class NotificationsRepository;

// The live events over the Pusher protocol: one private channel, authorised by the back end for
// each connection, subscribed again at every connection (the socket id changes), and a new
// connection a fixed delay after each failure, for as long as the listening lives.
class PusherTempsReel final : public TempsReel {
public:
    // The socket's address for an application key; asked anew at every connection.
    using Adresse = std::function<QUrl(const QString &cle)>;

    static constexpr std::chrono::milliseconds delaiReconnexionParDefaut{std::chrono::seconds(5)};

    explicit PusherTempsReel(std::shared_ptr<NotificationsRepository> repository);
    PusherTempsReel(std::shared_ptr<NotificationsRepository> repository, Adresse adresse,
        std::chrono::milliseconds delaiReconnexion = delaiReconnexionParDefaut);

    std::unique_ptr<EcouteTempsReel> ecouter(
        ConfigurationTempsReel configuration, Recepteur recepteur) override;

private:
    std::shared_ptr<NotificationsRepository> m_repository;
    Adresse m_adresse;
    std::chrono::milliseconds m_delaiReconnexion;
};
