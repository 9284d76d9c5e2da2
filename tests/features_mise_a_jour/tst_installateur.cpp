/*
 * Runs the installer against hooks that stand in for the system, so a test chooses where the
 * application lives and whether its folder may be changed, then reads back what was started and
 * how often it quit. Table-driven slots cover the parsing of bundle paths and build numbers; the
 * others follow an installation from refusal to hand-over. The last test lets a real detached
 * shell swap fake bundles. The hooks point back into test objects, so those objects are declared
 * before the installer and outlive it.
 */
#include "features/mise_a_jour/data/installateur_systeme.h"
#include "features/mise_a_jour/domain/erreur_systeme_fichiers.h"

#include "banc_mise_a_jour.h"
#include "host_support/fake_platform.h"
#include "support/attente.h"

#include "toolkit/channels/channel_registry.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

namespace {

// Every entry under a folder with its size and permissions, to see that nothing changed.
QStringList etat(const QString &racine)
{
    QStringList entrees;
    QDirIterator it(
        racine, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // A folder gets -1 because its own size depends on the file system and can vary without a
        // visible change. A folder Contents open to its owner and readable by others gives
        // "Contents|-1|7755", the mode being Qt's flags in hexadecimal.
        entrees.append(QStringLiteral("%1|%2|%3")
                           .arg(QDir(racine).relativeFilePath(info.filePath()))
                           .arg(info.isDir() ? -1 : info.size())
                           .arg(int(info.permissions()), 0, 16));
    }
    // The iterator promises no order, so two lists can be compared only once sorted.
    entrees.sort();
    return entrees;
}

// Owner bits are left out: masking a folder's permissions with this and getting nothing means that
// group and others have no access.
constexpr auto droitsDesAutres = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
    | QFile::WriteOther | QFile::ExeOther;

// The system as the installer sees it, with a record of what it was asked to do.
struct SystemeFactice {
    // Read when the hook is called, not when the hooks are built.
    QString executable;
    // The one answer given for whatever folder is asked about.
    bool modifiable = true;
    // Folders in the order they were asked about; an empty list proves that the question was not
    // put.
    QStringList dossiersTestes;
    // One entry per start: the program first, then its arguments.
    QList<QStringList> demarrages;
    // A count rather than a flag, so quitting twice would also fail a test.
    int sorties = 0;

    // The lambdas capture this object's address, so it must stay in place and outlive any
    // installer built from the returned hooks.
    InstallateurSysteme::Systeme systeme(const QString &dossierTemporaire)
    {
        InstallateurSysteme::Systeme s;
        s.cheminExecutable = [this] { return executable; };
        // A fixed process number, which passation() expects to find again in the script.
        s.processus = [] { return qint64(4242); };
        // The folder is taken by value because a coroutine keeps its parameters in its own frame;
        // a reference could dangle if the body were ever to suspend.
        s.dossierModifiable = [this](QString dossier) -> QCoro::Task<bool> {
            dossiersTestes.append(dossier);
            co_return modifiable;
        };
        s.demarrerDetache = [this](const QString &programme, const QStringList &arguments) {
            demarrages.append(QStringList{programme} + arguments);
        };
        // Counting instead of quitting lets the test process go on to its checks.
        s.quitter = [this] { ++sorties; };
        s.dossierTemporaire = dossierTemporaire;
        return s;
    }
};

} // namespace

// The installer: where the running application is, whether it may be replaced there, and the
// hand-over to the detached script.
class TstInstallateur : public QObject {
    Q_OBJECT

private slots:
    void paquetApplication_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("paquet"); // empty: refused

