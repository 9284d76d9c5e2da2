/*
 * Defines the payment modes, a list to iterate over them and their two conversions to text.
 */
#pragma once

#include <QString>

#include <array>

enum class ModePaiement { cb, especes, cheque, virement, carteCadeau };

namespace mode_paiement {

// Kept by hand: a new mode goes here too.
inline constexpr std::array<ModePaiement, 5> tous = {ModePaiement::cb, ModePaiement::especes,
    ModePaiement::cheque, ModePaiement::virement, ModePaiement::carteCadeau};

QString libelle(ModePaiement mode);
QString valeurApi(ModePaiement mode);

} // namespace mode_paiement
