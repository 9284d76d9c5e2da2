// Smoke tests of the stand-in back end: the real executable on ports chosen at run time, spoken to
// over real sockets.

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>

#include "support/standin_test.h"
#include "toolkit/realtime/pusher_client.h"

#include <utility>

using namespace std::chrono_literals;
using toolkit::realtime::PusherClient;
using toolkit::realtime::PusherError;

namespace {

// What appeler gives back. A call that ends without an HTTP answer has no status attribute, so
// statut is 0 and corps is empty. The status checks of the tests then fail on 0 against the
// expected code, with no separate path for network errors.
struct Reponse {
    int statut = 0;
    QJsonObject corps;
};

// Text that isn't valid JSON, or whose top level is an array, comes out as an empty object.
// Lookups on it give undefined values, so a bad body shows up as a failed comparison in the test,
// not as a crash.
QJsonObject lireJson(const QByteArray &texte)
{
    return QJsonDocument::fromJson(texte).object();
}

} // namespace

class TstStandin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void connexionPuisMoi();
    void refus_data();
    void refus();
    void tropDeTentatives();
    void listeClientsPagineeEtRecherche();
    void requetesEnchainees();
    void reservationDansUneFermeture();
    void abonnementTempsReel();
    void refusTempsReelAuxCodesDuProtocole_data();
    void refusTempsReelAuxCodesDuProtocole();
    void pongManquantFermeEn4201();
    void applicationPasserelleAbsente();
    void bilanDUneCampagneSurDeuxCanaux();
    void chiffreAffairesParPraticienHorsForfaits();
    void telephoneRefuse_data();
    void telephoneRefuse();

private:
    Reponse appeler(const QByteArray &methode, const QString &chemin, const QJsonObject &corps = {},
        const QByteArray &jeton = {});
    QByteArray connecter(const QString &email, const QString &motDePasse);
    QJsonObject attendreMessage(QWebSocket &socket, QSignalSpy &messages);

    // The process shared by the tests. pongManquantFermeEn4201 starts a second one of its own
    // because it needs another option.
    StandInTest m_standin;
    quint16 m_port = 0;
    quint16 m_portTempsReel = 0;
    QNetworkAccessManager m_reseau;
    // Tokens of the two sessions opened in initTestCase and used to the end. A test that signs out
    // must do so with a token of its own, as connexionPuisMoi does, or the later calls would get
    // 401.
    QByteArray m_admin;
    QByteArray m_praticien;
};

void TstStandin::initTestCase()
{
    // It says "belvane-standin: http=<port> ws=<port>" once both of its servers listen.
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_port = quint16(m_standin.url().port());
    m_portTempsReel = quint16(m_standin.portWs());
    QVERIFY(m_port != 0 && m_portTempsReel != 0);

    m_admin = connecter("admin@belvane.test", "belvane-admin");
    m_praticien = connecter("praticien@belvane.test", "belvane-praticien");
    // connecter returns an empty token when the sign-in is refused, and appeler would then leave
    // out the Authorization header. Checked here, this is not mistaken later for a test's own 401.
    QVERIFY(!m_admin.isEmpty() && !m_praticien.isEmpty());
}

void TstStandin::cleanupTestCase()
{
    m_standin.arreter();
}

// Makes an asynchronous request look like a plain call: it sends, runs the event loop until the
// reply has finished or ten seconds have passed, then copies status and body. The path must come
// already percent-encoded, query included. An empty jeton means a call without a session.
Reponse TstStandin::appeler(
    const QByteArray &methode, const QString &chemin, const QJsonObject &corps, const QByteArray &jeton)
{
    // The port is filled in first and the path last, which matters. A path such as
    // "/clients?recherche=%2B33" holds "%2", which a later arg() would take for a place marker and
    // overwrite.
    QNetworkRequest requete(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1%2").arg(m_port).arg(chemin)));
    requete.setRawHeader("Accept", "application/json");
    requete.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!jeton.isEmpty())
        requete.setRawHeader("Authorization", "Bearer " + jeton);
    // An empty object sends no body at all, not "{}". A test can't send an empty JSON object
    // through this helper.
    const QByteArray octets
        = corps.isEmpty() ? QByteArray() : QJsonDocument(corps).toJson(QJsonDocument::Compact);
    // The verb goes through as given, so one function serves GET, POST, PATCH and DELETE,
    // including a DELETE with a body, as the account deletion rows need.
    QNetworkReply *reponse = m_reseau.sendCustomRequest(requete, methode, octets);
    // The spy is connected before the event loop runs again, so the signal can't slip by. A reply
    // that has already finished won't emit it a second time, and waiting for it would cost the
    // full ten seconds, hence the test first.
    QSignalSpy fini(reponse, &QNetworkReply::finished);
    if (!reponse->isFinished())
        fini.wait(10000);
    Reponse resultat{
        reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), lireJson(reponse->readAll())};
    // Status and body are already copied. The reply itself is deleted when control is back in the
    // event loop.
    reponse->deleteLater();
    return resultat;
}

// Signs in and returns the token as the bytes the Authorization header takes. A refusal has no
// token in its body, so the result is empty.
QByteArray TstStandin::connecter(const QString &email, const QString &motDePasse)
{
    const Reponse reponse = appeler(
        "POST", "/auth/connexion", {{"email", email}, {"password", motDePasse}, {"appareil", "macOS"}});
    return reponse.corps.value("token").toString().toUtf8();
}

