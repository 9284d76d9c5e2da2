/*
 * Announces a newer build of the application and serves the zip the announcement links to. Both
 * routes share one Offre through a shared pointer captured by their handlers, so fields read at
 * request time, such as the base address, may still be filled in after installation. The archive
 * is different: it is built during installation from the build number, which must therefore be set
 * beforehand. A client first asks for the offer, then follows the URL it receives to the download
 * route.
 */
#include "mise_a_jour_endpoints.h"

#include "../http/http_request.h"
#include "../zip/archive_zip.h"
#include "api.h"
#include "reponses.h"
#include "validateur.h"

namespace standin {

namespace {

// Assembles the bundle in memory from a generated property list and a shell script that prints the
// version. The two files carry the same build number, so the unpacked application reports what the
// offer announced.
QByteArray archiveApplication(int build)
{
    const QString version = MiseAJourEndpoints::version(build);
    const QByteArray plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                             "<plist version=\"1.0\">\n<dict>\n"
                             "  <key>CFBundleExecutable</key><string>Belvane</string>\n"
                             "  <key>CFBundleIdentifier</key><string>fr.belvane.app</string>\n"
                             "  <key>CFBundleName</key><string>Belvane</string>\n"
                             "  <key>CFBundlePackageType</key><string>APPL</string>\n"
                             "  <key>CFBundleShortVersionString</key><string>"
        + version.toUtf8() + "</string>\n  <key>CFBundleVersion</key><string>" + QByteArray::number(build)
        + "</string>\n</dict>\n</plist>\n";
    const QByteArray executable
        = "#!/bin/sh\necho \"Belvane " + version.toUtf8() + " (build " + QByteArray::number(build) + ")\"\n";
    ArchiveZip archive;
    archive.ajouterDossier(QStringLiteral("Belvane.app/"));
    archive.ajouterDossier(QStringLiteral("Belvane.app/Contents/"));
    archive.ajouterDossier(QStringLiteral("Belvane.app/Contents/MacOS/"));
    archive.ajouterFichier(QStringLiteral("Belvane.app/Contents/Info.plist"), plist, 0644);
    // The script gets mode 0755 because a bundle's main program must be executable; the property
    // list only needs to be readable.
    archive.ajouterFichier(QStringLiteral("Belvane.app/Contents/MacOS/Belvane"), executable, 0755);
    return archive.octets();
}

} // namespace

// The build number becomes the middle part, so build 7 gives "1.7.0".
QString MiseAJourEndpoints::version(int build)
{
    return QStringLiteral("1.%1.0").arg(build);
}

void MiseAJourEndpoints::installer(Api &api, std::shared_ptr<Offre> offre)
{
    // A build of 0 or less means no offer, and the archive stays empty. Changing the build later
    // would alter the announced version but leave this archive as it was.
    if (offre->build > 0)
        offre->archive = archiveApplication(offre->build);

    api.route("GET", "/application/mise-a-jour", Acces::Personnel, [offre](Contexte &c) {
        Validateur v{QJsonObject{}};
        const QString plateforme = c.requete.queryValue("plateforme");
        if (plateforme.isEmpty())
            v.erreur("plateforme", Validateur::obligatoire());
        bool ok = false;
        // An absent or empty parameter also fails the conversion, so a missing build gets the same
        // message as a malformed one.
        const qint64 build = c.requete.queryValue("build").toLongLong(&ok);
        if (!ok || build < 0)
            v.erreur("build", QStringLiteral("Le numéro de build doit être un nombre entier."));
        if (!v.valide())
            return v.reponse();
        // Only a strictly older build is offered an update: with build 7 on offer, a client at 6
        // gets it and a client at 7 does not. Another platform is a normal "nothing available"
        // answer, not an error.
        if (offre->build <= 0 || plateforme != QLatin1String("macos") || build >= offre->build)
            return HttpResponse::json(200, QJsonObject{{"disponible", false}});
        return HttpResponse::json(200,
            QJsonObject{{"disponible", true}, {"version", version(offre->build)}, {"build", offre->build},
                {"notes",
                    QStringLiteral("Agenda plus rapide à l'ouverture.\nCorrections de la recherche "
                                   "de clients.")},
                {"obligatoire", offre->obligatoire}, {"taille", qint64(offre->archive.size())},
                {"url",
                    offre->adresseBase + QString(Api::prefixe)
                        + QStringLiteral("/application/telechargement/") + QString::number(offre->build)}});
    });

    api.route("GET", "/application/telechargement/{id}", Acces::Public, [offre](Contexte &c) {
        // The identifier must equal the current build, so a link to another build answers 404.
        if (offre->build <= 0 || c.id() != offre->build)
            return Reponses::introuvable();
        HttpResponse reponse = HttpResponse::raw(200, "application/zip", offre->archive);
        reponse.headers.append(qMakePair(QByteArray("Content-Disposition"),
            "attachment; filename=\"belvane-" + QByteArray::number(offre->build) + ".zip\""));
        return reponse;
    });
}

} // namespace standin
