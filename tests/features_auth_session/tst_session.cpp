// The session over a real HTTP server on 127.0.0.1 and the fake platform's key store: restoring,
// refusing, retrying, signing in and out, the expiry of a token on any request, and a machine
// without a key store.

#include "support/banc_application.h"

#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/widgets/bandeau_message.h"
#include "features/auth/presentation/connexion_page.h"
#include "support/attente.h"
#include "support/json_test.h"

#include "toolkit/channels/platform_channels.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/provider_disposed.h"

#include <QTest>

namespace {

// The key of the token in the platform's key store. Tests insert under it before the session is
// first read, and check it afterwards to see whether the token was kept, replaced or erased.
const QString kCle = QStringLiteral("jeton_api");
// The server is scripted with full paths, while the client is called with paths relative to its
// base address: a get of "/clients" arrives here as "/api/v1/clients".
const QString kMoi = QStringLiteral("/api/v1/auth/moi");
const QString kConnexion = QStringLiteral("/api/v1/auth/connexion");
const QString kDeconnexion = QStringLiteral("/api/v1/auth/deconnexion");

// The same user serves two answers: wrapped in "data" for the restoring request, and bare under
// "utilisateur" beside the token for the sign-in. Tests rely on its id, 7, and on the institute's
// name.
const QByteArray kUtilisateur
    = "{\"id\": 7, \"nom\": \"Dubois\", \"prenom\": \"Claire\", "
      "\"email\": \"admin@belvane.test\", \"telephone\": null, \"role\": \"admin\", "
      "\"role_libelle\": \"Administratrice\", \"is_active\": true, "
      "\"institut\": {\"id\": 1, \"nom\": \"Institut Les Tilleuls\", \"code\": \"TILL35\"}}";

// A coroutine that completes without suspending, for warning callbacks that must return a task but
// have nothing to wait for.
QCoro::Task<> rien()
{
    co_return;
}

QByteArray enveloppeData(const QByteArray &data)
{
    return "{\"data\": " + data + "}";
}

// Waits until the session is no longer loading and gives its value.
ValeurSession posee(banc::Banc &banc)
{
    // At most 500 waits of 10 ms, about 5 s. qWait runs the event loop, which the session and the
    // local server need in order to progress. A session still loading at the end is returned as it
    // is, so the caller's own checks fail.
    for (int i = 0; i < 500 && banc.valeurSession().isLoading(); ++i)
        QTest::qWait(10);
    return banc.valeurSession();
}

// Merges two cases into nullopt: no value at all (loading or failed), and a value that holds no
// user (signed out). A test that must tell them apart checks hasValue() and value() itself.
std::optional<int> idConnecte(const ValeurSession &valeur)
{
    // hasValue() comes first because value() may be read only when there is one; the second test
    // is for the signed-out session, whose value is empty.
    if (!valeur.hasValue() || !valeur.value())
        return std::nullopt;
    return valeur.value()->id;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows of the slot with the same name. Each test builds its own Banc, so server answers, key store
// and providers never carry over. The usual order is to fill the store and script the server, let
// posee() wait for the restored session, act through the session's notifier, then check the
// session's value, the stored token and the requests the server received.
class TstSession : public QObject {
    Q_OBJECT
private slots:
    void sansJetonDeconnecteSansRequete();
    void jetonAccepteRestaureLUtilisateur();
    void jetonRefuseEfface_data();
    void jetonRefuseEfface();
    void refusSansEffacementDeconnecte();
    void refusDUneAutreOrigineGardeLeJeton();
    void erreurServeurGardeLeJetonEtReessaie();
    void un401SurUneRequeteAvecLeJetonMeneALaConnexion();
    void connexionStockeLeJeton();
    void connexionRefuseeNeStockeRien();
    void deconnexionSansServeurEfface();
    void rienDeLaSessionNePartApresLaDeconnexion();
    void laDeconnexionNAttendPasLesLecturesDeLaSession();
    void laDeconnexionLaisseAboutirLesEcritures_data();
    void laDeconnexionLaisseAboutirLesEcritures();
    void laFermetureLaisseAboutirLesEcritures_data();
    void laFermetureLaisseAboutirLesEcritures();
    void rienNePartApresUn401_data();
    void rienNePartApresUn401();
    void sansTrousseauJetonEnMemoire();
};

// With an empty key store the session must settle on a value with no user, which is different from
// an error, and must do so without asking the server anything.
void TstSession::sansJetonDeconnecteSansRequete()
{
    banc::Banc banc;
    const ValeurSession valeur = posee(banc);
    QVERIFY(valeur.hasValue() && !valeur.hasError());
    QVERIFY(!valeur.value());
    QVERIFY(banc.serveur.requetes().isEmpty());
}

void TstSession::jetonAccepteRestaureLUtilisateur()
{
    // The token and the answer are both in place before posee() first reads the session, so the
    // restoring cannot start without them.
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));

