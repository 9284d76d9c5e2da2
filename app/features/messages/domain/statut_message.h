#pragma once

#include "core/api/valeurs_api.h"

// The delivery state of one sent message.
enum class StatutMessage { enAttente, envoye, recu, echec, abandonne };

template <> struct ValeursApi<StatutMessage> {
    static constexpr std::array valeurs = {"en_attente", "envoye", "recu", "echec", "abandonne"};
};

namespace statut_message {

inline constexpr auto tous = valeurs_api::membres<StatutMessage>();
using valeurs_api::api;

// Any text that is no wire name (another case included) reads as `enAttente`.
inline StatutMessage depuis(const QString &statut)
{
    return valeurs_api::lire<StatutMessage>(statut).value_or(StatutMessage::enAttente);
}

} // namespace statut_message