// Follows one session from sign-in to sign-out. It opens a third session because the sign-out at
// the end would otherwise close the one held in m_admin.
void TstStandin::connexionPuisMoi()
{
    const Reponse connexion = appeler("POST", "/auth/connexion",
        {{"email", "admin@belvane.test"}, {"password", "belvane-admin"}, {"appareil", "macOS"}});
    QCOMPARE(connexion.statut, 200);
    const QByteArray jeton = connexion.corps.value("token").toString().toUtf8();
    QVERIFY(!jeton.isEmpty());
    QVERIFY(jeton != m_admin); // a new token at each sign-in
    QCOMPARE(
        connexion.corps.value("utilisateur").toObject().value("role").toString(), QStringLiteral("admin"));

    // The two answers have different shapes: the sign-in puts "token" and "utilisateur" at the top
    // level, while this one wraps the user in "data".
    const Reponse moi = appeler("GET", "/auth/moi", {}, jeton);
    QCOMPARE(moi.statut, 200);
    const QJsonObject utilisateur = moi.corps.value("data").toObject();
    QCOMPARE(utilisateur.value("email").toString(), QStringLiteral("admin@belvane.test"));
    QCOMPARE(utilisateur.value("role_libelle").toString(), QStringLiteral("Administrateur"));
    QCOMPARE(utilisateur.value("institut").toObject().value("nom").toString(),
        QStringLiteral("Institut Les Tilleuls"));
    // isDouble is Qt's test for a JSON number. An id sent as the string "1" would fail here.
    QVERIFY(utilisateur.value("institut").toObject().value("id").isDouble());

    // The same token is tried again after the sign-out: 401 shows that the server has dropped it,
    // not just answered politely.
    QCOMPARE(appeler("POST", "/auth/deconnexion", {}, jeton).statut, 200);
    QCOMPARE(appeler("GET", "/auth/moi", {}, jeton).statut, 401);
    QCOMPARE(appeler("GET", "/auth/moi", {}, m_admin).statut, 200); // other sessions go on
}

// Each row is one call that must be refused. "qui" is a role name, or else the text to send as the
// token, with an empty text for no token. An empty "champ" skips the check of the field errors,
// and an empty "code" expects an answer without an error code.
void TstStandin::refus_data()
{
    QTest::addColumn<QByteArray>("methode");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("qui");
    QTest::addColumn<QJsonObject>("corps");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("code");

    QTest::newRow("sans jeton") << QByteArray("GET") << "/auth/moi"
                                << "" << QJsonObject() << 401 << ""
                                << "";
    // "faux" is not a role name, so refus sends it as the bearer token itself.
    QTest::newRow("jeton inconnu") << QByteArray("GET") << "/rendez-vous/creneaux"
                                   << "faux" << QJsonObject() << 401 << ""
                                   << "";
    QTest::newRow("personnel pour un praticien") << QByteArray("GET") << "/personnel"
                                                 << "praticien" << QJsonObject() << 403 << ""
                                                 << "";
    QTest::newRow("chiffre d'affaires pour un praticien")
        << QByteArray("GET") << "/chiffre-affaires?du=2025-01-01&au=2025-01-31"
        << "praticien" << QJsonObject() << 403 << ""
        << "";
    QTest::newRow("mauvais mot de passe")
        << QByteArray("POST") << "/auth/connexion"
        << "" << QJsonObject{{"email", "praticien@belvane.test"}, {"password", "non"}, {"appareil", "macOS"}}
        << 422 << "email"
        << "";
    // This refusal is a 403 with a code, where a wrong password gives a 422 on "email". A client
    // can so tell an account that is not yet active from a mistyped password.
    QTest::newRow("compte en attente d'activation")
        << QByteArray("POST") << "/auth/connexion"
        << ""
        << QJsonObject{{"email", "attente@belvane.test"}, {"password", "belvane-attente"},
               {"appareil", "macOS"}}
        << 403 << ""
        << "compte_inactif";
    // A wrong password when deleting an account must not end the session: 422, never 401.
    QTest::newRow("suppression, mauvais mot de passe")
        << QByteArray("DELETE") << "/auth/compte"
        << "praticien" << QJsonObject{{"password", "pas le bon"}} << 422 << "password"
        << "";
    // The password is the one initTestCase signs in with, so the refusal comes from the rule on
    // the last admin and not from the password check. Were the deletion accepted, the admin's
    // session would be lost to the later tests.
    QTest::newRow("suppression du dernier admin")
        << QByteArray("DELETE") << "/auth/compte"
        << "admin" << QJsonObject{{"password", "belvane-admin"}} << 409 << ""
        << "dernier_admin";
    // The two passwords agree, so that the institute code is the field expected to be at fault.
    QTest::newRow("code d'institut inconnu")
        << QByteArray("POST") << "/auth/inscription"
        << ""
        << QJsonObject{{"code_institut", "ZZZZZZ"}, {"nom", "Roy"}, {"prenom", "Anna"},
               {"email", "anna.roy@exemple.test"}, {"password", "motdepasse1"},
               {"password_confirmation", "motdepasse1"}}
        << 422 << "code_institut"
        << "";
    // Only the end of the period is given, and the error must name the missing start, "du".
    QTest::newRow("période absente") << QByteArray("GET") << "/rendez-vous?au=2025-01-01"
                                     << "praticien" << QJsonObject() << 422 << "du"
                                     << "";
    QTest::newRow("rendez-vous inconnu") << QByteArray("GET") << "/rendez-vous/99999999"
                                         << "praticien" << QJsonObject() << 404 << ""
                                         << "";
}

