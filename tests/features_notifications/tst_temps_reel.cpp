/*
 * Tests real-time listening over a WebSocket, from building the address to delivering events and
 * closing. The bench joins a scripted HTTP back end, which signs channel authorisations, to a
 * local Pusher server, and the real client runs between them. A connection receives a socket id,
 * the repository has it signed for the channel, and the subscription follows; published events
 * then reach a callback that records them. Tests must wait for an accepted subscription before
 * they publish or cut the connection. The address rule and the default delay are checked without
 * any server.
 */
#include "attente_boucle.h"
#include "serveur_pusher_test.h"

#include "core/api/client_http.h"
#include "features/notifications/data/adresse_temps_reel.h"
#include "features/notifications/data/http_notifications_repository.h"
#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/data/pusher_temps_reel.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"
#include "toolkit/json/json.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace std::chrono_literals;
namespace bj = boost::json;

namespace {

// Shared by the subscription, the publications and the expected authorisation bodies, which have
// to agree.
const QString canal = QStringLiteral("private-institut.3");

// The real listening, its channel authorised by the repository against a scripted back end that
// signs as a real one would, on a local Pusher server.
struct Banc {
    // The short default delay lets a reconnection happen quickly. The lambdas here and in
    // ecouter() capture this, so a bench must stay where it was built.
    explicit Banc(std::chrono::milliseconds delaiReconnexion = 10ms)
        : repository(
            std::make_shared<HttpNotificationsRepository>(std::make_shared<ClientHttp>(api.urlApi())))
        , tempsReel(
              repository,
              [this](const QString &cle) {
                  // The address rule itself, on the test server's port (the rule puts plain
                  // connections on the fixed port 8080).
                  QUrl adresse = adresseTempsReel(
                      QUrl(QStringLiteral("https://127.0.0.1:%1/api/v1").arg(pusher.port())), cle);
                  adresse.setScheme(QStringLiteral("ws"));
                  return adresse;
              },
              delaiReconnexion)
    {
        // The answer is computed for each request because the signature covers the socket id,
        // which is known only once a connection is open.
        api.repondreAvec("POST", "/api/v1/broadcasting/auth", [](const ServeurHttpTest::Requete &requete) {
            const bj::object &corps = requete.json->as_object();
            const QString socketId = toolkit::json::required<QString>(corps, "socket_id");
            const QString nom = toolkit::json::required<QString>(corps, "channel_name");
            const QJsonObject reponse{{"auth", ServeurPusherTest::signature(socketId, nom)}};
            return ServeurHttpTest::Reponse{.corps = QJsonDocument(reponse).toJson(QJsonDocument::Compact)};
        });
    }

    // Calling this again replaces the previous listening, but the new one starts before the old
    // one is destroyed. Reset ecoute first when the two must not overlap.
    void ecouter()
    {
        ecoute = tempsReel.ecouter({QStringLiteral("cle-test"), canal},
            [this](const EvenementTempsReel &evenement) { evenements << evenement; });
    }

    QList<ServeurHttpTest::Requete> autorisations() const
    {
        return api.requetes("POST", QStringLiteral("/api/v1/broadcasting/auth"));
    }

    // Declaration order matters: the constructor needs api to build the repository, and the
    // repository to build tempsReel. Destruction runs the other way, so the listening ends before
    // the client and both servers go.
    ServeurHttpTest api;
    ServeurPusherTest pusher;
    std::shared_ptr<HttpNotificationsRepository> repository;
    PusherTempsReel tempsReel;
    // Owns the listening: resetting it is how a test ends it.
    std::unique_ptr<EcouteTempsReel> ecoute;
    QList<EvenementTempsReel> evenements;
};

// The comparison is made on text, so the order of the keys counts as well as their values.
QString texte(const bj::object &objet)
{
    return QString::fromUtf8(toolkit::json::serialize(objet));
}

} // namespace

class TestTempsReel : public QObject {
    Q_OBJECT
private slots:
    // The other tests pass a shorter delay, so the default is checked only here.
    void delaiDeReconnexionParDefaut() { QCOMPARE(PusherTempsReel::delaiReconnexionParDefaut, 5s); }

