/*
 * Keeps one list of licence collectors for the whole process and supplies the collector of the
 * bundled fonts. Registering stores only a function; calling it makes a coroutine that reads one
 * text per step.
 */
#include "core/licences_polices.h"

#include <QFile>

#include <stdexcept>

namespace {

struct LicencePolice {
    const char *famille;
    const char *fichier;
};

constexpr LicencePolice kLicences[] = {
    {"Inter", "OFL-Inter.txt"},
    {"Fraunces", "OFL-Fraunces.txt"},
    {"Phosphor Icons", "LICENSE-Phosphor.txt"},
};

// Built on first use, so that adding a collector does not depend on the order in which static
// objects are initialised.
std::vector<CollecteurLicences> &registre()
{
    static std::vector<CollecteurLicences> collecteurs;
    return collecteurs;
}

} // namespace

std::optional<QString> lireTexteRessource(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(fichier.readAll());
}

// `lire` is taken by value: the coroutine keeps its own copy while suspended between two texts.
QCoro::Generator<EntreeLicence> licencesPolices(LecteurTexte lire)
{
    for (const LicencePolice &licence : kLicences) {
        const QString chemin = QStringLiteral(":/assets/fonts/") + QLatin1String(licence.fichier);
        std::optional<QString> texte = lire(chemin);
        if (!texte)
            throw std::runtime_error("licence illisible : " + chemin.toStdString());
        EntreeLicence entree{{QString::fromLatin1(licence.famille)}, std::move(*texte)};
        co_yield entree;
    }
}

void ajouterCollecteurLicences(CollecteurLicences collecteur)
{
    registre().push_back(std::move(collecteur));
}

// Returns a copy: a collector added during the caller's walk does not disturb it.
std::vector<CollecteurLicences> collecteursLicences()
{
    return registre();
}

void enregistrerLicencesPolices()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    ajouterCollecteurLicences([] { return licencesPolices(); });
}
