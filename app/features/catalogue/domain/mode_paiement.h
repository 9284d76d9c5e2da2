/*
 * Defines the payment modes and their API strings.
 */
#pragma once

#include "core/api/valeurs_api.h"

// libelle() uses the enumerator's value as an index, so its labels must follow this order.
enum class ModePaiement { cb, especes, cheque, virement, carteCadeau };

template <> struct ValeursApi<ModePaiement> {
    static constexpr std::array valeurs = {"cb", "especes", "cheque", "virement", "carte_cadeau"};
};

namespace mode_paiement {

inline constexpr auto tous = valeurs_api::membres<ModePaiement>();
using valeurs_api::api;

QString libelle(ModePaiement mode);

} // namespace mode_paiement
