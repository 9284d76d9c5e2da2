#include "features/campagnes/domain/critere_forfait.h"

namespace critere_forfait {

QString api(CritereForfait critere)
{
    return critere == CritereForfait::actif ? QStringLiteral("actif") : QStringLiteral("epuise");
}

QString libelle(CritereForfait critere)
{
    return critere == CritereForfait::actif ? QStringLiteral("A un forfait en cours")
                                            : QStringLiteral("A terminé ou laissé expirer son forfait");
}

std::optional<CritereForfait> depuis(const std::optional<QString> &forfait)
{
    if (forfait)
        for (CritereForfait c : tous)
            if (*forfait == api(c))
                return c;
    return std::nullopt;
}

} // namespace critere_forfait