// Runs one row of refus_data: the call, its status, the message any refusal must carry, then the
// field error and the code if the row asks for them.
void TstStandin::refus()
{
    QFETCH(QByteArray, methode);
    QFETCH(QString, chemin);
    QFETCH(QString, qui);
    QFETCH(QJsonObject, corps);
    QFETCH(int, statut);
    QFETCH(QString, champ);
    QFETCH(QString, code);

    // The two role names stand for the sessions of initTestCase. Other text is used as it is:
    // "faux" becomes a token the server doesn't know, and "" leaves the header out.
    const QByteArray jeton = qui == "admin" ? m_admin : qui == "praticien" ? m_praticien : qui.toUtf8();
    const Reponse reponse = appeler(methode, chemin, corps, jeton);
    QCOMPARE(reponse.statut, statut);
    QVERIFY(reponse.corps.value("message").isString());
    if (!champ.isEmpty()) {
        // "errors" maps a field name to a list of messages. A field without an error gives an
        // empty array here, and the row fails with the field's name.
        const QJsonArray messages = reponse.corps.value("errors").toObject().value(champ).toArray();
        QVERIFY2(!messages.isEmpty() && messages.first().isString(), qPrintable(champ));
    }
    // A missing "error" reads as an empty string, so the rows with an empty code also fail when a
    // code turns up unexpectedly.
    QCOMPARE(reponse.corps.value("error").toString(), code);
    // The refused calls end no session.
    QCOMPARE(appeler("GET", "/auth/moi", {}, m_praticien).statut, 200);
    QCOMPARE(appeler("GET", "/auth/moi", {}, m_admin).statut, 200);
}

// Five wrong sign-ins get the usual 422, and the sixth is turned away with 429 before another 422
// can be given.
void TstStandin::tropDeTentatives()
{
    // No other test here signs in with this address. The admin has to get in again later, in
    // requetesEnchainees, so the limit reached here must not extend to other accounts.
    const QJsonObject corps{{"email", "personne@belvane.test"}, {"password", "faux"}, {"appareil", "macOS"}};
    QList<int> statuts;
    for (int i = 0; i < 6; ++i)
        statuts.append(appeler("POST", "/auth/connexion", corps).statut);
    QCOMPARE(statuts, (QList<int>{422, 422, 422, 422, 422, 429}));
}

// Checks the pages of the client list, then the search by phone number and by name. The figures
// rest on the sample clients, so they must be adapted if the samples change.
void TstStandin::listeClientsPagineeEtRecherche()
{
    const Reponse premiere = appeler("GET", "/clients?page=1", {}, m_praticien);
    QCOMPARE(premiere.statut, 200);
    const QJsonObject meta = premiere.corps.value("meta").toObject();
    QCOMPARE(meta.value("current_page").toInt(), 1);
    QVERIFY(meta.value("total").toInt() >= 200);
    // At least three pages, so page 2 can't be the last and perhaps shorter one. That is what
    // makes the equal sizes below a fair demand.
    QVERIFY(meta.value("last_page").toInt() > 2);
    const QJsonArray page1 = premiere.corps.value("data").toArray();
    const QJsonArray page2 = appeler("GET", "/clients?page=2", {}, m_praticien).corps.value("data").toArray();
    QCOMPARE(page1.size(), page2.size());
    QVERIFY(page1.first().toObject().value("id") != page2.first().toObject().value("id"));

    // "+" travels as %2B; a "+" left as is would be read as a space by the server.
    const Reponse international = appeler("GET", "/clients?recherche=%2B33%206%2012", {}, m_praticien);
    QCOMPARE(international.statut, 200);
    // The search is for "+33 6 12" but the numbers found begin with "06 12": the server must treat
    // the prefix +33 and the leading 0 as the same number.
    const QJsonArray trouves = international.corps.value("data").toArray();
    QVERIFY(!trouves.isEmpty());
    for (const QJsonValue client : trouves)
        QVERIFY(client.toObject().value("telephone").toString().startsWith("06 12"));
    // Here the plus signs are left raw, so the search text becomes " 33 6 12", without the sign
    // that marks an international number. It has to find strictly fewer clients, possibly none.
    const Reponse plusEnEspace = appeler("GET", "/clients?recherche=+33+6+12", {}, m_praticien);
    QVERIFY(plusEnEspace.corps.value("meta").toObject().value("total").toInt()
        < international.corps.value("meta").toObject().value("total").toInt());

    // First name and last name are searched together, in lower case. The single match matters
    // beyond this test: reservationDansUneFermeture takes the first result of the same search as
    // its client.
    const Reponse nom = appeler("GET", "/clients?recherche=camille%20morel", {}, m_praticien);
    QCOMPARE(nom.corps.value("meta").toObject().value("total").toInt(), 1);
    QCOMPARE(nom.corps.value("data").toArray().first().toObject().value("email").toString(),
        QStringLiteral("camille.morel@exemple.test"));
}