        QTest::newRow("paquet installé") << "/Applications/Belvane.app/Contents/MacOS/Belvane"
                                         << "/Applications/Belvane.app";
        QTest::newRow("paquet renommé, espaces") << "/Users/léa/Mes apps/Belvane 2.app/Contents/MacOS/Belvane"
                                                 << "/Users/léa/Mes apps/Belvane 2.app";
        // Once "." and ".." are resolved this is the path of the first row, so the result must be
        // the cleaned bundle path and not a cut of the raw text.
        QTest::newRow("chemin non nettoyé") << "/Applications/./Belvane.app/Contents/MacOS/../MacOS/Belvane"
                                            << "/Applications/Belvane.app";
        QTest::newRow("installation Linux") << "/opt/belvane/bin/Belvane"
                                            << "";
        QTest::newRow("dossier sans .app") << "/Applications/Belvane/Contents/MacOS/Belvane"
                                           << "";
        // The suffix alone is not enough: a bundle needs a name before ".app".
        QTest::newRow("nom .app seul") << "/Applications/.app/Contents/MacOS/Belvane"
                                       << "";
        // This row and the next show that both folders between the bundle and the executable are
        // checked, not just the ".app" suffix higher up.
        QTest::newRow("hors de MacOS") << "/Applications/Belvane.app/Contents/Resources/Belvane"
                                       << "";
        QTest::newRow("sans Contents") << "/Applications/Belvane.app/MacOS/Belvane"
                                       << "";
        QTest::newRow("chemin relatif vide") << ""
                                             << "";
    }

    void paquetApplication()
    {
        QFETCH(QString, executable);
        QFETCH(QString, paquet);
        // A refusal becomes an empty string, which lets one column hold both outcomes; Qt treats a
        // null and an empty string as equal here.
        QCOMPARE(InstallateurSysteme::paquetApplication(executable).value_or(QString()), paquet);
    }

    // Whatever is not a plain decimal number that fits an int reads as 0.
    void lireBuild_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("build");
        QTest::newRow("entier") << "57" << 57;
        // A number read from text may carry a line end, so surrounding white space is dropped
        // before parsing.
        QTest::newRow("espaces autour") << " 57\n" << 57;
        QTest::newRow("version") << "1.4.2" << 0;
        QTest::newRow("vide") << "" << 0;
        QTest::newRow("texte") << "bêta" << 0;
        // Base 10 is required: with base detection this text would read as 31.
        QTest::newRow("hexadécimal") << "0x1F" << 0;
        // Above 2147483647, the largest 32-bit int, so the conversion fails instead of wrapping to
        // some other build.
        QTest::newRow("trop grand") << "99999999999" << 0;
    }

    void lireBuild()
    {
        QFETCH(QString, texte);
        QFETCH(int, build);
        QCOMPARE(InstallateurSysteme::lireBuild(texte), build);
    }

    void buildActuel()
    {
        toolkit::ChannelRegistry canaux;
        // The fake platform and the installer meet only through the shared registry, which is
        // declared first and so destroyed last.
        test_support::FakePlatform plateforme(canaux);
        plateforme.buildNumber = QStringLiteral("57");
        InstallateurSysteme installateur(canaux);
        const auto build = attendre(installateur.buildActuel());
        QVERIFY2(build.valeur, qPrintable(build.description()));
        QCOMPARE(*build.valeur, 57);
    }

    // A private folder of the run: only the user can enter it; it goes with the installer when
    // nothing was installed.
    void dossierPrive()
    {
        BancMiseAJour banc;
        QVERIFY(banc.valide());
        toolkit::ChannelRegistry canaux;
        SystemeFactice systeme;
        // Declared outside the inner block so the path can still be checked after the installer is
        // destroyed.
        QString dossier;
        {
            // The parent folder does not exist yet at this point, so building the installer must
            // not depend on it; it is created before the private folder is first asked for.
            InstallateurSysteme installateur(
                canaux, systeme.systeme(banc.chemin(QStringLiteral("temporaire"))));
            QVERIFY(QDir().mkpath(banc.chemin(QStringLiteral("temporaire"))));
            dossier = installateur.dossierTelechargement();
            // A second call must give the same folder, since the archive and the log are placed
            // there through separate calls.
            QCOMPARE(installateur.dossierTelechargement(), dossier);
            QCOMPARE(QFileInfo(dossier).path(), banc.chemin(QStringLiteral("temporaire")));
            QVERIFY(QFileInfo(dossier).isDir());
            QCOMPARE(QFile::permissions(dossier) & droitsDesAutres, QFile::Permissions());
        }
        // The block has ended and the installer with it, so its destructor has removed the folder.
        QVERIFY(!QFileInfo::exists(dossier));
    }

    void refus_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("modifiable");
        // Just the start of the message; what follows it is checked by length alone.
        QTest::addColumn<QString>("message");
        // The place the error must name, relative to the bench: the folder holding the bundle when
        // rights are lacking, the executable when there is no bundle.
        QTest::addColumn<QString>("chemin");

        QTest::newRow("dossier non modifiable") << "Applications/Belvane.app/Contents/MacOS/Belvane" << false
                                                << "Belvane ne peut pas se remplacer dans ce dossier (droits "
                                                   "insuffisants). Téléchargez la nouvelle "
                                                   "version sur "
                                                << "Applications";
        // The folder is declared modifiable here, so the refusal can come only from the path.
        QTest::newRow("hors d'un paquet .app")
            << "belvane/bin/Belvane" << true
            << "Belvane ne peut se remplacer que depuis son paquet d’application (.app). Téléchargez la "
               "nouvelle version sur "
            << "belvane/bin/Belvane";
    }

    // A refusal names the place, starts nothing, does not quit and changes nothing on disk.
    void refus()
    {
        QFETCH(QString, executable);
        QFETCH(bool, modifiable);
        QFETCH(QString, message);
        QFETCH(QString, chemin);

        BancMiseAJour banc;
        QVERIFY(banc.valide());
        QVERIFY(BancMiseAJour::creerPaquet(banc.chemin(QStringLiteral("Applications/Belvane.app")),
            QStringLiteral("1"), QStringLiteral("E")));
        QVERIFY(QDir().mkpath(banc.chemin(QStringLiteral("belvane/bin"))));
        // A usable archive is present, so a refusal cannot be blamed on its absence.
        QVERIFY(banc.creerArchive(banc.chemin(QStringLiteral("belvane-2.zip")),
            {{QStringLiteral("Belvane.app"), QStringLiteral("2"), QStringLiteral("E")}}));
        // Taken once the setup is complete. The bench root also serves as the temporary folder, so
        // a private folder created before the refusal would show up in the final comparison, the
        // installer being still alive then.
        const QStringList avant = etat(banc.chemin(QString()));

        toolkit::ChannelRegistry canaux;
        SystemeFactice systeme;
        systeme.executable = banc.chemin(executable);
        systeme.modifiable = modifiable;
        InstallateurSysteme installateur(canaux, systeme.systeme(banc.chemin(QString())));
        const auto resultat = attendre(installateur.installer(banc.chemin(QStringLiteral("belvane-2.zip"))));

        const auto erreur = resultat.erreur<ErreurSystemeFichiers>();
        QVERIFY2(erreur, qPrintable(resultat.description()));
        QVERIFY2(erreur->message().startsWith(message), qPrintable(erreur->message()));
        // Something longer than three characters must follow "sur ", so the message does not stop
        // before saying where to download.
        QVERIFY(erreur->message().size() > message.size() + 3);
        QCOMPARE(erreur->chemin(), banc.chemin(chemin));
        // Outside a bundle the refusal comes before the folder is tested, hence the empty list;
        // with a bundle its parent is tested exactly once.
        QCOMPARE(systeme.dossiersTestes, modifiable ? QStringList() : QStringList{banc.chemin(chemin)});
        QVERIFY(systeme.demarrages.isEmpty());
        QCOMPARE(systeme.sorties, 0);
        QCOMPARE(etat(banc.chemin(QString())), avant);
    }

    // The script gets the bundle, the log in the private folder, the application's process and the
    // archive; the application quits only once it has started.
    void passation()
    {
        BancMiseAJour banc;
        QVERIFY(banc.valide());
        // The space and the apostrophe must reach the script intact.
        const QString application = banc.chemin(QStringLiteral("Mes apps/Belvane l'été.app"));
        QVERIFY(BancMiseAJour::creerPaquet(application, QStringLiteral("1"), QStringLiteral("E")));
        toolkit::ChannelRegistry canaux;
        SystemeFactice systeme;
        systeme.executable = application + QStringLiteral("/Contents/MacOS/Belvane");
        // -1 means the launcher was not called; 0 means it was called before any quit.
        int sortiesAuDemarrage = -1;
        InstallateurSysteme::Systeme s = systeme.systeme(banc.chemin(QString()));
        // Replaces just the launcher, to note the quit count at the very moment of the start. The
        // final counts alone could not show which came first.
        s.demarrerDetache = [&](const QString &programme, const QStringList &arguments) {
            sortiesAuDemarrage = systeme.sorties;
            systeme.demarrages.append(QStringList{programme} + arguments);
        };
        InstallateurSysteme installateur(canaux, s);
        // No such file is created: the fake launcher runs nothing, so the path is simply passed
        // along.
        const QString archive = installateur.dossierTelechargement() + QStringLiteral("/belvane-2.zip");

        // On success the application quits and the caller never resumes.
        const auto resultat = attendre(installateur.installer(archive), std::chrono::milliseconds(200));
        QVERIFY2(!resultat.termine, qPrintable(resultat.description()));
        QCOMPARE(systeme.dossiersTestes, QStringList{banc.chemin(QStringLiteral("Mes apps"))});
        QCOMPARE(sortiesAuDemarrage, 0);
        QCOMPARE(systeme.sorties, 1);
        // The expected command is rebuilt from the same inputs, so this checks what is handed
        // over; the content of the script is tested on its own elsewhere.
        const QStringList attendu{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            InstallateurSysteme::scriptMiseAJourMac(application,
                installateur.dossierTelechargement() + QStringLiteral("/belvane-mise-a-jour.log"), 4242,
                archive)};
        QCOMPARE(systeme.demarrages, QList<QStringList>{attendu});
    }

    // The whole way on fake bundles: a detached /bin/sh replaces the bundle and reopens it after the
    // hand-over, and the private folder outlives the installer for the script's sake.
    void installationDetachee()
    {
        BancMiseAJour banc;
        QVERIFY(banc.valide());
        const QString application = banc.chemin(QStringLiteral("Applications/Belvane.app"));
        QVERIFY(BancMiseAJour::creerPaquet(application, QStringLiteral("1"), QStringLiteral("E")));

        // The detached shell inherits this process's environment.
        const QProcessEnvironment env = banc.environnement();
        const QStringList variables{QStringLiteral("PATH"), QStringLiteral("TMPDIR"),
            QStringLiteral("BELVANE_TEST_OUVERTURES"), QStringLiteral("BELVANE_TEST_SOMMEILS")};
        // Previous values, put back by the guard below so that later tests do not see the bench's
        // settings.
        QHash<QString, QByteArray> avant;
        for (const QString &v : variables) {
            avant.insert(v, qgetenv(qPrintable(v)));
            qputenv(qPrintable(v), env.value(v).toLocal8Bit());
        }
        // A failing check returns from the function at once; the guard restores the variables on
        // that path too.
        const auto restaurer = qScopeGuard([&] {
            for (const QString &v : variables)
                qputenv(qPrintable(v), avant.value(v));
        });

        toolkit::ChannelRegistry canaux;
        int sorties = 0;
        // The folder test and the launcher are not replaced here, so the ones that Systeme
        // provides do the work.
        InstallateurSysteme::Systeme s;
        s.cheminExecutable = [&] { return application + QStringLiteral("/Contents/MacOS/Belvane"); };
        // A process that has already ended, so the script has nothing to wait for.
        s.processus = [] { return BancMiseAJour::pidTermine(); };
        s.quitter = [&] { ++sorties; };
        s.dossierTemporaire = banc.chemin(QString());
        QString dossier;
        {
            // The block ends the installer's life while the script may still be running, as
            // happens when the application quits.
            InstallateurSysteme installateur(canaux, s);
            dossier = installateur.dossierTelechargement();
            QVERIFY(banc.creerArchive(dossier + QStringLiteral("/belvane-2.zip"),
                {{QStringLiteral("Belvane.app"), QStringLiteral("2"), QStringLiteral("E")}}));
            const auto resultat = attendre(installateur.installer(dossier + QStringLiteral("/belvane-2.zip")),
                std::chrono::milliseconds(200));
            QVERIFY2(!resultat.termine, qPrintable(resultat.description()));
            QCOMPARE(sorties, 1);
        }
        QVERIFY(QFileInfo::exists(dossier + QStringLiteral("/belvane-2.zip")));

        // Nothing reports the end of a detached process, so the test polls for the reopening, up
        // to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(banc.ouvertures().size(), 1, 10000);
        // An opening is recorded as the bundle's path, a bar and its version: here the new version
        // at the old path.
        QCOMPARE(banc.ouvertures().first(), application + QStringLiteral("|2"));
        QCOMPARE(BancMiseAJour::reponseDe(application), QStringLiteral("2"));
        const QString journal = BancMiseAJour::lire(dossier + QStringLiteral("/belvane-mise-a-jour.log"));
        // The shell's trace puts "+ " before a command, so this shows that the log in the private
        // folder covers the run up to the reopening.
        QVERIFY2(journal.contains(QStringLiteral("+ open ")), qPrintable(journal));
        QCOMPARE(QFile::permissions(dossier) & droitsDesAutres, QFile::Permissions());
        // The installer left this folder to the script, so the test removes it.
        QDir(dossier).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TstInstallateur)
#include "tst_installateur.moc"