    const ValeurSession valeur = posee(banc);
    QCOMPARE(idConnecte(valeur), std::optional(7));
    QCOMPARE(valeur.value()->institut->nom, QStringLiteral("Institut Les Tilleuls"));
    // Exactly one request: restoring must not ask twice for the same user.
    QCOMPARE(banc.serveur.requetes().size(), 1);
    QCOMPARE(banc.serveur.derniere().entete("Authorization"), QByteArray("Bearer jeton-7"));
    QCOMPARE(banc.conteneur->read(utilisateurIdProvider), std::optional(7));
}

// Both statuses must lead to the same end when the restoring request gets them: the token is
// dropped.
void TstSession::jetonRefuseEfface_data()
{
    QTest::addColumn<int>("statut");
    QTest::newRow("401") << 401;
    QTest::newRow("403") << 403;
}

void TstSession::jetonRefuseEfface()
{
    QFETCH(int, statut);
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-perime"));
    banc.serveur.repondre("GET", kMoi, statut, "{\"message\": \"Non authentifié.\"}");

    const ValeurSession valeur = posee(banc);
    // Signed out, which is no error.
    QVERIFY(!valeur.hasError());
    // A value is present but holds no user: this pair of conditions is how a signed-out session is
    // recognised throughout these tests.
    QVERIFY(valeur.hasValue() && !valeur.value());
    // The session ends at once; the key store's erase follows.
    QTRY_VERIFY_WITH_TIMEOUT(!banc.plateforme.secureStore.contains(kCle), 5000);
    // Not read again: the store said there is no token.
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("ailleurs"));
    // Two levels: relu.valeur says that the read completed without an exception, and the value
    // inside is the token itself, which must be absent even though the store now holds "ailleurs".
    const auto relu = attendre(banc.conteneur->read(jetonStockageProvider)->lire());
    QVERIFY(relu.valeur && !*relu.valeur);
}

// The erase fails here, yet the session must still end. The token remaining in the key store must
// not be used again by this run of the application.
void TstSession::refusSansEffacementDeconnecte()
{
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-perime"));
    // The store reads the token, then refuses to erase it.
    banc.serveur.repondreAvec("GET", kMoi, [&banc](const ServeurHttpTest::Requete &) {
        // Set while the server is answering, hence after the token was read and sent. Set any
        // earlier, it would make the read fail and the refusal would never be reached.
        banc.plateforme.secureStoreError = QString::fromLatin1(toolkit::platform_channels::error::failed);
        return ServeurHttpTest::Reponse{.statut = 403, .corps = "{\"message\": \"Compte désactivé.\"}"};
    });

    // Signed out in memory, never an error.
    const ValeurSession valeur = posee(banc);
    QVERIFY(!valeur.hasError());
    QVERIFY(valeur.hasValue() && !valeur.value());
    // The key store still reports its error, so this read can give "no token" without an exception
    // only if the refusal was remembered in memory.
    const auto relu = attendre(banc.conteneur->read(jetonStockageProvider)->lire());
    QVERIFY(relu.valeur && !*relu.valeur);
}

// A redirect takes the restoring request to a second server, on another port and so of another
// origin. Its 401 says nothing about the token, which it never received, and must not erase it.
void TstSession::refusDUneAutreOrigineGardeLeJeton()
{
    banc::Banc banc;
    ServeurHttpTest ailleurs;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre(
        "GET", kMoi, {.statut = 302, .entetes = {{"Location", ailleurs.url().toEncoded() + "/moi"}}});
    ailleurs.repondre("GET", QStringLiteral("/moi"), 401, "{\"message\": \"Non authentifié.\"}");

    const ValeurSession valeur = posee(banc);
    // The redirect was followed, once; without this check the test could pass on an error that
    // came before the second server was reached.
    QCOMPARE(ailleurs.requetes().size(), 1);
    QVERIFY(!ailleurs.derniere().aEntete("Authorization"));
    // An error to retry, not a sign-out: the stored token stays.
    QVERIFY(valeur.hasError());
    QCOMPARE(banc.plateforme.secureStore.value(kCle), QStringLiteral("jeton-7"));
    const auto relu = attendre(banc.conteneur->read(jetonStockageProvider)->lire());
    QVERIFY(relu.valeur && *relu.valeur == QStringLiteral("jeton-7"));
}