    void adresse_data()
    {
        QTest::addColumn<QString>("urlApi");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("attendue");
        // With http the API's own port is dropped: 8000 becomes 8080.
        QTest::newRow("http, port 8080 quel que soit le sien")
            << "http://127.0.0.1:8000/api/v1"
            << "abc"
            << "ws://127.0.0.1:8080/app/abc?protocol=7&client=qt&version=1.0";
        QTest::newRow("http sans port") << "http://localhost/api/v1"
                                        << "abc"
                                        << "ws://localhost:8080/app/abc?protocol=7&client=qt&version=1.0";
        // With https no port is added, which leaves the scheme's default.
        QTest::newRow("https sans port") << "https://api.belvane.fr/api/v1"
                                         << "abc"
                                         << "wss://api.belvane.fr/app/abc?protocol=7&client=qt&version=1.0";
        // An explicit https port is kept, unlike an http one.
        QTest::newRow("https port 8443")
            << "https://api.belvane.fr:8443/api/v1"
            << "abc"
            << "wss://api.belvane.fr:8443/app/abc?protocol=7&client=qt&version=1.0";
        // Only the host and port survive: both the base path and the query ?x=1 are replaced.
        QTest::newRow("chemin de base ignore")
            << "https://api.belvane.fr/autre/api/v1?x=1"
            << "abc"
            << "wss://api.belvane.fr/app/abc?protocol=7&client=qt&version=1.0";
        // The key must remain a single path segment. Its slashes become %2F, its question mark %3F
        // and its hash %23, so it can neither climb out of /app/ nor start a query or a fragment.
        QTest::newRow("cle qui deborderait du chemin")
            << "https://api.belvane.fr/api/v1"
            << "../a/b?c=1#d"
            << "wss://api.belvane.fr/app/..%2Fa%2Fb%3Fc%3D1%23d?protocol=7&client=qt&version=1.0";
    }

    void adresse()
    {
        QFETCH(QString, urlApi);
        QFETCH(QString, cle);
        QFETCH(QString, attendue);
        const QUrl adresse = adresseTempsReel(QUrl(urlApi), cle);
        QCOMPARE(adresse.toString(QUrl::FullyEncoded), attendue);
        // Decoding has to give back the exact key. A key escaped twice would fail here, as %252F
        // decodes only to %2F.
        QCOMPARE(adresse.path(QUrl::FullyDecoded), QStringLiteral("/app/") + cle);
    }

    // Every connection gets a new socket id, so the channel is authorised and subscribed anew.
    void abonnementAChaqueConnexion()
    {
        Banc banc;
        banc.ecouter();
        ATTENDRE(banc.pusher.abonnementsAcceptes() == 1);
        QCOMPARE(banc.pusher.adresseDemandee(0).path(), QStringLiteral("/app/cle-test"));
        const QUrlQuery requete(banc.pusher.adresseDemandee(0));
        QCOMPARE(requete.queryItemValue("protocol"), QStringLiteral("7"));
        QCOMPARE(requete.queryItemValue("version"), QStringLiteral("1.0"));
        // Counted before the cut, so that the second request can be put down to the second
        // connection.
        QCOMPARE(banc.autorisations().size(), 1);
        QCOMPARE_JSON(banc.autorisations().at(0).json,
            QStringLiteral(R"({"socket_id": "%1", "channel_name": "%2"})")
                .arg(banc.pusher.socketId(0), canal)
                .toStdString());

        // The server drops the connection while the listening is still held, so the client has to
        // reconnect by itself after the bench's 10 ms.
        banc.pusher.couper();
        // This counter adds up over all connections, so 2 means one subscription before the cut
        // and one after.
        ATTENDRE(banc.pusher.abonnementsAcceptes() == 2);
        QCOMPARE(banc.pusher.connexions(), 2);
        QCOMPARE(banc.autorisations().size(), 2);
        QCOMPARE_JSON(banc.autorisations().at(1).json,
            QStringLiteral(R"({"socket_id": "%1", "channel_name": "%2"})")
                .arg(banc.pusher.socketId(1), canal)
                .toStdString());
        QVERIFY(banc.pusher.socketId(1) != banc.pusher.socketId(0));
        // Neither the subscriptions nor the cut may show up as events for the listener.
        QVERIFY(banc.evenements.isEmpty());
    }

