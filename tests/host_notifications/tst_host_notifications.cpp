// The notifications bridge against a fake org.freedesktop.Notifications server that this test puts
// on a private session bus (run inside scripts/private-session.sh), reached as the application
// reaches it.

#include "tests/support/attente.h"
#include "toolkit/channels/channel_error.h"

#include "core/plateforme/canal_notifications.h"
#include "host/bridges/linux/freedesktop_notification_service.h"
#include "host/bridges/notifications_bridge.h"
#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        uint id;
    };

    QStringList capabilities;
    QList<Notification> received;
    QList<uint> closed;

public slots:
    QStringList GetCapabilities() { return capabilities; }

    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &, int)
    {
        const uint id = replacesId ? replacesId : m_nextId++;
        received << Notification{appName, replacesId, summary, body, actions, id};
        return id;
    }

    void CloseNotification(uint id) { closed << id; }

private:
    uint m_nextId = 17;
};

class TestHostNotifications : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void notificationReachesTheServerAndItsClickComesBack_data();
    void notificationReachesTheServerAndItsClickComesBack();
    void clicksAreMatchedToTheirNotification();
    void closeWithdrawsWhatTheBridgeStillHolds();
    void endingTheRunWithdrawsItsNotifications_data();
    void endingTheRunWithdrawsItsNotifications();
    void launchDetailsAreEmpty();
    void withoutServerInitialisationFails();

private:
    void emitSignal(QDBusConnection &from, const QString &name, const QList<QVariant> &arguments);

    QDBusConnection m_serverBus{QString()};
    FakeNotificationServer m_server;
    toolkit::ChannelRegistry *m_registry = nullptr;
    CanalNotifications *m_canal = nullptr;
};

void TestHostNotifications::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run through scripts/private-session.sh");
    QCoreApplication::setApplicationName(QStringLiteral("Belvane"));
    m_serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-server"));
    QVERIFY(m_serverBus.isConnected());
    QVERIFY(m_serverBus.registerObject(objectPath, &m_server, QDBusConnection::ExportAllSlots));
}

void TestHostNotifications::init()
{
    QVERIFY(m_serverBus.registerService(serviceName));
    m_server.received.clear();
    m_server.closed.clear();
    m_server.capabilities = {QStringLiteral("actions"), QStringLiteral("body")};
    m_registry = new toolkit::ChannelRegistry;
    (new NotificationsBridge(new FreedesktopNotificationService(), m_registry))->attach(*m_registry);
    m_canal = new CanalNotifications(*m_registry);
}

void TestHostNotifications::cleanup()
{
    delete m_canal;
    delete m_registry;
    m_serverBus.unregisterService(serviceName);
}

void TestHostNotifications::emitSignal(
    QDBusConnection &from, const QString &name, const QList<QVariant> &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, name);
    signal.setArguments(arguments);
    QVERIFY(from.send(signal));
    // A round trip on the same connection: the bus has routed the signal once its answer is back.
    QVERIFY(from.interface()->isServiceRegistered(serviceName).isValid());
    // Then one on the bridge's connection, which reads its messages in order: once this answer is
    // back the signal has been queued for the bridge, and handling the posted events delivers it.
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).isValid());
    QCoreApplication::processEvents();
}

void TestHostNotifications::notificationReachesTheServerAndItsClickComesBack_data()
{
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QString>("expectedBody");
    QTest::newRow("server renders markup") << true << "Léa &lt;b&gt;Martin&lt;/b&gt; &amp; fils, 14:30";
    QTest::newRow("plain-text server") << false << "Léa <b>Martin</b> & fils, 14:30";
}

