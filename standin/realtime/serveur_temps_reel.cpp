/*
 * Serves the Pusher protocol, version 7, over a loopback WebSocket. A new socket is checked by its
 * URL, then gets an entry in m_connexions holding its socket id, channels and last activity.
 * onMessage answers pings and changes the channels, publier sends each event of the store to the
 * subscribed connections, and a timer pings silent clients and closes those that do not answer.
 * All of them work on m_connexions, and a socket's entry goes when it disconnects.
 */
#include "serveur_temps_reel.h"

#include "../store/store.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace standin {

ServeurTempsReel::ServeurTempsReel(Store &store, int delaiActivite, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_delaiActivite(delaiActivite)
    , m_serveur(
          new QWebSocketServer(QStringLiteral("belvane-standin"), QWebSocketServer::NonSecureMode, this))
    , m_minuterie(new QTimer(this))
{
    connect(m_serveur, &QWebSocketServer::newConnection, this, &ServeurTempsReel::onNouvelleConnexion);
    connect(&m_store, &Store::evenementPublie, this, &ServeurTempsReel::publier);
    connect(m_minuterie, &QTimer::timeout, this, &ServeurTempsReel::verifierActivite);
    // Checks four times per activity delay, but at least every 5 seconds: a delay of 1 s gives 250
    // ms, while 120 s would give 30000 ms and is cut to 5000.
    m_minuterie->start(std::min(5000, delaiActivite * 250));
}

ServeurTempsReel::~ServeurTempsReel() = default;

bool ServeurTempsReel::listen(quint16 port)
{
    return m_serveur->listen(QHostAddress::LocalHost, port);
}

quint16 ServeurTempsReel::port() const
{
    return m_serveur->serverPort();
}

QString ServeurTempsReel::errorString() const
{
    return m_serveur->errorString();
}

// The protocol carries `data` as JSON text inside the JSON message, hence the double encoding.
// `channel` appears only when a channel is given.
QJsonObject ServeurTempsReel::evenement(const QString &nom, const QJsonObject &donnees, const QString &canal)
{
    QJsonObject message{
        {"event", nom}, {"data", QString::fromUtf8(QJsonDocument(donnees).toJson(QJsonDocument::Compact))}};
    if (!canal.isEmpty())
        message.insert("channel", canal);
    return message;
}

void ServeurTempsReel::envoyer(QWebSocket *socket, const QJsonObject &message)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// Here `data` is a plain object, not the text that evenement makes. The caller must leave the
// socket alone afterwards.
void ServeurTempsReel::refuser(QWebSocket *socket, int code, const QString &message)
{
    envoyer(socket,
        QJsonObject{{"event", "pusher:error"}, {"data", QJsonObject{{"code", code}, {"message", message}}}});
    // The close carries the same code, as the protocol's servers do.
    socket->close(QWebSocketProtocol::CloseCode(code), message);
}

void ServeurTempsReel::onNouvelleConnexion()
{
    while (QWebSocket *socket = m_serveur->nextPendingConnection()) {
        // Takes the socket over from the WebSocket server; it is deleted on disconnection.
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(64 * 1024);
        // Connected before the checks, so that a refused socket is deleted too; removing a socket
        // that has no entry does nothing.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_connexions.remove(socket);
            socket->deleteLater();
        });

        const QUrl adresse = socket->requestUrl();
        const QString chemin = adresse.path();
        const QUrlQuery requete(adresse);
        // 5 is the length of "/app/": "/app/abc" gives the key "abc". The whole rest of the path
        // must equal the store's key.
        if (!chemin.startsWith(QLatin1String("/app/")) || chemin.mid(5) != m_store.signature().cle()) {
            refuser(socket, 4001, QStringLiteral("Application inconnue : ") + chemin.mid(5));
            continue;
        }
        if (requete.queryItemValue(QStringLiteral("protocol")) != QLatin1String("7")) {
            refuser(socket, 4007, QStringLiteral("Version de protocole non prise en charge (7 attendue)."));
            continue;
        }

        Connexion connexion;
        // Draws two numbers from 1 to 999999999, as in "123.456", until no open connection has the
        // same id. Ids must be unique because private channel signatures and the exclusion in
        // publier rely on them.
        do {
            connexion.socketId = QString::number(QRandomGenerator::system()->bounded(1, 1000000000)) + u'.'
                + QString::number(QRandomGenerator::system()->bounded(1, 1000000000));
        } while (std::any_of(m_connexions.cbegin(), m_connexions.cend(),
            [&](const Connexion &autre) { return autre.socketId == connexion.socketId; }));
        connexion.derniereActivite = m_store.maintenant();
        // The entry must exist before messages arrive, since onMessage ignores a socket without
        // one.
        m_connexions.insert(socket, connexion);
        connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &texte) { onMessage(socket, texte); });
        envoyer(socket,
            evenement(QStringLiteral("pusher:connection_established"),
                QJsonObject{{"socket_id", connexion.socketId}, {"activity_timeout", m_delaiActivite}}));
    }
}

