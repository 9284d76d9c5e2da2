// The secure store bridge against a real Secret Service (gnome-keyring), reached as the application
// reaches it. Run inside scripts/private-session.sh --keyring: a private bus and a throw-away home.

#include "tests/support/attente.h"
#include "toolkit/channels/channel_error.h"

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
    QVERIFY(attendre(store.ecrire(entry, QStringLiteral("ancien"))).valeur);
    QVERIFY(attendre(store.ecrire(entry, secret)).valeur);

    // Read back through the bridge, and by another client of the same keyring.
    const auto read = attendre(store.lire(entry));
    QVERIFY2(read.valeur,
        read.erreur<toolkit::ChannelError>() ? read.erreur<toolkit::ChannelError>()->what() : "");
    QCOMPARE(read.valeur->value_or(QString()), secret);
    QCOMPARE(lookupWithSecretTool(entry), secret);

    QVERIFY(attendre(store.supprimer(entry)).valeur);
    const auto gone = attendre(store.lire(entry));
    QVERIFY(gone.valeur);
    QVERIFY(!gone.valeur->has_value());
    QCOMPARE(lookupWithSecretTool(entry), QString());
}

void TestHostKeychain::secretIsNeverWrittenInTheClear()
{
    if (!m_keyStorePresent)
        QSKIP("no key store on this bus");
    const QString key = QStringLiteral("en_clair");
    const QByteArray marker = "belvane-marker-9f41c2";
    CanalStockageSecurise store(m_registry);
    QVERIFY(attendre(store.ecrire(key, QString::fromLatin1(marker))).valeur);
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
    QVERIFY(attendre(store.supprimer(key)).valeur);
}

void TestHostKeychain::absentEntry()
{
    if (!m_keyStorePresent)
        QSKIP("no key store on this bus");
    CanalStockageSecurise store(m_registry);
    const auto read = attendre(store.lire(QStringLiteral("jamais_ecrit")));
    QVERIFY(read.valeur);
    QVERIFY(!read.valeur->has_value());
    // Deleting what is not there succeeds: signing out twice is not an error.
    QVERIFY(attendre(store.supprimer(QStringLiteral("jamais_ecrit"))).valeur);
    const auto noKey = attendre(store.lire(QString()));
    QVERIFY(noKey.erreur<toolkit::ChannelError>());
    QCOMPARE(noKey.erreur<toolkit::ChannelError>()->code(),
        QString::fromLatin1(toolkit::ChannelError::invalidArguments));
}

void TestHostKeychain::withoutKeyStore()
{
    if (m_keyStorePresent)
        QSKIP("a key store is running");
    // The application tells "no key store at all" from a failed operation by this code.
    CanalStockageSecurise store(m_registry);
    const auto read = attendre(store.lire(entry));
    QVERIFY(read.erreur<toolkit::ChannelError>());
    QCOMPARE(read.erreur<toolkit::ChannelError>()->code(),
        QString::fromLatin1(toolkit::platform_channels::error::unavailable));
    const auto write = attendre(store.ecrire(entry, secret));
    QVERIFY(write.erreur<toolkit::ChannelError>());
    QCOMPARE(write.erreur<toolkit::ChannelError>()->code(),
        QString::fromLatin1(toolkit::platform_channels::error::unavailable));
}

QTEST_GUILESS_MAIN(TestHostKeychain)
#include "tst_host_keychain.moc"