void TestHostNotifications::notificationReachesTheServerAndItsClickComesBack()
{
    QFETCH(bool, markup);
    QFETCH(QString, expectedBody);
    if (markup)
        m_server.capabilities << QStringLiteral("body-markup");

    const auto ready = attendre(m_canal->initialiser());
    QVERIFY2(ready.valeur,
        ready.erreur<toolkit::ChannelError>() ? ready.erreur<toolkit::ChannelError>()->what() : "");
    QCOMPARE(*ready.valeur, true);

    const auto shown = attendre(m_canal->afficher(0, QStringLiteral("Nouveau rendez-vous <i>demain</i>"),
        QStringLiteral("Léa <b>Martin</b> & fils, 14:30"), QStringLiteral("12")));
    QVERIFY2(shown.valeur,
        shown.erreur<toolkit::ChannelError>() ? shown.erreur<toolkit::ChannelError>()->what() : "");
    QCOMPARE(m_server.received.size(), 1);
    const auto &n = m_server.received.first();
    QCOMPARE(n.appName, QStringLiteral("Belvane"));
    // The summary is plain text by the protocol: it goes as it is.
    QCOMPARE(n.summary, QStringLiteral("Nouveau rendez-vous <i>demain</i>"));
    QCOMPARE(n.body, expectedBody);
    QVERIFY(n.actions.contains(QStringLiteral("default")));

    QSignalSpy clicked(m_canal, &CanalNotifications::notificationCliquee);
    emitSignal(m_serverBus, QStringLiteral("ActionInvoked"), {n.id, QStringLiteral("default")});
    QVERIFY(clicked.wait());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 0);
    QCOMPARE(clicked.at(0).at(1).toString(), QStringLiteral("12"));
}

void TestHostNotifications::clicksAreMatchedToTheirNotification()
{
    QVERIFY(attendre(m_canal->initialiser()).valeur);
    QVERIFY(attendre(m_canal->afficher(0, QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("12")))
                .valeur);
    QVERIFY(attendre(m_canal->afficher(1, QStringLiteral("B"), QStringLiteral("b"), std::nullopt)).valeur);
    // Shown again under the same number: it replaces the first one on the server.
    QVERIFY(attendre(m_canal->afficher(0, QStringLiteral("A2"), QStringLiteral("a2"), QStringLiteral("13")))
                .valeur);
    QCOMPARE(m_server.received.size(), 3);
    // Calls for different numbers may reach the server in either order: find each by its title.
    const auto shown = [this](const QString &summary) {
        for (const auto &r : m_server.received)
            if (r.summary == summary)
                return r;
        return m_server.received.first();
    };
    const uint first = shown(QStringLiteral("A")).id;
    const uint second = shown(QStringLiteral("B")).id;
    QCOMPARE(shown(QStringLiteral("B")).replacesId, 0u);
    QCOMPARE(shown(QStringLiteral("A2")).replacesId, first);

    QSignalSpy clicked(m_canal, &CanalNotifications::notificationCliquee);
    // Not believed: another action, another application's notification, and a sender that does
    // not own the notification service.
    QDBusConnection impostor
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    emitSignal(impostor, QStringLiteral("ActionInvoked"), {first, QStringLiteral("default")});
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
    emitSignal(m_serverBus, QStringLiteral("ActionInvoked"), {first, QStringLiteral("other")});
    emitSignal(m_serverBus, QStringLiteral("ActionInvoked"), {second + 1000, QStringLiteral("default")});
    // Believed: the two real clicks, in order; a notification without payload gives an empty one.
    emitSignal(m_serverBus, QStringLiteral("ActionInvoked"), {second, QStringLiteral("default")});
    emitSignal(m_serverBus, QStringLiteral("ActionInvoked"), {first, QStringLiteral("default")});
    QTRY_COMPARE(clicked.size(), 2);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    QCOMPARE(clicked.at(0).at(1).toString(), QString());
    QCOMPARE(clicked.at(1).at(0).toInt(), 0);
    QCOMPARE(clicked.at(1).at(1).toString(), QStringLiteral("13"));

    // Once the server closed a notification, its number no longer stands for it.
    emitSignal(m_serverBus, QStringLiteral("NotificationClosed"), {first, 2u});
    QVERIFY(attendre(m_canal->afficher(0, QStringLiteral("A3"), QStringLiteral("a3"), QStringLiteral("14")))
                .valeur);
    QCOMPARE(m_server.received.last().replacesId, 0u);
}