    void evenements_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QJsonValue>("donnees");
        QTest::addColumn<bool>("livre");
        // The data expected as JSON text. It stays empty, and is not compared, for events that are
        // not delivered.
        QTest::addColumn<QString>("carte");
        QTest::newRow("abonnement reussi")
            << "pusher:subscription_succeeded" << QJsonValue("{}") << false << "";
        QTest::newRow("interne") << "pusher_internal:member_added" << QJsonValue("{}") << false << "";
        // The prefix alone decides: a name starting with "pusher" is held back even without a
        // colon.
        QTest::newRow("prefixe pusher") << "pusherdirect" << QJsonValue(QJsonObject{{"a", 1}}) << false << "";
        // Data may arrive as text containing JSON, which is parsed into an object; the next row
        // sends the object directly.
        QTest::newRow("objet en texte JSON")
            << "agenda.modifie" << QJsonValue(R"({"rendez_vous_id":7,"motif":"déplacé"})") << true
            << R"({"rendez_vous_id":7,"motif":"déplacé"})";
        QTest::newRow("objet") << "agenda.modifie" << QJsonValue(QJsonObject{{"rendez_vous_id", 8}}) << true
                               << R"({"rendez_vous_id":8})";
        // Data that does not amount to an object, whether plain text, a list or nothing, becomes
        // an empty map. The event is still delivered.
        QTest::newRow("texte simple") << "notification" << QJsonValue("bonjour") << true << "{}";
        QTest::newRow("liste en texte") << "notification" << QJsonValue("[1,2]") << true << "{}";
        QTest::newRow("sans donnees")
            << "autre.evenement" << QJsonValue(QJsonValue::Undefined) << true << "{}";
    }

    // The protocol's own events stay inside; the others arrive with their data as a map.
    void evenements()
    {
        QFETCH(QString, nom);
        QFETCH(QJsonValue, donnees);
        QFETCH(bool, livre);
        QFETCH(QString, carte);
        Banc banc;
        banc.ecouter();
        ATTENDRE(banc.pusher.abonnementsAcceptes() == 1);

        banc.pusher.publier(nom, canal, donnees);
        // A closing marker on the same connection. Messages keep their order there, so once "fin"
        // arrives the first event has been either delivered or dropped, and its absence can be
        // checked without a fixed wait.
        banc.pusher.publier(QStringLiteral("fin"), canal, QJsonValue(QJsonValue::Undefined));
        ATTENDRE(!banc.evenements.isEmpty() && banc.evenements.last().nom == QLatin1String("fin"));
        // The marker always counts for one, so a delivered event makes two.
        QCOMPARE(banc.evenements.size(), livre ? 2 : 1);
        if (livre) {
            QCOMPARE(banc.evenements.first().nom, nom);
            QCOMPARE(texte(banc.evenements.first().donnees), carte);
        }
    }

    // Ending the listening closes the socket, also while waiting to reconnect, and nothing
    // connects again.
    void finDeLEcoute()
    {
        // The longer delay leaves time to end the listening between the cut and the next attempt.
        Banc banc(200ms);
        banc.ecouter();
        ATTENDRE(banc.pusher.abonnementsAcceptes() == 1);
        banc.ecoute.reset();
        ATTENDRE(banc.pusher.connexionsOuvertes() == 0);

        banc.ecouter();
        // The total includes the first listening, so the second one brings it to 2.
        ATTENDRE(banc.pusher.abonnementsAcceptes() == 2);
        banc.pusher.couper();
        ATTENDRE(banc.pusher.connexionsOuvertes() == 0);
        banc.ecoute.reset();
        // Twice the reconnection delay, so an attempt still pending after the reset would have
        // happened by now.
        laisserTourner(400);
        // One connection for each call to ecouter(), and none after the cut.
        QCOMPARE(banc.pusher.connexions(), 2);
    }

    // The listener may end the listening from inside an event.
    void finDepuisUnEvenement()
    {
        Banc banc;
        // Written out instead of using Banc::ecouter() because this callback must also destroy the
        // listening that is calling it.
        banc.ecoute = banc.tempsReel.ecouter(
            {QStringLiteral("cle-test"), canal}, [&banc](const EvenementTempsReel &evenement) {
                // The event is stored before the reset, so nothing is read through the reference
                // once the listening is gone.
                banc.evenements << evenement;
                banc.ecoute.reset();
            });
        ATTENDRE(banc.pusher.abonnementsAcceptes() == 1);
        banc.pusher.publier(QStringLiteral("agenda.modifie"), canal, QJsonValue("{}"));
        // Sent straight after the first, so it may already be on its way when the callback ends
        // the listening. It must not be delivered.
        banc.pusher.publier(QStringLiteral("agenda.modifie"), canal, QJsonValue("{}"));
        ATTENDRE(banc.pusher.connexionsOuvertes() == 0);
        QCOMPARE(banc.evenements.size(), 1);
        QVERIFY(!banc.ecoute);
    }
};

QTEST_GUILESS_MAIN(TestTempsReel)
#include "tst_temps_reel.moc"
