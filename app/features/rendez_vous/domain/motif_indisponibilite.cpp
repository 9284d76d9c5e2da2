/*
 * Gives the reasons for an unavailability their French labels and reads them from API texts.
 */
#include "features/rendez_vous/domain/motif_indisponibilite.h"

namespace motif_indisponibilite {

QString libelle(MotifIndisponibilite motif)
{
    // Indexed by the enum's value, so the labels must keep the enumerators' order.
    static constexpr std::array libelles
        = {"Congés", "Maladie", "Formation", "Jour férié", "Fermeture exceptionnelle", "Autre"};
    return QString::fromUtf8(libelles[std::size_t(motif)]);
}

MotifIndisponibilite depuisApi(const std::optional<QString> &valeur)
{
    return valeurs_api::lire<MotifIndisponibilite>(valeur).value_or(MotifIndisponibilite::autre);
}

} // namespace motif_indisponibilite
