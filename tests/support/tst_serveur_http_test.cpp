/*
 * Drives the scripted HTTP server with handwritten requests, then checks the raw bytes it returns
 * and the requests it records. Each test scripts its answers first, opens a socket, writes, and
 * lets the event loop run until the answer is complete. Answers belong to a method and path and
 * are used up in the order given, so the order of the repondre() calls matters.
 */
#include "support/json_test.h"
#include "support/serveur_http_test.h"

#include <QTcpSocket>
#include <QTest>

// The fake server speaks to raw sockets here, so that a fault of its own cannot hide behind the
// client's tolerance.
class TestServeurHttpTest : public QObject {
    Q_OBJECT

    static std::unique_ptr<QTcpSocket> connecter(const ServeurHttpTest &serveur)
    {
        // Null when no connection comes within five seconds. The check is left to the caller
        // because QVERIFY can only end a test from the test function itself.
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, serveur.port());
        if (!socket->waitForConnected(5000))
            return nullptr;
        return socket;
    }

private slots:
    void keepAliveAnswersInOrderAndRecordsRequests()
    {
        ServeurHttpTest serveur;
        serveur.repondre("POST", "/api/v1/clients", 201, R"({"data": {"id": 1}})");
        serveur.repondre("POST", "/api/v1/clients", 422, R"({"message": "Non"})");
        auto socket = connecter(serveur);
        QVERIFY(socket);

        // The ë takes two bytes in UTF-8, so Content-Length must be the size in bytes; a count of
        // characters would leave the closing brace in front of the next request.
        const QByteArray corps = R"({"nom": "Zoë", "tel": "+33 6"})";
        const QByteArray requete
            = "POST /api/v1/clients?recherche=%2B33+6&page=2&vide= HTTP/1.1\r\nHost: x\r\n"
              "Content-Type: application/json\r\nContent-Length: "
            + QByteArray::number(corps.size()) + "\r\n\r\n" + corps;
        // Three requests in one write: answered one after the other on the same connection.
        socket->write(requete + requete + "GET /ailleurs HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray recu;
        // Answers can arrive in pieces: they are gathered until three status lines are in and the
        // last body has closed its brace.
        QVERIFY(QTest::qWaitFor([&] {
            recu += socket->readAll();
            return recu.count("HTTP/1.1 ") == 3 && recu.endsWith("}");
        }));
        const qsizetype premier = recu.indexOf("HTTP/1.1 201");
        const qsizetype second = recu.indexOf("HTTP/1.1 422");
        const qsizetype troisieme = recu.indexOf("HTTP/1.1 404");
        QVERIFY(premier >= 0 && premier < second && second < troisieme);
        QVERIFY(recu.contains("no scripted answer for GET /ailleurs"));
        QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);

        QCOMPARE(serveur.requetes().size(), 3);
        QCOMPARE(serveur.requetes("POST", "/api/v1/clients").size(), 2);
        const auto r = serveur.requetes().first();
        // In a query %2B is a plus and a bare + is a space, so "%2B33+6" reads "+33 6".
        QCOMPARE(r.parametre("recherche"), QStringLiteral("+33 6"));
        QCOMPARE(r.parametre("page"), QStringLiteral("2"));
        QCOMPARE(r.parametre("vide"), QString(""));
        QCOMPARE(r.parametre("absent"), std::nullopt);
        QCOMPARE(r.requeteBrute, QByteArray("recherche=%2B33+6&page=2&vide="));
        QCOMPARE(r.entete("content-type"), QByteArray("application/json"));
        QVERIFY(!r.aEntete("Authorization"));
        QCOMPARE(r.corps, corps);
        QCOMPARE_JSON(r.json, R"({"tel": "+33 6", "nom": "Zoë"})");
    }

    void answersInTurnThenTheLastRepeats()
    {
        ServeurHttpTest serveur;
        serveur.repondre("GET", "/a", 200, "un");
        serveur.repondre("GET", "/a", 200, "deux");
        QByteArray recu;
        for (int i = 0; i < 3; ++i) {
            // A new connection each time shows that the place in the script is kept by the server,
            // not by the connection.
            auto socket = connecter(serveur);
            QVERIFY(socket);
            socket->write("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n");
            QVERIFY(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
            // The body has no line break, so the piece after the last one is the body alone.
            recu += socket->readAll().split('\n').last() + ' ';
        }
        QCOMPARE(recu, QByteArray("un deux deux "));
    }

    void closesWhenAskedOrWithoutLength()
    {
        ServeurHttpTest serveur;
        ServeurHttpTest::Reponse sansLongueur;
        sansLongueur.corps = "0123456789";
        // Without a length only the close can mark the end of the body, so the server must close
        // although the request does not ask for it.
        sansLongueur.sansLongueur = true;
        sansLongueur.morceaux = 3;
        serveur.repondre("GET", "/flux", sansLongueur);
        auto socket = connecter(serveur);
        QVERIFY(socket);
        socket->write("GET /flux HTTP/1.1\r\n\r\n");
        QVERIFY(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
        const QByteArray recu = socket->readAll();
        QVERIFY(!recu.contains("Content-Length"));
        QVERIFY(recu.endsWith("\r\n\r\n0123456789"));
    }
};

QTEST_GUILESS_MAIN(TestServeurHttpTest)
#include "tst_serveur_http_test.moc"