// A 500 is no verdict on the token: the session goes into error with the token kept, and a retry
// on the same session can then restore the user.
void TstSession::erreurServeurGardeLeJetonEtReessaie()
{
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    // The first reading fails, the next one answers.
    banc.serveur.repondre("GET", kMoi, 500, "Erreur interne");
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));

    const ValeurSession echec = posee(banc);
    QVERIFY(echec.hasError());
    // The error keeps its type and its HTTP status, so that a caller can tell a server failure
    // from another one.
    const auto *api = echec.errorAs<ApiException>();
    QVERIFY(api);
    QCOMPARE(api->statut(), std::optional(500));
    QCOMPARE(banc.plateforme.secureStore.value(kCle), QStringLiteral("jeton-7"));

    auto session = banc.conteneur->notifier(sessionProvider);
    // The task is held rather than awaited at once, because the loading state can be observed only
    // between the start of the retry and the server's answer.
    auto tache = session->reessayer();
    // The retry starts from the loading state, without the previous error.
    QVERIFY(banc.valeurSession().isLoading());
    QVERIFY(!banc.valeurSession().hasError());
    QVERIFY(attendre(std::move(tache)).valeur);
    // One request for the failed restoring and one for the retry.
    QCOMPARE(banc.serveur.requetes("GET", kMoi).size(), 2);
    QCOMPARE(idConnecte(banc.valeurSession()), std::optional(7));
}

// A token can also be refused long after the restoring, on an ordinary request. The path goes from
// the HTTP client to the session, then to the router, which leaves "/" for the sign-in page.
void TstSession::un401SurUneRequeteAvecLeJetonMeneALaConnexion()
{
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));
    auto routeur = banc.routeur();
    routeur->start();
    // Restoring is asynchronous, so the home location is waited for. The 401 is scripted and
    // requested only after that, on a session that is really signed in.
    QTRY_COMPARE(routeur->location(), QStringLiteral("/"));

    banc.serveur.repondre(
        "GET", QStringLiteral("/api/v1/clients"), 401, "{\"message\": \"Non authentifié.\"}");
    const auto resultat = attendre(banc.conteneur->read(httpProvider)->get(QStringLiteral("/clients")));
    QVERIFY(resultat.exception);
    QCOMPARE(banc.serveur.derniere().entete("Authorization"), QByteArray("Bearer jeton-7"));
    // Compared without waiting: the router must already have moved when the request's failure
    // reaches its caller. Only the erase in the key store may come later, hence the timed check
    // that follows.
    QCOMPARE(routeur->location(), QStringLiteral("/connexion"));
    QTRY_VERIFY_WITH_TIMEOUT(!banc.plateforme.secureStore.contains(kCle), 5000);
    QVERIFY(!banc.valeurSession().value());
}

void TstSession::connexionStockeLeJeton()
{
    banc::Banc banc;
    // Waits for the initial restoring to settle as signed out, so that it cannot overlap the
    // sign-in and overwrite its result.
    QVERIFY(!posee(banc).value());
    banc.serveur.repondre(
        "POST", kConnexion, 200, "{\"token\": \"nouveau-jeton\", \"utilisateur\": " + kUtilisateur + "}");

    auto session = banc.conteneur->notifier(sessionProvider);
    const auto resultat = attendre(
        session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral(" mot de passe ")));
    QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
    // The spaces around the password must reach the server untouched: " mot de passe " is not
    // trimmed.
    QCOMPARE_JSON(banc.serveur.derniere().json,
        R"({"email": "admin@belvane.test", "password": " mot de passe ", "appareil": "macOS"})");
    // Checked without waiting: when the sign-in task completes, the token is already in the key
    // store and the session already holds the user.
    QCOMPARE(banc.plateforme.secureStore.value(kCle), QStringLiteral("nouveau-jeton"));
    QCOMPARE(idConnecte(banc.valeurSession()), std::optional(7));

    // The next requests carry it, every one of them.
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/clients"), 200, "{\"data\": []}");
    // Two rounds, because a first request alone would not show that the token stays attached to
    // those after it.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(attendre(banc.conteneur->read(httpProvider)->get(QStringLiteral("/clients"))).valeur);
        QCOMPARE(banc.serveur.derniere().entete("Authorization"), QByteArray("Bearer nouveau-jeton"));
    }
}

