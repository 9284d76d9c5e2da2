#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QUrl>

class QWebSocket;
class QWebSocketServer;

// A Pusher protocol 7 server on 127.0.0.1 (port chosen by the system) for the tests of the realtime
// client and of the live events: it establishes every connection with a new socket id, accepts a
// subscription only with the signature a back end would give (HMAC-SHA256 of "socket_id:channel"
// under its secret), answers pings, publishes events, and records what it gets.
class ServeurPusherTest : public QObject {
    Q_OBJECT
public:
    // How a subscription with a wrong signature is refused.
    enum class Refus { ErreurAbonnement, ErreurPusher };

    struct Recu {
        int connexion;
        QString evenement;
        QJsonObject donnees;
    };

    explicit ServeurPusherTest(QObject *parent = nullptr);
    ~ServeurPusherTest() override;

    quint16 port() const;
    // "ws://127.0.0.1:<port>/app/cle-test?protocol=7&client=test&version=1.0"
    QUrl url() const;
    // The signature that the server accepts for a socket id and a channel.
    static QString signature(const QString &socketId, const QString &canal);

    // Behaviour, to set before the client connects.
    bool repondrePings = true;
    // When false, connections are accepted and pings answered, but never established.
    bool etablir = true;
    int delaiActiviteSecondes = 120;
    Refus refus = Refus::ErreurAbonnement;

    int connexions() const { return int(m_connexions.size()); }
    int connexionsOuvertes() const;
    QString socketId(int connexion) const { return m_connexions.at(connexion).socketId; }
    // The address a connection asked for, path and query included.
    QUrl adresseDemandee(int connexion) const { return m_connexions.at(connexion).adresse; }
    // Close code of a connection that the client closed, -1 while open or when dropped by the server.
    int codeFermetureClient(int connexion) const { return m_connexions.at(connexion).codeFermeture; }
    QList<Recu> recus(const QString &evenement) const;
    int abonnementsAcceptes() const { return m_acceptes; }

    // To the latest connection. `donnees` undefined sends no data.
    void publier(const QString &evenement, const QString &canal, const QJsonValue &donnees);
    void envoyerTexte(const QString &texte);
    // Drops the connection without a close frame.
    void couper();
    void fermer(int code);

private:
    struct Connexion {
        QWebSocket *socket = nullptr;
        QString socketId;
        QUrl adresse;
        bool ouverte = true;
        int codeFermeture = -1;
    };

    void accepter();
    void lire(int connexion, const QString &texte);
    void envoyer(int connexion, const QJsonObject &message);

    QWebSocketServer *m_serveur;
    QList<Connexion> m_connexions;
    QList<Recu> m_recus;
    int m_acceptes = 0;
};
