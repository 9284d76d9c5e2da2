#pragma once

#include <QString>

#include <array>

// A closing of the whole institute, or the absence of one or more practitioners.
enum class TypeIndisponibilite { fermeture, absence };

namespace type_indisponibilite {

inline constexpr std::array<TypeIndisponibilite, 2> tous
    = {TypeIndisponibilite::fermeture, TypeIndisponibilite::absence};

QString nomApi(TypeIndisponibilite type);
QString libelle(TypeIndisponibilite type);
// "absence" exactly gives `absence`; anything else, absence included, a closing.
TypeIndisponibilite depuisApi(const QString &texte);

} // namespace type_indisponibilite
