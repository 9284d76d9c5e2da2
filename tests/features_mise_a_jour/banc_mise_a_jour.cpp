#include "banc_mise_a_jour.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString outilsMac()
{
    return QStringLiteral(BELVANE_OUTILS_MAC);
}

// A log that was never written reads as an empty string and so gives an empty list: no call and no
// file look the same.
QStringList lignes(const QString &fichier)
{
    return BancMiseAJour::lire(fichier).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

BancMiseAJour::BancMiseAJour()
{
    // mktemp does not create its parent folder, so TMPDIR has to exist before a script runs.
    QDir().mkpath(dossierExtraction());
}

bool BancMiseAJour::valide() const
{
    return m_racine.isValid() && QFileInfo(outilsMac() + QStringLiteral("/ditto")).isExecutable();
}

QString BancMiseAJour::chemin(const QString &relatif) const
{
    return m_racine.filePath(relatif);
}

bool BancMiseAJour::creerPaquet(
    const QString &paquet, const QString &version, const QString &equipe, bool exigenceExplicite)
{
    const QString executable = paquet + QStringLiteral("/Contents/MacOS/Belvane");
    // The steps are chained so that the first failure stops the rest. The execute bit is added to
    // the permissions the file already has.
    if (!QDir().mkpath(paquet + QStringLiteral("/Contents/MacOS"))
        || !ecrire(executable, "#!/bin/sh\necho " + version.toUtf8() + "\n")
        || !QFile::setPermissions(executable, QFile::permissions(executable) | QFile::ExeOwner)
        || !ecrire(paquet + QStringLiteral("/Contents/Info.plist"), "<plist/>\n"))
        return false;
    if (equipe.isEmpty())
        return true;
    const QString signature = paquet + QStringLiteral("/Contents/_CodeSignature");
    // The mark is an empty file: its presence is what counts, not its content.
    return QDir().mkpath(signature) && ecrire(signature + QStringLiteral("/equipe"), equipe.toUtf8())
        && (!exigenceExplicite || ecrire(signature + QStringLiteral("/explicite"), {}));
}

bool BancMiseAJour::creerArchive(const QString &archive, const QList<Entree> &entrees) const
{
    // Bundles are staged in a folder of their own, deleted on return, once zip has finished.
    QTemporaryDir contenu(chemin(QStringLiteral("contenu-XXXXXX")));
    for (const Entree &e : entrees)
        if (!creerPaquet(contenu.filePath(e.chemin), e.version, e.equipe))
            return false;
    QProcess zip;
    zip.setWorkingDirectory(contenu.path());
    // Run from inside the staging folder on ".", so that entries are stored relative to it; -y
    // keeps symbolic links as links.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qry"), archive, QStringLiteral(".")});
    return zip.waitForFinished() && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}

QProcessEnvironment BancMiseAJour::environnement() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), outilsMac() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("TMPDIR"), dossierExtraction());
    env.insert(QStringLiteral("BELVANE_TEST_OUVERTURES"), chemin(QStringLiteral("ouvertures.txt")));
    env.insert(QStringLiteral("BELVANE_TEST_SOMMEILS"), chemin(QStringLiteral("sommeils.txt")));
    return env;
}

int BancMiseAJour::lancer(const QString &script, const QProcessEnvironment &ajouts) const
{
    QProcessEnvironment env = environnement();
    // Inserted last, so a test's own variables win over the bench's.
    env.insert(ajouts);
    QProcess sh;
    sh.setProcessEnvironment(env);
    sh.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    // A timeout, a failed start or a crash gives -1, which no normal shell exit status can equal.
    if (!sh.waitForFinished() || sh.exitStatus() != QProcess::NormalExit)
        return -1;
    return sh.exitCode();
}

QString BancMiseAJour::reponseDe(const QString &paquet)
{
    QProcess executable;
    executable.start(paquet + QStringLiteral("/Contents/MacOS/Belvane"), QStringList());
    if (!executable.waitForFinished() || executable.exitStatus() != QProcess::NormalExit
        || executable.exitCode() != 0)
        return QStringLiteral("absent");
    return QString::fromUtf8(executable.readAllStandardOutput()).trimmed();
}

QStringList BancMiseAJour::ouvertures() const
{
    return lignes(chemin(QStringLiteral("ouvertures.txt")));
}

QStringList BancMiseAJour::sommeils() const
{
    return lignes(chemin(QStringLiteral("sommeils.txt")));
}

qint64 BancMiseAJour::pidTermine()
{
    QProcess processus;
    processus.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    processus.waitForStarted();
    // Read while the process is still known to QProcess, because processId() returns 0 once it has
    // finished.
    const qint64 pid = processus.processId();
    processus.waitForFinished();
    return pid;
}

QString BancMiseAJour::lire(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool BancMiseAJour::ecrire(const QString &fichier, const QByteArray &contenu)
{
    QFile f(fichier);
    // A partial write counts as a failure too.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}