// The server is asked to close each notification the bridge still holds under the numbers given:
// not one it never showed, nor one the server closed by itself. A click on a withdrawn one that
// the server sends late is not reported.
void TestHostNotifications::closeWithdrawsWhatTheBridgeStillHolds()
{
    QVERIFY(attendre(m_canal->initialiser()).valeur);
    for (int id = 0; id < 3; ++id)
        QVERIFY(attendre(m_canal->afficher(id, QStringLiteral("N%1").arg(id), QStringLiteral("n"),
                             QString::number(20 + id)))
                    .valeur);
    QCOMPARE(m_server.received.size(), 3);
    QHash<QString, uint> serverId;
    for (const auto &r : m_server.received)
        serverId.insert(r.summary, r.id);
    emitSignal(m_serverBus, QStringLiteral("NotificationClosed"), {serverId.value(QStringLiteral("N1")), 2u});

    const auto closing = attendre(m_canal->retirer({0, 1, 2, 7}));
    QVERIFY2(closing.valeur, qPrintable(closing.description()));
    std::sort(m_server.closed.begin(), m_server.closed.end());
    QCOMPARE(m_server.closed,
        (QList<uint>{serverId.value(QStringLiteral("N0")), serverId.value(QStringLiteral("N2"))}));
    // Asked again, nothing is left to close.
    QVERIFY(attendre(m_canal->retirer({0, 2})).valeur);
    QCOMPARE(m_server.closed.size(), 2);

    QSignalSpy clicked(m_canal, &CanalNotifications::notificationCliquee);
    emitSignal(m_serverBus, QStringLiteral("ActionInvoked"),
        {serverId.value(QStringLiteral("N0")), QStringLiteral("default")});
    QVERIFY(attendre(m_canal->afficher(3, QStringLiteral("N3"), QStringLiteral("n"), QStringLiteral("23")))
                .valeur);
    emitSignal(m_serverBus, QStringLiteral("ActionInvoked"),
        {m_server.received.last().id, QStringLiteral("default")});
    QTRY_COMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
}

void TestHostNotifications::endingTheRunWithdrawsItsNotifications_data()
{
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("the main loop quits (window closed)") << false;
    QTest::newRow("SIGTERM (desktop logout)") << true;
}

// A host process shows a notification and is ended: the server has been asked to close it by the
// time the process has exited, and the process exits cleanly.
void TestHostNotifications::endingTheRunWithdrawsItsNotifications()
{
    QFETCH(bool, bySignal);
    QProcess host;
    host.setProgram(QStringLiteral(HOST_QUI_QUITTE));
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QList<uint> closedAtExit;
    bool exited = false;
    connect(&host, &QProcess::finished, this, [&] {
        closedAtExit = m_server.closed;
        exited = true;
    });
    host.start();
    QVERIFY(host.waitForStarted());
    // The server lives on this test's loop: wait without blocking it.
    QTRY_VERIFY_WITH_TIMEOUT(host.canReadLine() || host.state() == QProcess::NotRunning, 20000);
    QVERIFY2(host.readLine().trimmed() == "shown",
        qPrintable(QStringLiteral("the host ended with %1 before showing").arg(host.exitCode())));
    QCOMPARE(m_server.received.size(), 1);
    QVERIFY(m_server.closed.isEmpty());

    if (bySignal)
        host.terminate();
    else
        host.write("quit\n");
    QTRY_VERIFY_WITH_TIMEOUT(exited, 20000);
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);
    QCOMPARE(closedAtExit, QList<uint>{m_server.received.first().id});
}

void TestHostNotifications::launchDetailsAreEmpty()
{
    const auto details = attendre(m_canal->detailsLancement());
    QVERIFY(details.valeur);
    QVERIFY(!details.valeur->has_value());
}

void TestHostNotifications::withoutServerInitialisationFails()
{
    m_serverBus.unregisterService(serviceName);
    const auto ready = attendre(m_canal->initialiser());
    QVERIFY(ready.erreur<toolkit::ChannelError>());
    QCOMPARE(ready.erreur<toolkit::ChannelError>()->code(),
        QString::fromLatin1(toolkit::platform_channels::error::unavailable));
    const auto shown = attendre(m_canal->afficher(0, QStringLiteral("A"), QStringLiteral("a"), std::nullopt));
    QVERIFY(shown.erreur<toolkit::ChannelError>());
}

QTEST_GUILESS_MAIN(TestHostNotifications)
#include "tst_host_notifications.moc"
