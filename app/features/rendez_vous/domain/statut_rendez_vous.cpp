/*
 * Converts a status to and from its wire name through one table.
 */
#include "features/rendez_vous/domain/statut_rendez_vous.h"

namespace statut_rendez_vous {

namespace {
// Indexed by the enum's value, so the order must match: annule is 2 and kNoms[2] is "annule".
constexpr std::array<const char *, 4> kNoms = {"reserve", "effectue", "annule", "absent"};
}

QString nomApi(StatutRendezVous statut)
{
    return QString::fromLatin1(kNoms[size_t(statut)]);
}

StatutRendezVous depuisApi(const QString &texte)
{
    for (StatutRendezVous s : tous)
        if (texte == QLatin1String(kNoms[size_t(s)]))
            return s;
    return StatutRendezVous::reserve;
}

} // namespace statut_rendez_vous
