/*
 * Each test builds a fresh provider container over a fake platform, prepares what the fake will
 * answer, acts through the providers, then checks both the value they give and what reached the
 * fake. The theme mode is loaded in the background, so a test has to set the stored value or the
 * error before it first touches the provider, and let the event loop run before it judges the
 * outcome. The link opener goes the same way, with the fake recording the addresses it was asked
 * to open.
 */
#include "core/ouvrir_lien.h"
#include "core/plateforme/canaux_provider.h"
#include "core/preferences.h"

#include "host_support/fake_platform.h"
#include "support/attente.h"
#include "toolkit/channels/channel_error.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/providers/providers.h"

#include <QSignalSpy>
#include <QTest>

// The theme-mode preference over the platform's preferences channel, and the link opener.
class TestPreferences : public QObject {
    Q_OBJECT

    struct Banc {
        // Order matters: the fake is built on the registry and the container holds a pointer to
        // it, so the registry comes first and, as members are destroyed in reverse, goes last.
        toolkit::ChannelRegistry canaux;
        test_support::FakePlatform plateforme{canaux};
        toolkit::ProviderContainer conteneur;
        Banc() { conteneur.overrideWithValue(canauxProvider, &canaux); }
    };

private slots:
    void lectureDeLaValeurStockee_data()
    {
        QTest::addColumn<std::optional<QString>>("stocke");
        QTest::addColumn<ModeTheme>("attendu");
        QTest::newRow("nothing stored") << std::optional<QString>() << ModeTheme::system;
        QTest::newRow("dark") << std::optional<QString>(QStringLiteral("dark")) << ModeTheme::dark;
        QTest::newRow("light") << std::optional<QString>(QStringLiteral("light")) << ModeTheme::light;
        // Names are matched exactly, case included; one that does not match gives the system mode,
        // not an error.
        QTest::newRow("unknown name")
            << std::optional<QString>(QStringLiteral("sombre")) << ModeTheme::system;
        QTest::newRow("other case") << std::optional<QString>(QStringLiteral("Dark")) << ModeTheme::system;
    }
    void lectureDeLaValeurStockee()
    {
        QFETCH(std::optional<QString>, stocke);
        QFETCH(ModeTheme, attendu);
        Banc banc;
        if (stocke)
            banc.plateforme.preferences.insert(QStringLiteral("mode_theme"), *stocke);

        QList<ModeTheme> vus;
        auto abonnement = banc.conteneur.watch(modeThemeProvider, this, [&](ModeTheme m) { vus.append(m); });
        // The first value is always the default: the store is read in the background.
        QCOMPARE(vus.value(0), ModeTheme::system);
        // Retries while the event loop runs: with "dark" stored, the value is still system at
        // first and turns dark once the read is answered.
        QTRY_COMPARE(banc.conteneur.read(modeThemeProvider), attendu);
    }

    void uneErreurDuMagasinGardeLeDefaut()
    {
        Banc banc;
        banc.plateforme.preferencesError = QStringLiteral("failed");
        banc.conteneur.read(modeThemeProvider);
        // The expected value is the one it starts with, so there is no change to wait for; a fixed
        // delay lets the failed read come back.
        QTest::qWait(20);
        QCOMPARE(banc.conteneur.read(modeThemeProvider), ModeTheme::system);
    }

    void choisirStockeLeNom()
    {
        Banc banc;
        auto preference = banc.conteneur.notifier(modeThemeProvider);
        auto fin = attendre(preference->choisir(ModeTheme::light));
        QVERIFY(fin.termine);
        QCOMPARE(banc.conteneur.read(modeThemeProvider), ModeTheme::light);
        QCOMPARE(banc.plateforme.preferences.value(QStringLiteral("mode_theme")), QStringLiteral("light"));

        // A store that refuses the write keeps the choice for the run.
        banc.plateforme.preferencesError = QStringLiteral("failed");
        // The refused write must still let the task finish, as the caller waits on it.
        QVERIFY(attendre(preference->choisir(ModeTheme::dark)).termine);
        QCOMPARE(banc.conteneur.read(modeThemeProvider), ModeTheme::dark);
    }

    void unChoixFaitPendantLaLectureLEmporte()
    {
        Banc banc;
        banc.plateforme.preferences.insert(QStringLiteral("mode_theme"), QStringLiteral("dark"));
        // The stored value is being read in the background when the user chooses.
        auto preference = banc.conteneur.notifier(modeThemeProvider);
        QVERIFY(attendre(preference->choisir(ModeTheme::light)).termine);
        QCOMPARE(banc.plateforme.preferences.value(QStringLiteral("mode_theme")), QStringLiteral("light"));
        // A stored value applied late, over the choice, would show here as dark.
        QCOMPARE(banc.conteneur.read(modeThemeProvider), ModeTheme::light);
    }

    void ouvrirLienRefuseLesAutresSchemas_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ouvert");
        QTest::newRow("https") << QStringLiteral("https://belvane.test/confidentialite") << true;
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:8000/confidentialite") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    }
    void ouvrirLienRefuseLesAutresSchemas()
    {
        QFETCH(QString, url);
        QFETCH(bool, ouvert);
        Banc banc;
        const OuvrirLien ouvrir = banc.conteneur.read(ouvrirLienProvider);
        auto resultat = attendre(ouvrir(QUrl(url)));
        // Checked first, since the next line dereferences the result.
        QVERIFY(resultat.termine);
        QCOMPARE(*resultat.valeur, ouvert);
        // A refused address must not reach the platform at all; answering false is not enough.
        QCOMPARE(banc.plateforme.openedUrls.size(), ouvert ? 1 : 0);
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
