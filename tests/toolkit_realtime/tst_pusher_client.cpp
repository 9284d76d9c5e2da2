/*
 * Drives the real client against the fake server over loopback sockets, both in the test's own
 * thread, so nothing moves unless the test turns the event loop. A typical test builds a Session,
 * sets the server's behaviour, subscribes, connects and waits for the subscription before it
 * provokes the case under test. It then compares what the client reported with what the server
 * recorded. Delays are either a few milliseconds, so that they elapse during the test, or an hour,
 * so that they cannot.
 */
#include "fake_pusher_server.h"

#include "toolkit/json/json.h"
#include "toolkit/realtime/pusher_client.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using toolkit::realtime::PusherClient;
using toolkit::realtime::PusherError;
using toolkit::realtime::PusherEvent;
using toolkit::realtime::PusherOptions;

namespace {

// As QTRY_*, without the pause of QTRY_* and qWaitFor between two turns of the loop: the client and
// the server share one thread and each step of their exchange costs a turn.
bool waitUntil(const std::function<bool()> &condition)
{
    // Upper limit for one wait, reached only when a test is about to fail; a condition that holds
    // earlier ends the wait at once.
    QDeadlineTimer deadline(5000);
    QTimer wake;
    // WaitForMoreEvents blocks until something happens. This timer ends the block every 5 ms, so
    // the deadline is still checked when the sockets are silent.
    wake.start(5);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // processEvents() leaves deferred deletions pending when no event loop is running, so
        // objects given to deleteLater() are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Evaluated once more, so a condition met by the very last turn still counts.
    return condition();
}

} // namespace

// The condition is evaluated on every turn of the loop, so it must have no side effects.
#define WAIT_VERIFY(condition) QVERIFY(waitUntil([&] { return bool(condition); }))
// The result of the wait is ignored on purpose: after a timeout QCOMPARE fails by itself and
// prints both values, which a plain QVERIFY would not.
#define WAIT_COMPARE(actual, expected)                                                                       \
    do {                                                                                                     \
        (void)waitUntil([&] { return (actual) == (expected); });                                             \
        QCOMPARE(actual, expected);                                                                          \
    } while (false)

