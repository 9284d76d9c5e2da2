/*
 * Works out whose calendars one unavailability concerns and whether each could be blocked, then
 * sums the outcome up in a single state. Two early exits settle the cases where nothing is
 * mirrored; otherwise people are selected, each is given a status, and the count of successes
 * decides the state. The list of people is rebuilt on each call, so calling again after a change
 * replaces the earlier outcome.
 */
#include "miroir_calcom.h"

#include "store.h"

namespace standin {

void MiroirCalcom::synchroniser(Store &store, Institut &institut, Indisponibilite &indisponibilite)
{
    indisponibilite.personnesCalcom.clear();
    if (!institut.calcom.cleApiConfiguree) {
        indisponibilite.etatCalcom = QStringLiteral("inactif");
        return;
    }
    if (!indisponibilite.journeeEntiere) {
        indisponibilite.etatCalcom = QStringLiteral("plage_horaire");
        return;
    }
    QList<Utilisateur *> personnes;
    for (Utilisateur *membre : store.personnel(institut.id)) {
        if (!membre->isActive)
            continue;
        // A closing concerns the calendars that exist there; an absence, the people it names.
        if ((indisponibilite.fermeture() && membre->compteCalcom)
            || indisponibilite.praticienIds.contains(membre->id))
            personnes.append(membre);
    }
    // An end equal to now already counts as past. Neither an unreachable service nor a missing
    // calendar is then an error.
    const bool passee = indisponibilite.fin <= store.maintenant();
    int synchronisees = 0;
    for (const Utilisateur *membre : personnes) {
        Indisponibilite::PersonneCalcom personne;
        personne.email = membre->email;
        personne.userId = membre->id;
        if (!passee && !store.calcomJoignable) {
            personne.statut = QStringLiteral("erreur");
            personne.erreur = membre->nomComplet() + QStringLiteral(" : Cal.com ne répond pas.");
        } else if (!passee && !membre->compteCalcom) {
            personne.statut = QStringLiteral("erreur");
            personne.erreur = membre->nomComplet() + QStringLiteral(" : aucun agenda Cal.com n'est relié à ")
                + membre->email + u'.';
        } else {
            personne.statut = QStringLiteral("synchronisee");
            ++synchronisees;
        }
        indisponibilite.personnesCalcom.append(personne);
    }
    // The order of the tests matters: with nobody concerned, 0 equals 0 and the state is
    // "bloquee", not "erreur". With three people and one failure, 2 is neither 3 nor 0, hence
    // "partielle".
    if (passee)
        indisponibilite.etatCalcom = QStringLiteral("terminee");
    else if (synchronisees == personnes.size())
        indisponibilite.etatCalcom = QStringLiteral("bloquee");
    else if (synchronisees == 0)
        indisponibilite.etatCalcom = QStringLiteral("erreur");
    else
        indisponibilite.etatCalcom = QStringLiteral("partielle");
}

} // namespace standin
