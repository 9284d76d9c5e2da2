#include "core/configuration.h"

#include <QTest>

#include <stdexcept>

// The rule also runs at compile time on the build's own URL.
static_assert(configuration::schemaEtHotePermis("https://api.exemple.fr/api/v1", false));
static_assert(configuration::schemaEtHotePermis("http://127.0.0.1:8000/api/v1", true));
static_assert(!configuration::schemaEtHotePermis("http://127.0.0.1:8000/api/v1", false));
static_assert(!configuration::schemaEtHotePermis("http://10.0.0.1/api/v1", true));

class TestConfiguration : public QObject {
    Q_OBJECT
private slots:
    void baseUrlRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("httpLoopbackPermis");
        QTest::addColumn<bool>("acceptee");
        QTest::newRow("https") << "https://api.exemple.fr/api/v1" << false << true;
        QTest::newRow("https with port") << "https://api.exemple.fr:8443/api/v1" << false << true;
        QTest::newRow("http loopback, option off") << "http://127.0.0.1:8000/api/v1" << false << false;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8000/api/v1" << true << true;
        QTest::newRow("http 127.12.0.3") << "http://127.12.0.3/api/v1" << true << true;
        QTest::newRow("http localhost") << "http://localhost:8000/api/v1" << true << true;
        QTest::newRow("http ::1") << "http://[::1]:8000/api/v1" << true << true;
        QTest::newRow("http private network") << "http://192.168.1.2/api/v1" << true << false;
        QTest::newRow("http 128.0.0.1") << "http://128.0.0.1/api/v1" << true << false;
        QTest::newRow("http short loopback form") << "http://127.1/api/v1" << true << false;
        QTest::newRow("http loopback-looking name") << "http://127.0.0.1.exemple.fr/api/v1" << true << false;
        QTest::newRow("http localhost-looking name") << "http://localhost.exemple.fr/api/v1" << true << false;
        QTest::newRow("http user info before a host")
            << "http://127.0.0.1@exemple.fr/api/v1" << true << false;
        QTest::newRow("https user info") << "https://moi:secret@api.exemple.fr/api/v1" << false << false;
        QTest::newRow("other scheme") << "ftp://api.exemple.fr/api/v1" << true << false;
        QTest::newRow("other path") << "https://api.exemple.fr/api/v2" << false << false;
        QTest::newRow("query") << "https://api.exemple.fr/api/v1?x=1" << false << false;
        QTest::newRow("no host") << "https:///api/v1" << false << false;
    }
    void baseUrlRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, httpLoopbackPermis);
        QFETCH(bool, acceptee);
        if (acceptee) {
            QCOMPARE(configuration::verifierUrlApi(url, httpLoopbackPermis), QUrl(url));
            return;
        }
        try {
            configuration::verifierUrlApi(url, httpLoopbackPermis);
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith("URL de l'API refusée (" + url + ")"), e.what());
        }
    }

    void theBuildsUrlIsAccepted()
    {
        QCOMPARE(configuration::urlApi().path(), "/api/v1");
        QCOMPARE(configuration::pageWeb(), configuration::pageWeb(configuration::urlApi()));
    }

    void privacyPage_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("page");
        QTest::newRow("https") << "https://api.exemple.fr/api/v1"
                               << "https://api.exemple.fr/confidentialite";
        QTest::newRow("explicit port kept") << "https://api.exemple.fr:8443/api/v1"
                                            << "https://api.exemple.fr:8443/confidentialite";
        QTest::newRow("http loopback") << "http://127.0.0.1:8000/api/v1"
                                       << "http://127.0.0.1:8000/confidentialite";
        QTest::newRow("query and fragment dropped") << "https://api.exemple.fr/api/v1?a=1#b"
                                                    << "https://api.exemple.fr/confidentialite";
    }
    void privacyPage()
    {
        QFETCH(QString, base);
        QFETCH(QString, page);
        const QUrl resultat = configuration::pageWeb(QUrl(base));
        QCOMPARE(resultat.toString(), page);
        QVERIFY(!resultat.hasQuery());
    }

    void safeAddresses_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("sure");
        QTest::newRow("https elsewhere") << "https://cdn.exemple.fr/belvane.zip" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:9000/belvane.zip" << true;
        QTest::newRow("http elsewhere") << "http://cdn.exemple.fr/belvane.zip" << false;
        QTest::newRow("file") << "file:///tmp/belvane.zip" << false;
    }
    void safeAddresses()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, sure);
        QCOMPARE(configuration::adresseSure(QUrl(adresse), true), sure);
        QVERIFY(!configuration::adresseSure(QUrl("http://127.0.0.1:9000/x"), false));
    }
};

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
