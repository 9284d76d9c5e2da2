#pragma once

#include "core/api/valeurs_api.h"

// The four automatic messages around an appointment, in the order of the settings page.
enum class TypeMessage { confirmation, rappelVeille, rappelJour, remerciement };

template <> struct ValeursApi<TypeMessage> {
    static constexpr std::array valeurs = {"confirmation", "rappel_veille", "rappel_jour", "remerciement"};
};

namespace type_message {

inline constexpr auto tous = valeurs_api::membres<TypeMessage>();
using valeurs_api::api;

QString libelle(TypeMessage type);
QString description(TypeMessage type);

} // namespace type_message
