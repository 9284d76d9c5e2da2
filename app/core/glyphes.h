#pragma once

// Code points of the Phosphor glyphs used by the shared components.
namespace glyphes {

inline constexpr char32_t retour = 0xE058; // arrow-left
inline constexpr char32_t fermer = 0xE4F6; // x
inline constexpr char32_t coche = 0xE182; // check
inline constexpr char32_t cocheCercle = 0xE184; // check-circle
inline constexpr char32_t attention = 0xE4E0; // warning
inline constexpr char32_t attentionCercle = 0xE4E2; // warning-circle
inline constexpr char32_t information = 0xE2CE; // info
inline constexpr char32_t recharger = 0xE094; // arrow-clockwise
inline constexpr char32_t chevronGauche = 0xE138; // caret-left
inline constexpr char32_t chevronDroit = 0xE13A; // caret-right
inline constexpr char32_t chevronBas = 0xE136; // caret-down
inline constexpr char32_t chevronHaut = 0xE13C; // caret-up
inline constexpr char32_t calendrier = 0xE108; // calendar-blank
inline constexpr char32_t horloge = 0xE19A; // clock
inline constexpr char32_t plus = 0xE3D4; // plus
inline constexpr char32_t recherche = 0xE30C; // magnifying-glass

} // namespace glyphes
