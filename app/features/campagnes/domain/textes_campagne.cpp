/*
 * Writes the state lines, channel text, badge tone and progress of a campaign. The state picks the
 * wording, then its date or the counters complete it. Dates, which `Campagne` holds in UTC, all
 * pass through `date`, which brings them to local time and applies the French locale; `courte`
 * serves the short state line and `longue` the header.
 */
#include "features/campagnes/domain/textes_campagne.h"

#include "core/locale_francaise.h"

#include "toolkit/clock/local_time.h"

#include <algorithm>

namespace textes_campagne {

namespace {

QString date(const QDateTime &instant, const QString &motif)
{
    return localeFrancaise().toString(toolkit::localTime(instant), motif);
}

QString courte(const QDateTime &instant)
{
    return date(instant, QStringLiteral("d MMM yyyy 'à' HH:mm"));
}

QString longue(const QDateTime &instant)
{
    return date(instant, QStringLiteral("dddd d MMMM yyyy 'à' HH:mm"));
}

// 0 and 1 keep the singular, as French does: "0 envoyé", "2 envoyés".
QString pluriel(int n, const QString &mot)
{
    return QString::number(n) + u' ' + mot + (n >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

QString ligneEtat(const Campagne &c)
{
    switch (c.statut) {
    case StatutCampagne::brouillon:
        return QStringLiteral("Brouillon · créé le ") + courte(c.creeLe);
    case StatutCampagne::planifiee:
        // The back end always dates a scheduled campaign; without a date the state says enough.
        return c.envoyerLe ? QStringLiteral("Programmée le ") + courte(*c.envoyerLe) : c.statutLibelle;
    // Once sending has started or the campaign is cancelled, the counters below say more than a
    // date.
    case StatutCampagne::enCours:
    case StatutCampagne::terminee:
    case StatutCampagne::annulee:
        break;
    }
    // 2 sent of 5 with 1 failure gives "2 envoyés sur 5 · 1 échec"; without failures the second
    // part is left out.
    QString ligne = pluriel(c.bilan.envoyes, QStringLiteral("envoyé")) + QStringLiteral(" sur ")
        + QString::number(c.bilan.destinataires);
    if (c.bilan.echecs >= 1)
        ligne += QStringLiteral(" · ") + pluriel(c.bilan.echecs, QStringLiteral("échec"));
    return ligne;
}

// Each dated state uses its own date: the scheduled time, the launch or the end. Without that
// date, and for a draft, the case breaks out to the back end's label alone.
QString ligneEtatEntete(const Campagne &c)
{
    switch (c.statut) {
    case StatutCampagne::planifiee:
        if (c.envoyerLe)
            return QStringLiteral("Programmée le ") + longue(*c.envoyerLe);
        break;
    case StatutCampagne::enCours:
        if (c.lanceeLe)
            return QStringLiteral("Lancée le ") + longue(*c.lanceeLe) + QStringLiteral(" · envoi en cours");
        break;
    case StatutCampagne::terminee:
    case StatutCampagne::annulee:
        // The label comes from the back end, so one phrase serves both the finished and the
        // cancelled state.
        if (c.termineeLe)
            return c.statutLibelle + QStringLiteral(" le ") + longue(*c.termineeLe);
        break;
    case StatutCampagne::brouillon:
        break;
    }
    return c.statutLibelle;
}

QString canaux(const Campagne &c)
{
    const QString texte = c.canaux();
    return texte.isEmpty() ? QStringLiteral("Aucun canal") : texte;
}

TonPastille ton(StatutCampagne statut)
{
    switch (statut) {
    case StatutCampagne::planifiee:
        return TonPastille::info;
    case StatutCampagne::enCours:
        return TonPastille::attention;
    case StatutCampagne::terminee:
        return TonPastille::succes;
    // Drafts and cancelled campaigns share the neutral tone returned below.
    case StatutCampagne::brouillon:
    case StatutCampagne::annulee:
        break;
    }
    return TonPastille::neutre;
}

std::optional<double> progression(const Campagne &c)
{
    // None means that there is no progress to show, unlike 0.0, which a scheduled campaign with
    // recipients has before anything is sent. The test on the recipients also prevents a division
    // by zero.
    if (c.statut == StatutCampagne::brouillon || c.bilan.destinataires == 0)
        return std::nullopt;
    // Failures count as handled: 6 sent and 2 failed of 10 give 0.8. Converting first avoids
    // integer division and overflow of the sum.
    const double part = (double(c.bilan.envoyes) + double(c.bilan.echecs)) / double(c.bilan.destinataires);
    // Keeps the result within 0 to 1 even when the counters add up to more than the recipients.
    return std::clamp(part, 0.0, 1.0);
}

} // namespace textes_campagne
