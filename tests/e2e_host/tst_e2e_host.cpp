// The real bin/Belvane: it loads App from beside itself, opens its window, and App reads a
// preference through the host's bridge (the window's colours follow the stored theme mode). A
// broken installation ends with a clear message and a failure status. Run inside
// scripts/private-session.sh --keyring --display.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString buildDir()
{
    return qEnvironmentVariable("BELVANE_BINARY_DIR");
}

// Shares of the screen covered by dark (but not black: the empty screen is black) and by light
// pixels.
struct Shares {
    double dark = 0;
    double light = 0;
};

Shares measure(const QImage &image)
{
    qint64 dark = 0, light = 0, total = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            const double luma = (0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue()) / 255.0;
            if (luma > 0.02 && luma < 0.3)
                ++dark;
            else if (luma > 0.7)
                ++light;
            ++total;
        }
    }
    return {double(dark) / total, double(light) / total};
}

} // namespace

class TestE2eHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void applicationReadsThePreferenceThroughTheHost_data();
    void applicationReadsThePreferenceThroughTheHost();
    void brokenInstallationFailsClearly_data();
    void brokenInstallationFailsClearly();
};

void TestE2eHost::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
        "run through scripts/private-session.sh --keyring --display");
    QVERIFY(QFile::exists(buildDir() + QStringLiteral("/bin/Belvane")));
    QVERIFY(QFile::exists(buildDir() + QStringLiteral("/lib/libApp.so")));
}

void TestE2eHost::applicationReadsThePreferenceThroughTheHost_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << "dark" << true;
    QTest::newRow("light") << "light" << false;
}

void TestE2eHost::applicationReadsThePreferenceThroughTheHost()
{
    QFETCH(QString, mode);
    QFETCH(bool, dark);

    {
        // Where the host keeps its preferences: the session's own configuration folder.
        QSettings settings(QStringLiteral("Belvane"), QStringLiteral("Belvane"));
        settings.setValue(QStringLiteral("mode_theme"), mode);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    QProcess belvane;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    belvane.setProcessEnvironment(environment);
    belvane.start(buildDir() + QStringLiteral("/bin/Belvane"));
    QVERIFY(belvane.waitForStarted());

    // Up to a generous limit for a loaded machine; it normally takes well under a second.
    QElapsedTimer waited;
    waited.start();
    Shares shares;
    bool seen = false;
    while (!seen && waited.elapsed() < 30000 && belvane.state() == QProcess::Running) {
        QTest::qWait(100);
        shares = measure(QGuiApplication::primaryScreen()->grabWindow(0).toImage());
        // The sign-in page gives part of the window to its brand panel: the theme shows in the
        // share of the chosen kind of pixels, well above the other kind.
        seen = dark ? shares.dark > 0.25 && shares.dark > 3 * shares.light
                    : shares.light > 0.25 && shares.light > 3 * shares.dark;
    }
    const bool running = belvane.state() == QProcess::Running;
    belvane.terminate();
    belvane.waitForFinished(10000);
    const QByteArray errors = belvane.readAllStandardError();
    QVERIFY2(running, errors.constData());
    QVERIFY2(seen,
        qPrintable(QStringLiteral("dark %1, light %2; %3")
                       .arg(shares.dark)
                       .arg(shares.light)
                       .arg(QString::fromUtf8(errors))));
}

void TestE2eHost::brokenInstallationFailsClearly_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << ""
                             << "introuvable";
    QTest::newRow("not a library") << "text"
                                   << "ne peut pas être chargée";
    QTest::newRow("no entry") << "toolkit"
                              << "belvane_app_main";
}

void TestE2eHost::brokenInstallationFailsClearly()
{
    QFETCH(QString, library);
    QFETCH(QString, message);

    // The installed layout, bin/ and lib/, with a broken or missing lib/libApp.so.
    QTemporaryDir install;
    QVERIFY(install.isValid());
    QDir root(install.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("lib")));
    const QString executable = root.filePath(QStringLiteral("bin/Belvane"));
    const QString app = root.filePath(QStringLiteral("lib/libApp.so"));
    QVERIFY(QFile::copy(buildDir() + QStringLiteral("/bin/Belvane"), executable));
    if (library == QLatin1String("text")) {
        QFile file(app);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a shared library\n");
    } else if (library == QLatin1String("toolkit")) {
        // A real shared library without the application's entry.
        QVERIFY(QFile::copy(buildDir() + QStringLiteral("/lib/libtoolkit.so"), app));
    }

    QProcess belvane;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The toolkit standing in for the application is then loaded twice, under two names: the
    // address sanitizer would report its globals as defined twice.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_odr_violation=0"));
    belvane.setProcessEnvironment(environment);
    belvane.start(executable);
    QVERIFY(belvane.waitForFinished(30000));
    QCOMPARE(belvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(belvane.exitCode(), 1);
    const QString errors = QString::fromUtf8(belvane.readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("Belvane ne peut pas démarrer")), qPrintable(errors));
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY2(errors.contains(QDir::cleanPath(app)), qPrintable(errors));
}

int main(int argc, char **argv)
{
    // The screen is the display of the session: the test looks at the real window on it.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestE2eHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_host.moc"