// A refused sign-in is reported to its caller only. The exception carries the message of each
// field, while the session stays signed out instead of going into error, and no token is written.
void TstSession::connexionRefuseeNeStockeRien()
{
    banc::Banc banc;
    QVERIFY(!posee(banc).value());
    banc.serveur.repondre("POST", kConnexion, 422,
        "{\"message\": \"Identifiants invalides.\", \"errors\": {\"email\": [\"Ces identifiants ne "
        "correspondent à aucun compte.\"]}}");

    auto session = banc.conteneur->notifier(sessionProvider);
    const auto erreur = attendre(session->connexion(QStringLiteral("x@y.fr"), QStringLiteral("faux")))
                            .erreur<ApiException>();
    QVERIFY(erreur);
    QCOMPARE(erreur->erreur(QStringLiteral("email")),
        std::optional(QStringLiteral("Ces identifiants ne correspondent à aucun compte.")));
    QVERIFY(banc.plateforme.secureStore.isEmpty());
    QVERIFY(banc.valeurSession().hasValue() && !banc.valeurSession().value());
}

// Revoking the token needs the server, ending the session does not: with the server closed, the
// sign-out must still succeed, erase the stored token and clear the user's id.
void TstSession::deconnexionSansServeurEfface()
{
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));
    QVERIFY(idConnecte(posee(banc)));

    banc.serveur.fermer();
    auto session = banc.conteneur->notifier(sessionProvider);
    const auto resultat = attendre(session->deconnexion());
    QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
    QVERIFY(!banc.plateforme.secureStore.contains(kCle));
    QVERIFY(banc.valeurSession().hasValue() && !banc.valeurSession().value());
    QCOMPARE(banc.conteneur->read(utilisateurIdProvider), std::optional<int>());
}

// What the session sends goes through a client of its own, closed as the sign-out starts: a request
// of the session made meanwhile, or later by something that kept the session's repositories, is never
// sent. The next session has a client of its own again.
void TstSession::rienDeLaSessionNePartApresLaDeconnexion()
{
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));
    // The 100 ms delay keeps the sign-out under way long enough for the request made during it.
    banc.serveur.repondre("POST", kDeconnexion, {.statut = 204, .delai = std::chrono::milliseconds(100)});
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/clients"), 200, "{\"data\": []}");
    QVERIFY(idConnecte(posee(banc)));
    // Holding this pointer plays the part of code that outlives the session: the client object
    // survives, but must refuse to send.
    const std::shared_ptr<ClientHttp> client = banc.conteneur->read(httpSessionProvider);
    QVERIFY(client);
    // Shows that the client works before the sign-out. This is the one request counted further
    // down; the two refused ones add nothing to it.
    QVERIFY(attendre(client->get(QStringLiteral("/clients"))).valeur);

    auto session = banc.conteneur->notifier(sessionProvider);
    auto deconnexion = session->deconnexion();
    QVERIFY(attendre(client->get(QStringLiteral("/clients"))).erreur<toolkit::ProviderDisposed>());
    QVERIFY(attendre(std::move(deconnexion)).valeur);
    QVERIFY(attendre(client->get(QStringLiteral("/clients"))).erreur<toolkit::ProviderDisposed>());
    QCOMPARE(banc.serveur.requetes("GET", QStringLiteral("/api/v1/clients")).size(), 1);
    QCOMPARE(banc.serveur.requetes().last().chemin, kDeconnexion);
    // Between two sessions the provider gives no client at all, rather than a closed one.
    QVERIFY(!banc.conteneur->read(httpSessionProvider));

    banc.serveur.repondre(
        "POST", kConnexion, 200, "{\"token\": \"jeton-8\", \"utilisateur\": " + kUtilisateur + "}");
    QVERIFY(attendre(session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("pw"))).valeur);
    const std::shared_ptr<ClientHttp> suivant = banc.conteneur->read(httpSessionProvider);
    // The old client is still held by this test, so its address cannot be reused and a different
    // pointer does mean a different client.
    QVERIFY(suivant && suivant != client && !suivant->ferme());
    QVERIFY(attendre(suivant->get(QStringLiteral("/clients"))).valeur);
    QCOMPARE(banc.serveur.derniere().entete("Authorization"), QByteArray("Bearer jeton-8"));
}

