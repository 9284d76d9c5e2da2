#include "features/mise_a_jour/data/installateur_systeme.h"

#include "banc_mise_a_jour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

enum class Archive { bonne, autreEquipe, sansBelvane, absente };

const QString equipe = QStringLiteral("EQUIPE1234");

} // namespace

Q_DECLARE_METATYPE(Archive)

// The update script run by /bin/sh on fake bundles, with the macOS tools stood in for.
class TstScriptMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void remplacement_data()
    {
        QTest::addColumn<QString>("paquet");
        QTest::addColumn<QString>("equipeInstallee");
        QTest::addColumn<bool>("exigenceExplicite");
        QTest::addColumn<Archive>("archive");
        QTest::addColumn<bool>("deplacementEchoue");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("versionFinale");

        const QString simple = QStringLiteral("Applications/Belvane.app");
        const QString espaces = QStringLiteral("Mes applis d'été/Belvane l'app.app");
        QTest::newRow("bonne archive") << simple << equipe << false << Archive::bonne << false << 0 << "2";
        QTest::newRow("exigence explicite")
            << simple << equipe << true << Archive::bonne << false << 0 << "2";
        QTest::newRow("espaces et apostrophe")
            << espaces << equipe << false << Archive::bonne << false << 0 << "2";
        QTest::newRow("signature d'une autre identité")
            << simple << equipe << false << Archive::autreEquipe << false << 1 << "1";
        QTest::newRow("espaces, autre identité")
            << espaces << equipe << false << Archive::autreEquipe << false << 1 << "1";
        QTest::newRow("application installée non signée")
            << simple << QString() << false << Archive::bonne << false << 1 << "1";
        QTest::newRow("sans Belvane.app en tête de l'archive")
            << simple << equipe << false << Archive::sansBelvane << false << 1 << "1";
        QTest::newRow("archive introuvable")
            << simple << equipe << false << Archive::absente << false << 1 << "1";
        QTest::newRow("déplacement échoué")
            << simple << equipe << false << Archive::bonne << true << 1 << "1";
        QTest::newRow("espaces, déplacement échoué")
            << espaces << equipe << false << Archive::bonne << true << 1 << "1";
    }

    // Whatever happens, the bundle at the installed path runs afterwards and is the one reopened;
    // nothing else in its folder is touched and no backup is left behind.
    void remplacement()
    {
        QFETCH(QString, paquet);
        QFETCH(QString, equipeInstallee);
        QFETCH(bool, exigenceExplicite);
        QFETCH(Archive, archive);
        QFETCH(bool, deplacementEchoue);
        QFETCH(int, statut);
        QFETCH(QString, versionFinale);

        BancMiseAJour banc;
        QVERIFY(banc.valide());
        const QString application = banc.chemin(paquet);
        QVERIFY(
            BancMiseAJour::creerPaquet(application, QStringLiteral("1"), equipeInstallee, exigenceExplicite));
        const QString dossier = QFileInfo(application).path();
        QVERIFY(BancMiseAJour::ecrire(dossier + QStringLiteral("/voisin.txt"), "à garder"));
        // What a path cut at its first space would name.
        QVERIFY(QDir().mkpath(banc.chemin(QStringLiteral("Mes"))));

        const QString zip = banc.chemin(QStringLiteral("belvane-2.zip"));
        const QString nouvelle = QStringLiteral("2");
        switch (archive) {
        case Archive::bonne:
            QVERIFY(banc.creerArchive(zip, {{QStringLiteral("Belvane.app"), nouvelle, equipe}}));
            break;
        case Archive::autreEquipe:
            QVERIFY(banc.creerArchive(
                zip, {{QStringLiteral("Belvane.app"), nouvelle, QStringLiteral("INTRUS")}}));
            break;
        case Archive::sansBelvane:
            QVERIFY(banc.creerArchive(zip,
                {{QStringLiteral("Autre.app"), nouvelle, equipe},
                    {QStringLiteral("dossier/Belvane.app"), nouvelle, equipe}}));
            break;
        case Archive::absente:
            break;
        }

        const QString journal = banc.chemin(QStringLiteral("belvane-mise-a-jour.log"));
        QProcessEnvironment ajouts;
        if (deplacementEchoue)
            ajouts.insert(QStringLiteral("BELVANE_TEST_MV_ECHOUE"), QStringLiteral("1"));
        const int sortie = banc.lancer(
            InstallateurSysteme::scriptMiseAJourMac(application, journal, BancMiseAJour::pidTermine(), zip),
            ajouts);

        const QString log = BancMiseAJour::lire(journal);
        QVERIFY2(sortie == statut, qPrintable(log));
        QCOMPARE(BancMiseAJour::reponseDe(application), versionFinale);
        QCOMPARE(banc.ouvertures(), QStringList{application + QLatin1Char('|') + versionFinale});
        QCOMPARE(QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({QFileInfo(application).fileName(), QStringLiteral("voisin.txt")}));
        QCOMPARE(BancMiseAJour::lire(dossier + QStringLiteral("/voisin.txt")), QStringLiteral("à garder"));
        QVERIFY(QFileInfo(banc.chemin(QStringLiteral("Mes"))).isDir());
        QCOMPARE(log.contains(QStringLiteral("Échec de la mise à jour : ")), statut != 0);
        QVERIFY2(banc.sommeils().isEmpty(), "the application had already ended");
    }

    void attente_data()
    {
        QTest::addColumn<bool>("processusVivant");
        QTest::addColumn<int>("sommeils");
        QTest::newRow("application terminée") << false << 0;
        QTest::newRow("application qui ne se termine pas") << true << 120;
    }

    // The wait gives up after 120 checks half a second apart (60 s), and the swap still proceeds.
    void attente()
    {
        QFETCH(bool, processusVivant);
        QFETCH(int, sommeils);

        BancMiseAJour banc;
        QVERIFY(banc.valide());
        const QString application = banc.chemin(QStringLiteral("Belvane.app"));
        QVERIFY(BancMiseAJour::creerPaquet(application, QStringLiteral("1"), equipe));
        const QString zip = banc.chemin(QStringLiteral("belvane-2.zip"));
        QVERIFY(banc.creerArchive(zip, {{QStringLiteral("Belvane.app"), QStringLiteral("2"), equipe}}));

        const qint64 pid = processusVivant ? QCoreApplication::applicationPid() : BancMiseAJour::pidTermine();
        QCOMPARE(banc.lancer(InstallateurSysteme::scriptMiseAJourMac(
                     application, banc.chemin(QStringLiteral("journal.log")), pid, zip)),
            0);
        QCOMPARE(banc.sommeils(), QStringList(sommeils, QStringLiteral("0.5")));
        QCOMPARE(BancMiseAJour::reponseDe(application), QStringLiteral("2"));
    }

    // Each run starts its log afresh and traces every command it runs.
    void journalRemplace()
    {
        BancMiseAJour banc;
        QVERIFY(banc.valide());
        const QString application = banc.chemin(QStringLiteral("Belvane.app"));
        QVERIFY(BancMiseAJour::creerPaquet(application, QStringLiteral("1"), equipe));
        const QString journal = banc.chemin(QStringLiteral("journal d'installation.log"));
        QVERIFY(BancMiseAJour::ecrire(journal, "trace d'une installation précédente\n"));

        QCOMPARE(banc.lancer(InstallateurSysteme::scriptMiseAJourMac(application, journal,
                     BancMiseAJour::pidTermine(), banc.chemin(QStringLiteral("absente.zip")))),
            1);
        const QString log = BancMiseAJour::lire(journal);
        QVERIFY2(!log.contains(QStringLiteral("précédente")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("+ ditto -x -k ")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Échec de la mise à jour : extraction de l'archive")),
            qPrintable(log));
    }

    // Lines joined by a line feed with none at the end; each path is one single-quoted word.
    void forme()
    {
        const QString script = InstallateurSysteme::scriptMiseAJourMac(
            QStringLiteral("/A/B'C.app"), QStringLiteral("/t/j.log"), 42, QStringLiteral("/t/a b.zip"));
        QVERIFY(!script.endsWith(QLatin1Char('\n')));
        const QStringList lignes = script.split(QLatin1Char('\n'));
        QCOMPARE(lignes.value(0), QStringLiteral("exec >'/t/j.log' 2>&1"));
        QCOMPARE(lignes.value(1), QStringLiteral("set -x"));
        QVERIFY(lignes.contains(QStringLiteral("application='/A/B'\\''C.app'")));
        QVERIFY(lignes.contains(QStringLiteral("ancien='/A/B'\\''C.app.ancien'")));
        QVERIFY(lignes.contains(QStringLiteral("archive='/t/a b.zip'")));
        QVERIFY(lignes.contains(QStringLiteral("pid=42")));
    }
};

QTEST_GUILESS_MAIN(TstScriptMiseAJour)
#include "tst_script_mise_a_jour.moc"
