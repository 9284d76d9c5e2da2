/*
 * Turns a payment mode into its French label or into the code the back end expects. Neither switch
 * has a default, so a compiler that checks enum switches can point out a mode left unhandled.
 */
#include "features/formules/domain/mode_paiement.h"

namespace mode_paiement {

QString libelle(ModePaiement mode)
{
    switch (mode) {
    case ModePaiement::cb:
        return QStringLiteral("Carte bancaire");
    case ModePaiement::especes:
        return QStringLiteral("Espèces");
    case ModePaiement::cheque:
        return QStringLiteral("Chèque");
    case ModePaiement::virement:
        return QStringLiteral("Virement");
    case ModePaiement::carteCadeau:
        return QStringLiteral("Carte cadeau");
    }
    // Reached only with a value outside the enumerators, such as a cast integer.
    return {};
}

QString valeurApi(ModePaiement mode)
{
    switch (mode) {
    case ModePaiement::cb:
        return QStringLiteral("cb");
    case ModePaiement::especes:
        return QStringLiteral("especes");
    case ModePaiement::cheque:
        return QStringLiteral("cheque");
    case ModePaiement::virement:
        return QStringLiteral("virement");
    case ModePaiement::carteCadeau:
        return QStringLiteral("carte_cadeau");
    }
    return {};
}

} // namespace mode_paiement
