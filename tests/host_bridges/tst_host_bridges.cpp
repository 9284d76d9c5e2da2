// The bridges that need no outside service, driven through the application's own channel clients,
// so that both halves of each channel are checked together.

#include "tests/host_support/fake_platform.h"
#include "tests/support/attente.h"
#include "toolkit/channels/channel_error.h"

#include "core/plateforme/canal_informations_application.h"
#include "core/plateforme/canal_notifications.h"
#include "core/plateforme/canal_ouverture_lien.h"
#include "core/plateforme/canal_preferences.h"
#include "core/plateforme/canal_stockage_securise.h"
#include "host/bridges/preferences_bridge.h"
#include "host/bridges/url_launcher_bridge.h"
#include "host/main_window.h"
#include "host/register_generated_plugins.h"
#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"
#include "toolkit/engine/engine.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace channels = toolkit::platform_channels;

namespace {

// Checks channel bridges by calling them through the same Canal clients the application uses, with
// a ChannelRegistry linking the two sides. A bridge or the fake platform is attached to a
// registry, a client sends a call, and attendre gives back an outcome read through valeur on
// success or erreur on failure. The executable has two roles: main normally runs the tests, but
// with --preferences it becomes a short-lived child that reads or writes one preference. runChild
// starts that second role, and the configuration folder it passes is the only state those child
// processes share.
void nameApplication()
{
    // A default QSettings builds its file path from these two names, the organisation as folder
    // and the application as file. That matches the Belvane/Belvane.conf checked by the
    // preferences round trip, so changing a name here means changing that check too.
    QCoreApplication::setOrganizationName(QStringLiteral("Belvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Belvane"));
}

// One process of the preferences round trip: "write KEY VALUE" or "read KEY" (prints the value,
// or "<none>"), through the host's bridge as the application would reach it.
int preferencesChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    toolkit::ChannelRegistry registry;
    (new PreferencesBridge(&registry))->attach(registry);
    CanalPreferences preferences(registry);
    const QString verb = QString::fromUtf8(argv[2]);
    // main guarantees only three arguments. With exactly three, argv[3] is the terminating null
    // pointer, which fromUtf8 turns into a null string.
    const QString key = QString::fromUtf8(argv[3]);
    // Five counts the program, --preferences, the verb, the key and the value. A write with any
    // other count falls through to exit code 2.
    if (verb == QLatin1String("write") && argc == 5) {
        const auto outcome = attendre(preferences.ecrire(key, QString::fromUtf8(argv[4])));
        return outcome.valeur ? 0 : 1;
    }
    if (verb == QLatin1String("read")) {
        const auto outcome = attendre(preferences.lire(key));
        // Two levels of optional: an empty outer one means the call failed and gives exit code 1,
        // while an empty inner one means the key has no value and is a successful read.
        if (!outcome.valeur)
            return 1;
        // No newline is added, because the parent compares the output exactly. The temporary byte
        // array lives until the end of this full expression, so its pointer stays valid during
        // fputs.
        std::fputs(
            outcome.valeur->has_value() ? outcome.valeur->value().toUtf8().constData() : "<none>", stdout);
        return 0;
    }
    return 2;
}

} // namespace

// Qt Test runs the private slots in declaration order and takes the one ending in _data as the
// table of rows for its namesake, not as a test.
class TestHostBridges : public QObject {
    Q_OBJECT
private slots:
    void mainWindowRegistersEveryBridgeBeforeTheApplicationRuns();
    void buildNumberReachesTheApplication();
    void preferenceWrittenIsReadByANewProcess();
    void preferenceErrors();
    void onlyWebLinksAreOpened_data();
    void onlyWebLinksAreOpened();
    void fakePlatformSpeaksLikeTheBridges();

private:
    // Kept out of the slots section so that Qt Test does not treat it as a test.
    QString runChild(const QStringList &arguments, const QString &configHome);
};

void TestHostBridges::mainWindowRegistersEveryBridgeBeforeTheApplicationRuns()
{
    MainWindow window(QStringLiteral("/nonexistent/libApp.so"));
    toolkit::Engine &engine = window.engine();
    QCOMPARE(window.centralWidget(), engine.view());
    QCOMPARE(window.size(), QSize(1280, 800));
    for (const QLatin1String name : {channels::notifications, channels::secureStorage,
             channels::applicationInfo, channels::preferences, channels::urlLauncher})
        QVERIFY2(engine.channels().hasHandler(name), name.data());

    // The engine only tries to load the application on a later turn; a missing one is reported.
    QSignalSpy failed(&engine, &toolkit::Engine::failed);
    QVERIFY(failed.isEmpty());
    // wait() succeeds only if the signal arrives while it runs, so together with the empty check
    // above this proves the failure is reported from the event loop and not earlier.
    QVERIFY(failed.wait());
    QVERIFY(failed.at(0).at(0).toString().contains(QLatin1String("/nonexistent/libApp.so")));
    QVERIFY(engine.view()->findChild<QWidget *>(QStringLiteral("engine_error")));
}

