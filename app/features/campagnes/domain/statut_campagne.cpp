/*
 * Converts campaign states to their wire names and back through one table.
 */
#include "features/campagnes/domain/statut_campagne.h"

namespace statut_campagne {

namespace {
// Indexed by the enumerator's value, so the order must follow `StatutCampagne`: `enCours` is 2 and
// gives "en_cours".
constexpr std::array<const char *, 5> kApi = {"brouillon", "planifiee", "en_cours", "terminee", "annulee"};
}

QString api(StatutCampagne statut)
{
    return QString::fromLatin1(kApi[size_t(statut)]);
}

StatutCampagne depuis(const QString &statut)
{
    for (StatutCampagne s : tous)
        if (statut == QLatin1String(kApi[size_t(s)]))
            return s;
    return StatutCampagne::brouillon;
}

} // namespace statut_campagne
