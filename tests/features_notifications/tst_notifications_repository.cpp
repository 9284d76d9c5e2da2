#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "features/notifications/data/http_notifications_repository.h"
#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/domain/configuration_notifications.h"
#include "features/notifications/domain/notification_personnel.h"
#include "support/cas_repository.h"
#include "toolkit/json/json.h"

#include <QTest>

#include <functional>
#include <memory>

namespace bj = boost::json;
using toolkit::json::MalformedAnswer;
using Cas = CasOperation<NotificationsRepository>;
using Operation = Appel<NotificationsRepository>;

Q_DECLARE_METATYPE(Cas)

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(ConfigurationNotifications)

namespace {

bj::object objet(const char *texte)
{
    return toolkit::json::as<bj::object>(toolkit::json::parse(std::string_view(texte)));
}

template <class F> bool malforme(F &&lire)
{
    try {
        lire();
    } catch (const MalformedAnswer &) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

} // namespace

class TestNotificationsRepository : public QObject {
    Q_OBJECT
private slots:
    void configuration_data()
    {
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<bool>("lisible");
        QTest::addColumn<ConfigurationNotifications>("attendue");
        const ConfigurationNotifications avecCanal{ConfigurationTempsReel{"k1", "private-institut.3"}, true};
        QTest::newRow("canal et push") << QByteArray(
            R"({"temps_reel": {"cle": "k1", "canal": "private-institut.3"},
            "push": true})") << true << avecCanal;
        QTest::newRow("sans canal") << QByteArray(R"({"push": false})") << true
                                    << ConfigurationNotifications{};
        QTest::newRow("canal nul") << QByteArray(R"({"temps_reel": null, "push": false})") << true
                                   << ConfigurationNotifications{};
        QTest::newRow("push absent") << QByteArray(R"({"temps_reel": null})") << false
                                     << ConfigurationNotifications{};
        QTest::newRow("push en texte")
            << QByteArray(R"({"push": "true"})") << false << ConfigurationNotifications{};
        QTest::newRow("canal en texte")
            << QByteArray(R"({"temps_reel": "k1", "push": true})") << false << ConfigurationNotifications{};
        QTest::newRow("cle absente") << QByteArray(R"({"temps_reel": {"canal": "c"}, "push": true})") << false
                                     << ConfigurationNotifications{};
        QTest::newRow("canal numerique")
            << QByteArray(R"({"temps_reel": {"cle": "k", "canal": 3}, "push": true})") << false
            << ConfigurationNotifications{};
        QTest::newRow("sous data") << QByteArray(R"({"data": {"temps_reel": null, "push": true}})") << false
                                   << ConfigurationNotifications{};
    }

    // Read from the top level through the repository, as the back end answers it.
    void configuration()
    {
        QFETCH(QByteArray, corps);
        QFETCH(bool, lisible);
        QFETCH(ConfigurationNotifications, attendue);
        ServeurHttpTest serveur;
        HttpNotificationsRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        serveur.repondre("GET", "/api/v1/notifications/configuration", 200, corps);

        const auto resultat = attendre(repository.configuration());
        QCOMPARE(serveur.derniere().methode, QByteArray("GET"));
        if (lisible) {
            QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
            QCOMPARE(*resultat.valeur, attendue);
        } else {
            QVERIFY2(resultat.erreur<MalformedAnswer>(), qPrintable(resultat.description()));
        }
    }

