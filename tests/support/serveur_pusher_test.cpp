/*
 * Plays the server side of the Pusher protocol over a real local WebSocket, with JSON text
 * messages. Each accepted connection gets an index, its place in m_connexions, by which its
 * handlers find their entry; this code only appends to that list and marks closed entries, so the
 * indexes stay valid. Incoming messages are recorded, then answered by lire. The methods by which
 * a test sends or closes act on the latest connection, so a client must have connected first.
 */
#include "serveur_pusher_test.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

QString compact(const QJsonObject &objet)
{
    return QString::fromUtf8(QJsonDocument(objet).toJson(QJsonDocument::Compact));
}

} // namespace

ServeurPusherTest::ServeurPusherTest(QObject *parent)
    : QObject(parent)
    , m_serveur(new QWebSocketServer(QStringLiteral("test"), QWebSocketServer::NonSecureMode, this))
{
    if (!m_serveur->listen(QHostAddress::LocalHost, 0))
        qFatal("the test WebSocket server cannot listen");
    connect(m_serveur, &QWebSocketServer::newConnection, this, &ServeurPusherTest::accepter);
}

ServeurPusherTest::~ServeurPusherTest()
{
    // Done while m_connexions still exists, because the disconnected handler writes into it.
    for (const Connexion &connexion : std::as_const(m_connexions))
        if (connexion.socket)
            connexion.socket->abort();
}

quint16 ServeurPusherTest::port() const
{
    return m_serveur->serverPort();
}

QUrl ServeurPusherTest::url() const
{
    return QUrl(
        QStringLiteral("ws://127.0.0.1:%1/app/cle-test?protocol=7&client=test&version=1.0").arg(port()));
}

QString ServeurPusherTest::signature(const QString &socketId, const QString &canal)
{
    // Signs "socketId:canal", for example "2000.104729:private-a", so a signature holds for one
    // connection and one channel. The prefix is the key that url() carries in its path.
    const QByteArray hmac = QMessageAuthenticationCode::hash(
        (socketId + QLatin1Char(':') + canal).toUtf8(), "secret-test", QCryptographicHash::Sha256);
    return QStringLiteral("cle-test:") + QString::fromLatin1(hmac.toHex());
}

int ServeurPusherTest::connexionsOuvertes() const
{
    int n = 0;
    for (const Connexion &connexion : m_connexions)
        n += connexion.ouverte ? 1 : 0;
    return n;
}

QList<ServeurPusherTest::Recu> ServeurPusherTest::recus(const QString &evenement) const
{
    QList<Recu> out;
    for (const Recu &r : m_recus)
        if (r.evenement == evenement)
            out << r;
    return out;
}

void ServeurPusherTest::publier(const QString &evenement, const QString &canal, const QJsonValue &donnees)
{
    QJsonObject message{{"event", evenement}, {"channel", canal}};
    // An undefined value leaves the "data" key out, whereas a JSON null is sent as null. Whether
    // the client subscribed to the channel is not checked.
    if (!donnees.isUndefined())
        message.insert("data", donnees);
    envoyer(int(m_connexions.size()) - 1, message);
}

void ServeurPusherTest::envoyerTexte(const QString &texte)
{
    m_connexions.last().socket->sendTextMessage(texte);
}

void ServeurPusherTest::couper()
{
    // Drops the connection without a closing exchange, unlike fermer, which sends a close code.
    m_connexions.last().socket->abort();
}

void ServeurPusherTest::fermer(int code)
{
    m_connexions.last().socket->close(QWebSocketProtocol::CloseCode(code), QStringLiteral("closed by test"));
}

void ServeurPusherTest::accepter()
{
    while (QWebSocket *socket = m_serveur->nextPendingConnection()) {
        socket->setParent(this);
        const int index = int(m_connexions.size());
        // Index 0 gives "2000.104729" and index 1 "2001.209458", so a new connection needs new
        // signatures.
        const QString socketId = QStringLiteral("%1.%2").arg(2000 + index).arg(104729 * (index + 1));
        m_connexions.append({socket, socketId, socket->requestUrl(), true, -1});
        connect(socket, &QWebSocket::textMessageReceived, this,
            [this, index](const QString &texte) { lire(index, texte); });
        connect(socket, &QWebSocket::disconnected, this, [this, index, socket] {
            m_connexions[index].ouverte = false;
            m_connexions[index].codeFermeture = int(socket->closeCode());
        });
        // With etablir false the socket stays open, but the client is not told its socket_id.
        if (!etablir)
            continue;
        // As the protocol has it, the data is a JSON text, not an object.
        const QJsonObject donnees{{"socket_id", socketId}, {"activity_timeout", delaiActiviteSecondes}};
        envoyer(index, {{"event", "pusher:connection_established"}, {"data", compact(donnees)}});
    }
}

void ServeurPusherTest::lire(int connexion, const QString &texte)
{
    // A text that is not a JSON object gives an empty one, so it is still recorded, with an empty
    // event name; likewise a "data" that is not an object is recorded as empty.
    const QJsonObject message = QJsonDocument::fromJson(texte.toUtf8()).object();
    const QString evenement = message.value("event").toString();
    const QJsonObject donnees = message.value("data").toObject();
    m_recus.append({connexion, evenement, donnees});

    if (evenement == QLatin1String("pusher:ping") && repondrePings) {
        envoyer(connexion, {{"event", "pusher:pong"}, {"data", "{}"}});
    } else if (evenement == QLatin1String("pusher:subscribe")) {
        const QString canal = donnees.value("channel").toString();
        // The expected signature is computed from this connection's own socketId, so one made for
        // an earlier connection is refused after a reconnection.
        if (donnees.value("auth").toString() == signature(m_connexions.at(connexion).socketId, canal)) {
            ++m_acceptes;
            envoyer(connexion,
                {{"event", "pusher_internal:subscription_succeeded"}, {"channel", canal}, {"data", "{}"}});
        } else if (refus == Refus::ErreurPusher) {
            // Here "data" goes out as an object and no channel is named; the other refusal names
            // the channel and carries its data as a JSON text.
            envoyer(connexion,
                {{"event", "pusher:error"},
                    {"data", QJsonObject{{"code", 4009}, {"message", "Invalid signature"}}}});
        } else {
            const QJsonObject erreur{{"type", "AuthError"}, {"error", "Invalid signature"}, {"status", 401}};
            envoyer(connexion,
                {{"event", "pusher:subscription_error"}, {"channel", canal}, {"data", compact(erreur)}});
        }
    }
}

void ServeurPusherTest::envoyer(int connexion, const QJsonObject &message)
{
    if (QWebSocket *socket = m_connexions.at(connexion).socket)
        socket->sendTextMessage(compact(message));
}
