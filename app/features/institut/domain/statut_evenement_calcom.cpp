/*
 * Turns booking event statuses into their API words and back through one table indexed by the
 * enum's value, so its order must follow the enumerators: `ignore` is 1 and gives "ignore".
 */
#include "features/institut/domain/statut_evenement_calcom.h"

namespace statut_evenement_calcom {

namespace {
constexpr std::array<const char *, 3> kNoms = {"traite", "ignore", "erreur"};
}

QString nomApi(StatutEvenementCalcom statut)
{
    return QString::fromLatin1(kNoms[size_t(statut)]);
}

StatutEvenementCalcom depuisApi(const std::optional<QString> &valeur)
{
    if (valeur)
        for (StatutEvenementCalcom s : tous)
            if (*valeur == QLatin1String(kNoms[size_t(s)]))
                return s;
    return StatutEvenementCalcom::ignore;
}

} // namespace statut_evenement_calcom