    void notification_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<int>>("rendezVousId");
        QTest::addColumn<bool>("adminsSeulement");
        const auto avec = [](const char *reste) {
            return QByteArray(R"({"titre": "Nouveau rendez-vous", "texte": "Léa <b>Martin</b> à 10:00")")
                + reste + "}";
        };
        QTest::newRow("id entier") << avec(R"(, "donnees": {"rendez_vous_id": 12})") << std::optional<int>(12)
                                   << false;
        QTest::newRow("id en texte") << avec(R"(, "donnees": {"rendez_vous_id": "12"})")
                                     << std::optional<int>(12) << false;
        QTest::newRow("id fractionnaire")
            << avec(R"(, "donnees": {"rendez_vous_id": 12.5})") << std::optional<int>() << false;
        QTest::newRow("id avec lettres")
            << avec(R"(, "donnees": {"rendez_vous_id": "12a"})") << std::optional<int>() << false;
        QTest::newRow("id hors limites")
            << avec(R"(, "donnees": {"rendez_vous_id": 99999999999})") << std::optional<int>() << false;
        QTest::newRow("id absent") << avec(R"(, "donnees": {})") << std::optional<int>() << false;
        QTest::newRow("donnees en liste")
            << avec(R"(, "donnees": [{"rendez_vous_id": 12}])") << std::optional<int>() << false;
        QTest::newRow("admins") << avec(R"(, "admins_seulement": true)") << std::optional<int>() << true;
        QTest::newRow("admins nul") << avec(R"(, "admins_seulement": null)") << std::optional<int>() << false;
    }

    void notification()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<int>, rendezVousId);
        QFETCH(bool, adminsSeulement);
        const NotificationPersonnel n = NotificationPersonnel::fromJson(objet(json.constData()));
        QCOMPARE(n.titre, QStringLiteral("Nouveau rendez-vous"));
        QCOMPARE(n.texte, QStringLiteral("Léa <b>Martin</b> à 10:00"));
        QCOMPARE(n.rendezVousId, rendezVousId);
        QCOMPARE(n.adminsSeulement, adminsSeulement);
    }

    void notificationMalformee_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("titre absent") << QByteArray(R"({"texte": "t"})");
        QTest::newRow("texte numerique") << QByteArray(R"({"titre": "t", "texte": 3})");
        QTest::newRow("admins en texte")
            << QByteArray(R"({"titre": "t", "texte": "t", "admins_seulement": "oui"})");
    }

    void notificationMalformee()
    {
        QFETCH(QByteArray, json);
        QVERIFY(malforme([&] { NotificationPersonnel::fromJson(objet(json.constData())); }));
    }

    void requetes_data()
    {
        colonnesCas<Cas>();
        ajouterCas(Cas{.nom = "enregistrer un appareil",
            .methode = "PUT",
            .chemin = "/notifications/appareil",
            .corps = R"({"token": "jeton-1", "plateforme": "macos"})",
            .appel = [](NotificationsRepository &r) -> QCoro::Task<QString> {
                co_await r.enregistrerAppareil("jeton-1", "macos");
                co_return QString();
            },
            .statut = 204,
            .comparaison = ComparaisonCorps::json});
        ajouterCas(Cas{.nom = "autoriser un canal",
            .methode = "POST",
            .chemin = "/broadcasting/auth",
            .corps = R"({"socket_id": "123.456", "channel_name": "private-institut.3"})",
            .reponse = R"({"auth": "cle:signature"})",
            .appel = [](NotificationsRepository &r) -> QCoro::Task<QString> {
                co_return co_await r.autoriserCanal("private-institut.3", "123.456");
            },
            .resultat = "cle:signature",
            .comparaison = ComparaisonCorps::json});
    }

    void requetes()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpNotificationsRepository>(cas);
    }

    // A failed exchange leaves the repository only as ApiException; a malformed answer as another error.
    void erreurs_data()
    {
        colonnesCas<Cas>();
        const Operation configuration = [](NotificationsRepository &r) -> QCoro::Task<QString> {
            co_await r.configuration();
            co_return QString();
        };
        const Operation appareil = [](NotificationsRepository &r) -> QCoro::Task<QString> {
            co_await r.enregistrerAppareil("j", "macos");
            co_return QString();
        };
        const Operation autorisation = [](NotificationsRepository &r) -> QCoro::Task<QString> {
            co_return co_await r.autoriserCanal("c", "1.2");
        };
        ajouterCas(Cas{.nom = "422 configuration",
            .methode = "GET",
            .chemin = "/notifications/configuration",
            .reponse = R"({"message": "Non", "errors": {"token": ["Requis"]}})",
            .appel = configuration,
            .statut = 422,
            .erreur = ErreurAttendue{.statut = 422, .champs = {{"token", "Requis"}}}});
        ajouterCas(Cas{.nom = "500 texte appareil",
            .methode = "PUT",
            .chemin = "/notifications/appareil",
            .reponse = "<html>panne</html>",
            .appel = appareil,
            .statut = 500,
            .erreur = ErreurAttendue{.statut = 500}});
        ajouterCas(Cas{.nom = "403 autorisation",
            .methode = "POST",
            .chemin = "/broadcasting/auth",
            .reponse = R"({"message": "Refusé"})",
            .appel = autorisation,
            .statut = 403,
            .erreur = ErreurAttendue{.statut = 403}});
        ajouterCas(Cas{.nom = "sans reponse",
            .methode = "GET",
            .chemin = "/notifications/configuration",
            .appel = configuration,
            .statut = 0,
            .erreur = ErreurAttendue{}});
        ajouterCas(Cas{.nom = "auth absente",
            .methode = "POST",
            .chemin = "/broadcasting/auth",
            .reponse = R"({"data": {"auth": "x"}})",
            .appel = autorisation,
            .erreur = ErreurAttendue{.api = false}});
        ajouterCas(Cas{.nom = "corps en liste",
            .methode = "GET",
            .chemin = "/notifications/configuration",
            .reponse = "[]",
            .appel = configuration,
            .erreur = ErreurAttendue{.api = false}});
    }

    void erreurs()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpNotificationsRepository>(cas);
    }
};

QTEST_GUILESS_MAIN(TestNotificationsRepository)
#include "tst_notifications_repository.moc"
