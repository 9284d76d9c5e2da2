/*
 * Runs the generated update script under a real shell, on bundles and archives built in a
 * temporary bench, and judges it by what remains: exit status, version at the installed path,
 * recorded openings and sleeps, and the log. Failures are brought about through the archive,
 * environment variables, a full volume or a log path that cannot be opened. The common thread is
 * that a failed update ends with status 1 and still reopens a working bundle. The last test reads
 * the script's text without running it.
 */
#include "features/mise_a_jour/data/installateur_systeme.h"

#include "banc_mise_a_jour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

// What the script finds as its archive: a matching bundle, one with another signing identity, one
// without Belvane.app at its top, or no file.
enum class Archive { bonne, autreEquipe, sansBelvane, absente };

// The identity shared by the installed bundle and the good archive. The script compares the two,
// so the value itself carries no meaning.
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
        // How the move of the new bundle fails: "" not at all, "1" at once, "moitie" half-way.
        QTest::addColumn<QString>("deplacementEchoue");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("versionFinale");

        const QString simple = QStringLiteral("Applications/Belvane.app");
        // Spaces and apostrophes in both the folder and the bundle name, so a path used without
        // proper quoting would break.
        const QString espaces = QStringLiteral("Mes applis d'été/Belvane l'app.app");
        // An empty string, for which the test sets no failure variable.
        const QString non;
        const QString oui = QStringLiteral("1");
        const QString moitie = QStringLiteral("moitie");
        QTest::newRow("bonne archive") << simple << equipe << false << Archive::bonne << non << 0 << "2";
        QTest::newRow("exigence explicite") << simple << equipe << true << Archive::bonne << non << 0 << "2";
        QTest::newRow("espaces et apostrophe")
            << espaces << equipe << false << Archive::bonne << non << 0 << "2";
        QTest::newRow("signature d'une autre identité")
            << simple << equipe << false << Archive::autreEquipe << non << 1 << "1";
        QTest::newRow("espaces, autre identité")
            << espaces << equipe << false << Archive::autreEquipe << non << 1 << "1";
        // With no identity on the installed side there is nothing to compare the new bundle to, so
        // the update is refused even though the archive is good.
        QTest::newRow("application installée non signée")
            << simple << QString() << false << Archive::bonne << non << 1 << "1";
        // A refusal before anything is moved, like the missing archive below.
        QTest::newRow("sans Belvane.app en tête de l'archive")
            << simple << equipe << false << Archive::sansBelvane << non << 1 << "1";
        QTest::newRow("archive introuvable")
            << simple << equipe << false << Archive::absente << non << 1 << "1";
        QTest::newRow("déplacement échoué") << simple << equipe << false << Archive::bonne << oui << 1 << "1";
        QTest::newRow("espaces, déplacement échoué")
            << espaces << equipe << false << Archive::bonne << oui << 1 << "1";
        // Harder than a move that fails at once: a partial bundle sits at the installed path and
        // must be cleared before the old one can come back.
        QTest::newRow("déplacement arrêté à moitié")
            << simple << equipe << false << Archive::bonne << moitie << 1 << "1";
        QTest::newRow("espaces, déplacement arrêté à moitié")
            << espaces << equipe << false << Archive::bonne << moitie << 1 << "1";
    }

    // Whatever happens, the bundle at the installed path runs afterwards and is the one reopened;
    // nothing else in its folder is touched and no backup is left behind.
    void remplacement()
    {
        QFETCH(QString, paquet);
        QFETCH(QString, equipeInstallee);
        QFETCH(bool, exigenceExplicite);
        QFETCH(Archive, archive);
        QFETCH(QString, deplacementEchoue);
        QFETCH(int, statut);
        QFETCH(QString, versionFinale);

        BancMiseAJour banc;
        QVERIFY(banc.valide());
        const QString application = banc.chemin(paquet);
        QVERIFY(
            BancMiseAJour::creerPaquet(application, QStringLiteral("1"), equipeInstallee, exigenceExplicite));
        const QString dossier = QFileInfo(application).path();
        // A neighbour whose survival shows that the script touches nothing but the bundle.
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
            // Two near misses: another bundle at the top, and the right name one folder down.
            // Neither may be picked.
            QVERIFY(banc.creerArchive(zip,
                {{QStringLiteral("Autre.app"), nouvelle, equipe},
                    {QStringLiteral("dossier/Belvane.app"), nouvelle, equipe}}));
            break;
        // Nothing is created, so the path given to the script leads nowhere.
        case Archive::absente:
            break;
        }

        // Kept out of the application's folder, whose exact content is compared below.
        const QString journal = banc.chemin(QStringLiteral("belvane-mise-a-jour.log"));
        QProcessEnvironment ajouts;
        // Added only when a failure is wanted, so the other rows run without the variable.
        if (!deplacementEchoue.isEmpty())
            ajouts.insert(QStringLiteral("BELVANE_TEST_MV_ECHOUE"), deplacementEchoue);
        const int sortie = banc.lancer(
            InstallateurSysteme::scriptMiseAJourMac(application, journal, BancMiseAJour::pidTermine(), zip),
            ajouts);

        const QString log = BancMiseAJour::lire(journal);
        // On a mismatch the message is the script's own trace, which shows where it stopped.
        QVERIFY2(sortie == statut, qPrintable(log));
        QCOMPARE(BancMiseAJour::reponseDe(application), versionFinale);
        // One opening and no more. After a failure in the simple case the record ends in
        // "Applications/Belvane.app|1", after a success in "|2".
        QCOMPARE(banc.ouvertures(), QStringList{application + QLatin1Char('|') + versionFinale});
        // The exact list, hidden entries included: a backup left as ".ancien" or a partial copy
        // would add a name.
        QCOMPARE(QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({QFileInfo(application).fileName(), QStringLiteral("voisin.txt")}));
        QCOMPARE(BancMiseAJour::lire(dossier + QStringLiteral("/voisin.txt")), QStringLiteral("à garder"));
        QVERIFY(QFileInfo(banc.chemin(QStringLiteral("Mes"))).isDir());
        // The failure line and the exit status must agree in both directions, so a success does
        // not log one either.
        QCOMPARE(log.contains(QStringLiteral("Échec de la mise à jour : ")), statut != 0);
        QVERIFY2(banc.sommeils().isEmpty(), "the application had already ended");
    }

    // A backup that cannot come back is opened where it is, once the partial bundle is gone.
    void restaurationEchouee()
    {
        BancMiseAJour banc;
        QVERIFY(banc.valide());
        const QString application = banc.chemin(QStringLiteral("Applications/Belvane.app"));
        QVERIFY(BancMiseAJour::creerPaquet(application, QStringLiteral("1"), equipe));
        const QString zip = banc.chemin(QStringLiteral("belvane-2.zip"));
        QVERIFY(banc.creerArchive(zip, {{QStringLiteral("Belvane.app"), QStringLiteral("2"), equipe}}));
        QProcessEnvironment ajouts;
        // The two variables act in turn: the move of the new bundle stops half-way, then the
        // attempt to put the old one back fails as well.
        ajouts.insert(QStringLiteral("BELVANE_TEST_MV_ECHOUE"), QStringLiteral("moitie"));
        ajouts.insert(QStringLiteral("BELVANE_TEST_RESTAURATION_ECHOUE"), QStringLiteral("1"));
        const QString journal = banc.chemin(QStringLiteral("journal.log"));

        const int sortie = banc.lancer(
            InstallateurSysteme::scriptMiseAJourMac(application, journal, BancMiseAJour::pidTermine(), zip),
            ajouts);
        QVERIFY2(sortie == 1, qPrintable(BancMiseAJour::lire(journal)));
        // The suffix the script gives the old bundle while it is set aside.
        const QString ancien = application + QStringLiteral(".ancien");
        QCOMPARE(banc.ouvertures(), QStringList{ancien + QStringLiteral("|1")});
        // The backup is the sole entry left. The partial bundle is gone, so a user cannot start it
        // by mistake.
        QCOMPARE(QDir(QFileInfo(application).path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QFileInfo(ancien).fileName()});
    }

    // The bundle's volume fills up during the update (a small tmpfs in a private mount namespace,
    // the archive and the log on another volume): the installed bundle stays whole and is reopened.
    void volumePlein()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() || ::geteuid() != 0)
            QSKIP("needs root and unshare for a private mount namespace");
        BancMiseAJour banc;
        QVERIFY(banc.valide());
        // Built outside the small volume, which exists only inside the private namespace and is
        // filled there by a copy.
        const QString source = banc.chemin(QStringLiteral("source/Belvane.app"));
        QVERIFY(BancMiseAJour::creerPaquet(source, QStringLiteral("1"), equipe));
        // A new bundle bigger than the room left on the volume.
        const QString contenu = banc.chemin(QStringLiteral("contenu"));
        QVERIFY(BancMiseAJour::creerPaquet(
            contenu + QStringLiteral("/Belvane.app"), QStringLiteral("2"), equipe));
        // 600 KiB against a volume of 256 KiB, so the new bundle cannot fit, even without the old
        // one.
        QVERIFY(BancMiseAJour::ecrire(
            contenu + QStringLiteral("/Belvane.app/Contents/Resources.bin"), QByteArray(600 * 1024, 'x')));
        const QString zip = banc.chemin(QStringLiteral("belvane-2.zip"));
        QProcess archiveur;
        // Zipping from inside the folder puts Belvane.app at the top of the archive, where the
        // script looks for it.
        archiveur.setWorkingDirectory(contenu);
        archiveur.start(QStringLiteral("zip"), {QStringLiteral("-qry"), zip, QStringLiteral(".")});
        QVERIFY(archiveur.waitForFinished() && archiveur.exitCode() == 0);

        const QString volume = banc.chemin(QStringLiteral("Applications"));
        QVERIFY(QDir().mkpath(volume));
        const QString application = volume + QStringLiteral("/Belvane.app");
        const QString journal = banc.chemin(QStringLiteral("journal.log"));
        // The mount vanishes with its namespace, so the results are written to a folder outside
        // it.
        const QString resultats = banc.chemin(QStringLiteral("resultats"));
        QVERIFY(QDir().mkpath(resultats));
        const QString script
            = InstallateurSysteme::scriptMiseAJourMac(application, journal, BancMiseAJour::pidTermine(), zip);
        // The arguments are $1 the volume, $2 the source bundle, $3 the update script and $4 the
        // results folder. Codes 90 and 91 mark a failed mount and a failed copy. The script's own
        // status goes to a file, so a failed update does not end this shell, and the installed
        // bundle is then run to see whether it still answers.
        const QString espace = QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 90; cp -R "
                                              "\"$2\" \"$1/Belvane.app\" || exit 91; "
                                              "/bin/sh -c \"$3\"; echo $? > \"$4/statut\"; "
                                              "\"$1/Belvane.app/Contents/MacOS/Belvane\" > \"$4/reponse\" "
                                              "2>/dev/null || echo absent > \"$4/reponse\"; "
                                              "ls -A \"$1\" > \"$4/contenu\"");
        QProcess espacePrive;
        espacePrive.setProcessEnvironment(banc.environnement());
        espacePrive.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The word "sh" after the command text fills $0; without it the volume would land there
        // and the other arguments would shift by one.
        espacePrive.start(QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), espace,
                QStringLiteral("sh"), volume, source, script, resultats});
        QVERIFY(espacePrive.waitForFinished(30000));
        // A refused mount says nothing about the script, so the test is skipped; a failed copy
        // gives 91 and fails the next check.
        if (espacePrive.exitCode() == 90)
            QSKIP("tmpfs cannot be mounted here");
        QCOMPARE(espacePrive.exitCode(), 0);

        const QString log = BancMiseAJour::lire(journal);
        // Read from the file because the outer exit code is that of the final listing.
        QVERIFY2(BancMiseAJour::lire(resultats + QStringLiteral("/statut")).trimmed() == QStringLiteral("1"),
            qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Échec de la mise à jour : ")), qPrintable(log));
        QCOMPARE(BancMiseAJour::lire(resultats + QStringLiteral("/reponse")).trimmed(), QStringLiteral("1"));
        // The old bundle alone: neither a partial copy nor a backup stays on the full volume.
        QCOMPARE(BancMiseAJour::lire(resultats + QStringLiteral("/contenu")).trimmed(),
            QStringLiteral("Belvane.app"));
        QCOMPARE(banc.ouvertures(), QStringList{application + QStringLiteral("|1")});
    }

    // A log that cannot be opened fails the update, which still reopens the installed bundle once
    // the application has ended.
    void journalImpossible()
    {
        BancMiseAJour banc;
        QVERIFY(banc.valide());
        const QString application = banc.chemin(QStringLiteral("Belvane.app"));
        QVERIFY(BancMiseAJour::creerPaquet(application, QStringLiteral("1"), equipe));
        const QString zip = banc.chemin(QStringLiteral("belvane-2.zip"));
        QVERIFY(banc.creerArchive(zip, {{QStringLiteral("Belvane.app"), QStringLiteral("2"), equipe}}));

        // The folder "absent" does not exist, so the log cannot be created there. The process
        // given is the test itself, which is still alive, so the script must go through its whole
        // wait.
        const int sortie = banc.lancer(InstallateurSysteme::scriptMiseAJourMac(application,
            banc.chemin(QStringLiteral("absent/journal.log")), QCoreApplication::applicationPid(), zip));
        QCOMPARE(sortie, 1);
        // The complete wait of 120 sleeps takes place even though the update has already failed:
        // reopening sooner would start the bundle beside the running application.
        QCOMPARE(banc.sommeils(), QStringList(120, QStringLiteral("0.5")));
        QCOMPARE(banc.ouvertures(), QStringList{application + QStringLiteral("|1")});
        // The archive was good, so version 1 here shows that no swap was attempted without a log.
        QCOMPARE(BancMiseAJour::reponseDe(application), QStringLiteral("1"));
    }

    void attente_data()
    {
        QTest::addColumn<bool>("processusVivant");
        // The number of sleeps the script must ask for.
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

        // The test's own process outlasts the script; the other one has ended before it starts.
        const qint64 pid = processusVivant ? QCoreApplication::applicationPid() : BancMiseAJour::pidTermine();
        // Status 0 in both rows: reaching the limit is not a failure.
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
        // The apostrophe checks that the log's path is quoted too, since it is used in a
        // redirection.
        const QString journal = banc.chemin(QStringLiteral("journal d'installation.log"));
        // Text from an earlier run, which would still be there if the script appended to the log.
        QVERIFY(BancMiseAJour::ecrire(journal, "trace d'une installation précédente\n"));

        // A missing archive makes the run stop early, at the extraction.
        QCOMPARE(banc.lancer(InstallateurSysteme::scriptMiseAJourMac(application, journal,
                     BancMiseAJour::pidTermine(), banc.chemin(QStringLiteral("absente.zip")))),
            1);
        const QString log = BancMiseAJour::lire(journal);
        QVERIFY2(!log.contains(QStringLiteral("précédente")), qPrintable(log));
        // The "+ " prefix comes from the shell's trace, so the command was really run and not just
        // named in a message.
        QVERIFY2(log.contains(QStringLiteral("+ ditto -x -k ")), qPrintable(log));
        // The failure line names the step that failed, which is how the log tells one cause from
        // another.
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
        QVERIFY(lignes.contains(QStringLiteral("journal='/t/j.log'")));
        // The failure handler exists before the log is opened, and tracing starts right after it.
        const auto debut = [&lignes](const QString &texte) {
            for (qsizetype i = 0; i < lignes.size(); ++i)
                if (lignes.at(i).startsWith(texte))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype log = debut(QStringLiteral("command exec >\"$journal\" 2>&1"));
        // The check against 0 matters because -1 would also come before the log line. If the log
        // line itself were missing, its index of -1 would fail the second half.
        QVERIFY(debut(QStringLiteral("echec() {")) >= 0 && debut(QStringLiteral("echec() {")) < log);
        // value() returns an empty string past the end, so a script stopping here fails the
        // comparison instead of reading out of range.
        QCOMPARE(lignes.value(log + 1), QStringLiteral("set -x"));
        // A single-quoted word cannot contain an apostrophe, so the quote is closed, an escaped
        // apostrophe is added and the quote is opened again: B'C becomes B'\''C.
        QVERIFY(lignes.contains(QStringLiteral("application='/A/B'\\''C.app'")));
        QVERIFY(lignes.contains(QStringLiteral("ancien='/A/B'\\''C.app.ancien'")));
        QVERIFY(lignes.contains(QStringLiteral("archive='/t/a b.zip'")));
        // A number needs no quotes.
        QVERIFY(lignes.contains(QStringLiteral("pid=42")));
    }
};

QTEST_GUILESS_MAIN(TstScriptMiseAJour)
#include "tst_script_mise_a_jour.moc"
