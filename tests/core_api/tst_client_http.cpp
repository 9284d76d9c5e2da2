/*
 * Exercises the HTTP client against small servers on the loopback interface: what reaches the
 * wire, how answers and failures are decoded, when a request may be repeated, which requests carry
 * the token, and what closing a session does to work in progress. A typical test registers answers
 * on a server, builds a client on its address, runs the client's coroutine to its end with
 * attendre, and then looks both at the result and at the requests the server recorded. Several
 * tests rest on real delays, whose ratios matter more than their values.
 */
#include "core/api/api_exception.h"
#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/erreur_http.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"

#include "toolkit/providers/provider_disposed.h"

#include <QCoroTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
namespace bj = boost::json;
using Champs = QList<std::pair<QString, QString>>;

// Test columns hold values by their registered type, so these need a declaration. The alias is
// needed too: the macro takes one argument, and the comma inside std::pair would split it in two.
Q_DECLARE_METATYPE(Champs)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The session as the client sees it: the stored token (successive reads; the last one stays) and
// the expiry, which takes a while so that a client that does not wait for it is caught.
struct SessionFactice {
    // With {"t1", "t2"}, the first read gives "t1" and the later ones "t2". The list must never be
    // empty, since first() needs an element.
    QList<std::optional<QString>> jetons{std::nullopt};
    int expirations = 0;
    bool expirationFinie = false;

    ClientHttp::SourceJeton source()
    {
        // The session is captured by pointer, so tests declare it before the client and it is
        // destroyed after it.
        return [this]() -> QCoro::Task<std::optional<QString>> {
            co_return jetons.size() > 1 ? jetons.takeFirst() : jetons.first();
        };
    }
    ClientHttp::SurExpiration expiration()
    {
        return [this]() -> QCoro::Task<void> {
            // Counted before the pause, while expirationFinie is set after it: a client that goes
            // on without waiting shows a count of 1 with expirationFinie still false.
            ++expirations;
            co_await QCoro::sleepFor(30ms);
            jetons = {std::nullopt};
            expirationFinie = true;
        };
    }
};

// Accepts connections and never says a word: a TLS handshake against it never completes.
class ServeurMuet : public QTcpServer {
public:
    ServeurMuet()
    {
        // Port 0 lets the system choose a free port, which the test reads back with serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                s->setParent(this);
        });
    }
};

// A port held without listening: a connection to it is refused, and no server started beside this
// test can take it meanwhile.
class PortRefuse {
public:
    PortRefuse()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof adresse;
        // The port in adresse is still 0, so bind picks a free one and getsockname writes it back.
        // The three calls depend on one another, and the chain stops at the first that fails.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&adresse), taille) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&adresse), &taille) != 0)
            qFatal("cannot hold a local port");
        m_port = ntohs(adresse.sin_port);
    }
    ~PortRefuse() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    PortRefuse(const PortRefuse &) = delete;
    PortRefuse &operator=(const PortRefuse &) = delete;
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// What a repository does: one exchange through the call convention, then the payload.
QCoro::Task<std::vector<int>> lireIds(ClientHttp *client)
{
    // The coroutine keeps the bare pointer across the wait, so the client must outlive the task.
    const ReponseHttp reponse = co_await appelApi(client->get(QStringLiteral("/clients")));
    co_return enveloppe::lireListeData<int>(
        reponse, [](const bj::object &o) { return toolkit::json::required<int>(o, "id"); });
}

// The same exchange for an envelope whose data is a single object instead of a list.
QCoro::Task<int> lireId(ClientHttp *client)
{
    const ReponseHttp reponse = co_await appelApi(client->get(QStringLiteral("/clients")));
    co_return enveloppe::lireData<int>(
        reponse, [](const bj::object &o) { return toolkit::json::required<int>(o, "id"); });
}

// Reads only the paging part, so a bad meta fails here even when data is well formed.
QCoro::Task<int> lireTotal(ClientHttp *client)
{
    const ReponseHttp reponse = co_await appelApi(client->get(QStringLiteral("/clients")));
    co_return enveloppe::meta(reponse).total;
}

// The ways an exchange can end without an answer. The last two differ in where the limit is set:
// on the client, or on the request itself.
enum class Silence { refusee, fermee, delaiConnexion, delaiReception, delaiReceptionDeLaRequete };

// Expected whatever the cause of the silence, since the user is told the same thing in each case.
const QString injoignable
    = QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet.");

} // namespace

