#pragma once

// A temporary folder where the update script runs for real: fake application bundles, zip archives
// of new bundles, and the stand-ins of the macOS tools (outils_mac/) first on PATH. A fake bundle's
// executable prints its version; its "signature" is the team named in Contents/_CodeSignature/equipe.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class BancMiseAJour {
public:
    BancMiseAJour();

    // The folder exists and the stand-ins are in place.
    bool valide() const;
    QString chemin(const QString &relatif) const;

    // A bundle whose executable prints `version`; unsigned when `equipe` is empty.
    static bool creerPaquet(
        const QString &paquet, const QString &version, const QString &equipe, bool exigenceExplicite = false);
    // A zip of bundles: each entry is a path inside the archive ("Belvane.app"), its version and team.
    struct Entree {
        QString chemin;
        QString version;
        QString equipe;
    };
    bool creerArchive(const QString &archive, const QList<Entree> &entrees) const;

    // Runs a script with /bin/sh and the stand-ins first on PATH; returns its exit status.
    int lancer(const QString &script, const QProcessEnvironment &ajouts = {}) const;
    // The environment lancer() uses, for processes started otherwise.
    QProcessEnvironment environnement() const;

    // What the bundle's executable prints, or "absent" when it cannot run.
    static QString reponseDe(const QString &paquet);
    // The lines "<bundle>|<answer>" written by the stand-in of open.
    QStringList ouvertures() const;
    // The arguments of each call to the stand-in of sleep.
    QStringList sommeils() const;
    // The folder where mktemp makes the extraction folders (TMPDIR of the script).
    QString dossierExtraction() const { return chemin(QStringLiteral("tmp")); }

    // The id of a process that has ended.
    static qint64 pidTermine();

    static QString lire(const QString &fichier);
    static bool ecrire(const QString &fichier, const QByteArray &contenu);

private:
    QTemporaryDir m_racine;
};
