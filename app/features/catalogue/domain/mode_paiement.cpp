/*
 * Gives the display label of a payment mode from an array laid out in enum order.
 */
#include "features/catalogue/domain/mode_paiement.h"

namespace mode_paiement {

QString libelle(ModePaiement mode)
{
    static constexpr std::array libelles
        = {"Carte bancaire", "Espèces", "Chèque", "Virement", "Carte cadeau"};
    return QString::fromUtf8(libelles[std::size_t(mode)]);
}

} // namespace mode_paiement