// The session's reads are held at the server, more of them than the network layer opens
// connections to one host: the sign-out leaves at once with the token, the user is signed out
// without waiting for the server's answer, and the held and queued reads end as the session does.
void TstSession::laDeconnexionNAttendPasLesLecturesDeLaSession()
{
    using namespace std::chrono_literals;
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/rendez-vous"), {.silence = true});
    banc.serveur.repondre("POST", kDeconnexion, {.statut = 204, .delai = 1s});
    QVERIFY(idConnecte(posee(banc)));
    const std::shared_ptr<ClientHttp> client = banc.conteneur->read(httpSessionProvider);
    // A QCoro task starts running when it is called, so these reads go out now, not when they are
    // awaited. Keeping the tasks lets the test check later how each one ended.
    std::vector<QCoro::Task<ReponseHttp>> lectures;
    for (int i = 0; i < 8; ++i)
        lectures.push_back(client->get(QStringLiteral("/rendez-vous")));
    // One restoring request plus the six connections Qt opens to one host: of the eight reads, six
    // are held at the server and two still wait on this side.
    QVERIFY(banc.serveur.attendreRequetes(1 + 6));

    auto deconnexion = banc.conteneur->notifier(sessionProvider)->deconnexion();
    // The eighth request has to arrive although the held reads never get an answer. It would not
    // if the sign-out waited for one of their connections.
    QVERIFY(banc.serveur.attendreRequetes(1 + 6 + 1));
    QCOMPARE(banc.serveur.derniere().chemin, kDeconnexion);
    QCOMPARE(banc.serveur.derniere().entete("Authorization"), QByteArray("Bearer jeton-7"));
    // The server answers the sign-out only after 1 s, so the task is still pending while the
    // session, on the next line, already has no user.
    QVERIFY(!deconnexion.isReady());
    QVERIFY(banc.valeurSession().hasValue() && !banc.valeurSession().value());
    for (auto &lecture : lectures)
        QVERIFY(attendre(std::move(lecture)).erreur<toolkit::ProviderDisposed>());

    QVERIFY(attendre(std::move(deconnexion)).valeur);
    QVERIFY(!banc.plateforme.secureStore.contains(kCle));
    // Still six: the two queued reads were dropped and did not leave once the connections became
    // free.
    QCOMPARE(banc.serveur.requetes("GET", QStringLiteral("/api/v1/rendez-vous")).size(), 6);
    QCOMPARE(banc.serveur.requetes().size(), 1 + 6 + 1);
}

void TstSession::laDeconnexionLaisseAboutirLesEcritures_data()
{
    // The expected status of the save, where 0 means that the server stays silent. The second
    // column tells whether the warning callback must be called: for a refused save and for one cut
    // by the wait's limit, not for a saved one.
    QTest::addColumn<int>("statut");
    QTest::addColumn<bool>("averti");
    QTest::newRow("enregistrée") << 200 << false;
    QTest::newRow("refusée par le serveur") << 500 << true;
    QTest::newRow("sans réponse, au bout de l'attente") << 0 << true;
}