// Qt Test runs the private slots one after another. A slot whose name ends in _data only fills a
// table; its twin without the suffix then runs once per row and builds its servers and client
// anew, so rows share no state.
class TestClientHttp : public QObject {
    Q_OBJECT
private slots:
    // Each call is awaited before the next one starts, so the recorded requests can be read by
    // position: 1 is the POST and 4 the DELETE.
    void requestsReachTheServerAsWritten()
    {
        ServeurHttpTest serveur;
        SessionFactice session;
        session.jetons = {QStringLiteral("jeton-1")};
        ClientHttp client(serveur.urlApi(), session.source(), session.expiration());
        serveur.repondre("GET", "/api/v1/clients", 200, R"({"data": []})");
        serveur.repondre("POST", "/api/v1/clients", 201, R"({"data": {"id": 4}})");
        serveur.repondre("PUT", "/api/v1/clients/4", 200, "{}");
        serveur.repondre("PATCH", "/api/v1/clients/4", 200, "{}");
        serveur.repondre("DELETE", "/api/v1/clients/4", 204);
        // The question mark belongs to the path. Unless the client escapes it, the server sees the
        // path /api/v1/a with a parameter b, and this answer is not the one given.
        serveur.repondre("GET", "/api/v1/a?b", 200, "{}");

        const ParametresRequete parametres{{"recherche", "+33 6 & é=%"}, {"page", "2"}};
        QVERIFY(attendre(client.get("/clients", parametres)).valeur);
        QVERIFY(attendre(client.post("/clients", bj::object{{"nom", "Zoë"}, {"remarque", nullptr}})).valeur);
        QVERIFY(attendre(client.put("/clients/4", bj::object{{"nom", "Zoé"}})).valeur);
        QVERIFY(attendre(client.patch("/clients/4", bj::object{})).valeur);
        QVERIFY(attendre(client.supprimer("/clients/4")).valeur);
        QVERIFY(attendre(client.get("/a?b")).valeur);

        const auto requetes = serveur.requetes();
        QCOMPARE(requetes.size(), 6);
        const auto &get = requetes.at(0);
        QCOMPARE(get.parametres,
            (QList<std::pair<QString, QString>>{{"recherche", "+33 6 & é=%"}, {"page", "2"}}));
        // Compared raw, because decoding would hide a wrong escape: a bare plus can be read back
        // as a space, hence %2B. The letter é goes as its two UTF-8 bytes, C3 and A9, and the
        // final ampersand shows that page comes second, as given.
        QVERIFY(get.requeteBrute.startsWith("recherche=%2B33%206%20%26%20%C3%A9%3D%25&"));
        QVERIFY(!get.aEntete("Content-Type"));
        QCOMPARE(requetes.at(1).methode, QByteArray("POST"));
        QCOMPARE(requetes.at(1).entete("Content-Type"), QByteArray("application/json"));
        // The null member must arrive as null and not be left out.
        QCOMPARE_JSON(requetes.at(1).json, R"({"nom": "Zoë", "remarque": null})");
        QCOMPARE_JSON(requetes.at(2).json, R"({"nom": "Zoé"})");
        QCOMPARE(requetes.at(3).methode, QByteArray("PATCH"));
        QCOMPARE(requetes.at(4).methode, QByteArray("DELETE"));
        QVERIFY(requetes.at(4).corps.isEmpty());
        QVERIFY(requetes.at(5).parametres.isEmpty());
        for (const auto &requete : requetes) {
            QCOMPARE(requete.entete("Accept"), QByteArray("application/json"));
            QCOMPARE(requete.entete("Authorization"), QByteArray("Bearer jeton-1"));
        }
    }

