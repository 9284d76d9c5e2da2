#pragma once

// Code points of the Phosphor glyphs, for every screen: no code point is written anywhere else.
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
inline constexpr char32_t enveloppe = 0xE218; // envelope-simple
inline constexpr char32_t cadenas = 0xE308; // lock
inline constexpr char32_t oeil = 0xE220; // eye
inline constexpr char32_t oeilBarre = 0xE224; // eye-slash
inline constexpr char32_t telephone = 0xE3B8; // phone
inline constexpr char32_t boutique = 0xE470; // storefront
inline constexpr char32_t groupe = 0xE6F6; // users-three
inline constexpr char32_t copier = 0xE1CA; // copy
inline constexpr char32_t corbeille = 0xE4A6; // trash
inline constexpr char32_t poignee = 0xEAE2; // dots-six-vertical
inline constexpr char32_t prestation = 0xE6A2; // sparkle
inline constexpr char32_t forfait = 0xE390; // package
inline constexpr char32_t enLigne = 0xE288; // globe
inline constexpr char32_t plusDActions = 0xE208; // dots-three-vertical
inline constexpr char32_t erreurLancement = 0xE1B6; // the start-up error's icon

// Destinations of the navigation frame.
inline constexpr char32_t accueil = 0xE2C2; // house
inline constexpr char32_t agenda = 0xE10A; // calendar
inline constexpr char32_t clients = 0xE4D6; // users
inline constexpr char32_t catalogue = 0xE6CC;
inline constexpr char32_t chiffreAffaires = 0xE156;
inline constexpr char32_t campagnes = 0xE642;
inline constexpr char32_t reglages = 0xE272; // gear

// The account menu.
inline constexpr char32_t themeSysteme = 0xE1E0;
inline constexpr char32_t themeClair = 0xE472; // sun
inline constexpr char32_t themeSombre = 0xE330; // moon
inline constexpr char32_t clavier = 0xE2D8; // keyboard
inline constexpr char32_t confidentialite = 0xE606;
inline constexpr char32_t deconnexion = 0xE42A; // sign-out
inline constexpr char32_t cle = 0xE2D6; // key
inline constexpr char32_t calendrierCoche = 0xE712; // calendar-check
inline constexpr char32_t conversations = 0xE17C; // chats
inline constexpr char32_t telephonePortable = 0xE1E4; // device-mobile-speaker
inline constexpr char32_t flecheDroite = 0xE06C; // arrow-right

// The SMS gateway's set-up and the phone's state.
inline constexpr char32_t telecharger = 0xE20C; // download-simple
inline constexpr char32_t reseau = 0xEDDE; // network
inline constexpr char32_t diffusion = 0xE0F2; // broadcast
inline constexpr char32_t batterieAlerte = 0xE0C8; // battery-warning
inline constexpr char32_t calendrierBarre = 0xE10C; // calendar-x
inline constexpr char32_t flacon = 0xE79E; // flask
inline constexpr char32_t batterie = 0xE0C2; // battery-high
inline constexpr char32_t batterieEnCharge = 0xE0BA; // battery-charging
inline constexpr char32_t signalMobile = 0xE142; // cell-signal-full
inline constexpr char32_t fileAttente = 0xE6AC; // queue

// Appointments.
inline constexpr char32_t interdit = 0xE3DE; // prohibit
inline constexpr char32_t utilisateurMoins = 0xE4CE; // user-minus
inline constexpr char32_t utilisateur = 0xE4C2; // user
inline constexpr char32_t sms = 0xE17A; // chat-text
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
