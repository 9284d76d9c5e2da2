/*
 * Turns one private Pusher channel into a stream of application events. ecouter() creates a client
 * with the address function and the delay, then hands it to an EcoutePusher, which subscribes,
 * connects its handlers and opens the connection. Events go from the client's signal to the
 * recepteur, while authorisation requests go through AutorisationCanal to the repository.
 * Destroying the listening cuts the event handler before it closes the socket and gives up the
 * client.
 */
#include "features/notifications/data/pusher_temps_reel.h"

#include "features/notifications/data/adresse_temps_reel.h"
#include "features/notifications/data/journal_temps_reel.h"
#include "features/notifications/data/notifications_repository.h"

#include "toolkit/async/unhandled_error.h"
#include "toolkit/realtime/pusher_client.h"

#include <QPointer>

using toolkit::realtime::PusherClient;
using toolkit::realtime::PusherEvent;

namespace {

// Asked by the protocol client for the channel's authorisation with the socket id of the
// connection; the back end signs it.
class AutorisationCanal {
public:
    explicit AutorisationCanal(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository))
    { }

    QCoro::Task<QString> operator()(QString socketId, QString canal) const
    {
        // The arguments change places: the client passes the socket id first, the repository takes
        // the channel first. Both are QString, so the compiler would not notice a mix-up.
        return autoriser(m_repository, std::move(canal), std::move(socketId));
    }

private:
    // The repository is a parameter so that it lives in the coroutine's frame until the answer.
    static QCoro::Task<QString> autoriser(
        std::shared_ptr<NotificationsRepository> repository, QString canal, QString socketId)
    {
        co_return co_await repository->autoriserCanal(canal, socketId);
    }

    std::shared_ptr<NotificationsRepository> m_repository;
};

class EcoutePusher final : public EcouteTempsReel {
public:
    EcoutePusher(PusherClient *client, QString canal, std::shared_ptr<NotificationsRepository> repository,
        TempsReel::Recepteur recepteur)
        : m_client(client)
    {
        m_client->subscribePrivate(canal, AutorisationCanal(std::move(repository)));
        QObject::connect(m_client, &PusherClient::subscriptionSucceeded, m_client,
            [](const QString &abonne) { qCDebug(journalTempsReel).noquote() << "abonnement" << abonne; });
        // The handler captures the recepteur and not `this`, since the recepteur may destroy the
        // listening before it returns. The prefix test drops names in both "pusher:" and
        // "pusher_internal:".
        m_connexion = QObject::connect(m_client, &PusherClient::eventReceived, m_client,
            [recepteur = std::move(recepteur)](const PusherEvent &evenement) {
                // The protocol's own events (subscription succeeded or refused, errors) stay inside.
                if (evenement.name.startsWith(QLatin1String("pusher")))
                    return;
                // Qt does not support exceptions that leave a slot, so a failing recepteur is
                // reported here and the next events still reach it.
                try {
                    recepteur(EvenementTempsReel{evenement.name, evenement.data});
                } catch (...) {
                    toolkit::reportUnhandled(std::current_exception());
                }
            });
        // Comes last, once the subscription and the handlers are in place, so that no signal of
        // the connection is missed.
        m_client->connectToServer();
    }

    ~EcoutePusher() override
    {
        // The QPointer is null if the client was already deleted elsewhere; nothing is left to
        // close then.
        if (!m_client)
            return;
        // Cut before closing, so that an event signalled during the disconnection no longer
        // reaches the recepteur.
        QObject::disconnect(m_connexion);
        m_client->disconnectFromServer();
        // This may run inside one of the client's signals: it goes once they have returned.
        m_client->deleteLater();
    }

private:
    QPointer<PusherClient> m_client;
    QMetaObject::Connection m_connexion;
};

} // namespace

PusherTempsReel::PusherTempsReel(std::shared_ptr<NotificationsRepository> repository)
    : PusherTempsReel(std::move(repository), [](const QString &cle) { return adresseTempsReel(cle); })
{ }

PusherTempsReel::PusherTempsReel(std::shared_ptr<NotificationsRepository> repository, Adresse adresse,
    std::chrono::milliseconds delaiReconnexion)
    : m_repository(std::move(repository))
    , m_adresse(std::move(adresse))
    , m_delaiReconnexion(delaiReconnexion)
{ }

std::unique_ptr<EcouteTempsReel> PusherTempsReel::ecouter(
    ConfigurationTempsReel configuration, Recepteur recepteur)
{
    toolkit::realtime::PusherOptions options;
    options.reconnectDelay = m_delaiReconnexion;
    // Created without a parent: the EcoutePusher takes it over and deletes it. The address
    // function is copied into the lambda because the client may outlive this object.
    auto *client
        = new PusherClient([adresse = m_adresse, cle = configuration.cle] { return adresse(cle); }, options);
    return std::make_unique<EcoutePusher>(client, configuration.canal, m_repository, std::move(recepteur));
}