    // Objects and lists are parsed, so serialising them again drops the spaces: "[1, 2]" becomes
    // "[1,2]". Other bodies are kept as a string, which explains the inner quotes around 42, and
    // an absent body reads as null.
    void answersAreDecoded_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QByteArray>("attendu"); // serialised JSON of ReponseHttp::corps
        QTest::newRow("object") << 200 << QByteArray(R"({"data": {"id": 1}})")
                                << QByteArray(R"({"data":{"id":1}})");
        QTest::newRow("list") << 201 << QByteArray("[1, 2]") << QByteArray("[1,2]");
        QTest::newRow("not JSON stays text")
            << 200 << QByteArray("<p>ok</p>") << QByteArray(R"("<p>ok</p>")");
        QTest::newRow("JSON scalar stays text") << 200 << QByteArray("42") << QByteArray(R"("42")");
        QTest::newRow("no body") << 204 << QByteArray() << QByteArray("null");
        QTest::newRow("last success status") << 299 << QByteArray("{}") << QByteArray("{}");
    }
    void answersAreDecoded()
    {
        QFETCH(int, statut);
        QFETCH(QByteArray, corps);
        QFETCH(QByteArray, attendu);
        ServeurHttpTest serveur;
        // Neither a token source nor an expiry handler is needed for a client to work.
        ClientHttp client(serveur.urlApi());
        serveur.repondre("GET", "/api/v1/x", statut, corps);
        const auto resultat = attendre(client.get("/x"));
        QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        QCOMPARE(resultat.valeur->statut, statut);
        QCOMPARE(toolkit::json::serialize(resultat.valeur->corps), attendu);
    }

    // Each row gives a status and a body, then what the exception must hold: the message shown to
    // the user, the code if there is one, and one message per field.
    void errorAnswersBecomeApiException_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<Champs>("erreurs");

        // Only the first message of a field is kept, and a field with an empty list gives no
        // entry.
        QTest::newRow("422 field messages")
            << 422
            << QByteArray(
                   R"({"message": "Certains champs sont invalides.", "errors": {"email": ["Déjà pris.", "Trop long."], "nom": []}})")
            << "Certains champs sont invalides." << std::optional<QString>()
            << Champs{{"email", "Déjà pris."}};
        // The order of the body is kept, not the alphabetical one: zeta stays ahead of alpha. A
        // value that is not a list is dropped, while the number 18 inside a list becomes the text
        // "18". Without a message in the body, the general text with the status is used.
        QTest::newRow("422 fields in the body's order")
            << 422
            << QByteArray(
                   R"({"errors": {"zeta": ["z"], "alpha": ["a"], "tel": "pas une liste", "age": [18], "vide": []}})")
            << "Une erreur est survenue (code 422). Réessayez." << std::optional<QString>()
            << Champs{{"zeta", "z"}, {"alpha", "a"}, {"age", "18"}};
        // For this status the body's message gives way to the fixed text, but its code and field
        // messages are still read.
        QTest::newRow("429 fixed message, code kept")
            << 429
            << QByteArray(
                   R"({"message": "Slow down", "error": "trop_de_tentatives", "errors": {"email": ["x"]}})")
            << "Trop de tentatives. Patientez une minute avant de réessayer."
            << std::optional<QString>("trop_de_tentatives") << Champs{{"email", "x"}};
        QTest::newRow("429 without body")
            << 429 << QByteArray() << "Trop de tentatives. Patientez une minute avant de réessayer."
            << std::optional<QString>() << Champs{};
        QTest::newRow("500 not JSON")
            << 500 << QByteArray("<html><body>Bad gateway</body></html>")
            << "Une erreur est survenue (code 500). Réessayez." << std::optional<QString>() << Champs{};
        // Numbers are not taken for text here: the message falls back to the general one and the
        // code is absent.
        QTest::newRow("numeric message and error")
            << 400 << QByteArray(R"({"message": 42, "error": 7})")
            << "Une erreur est survenue (code 400). Réessayez." << std::optional<QString>() << Champs{};
        QTest::newRow("text code") << 409
                                   << QByteArray(R"({"message": "Créneau pris.", "error": "indisponible"})")
                                   << "Créneau pris." << std::optional<QString>("indisponible") << Champs{};
        // The message sits inside a list, where it is not looked for.
        QTest::newRow("body is a list")
            << 409 << QByteArray(R"([{"message": "non"}])")
            << "Une erreur est survenue (code 409). Réessayez." << std::optional<QString>() << Champs{};
        // With no token stored there is no session to end, so this 401 is an ordinary error with
        // its own message, as on a refused sign-in.
        QTest::newRow("401 without token")
            << 401 << QByteArray(R"({"message": "Identifiants incorrects."})") << "Identifiants incorrects."
            << std::optional<QString>() << Champs{};
        QTest::newRow("redirect of a write")
            << 302 << QByteArray() << "Une erreur est survenue (code 302). Réessayez."
            << std::optional<QString>() << Champs{};
    }
    void errorAnswersBecomeApiException()
    {
        QFETCH(int, statut);
        QFETCH(QByteArray, corps);
        QFETCH(QString, message);
        QFETCH(std::optional<QString>, code);
        QFETCH(Champs, erreurs);
        ServeurHttpTest serveur;
        SessionFactice session;
        ClientHttp client(serveur.urlApi(), session.source(), session.expiration());
        ServeurHttpTest::Reponse reponse{.statut = statut, .corps = corps};
        // The redirect needs a target, so that a client that followed it would have somewhere to
        // go.
        if (statut == 302)
            reponse.entetes = {{"Location", "/api/v1/ailleurs"}};
        serveur.repondre("POST", "/api/v1/x", reponse);

        // The client alone reports an ErreurHttp; appelApi is what turns it into the ApiException
        // checked below.
        const auto resultat = attendre(appelApi(client.post("/x", bj::object{{"a", 1}})));
        const auto e = resultat.erreur<ApiException>();
        QVERIFY2(e, qPrintable(resultat.description()));
        QCOMPARE(e->statut(), std::optional<int>(statut));
        QCOMPARE(e->message(), message);
        QCOMPARE(e->code(), code);
        QCOMPARE(e->erreurs(), erreurs);
        // A single request shows that the 302 was not followed and that no error status leads to
        // another try. The session holds no token, so even the 401 row leaves expirations at 0.
        QCOMPARE(serveur.requetes().size(), 1);
        QCOMPARE(session.expirations, 0);
    }

    // The text form writes null for an absent status or code, and what() gives the same text in
    // UTF-8.
    void textForm()
    {
        QCOMPARE(
            ApiException("Non.", 422, std::nullopt, {{"nom", "x"}}).texte(), "ApiException(422, null): Non.");
        QCOMPARE(
            QString::fromUtf8(ApiException("Lent.", 429, "trop").what()), "ApiException(429, trop): Lent.");
        // With no answer there is no body to read: the status stays absent and asking for a
        // field's message gives nothing.
        const ApiException sansReponse
            = ApiException::depuisHttp(ErreurHttp::sansReponse(ErreurHttp::Cause::injoignable));
        QCOMPARE(sansReponse.texte(), "ApiException(null, null): " + injoignable);
        QCOMPARE(sansReponse.erreur("nom"), std::nullopt);
    }

    // The enumerations travel as int, a type the test tables already know, and are cast back in
    // the test.
    void noAnswerIsOneMessageWithoutStatus_data()
    {
        QTest::addColumn<int>("silence");
        QTest::addColumn<int>("cause");
        QTest::newRow("refused") << int(Silence::refusee) << int(ErreurHttp::Cause::injoignable);
        QTest::newRow("closed without answer") << int(Silence::fermee) << int(ErreurHttp::Cause::injoignable);
        QTest::newRow("connect time-out")
            << int(Silence::delaiConnexion) << int(ErreurHttp::Cause::delaiConnexion);
        QTest::newRow("receive time-out")
            << int(Silence::delaiReception) << int(ErreurHttp::Cause::delaiReception);
        QTest::newRow("request's own receive time-out")
            << int(Silence::delaiReceptionDeLaRequete) << int(ErreurHttp::Cause::delaiReception);
    }
    void noAnswerIsOneMessageWithoutStatus()
    {
        QFETCH(int, silence);
        QFETCH(int, cause);
        // All three peers exist for each row; the switch decides which one the client meets and
        // which limit is short.
        ServeurHttpTest serveur;
        ServeurMuet muet;
        PortRefuse refuse;
        QUrl base = serveur.urlApi();
        // The time-out that must not fire is far beyond the wait, so a mix-up shows as a hang.
        DelaisHttp delais{.connexion = 60s, .reception = 60s};
        RequeteHttp requete{.chemin = "/x"};
        switch (Silence(silence)) {
        case Silence::refusee:
            base = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(refuse.port()));
            break;
        case Silence::fermee:
            serveur.repondre("GET", "/api/v1/x", {.fermer = true});
            break;
        case Silence::delaiConnexion:
            // The scheme matters: the TCP connection is accepted at once, and only the TLS
            // handshake, which counts as connecting, never ends.
            base = QUrl(QStringLiteral("https://127.0.0.1:%1/api/v1").arg(muet.serverPort()));
            delais.connexion = 100ms;
            break;
        case Silence::delaiReception:
            serveur.repondre("GET", "/api/v1/x", {.silence = true});
            delais.reception = 100ms;
            break;
        case Silence::delaiReceptionDeLaRequete:
            serveur.repondre("GET", "/api/v1/x", {.silence = true});
            // The client's own receive limit stays at 60 s, so the failure can only come from the
            // limit carried by the request.
            requete.delaiReception = 100ms;
            break;
        }
        ClientHttp client(base, {}, {}, delais);

        // The wait of 5 s lies between the short limit of 100 ms and the long ones of 60 s.
        const auto resultat = attendre(client.envoyer(requete), 5s);
        const auto erreur = resultat.erreur<ErreurHttp>();
        QVERIFY2(erreur, qPrintable(resultat.description()));
        QCOMPARE(int(erreur->cause()), cause);
        // A failure without an answer carries no response, which is how it differs from an error
        // status.
        QVERIFY(!erreur->reponse());

        // The cause is still told apart in ErreurHttp; the conversion brings all of them down to
        // one message.
        const ApiException e = ApiException::depuisHttp(*erreur);
        QCOMPARE(e.message(), injoignable);
        QCOMPARE(e.statut(), std::nullopt);
        QCOMPARE(e.code(), std::nullopt);
        QVERIFY(e.erreurs().isEmpty());
    }

    // Qt sends a request again when a kept-alive connection closes before any answer. A write
    // that the server may have acted on must reach it once; the caller sees the failure.
    void writesAreSentOnceWhenTheConnectionDrops_data()
    {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<bool>("avecCorps");
        QTest::newRow("POST with a body") << QByteArray("POST") << true;
        QTest::newRow("POST without a body") << QByteArray("POST") << false;
        // HTTP counts PUT and DELETE as repeatable, yet they are held to the same rule as POST
        // here: sent once.
        QTest::newRow("PUT") << QByteArray("PUT") << true;
        QTest::newRow("PATCH") << QByteArray("PATCH") << true;
        QTest::newRow("DELETE") << QByteArray("DELETE") << false;
    }
    void writesAreSentOnceWhenTheConnectionDrops()
    {
        QFETCH(QByteArray, methode);
        QFETCH(bool, avecCorps);
        ServeurHttpTest serveur;
        serveur.repondre("GET", "/api/v1/x", 200, R"({"data": 1})");
        // Same path as the GET above but another method, so the GET is answered normally and only
        // the write meets the closing.
        serveur.repondre(methode, "/api/v1/x", {.fermer = true});
        ClientHttp client(serveur.urlApi());

        // The GET leaves its connection open for the write that follows.
        QVERIFY(attendre(client.get(QStringLiteral("/x")), 5s).valeur);
        RequeteHttp ecriture{.methode = methode, .chemin = QStringLiteral("/x")};
        if (avecCorps)
            ecriture.corps = bj::value{{"nom", "Zoë"}};
        const auto resultat = attendre(client.envoyer(ecriture), 5s);

        const auto erreur = resultat.erreur<ErreurHttp>();
        QVERIFY2(erreur, qPrintable(resultat.description()));
        QCOMPARE(ApiException::depuisHttp(*erreur).message(), injoignable);
        // Anything sent again would arrive by now.
        QTest::qWait(100);
        // The GET and one write make 2; a write sent again would make 3. The last request is then
        // the write itself, which arrived whole before the connection closed.
        QCOMPARE(serveur.requetes().size(), 2);
        const auto &recue = serveur.requetes().last();
        QCOMPARE(recue.methode, methode);
        if (avecCorps)
            QCOMPARE_JSON(*recue.json, R"({"nom": "Zoë"})");
        else
            QVERIFY(recue.corps.isEmpty());
    }

    // A read may go again on a fresh connection: nothing is lost by asking twice.
    void readsMayBeSentAgainWhenTheConnectionDrops()
    {
        ServeurHttpTest serveur;
        serveur.repondre("GET", "/api/v1/x", 200, R"({"data": 1})");
        // The two answers for this path are used in turn: the first closes the connection, the
        // second succeeds. The read can therefore only succeed if the request was sent twice.
        serveur.repondre("GET", "/api/v1/y", {.fermer = true});
        serveur.repondre("GET", "/api/v1/y", 200, R"({"data": 2})");
        ClientHttp client(serveur.urlApi());
        // Leaves an open connection behind, which the next read takes up; the repeat described
        // above concerns only such a reused connection.
        QVERIFY(attendre(client.get(QStringLiteral("/x")), 5s).valeur);
        const auto resultat = attendre(client.get(QStringLiteral("/y")), 5s);
        QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        QCOMPARE(resultat.valeur->statut, 200);
    }

    void receiveTimeOutCountsSilenceNotTheWholeAnswer()
    {
        ServeurHttpTest serveur;
        // Ten pieces 30 ms apart: 300 ms in all, never 150 ms of silence.
        serveur.repondre("GET", "/api/v1/long",
            {.corps = R"({"data": "0123456789abcdefghij"})", .morceaux = 10, .intervalle = 30ms});
        // The limit is five intervals long but only about half of the whole transfer. It passes if
        // each piece starts the count again, and fails if the count runs from the request to the
        // end.
        ClientHttp client(serveur.urlApi(), {}, {}, DelaisHttp{.connexion = 150ms, .reception = 150ms});
        const auto resultat = attendre(client.get("/long"));
        QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        QCOMPARE(toolkit::json::serialize(resultat.valeur->corps),
            QByteArray(R"({"data":"0123456789abcdefghij"})"));
    }

    void connectTimeOutLeavesOutTheWaitForAFreeConnection()
    {
        ServeurHttpTest serveur;
        // More requests than the connections the manager opens per host: the last ones wait for a
        // connection longer than the connect time-out, which must not count that wait.
        serveur.repondre("GET", "/api/v1/lent", {.corps = R"({"data": 1})", .delai = 250ms});
        ClientHttp client(serveur.urlApi(), {}, {}, DelaisHttp{.connexion = 150ms, .reception = 5s});
        std::vector<QCoro::Task<ReponseHttp>> taches;
        // A QCoro task starts when it is created, so all eight requests are under way before the
        // first one is awaited.
        for (int i = 0; i < 8; ++i)
            taches.push_back(client.get("/lent"));
        for (auto &tache : taches) {
            const auto resultat = attendre(std::move(tache), 5s);
            QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        }
        // With six connections per host, two requests wait about 250 ms for their turn, longer
        // than the limit of 150 ms, and must still arrive.
        QCOMPARE(serveur.requetes().size(), 8);
    }

    // Reads the limits from a client built without any; no request is made.
    void defaultTimeOuts()
    {
        const ClientHttp client(QUrl("https://api.exemple.fr/api/v1"));
        QCOMPARE(client.delais().connexion, 10s);
        QCOMPARE(client.delais().reception, 20s);
    }

    // Two servers on the same machine differ by port, which is enough to make them two origins.
    void tokenOnlyForTheApiOrigin()
    {
        ServeurHttpTest api;
        ServeurHttpTest ailleurs;
        SessionFactice session;
        session.jetons = {QStringLiteral("secret")};
        ClientHttp client(api.urlApi(), session.source(), session.expiration());
        QTemporaryDir dossier;

        // A redirect inside the API keeps the token; one to another origin loses it.
        api.repondre("GET", "/api/v1/interne", {.statut = 302, .entetes = {{"Location", "/api/v1/cible"}}});
        api.repondre("GET", "/api/v1/cible", 200, "{}");
        QUrl dehors = ailleurs.url();
        dehors.setPath("/archive.zip");
        // The client asks the API for this path with its token, and must then leave the token out
        // when it follows the answer to the other server.
        api.repondre(
            "GET", "/api/v1/externe", {.statut = 307, .entetes = {{"Location", dehors.toEncoded()}}});
        ailleurs.repondre("GET", "/archive.zip", 200, "zip");
        // Same host name and port spelled otherwise is another origin.
        QUrl autreNom = api.url();
        autreNom.setHost("localhost");
        autreNom.setPath("/fichier");
        // Both spellings lead to the same server, so the request does arrive there and its headers
        // can be looked at.
        api.repondre("GET", "/fichier", 200, "x");

        QVERIFY(attendre(client.get("/interne")).valeur);
        QVERIFY(attendre(client.get("/externe")).valeur);
        QVERIFY(attendre(client.telecharger(dehors, dossier.filePath("a.zip"))).valeur);
        const auto local = attendre(client.telecharger(autreNom, dossier.filePath("b")));
        QVERIFY2(local.valeur, qPrintable(local.description()));

        // Shows that the token was really in use; otherwise its absence from the other requests
        // would prove nothing.
        QCOMPARE(api.requetes("GET", "/api/v1/cible").value(0).entete("Authorization"),
            QByteArray("Bearer secret"));
        // One request came through the redirect and one was the direct download.
        QCOMPARE(ailleurs.requetes().size(), 2);
        // Makes sure that the loop below has a request to check on this side too.
        QCOMPARE(api.requetes("GET", "/fichier").size(), 1);
        for (const auto &requete : ailleurs.requetes() + api.requetes("GET", "/fichier"))
            QVERIFY(!requete.aEntete("Authorization"));
    }

    // A session's client sends nothing once closed, not even a request that was waiting for its
    // token when the session ended; the run's client and the next session's go on.
    void aClosedSessionSendsNothing()
    {
        ServeurHttpTest api;
        api.repondre("GET", "/api/v1/clients", 200, R"({"data": []})");
        // Counts the reads of the token, which tells a request refused at the start from one
        // stopped while it waited for its token.
        int lectures = 0;
        const auto base = std::make_shared<ClientHttp>(
            api.urlApi(), [&lectures]() -> QCoro::Task<std::optional<QString>> {
                ++lectures;
                co_await QCoro::sleepFor(50ms); // the key store answers a little later
                co_return QStringLiteral("secret");
            });
        // The session's client takes its address and its token source from the base client, but is
        // closed on its own.
        const auto session = ClientHttp::pourSession(base);
        QCOMPARE(session->urlBase(), base->urlBase());

        // The task runs up to its first wait as soon as it is created: the token has been asked
        // for, hence a count of 1, but nothing can leave before 50 ms have passed.
        auto enAttente = session->get(QStringLiteral("/clients"));
        QCOMPARE(lectures, 1);
        // Falls within those 50 ms, so the token arrives when the session is already closed.
        session->fermer();
        const auto attendue = attendre(std::move(enAttente));
        QVERIFY2(attendue.erreur<toolkit::ProviderDisposed>(), qPrintable(attendue.description()));
        QVERIFY(attendre(session->get(QStringLiteral("/clients"))).erreur<toolkit::ProviderDisposed>());
        // Still 1: the second request was turned down before it asked for the token.
        QCOMPARE(lectures, 1);
        QVERIFY(api.requetes().isEmpty());

        // Closing the session did not close the client it came from, which can also open the next
        // session.
        QVERIFY(attendre(base->get(QStringLiteral("/clients"))).valeur);
        const auto suivante = ClientHttp::pourSession(base);
        QVERIFY(attendre(suivante->get(QStringLiteral("/clients"))).valeur);
        QCOMPARE(api.requetes().size(), 2);
        QCOMPARE(api.requetes().last().entete("Authorization"), QByteArray("Bearer secret"));
    }

    // More reads of a session held at the server than the network layer opens connections to one
    // host: closing the session cuts the held ones and drops the queued ones, whose callers learn
    // at once that the session is over, and the sign-out reaches the server while the reads are
    // still held.
    void closingASessionFreesItsConnectionsForTheSignOut()
    {
        ServeurHttpTest api;
        // These reads are never answered, so each holds its connection until the client lets it
        // go.
        api.repondre("GET", "/api/v1/lent", {.silence = true});
        api.repondre("POST", "/api/v1/auth/deconnexion", 204);
        const auto base = std::make_shared<ClientHttp>(api.urlApi(),
            []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("secret"); });
        const auto session = ClientHttp::pourSession(base);
        std::vector<QCoro::Task<ReponseHttp>> lectures;
        for (int i = 0; i < 8; ++i)
            lectures.push_back(session->get(QStringLiteral("/lent")));
        // Six arrive and two stay queued in the client. Reaching this point first makes sure that
        // all the connections are taken when the session closes.
        QVERIFY(api.attendreRequetes(6));
        QTest::qWait(50); // a seventh connection would open by now
        QCOMPARE(api.requetes().size(), 6);

        session->fermer();
        // Sent through the base client, since the session's own accepts nothing more. The limit of
        // 5 s makes the test fail if the sign-out stays behind the held reads.
        const auto sortie = attendre(base->post(QStringLiteral("/auth/deconnexion")), 5s);
        QVERIFY2(sortie.valeur, qPrintable(sortie.description()));
        // Six reads and the sign-out: the two queued reads did not take the freed connections.
        QCOMPARE(api.requetes().size(), 7);
        QCOMPARE(api.derniere().chemin, QStringLiteral("/api/v1/auth/deconnexion"));
        QCOMPARE(api.derniere().entete("Authorization"), QByteArray("Bearer secret"));
        // The callers of the cut reads and those of the queued ones get the same error.
        for (auto &lecture : lectures) {
            const auto resultat = attendre(std::move(lecture), 5s);
            QVERIFY2(resultat.erreur<toolkit::ProviderDisposed>(), qPrintable(resultat.description()));
        }
        // Counted again after each read has ended, in case a queued one left later than the
        // sign-out.
        QCOMPARE(api.requetes("GET", "/api/v1/lent").size(), 6);
    }

    // A write that never gets its answer: the end of the client waits for it no longer than its
    // limit (made short here), and an end asked again meanwhile with a far longer limit does not
    // start the wait anew; then the write is cut and its caller learns the session ended.
    void anEndingClientWaitsForAWriteNoLongerThanItsLimit()
    {
        ServeurHttpTest api;
        api.repondre("PATCH", "/api/v1/clients/3", {.silence = true});
        const auto session = ClientHttp::pourSession(std::make_shared<ClientHttp>(api.urlApi()));
        auto ecriture
            = session->patch(QStringLiteral("/clients/3"), bj::object{{"remarques", "Peau sensible"}});
        // The write must have reached the server before the end is asked, otherwise the test would
        // only show a queued request being dropped.
        QVERIFY(api.attendreRequetes(1));
        QCOMPARE(session->ecrituresEnCours(), 1);

        // Both calls start at once, without being awaited, so the second finds the first already
        // waiting.
        auto premiere = session->terminer(300ms);
        auto seconde = session->terminer(1h);
        // Awaited first on purpose: if the second call had begun a wait of its own, it would last
        // an hour and go past these 60 s.
        const auto finSeconde = attendre(std::move(seconde), 60s);
        QVERIFY2(finSeconde.valeur, qPrintable(finSeconde.description()));
        // The value is false because the limit ran out with the write still unanswered; both
        // callers are told the same.
        QVERIFY(!*finSeconde.valeur);
        const auto finPremiere = attendre(std::move(premiere), 60s);
        QVERIFY2(finPremiere.valeur, qPrintable(finPremiere.description()));
        QVERIFY(!*finPremiere.valeur);
        QVERIFY(session->ferme());
        const auto resultat = attendre(std::move(ecriture), 5s);
        QVERIFY2(resultat.erreur<toolkit::ProviderDisposed>(), qPrintable(resultat.description()));
        // The write leaves the count also when it is cut, and one request in all shows that it was
        // not sent again.
        QCOMPARE(session->ecrituresEnCours(), 0);
        QCOMPARE(api.requetes().size(), 1);
    }

    // A request handed to the network layer before the closing but still waiting for a
    // connection never reaches the server, also once the connections it waited for are free. The
    // same road on a session that goes on shows when its queued request would have left.
    void aRequestQueuedBeforeTheClosingNeverLeaves()
    {
        ServeurHttpTest api;
        // Held long enough that, even on a slow machine, the closing comes while the seventh
        // request still waits for a connection.
        api.repondre("GET", "/api/v1/fermee", {.corps = R"({"data": 1})", .delai = 5s});
        api.repondre("GET", "/api/v1/ouverte", {.corps = R"({"data": 1})", .delai = 300ms});
        const auto base = std::make_shared<ClientHttp>(api.urlApi());
        const auto fermee = ClientHttp::pourSession(base);
        const auto ouverte = ClientHttp::pourSession(base);
        std::vector<QCoro::Task<ReponseHttp>> deFermee;
        std::vector<QCoro::Task<ReponseHttp>> dOuverte;
        // Seven is one more than the connections of a session, so each session has exactly one
        // request left waiting.
        for (int i = 0; i < 7; ++i) {
            deFermee.push_back(fermee->get(QStringLiteral("/fermee")));
            dOuverte.push_back(ouverte->get(QStringLiteral("/ouverte")));
        }
        // Twelve and not six: each session has its own six connections, so one does not hold up
        // the other.
        QVERIFY(api.attendreRequetes(12));
        fermee->fermer();

        // Awaiting these first gives the time needed: the seventh leaves once a connection is
        // free, after about 300 ms, and by then the closed session's seventh would have left too.
        for (auto &lecture : dOuverte) {
            const auto resultat = attendre(std::move(lecture), 5s);
            QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        }
        for (auto &lecture : deFermee)
            QVERIFY(attendre(std::move(lecture), 5s).erreur<toolkit::ProviderDisposed>());
        QCOMPARE(api.requetes("GET", "/api/v1/ouverte").size(), 7);
        // One fewer than above, and that difference is the request that was queued at the closing.
        QCOMPARE(api.requetes("GET", "/api/v1/fermee").size(), 6);
    }

    // The session ends only if the API itself answers 401 to a token that is still the stored one.
    // The first row meets all the conditions, and each of the others breaks one of them.
    void unauthorisedEndsTheSessionOnlyForTheStoredToken_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("jetons");
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("autreOrigine");
        QTest::addColumn<int>("expirations");
        QTest::newRow("stored token refused") << QList<std::optional<QString>>{"t1"} << 401 << false << 1;
        QTest::newRow("no token") << QList<std::optional<QString>>{std::nullopt} << 401 << false << 0;
        QTest::newRow("empty token is none") << QList<std::optional<QString>>{""} << 401 << false << 0;
        // The request leaves with "t1" and the next read gives "t2": the refused token belongs to
        // the past, and ending the session would discard a newer one.
        QTest::newRow("token replaced meanwhile")
            << QList<std::optional<QString>>{"t1", "t2"} << 401 << false << 0;
        QTest::newRow("another origin") << QList<std::optional<QString>>{"t1"} << 401 << true << 0;
        QTest::newRow("forbidden is not expiry") << QList<std::optional<QString>>{"t1"} << 403 << false << 0;
    }
    void unauthorisedEndsTheSessionOnlyForTheStoredToken()
    {
        QFETCH(QList<std::optional<QString>>, jetons);
        QFETCH(int, statut);
        QFETCH(bool, autreOrigine);
        QFETCH(int, expirations);
        ServeurHttpTest api;
        ServeurHttpTest ailleurs;
        SessionFactice session;
        session.jetons = jetons;
        ClientHttp client(api.urlApi(), session.source(), session.expiration());
        api.repondre("GET", "/api/v1/moi",
            {.statut = statut,
                .corps = R"({"message": "Non authentifié."})",
                .entetes = {{"WWW-Authenticate", "Bearer"}}});
        // The same status from the other server, so that only the origin differs between the two
        // ways.
        ailleurs.repondre("GET", "/archive.zip", statut);
        QTemporaryDir dossier;

        // Both branches must have one type, so the get is wrapped in a Task<void> that drops its
        // answer. The lambda holds the captured reference and lives until the end of the full
        // expression, so attendre has to stay within it.
        const auto resultat = autreOrigine
            ? attendre(appelApi(
                client.telecharger(ailleurs.url().resolved(QUrl("/archive.zip")), dossier.filePath("a.zip"))))
            : attendre(appelApi([&]() -> QCoro::Task<void> { co_await client.get("/moi"); }()));
        const auto e = resultat.erreur<ApiException>();
        QVERIFY2(e, qPrintable(resultat.description()));
        QCOMPARE(e->statut(), std::optional<int>(statut));
        QCOMPARE(session.expirations, expirations);
        // The caller sees the error only once the session has ended.
        QCOMPARE(session.expirationFinie, expirations > 0);
    }

    // The second column chooses the reader: "objet" for one record, "liste" for several, "meta"
    // for the total. The status is 200 in each row, so the failure comes from the shape of the
    // body alone.
    void successThatCannotBeReadIsNotAnApiError_data()
    {
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QString>("lecture");
        QTest::newRow("no body") << QByteArray() << "objet";
        QTest::newRow("body not JSON") << QByteArray("<html>") << "objet";
        QTest::newRow("body a list") << QByteArray(R"([{"id": 1}])") << "liste";
        QTest::newRow("no data") << QByteArray(R"({"message": "ok"})") << "objet";
        QTest::newRow("data a list, object wanted") << QByteArray(R"({"data": [{"id": 1}]})") << "objet";
        QTest::newRow("data an object, list wanted") << QByteArray(R"({"data": {"id": 1}})") << "liste";
        QTest::newRow("data null") << QByteArray(R"({"data": null})") << "liste";
        // One bad element makes the whole list fail; the valid one before it is not returned on
        // its own.
        QTest::newRow("element not an object") << QByteArray(R"({"data": [{"id": 1}, 2]})") << "liste";
        QTest::newRow("record missing a key") << QByteArray(R"({"data": {"nom": "x"}})") << "objet";
        QTest::newRow("meta absent") << QByteArray(R"({"data": []})") << "meta";
        QTest::newRow("meta not an object") << QByteArray(R"({"data": [], "meta": [1, 2, 3]})") << "meta";
        // The other two keys are there, so this shows that total is required by itself.
        QTest::newRow("meta total missing")
            << QByteArray(R"({"data": [], "meta": {"current_page": 1, "last_page": 1}})") << "meta";
    }
    void successThatCannotBeReadIsNotAnApiError()
    {
        QFETCH(QByteArray, corps);
        QFETCH(QString, lecture);
        ServeurHttpTest serveur;
        ClientHttp client(serveur.urlApi());
        serveur.repondre("GET", "/api/v1/clients", 200, corps);
        // The three readers return different types, but their exception has the same one, which
        // lets a single expression choose among them.
        const auto erreur = lecture == "objet" ? attendre(lireId(&client)).exception
            : lecture == "liste"               ? attendre(lireIds(&client)).exception
                                               : attendre(lireTotal(&client)).exception;
        QVERIFY(erreur);
        // Reaching the first handler, which is empty, is the success; another exception means the
        // bad body was reported as something else.
        try {
            std::rethrow_exception(erreur);
        } catch (const toolkit::json::MalformedAnswer &) {
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // The ids come as 3, 1, 2 so that any sorting would show. One registered answer serves both
    // reads.
    void envelopeReadsInOrder()
    {
        ServeurHttpTest serveur;
        ClientHttp client(serveur.urlApi());
        serveur.repondre("GET", "/api/v1/clients", 200,
            R"({"data": [{"id": 3}, {"id": 1}, {"id": 2}], "meta": {"current_page": 2, "last_page": 5, "total": 41}})");
        const auto ids = attendre(lireIds(&client));
        QVERIFY2(ids.valeur, qPrintable(ids.description()));
        QCOMPARE(*ids.valeur, (std::vector<int>{3, 1, 2}));
        const auto total = attendre(lireTotal(&client));
        QCOMPARE(total.valeur, 41);
    }

    void downloadWritesTheWholeFileOnly()
    {
        ServeurHttpTest serveur;
        ClientHttp client(serveur.urlApi());
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath("belvane-12.zip");
        const QByteArray contenu(64 * 1024, 'z');
        serveur.repondre(
            "GET", "/bundle.zip", {.corps = contenu, .entetes = {{"Content-Type", "application/zip"}}});
        serveur.repondre("GET", "/absent.zip", 404, "not found");
        // The pieces come 400 ms apart. The download that uses this answer allows 100 ms of
        // silence, so it is cut between two pieces, when the file is begun but not complete.
        serveur.repondre("GET", "/coupe.zip", {.corps = contenu, .morceaux = 4, .intervalle = 400ms});
        const auto adresse = [&](const char *fichier) { return serveur.url().resolved(QUrl(fichier)); };

        QList<std::pair<qint64, qint64>> progression;
        const auto ok
            = attendre(client.telecharger(adresse("/bundle.zip"), chemin, [&](qint64 recus, qint64 total) {
                  progression.append({recus, total});
              }));
        QVERIFY2(ok.valeur, qPrintable(ok.description()));
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), contenu);
        // Closed so that the same object can open the file again after the failed downloads.
        fichier.close();
        QVERIFY(!progression.isEmpty());
        // The last report must give the full size on both sides, 65536 of 65536, so that a
        // progress display ends complete.
        QCOMPARE(progression.last(), (std::pair<qint64, qint64>(contenu.size(), contenu.size())));

        // A refused download and one cut by the time-out leave the earlier file as it was.
        const auto absent = attendre(client.telecharger(adresse("/absent.zip"), chemin));
        // value() throws if the failure is of another kind, so the test cannot pass on a different
        // error.
        QCOMPARE(absent.erreur<ErreurHttp>().value().statut(), 404);
        const auto coupe = attendre(client.telecharger(adresse("/coupe.zip"), chemin, {}, 100ms));
        QCOMPARE(coupe.erreur<ErreurHttp>().value().cause(), ErreurHttp::Cause::delaiReception);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), contenu);
        // Only the good file is in the folder: neither failure left a partial file beside it.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{"belvane-12.zip"});

        // Plain http goes nowhere but to loopback.
        const auto http = attendre(client.telecharger(QUrl("http://exemple.fr/bundle.zip"), chemin));
        // An argument error and not an ErreurHttp: it is the address that is refused, which
        // differs from a server that cannot be reached.
        QVERIFY(http.erreur<std::invalid_argument>());
    }
};

// Creates an application without a graphical part, enough for the event loop that sockets and
// timers need. The moc file included below must come after the class, because its Q_OBJECT
// declaration is in this source and not in a header.
QTEST_GUILESS_MAIN(TestClientHttp)
#include "tst_client_http.moc"