void TestHostBridges::buildNumberReachesTheApplication()
{
    toolkit::ChannelRegistry registry;
    RegisterGeneratedPlugins(registry);
    CanalInformationsApplication informations(registry);
    const auto outcome = attendre(informations.numeroBuild());
    QVERIFY(outcome.valeur);
    // BELVANE_BUILD_NUMBER must expand to a string literal, since QStringLiteral is applied to it
    // at compile time.
    QCOMPARE(*outcome.valeur, QStringLiteral(BELVANE_BUILD_NUMBER));
}

// Runs this same executable as a child and returns its standard output. A timeout, a crash or a
// non-zero exit code gives "<failed>", which differs from every result the caller expects,
// including the empty output of a successful write.
QString TestHostBridges::runChild(const QStringList &arguments, const QString &configHome)
{
    QProcess child;
    // Starts from the full environment so the child keeps what it needs to run, and replaces only
    // the configuration folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    child.setProcessEnvironment(environment);
    child.start(
        QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--preferences")} + arguments);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        qWarning() << child.readAllStandardError();
        return QStringLiteral("<failed>");
    }
    return QString::fromUtf8(child.readAllStandardOutput());
}

void TestHostBridges::preferenceWrittenIsReadByANewProcess()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QCOMPARE(runChild({QStringLiteral("read"), QStringLiteral("mode_theme")}, config.path()),
        QStringLiteral("<none>"));
    QCOMPARE(runChild({QStringLiteral("write"), QStringLiteral("mode_theme"), QStringLiteral("dark")},
                 config.path()),
        QString());
    // The second key shows that one write leaves the other key intact, and its accent checks the
    // text encoding through the arguments, the storage and the output.
    QCOMPARE(
        runChild({QStringLiteral("write"), QStringLiteral("couleurs_agenda"), QStringLiteral("prestation é")},
            config.path()),
        QString());
    QCOMPARE(runChild({QStringLiteral("read"), QStringLiteral("mode_theme")}, config.path()),
        QStringLiteral("dark"));
    QCOMPARE(runChild({QStringLiteral("read"), QStringLiteral("couleurs_agenda")}, config.path()),
        QStringLiteral("prestation é"));
    QVERIFY(QFile::exists(config.filePath(QStringLiteral("Belvane/Belvane.conf"))));
}

void TestHostBridges::preferenceErrors()
{
    toolkit::ChannelRegistry registry;
    (new PreferencesBridge(&registry))->attach(registry);
    // Calls the registry directly so that the argument map can lack the key, which the client's
    // lire takes as a parameter.
    const auto noKey
        = attendre(registry.invoke(channels::preferences, channels::method::getString, QVariantMap{}));
    QVERIFY(noKey.erreur<toolkit::ChannelError>());
    QCOMPARE(noKey.erreur<toolkit::ChannelError>()->code(),
        QString::fromLatin1(toolkit::ChannelError::invalidArguments));
    // A key is supplied here so that the method name is the only thing wrong with the call.
    const auto unknown = attendre(registry.invoke(channels::preferences, QStringLiteral("clear"),
        QVariantMap{{QStringLiteral("key"), QStringLiteral("x")}}));
    QVERIFY(unknown.erreur<toolkit::ChannelError>());
    QCOMPARE(unknown.erreur<toolkit::ChannelError>()->code(),
        QString::fromLatin1(toolkit::ChannelError::unknownMethod));
}

void TestHostBridges::onlyWebLinksAreOpened_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("systemAccepts");
    QTest::addColumn<bool>("reachesSystem");
    QTest::addColumn<bool>("opened");

    QTest::newRow("https") << "https://api.example.test/confidentialite" << true << true << true;
    QTest::newRow("http") << "http://127.0.0.1:8000/confidentialite" << true << true << true;
    QTest::newRow("upper-case scheme") << "HTTPS://example.test/" << true << true << true;
    // The one row where the link reaches the system and still is not opened, so the opener's
    // refusal must travel back to the client.
    QTest::newRow("system refuses") << "https://example.test/" << false << true << false;
    // From here on the opener would accept, so a false result can only mean the link was stopped
    // before reaching it.
    QTest::newRow("file") << "file:///etc/passwd" << true << false << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << true << false << false;
    QTest::newRow("mailto") << "mailto:contact@example.test" << true << false << false;
    QTest::newRow("custom handler") << "x-belvane://open?x=1" << true << false << false;
    QTest::newRow("ftp") << "ftp://example.test/file" << true << false << false;
    // The scheme is accepted but three slashes leave the host empty, so checking the scheme alone
    // would let this through.
    QTest::newRow("no host") << "http:///etc/passwd" << true << false << false;
    QTest::newRow("relative") << "confidentialite" << true << false << false;
    QTest::newRow("empty") << "" << true << false << false;
}

