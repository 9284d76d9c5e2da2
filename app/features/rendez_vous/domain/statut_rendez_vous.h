#pragma once

#include <QString>

#include <array>

// The status of an appointment; the wire name is the member's name, read and written alike.
enum class StatutRendezVous { reserve, effectue, annule, absent };

namespace statut_rendez_vous {

inline constexpr std::array<StatutRendezVous, 4> tous = {StatutRendezVous::reserve,
    StatutRendezVous::effectue, StatutRendezVous::annule, StatutRendezVous::absent};

QString nomApi(StatutRendezVous statut);

// Any text that names no member (another case, an unknown status) reads as `reserve`.
StatutRendezVous depuisApi(const QString &texte);

} // namespace statut_rendez_vous
