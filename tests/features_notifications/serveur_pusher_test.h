#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QUrl>

class QWebSocket;
class QWebSocketServer;

// A Pusher protocol 7 server on 127.0.0.1 (port chosen by the system) for the tests of the live
// events: it establishes every connection with a new socket id, accepts a subscription only with
// the signature a back end would give (HMAC-SHA256 of "socket_id:channel" under its secret),
// answers pings, publishes events, and records what it gets.
class ServeurPusherTest : public QObject {
    Q_OBJECT
public:
    struct Recu {
        int connexion;
        QString evenement;
        QJsonObject donnees;
    };

    explicit ServeurPusherTest(QObject *parent = nullptr);
    ~ServeurPusherTest() override;

    quint16 port() const;
    // The signature that the server accepts for a socket id and a channel.
    static QString signature(const QString &socketId, const QString &canal);

    int connexions() const { return int(m_connexions.size()); }
    int connexionsOuvertes() const;
    QString socketId(int connexion) const { return m_connexions.at(connexion).socketId; }
    // The address a connection asked for, path and query included.
    QUrl adresseDemandee(int connexion) const { return m_connexions.at(connexion).adresse; }
    QList<Recu> recus(const QString &evenement) const;
    int abonnementsAcceptes() const { return m_acceptes; }

    // To the latest connection. `donnees` undefined sends no data.
    void publier(const QString &evenement, const QString &canal, const QJsonValue &donnees);
    void couper();

private:
    struct Connexion {
        QWebSocket *socket = nullptr;
        QString socketId;
        QUrl adresse;
        bool ouverte = true;
    };

    void accepter();
    void lire(int connexion, const QString &texte);
    void envoyer(int connexion, const QJsonObject &message);

    QWebSocketServer *m_serveur;
    QList<Connexion> m_connexions;
    QList<Recu> m_recus;
    int m_acceptes = 0;
};