void TestHostBridges::onlyWebLinksAreOpened()
{
    QFETCH(QString, url);
    QFETCH(bool, systemAccepts);
    QFETCH(bool, reachesSystem);
    QFETCH(bool, opened);

    toolkit::ChannelRegistry registry;
    QList<QUrl> given;
    (new UrlLauncherBridge(
         [&](const QUrl &u) {
             given << u;
             return systemAccepts;
         },
         &registry))
        ->attach(registry);
    CanalOuvertureLien lien(registry);
    const auto outcome = attendre(lien.ouvrir(QUrl(url)));
    // A refused link is an ordinary reply holding false, not a channel error.
    QVERIFY(outcome.valeur);
    QCOMPARE(*outcome.valeur, opened);
    QCOMPARE(given.size(), reachesSystem ? 1 : 0);
}

// The fake that the application's tests use must give the answers the real bridges give.
void TestHostBridges::fakePlatformSpeaksLikeTheBridges()
{
    toolkit::ChannelRegistry registry;
    test_support::FakePlatform platform(registry);

    CanalPreferences preferences(registry);
    QVERIFY(!attendre(preferences.lire(QStringLiteral("mode_theme"))).valeur->has_value());
    QVERIFY(attendre(preferences.ecrire(QStringLiteral("mode_theme"), QStringLiteral("dark"))).valeur);
    QCOMPARE(attendre(preferences.lire(QStringLiteral("mode_theme"))).valeur->value_or(QString()),
        QStringLiteral("dark"));

    CanalStockageSecurise store(registry);
    QVERIFY(attendre(store.ecrire(QStringLiteral("jeton_api"), QStringLiteral("t"))).valeur);
    QCOMPARE(platform.secureStore.value(QStringLiteral("jeton_api")), QStringLiteral("t"));
    QVERIFY(attendre(store.supprimer(QStringLiteral("jeton_api"))).valeur);
    QVERIFY(!attendre(store.lire(QStringLiteral("jeton_api"))).valeur->has_value());
    platform.secureStoreError = QString::fromLatin1(channels::error::unavailable);
    QCOMPARE(attendre(store.lire(QStringLiteral("jeton_api"))).erreur<toolkit::ChannelError>()->code(),
        QString::fromLatin1(channels::error::unavailable));

    CanalNotifications notifications(registry);
    // Comparing with a filled optional separates a failed call, which has no value, from a reply
    // of false.
    QCOMPARE(attendre(notifications.initialiser()).valeur, std::optional<bool>(true));
    QVERIFY(
        attendre(notifications.afficher(3, QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("12")))
            .valeur);
    QCOMPARE(platform.notifications.size(), 1);
    QCOMPARE(platform.notifications.at(0).payload, QVariant(QStringLiteral("12")));
    QVERIFY(!attendre(notifications.detailsLancement()).valeur->has_value());
    platform.launchPayload = QVariant();
    QCOMPARE(
        attendre(notifications.detailsLancement()).valeur->value_or(QStringLiteral("<none>")), QString());
    QSignalSpy clicked(&notifications, &CanalNotifications::notificationCliquee);
    platform.click(3, QStringLiteral("12"));
    // The spy exists before the click, and wait() counts only signals arriving while it runs, so
    // the click has to be delivered on a later turn of the event loop.
    QVERIFY(clicked.wait());
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    QCOMPARE(clicked.at(0).at(1).toString(), QStringLiteral("12"));
    QVERIFY(attendre(notifications.retirer({3})).valeur);
    QCOMPARE(platform.closedIds, QList<int>{3});

    CanalInformationsApplication informations(registry);
    QCOMPARE(attendre(informations.numeroBuild()).valeur, std::optional<QString>(QStringLiteral("42")));
    CanalOuvertureLien lien(registry);
    QCOMPARE(attendre(lien.ouvrir(QUrl(QStringLiteral("https://example.test/")))).valeur,
        std::optional<bool>(true));
    QCOMPARE(platform.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.test/"))});
}

int main(int argc, char **argv)
{
    // Decided before anything else: the child must keep the configuration folder given by
    // runChild, and it creates its own application object, of which a process may have only one.
    if (argc >= 3 && qstrcmp(argv[1], "--preferences") == 0)
        return preferencesChild(argc, argv);
    // Nothing of this test may touch the settings of the user running it.
    QTemporaryDir config;
    // Set before the application object exists, so that nothing reads the user's folder first. The
    // temporary folder is declared before app and therefore outlives it.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    nameApplication();
    TestHostBridges test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_bridges.moc"