// Writes raw HTTP on a socket, since QNetworkAccessManager decides by itself how a body is cut up
// and which connection carries it.
void TstStandin::requetesEnchainees()
{
    // Three requests on one connection: the second's body arrives in two pieces, the third is chunked
    // and closes the connection. Each must get its own answer, in order.
    const QByteArray corps
        = R"({"email":"admin@belvane.test","password":"belvane-admin","appareil":"macOS"})";
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    QVERIFY(socket.waitForConnected(5000));
    // Content-Length announces the whole body of 76 bytes, but only 20 follow for now. The server
    // has to keep the unfinished request and wait for the other 56.
    socket.write(
        "GET /api/v1/auth/moi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        "POST /api/v1/auth/connexion HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: "
        + QByteArray::number(corps.size()) + "\r\n\r\n" + corps.left(20));
    // The flush and the short pause let the first piece leave by itself. Written back to back, the
    // two pieces could reach the server in a single read and the split would go untested.
    socket.flush();
    QTest::qWait(50);
    // The rest of the second body and the third request share one write, so the server must stop
    // exactly at the announced length. Chunk sizes are hexadecimal: 10 bytes are written as "a"
    // and the remaining 66 as "42", then a chunk of size 0 ends the body.
    socket.write(corps.mid(20)
        + "POST /api/v1/auth/connexion HTTP/1.1\r\nHost: 127.0.0.1\r\n"
          "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        + QByteArray::number(10, 16) + "\r\n" + corps.left(10) + "\r\n"
        + QByteArray::number(corps.size() - 10, 16) + "\r\n" + corps.mid(10) + "\r\n0\r\n\r\n");
    QByteArray recu;
    // The end of the answers is known by the server closing the connection, as the third request
    // asks. If it stayed open, the loop would give up after five seconds without new data.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        recu += socket.readAll();
    // Bytes that came in together with the close are still in the buffer once the loop has ended.
    recu += socket.readAll();
    QStringList statuts;
    // Looks for status lines in the whole stream. The space after the three digits is part of the
    // pattern, as is the one before them.
    auto lignes
        = QRegularExpression(QStringLiteral("HTTP/1\\.1 (\\d{3}) ")).globalMatch(QString::fromUtf8(recu));
    while (lignes.hasNext())
        statuts.append(lignes.next().captured(1));
    // The first request has no token and gets 401, the two sign-ins get 200. The differing first
    // status is what shows that the answers come back in the order of the requests.
    QCOMPARE(statuts, (QStringList{"401", "200", "200"}));
    QCOMPARE(recu.count("\"token\""), 2);
}

// Books on a closed day twice with the same body: refused first, then accepted once the flag to
// ignore the closing is added.
void TstStandin::reservationDansUneFermeture()
{
    // The sample closing is on the Wednesday of next week.
    const QDate aujourdhui = QDate::currentDate();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so today + 1 - dayOfWeek is this week's
    // Monday, and 9 days more is the Wednesday after. On a Friday that is 1 - 5 + 9 = 5 days
    // ahead, on a Sunday 3, on a Monday 9. The day is thus in the future whatever today is.
    const QDate mercredi = aujourdhui.addDays(1 - aujourdhui.dayOfWeek() + 9);
    const QJsonArray fermetures = appeler("GET",
        QStringLiteral("/indisponibilites?du=%1&au=%1").arg(mercredi.toString(Qt::ISODate)), {}, m_admin)
                                      .corps.value("data")
                                      .toArray();
    // Makes sure the closing is there before relying on it. Without this, a changed sample would
    // show up as a puzzling 201 in place of the 409.
    QVERIFY(std::any_of(fermetures.begin(), fermetures.end(),
        [](const QJsonValue &u) { return u.toObject().value("type") == "fermeture"; }));
    const qint64 client = appeler("GET", "/clients?recherche=camille%20morel", {}, m_admin)
                              .corps.value("data")
                              .toArray()
                              .first()
                              .toObject()
                              .value("id")
                              .toInteger();
    // Ids are looked up by name as they may differ from one set of samples to another. 0 stands
    // for not found and is caught by the check after the loop.
    qint64 manucure = 0;
    for (const QJsonValue p : appeler("GET", "/prestations", {}, m_admin).corps.value("data").toArray()) {
        if (p.toObject().value("nom") == "Manucure")
            manucure = p.toObject().value("id").toInteger();
    }
    QVERIFY(client > 0 && manucure > 0);

    // The hour is 11:00 in the local time zone of the test, sent as UTC with milliseconds. The
    // null "user_id" books without naming a practitioner, which the answer must reflect further
    // down.
    QJsonObject rendezVous{{"client_id", client}, {"prestation_id", manucure},
        {"debut", QDateTime(mercredi, QTime(11, 0)).toUTC().toString(Qt::ISODateWithMs)},
        {"user_id", QJsonValue()}, {"remise_pourcentage", 0}, {"remarque", QJsonValue()},
        {"utiliser_forfait", false}};
    const Reponse refuse = appeler("POST", "/rendez-vous", rendezVous, m_praticien);
    QCOMPARE(refuse.statut, 409);
    QCOMPARE(refuse.corps.value("error").toString(), QStringLiteral("indisponible"));

    // Nothing else in the body changes, so the flag alone turns the 409 into a 201.
    rendezVous.insert("ignorer_indisponibilite", true);
    const Reponse accepte = appeler("POST", "/rendez-vous", rendezVous, m_praticien);
    QCOMPARE(accepte.statut, 201);
    const QJsonObject cree = accepte.corps.value("data").toObject();
    QCOMPARE(cree.value("statut").toString(), QStringLiteral("reserve"));
    QCOMPARE(cree.value("client").toObject().value("id").toInteger(), client);
    // QJsonValue() is null, which differs from the undefined value of a missing key. The answer
    // must therefore contain "praticien" and set it to null.
    QCOMPARE(cree.value("praticien"), QJsonValue());
    // Reads the appointment back with the other session, to show that it was kept and not merely
    // echoed.
    QCOMPARE(appeler("GET", QStringLiteral("/rendez-vous/%1").arg(cree.value("id").toInteger()), {}, m_admin)
                 .statut,
        200);
}

// Takes the oldest message not yet read, and waits up to five seconds if there is none. Messages
// that arrive together stay queued in the spy, so successive calls return them in order. An empty
// object means that nothing came, and the comparison of "event" then fails in the caller.
QJsonObject TstStandin::attendreMessage(QWebSocket &, QSignalSpy &messages)
{
    if (messages.isEmpty() && !messages.wait(5000))
        return {};
    return lireJson(messages.takeFirst().first().toString().toUtf8());
}

