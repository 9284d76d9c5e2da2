/*
 * Gives a reason its API code and French label from one table, and finds the reason again from the
 * code.
 */
#include "features/indisponibilites/domain/motif_indisponibilite.h"

namespace motif_indisponibilite {

namespace {
struct Membre {
    const char *api;
    const char *libelle;
};
// Rows follow the enum's order, as the value is the index: jourFerie is 3 and gives "jour_ferie".
const std::array<Membre, 6> kMembres = {
    {{"conges", "Congés"}, {"maladie", "Maladie"}, {"formation", "Formation"}, {"jour_ferie", "Jour férié"},
        {"fermeture_exceptionnelle", "Fermeture exceptionnelle"}, {"autre", "Autre"}}};
} // namespace

QString api(MotifIndisponibilite motif)
{
    return QString::fromLatin1(kMembres[size_t(motif)].api);
}

QString libelle(MotifIndisponibilite motif)
{
    // The labels hold accents and need UTF-8; the codes are plain ASCII.
    return QString::fromUtf8(kMembres[size_t(motif)].libelle);
}

MotifIndisponibilite depuisApi(const std::optional<QString> &valeur)
{
    if (valeur)
        for (MotifIndisponibilite m : tous)
            if (*valeur == QLatin1String(kMembres[size_t(m)].api))
                return m;
    return MotifIndisponibilite::autre;
}

} // namespace motif_indisponibilite
