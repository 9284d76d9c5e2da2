#pragma once

#include "features/campagnes/domain/campagne.h"

#include <QSet>
#include <QString>

class QWidget;

// The parts of the campaign page that show the campaign as it is.
namespace sections_campagne {

// A card with the state (key "campagne_statut") over the channels and the state line
// ("campagne_etat").
QWidget *entete(const Campagne &campagne);

// The delivery report, a row of tiles that wraps; a tile shows only when it says something
// ("campagne_bilan_<counter>").
QWidget *bilan(const BilanCampagne &bilan);

// The stored texts, each in a card that unfolds ("campagne_texte_email", "campagne_texte_sms");
// none when the campaign has no text on its channels. `deplies` holds the keys of the cards
// unfolded, so that they stay so when the page is built again; it must outlive the cards.
QWidget *textes(const Campagne &campagne, QSet<QString> &deplies);

} // namespace sections_campagne