// A save waits behind the session's held reads, as on a slow back end, when the user signs out:
// the reads end at once, the save goes and gets its answer while the sign-out says it is under
// way, and only then is the token revoked. A save that fails is told before the session ends.
void TstSession::laDeconnexionLaisseAboutirLesEcritures()
{
    using namespace std::chrono_literals;
    QFETCH(int, statut);
    QFETCH(bool, averti);
    banc::Banc banc;
    const QString kClient = QStringLiteral("/api/v1/clients/3");
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/rendez-vous"), {.silence = true});
    // A write that never gets its answer waits no longer than the limit, made short here.
    banc.conteneur->overrideWithValue(
        attenteEcrituresProvider, statut ? std::chrono::milliseconds(10s) : 300ms);
    // The 1 s delay leaves time to see the sign-out under way before the save is answered. In the
    // row with status 0, silence replaces the answer.
    banc.serveur.repondre(
        "PATCH", kClient, {.statut = statut, .corps = "{\"data\": {}}", .delai = 1s, .silence = statut == 0});
    banc.serveur.repondre("POST", kDeconnexion, 204);
    QVERIFY(idConnecte(posee(banc)));
    const std::shared_ptr<ClientHttp> client = banc.conteneur->read(httpSessionProvider);
    // As many reads as the client sends at once, so every place is taken and the save that follows
    // has to wait for one.
    std::vector<QCoro::Task<ReponseHttp>> lectures;
    for (int i = 0; i < ClientHttp::envoisSimultanesMax; ++i)
        lectures.push_back(client->get(QStringLiteral("/rendez-vous")));
    // The reads must have reached the server before the save is made; otherwise the save could
    // take a connection and would no longer be waiting behind them.
    QVERIFY(banc.serveur.attendreRequetes(1 + 6));
    auto ecriture = client->patch(QStringLiteral("/clients/3"),
        toolkit::json::parse(std::string_view(R"({"remarques": "Peau sensible"})")));

    // The callback captures both variables by reference, so they are declared before the sign-out
    // task, which may still call it while suspended.
    int avertissements = 0;
    bool connecteALAvertissement = false;
    auto deconnexion = banc.conteneur->notifier(sessionProvider)->deconnexion([&] {
        ++avertissements;
        // Records whether the user was still signed in at the moment of the warning; it stays
        // false when the callback is never called, which is why it is later compared with averti.
        connecteALAvertissement = idConnecte(banc.valeurSession()).has_value();
        return rien();
    });
    QTRY_VERIFY(banc.conteneur->read(finSessionEnCoursProvider) == FinSession::deconnexion);
    for (auto &lecture : lectures)
        QVERIFY(attendre(std::move(lecture)).erreur<toolkit::ProviderDisposed>());
    const auto resultat = attendre(std::move(ecriture));
    // Only a 200 gives the save a value; the 500 and the unanswered save both end in an exception.
    QCOMPARE(bool(resultat.valeur), statut == 200);
    QVERIFY(attendre(std::move(deconnexion)).valeur);

    const auto &requetes = banc.serveur.requetes();
    // Nine requests in order: index 0 is the restoring, 1 to 6 the held reads, 7 the save and 8
    // the sign-out. The save coming before the sign-out means that it left while its token was
    // still valid.
    QCOMPARE(requetes.size(), 1 + 6 + 2);
    QCOMPARE(requetes.at(7).chemin, kClient);
    QCOMPARE(requetes.at(7).entete("Authorization"), QByteArray("Bearer jeton-7"));
    QCOMPARE_JSON(requetes.at(7).json, R"({"remarques": "Peau sensible"})");
    QCOMPARE(requetes.at(8).chemin, kDeconnexion);
    QCOMPARE(requetes.at(8).entete("Authorization"), QByteArray("Bearer jeton-7"));
    QCOMPARE(avertissements, averti ? 1 : 0);
    QCOMPARE(connecteALAvertissement, averti);
    QVERIFY(!banc.conteneur->read(finSessionEnCoursProvider));
    QVERIFY(banc.valeurSession().hasValue() && !banc.valeurSession().value());
    // The failed save was already told through the callback, so no notice may remain for after the
    // session.
    QVERIFY(!banc.conteneur->read(avisFinSessionProvider));
}

void TstSession::laFermetureLaisseAboutirLesEcritures_data()
{
    // The wait is a column of its own: 10000 ms is far more than the server's 1 s delay, so an
    // answer arrives in time, while 300 ms quickly ends the row without one.
    QTest::addColumn<int>("statut"); // 0: the server never answers
    QTest::addColumn<int>("attenteMs");
    QTest::addColumn<bool>("averti");
    QTest::newRow("enregistrée") << 200 << 10000 << false;
    QTest::newRow("refusée par le serveur") << 500 << 10000 << true;
    QTest::newRow("sans réponse, au bout de l'attente") << 0 << 300 << true;
}

