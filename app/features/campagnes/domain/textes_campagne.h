#pragma once

#include "core/ton_pastille.h"
#include "features/campagnes/domain/campagne.h"

#include <QString>

#include <optional>

// What the campaign screens say of a campaign's state, as pure functions.
namespace textes_campagne {

// The state line of a list card, dates as "5 mai 2025 à 10:00":
// "Brouillon · créé le …", "Programmée le …", "7 envoyés sur 10 · 1 échec".
QString ligneEtat(const Campagne &campagne);

// The state line of the campaign page's header, dates as "lundi 5 mai 2025 à 10:00".
QString ligneEtatEntete(const Campagne &campagne);

// The channel label, or "Aucun canal".
QString canaux(const Campagne &campagne);

TonPastille ton(StatutCampagne statut);

// How far sending has gone (sent and failed over recipients, within 0 and 1); none when the card
// shows no bar (a draft, or no recipient).
std::optional<double> progression(const Campagne &campagne);

} // namespace textes_campagne