void ServeurTempsReel::onMessage(QWebSocket *socket, const QString &texte)
{
    auto it = m_connexions.find(socket);
    if (it == m_connexions.end())
        return;
    Connexion &connexion = it.value();
    // Whatever arrives counts as a sign of life, even an unreadable message, and cancels the wait
    // for a pong.
    connexion.derniereActivite = m_store.maintenant();
    connexion.pingEnvoyeLe = QDateTime();

    const QJsonDocument document = QJsonDocument::fromJson(texte.toUtf8());
    const QJsonObject message = document.object();
    const QString nom = message.value("event").toString();
    // Clients send data as an object; a JSON text of an object is read too.
    QJsonObject donnees = message.value("data").toObject();
    if (message.value("data").isString())
        donnees = QJsonDocument::fromJson(message.value("data").toString().toUtf8()).object();

    // Malformed JSON and a top-level array both end here, as does a missing event name. The error
    // has a null code and the connection stays open.
    if (!document.isObject() || nom.isEmpty()) {
        envoyer(socket,
            QJsonObject{{"event", "pusher:error"},
                {"data", QJsonObject{{"code", QJsonValue()}, {"message", "Message illisible."}}}});
    } else if (nom == QLatin1String("pusher:ping")) {
        envoyer(socket, evenement(QStringLiteral("pusher:pong"), {}));
    } else if (nom == QLatin1String("pusher:pong")) {
        // activity noted above
    } else if (nom == QLatin1String("pusher:subscribe")) {
        abonner(socket, connexion, donnees);
    } else if (nom == QLatin1String("pusher:unsubscribe")) {
        // Leaving a channel gets no answer, and an unknown channel changes nothing.
        connexion.canaux.remove(donnees.value("channel").toString());
    } else {
        envoyer(socket,
            QJsonObject{{"event", "pusher:error"},
                {"data",
                    QJsonObject{{"code", QJsonValue()},
                        {"message", QStringLiteral("Événement non accepté : ") + nom}}}});
    }
}

// Adds the channel to the connection or answers with a subscription error, which leaves the
// connection and its other channels as they were. The first check that fails gives the message.
// Only "private-" channels need a signature, made for this socket id and this channel, so one
// issued for another connection does not fit.
void ServeurTempsReel::abonner(QWebSocket *socket, Connexion &connexion, const QJsonObject &donnees)
{
    const QString canal = donnees.value("channel").toString();
    const QString auth = donnees.value("auth").toString();
    QString refus;
    if (canal.isEmpty())
        refus = QStringLiteral("Canal manquant.");
    else if (canal.startsWith(QLatin1String("presence-")))
        refus = QStringLiteral("Les canaux de présence ne sont pas proposés.");
    else if (canal.startsWith(QLatin1String("private-"))
        && !m_store.signature().verifier(connexion.socketId, canal, auth))
        refus = QStringLiteral("Autorisation invalide pour ") + canal + u'.';
    if (!refus.isEmpty()) {
        envoyer(socket,
            evenement(QStringLiteral("pusher:subscription_error"),
                QJsonObject{{"type", "AuthError"}, {"error", refus}, {"status", 401}}, canal));
        return;
    }
    connexion.canaux.insert(canal);
    envoyer(socket, evenement(QStringLiteral("pusher_internal:subscription_succeeded"), {}, canal));
}

// Sends an event to the subscribers of its channel except the connection named by socketExclu, so
// a client need not receive the echo of its own action. An empty socketExclu leaves nobody out,
// because socket ids are never empty.
void ServeurTempsReel::publier(
    const QString &canal, const QString &nom, const QJsonObject &donnees, const QString &socketExclu)
{
    const QJsonObject message = evenement(nom, donnees, canal);
    for (auto it = m_connexions.begin(); it != m_connexions.end(); ++it) {
        if (it.value().canaux.contains(canal) && it.value().socketId != socketExclu)
            envoyer(it.key(), message);
    }
}

// Works in two steps: a connection silent for the activity delay gets a ping, and a later pass
// closes it if nothing has come since. With a delay of 120 s, the ping leaves at the first pass
// that finds 120 s of silence or more.
void ServeurTempsReel::verifierActivite()
{
    const QDateTime maintenant = m_store.maintenant();
    // Iterates over a copy of the keys, because closing a socket can lead to its removal from
    // m_connexions.
    const QList<QWebSocket *> sockets = m_connexions.keys();
    for (QWebSocket *socket : sockets) {
        Connexion &connexion = m_connexions[socket];
        if (connexion.pingEnvoyeLe.isValid()) {
            // The wait for a pong is never longer than the activity delay itself, which matters
            // for short delays.
            if (connexion.pingEnvoyeLe.secsTo(maintenant) >= std::min(delaiPong, m_delaiActivite)) {
                envoyer(socket,
                    QJsonObject{{"event", "pusher:error"},
                        {"data", QJsonObject{{"code", 4201}, {"message", "Pong non reçu."}}}});
                socket->close(QWebSocketProtocol::CloseCode(4201), QStringLiteral("Pong non reçu."));
            }
        } else if (connexion.derniereActivite.secsTo(maintenant) >= m_delaiActivite) {
            connexion.pingEnvoyeLe = maintenant;
            envoyer(socket, evenement(QStringLiteral("pusher:ping"), {}));
        }
    }
}

} // namespace standin
