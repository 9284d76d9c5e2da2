#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace standin {

class Store;

// The realtime server, Pusher Channels protocol 7 over WebSocket on loopback: "/app/<key>?protocol=7",
// connection established with a socket id and an activity time-out, private channels subscribed with
// the authorisation signed by "/broadcasting/auth", ping and pong both ways, and the events that the
// store publishes delivered to the subscribers of their channel. Event data travel as JSON text.
class ServeurTempsReel : public QObject {
    Q_OBJECT
public:
    // `delaiActivite`: the seconds announced to clients, and the silence after which the server
    // pings; it then waits for the pong the shorter of that and `delaiPong`.
    explicit ServeurTempsReel(
        Store &store, int delaiActivite = delaiActiviteParDefaut, QObject *parent = nullptr);
    ~ServeurTempsReel() override;

    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;

    static constexpr int delaiActiviteParDefaut = 120;
    static constexpr int delaiPong = 30;

private:
    struct Connexion {
        QString socketId;
        QSet<QString> canaux;
        QDateTime derniereActivite;
        QDateTime pingEnvoyeLe;
    };

    void onNouvelleConnexion();
    void onMessage(QWebSocket *socket, const QString &texte);
    void abonner(QWebSocket *socket, Connexion &connexion, const QJsonObject &donnees);
    void publier(const QString &canal, const QString &evenement, const QJsonObject &donnees,
        const QString &socketExclu);
    void verifierActivite();
    void refuser(QWebSocket *socket, int code, const QString &message);

    static void envoyer(QWebSocket *socket, const QJsonObject &message);
    static QJsonObject evenement(const QString &nom, const QJsonObject &donnees, const QString &canal = {});

    Store &m_store;
    int m_delaiActivite;
    QWebSocketServer *m_serveur;
    QTimer *m_minuterie;
    QHash<QWebSocket *, Connexion> m_connexions;
};

} // namespace standin
