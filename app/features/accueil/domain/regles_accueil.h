#pragma once

#include "features/messages/domain/message_client.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The rules of the home page, kept apart from its widgets. `maintenant` is read once per build.
namespace regles_accueil {

// To be cashed now: no package, something left to pay, not cancelled, and done or started.
bool aEncaisserMaintenant(const RendezVous &rendezVous, const QDateTime &maintenant);

// The day list sorted by start (equal starts keep the order they came in).
std::vector<RendezVous> journee(std::vector<RendezVous> rendezVous);

// The first booked, uncancelled appointment of the sorted day list that has not ended.
std::optional<RendezVous> prochain(const std::vector<RendezVous> &journee, const QDateTime &maintenant);

// "En cours", "Dans 1 min" ... "Dans 60 min", then "Dans 1 h", "Dans 1 h 05".
QString echeance(const QDateTime &debut, const QDateTime &maintenant);

// The header's summary: the counted appointments, then " · k à encaisser" when k > 0.
QString resume(int compte, int aEncaisser);

// Where the now marker goes in the sorted day list: the index of the row it stands before (the
// list's size when it ends it), none when no row precedes it or every appointment has started.
std::optional<int> placeMaintenant(const std::vector<RendezVous> &journee, const QDateTime &maintenant);

// The failed messages of the last 7 × 24 h, on their sending attempt or else their creation.
int messagesNonEnvoyes(const std::vector<MessageClient> &echecs, const QDateTime &maintenant);

struct Tendance {
    QString texte;
    bool positive;
};
// This month against the previous one; none when the previous month cashed nothing.
std::optional<Tendance> tendance(qint64 total, qint64 totalPrecedent);

} // namespace regles_accueil