// Goes through a whole subscription at the level of raw messages: connection, ping, a refused and
// an accepted subscription, then the events caused by a booking. Each step reads exactly the
// messages it expects, so one extra message would shift all the checks after it.
void TstStandin::abonnementTempsReel()
{
    QWebSocket socket;
    // Connected before the socket opens, because the server speaks first and its greeting may
    // follow the connection at once.
    QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
    QSignalSpy connecte(&socket, &QWebSocket::connected);
    socket.open(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/app/belvane-standin?protocol=7&client=test&version=1.0")
                 .arg(m_portTempsReel)));
    QVERIFY(connecte.wait(5000));

    const QJsonObject etabli = attendreMessage(socket, messages);
    QCOMPARE(etabli.value("event").toString(), QStringLiteral("pusher:connection_established"));
    // "data" is a string that itself holds JSON, as the Pusher protocol has it for this event, so
    // it is parsed a second time. The agenda event and the notification below are read in the same
    // way.
    const QJsonObject connexion = lireJson(etabli.value("data").toString().toUtf8());
    const QString socketId = connexion.value("socket_id").toString();
    QVERIFY(QRegularExpression("^\\d+\\.\\d+$").match(socketId).hasMatch());
    QVERIFY(connexion.value("activity_timeout").toInt() > 0);

    socket.sendTextMessage(R"({"event":"pusher:ping","data":{}})");
    QCOMPARE(attendreMessage(socket, messages).value("event").toString(), QStringLiteral("pusher:pong"));

    // The channel name comes from the API and not from a constant, as a real client would learn
    // it. The "private-" prefix is what calls for a signature when subscribing.
    const Reponse configuration = appeler("GET", "/notifications/configuration", {}, m_praticien);
    const QString canal = configuration.corps.value("temps_reel").toObject().value("canal").toString();
    QVERIFY(canal.startsWith("private-"));
    // Sends a subscription and returns the next message as its answer. This holds only while no
    // other message is waiting in the queue.
    const auto abonner = [&](const QString &auth) {
        socket.sendTextMessage(
            QString::fromUtf8(QJsonDocument(QJsonObject{{"event", "pusher:subscribe"},
                                                {"data", QJsonObject{{"channel", canal}, {"auth", auth}}}})
                                  .toJson()));
        return attendreMessage(socket, messages);
    };

    // A signature made for another socket is refused.
    const QString autreAuth
        = appeler("POST", "/broadcasting/auth", {{"socket_id", "1.1"}, {"channel_name", canal}}, m_praticien)
              .corps.value("auth")
              .toString();
    const QJsonObject refus = abonner(autreAuth);
    QCOMPARE(refus.value("event").toString(), QStringLiteral("pusher:subscription_error"));
    QCOMPARE(refus.value("channel").toString(), canal);
    // The channel is of another institute: the refusal must already come from the API, before any
    // signature is given out.
    QCOMPARE(appeler("POST", "/broadcasting/auth",
                 {{"socket_id", socketId}, {"channel_name", "private-institut.999"}}, m_praticien)
                 .statut,
        403);

    // This time the signature is asked for the socket id the server announced above, and the same
    // subscription goes through.
    const Reponse autorisation = appeler(
        "POST", "/broadcasting/auth", {{"socket_id", socketId}, {"channel_name", canal}}, m_praticien);
    QCOMPARE(autorisation.statut, 200);
    const QJsonObject accepte = abonner(autorisation.corps.value("auth").toString());
    QCOMPARE(accepte.value("event").toString(), QStringLiteral("pusher_internal:subscription_succeeded"));
    QCOMPARE(accepte.value("channel").toString(), canal);

    // A change through the API reaches the subscribers: the agenda event, then the staff notification.
    const QJsonArray clients = appeler("GET", "/clients?page=1", {}, m_admin).corps.value("data").toArray();
    qint64 manucure = 0;
    for (const QJsonValue p : appeler("GET", "/prestations", {}, m_admin).corps.value("data").toArray()) {
        if (p.toObject().value("nom") == "Manucure")
            manucure = p.toObject().value("id").toInteger();
    }
    // Sixty days ahead is well clear of the sample closing, which is at most nine days away, so
    // the booking needs no flag.
    const QDateTime debut(QDate::currentDate().addDays(60), QTime(10, 0));
    const Reponse cree = appeler("POST", "/rendez-vous",
        {{"client_id", clients.first().toObject().value("id")}, {"prestation_id", manucure},
            {"debut", debut.toUTC().toString(Qt::ISODateWithMs)}, {"user_id", QJsonValue()},
            {"remise_pourcentage", 0}, {"remarque", QJsonValue()}, {"utiliser_forfait", false}},
        m_admin);
    QCOMPARE(cree.statut, 201);
    const qint64 id = cree.corps.value("data").toObject().value("id").toInteger();

    // The agenda event carries the id of the new appointment, which ties it to this booking and
    // not to another change.
    const QJsonObject agenda = attendreMessage(socket, messages);
    QCOMPARE(agenda.value("event").toString(), QStringLiteral("agenda.modifie"));
    QCOMPARE(agenda.value("channel").toString(), canal);
    QCOMPARE(lireJson(agenda.value("data").toString().toUtf8()).value("rendez_vous_id").toInteger(), id);
    const QJsonObject notification = attendreMessage(socket, messages);
    QCOMPARE(notification.value("event").toString(), QStringLiteral("notification"));
    const QJsonObject contenu = lireJson(notification.value("data").toString().toUtf8());
    QCOMPARE(contenu.value("titre").toString(), QStringLiteral("Nouveau rendez-vous"));
    QVERIFY(!contenu.value("texte").toString().isEmpty());
    // The default is true, the opposite of what is expected. A missing "admins_seulement" thus
    // fails the test instead of passing for false.
    QCOMPARE(contenu.value("admins_seulement").toBool(true), false);
    QCOMPARE(contenu.value("donnees").toObject().value("rendez_vous_id").toInteger(), id);
}

