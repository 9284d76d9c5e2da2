#pragma once

#include "core/api/valeurs_api.h"

// The status of an appointment; the wire name is the member's name, read and written alike.
enum class StatutRendezVous { reserve, effectue, annule, absent };

template <> struct ValeursApi<StatutRendezVous> {
    static constexpr std::array valeurs = {"reserve", "effectue", "annule", "absent"};
};

namespace statut_rendez_vous {

inline constexpr auto tous = valeurs_api::membres<StatutRendezVous>();
using valeurs_api::api;

// Any text that names no member (another case, an unknown status) reads as `reserve`.
inline StatutRendezVous depuisApi(const QString &texte)
{
    return valeurs_api::lire<StatutRendezVous>(texte).value_or(StatutRendezVous::reserve);
}

} // namespace statut_rendez_vous
