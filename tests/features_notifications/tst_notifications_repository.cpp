/*
 * Checks how notification settings, messages and errors are read, by running the repository
 * against a local HTTP server whose answers are scripted beforehand. Each repository test builds
 * its own server and client, scripts one route, waits for the call to end, then looks at the
 * result and, outside the error test, at the request received. The message tests need no network
 * and hand JSON straight to the parser. Two kinds of failure are kept apart: an exchange that
 * failed and an answer that could not be read.
 */
#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "features/notifications/data/http_notifications_repository.h"
#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/domain/configuration_notifications.h"
#include "features/notifications/domain/notification_personnel.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"
#include "toolkit/json/json.h"

#include <QTest>

#include <functional>
#include <memory>

namespace bj = boost::json;
using toolkit::json::MalformedAnswer;

// QTest stores column values by metatype, so the types given to addColumn and QFETCH are declared
// here. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(ConfigurationNotifications)

namespace {

// The text must end with a zero byte, as QByteArray::constData() guarantees, because the view's
// length is found by searching for it.
bj::object objet(const char *texte)
{
    return toolkit::json::as<bj::object>(toolkit::json::parse(std::string_view(texte)));
}

// True only when the call throws MalformedAnswer. A call that returns normally gives false, so a
// parser that accepts bad input fails the test.
template <class F> bool malforme(F &&lire)
{
    try {
        lire();
    } catch (const MalformedAnswer &) {
        return true;
    } catch (...) {
        // Any other exception counts as a failed check instead of escaping from the test function.
        return false;
    }
    return false;
}

} // namespace

