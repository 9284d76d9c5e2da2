/*
 * Converts agenda colours to and from their wire names through one table whose order must match
 * the enumerators, since the colour's index picks the name.
 */
#include "core/couleurs_agenda.h"

namespace couleur_agenda {

namespace {
constexpr std::array<const char *, 10> kNoms
    = {"terracotta", "ardoise", "sauge", "prune", "ambre", "rose", "lagon", "olive", "lavande", "taupe"};
}

QString nomApi(CouleurAgenda couleur)
{
    return QString::fromLatin1(kNoms[size_t(index(couleur))]);
}

std::optional<CouleurAgenda> depuisApi(const QString &valeur)
{
    for (CouleurAgenda c : toutes)
        if (valeur == QLatin1String(kNoms[size_t(index(c))]))
            return c;
    return std::nullopt;
}

} // namespace couleur_agenda