// The application quits while a save waits behind the session's held reads: the reads end at once
// and a new one is refused, the save gets its answer (or the wait's end) while the quit says it is
// finishing, and a save that failed is told while the session's screens are there. The user stays
// signed in for the next start: nothing is revoked, the token stays stored.
void TstSession::laFermetureLaisseAboutirLesEcritures()
{
    using namespace std::chrono_literals;
    QFETCH(int, statut);
    QFETCH(int, attenteMs);
    QFETCH(bool, averti);
    banc::Banc banc;
    banc.conteneur->overrideWithValue(attenteEcrituresProvider, std::chrono::milliseconds(attenteMs));
    const QString kClient = QStringLiteral("/api/v1/clients/3");
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/rendez-vous"), {.silence = true});
    if (statut)
        banc.serveur.repondre("PATCH", kClient, {.statut = statut, .corps = "{\"data\": {}}", .delai = 1s});
    else
        banc.serveur.repondre("PATCH", kClient, {.silence = true});
    QVERIFY(idConnecte(posee(banc)));
    const std::shared_ptr<ClientHttp> client = banc.conteneur->read(httpSessionProvider);
    std::vector<QCoro::Task<ReponseHttp>> lectures;
    for (int i = 0; i < ClientHttp::envoisSimultanesMax; ++i)
        lectures.push_back(client->get(QStringLiteral("/rendez-vous")));
    QVERIFY(banc.serveur.attendreRequetes(1 + 6));
    auto ecriture = client->patch(QStringLiteral("/clients/3"),
        toolkit::json::parse(std::string_view(R"({"remarques": "Peau sensible"})")));

    int avertissements = 0;
    bool connecteALAvertissement = false;
    auto fermeture = banc.conteneur->notifier(sessionProvider)->quitter([&] {
        ++avertissements;
        connecteALAvertissement = idConnecte(banc.valeurSession()).has_value();
        return rien();
    });
    // Checked at once, without running the event loop: the closing state must be set by the time
    // quitter() returns its task.
    QVERIFY(banc.conteneur->read(finSessionEnCoursProvider) == FinSession::fermeture);
    // The user is still signed in, yet the client already refuses new requests; only the save
    // accepted earlier may still go.
    QVERIFY(attendre(client->get(QStringLiteral("/clients"))).erreur<toolkit::ProviderDisposed>());
    for (auto &lecture : lectures)
        QVERIFY(attendre(std::move(lecture)).erreur<toolkit::ProviderDisposed>());
    // The limit given to attendre is longer than the longest configured wait, 10 s, so a slow row
    // is not mistaken for a task that never ends.
    const auto resultat = attendre(std::move(ecriture), 30s);
    QCOMPARE(bool(resultat.valeur), statut == 200);
    // A save cut by the end of the wait fails as a disposed client does, which sets it apart from
    // the server's own 500.
    if (!statut)
        QVERIFY2(resultat.erreur<toolkit::ProviderDisposed>(), qPrintable(resultat.description()));
    QVERIFY(attendre(std::move(fermeture), 30s).valeur);

    QCOMPARE(avertissements, averti ? 1 : 0);
    QCOMPARE(connecteALAvertissement, averti);
    QVERIFY(!banc.conteneur->read(finSessionEnCoursProvider));
    // The client is closed for good although the session keeps its user and its token: quitting
    // ends the sending, not the sign-in.
    QVERIFY(client->ferme());
    QCOMPARE(idConnecte(banc.valeurSession()), std::optional<int>(7));
    QCOMPARE(banc.plateforme.secureStore.value(kCle), QStringLiteral("jeton-7"));
    const auto &requetes = banc.serveur.requetes();
    // Eight requests, ending with the save: no sign-out was sent, so the token stays valid for the
    // next start.
    QCOMPARE(requetes.size(), 1 + 6 + 1);
    QCOMPARE(requetes.at(7).chemin, kClient);
    QCOMPARE_JSON(requetes.at(7).json, R"({"remarques": "Peau sensible"})");
}

void TstSession::rienNePartApresUn401_data()
{
    QTest::addColumn<bool>("ecriture");
    QTest::newRow("lectures seules") << false;
    QTest::newRow("une écriture en attente") << true;
}

