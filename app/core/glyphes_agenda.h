#pragma once

// The agenda's own glyphs, beside those of core/glyphes.h.
namespace glyphes {

inline constexpr char32_t indisponibilite = 0xEA12; // the closings and absences
inline constexpr char32_t sansPraticien = 0xEC36;
inline constexpr char32_t palette = 0xE6C8;
inline constexpr char32_t agendaAplat = 0xE10B; // the fill under `agenda` in two tones

} // namespace glyphes
