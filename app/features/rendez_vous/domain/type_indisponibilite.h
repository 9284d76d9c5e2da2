#pragma once

#include "core/api/valeurs_api.h"

// A closing of the whole institute, or the absence of one or more practitioners.
enum class TypeIndisponibilite { fermeture, absence };

template <> struct ValeursApi<TypeIndisponibilite> {
    static constexpr std::array valeurs = {"fermeture", "absence"};
};

namespace type_indisponibilite {

inline constexpr auto tous = valeurs_api::membres<TypeIndisponibilite>();
using valeurs_api::api;

QString libelle(TypeIndisponibilite type);
// "absence" exactly gives `absence`; anything else, absence included, a closing.
TypeIndisponibilite depuisApi(const QString &texte);

} // namespace type_indisponibilite