// Both addresses are refused right after connecting, each with its own code: one for an
// application key the server doesn't know, the other for protocol version 6.
void TstStandin::refusTempsReelAuxCodesDuProtocole_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("code");
    QTest::newRow("unknown application") << "/app/autre-cle?protocol=7&client=test" << 4001;
    QTest::newRow("other protocol") << "/app/belvane-standin?protocol=6&client=test" << 4007;
}

// Uses the program's own client and not a bare QWebSocket, so it also shows that PusherClient
// reports the two signs of a refusal apart, and in order.
void TstStandin::refusTempsReelAuxCodesDuProtocole()
{
    QFETCH(QString, chemin);
    QFETCH(int, code);
    const QUrl adresse(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_portTempsReel).arg(chemin));
    // With an hour before the next attempt, the client can't connect again during the test and add
    // further errors to the two expected ones.
    PusherClient client([adresse] { return adresse; }, {.reconnectDelay = 1h});
    QList<PusherError> vues;
    connect(&client, &PusherClient::errorOccurred, this, [&vues](const PusherError &e) { vues.append(e); });
    client.connectToServer();
    // The client gets to this state once the connection has been closed, so by then both errors
    // should have been collected.
    QTRY_VERIFY_WITH_TIMEOUT(client.state() == PusherClient::State::WaitingToReconnect, 5000);
    // The pusher:error, then the close with the same code.
    QCOMPARE(vues.size(), 2);
    QCOMPARE(vues.at(0).kind, PusherError::Kind::Server);
    QCOMPARE(vues.at(0).code, code);
    QCOMPARE(vues.at(1).kind, PusherError::Kind::Closed);
    QCOMPARE(vues.at(1).code, code);
}

void TstStandin::pongManquantFermeEn4201()
{
    StandInTest standin;
    QVERIFY2(standin.demarrer(QStringLiteral(BELVANE_STANDIN), {"--ws-activity", "1"}),
        qPrintable(standin.erreur()));

    // A client that never answers the server's ping.
    QWebSocket socket;
    // The messages are not read one by one here. The spy gathers them until the socket closes, and
    // the whole sequence is compared afterwards.
    QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
    QSignalSpy ferme(&socket, &QWebSocket::disconnected);
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/app/belvane-standin?protocol=7&client=test")
                         .arg(standin.portWs())));
    QTRY_VERIFY_WITH_TIMEOUT(ferme.size() == 1, 10000);
    QStringList evenements;
    int codeErreur = 0;
    // In pusher:error "data" is read as an object, not as a string of JSON like in the greeting.
    // If it came as a string, codeErreur would stay 0 and the comparison below would fail.
    for (const QList<QVariant> &message : messages) {
        const QJsonObject objet = lireJson(message.first().toString().toUtf8());
        evenements.append(objet.value("event").toString());
        if (evenements.last() == QLatin1String("pusher:error"))
            codeErreur = objet.value("data").toObject().value("code").toInt();
    }
    QCOMPARE(evenements, QStringList({"pusher:connection_established", "pusher:ping", "pusher:error"}));
    QCOMPARE(codeErreur, 4201);
    // The code has to be the same in the message and in the WebSocket close frame, since a client
    // may look at either.
    QCOMPARE(int(socket.closeCode()), 4201);
    standin.arreter();
}

