#pragma once

// A real HTTP/1.1 server on 127.0.0.1 for tests of the HTTP client and the repositories.
//
// It listens on a port chosen by the system, answers each request as the test scripted it for its
// method and path, and records every request it receives. The bytes really cross a socket, so the
// client is tested as it runs.
//
//     ServeurHttpTest serveur;
//     ClientHttp client(serveur.urlApi(), ...);
//     serveur.repondre("GET", "/api/v1/clients", 200, R"({"data": []})");
//     serveur.repondre("POST", "/api/v1/clients", {.statut = 422, .corps = R"({"message": "Non"})"});
//     ... run the code under test (support/attente.h) ...
//     QCOMPARE(serveur.requetes().size(), 2);
//     const auto requete = serveur.derniere();
//     QCOMPARE(requete.parametre("recherche"), "+33 6");
//     QCOMPARE(requete.entete("Authorization"), "Bearer abc");
//     QCOMPARE_JSON(requete.json, R"({"nom": "Zoë"})");           // support/json_test.h
//
// Answers: several answers scripted for the same route are used in turn and the last one repeats.
// A route without a script gets 404 with a JSON message that names it. An answer may wait before
// it is sent (`delai`), never come (`silence`: the connection stays open), or be a closed
// connection (`fermer`); its body may come in pieces (`morceaux`, `intervalle`) or without a length
// (`sansLongueur`: the connection then closes after the body).
//
// Connections: keep-alive by default, closed after the answer when the request or the answer says
// "Connection: close". Request bodies are read by their Content-Length (chunked bodies are not
// supported). Requests on one connection are answered in order.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <boost/json/value.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

class ServeurHttpTest : public QObject {
    Q_OBJECT
public:
    using Entetes = QList<std::pair<QByteArray, QByteArray>>;

    struct Reponse {
        int statut = 200;
        // Sent as given; "Content-Type: application/json" is added when the body is not empty and
        // `entetes` names no Content-Type.
        QByteArray corps;
        Entetes entetes;
        std::chrono::milliseconds delai{0};
        bool silence = false;
        bool fermer = false;
        int morceaux = 1;
        std::chrono::milliseconds intervalle{0};
        bool sansLongueur = false;
    };

    struct Requete {
        QByteArray methode;
        // Percent-decoded, without the query.
        QString chemin;
        // As received, after the "?".
        QByteArray requeteBrute;
        // Decoded as the back end decodes a query ("+" is a space), in order.
        QList<std::pair<QString, QString>> parametres;
        // Names as received.
        Entetes entetes;
        QByteArray corps;
        // The body parsed as JSON, when it is JSON.
        std::optional<boost::json::value> json;

        // Case-insensitive; null when absent.
        QByteArray entete(const QByteArray &nom) const;
        bool aEntete(const QByteArray &nom) const;
        // The first value of a query parameter; none when absent.
        std::optional<QString> parametre(const QString &cle) const;
    };

    using Script = std::function<Reponse(const Requete &)>;

    // Listens on 127.0.0.1 at once; a failure to listen is fatal to the test run.
    explicit ServeurHttpTest(QObject *parent = nullptr);
    ~ServeurHttpTest() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QUrl url() const;
    // "http://127.0.0.1:<port>/api/v1"
    QUrl urlApi() const;

    // `chemin` is the full path as the server sees it ("/api/v1/clients"), without the query.
    void repondre(const QByteArray &methode, const QString &chemin, int statut, const QByteArray &corps = {});
    void repondre(const QByteArray &methode, const QString &chemin, Reponse reponse);
    // Computes the answer from the request (every request of the route, until scripted again).
    void repondreAvec(const QByteArray &methode, const QString &chemin, Script script);

    const QList<Requete> &requetes() const { return m_requetes; }
    QList<Requete> requetes(const QByteArray &methode, const QString &chemin) const;
    // The last request received; a default one when none came.
    Requete derniere() const;
    // Runs the event loop until `nombre` requests have been received in all, or the time is up.
    bool attendreRequetes(qsizetype nombre, std::chrono::milliseconds limite = std::chrono::seconds(5));

    // Forgets scripts and recorded requests; connections stay.
    void reinitialiser();
    // Drops every connection and every later one before reading it: a request gets no answer.
    void fermer();

signals:
    void requeteRecue();

private:
    struct Connexion {
        QByteArray tampon;
        bool occupee = false;
    };
    struct Route {
        QList<Reponse> reponses;
        Script script;
    };

    void accepter();
    void lire(QTcpSocket *socket);
    void traiter(QTcpSocket *socket);
    Reponse reponsePour(const Requete &requete);
    void envoyer(QTcpSocket *socket, const Requete &requete, const Reponse &reponse);
    void envoyerMorceau(QPointer<QTcpSocket> socket, QByteArray corps, qsizetype debut, qsizetype taille,
        std::chrono::milliseconds intervalle, bool fermerConnexion);
    void terminer(QTcpSocket *socket, bool fermerConnexion);

    QTcpServer *m_serveur;
    std::map<QTcpSocket *, Connexion> m_connexions;
    bool m_ferme = false;
    std::map<std::pair<QByteArray, QString>, Route> m_routes;
    QList<Requete> m_requetes;
};
