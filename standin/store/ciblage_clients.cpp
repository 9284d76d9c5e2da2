/*
 * Turns the criteria of a campaign into the clients it reaches, then into one waiting message per
 * channel. One pass over the appointments and one over the packages collect client ids, and a last
 * pass over the clients drops whoever misses a criterion, so all the criteria given must hold
 * together.
 */
#include "ciblage_clients.h"

#include "store.h"

#include <QHash>
#include <QSet>

namespace standin {

CiblageClients::Critere CiblageClients::critere(const Campagne &campagne)
{
    return {campagne.ciblagePrestations, campagne.ciblageForfait, campagne.ciblageInactifsJours};
}

bool CiblageClients::joignableEmail(const Client &client)
{
    return client.consentementEmail && client.email;
}

bool CiblageClients::joignableSms(const Client &client)
{
    // An opt-out date wins over the consent flag, which may still be true.
    return client.consentementSms && client.telephone && !client.smsOptOutAt;
}

QList<const Client *> CiblageClients::clients(Store &store, Institut &institut, const Critere &critere)
{
    const QDateTime maintenant = store.maintenant();
    QSet<qint64> avecPrestation;
    QHash<qint64, QDateTime> dernierRendezVous;
    for (const auto &[id, rendezVous] : institut.rendezVous) {
        if (rendezVous.statut == QLatin1String("effectue")
            && critere.prestations.contains(rendezVous.prestationId))
            avecPrestation.insert(rendezVous.clientId);
        // A client not met yet gives an invalid date, which Qt orders before the valid ones, so
        // the first past appointment is kept.
        if (rendezVous.actif() && rendezVous.debut <= maintenant
            && rendezVous.debut > dernierRendezVous.value(rendezVous.clientId))
            dernierRendezVous.insert(rendezVous.clientId, rendezVous.debut);
    }
    QSet<qint64> forfaitEnCours;
    QSet<qint64> forfaitTermine;
    for (const auto &[id, forfait] : institut.forfaits) {
        if (forfait.seancesRestantes > 0 && !forfait.estExpire(maintenant))
            forfaitEnCours.insert(forfait.clientId);
        else
            forfaitTermine.insert(forfait.clientId);
    }

    QList<const Client *> cibles;
    for (const auto &[id, client] : institut.clients) {
        if (!joignableEmail(client) && !joignableSms(client))
            continue;
        if (!critere.prestations.isEmpty() && !avecPrestation.contains(id))
            continue;
        if (critere.forfait == QLatin1String("actif") && !forfaitEnCours.contains(id))
            continue;
        // Needs a finished package and none still running: a client with one of each is left out,
        // and so is one who never bought any.
        if (critere.forfait == QLatin1String("epuise")
            && (forfaitEnCours.contains(id) || !forfaitTermine.contains(id)))
            continue;
        if (critere.inactifsJours) {
            const QDateTime dernier = dernierRendezVous.value(id);
            // With 180, a last visit 200 days ago passes and one 10 days ago does not. No past
            // visit counts as inactive.
            if (dernier.isValid() && dernier > maintenant.addDays(-*critere.inactifsJours))
                continue;
        }
        // Points into the institute's own clients, so the list must not outlive them.
        cibles.append(&client);
    }
    return cibles;
}

QList<Campagne::Destinataire> CiblageClients::destinataires(
    Store &store, Institut &institut, const Campagne &campagne)
{
    QList<Campagne::Destinataire> liste;
    for (const Client *client : clients(store, institut, critere(campagne))) {
        const auto ajouter = [&](const QString &canal, const QString &adresse) {
            Campagne::Destinataire destinataire;
            destinataire.id = store.nouvelId();
            destinataire.clientId = client->id;
            destinataire.canal = canal;
            destinataire.destinataire = adresse;
            destinataire.statut = QStringLiteral("en_attente");
            liste.append(destinataire);
        };
        // The test also proves that the optional address holds a value before it is read.
        if (campagne.email && joignableEmail(*client))
            ajouter(QStringLiteral("email"), *client->email);
        if (campagne.sms && joignableSms(*client))
            ajouter(QStringLiteral("sms"), *client->telephone);
    }
    return liste;
}

} // namespace standin
