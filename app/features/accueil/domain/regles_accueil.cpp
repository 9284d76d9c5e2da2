/*
 * Decides what the home page counts, highlights and words. The functions hold no state and take
 * the current time as an argument where they need it, so calls given the same instant agree with
 * each other. prochain and placeMaintenant stop at the first match from the front, and so rely on
 * the order that journee produces.
 */
#include "features/accueil/domain/regles_accueil.h"

#include "core/formatage.h"
#include "core/locale_francaise.h"

#include <algorithm>
#include <cmath>

namespace regles_accueil {

bool aEncaisserMaintenant(const RendezVous &r, const QDateTime &maintenant)
{
    return !r.forfait && r.resteAPayer > 0 && r.statut != StatutRendezVous::annule
        && (r.statut == StatutRendezVous::effectue || r.debut <= maintenant);
}

std::vector<RendezVous> journee(std::vector<RendezVous> rendezVous)
{
    std::stable_sort(rendezVous.begin(), rendezVous.end(),
        [](const RendezVous &a, const RendezVous &b) { return a.debut < b.debut; });
    return rendezVous;
}

std::optional<RendezVous> prochain(const std::vector<RendezVous> &journee, const QDateTime &maintenant)
{
    // The end is tested, not the start, so an appointment under way is still returned; echeance
    // then gives "En cours" for it.
    for (const RendezVous &r : journee)
        if (r.statut == StatutRendezVous::reserve && r.fin > maintenant)
            return r;
    return std::nullopt;
}

QString echeance(const QDateTime &debut, const QDateTime &maintenant)
{
    const qint64 ecart = maintenant.msecsTo(debut);
    if (ecart < 0)
        return QStringLiteral("En cours");
    const int minutes = int(ecart / 60000);
    // Below the hour the floored minutes get one more: 30 s gives "Dans 1 min" and 59 min 59 s
    // gives "Dans 60 min". From 60 on the floored count is used as it is.
    if (minutes < 60)
        return QStringLiteral("Dans %1 min").arg(minutes + 1);
    return QStringLiteral("Dans ") + formaterDuree(minutes);
}

QString resume(int compte, int aEncaisser)
{
    QString ligne = compte == 0 ? QStringLiteral("Aucun rendez-vous aujourd'hui")
                                : QStringLiteral("%1 rendez-vous aujourd'hui").arg(compte);
    if (aEncaisser > 0)
        ligne += QStringLiteral(" · %1 à encaisser").arg(aEncaisser);
    return ligne;
}

std::optional<int> placeMaintenant(const std::vector<RendezVous> &journee, const QDateTime &maintenant)
{
    // Starts at 9:00, 10:00 and 11:00 with now at 10:30 give 2.
    for (size_t i = 0; i < journee.size(); ++i)
        if (journee[i].debut > maintenant)
            return i == 0 ? std::nullopt : std::optional<int>(int(i));
    return std::nullopt;
}

int messagesNonEnvoyes(const std::vector<MessageClient> &echecs, const QDateTime &maintenant)
{
    const QDateTime limite = maintenant.addSecs(-7 * 24 * 3600);
    return int(std::count_if(echecs.begin(), echecs.end(),
        [&](const MessageClient &m) { return m.envoyeLe.value_or(m.creeLe) > limite; }));
}

std::optional<Tendance> tendance(qint64 total, qint64 totalPrecedent)
{
    if (totalPrecedent == 0)
        return std::nullopt;
    // 12500 against 10000 gives 25, shown as "+25 %"; 9950 against 10000 gives -0.5, whose
    // magnitude rounds up to 1.
    const double t = double(total - totalPrecedent) * 100.0 / double(totalPrecedent);
    // Halves go up on the magnitude; French grouping.
    const double magnitude = std::floor(std::abs(t) + 0.5);
    const QString chiffres = localeFrancaise().toString(qint64(magnitude));
    const bool positive = t >= 0;
    return Tendance{
        (positive ? QStringLiteral("+") : QStringLiteral("\u2212")) + chiffres + QStringLiteral(" %"),
        positive};
}

} // namespace regles_accueil
