/*
 * Converts the state to and from its API text through one table, which depuisApi() searches with
 * exact, case-sensitive comparisons.
 */
#include "features/indisponibilites/domain/etat_calcom_indisponibilite.h"

namespace etat_calcom_indisponibilite {

namespace {
// Indexed by the enumerator's value, so it must follow the enum's order: plageHoraire is 1 and
// gives "plage_horaire".
constexpr std::array<const char *, 7> kApi
    = {"inactif", "plage_horaire", "terminee", "en_cours", "bloquee", "partielle", "erreur"};
}

QString api(EtatCalcomIndisponibilite etat)
{
    return QString::fromLatin1(kApi[size_t(etat)]);
}

EtatCalcomIndisponibilite depuisApi(const std::optional<QString> &valeur)
{
    if (valeur)
        for (EtatCalcomIndisponibilite e : tous)
            if (*valeur == QLatin1String(kApi[size_t(e)]))
                return e;
    return EtatCalcomIndisponibilite::inactif;
}

} // namespace etat_calcom_indisponibilite