// The first answer of a session is a 401 (its token was revoked elsewhere) while more reads wait
// for a place than the network layer has connections: none of them leaves after it, and the
// sign-in page says that changes may be lost when a write was cut.
void TstSession::rienNePartApresUn401()
{
    using namespace std::chrono_literals;
    QFETCH(bool, ecriture);
    banc::Banc banc;
    banc.plateforme.secureStore.insert(kCle, QStringLiteral("jeton-7"));
    banc.serveur.repondre("GET", kMoi, 200, enveloppeData(kUtilisateur));
    // The 500 ms delay holds the 401 back until the other requests have been sent or queued behind
    // it.
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/notifications"),
        {.statut = 401, .corps = "{\"message\": \"Non authentifié.\"}", .delai = 500ms});
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/rendez-vous"), {.silence = true});
    banc.serveur.repondre("PATCH", QStringLiteral("/api/v1/clients/3"), 200, "{\"data\": {}}");
    QVERIFY(idConnecte(posee(banc)));
    const std::shared_ptr<ClientHttp> client = banc.conteneur->read(httpSessionProvider);
    std::vector<QCoro::Task<ReponseHttp>> requetes;
    requetes.push_back(client->get(QStringLiteral("/notifications")));
    // The request that will get the 401 must be at the server first, so that it has one of the
    // places before the silent reads fill the others.
    QVERIFY(banc.serveur.attendreRequetes(1 + 1));
    for (int i = 0; i < 8; ++i)
        requetes.push_back(client->get(QStringLiteral("/rendez-vous")));
    // The write is queued last, behind more reads than there are places, so it is still unsent
    // when the 401 arrives.
    if (ecriture)
        requetes.push_back(
            client->patch(QStringLiteral("/clients/3"), toolkit::json::parse(std::string_view("{}"))));

    // Every request ends in an exception, whether it was answered by the 401, held at the server
    // or never sent; none is left pending.
    for (auto &requete : requetes)
        QVERIFY(attendre(std::move(requete)).exception);
    QVERIFY(banc.valeurSession().hasValue() && !banc.valeurSession().value());
    // Whatever left before the session's end has reached the server once a later request has.
    ClientHttp sonde(banc.serveur.urlApi());
    // No answer is scripted for this path, so an exception is expected; the request serves only as
    // a marker. It comes from a separate client without the token, so the count below leaves it
    // out.
    QVERIFY(attendre(sonde.get(QStringLiteral("/sonde"))).exception);
    qsizetype avecJeton = 0;
    for (const auto &requete : banc.serveur.requetes())
        avecJeton += requete.entete("Authorization") == "Bearer jeton-7";
    // The restoring request plus one full set of places. With a limit of six, that is 1 + 6 = 7:
    // the restoring, the notifications and five of the eight reads. The number is the same with a
    // queued write, which proves that it never left.
    QCOMPARE(avecJeton, 1 + ClientHttp::envoisSimultanesMax);
    QCOMPARE(banc.serveur.requetes().size(), 1 + ClientHttp::envoisSimultanesMax + 1);

    // The sign-in page tells it once.
    for (const bool premiere : {true, false}) {
        // A new page is built on each round from the same container: the first one takes the
        // notice, so the second must find nothing to show.
        ConnexionPage page(*banc.conteneur);
        // A child widget counts as visible only when its window is shown, so without this call the
        // check on the banner would always read false.
        page.show();
        auto *bandeau = page.findChild<BandeauMessage *>(QStringLiteral("connexion_erreur"));
        QVERIFY(bandeau);
        QCOMPARE(bandeau->isVisible(), ecriture && premiere);
        if (ecriture && premiere)
            QCOMPARE(bandeau->message(), avisEcritureInterrompue);
    }
}

// Unlike a store that fails on one erase, this one is unavailable from the start. The session must
// settle as signed out, and a later sign-in must work with the token held in memory only.
void TstSession::sansTrousseauJetonEnMemoire()
{
    banc::Banc banc;
    banc.plateforme.secureStoreError = QString::fromLatin1(toolkit::platform_channels::error::unavailable);
    const ValeurSession valeur = posee(banc);
    // Signed out rather than stuck on the loading error.
    QVERIFY(!valeur.hasError());
    QVERIFY(valeur.hasValue() && !valeur.value());
    QVERIFY(banc.serveur.requetes().isEmpty());
    // The token storage remembers that the key store is missing, so the rest of the application
    // can find out without trying it again.
    QVERIFY(banc.conteneur->read(jetonStockageProvider)->trousseauIndisponible());

    banc.serveur.repondre(
        "POST", kConnexion, 200, "{\"token\": \"jeton-memoire\", \"utilisateur\": " + kUtilisateur + "}");
    auto session = banc.conteneur->notifier(sessionProvider);
    QVERIFY(attendre(session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("pw"))).valeur);
    QCOMPARE(idConnecte(banc.valeurSession()), std::optional(7));
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/clients"), 200, "{\"data\": []}");
    // The key store still reports its error here, so the token in this request's header can only
    // come from memory.
    QVERIFY(attendre(banc.conteneur->read(httpProvider)->get(QStringLiteral("/clients"))).valeur);
    QCOMPARE(banc.serveur.derniere().entete("Authorization"), QByteArray("Bearer jeton-memoire"));
}

// Supplies main(), with the application object that the event loop and the widgets need. The moc
// output is included after it because a class with Q_OBJECT declared in a source file needs its
// generated code in the same unit.
QTEST_MAIN(TstSession)
#include "tst_session.moc"
