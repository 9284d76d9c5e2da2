#pragma once

#include "features/clients/domain/client.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The wording and the arithmetic of the client screens, apart from their widgets.

// "1 client", "320 clients": the number of clients a search matches.
QString texteNombreClients(int total);

// The words of a search text: trimmed, split on runs of white space, empty pieces dropped.
QStringList motsRecherche(const std::optional<QString> &recherche);

// The record's summary line: the visits (appointments done, whatever their date), the last of
// them, and the next booked appointment after `maintenant`, joined by " · ".
QString resumeVisites(const Client &client, const QDateTime &maintenant);

// A client's appointments split at `maintenant`: those that start after it, earliest first; the
// others (starting at it or before), latest first.
struct RendezVousRepartis {
    std::vector<RendezVousClient> aVenir;
    std::vector<RendezVousClient> historique;
};
RendezVousRepartis repartirRendezVous(const std::vector<RendezVousClient> &rendezVous, const QDateTime &maintenant);

// The expiry line of a package on the day `aujourdhui`.
struct ExpirationForfait {
    enum class Ton { normal, bientot, expire };
    QString texte;
    Ton ton = Ton::normal;
};
ExpirationForfait expirationForfait(const ForfaitClient &forfait, const QDate &aujourdhui);

// The width of the record's side column beside the appointments: 40 % of the body, held
// between 320 and 400.
int largeurColonneLaterale(int largeurCorps);