class TestNotificationsRepository : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before configuration() and then calls that test once per row. In rows where
    // "lisible" is false, the third column is only a filler and is not compared.
    void configuration_data()
    {
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<bool>("lisible");
        QTest::addColumn<ConfigurationNotifications>("attendue");
        // The channel settings come first, then the push flag. A default
        // ConfigurationNotifications stands for no channel and push off, which is what the next
        // two rows expect.
        const ConfigurationNotifications avecCanal{ConfigurationTempsReel{"k1", "private-institut.3"}, true};
        QTest::newRow("canal et push") << QByteArray(
            R"({"temps_reel": {"cle": "k1", "canal": "private-institut.3"},
            "push": true})") << true << avecCanal;
        QTest::newRow("sans canal") << QByteArray(R"({"push": false})") << true
                                    << ConfigurationNotifications{};
        // A null channel reads the same as an absent one.
        QTest::newRow("canal nul") << QByteArray(R"({"temps_reel": null, "push": false})") << true
                                   << ConfigurationNotifications{};
        // Unlike the channel, push is required: leaving it out makes the whole answer malformed,
        // not false by default.
        QTest::newRow("push absent") << QByteArray(R"({"temps_reel": null})") << false
                                     << ConfigurationNotifications{};
        // The text "true" is not converted to a boolean.
        QTest::newRow("push en texte")
            << QByteArray(R"({"push": "true"})") << false << ConfigurationNotifications{};
        QTest::newRow("canal en texte")
            << QByteArray(R"({"temps_reel": "k1", "push": true})") << false << ConfigurationNotifications{};
        QTest::newRow("cle absente") << QByteArray(R"({"temps_reel": {"canal": "c"}, "push": true})") << false
                                     << ConfigurationNotifications{};
        QTest::newRow("canal numerique")
            << QByteArray(R"({"temps_reel": {"cle": "k", "canal": 3}, "push": true})") << false
            << ConfigurationNotifications{};
        // No "data" wrapper is opened, so push is missing at the top level and the answer is
        // malformed.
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
            // QVERIFY2 leaves the function on failure, so the dereference below is reached only
            // with a value.
            QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
            QCOMPARE(*resultat.valeur, attendue);
        } else {
            // The status is 200 here too, so the error can come only from reading the body.
            QVERIFY2(resultat.erreur<MalformedAnswer>(), qPrintable(resultat.description()));
        }
    }

    void notification_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<int>>("rendezVousId");
        QTest::addColumn<bool>("adminsSeulement");
        // The fixed part leaves the object open. The argument must therefore be empty or start
        // with a comma, and the closing brace is added last: passing , "donnees": {} gives an
        // object with titre, texte and donnees.
        const auto avec = [](const char *reste) {
            return QByteArray(R"({"titre": "Nouveau rendez-vous", "texte": "Léa <b>Martin</b> à 10:00")")
                + reste + "}";
        };
        QTest::newRow("id entier") << avec(R"(, "donnees": {"rendez_vous_id": 12})") << std::optional<int>(12)
                                   << false;
        // An id sent as text is accepted when the whole text is a number, so "12" gives 12 just as
        // the bare number does.
        QTest::newRow("id en texte") << avec(R"(, "donnees": {"rendez_vous_id": "12"})")
                                     << std::optional<int>(12) << false;
        // 12.5 is not rounded to 12. A bad id leaves the field empty and the notification itself
        // stays readable.
        QTest::newRow("id fractionnaire")
            << avec(R"(, "donnees": {"rendez_vous_id": 12.5})") << std::optional<int>() << false;
        // The leading digits are not enough: "12a" gives no id, not 12.
        QTest::newRow("id avec lettres")
            << avec(R"(, "donnees": {"rendez_vous_id": "12a"})") << std::optional<int>() << false;
        // 99999999999 is beyond the largest 32-bit int, 2147483647, and must give no id instead of
        // a wrapped number.
        QTest::newRow("id hors limites")
            << avec(R"(, "donnees": {"rendez_vous_id": 99999999999})") << std::optional<int>() << false;
        QTest::newRow("id absent") << avec(R"(, "donnees": {})") << std::optional<int>() << false;
        // A list is ignored even though its first element holds a valid id.
        QTest::newRow("donnees en liste")
            << avec(R"(, "donnees": [{"rendez_vous_id": 12}])") << std::optional<int>() << false;
        // These last two rows have no "donnees" at all, which also leaves the id empty.
        QTest::newRow("admins") << avec(R"(, "admins_seulement": true)") << std::optional<int>() << true;
        // A null flag counts as false, while a text flag is refused in
        // notificationMalformee_data().
        QTest::newRow("admins nul") << avec(R"(, "admins_seulement": null)") << std::optional<int>() << false;
    }

    void notification()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<int>, rendezVousId);
        QFETCH(bool, adminsSeulement);
        const NotificationPersonnel n = NotificationPersonnel::fromJson(objet(json.constData()));
        QCOMPARE(n.titre, QStringLiteral("Nouveau rendez-vous"));
        // The markup and the accented letters must come through unchanged.
        QCOMPARE(n.texte, QStringLiteral("Léa <b>Martin</b> à 10:00"));
        QCOMPARE(n.rendezVousId, rendezVousId);
        QCOMPARE(n.adminsSeulement, adminsSeulement);
    }

    void notificationMalformee_data()
    {
        // Title, text and a wrongly typed flag are strict where the id is lenient: one of these
        // faults rejects the whole notification.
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

    void enregistrerAppareil()
    {
        ServeurHttpTest serveur;
        HttpNotificationsRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        // A 204 carries no body, so the call has to succeed without trying to read JSON.
        serveur.repondre("PUT", "/api/v1/notifications/appareil", 204);

        const auto resultat = attendre(repository.enregistrerAppareil("jeton-1", "macos"));
        QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        // One call must produce exactly one request, with no repeat.
        QCOMPARE(serveur.requetes().size(), 1);
        QCOMPARE(serveur.derniere().methode, QByteArray("PUT"));
        QCOMPARE_JSON(serveur.derniere().json, R"({"token": "jeton-1", "plateforme": "macos"})");
    }

    void autoriserCanal()
    {
        ServeurHttpTest serveur;
        HttpNotificationsRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        serveur.repondre("POST", "/api/v1/broadcasting/auth", 200, R"({"auth": "cle:signature"})");

        // The channel comes first and the socket id second. Both are strings, so only the body
        // check below would reveal a swap.
        const auto resultat = attendre(repository.autoriserCanal("private-institut.3", "123.456"));
        QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        QCOMPARE(*resultat.valeur, QStringLiteral("cle:signature"));
        QCOMPARE(serveur.derniere().chemin, QStringLiteral("/api/v1/broadcasting/auth"));
        QCOMPARE_JSON(
            serveur.derniere().json, R"({"socket_id": "123.456", "channel_name": "private-institut.3"})");
    }

    void erreurs_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<bool>("apiException");
        // Stays empty when no HTTP status describes the error: the connection was closed, or the
        // answer was a 200 with an unreadable body.
        QTest::addColumn<std::optional<int>>("statutAttendu");
        // 0: configuration, 1: device registration, 2: channel authorisation.
        QTest::newRow("422 configuration")
            << 0 << 422 << QByteArray(R"({"message": "Non", "errors": {"token": ["Requis"]}})") << true
            << std::optional<int>(422);
        // The HTML body must not turn this into a malformed answer, since the status alone makes
        // it a failed exchange.
        QTest::newRow("500 texte appareil")
            << 1 << 500 << QByteArray("<html>panne</html>") << true << std::optional<int>(500);
        QTest::newRow("403 autorisation")
            << 2 << 403 << QByteArray(R"({"message": "Refusé"})") << true << std::optional<int>(403);
        // Status 0 is this table's own marker for a connection closed without an answer. It still
        // gives an ApiException, but one without a status.
        QTest::newRow("sans reponse") << 0 << 0 << QByteArray() << true << std::optional<int>();
        // The signature is looked for at the top level only, so one nested under "data" is
        // malformed.
        QTest::newRow("auth absente")
            << 2 << 200 << QByteArray(R"({"data": {"auth": "x"}})") << false << std::optional<int>();
        QTest::newRow("corps en liste") << 0 << 200 << QByteArray("[]") << false << std::optional<int>();
    }

    // A failed exchange leaves the repository only as ApiException; a malformed answer as another error.
    void erreurs()
    {
        QFETCH(int, operation);
        QFETCH(int, statut);
        QFETCH(QByteArray, corps);
        QFETCH(bool, apiException);
        QFETCH(std::optional<int>, statutAttendu);
        ServeurHttpTest serveur;
        HttpNotificationsRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        // Method and path must follow the same numbering as the calls below, otherwise the
        // scripted answer belongs to another route.
        const QByteArray methode = operation == 0 ? "GET" : operation == 1 ? "PUT" : "POST";
        const QString chemin = operation == 0 ? "/api/v1/notifications/configuration"
            : operation == 1                  ? "/api/v1/notifications/appareil"
                                              : "/api/v1/broadcasting/auth";
        if (statut == 0)
            serveur.repondre(methode, chemin, {.fermer = true});
        else
            serveur.repondre(methode, chemin, statut, corps);

        // The three operations return results of different types, so only the exception, which has
        // one common type, is kept.
        std::exception_ptr erreur;
        if (operation == 0)
            erreur = attendre(repository.configuration()).exception;
        else if (operation == 1)
            erreur = attendre(repository.enregistrerAppareil("j", "macos")).exception;
        else
            erreur = attendre(repository.autoriserCanal("c", "1.2")).exception;
        // Rethrowing a null exception_ptr is undefined behaviour, so an operation that wrongly
        // succeeds has to stop here.
        QVERIFY(erreur);
        try {
            std::rethrow_exception(erreur);
        } catch (const ApiException &e) {
            QVERIFY2(apiException, e.what());
            QCOMPARE(e.statut(), statutAttendu);
            // Only the 422 row carries field errors. The list ["Requis"] under "token" is read
            // back as the single text "Requis".
            if (statut == 422)
                QCOMPARE(e.erreur("token"), std::optional<QString>("Requis"));
        } catch (const MalformedAnswer &) {
            // Fails the rows that expect an ApiException, so the two kinds of error cannot stand
            // in for each other.
            QVERIFY(!apiException);
        } catch (...) {
            QFAIL("an error of another type");
        }
    }
};

// Runs on a QCoreApplication, which provides an event loop for the network without needing a
// display.
QTEST_GUILESS_MAIN(TestNotificationsRepository)
#include "tst_notifications_repository.moc"
