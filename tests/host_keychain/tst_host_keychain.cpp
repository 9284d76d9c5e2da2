// The secure store bridge against a real Secret Service (gnome-keyring), reached as the application
// reaches it. Run inside scripts/private-session.sh --keyring: a private bus and a throw-away home.

#include "tests/host_support/await_task.h"

#include "core/plateforme/canal_stockage_securise.h"
#include "host/bridges/secure_storage_bridge.h"
#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTest>

using test_support::await;

namespace {

const QString entry = QStringLiteral("jeton_api");
const QString secret = QStringLiteral("7|tokén-Zq8pW3xLr5vKd2");

// What the keyring holds under the bridge's service and `key`, read by another client.
QString lookupWithSecretTool(const QString &key)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
        {QStringLiteral("lookup"), QStringLiteral("server"), SecureStorageBridge::defaultService(),
            QStringLiteral("user"), key});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

class TestHostKeychain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writeReadDelete();
    void secretIsNeverWrittenInTheClear();
    void absentEntry();
    void withoutKeyStore();

private:
    toolkit::ChannelRegistry m_registry;
    bool m_keyStorePresent = false;
};

void TestHostKeychain::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run through scripts/private-session.sh");
    m_keyStorePresent = QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.secrets"));
    (new SecureStorageBridge(SecureStorageBridge::defaultService(), &m_registry))->attach(m_registry);
}

void TestHostKeychain::writeReadDelete()
{
    if (!m_keyStorePresent)
        QSKIP("no key store on this bus");
    CanalStockageSecurise store(m_registry);
    QVERIFY(await(store.ecrire(entry, QStringLiteral("ancien"))).value);
    QVERIFY(await(store.ecrire(entry, secret)).value);

    // Read back through the bridge, and by another client of the same keyring.
    const auto read = await(store.lire(entry));
    QVERIFY2(read.value, read.error ? read.error->what() : "");
    QCOMPARE(read.value->value_or(QString()), secret);
    QCOMPARE(lookupWithSecretTool(entry), secret);

    QVERIFY(await(store.supprimer(entry)).value);
    const auto gone = await(store.lire(entry));
    QVERIFY(gone.value);
    QVERIFY(!gone.value->has_value());
    QCOMPARE(lookupWithSecretTool(entry), QString());
}

void TestHostKeychain::secretIsNeverWrittenInTheClear()
{
    if (!m_keyStorePresent)
        QSKIP("no key store on this bus");
    const QString key = QStringLiteral("en_clair");
    const QByteArray marker = "belvane-marker-9f41c2";
    CanalStockageSecurise store(m_registry);
    QVERIFY(await(store.ecrire(key, QString::fromLatin1(marker))).value);
    QCOMPARE(lookupWithSecretTool(key), QString::fromLatin1(marker));
    // The throw-away session (home and XDG folders) holds the keyring files: the secret must not
    // appear in any of them.
    QDir session(QDir::homePath());
    QVERIFY(session.cdUp());
    QDirIterator it(session.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(marker), qPrintable(file.fileName()));
        ++files;
    }
    QVERIFY(files > 0);
    QVERIFY(await(store.supprimer(key)).value);
}

void TestHostKeychain::absentEntry()
{
    if (!m_keyStorePresent)
        QSKIP("no key store on this bus");
    CanalStockageSecurise store(m_registry);
    const auto read = await(store.lire(QStringLiteral("jamais_ecrit")));
    QVERIFY(read.value);
    QVERIFY(!read.value->has_value());
    // Deleting what is not there succeeds: signing out twice is not an error.
    QVERIFY(await(store.supprimer(QStringLiteral("jamais_ecrit"))).value);
    const auto noKey = await(store.lire(QString()));
    QVERIFY(noKey.error);
    QCOMPARE(noKey.error->code(), QString::fromLatin1(toolkit::ChannelError::invalidArguments));
}

void TestHostKeychain::withoutKeyStore()
{
    if (m_keyStorePresent)
        QSKIP("a key store is running");
    // The application tells "no key store at all" from a failed operation by this code.
    CanalStockageSecurise store(m_registry);
    const auto read = await(store.lire(entry));
    QVERIFY(read.error);
    QCOMPARE(read.error->code(), QString::fromLatin1(toolkit::platform_channels::error::unavailable));
    const auto write = await(store.ecrire(entry, secret));
    QVERIFY(write.error);
    QCOMPARE(write.error->code(), QString::fromLatin1(toolkit::platform_channels::error::unavailable));
}

QTEST_GUILESS_MAIN(TestHostKeychain)
#include "tst_host_keychain.moc"
