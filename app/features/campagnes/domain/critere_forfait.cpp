/*
 * Gives the label of each package criterion; whatever is not `actif` takes the second, so a new
 * criterion needs its own case.
 */
#include "features/campagnes/domain/critere_forfait.h"

namespace critere_forfait {

QString libelle(CritereForfait critere)
{
    return critere == CritereForfait::actif ? QStringLiteral("A un forfait en cours")
                                            : QStringLiteral("A terminé ou laissé expirer son forfait");
}

} // namespace critere_forfait
