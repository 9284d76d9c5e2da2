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
inline constexpr char32_t interdit = 0xE3DE; // prohibit
inline constexpr char32_t utilisateurMoins = 0xE4CE; // user-minus
inline constexpr char32_t utilisateur = 0xE4C2; // user
inline constexpr char32_t telephone = 0xE3B8; // phone
inline constexpr char32_t sms = 0xE17A; // chat-text
inline constexpr char32_t email = 0xE218; // envelope-simple
inline constexpr char32_t doubleCoche = 0xE53A; // checks
inline constexpr char32_t carteIdentite = 0xE2C8; // identification-card
inline constexpr char32_t crayon = 0xE3B4; // pencil-simple
inline constexpr char32_t globe = 0xE288; // globe
inline constexpr char32_t note = 0xE348; // note
inline constexpr char32_t carteBancaire = 0xE1D2; // credit-card
inline constexpr char32_t billets = 0xE588; // money
inline constexpr char32_t recu = 0xE3EC; // receipt
inline constexpr char32_t banque = 0xE0B4; // bank
inline constexpr char32_t cadeau = 0xE276; // gift
inline constexpr char32_t caisse = 0xED80; // cash-register
inline constexpr char32_t deplacer = 0xE0A4; // arrows-out-cardinal
inline constexpr char32_t retablir = 0xE038; // arrow-counter-clockwise
inline constexpr char32_t ouvrir = 0xE5DE; // arrow-square-out
inline constexpr char32_t annulerCercle = 0xE4F8; // x-circle
inline constexpr char32_t cercle = 0xE18A; // circle
inline constexpr char32_t boutonRadio = 0xEB08; // radio-button

} // namespace glyphes
