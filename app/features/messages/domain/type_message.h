#pragma once

#include <QString>

#include <array>

// The four automatic messages around an appointment, in the order of the settings page.
enum class TypeMessage { confirmation, rappelVeille, rappelJour, remerciement };

namespace type_message {

inline constexpr std::array<TypeMessage, 4> tous = {
    TypeMessage::confirmation, TypeMessage::rappelVeille, TypeMessage::rappelJour, TypeMessage::remerciement};

QString api(TypeMessage type);
QString libelle(TypeMessage type);
QString description(TypeMessage type);

} // namespace type_message
