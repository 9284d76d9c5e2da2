/*
 * Holds the form's decisions as functions of the values passed in: which package and which
 * unavailability apply, how typed text is read, how the summaries are worded and which services
 * are offered. The ForfaitPropose that forfaitApplicable returns is what sousTitreForfait puts
 * into words.
 */
#include "features/rendez_vous/domain/regles_formulaire.h"

#include "core/formatage.h"
#include "core/locale_francaise.h"

#include "toolkit/clock/local_time.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace regles_formulaire {

std::optional<ForfaitPropose> forfaitApplicable(
    const std::vector<ForfaitClient> &forfaits, int prestationId, const QDate &jour)
{
    std::vector<const ForfaitClient *> gardes;
    for (const ForfaitClient &f : forfaits) {
        // A package without expiry date passes this test whatever the day.
        if (f.expireLe && toolkit::localDay(*f.expireLe) < jour)
            continue;
        if (!f.couvre(prestationId) || f.seancesRestantes < 1)
            continue;
        gardes.push_back(&f);
    }
    // The stable sort keeps the list's order between packages with equal acheteLe, so the first of
    // them wins.
    std::stable_sort(gardes.begin(), gardes.end(),
        [](const ForfaitClient *a, const ForfaitClient *b) { return a->acheteLe < b->acheteLe; });
    if (gardes.empty())
        return std::nullopt;
    return ForfaitPropose{gardes.front()->nom, gardes.front()->seancesRestantes};
}

// The result points into `liste`, so it holds only as long as the caller keeps that vector alive
// and unchanged.
const Indisponibilite *indisponibiliteApplicable(const std::vector<Indisponibilite> &liste,
    const QDateTime &debut, const QDateTime &fin, std::optional<int> praticienId)
{
    for (const Indisponibilite &i : liste)
        if (i.debut < fin && i.fin > debut && i.bloque(praticienId))
            return &i;
    return nullptr;
}

std::optional<int> lireRemise(const QString &texte)
{
    // Three digits at most, so toInt cannot overflow. "007" reads as 7, "-5" and "10%" do not
    // match, and "101" matches but is refused by the upper bound below.
    static const QRegularExpression entier(QStringLiteral("^[0-9]{1,3}$"));
    const QString t = texte.trimmed();
    if (!entier.match(t).hasMatch())
        return std::nullopt;
    const int valeur = t.toInt();
    if (valeur > 100)
        return std::nullopt;
    return valeur;
}

QString resume(const QDate &jour, const QTime &heure, const std::optional<QDateTime> &debut,
    const Prestation *prestation, bool surForfait)
{
    const QLocale &francais = localeFrancaise();
    QStringList morceaux{francais.toString(jour, QStringLiteral("ddd d MMM"))};
    QString heures = heure.toString(QStringLiteral("HH:mm"));
    if (!prestation) {
        morceaux << heures;
        return morceaux.join(QStringLiteral(" · "));
    }
    if (debut) {
        // The duration is added to the instant, not to the clock time. A 60-minute service from
        // 01:30, on a night when clocks jump from 02:00 to 03:00, is shown ending at 03:30.
        const QDateTime fin = toolkit::localTime(debut->addSecs(qint64(prestation->dureeMinutes) * 60));
        heures += QStringLiteral("–") + fin.toString(QStringLiteral("HH:mm"));
    }
    morceaux << heures << prestation->nom
             << (surForfait ? QStringLiteral("sur forfait") : formaterPrix(prestation->prix));
    return morceaux.join(QStringLiteral(" · "));
}

QString sousTitreForfait(const ForfaitPropose &forfait, bool utilise, const Prestation *prestation)
{
    // Without a service the price shown is that of 0.
    if (!utilise)
        return QStringLiteral("Le rendez-vous sera payant (%1).")
            .arg(formaterPrix(prestation ? prestation->prix : 0));
    // The same suffix fills both %2 places: 3 gives "3 séances restantes", 1 gives "1 séance
    // restante".
    const QString s = forfait.seancesRestantes > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("%1 séance%2 restante%2 avant ce rendez-vous.").arg(forfait.seancesRestantes).arg(s);
}

std::vector<Prestation> prestationsProposees(
    const std::vector<Prestation> &catalogue, std::optional<int> choisie)
{
    std::vector<Prestation> proposees;
    for (const Prestation &p : catalogue)
        if (p.isActive || p.id == choisie)
            proposees.push_back(p);
    return proposees;
}

std::vector<Prestation> filtrerPrestations(const std::vector<Prestation> &prestations, const QString &filtre)
{
    const QString q = normaliser(filtre.trimmed());
    if (q.isEmpty())
        return prestations;
    std::vector<Prestation> gardees;
    // Name and category are joined by a space before folding, so a filter can match across the
    // two. A missing category adds no text.
    for (const Prestation &p : prestations)
        if (normaliser(p.nom + QLatin1Char(' ') + p.categorie.value_or(QString())).contains(q))
            gardees.push_back(p);
    return gardees;
}

PreRemplissage preRemplir(const QString &saisie)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    const QString nettoyee = saisie.trimmed();
    const QStringList mots = nettoyee.split(blancs, Qt::SkipEmptyParts);
    // Counts digits and plus signs over the whole input. "+33612" counts 6 in a single word and is
    // taken as a phone number; "12345" counts 5 and becomes the first name.
    qsizetype chiffres = 0;
    for (const QChar c : saisie)
        if (c.isDigit() || c == QLatin1Char('+'))
            ++chiffres;
    PreRemplissage p;
    if (chiffres > 5 && mots.size() == 1) {
        p.telephone = nettoyee;
    } else if (!mots.isEmpty()) {
        p.prenom = mots.first();
        // "Marie Le Gall" gives "Marie" and "Le Gall", with runs of blanks reduced to one space. A
        // single word leaves the last name unset, and blank input leaves all three fields unset.
        if (mots.size() > 1)
            p.nom = mots.mid(1).join(QLatin1Char(' '));
    }
    return p;
}

} // namespace regles_formulaire