namespace {

const QString channel = QStringLiteral("private-institut.7");
// Far beyond the 5 s limit of waitUntil(), so a reconnection seen in a test that uses it cannot
// come from the delay running out.
constexpr auto never = std::chrono::hours(1);

// Builds the text of a protocol message. An empty channel name or an undefined value leaves its
// key out altogether, which is how the "no data" row gets a message without "data"; an empty
// object would still be written.
QString message(const QString &event, const QString &channelName, const QJsonValue &data)
{
    QJsonObject object{{"event", event}};
    if (!channelName.isEmpty())
        object.insert("channel", channelName);
    if (!data.isUndefined())
        object.insert("data", data);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A client on the fake server with everything it reports, and the calls of its delegate.
struct Session {
    // The client asks for its address through a callback into this object, and the handlers below
    // capture it too, so a Session must stay where it was built.
    explicit Session(PusherOptions options = {})
        : client(std::make_unique<PusherClient>([this] { return server.url(); }, options))
    {
        QObject::connect(client.get(), &PusherClient::eventReceived,
            [this](const PusherEvent &event) { events << event; });
        QObject::connect(client.get(), &PusherClient::errorOccurred,
            [this](const PusherError &error) { errors << error; });
        QObject::connect(client.get(), &PusherClient::subscriptionSucceeded,
            [this](const QString &name) { subscribed << name; });
    }

    // The delegate of a well-behaved back end: it signs for the socket id it is given.
    PusherClient::Authorizer authorizer()
    {
        // The arguments are taken by value because the coroutine still needs them after its
        // suspension. The request is noted before the wait, so authorisations lists what was asked
        // for, even if the answer is never used.
        return [this](QString socketId, QString name) -> QCoro::Task<QString> {
            authorisations << std::pair(socketId, name);
            // Makes the answer arrive in a later turn of the loop, as a reply from a network
            // would, and not within the client's own call.
            co_await QCoro::sleepFor(1ms);
            co_return FakePusherServer::authFor(socketId, name);
        };
    }

    bool waitForSubscriptions(int count)
    {
        // Waits for at least count, then insists on exactly count: when 1 is expected, two notices
        // arriving in the same turn make it fail.
        return waitUntil([&] { return subscribed.size() >= count; }) && subscribed.size() == count;
    }

    // Declared before client, so it is built first and destroyed last, as the client's address
    // callback reads it.
    FakePusherServer server;
    // Held by pointer so that a test can destroy the client while the server goes on running.
    std::unique_ptr<PusherClient> client;
    QList<PusherEvent> events;
    QList<PusherError> errors;
    QStringList subscribed;
    QList<std::pair<QString, QString>> authorisations;
};

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the table whose rows are
// fed one by one to the test of the same name. Each run builds its own client and server, so no
// state passes from one row to the next.
class TestPusherClient : public QObject {
    Q_OBJECT
private slots:
    // Pins the defaults, since the other tests override the timings they depend on and would not
    // notice a change.
    void defaultTimings()
    {
        const PusherOptions options;
        QCOMPARE(options.activityTimeout, 120s);
        QCOMPARE(options.pongTimeout, 30s);
        QCOMPARE(options.handshakeTimeout, 10s);
        QCOMPARE(options.reconnectDelay, 5s);
    }

    void everyConnectionSubscribesWithANewAuthorisation()
    {
        Session s({.reconnectDelay = 10ms});
        // Below the client's default of 120 s, so the 60 s checked further down can only have come
        // from the establishing message.
        s.server.activityTimeoutSeconds = 60;
        s.client->subscribePrivate(channel, s.authorizer());
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(1));
        QCOMPARE(s.client->state(), PusherClient::State::Connected);
        QCOMPARE(s.client->socketId(), s.server.socketId(0));
        QCOMPARE(s.client->activityTimeout(), 60s);
        QVERIFY(s.client->isSubscribed(channel));

        // The subscription is not requested again by the test: the second one must come from the
        // client's own memory of the channel.
        s.server.drop();
        QVERIFY(s.waitForSubscriptions(2));
        QCOMPARE(s.server.connectionCount(), 2);
        QCOMPARE(s.client->socketId(), s.server.socketId(1));
        QVERIFY(s.server.socketId(0) != s.server.socketId(1));
        // One request per connection, each with that connection's id: "1000.7919" first, then
        // "1001.15838". Reusing the first signature would leave a single entry here and be refused
        // by the server.
        const QList<std::pair<QString, QString>> expected{
            {s.server.socketId(0), channel}, {s.server.socketId(1), channel}};
        QCOMPARE(s.authorisations, expected);
        QCOMPARE(s.server.subscriptionsAccepted(), 2);
        // The drop is the only error; the refusal of a stale signature would have added another.
        QCOMPARE(s.errors.size(), 1);
        QVERIFY(s.errors.first().endsConnection());

        s.client->disconnectFromServer();
        QCOMPARE(s.client->state(), PusherClient::State::Disconnected);
        // The client's state changes at once, but the close frame reaches the server only in a
        // later turn, hence the wait. 1000 is the code of a normal closure.
        WAIT_COMPARE(s.server.closeCodeFromClient(1), 1000);
    }

    // An authorisation that arrives after its connection died must not be sent on the next one.
    void lateAuthorisationOfAnOldSocketIsDropped()
    {
        Session s({.reconnectDelay = 10ms});
        bool firstAnswered = false;
        s.client->subscribePrivate(channel, [&](QString socketId, QString name) -> QCoro::Task<QString> {
            // Read before the request is noted, otherwise the list would never be empty and no
            // call would count as the first.
            const bool first = s.authorisations.isEmpty();
            s.authorisations << std::pair(socketId, name);
            if (first) {
                // The connection dies while its authorisation is pending. The answer takes 100 ms
                // and the reconnection delay is 10 ms, so the late signature normally arrives when
                // the second connection is already in use.
                s.server.drop();
                co_await QCoro::sleepFor(100ms);
                firstAnswered = true;
            }
            co_return FakePusherServer::authFor(socketId, name);
        });
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(1));
        WAIT_VERIFY(firstAnswered);
        // Leaves time for a wrongly sent subscription to reach the server, as its absence cannot
        // be waited for.
        QTest::qWait(50);
        const auto subscribes = s.server.received(QStringLiteral("pusher:subscribe"));
        QCOMPARE(subscribes.size(), 1);
        // The index counts from 0, so this is the second connection; the first one never sent a
        // subscription.
        QCOMPARE(subscribes.first().connection, 1);
        QCOMPARE(s.errors.size(), 1);
        QVERIFY(s.errors.first().endsConnection());
    }

