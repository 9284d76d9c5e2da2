/*
 * Writes the French sentences and choices of the campaign wizard from the target, the channels and
 * the estimate. The functions share no state and take all they need as arguments, the current time
 * included. Most collect the parts that apply in a list and join them, with a separate sentence
 * for an empty list.
 */
#include "features/campagnes/domain/textes_assistant_campagne.h"

#include "core/locale_francaise.h"

#include <QStringList>

#include <algorithm>

namespace textes_assistant {

namespace {

// French takes the plural from 2 on: "0 client", "1 client", "2 clients". `mot` must be a word
// whose plural just adds an s.
QString compte(int n, const QString &mot)
{
    return QString::number(n) + QLatin1Char(' ') + mot + (n >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

QString canaux(bool email, bool sms)
{
    QStringList parts;
    if (email)
        parts.append(QStringLiteral("Email"));
    if (sms)
        parts.append(QStringLiteral("SMS"));
    return parts.isEmpty() ? QStringLiteral("Aucun canal choisi") : parts.join(QStringLiteral(" et "));
}

QString ciblage(const CiblageCampagne &ciblage, const std::vector<Prestation> &offertes)
{
    QStringList lignes;
    if (!ciblage.prestations().empty()) {
        QStringList noms;
        for (int id : ciblage.prestations()) {
            // A campaign may name a service that is no longer offered; it still gets an entry, so
            // the line shows as many services as the target holds.
            const auto trouvee = std::find_if(
                offertes.cbegin(), offertes.cend(), [id](const Prestation &p) { return p.id == id; });
            noms.append(trouvee == offertes.cend() ? QStringLiteral("une prestation archivée") : trouvee->nom);
        }
        lignes.append(QStringLiteral("Déjà venus pour ") + noms.join(QStringLiteral(" ou ")));
    }
    // The label starts with a capital for use on its own; after the colon it is lowered: "Forfait
    // : a un forfait en cours".
    if (ciblage.forfait())
        lignes.append(QStringLiteral("Forfait : ") + critere_forfait::libelle(*ciblage.forfait()).toLower());
    if (ciblage.inactifsJours())
        lignes.append(QStringLiteral("Sans rendez-vous depuis %1 jours").arg(*ciblage.inactifsJours()));
    return lignes.isEmpty() ? QStringLiteral("Tous les clients qui acceptent les offres")
                            : lignes.join(QLatin1Char('\n'));
}

QString estimation(const EstimationCampagne &estimation, bool email, bool sms)
{
    // Both counts are summed before the channels are looked at. With 0 and 3 and both channels
    // chosen, the result is "0 client par email et 3 clients par SMS".
    if (estimation.email + estimation.sms == 0)
        return QStringLiteral("Aucun client consentant ne correspond à ce ciblage.");
    QStringList parts;
    if (email)
        parts.append(compte(estimation.email, QStringLiteral("client")) + QStringLiteral(" par email"));
    if (sms)
        parts.append(compte(estimation.sms, QStringLiteral("client")) + QStringLiteral(" par SMS"));
    return parts.join(QStringLiteral(" et "));
}

// Unlike `estimation`, a channel that counts nobody is left out: 3 e-mails and 0 SMS give "Elle
// partira en 3 emails", followed by the warning.
QString phraseEnvoi(const std::optional<EstimationCampagne> &estimation)
{
    QStringList parts;
    if (estimation) {
        if (estimation->email > 0)
            parts.append(compte(estimation->email, QStringLiteral("email")));
        // "SMS" does not change in the plural, hence no call to `compte`.
        if (estimation->sms > 0)
            parts.append(QString::number(estimation->sms) + QStringLiteral(" SMS"));
    }
    const QString fin = QStringLiteral(". Une fois lancée, elle ne peut plus être modifiée.");
    if (parts.isEmpty())
        return QStringLiteral("Elle partira aux clients visés") + fin;
    return QStringLiteral("Elle partira en ") + parts.join(QStringLiteral(" et ")) + fin;
}

QList<QPair<int, QString>> choixInactivite(std::optional<int> jours)
{
    QList<QPair<int, QString>> choix{
        {30, QStringLiteral("depuis 1 mois")},
        {60, QStringLiteral("depuis 2 mois")},
        {90, QStringLiteral("depuis 3 mois")},
        {180, QStringLiteral("depuis 6 mois")},
        {365, QStringLiteral("depuis 1 an")},
    };
    if (!jours)
        return choix;
    // The target's own number is always shown in days. 90 relabels the third preset as "depuis 90
    // jours", so no value appears twice; 45 matches none and goes last, after 365, not in numeric
    // order.
    const QString libelle = QStringLiteral("depuis %1 jours").arg(*jours);
    const auto trouve
        = std::find_if(choix.begin(), choix.end(), [&](const QPair<int, QString> &c) { return c.first == *jours; });
    if (trouve != choix.end())
        trouve->second = libelle;
    else
        choix.append({*jours, libelle});
    return choix;
}

QDateTime envoiPropose(const QDateTime &maintenant)
{
    // Adds 24 hours to the instant, then takes the local day. From Monday 23:00 this gives Tuesday
    // 10:00, 11 hours ahead. When clocks go forward on Sunday, Saturday 23:30 leads to Monday
    // 00:30, hence to Monday.
    const QDate jour = maintenant.addSecs(24 * 3600).toLocalTime().date();
    return QDateTime(jour, QTime(10, 0));
}

QString dateEnvoi(const QDateTime &le)
{
    // The year is not shown. The quotes make "à" literal text in the pattern.
    return localeFrancaise().toString(le.toLocalTime(), QStringLiteral("dddd d MMMM 'à' HH:mm"));
}

} // namespace textes_assistant
