#include "features/mise_a_jour/data/installateur_systeme.h"

#include "core/plateforme/canal_informations_application.h"
#include "core/plateforme/canaux_provider.h"
#include "features/mise_a_jour/domain/erreur_systeme_fichiers.h"

#include <QCoreApplication>
#include <QCoroProcess>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <coroutine>
#include <stdexcept>

namespace {

QString entreApostrophes(const QString &chemin)
{
    QString resultat = chemin;
    resultat.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + resultat + QLatin1Char('\'');
}

QCoro::Task<bool> testerEcriture(QString dossier)
{
    QProcess test;
    test.setStandardInputFile(QProcess::nullDevice());
    test.setStandardOutputFile(QProcess::nullDevice());
    test.setStandardErrorFile(QProcess::nullDevice());
    const QStringList arguments{QStringLiteral("-w"), dossier};
    if (!co_await qCoro(test).start(QStringLiteral("/bin/test"), arguments))
        throw std::runtime_error("/bin/test: " + test.errorString().toStdString());
    co_await qCoro(test).waitForFinished(-1);
    if (test.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("/bin/test: " + test.errorString().toStdString());
    co_return test.exitCode() == 0;
}

// Suspends for good: the awaiting coroutine goes with the process.
struct SansFin {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept { }
    void await_resume() const noexcept { }
};

void demarrerDetache(const QString &programme, const QStringList &arguments)
{
    QProcess processus;
    processus.setProgram(programme);
    processus.setArguments(arguments);
    processus.setWorkingDirectory(QDir::rootPath());
    processus.setStandardInputFile(QProcess::nullDevice());
    processus.setStandardOutputFile(QProcess::nullDevice());
    processus.setStandardErrorFile(QProcess::nullDevice());
    if (!processus.startDetached())
        throw std::runtime_error(programme.toStdString() + ": " + processus.errorString().toStdString());
}

} // namespace

InstallateurSysteme::InstallateurSysteme(toolkit::ChannelRegistry &canaux, Systeme systeme)
    : m_canaux(canaux)
    , m_systeme(std::move(systeme))
{
    if (!m_systeme.cheminExecutable)
        m_systeme.cheminExecutable = [] { return QCoreApplication::applicationFilePath(); };
    if (!m_systeme.processus)
        m_systeme.processus = [] { return QCoreApplication::applicationPid(); };
    if (!m_systeme.dossierModifiable)
        m_systeme.dossierModifiable = testerEcriture;
    if (!m_systeme.demarrerDetache)
        m_systeme.demarrerDetache = demarrerDetache;
    if (!m_systeme.quitter)
        m_systeme.quitter = [] { QCoreApplication::exit(0); };
    if (m_systeme.dossierTemporaire.isEmpty())
        m_systeme.dossierTemporaire = QDir::tempPath();
}

InstallateurSysteme::~InstallateurSysteme() = default;

QString InstallateurSysteme::dossierTelechargement()
{
    // A folder of our own (mode 0700, unpredictable name): nobody else can plant or swap the archive
    // or the log in it. Removed at the end of the run unless an installation needs it.
    if (!m_dossier || !QFileInfo(m_dossier->path()).isDir()) {
        auto dossier = std::make_unique<QTemporaryDir>(
            m_systeme.dossierTemporaire + QStringLiteral("/belvane-mise-a-jour-XXXXXX"));
        if (!dossier->isValid())
            throw ErreurSystemeFichiers(
                QStringLiteral("Impossible de créer le dossier de téléchargement de la mise à jour"),
                m_systeme.dossierTemporaire);
        m_dossier = std::move(dossier);
    }
    return m_dossier->path();
}

QCoro::Task<int> InstallateurSysteme::buildActuel()
{
    CanalInformationsApplication informations(m_canaux);
    co_return lireBuild(co_await informations.numeroBuild());
}

QCoro::Task<void> InstallateurSysteme::installer(QString chemin)
{
    const QString executable = m_systeme.cheminExecutable();
    const std::optional<QString> application = paquetApplication(executable);
    if (!application)
        throw ErreurSystemeFichiers(messageHorsPaquet(), executable);

    const QString dossier = QFileInfo(*application).path();
    if (!co_await m_systeme.dossierModifiable(dossier))
        throw ErreurSystemeFichiers(messageDossierNonModifiable(), dossier);

    const QString journal = dossierTelechargement() + QLatin1Char('/') + QLatin1String(nomJournal);
    m_systeme.demarrerDetache(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), scriptMiseAJourMac(*application, journal, m_systeme.processus(), chemin)});
    // The script reads the archive and writes its log here after the application has gone.
    m_dossier->setAutoRemove(false);
    m_systeme.quitter();
    // The application is ending: its caller must not go on as if nothing happened.
    co_await SansFin{};
}

