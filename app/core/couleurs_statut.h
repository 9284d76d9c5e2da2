#pragma once

#include "core/couleurs_belvane.h"
#include "core/statut_rendez_vous.h"

class QWidget;

// The colour triple of an appointment's status: the agenda, the client record and the home page
// draw a status with it.
TripleCouleurs couleursStatut(const CouleursBelvane &k, StatutRendezVous statut);
TripleCouleurs couleursStatut(const QWidget *contexte, StatutRendezVous statut);
