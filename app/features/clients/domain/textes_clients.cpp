/*
 * Works out the wording and figures of the client screens from plain values. The current time or
 * day comes in as an argument instead of being read from the clock, and dates are written through
 * the shared formatting helpers.
 */
#include "features/clients/domain/textes_clients.h"

#include "core/formatage.h"

#include <QRegularExpression>

#include <algorithm>

QString texteNombreClients(int total)
{
    // Zero takes the plural: "0 clients".
    return total == 1 ? QStringLiteral("1 client") : QStringLiteral("%1 clients").arg(total);
}

QStringList motsRecherche(const std::optional<QString> &recherche)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    // " anne  du bois " gives "anne", "du" and "bois"; an absent or blank text gives an empty
    // list.
    return recherche.value_or(QString()).trimmed().split(blancs, Qt::SkipEmptyParts);
}

QString resumeVisites(const Client &client, const QDateTime &maintenant)
{
    int visites = 0;
    std::optional<QDateTime> derniere;
    std::optional<QDateTime> prochain;
    // One pass finds all three figures. A booked appointment that has already started adds to none
    // of them.
    for (const RendezVousClient &r : client.rendezVous) {
        if (r.statut == StatutRendezVous::effectue) {
            ++visites;
            if (!derniere || r.debut > *derniere)
                derniere = r.debut;
        }
        // Among equal starts the first in the list stays.
        if (r.statut == StatutRendezVous::reserve && r.debut > maintenant && (!prochain || r.debut < *prochain))
            prochain = r.debut;
    }
    QStringList parties;
    // Two visits and a booking ahead give all three parts; a client with neither gets "Aucune
    // visite" alone.
    parties.append(visites == 0 ? QStringLiteral("Aucune visite")
            : visites == 1      ? QStringLiteral("1 visite")
                                : QStringLiteral("%1 visites").arg(visites));
    if (derniere)
        parties.append(QStringLiteral("dernière le ") + formaterDate(*derniere));
    if (prochain)
        parties.append(QStringLiteral("prochain rendez-vous le ") + formaterDate(*prochain));
    return parties.join(QStringLiteral(" · "));
}

RendezVousRepartis repartirRendezVous(const std::vector<RendezVousClient> &rendezVous, const QDateTime &maintenant)
{
    RendezVousRepartis repartis;
    for (const RendezVousClient &r : rendezVous)
        (r.debut > maintenant ? repartis.aVenir : repartis.historique).push_back(r);
    // Both sorts are stable, so appointments with equal starts keep their order from the input.
    std::stable_sort(repartis.aVenir.begin(), repartis.aVenir.end(),
        [](const RendezVousClient &a, const RendezVousClient &b) { return a.debut < b.debut; });
    std::stable_sort(repartis.historique.begin(), repartis.historique.end(),
        [](const RendezVousClient &a, const RendezVousClient &b) { return a.debut > b.debut; });
    return repartis;
}

ExpirationForfait expirationForfait(const ForfaitClient &forfait, const QDate &aujourdhui)
{
    // Calendar days between the dates, not spans of 24 hours: a change to or from summer time
    // between them must not take a day off.
    std::optional<qint64> joursRestants;
    if (forfait.expireLe)
        joursRestants = aujourdhui.daysTo(forfait.expireLe->date());
    // Both ends count: 0 and 30 days are soon, 31 is not.
    const bool bientot = !forfait.estExpire && joursRestants && *joursRestants >= 0 && *joursRestants <= 30;

    // The back end's verdict comes before the dates.
    if (forfait.estExpire)
        return {forfait.expireLe ? QStringLiteral("Expiré depuis le ") + formaterDate(*forfait.expireLe)
                                 : QStringLiteral("Expiré"),
            ExpirationForfait::Ton::expire};
    if (!bientot)
        return {forfait.expireLe ? QStringLiteral("Valable jusqu'au ") + formaterDate(*forfait.expireLe)
                                 : QStringLiteral("Sans limite de durée"),
            ExpirationForfait::Ton::normal};
    // From here on bientot holds, so joursRestants and expireLe both have a value.
    if (*joursRestants == 0)
        return {QStringLiteral("Expire aujourd'hui"), ExpirationForfait::Ton::bientot};
    // The first arg call fills %1, the second fills %2 and %3 together: 1 gives "1 jour", 2 gives
    // "2 jours".
    return {QStringLiteral("Expire dans %1 jour%2, le %3")
                .arg(*joursRestants)
                .arg(*joursRestants >= 2 ? QStringLiteral("s") : QString(), formaterDate(*forfait.expireLe)),
        ExpirationForfait::Ton::bientot};
}

int largeurColonneLaterale(int largeurCorps)
{
    // Multiplying first matters, as 2 / 5 alone is 0 in integers. A body of 900 gives 360; 700
    // gives 280, raised to 320; 1200 gives 480, lowered to 400.
    return std::clamp(largeurCorps * 2 / 5, 320, 400);
}
