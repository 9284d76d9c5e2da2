#pragma once

#include "core/api/valeurs_api.h"

enum class Role { admin, praticien };

template <> struct ValeursApi<Role> {
    static constexpr std::array valeurs = {"admin", "praticien"};
};

namespace role {

inline constexpr auto tous = valeurs_api::membres<Role>();
using valeurs_api::api;

// Any text other than "admin" reads as `praticien`: an unknown role never grants the admin screens.
inline Role depuisApi(const QString &texte)
{
    return valeurs_api::lire<Role>(texte).value_or(Role::praticien);
}

} // namespace role