void TstStandin::applicationPasserelleAbsente()
{
    const auto controle = [this](const QJsonObject &corps) {
        QNetworkRequest requete(
            QUrl(QStringLiteral("http://127.0.0.1:%1/__standin/sms-application").arg(m_port)));
        requete.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reponse = m_reseau.post(requete, QJsonDocument(corps).toJson(QJsonDocument::Compact));
        QSignalSpy fini(reponse, &QNetworkReply::finished);
        if (!reponse->isFinished())
            fini.wait(10000);
        // Reading the reply on the next line still works: deleteLater waits for the event loop,
        // which doesn't run before the lambda returns.
        reponse->deleteLater();
        return reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    QCOMPARE(
        controle({{"disponible", false}, {"message", "Aucune version disponible pour le moment."}}), 200);
    Reponse absente = appeler("GET", "/sms/application", {}, m_admin);
    QCOMPARE(absente.statut, 200);
    // "data" must be present and null. A missing key would read as undefined, which isNull doesn't
    // accept either.
    QVERIFY(absente.corps.contains("data") && absente.corps.value("data").isNull());
    QCOMPARE(absente.corps.value("message").toString(),
        QStringLiteral("Aucune version disponible pour le moment."));

    // Without a message this time. The text given in the first call must not linger, so the answer
    // has no "message" key at all.
    QCOMPARE(controle({{"disponible", false}}), 200);
    absente = appeler("GET", "/sms/application", {}, m_admin);
    QVERIFY(absente.corps.value("data").isNull());
    QVERIFY(!absente.corps.contains("message"));

    QCOMPARE(controle({{"disponible", true}}), 200);
    const QJsonValue offre = appeler("GET", "/sms/application", {}, m_admin).corps.value("data");
    QVERIFY(offre.isObject());
    // The gateway page asks for Android 12 or later.
    QCOMPARE(offre.toObject().value("min_sdk").toInt(), 31);
}

// A campaign sent by e-mail and by SMS counts each message on its channel as one recipient, as its
// list of recipients does: what was sent or failed never exceeds the recipients.
void TstStandin::bilanDUneCampagneSurDeuxCanaux()
{
    // Finds the sample campaign by its name. If it is gone, the object stays empty and the check
    // on both channels fails.
    const Reponse liste = appeler("GET", "/campagnes", {}, m_admin);
    QCOMPARE(liste.statut, 200);
    QJsonObject campagne;
    for (const QJsonValue &c : liste.corps.value("data").toArray())
        if (c.toObject().value("nom").toString() == QStringLiteral("Fête des mères"))
            campagne = c.toObject();
    QVERIFY(campagne.value("email").toBool() && campagne.value("sms").toBool());
    QCOMPARE(campagne.value("statut").toString(), QStringLiteral("terminee"));

    // The list is counted by hand below and then held against the summary the campaign carries.
    // The counts can agree only if this single answer holds all the messages.
    const Reponse messages = appeler("GET",
        QStringLiteral("/campagnes/%1/destinataires").arg(campagne.value("id").toInteger()), {}, m_admin);
    QCOMPARE(messages.statut, 200);
    const QJsonArray envois = messages.corps.value("data").toArray();
    int emails = 0, sms = 0, envoyesOuRecus = 0, echecs = 0;
    QSet<qint64> clients;
    for (const QJsonValue &v : envois) {
        const QJsonObject m = v.toObject();
        (m.value("canal").toString() == QStringLiteral("sms") ? sms : emails) += 1;
        const QString statut = m.value("statut").toString();
        // The comparison adds 0 or 1. A message already received counts as sent too, so "envoyes"
        // covers both states.
        envoyesOuRecus += statut == QStringLiteral("envoye") || statut == QStringLiteral("recu");
        echecs += statut == QStringLiteral("echec");
        // A set keeps each client once. Someone reached by e-mail and by SMS gives two messages
        // but one entry, so the set has to end up smaller than the list.
        clients.insert(m.value("client").toObject().value("id").toInteger());
    }
    // Some clients are reached on both channels: recipients and clients differ.
    QVERIFY(emails > 0 && sms > 0);
    QVERIFY(clients.size() < envois.size());

    const QJsonObject bilan = campagne.value("bilan").toObject();
    const int destinataires = bilan.value("destinataires").toInt();
    QCOMPARE(destinataires, int(envois.size()));
    QCOMPARE(bilan.value("emails").toInt(), emails);
    QCOMPARE(bilan.value("sms").toInt(), sms);
    QCOMPARE(bilan.value("envoyes").toInt(), envoyesOuRecus);
    QCOMPARE(bilan.value("echecs").toInt(), echecs);
    // The four states share out the recipients with none left over and none counted twice. Of 10
    // messages, 6 sent and 1 failed leave 3 to be divided between waiting and not sent.
    QCOMPARE(bilan.value("en_attente").toInt() + bilan.value("envoyes").toInt()
            + bilan.value("echecs").toInt() + bilan.value("non_envoyes").toInt(),
        destinataires);
    QVERIFY(bilan.value("envoyes").toInt() + bilan.value("echecs").toInt() <= destinataires);
}

// The practitioners share the services' takings, never a package sale: over the sample year (which
// holds both), and on the days an appointment is paid and a package sold.
void TstStandin::chiffreAffairesParPraticienHorsForfaits()
{
    // Asks for the takings of a period, both days given as dates. A refused call gives an empty
    // object, in which all amounts read as 0, so the callers check for content before trusting a
    // difference.
    const auto bilan = [this](const QDate &du, const QDate &au) {
        const Reponse r = appeler("GET",
            QStringLiteral("/chiffre-affaires?du=%1&au=%2")
                .arg(du.toString(Qt::ISODate), au.toString(Qt::ISODate)),
            {}, m_admin);
        return r.statut == 200 ? r.corps.value("data").toObject() : QJsonObject();
    };
    // Amounts are whole cents: 1200 is 12 €. A missing section gives 0.
    const auto montant = [](const QJsonObject &b, const char *cle) {
        return b.value(QLatin1String(cle)).toObject().value("montant").toInteger();
    };
    // Each practitioner's amount and count, and their sums.
    struct ParPraticien {
        // Amount and count for each practitioner, keyed by the name shown in the report. The sums
        // beside it are added up row by row, so they don't depend on the names being distinct.
        QMap<QString, std::pair<qint64, qint64>> lignes;
        qint64 montant = 0;
        qint64 nombre = 0;
    };
    const auto parPraticien = [](const QJsonObject &b) {
        ParPraticien p;
        for (const QJsonValue &v : b.value("par_praticien").toArray()) {
            const QJsonObject l = v.toObject();
            p.lignes.insert(
                l.value("nom").toString(), {l.value("montant").toInteger(), l.value("nombre").toInteger()});
            p.montant += l.value("montant").toInteger();
            p.nombre += l.value("nombre").toInteger();
        }
        return p;
    };
    // The rule under test: amounts and counts of the practitioners add up to those of the
    // services. If package sales were shared out as well, the left side would be larger.
    const auto commeLesPrestations = [&](const QJsonObject &b) {
        const ParPraticien p = parPraticien(b);
        const QJsonObject prestations = b.value("prestations").toObject();
        return p.montant == prestations.value("montant").toInteger()
            && p.nombre == prestations.value("nombre").toInteger();
    };

    const QDate aujourdhui = QDate::currentDate();
    const QJsonObject annee = bilan(aujourdhui.addDays(-365), aujourdhui);
    // Both kinds of takings must be present, or the equality on the next line would hold even with
    // packages wrongly included.
    QVERIFY(montant(annee, "forfaits") > 0 && montant(annee, "prestations") > 0);
    QVERIFY(commeLesPrestations(annee));

    // The days around now: the payments below fall in them even across midnight.
    const QDate du = aujourdhui.addDays(-1), au = aujourdhui.addDays(1);
    // Taken before the two payments. The test looks at differences from here on, so takings
    // already there, from the samples or earlier tests, don't matter.
    const QJsonObject avant = bilan(du, au);
    QVERIFY(!avant.isEmpty());

    // An appointment with money still due, paid 12 €.
    const QString troisSemaines
        = QStringLiteral("/rendez-vous?du=%1&au=%2")
              .arg(aujourdhui.toString(Qt::ISODate), aujourdhui.addDays(21).toString(Qt::ISODate));
    const QJsonArray aVenir = appeler("GET", troisSemaines, {}, m_admin).corps.value("data").toArray();
    QJsonObject rendezVous;
    for (const QJsonValue &v : aVenir) {
        // The first appointment that isn't cancelled, still owes at least the 1200 cents to be
        // paid, and has a practitioner to credit. The last condition also passes over bookings
        // made with a null "user_id", like those of the earlier tests.
        const QJsonObject r = v.toObject();
        if (r.value("statut").toString() != QStringLiteral("annule")
            && r.value("reste_a_payer").toInteger() >= 1200 && r.value("praticien").isObject()) {
            rendezVous = r;
            break;
        }
    }
    QVERIFY(!rendezVous.isEmpty());
    QCOMPARE(
        appeler("POST", QStringLiteral("/rendez-vous/%1/encaisser").arg(rendezVous.value("id").toInteger()),
            {{"mode_paiement", "cb"}, {"montant", 1200}}, m_admin)
            .statut,
        200);

    // A package sold 290 € by the admin, who also sees clients.
    const QJsonArray clients = appeler("GET", "/clients?page=1", {}, m_admin).corps.value("data").toArray();
    const qint64 client = clients.isEmpty() ? 0 : clients.first().toObject().value("id").toInteger();
    // The first package that is still on sale. 0 means there is none, and is caught below together
    // with a missing client.
    qint64 formule = 0;
    for (const QJsonValue &v : appeler("GET", "/formules", {}, m_admin).corps.value("data").toArray())
        if (v.toObject().value("is_active").toBool()) {
            formule = v.toObject().value("id").toInteger();
            break;
        }
    QVERIFY(client > 0 && formule > 0);
    // The price is set in the request, 29000 cents, so the expected difference doesn't depend on
    // the sample price.
    QCOMPARE(appeler("POST", QStringLiteral("/clients/%1/forfaits").arg(client),
                 {{"formule_id", formule}, {"mode_paiement", "cb"}, {"prix_paye", 29000}}, m_admin)
                 .statut,
        201);

    const QJsonObject apres = bilan(du, au);
    // The two sales must land in separate sections: 29000 more for packages, 1200 more for
    // services, and nothing of one in the other.
    QCOMPARE(montant(apres, "forfaits") - montant(avant, "forfaits"), 29000);
    QCOMPARE(montant(apres, "prestations") - montant(avant, "prestations"), 1200);
    QVERIFY(commeLesPrestations(apres));
    // Only the appointment's practitioner gained, by the payment and one count.
    const QJsonObject praticien = rendezVous.value("praticien").toObject();
    // Built as first name, space, last name, which must match the "nom" of the report's rows
    // exactly. Another format would add a new line to the expected map instead of raising the
    // existing one.
    const QString nom = praticien.value("prenom").toString() + u' ' + praticien.value("nom").toString();
    ParPraticien attendu = parPraticien(avant);
    // If the practitioner had no takings in these days, the map creates the line at 0 and 0 first,
    // so the expected result is right in that case too.
    attendu.lignes[nom].first += 1200;
    attendu.lignes[nom].second += 1;
    // Compares all the lines, not just the one that changed. A package credited to the admin who
    // sold it would show up here as an extra or larger line.
    QCOMPARE(parPraticien(apres).lignes, attendu.lignes);
}

// The institute's phone is checked as a client's, with the same message; a refused one is not kept.
void TstStandin::telephoneRefuse_data()
{
    QTest::addColumn<QByteArray>("methode");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QJsonObject>("corps");
    // Letters in the number, on a client that is otherwise filled in. The next row sends the same
    // text to the institute, so both must refuse it alike.
    QTest::newRow("client") << QByteArray("POST") << "/clients"
                            << QJsonObject{
                                   {"nom", "Roy"}, {"prenom", "Anna"}, {"telephone", "02 99 AB CD EF"}};
    QTest::newRow("institut") << QByteArray("PATCH") << "/institut"
                              << QJsonObject{{"telephone", "02 99 AB CD EF"}};
    // Only digits this time, but 18 of them: the length is checked as well as the characters.
    QTest::newRow("institut, trop de chiffres")
        << QByteArray("PATCH") << "/institut" << QJsonObject{{"telephone", "02 99 12 34 56 78 90 12 34"}};
}

// Reads the institute's number, sends the bad one, and reads it again. Comparing with the value
// found beforehand avoids tying the test to the sample's number. For the client row this last
// check just confirms that the institute is untouched.
void TstStandin::telephoneRefuse()
{
    QFETCH(QByteArray, methode);
    QFETCH(QString, chemin);
    QFETCH(QJsonObject, corps);
    const QJsonValue avant
        = appeler("GET", "/institut", {}, m_admin).corps.value("data").toObject().value("telephone");
    const Reponse reponse = appeler(methode, chemin, corps, m_admin);
    QCOMPARE(reponse.statut, 422);
    // The message is compared word for word, which is what holds the client and institute checks
    // to the same text.
    QCOMPARE(reponse.corps.value("errors").toObject().value("telephone").toArray().first().toString(),
        QStringLiteral("Le numéro de téléphone n'est pas valide."));
    QCOMPARE(
        appeler("GET", "/institut", {}, m_admin).corps.value("data").toObject().value("telephone"), avant);
}

// Runs the class with an event loop but without a GUI, which is enough for sockets and HTTP and
// lets it run without a display. The .moc file is included because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TstStandin)
#include "tst_standin.moc"