std::optional<QString> InstallateurSysteme::paquetApplication(const QString &executable)
{
    if (executable.isEmpty())
        return std::nullopt;
    const QFileInfo macos(QFileInfo(QDir::cleanPath(executable)).absolutePath());
    const QFileInfo contents(macos.absolutePath());
    const QFileInfo paquet(contents.absolutePath());
    const QString nom = paquet.fileName();
    if (macos.fileName() != QLatin1String("MacOS") || contents.fileName() != QLatin1String("Contents")
        || !nom.endsWith(QLatin1String(".app"), Qt::CaseInsensitive) || nom.size() <= 4 || paquet.isRoot())
        return std::nullopt;
    return paquet.absoluteFilePath();
}

int InstallateurSysteme::lireBuild(const QString &texte)
{
    bool ok = false;
    const int build = texte.trimmed().toInt(&ok, 10);
    return ok ? build : 0;
}

QString InstallateurSysteme::scriptMiseAJourMac(
    const QString &application, const QString &journal, qint64 pid, const QString &archive)
{
    for (const QString *chemin : {&application, &journal, &archive})
        if (chemin->contains(QChar(u'\0')))
            throw std::invalid_argument("update script: a path holds a NUL character");

    // Every failure once the application may have quit reopens the installed bundle, so that the
    // user is never left without the application: the failure handler exists before the log is
    // opened, and a log that cannot be opened is such a failure (after the application has gone).
    // The new bundle is unpacked in a private folder beside the installed one, so that the swap is a
    // rename on one volume, never a copy that can stop half-way. The new bundle must satisfy the
    // installed one's designated requirement (same signing identity); without one to compare,
    // nothing is swapped.
    const QStringList lignes{
        QStringLiteral("application=%1").arg(entreApostrophes(application)),
        QStringLiteral("ancien=%1").arg(entreApostrophes(application + QStringLiteral(".ancien"))),
        QStringLiteral("archive=%1").arg(entreApostrophes(archive)),
        QStringLiteral("journal=%1").arg(entreApostrophes(journal)),
        QStringLiteral("pid=%1").arg(pid),
        QStringLiteral("nouveau="),
        QStringLiteral("attendre() { i=0; while [ \"$i\" -lt 120 ] && kill -0 \"$pid\" 2>/dev/null; do "
                       "sleep 0.5; i=$((i + 1)); done; }"),
        QStringLiteral("echec() { echo \"Échec de la mise à jour : $1\"; [ -z \"$nouveau\" ] || rm -rf "
                       "\"$nouveau\"; open \"$application\"; exit 1; }"),
        QStringLiteral("command exec >\"$journal\" 2>&1 || { attendre; echec \"journal\"; }"),
        QStringLiteral("set -x"),
        QStringLiteral("attendre"),
        QStringLiteral(
            "nouveau=$(mktemp -d \"${application%/*}/.belvane-mise-a-jour.XXXXXX\") || { nouveau=; "
            "echec \"dossier d'extraction\"; }"),
        QStringLiteral("ditto -x -k \"$archive\" \"$nouveau\" || echec \"extraction de l'archive\""),
        QStringLiteral(
            "[ -d \"$nouveau/Belvane.app\" ] && [ ! -L \"$nouveau/Belvane.app\" ] || echec \"Belvane.app "
            "absent de l'archive\""),
        QStringLiteral(
            "exigence=$(codesign -d -r- \"$application\" 2>&1 | sed -n 's/^#* *designated => //p')"),
        QStringLiteral("[ -n \"$exigence\" ] || echec \"exigence de signature de l'application installée\""),
        QStringLiteral("codesign --verify --deep --strict -R=\"$exigence\" \"$nouveau/Belvane.app\" || echec "
                       "\"signature de la nouvelle version\""),
        QStringLiteral("rm -rf \"$ancien\""),
        QStringLiteral(
            "mv \"$application\" \"$ancien\" || echec \"mise de côté de l'application installée\""),
        // What a failed move left at the installed path goes before the backup returns; a backup
        // that cannot return is opened where it is.
        QStringLiteral(
            "if mv \"$nouveau/Belvane.app\" \"$application\"; then rm -rf \"$ancien\"; else "
            "rm -rf \"$application\"; if ! mv \"$ancien\" \"$application\"; then echo \"Échec de la "
            "mise à jour : restauration de l'application installée\"; rm -rf \"$nouveau\"; open -a "
            "\"$ancien\"; exit 1; fi; echec \"mise en place de la nouvelle version\"; fi"),
        QStringLiteral("rm -rf \"$nouveau\""),
        QStringLiteral("open \"$application\""),
    };
    return lignes.join(QLatin1Char('\n'));
}

QString InstallateurSysteme::messageDossierNonModifiable()
{
    return QStringLiteral("Belvane ne peut pas se remplacer dans ce dossier (droits insuffisants). "
                          "Téléchargez la nouvelle version sur ")
        + QLatin1String(BELVANE_SITE_WEB);
}

QString InstallateurSysteme::messageHorsPaquet()
{
    return QStringLiteral("Belvane ne peut se remplacer que depuis son paquet d’application (.app). "
                          "Téléchargez la nouvelle version sur ")
        + QLatin1String(BELVANE_SITE_WEB);
}

const toolkit::Provider<std::shared_ptr<Installateur>> installateurProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<Installateur> {
        return std::make_shared<InstallateurSysteme>(*ref.watch(canauxProvider));
    },
    toolkit::KeepForRun);