    void onlyChannelEventsReachTheStream_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("data");

        // QJsonObject keeps its keys sorted, so "donnees" is written before "titre" and the
        // expected text below has that order.
        const QJsonObject object{{"titre", "Rappel"}, {"donnees", QJsonObject{{"rendez_vous_id", "12"}}}};
        QTest::newRow("subscription notice")
            << message("pusher:subscription_succeeded", channel, "{}") << false << QString();
        QTest::newRow("internal event")
            << message("pusher_internal:member_added", channel, "{}") << false << QString();
        QTest::newRow("protocol error")
            << message("pusher:error", {}, QJsonObject{{"code", 4201}}) << false << QString();
        QTest::newRow("other channel")
            << message("agenda.modifie", "private-autre", "{}") << false << QString();
        QTest::newRow("no JSON") << QStringLiteral("<html>") << false << QString();
        // The quoted text and the plain object of the next row must both reach the receiver as a
        // decoded object.
        QTest::newRow("data as a JSON text of an object") << message("agenda.modifie", channel,
            "{\"rendez_vous_id\":12}") << true << QStringLiteral("{\"rendez_vous_id\":12}");
        QTest::newRow("data as an object")
            << message("notification", channel, object) << true
            << QStringLiteral("{\"donnees\":{\"rendez_vous_id\":\"12\"},\"titre\":\"Rappel\"}");
        // Data that is not an object does not suppress the event: plain text, a list and missing
        // data are all delivered with an empty object.
        QTest::newRow("data as plain text") << message("agenda.modifie", channel, "bonjour") << true << "{}";
        QTest::newRow("data as a JSON list") << message("agenda.modifie", channel, "[1,2]") << true << "{}";
        QTest::newRow("no data") << message("agenda.modifie", channel, QJsonValue::Undefined) << true << "{}";
    }
    void onlyChannelEventsReachTheStream()
    {
        QFETCH(QString, text);
        QFETCH(bool, delivered);
        QFETCH(QString, data);

        Session s;
        s.client->subscribePrivate(channel, s.authorizer());
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(1));
        s.server.sendText(text);
        // A marker that is certain to be delivered. Messages on one socket keep their order, so
        // once "fin" is in, the text before it has been handled, and its absence can be checked
        // without a pause.
        s.server.sendText(message("fin", channel, "{}"));
        WAIT_VERIFY(!s.events.isEmpty() && s.events.last().name == QLatin1String("fin"));

        // The marker counts for one: two events when the text was delivered, one when it was
        // filtered out.
        QCOMPARE(s.events.size(), delivered ? 2 : 1);
        if (delivered) {
            const PusherEvent &event = s.events.first();
            QCOMPARE(event.channel, channel);
            QCOMPARE(QString::fromUtf8(toolkit::json::serialize(event.data)), data);
        }
        // Also holds for the pusher:error row: code 4201 in a message leaves the connection up,
        // while the same number as a close code ends it in the next test.
        QCOMPARE(s.client->state(), PusherClient::State::Connected);
    }

    void failuresAreReportedAndReconnected_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<PusherError::Kind>("kind");
        QTest::addColumn<int>("code");
        // For a socket error the code is the QAbstractSocket value; 1 is RemoteHostClosedError.
        QTest::newRow("dropped") << "drop" << PusherError::Kind::Socket << 1;
        QTest::newRow("normal close") << "1000" << PusherError::Kind::Closed << 1000;
        QTest::newRow("refused as is (4001)") << "4001" << PusherError::Kind::Closed << 4001;
        QTest::newRow("retry later (4100)") << "4100" << PusherError::Kind::Closed << 4100;
        QTest::newRow("retry at once (4201)") << "4201" << PusherError::Kind::Closed << 4201;
        // 1009 is the WebSocket close code for a message that is too big.
        QTest::newRow("oversized message") << "flood" << PusherError::Kind::Closed << 1009;
    }
    void failuresAreReportedAndReconnected()
    {
        QFETCH(QString, ending);
        QFETCH(PusherError::Kind, kind);
        QFETCH(int, code);

        Session s({.reconnectDelay = 10ms});
        s.client->subscribePrivate(channel, s.authorizer());
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(1));
        // Three ways to end the connection: an abort without a close frame, a message over the
        // size limit, or a close with the number held in the row. The flood has maxMessageSize
        // characters in its data alone, so the surrounding JSON takes it over the limit.
        if (ending == QLatin1String("drop"))
            s.server.drop();
        else if (ending == QLatin1String("flood"))
            s.server.sendText(
                message("agenda.modifie", channel, QString(PusherClient::maxMessageSize, u'x')));
        else
            s.server.close(ending.toInt());

        WAIT_COMPARE(s.errors.size(), 1);
        QCOMPARE(s.errors.first().kind, kind);
        QCOMPARE(s.errors.first().code, code);
        QVERIFY(s.errors.first().endsConnection());
        // Whatever the code, the client comes back and subscribes again, even after 4001.
        QVERIFY(s.waitForSubscriptions(2));
        QCOMPARE(s.server.connectionCount(), 2);
        QCOMPARE(s.client->state(), PusherClient::State::Connected);
        // Matters for the oversized row: the message must be discarded, not delivered before the
        // connection ends.
        QCOMPARE(s.events.size(), 0);
    }

    void reconnectionWaitsForTheDelay()
    {
        Session s({.reconnectDelay = never});
        s.client->subscribePrivate(channel, s.authorizer());
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(1));
        s.server.drop();
        WAIT_COMPARE(s.client->state(), PusherClient::State::WaitingToReconnect);
        // With a delay of an hour nothing should happen in this time; a client that ignored the
        // delay would have connected again.
        QTest::qWait(100);
        QCOMPARE(s.server.connectionCount(), 1);
        // Both are cleared as soon as the connection is lost, not when the next one replaces it.
        QVERIFY(!s.client->isSubscribed(channel));
        QVERIFY(s.client->socketId().isEmpty());

        // Asked to reconnect, the client does not wait for the rest of the delay.
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(2));
        QCOMPARE(s.server.connectionCount(), 2);
    }

    void cancellingWithinTheDelayPreventsReconnection_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("disconnected") << false;
        QTest::newRow("destroyed") << true;
    }
    void cancellingWithinTheDelayPreventsReconnection()
    {
        QFETCH(bool, destroy);

        // Long enough for the waiting state to be observed, since waitUntil() looks at least every
        // 5 ms when idle, and short enough to be outlasted by the pause at the end.
        Session s({.reconnectDelay = 50ms});
        s.client->subscribePrivate(channel, s.authorizer());
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(1));
        s.server.drop();
        WAIT_COMPARE(s.client->state(), PusherClient::State::WaitingToReconnect);
        if (destroy) {
            // Destroying the client must also cancel its pending reconnection.
            s.client.reset();
        } else {
            s.client->disconnectFromServer();
            QCOMPARE(s.client->state(), PusherClient::State::Disconnected);
        }
        // Three times the delay, so a reconnection that was still pending would have shown up as a
        // second connection.
        QTest::qWait(150);
        QCOMPARE(s.server.connectionCount(), 1);
    }

    void silenceIsDetectedByPing_data()
    {
        QTest::addColumn<bool>("answerPings");
        QTest::newRow("server answers") << true;
        QTest::newRow("server silent") << false;
    }
    void silenceIsDetectedByPing()
    {
        QFETCH(bool, answerPings);

        // The pong timeout is much longer than the activity timeout, so a slow turn of the loop is
        // not mistaken for a silent server.
        Session s({.activityTimeout = 20ms, .pongTimeout = 150ms, .reconnectDelay = never});
        s.server.answerPings = answerPings;
        s.client->subscribePrivate(channel, s.authorizer());
        s.client->connectToServer();
        QVERIFY(s.waitForSubscriptions(1));
        // The server announces 120 s, yet the client keeps its own 20 ms. With the 60 s case
        // above, where the server's value was the smaller, this shows that the lower of the two
        // applies.
        QCOMPARE(s.client->activityTimeout(), 20ms);

        if (answerPings) {
            // Several ping rounds, each answered in time: the connection stays.
            WAIT_VERIFY(s.server.received(QStringLiteral("pusher:ping")).size() >= 4);
            QCOMPARE(s.errors.size(), 0);
            QCOMPARE(s.client->state(), PusherClient::State::Connected);
        } else {
            WAIT_COMPARE(s.errors.size(), 1);
            QCOMPARE(s.errors.first().kind, PusherError::Kind::Timeout);
            // The timeout must come from an unanswered ping, not from mere inactivity.
            QVERIFY(!s.server.received(QStringLiteral("pusher:ping")).isEmpty());
            QCOMPARE(s.client->state(), PusherClient::State::WaitingToReconnect);
        }
        QCOMPARE(s.server.connectionCount(), 1);
    }

    void unestablishedConnectionFailsAtItsDeadline()
    {
        // The server answers pings but never establishes: the client must not ping, nor wait for ever.
        Session s({.activityTimeout = 10ms,
            .pongTimeout = 10ms,
            .handshakeTimeout = 200ms,
            .reconnectDelay = 20ms});
        // Must be set before connecting, as the server reads it when the connection arrives.
        s.server.establish = false;
        s.client->connectToServer();
        WAIT_COMPARE(s.errors.size(), 1);
        QCOMPARE(s.errors.first().kind, PusherError::Kind::Timeout);
        QVERIFY(s.errors.first().endsConnection());
        // The handshake deadline of 200 ms spans twenty activity periods of 10 ms, so a client
        // that started its activity timer too early would have sent a ping by now.
        QVERIFY(s.server.received(QStringLiteral("pusher:ping")).isEmpty());
        // Then the next attempt, after the reconnection delay.
        WAIT_COMPARE(s.server.connectionCount(), 2);
        QVERIFY(s.client->state() != PusherClient::State::Connected);
    }

    void refusedConnectionIsASocketError()
    {
        // Listening and closing again yields a port number that was free a moment ago and on which
        // nothing listens, so the connection is refused at once.
        QTcpServer ferme;
        QVERIFY(ferme.listen(QHostAddress::LocalHost, 0));
        const quint16 port = ferme.serverPort();
        ferme.close();
        // Declared before the client, so the list outlives the handler that fills it.
        QList<PusherError> errors;
        PusherClient client([port] { return QUrl(QStringLiteral("ws://127.0.0.1:%1/app/cle").arg(port)); },
            {.reconnectDelay = never});
        QObject::connect(
            &client, &PusherClient::errorOccurred, [&errors](const PusherError &e) { errors << e; });
        client.connectToServer();
        WAIT_COMPARE(errors.size(), 1);
        QCOMPARE(errors.first().kind, PusherError::Kind::Socket);
        QCOMPARE(errors.first().code, int(QAbstractSocket::ConnectionRefusedError));
        QCOMPARE(client.state(), PusherClient::State::WaitingToReconnect);
    }

    void answersTheServersPing()
    {
        Session s;
        s.client->connectToServer();
        // No channel is subscribed here: the connected state depends on the establishing message
        // alone.
        WAIT_COMPARE(s.client->state(), PusherClient::State::Connected);
        s.server.sendText(message("pusher:ping", {}, "{}"));
        WAIT_COMPARE(s.server.received(QStringLiteral("pusher:pong")).size(), 1);
        // The server's ping is answered by the client itself and must not show up as an event.
        QCOMPARE(s.events.size(), 0);
    }

    void refusedAuthorisationsAreReported_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<PusherError::Kind>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The code and text of the first two rows are those the fake server puts in its two forms
        // of refusal.
        QTest::newRow("pusher:error")
            << "wrong auth, pusher:error" << PusherError::Kind::Server << 4009 << "Invalid signature";
        QTest::newRow("subscription error") << "wrong auth, subscription error"
                                            << PusherError::Kind::Subscription << 401 << "Invalid signature";
        QTest::newRow("delegate throws")
            << "throws" << PusherError::Kind::Authorization << 0 << QStringLiteral("accès refusé");
        QTest::newRow("delegate gives nothing")
            << "empty" << PusherError::Kind::Authorization << 0 << "empty authorisation";
    }
    void refusedAuthorisationsAreReported()
    {
        QFETCH(QString, refusal);
        QFETCH(PusherError::Kind, kind);
        QFETCH(int, code);
        QFETCH(QString, text);

        Session s;
        if (refusal.endsWith(QLatin1String("subscription error")))
            s.server.rejection = FakePusherServer::Rejection::SubscriptionError;
        // The delegate gives one of three bad outcomes: an exception, an empty string, or a
        // well-formed value with a wrong signature, used for both "wrong auth" rows. The wait
        // comes first, so the exception is thrown after the coroutine has been suspended and
        // reaches the client through the awaited task.
        s.client->subscribePrivate(channel, [refusal](QString, QString) -> QCoro::Task<QString> {
            co_await QCoro::sleepFor(1ms);
            if (refusal == QLatin1String("throws"))
                throw std::runtime_error("accès refusé");
            co_return refusal == QLatin1String("empty") ? QString() : QStringLiteral("cle-test:0000");
        });
        s.client->connectToServer();

        WAIT_COMPARE(s.errors.size(), 1);
        const PusherError &error = s.errors.first();
        QCOMPARE(error.kind, kind);
        QCOMPARE(error.code, code);
        QCOMPARE(error.message, text);
        // The server's pusher:error message names no channel, so there is none to compare in that
        // row.
        if (kind != PusherError::Kind::Server)
            QCOMPARE(error.channel, channel);
        QVERIFY(!error.endsConnection());
        // When the delegate fails there is nothing to send, so the server sees no subscription; a
        // wrong signature is sent once and not retried.
        QCOMPARE(s.server.received(QStringLiteral("pusher:subscribe")).size(),
            kind == PusherError::Kind::Authorization ? 0 : 1);
        // A refused channel costs only that channel: the connection stays up for others.
        QCOMPARE(s.client->state(), PusherClient::State::Connected);
        QVERIFY(!s.client->isSubscribed(channel));
    }
};

// Runs the tests under a QCoreApplication, enough for sockets and timers and without need of a
// display. The moc include that follows is required because the Q_OBJECT class is defined in a
// .cpp.
QTEST_GUILESS_MAIN(TestPusherClient)
#include "tst_pusher_client.moc"
