#pragma once

#include "features/campagnes/domain/ciblage_campagne.h"
#include "features/campagnes/domain/estimation_campagne.h"
#include "features/catalogue/domain/prestation.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

// What the campaign wizard writes, as pure functions.
namespace textes_assistant {

// "Email", "SMS", "Email et SMS", or "Aucun canal choisi".
QString canaux(bool email, bool sms);

// The criteria of a target, one a line ("Déjà venus pour …", "Forfait : …", "Sans rendez-vous
// depuis n jours"), or "Tous les clients qui acceptent les offres" without any. A service that is
// not among those offered reads "une prestation archivée".
QString ciblage(const CiblageCampagne &ciblage, const std::vector<Prestation> &offertes);

// "1 client par email et 2 clients par SMS" for the channels chosen, or the sentence that no
// consenting client matches when the estimate counts none.
QString estimation(const EstimationCampagne &estimation, bool email, bool sms);

// The first sentence of the send dialog; without an estimate, or one that counts nobody, it speaks
// of the targeted clients.
QString phraseEnvoi(const std::optional<EstimationCampagne> &estimation);

// The inactivity choices (days, label): the presets, the target's own number reading
// "depuis <n> jours" in its place or added at the end.
QList<QPair<int, QString>> choixInactivite(std::optional<int> jours);

// The proposed scheduling: the calendar day of the instant 24 hours after `maintenant`, at 10:00
// local time.
QDateTime envoiPropose(const QDateTime &maintenant);

// "mercredi 16 décembre à 10:00".
QString dateEnvoi(const QDateTime &le);

} // namespace textes_assistant
