#pragma once

#include "features/catalogue/domain/prestation.h"
#include "features/clients/domain/forfait_client.h"
#include "features/rendez_vous/domain/indisponibilite.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

// The rules of the appointment form, apart from its widgets.
namespace regles_formulaire {

struct ForfaitPropose {
    QString nom;
    int seancesRestantes = 0;
};

// The client's package that a new appointment of that service on that day would count against:
// the oldest bought among those covering the service, with a session left and not expired before
// the day (one expiring on the day itself still applies; the back end's flag is not consulted).
std::optional<ForfaitPropose> forfaitApplicable(
    const std::vector<ForfaitClient> &forfaits, int prestationId, const QDate &jour);

// The first unavailability, in the list's order, that overlaps [debut, fin) (touching ends do not
// count) and blocks the practitioner: a closing always, an absence only for one of its own.
const Indisponibilite *indisponibiliteApplicable(const std::vector<Indisponibilite> &liste,
    const QDateTime &debut, const QDateTime &fin, std::optional<int> praticienId);

// The discount typed: a whole number from 0 to 100, spaces around allowed; none otherwise (empty
// included).
std::optional<int> lireRemise(const QString &texte);

// "mar. 14 mai · 09:05–10:05 · Soin visage · sur forfait": the day, the times, the service and how
// it is paid (the catalogue price: the discount is not applied here). `debut` is the instant of the
// day and time chosen: the end is that instant plus the service's duration, in local time; without
// one (a time the clocks skip) no end is shown.
QString resume(const QDate &jour, const QTime &heure, const std::optional<QDateTime> &debut,
    const Prestation *prestation, bool surForfait);

// The subtitle of the package switch.
QString sousTitreForfait(const ForfaitPropose &forfait, bool utilise, const Prestation *prestation);

// The services the chooser offers: the active ones and the one already chosen, in catalogue order.
std::vector<Prestation> prestationsProposees(
    const std::vector<Prestation> &catalogue, std::optional<int> choisie);

// Those whose name and category, folded, contain the filter, folded (every one for an empty filter).
std::vector<Prestation> filtrerPrestations(const std::vector<Prestation> &prestations, const QString &filtre);

// What the quick creation of a client takes from the search typed.
struct PreRemplissage {
    std::optional<QString> prenom;
    std::optional<QString> nom;
    std::optional<QString> telephone;
};
// One word holding more than 5 digits or "+" is a phone number; otherwise the first word is the
// first name and the others the last name.
PreRemplissage preRemplir(const QString &saisie);

} // namespace regles_formulaire
