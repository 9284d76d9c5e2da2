/*
 * Reports the revenue of one institute from its recorded payments, without changing any data. Both
 * handlers read a period from the query and select its payments through paiementsDe. bilan adds
 * them up in a single pass into totals, breakdowns and a time series, then compares the total with
 * the period before; paiements lists them one by one, in pages.
 */
#include "chiffre_affaires_endpoints.h"

#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "libelles.h"
#include "periode_requete.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>
#include <QMap>

#include <algorithm>

namespace standin {

namespace {

// An amount and the number of payments behind it; starting at zero lets a map create an entry on
// first use.
struct Somme {
    qint64 montant = 0;
    qint64 nombre = 0;
    void ajouter(qint64 valeur)
    {
        montant += valeur;
        ++nombre;
    }
};

// Both ends of the period are included. The day is taken in the server's local time: a payment at
// 23:30 UTC on 31 January counts for 1 February on a server at UTC+1. The pointers refer to the
// institute's own payments.
QList<const Paiement *> paiementsDe(const Institut &institut, const QDate &du, const QDate &au)
{
    QList<const Paiement *> liste;
    for (const auto &[id, paiement] : institut.paiements) {
        const QDate jour = paiement.payeLe.toLocalTime().date();
        if (jour >= du && jour <= au)
            liste.append(&paiement);
    }
    return liste;
}

// The period just before, of the same kind: the previous month or year for a whole month or year,
// otherwise as many days just before.
PeriodeRequete precedente(const PeriodeRequete &periode)
{
    const QDate &du = periode.du;
    const QDate &au = periode.au;
    // A whole month must be recognised apart from its length: 1 to 31 March gives the whole of
    // February, not the 31 days before March.
    if (du.day() == 1 && au == du.addMonths(1).addDays(-1))
        return {du.addMonths(-1), du.addDays(-1)};
    if (du.month() == 1 && du.day() == 1 && au == QDate(du.year(), 12, 31))
        return {du.addYears(-1), du.addDays(-1)};
    // Both ends count, hence the plus one: 10 to 16 June is 7 days and gives 3 to 9 June.
    const qint64 jours = du.daysTo(au) + 1;
    return {du.addDays(-jours), du.addDays(-1)};
}

// Turns sums into JSON rows, largest amount first. The map yields its keys in order and the sort
// is stable, so equal amounts stay in key order. completer, when given, receives the key and can
// add fields to the row.
QJsonArray lignes(const QMap<QString, Somme> &sommes, const QString &cleLibelle,
    const std::function<void(const QString &, QJsonObject &)> &completer = {})
{
    QList<QPair<QString, Somme>> liste;
    for (auto it = sommes.constBegin(); it != sommes.constEnd(); ++it)
        liste.append({it.key(), it.value()});
    std::stable_sort(liste.begin(), liste.end(),
        [](const auto &a, const auto &b) { return a.second.montant > b.second.montant; });
    QJsonArray json;
    for (const auto &entree : liste) {
        QJsonObject ligne{
            {cleLibelle, entree.first}, {"montant", entree.second.montant}, {"nombre", entree.second.nombre}};
        if (completer)
            completer(entree.first, ligne);
        json.append(ligne);
    }
    return json;
}

} // namespace

void ChiffreAffairesEndpoints::installer(Api &api)
{
    api.route("GET", "/chiffre-affaires", Acces::Admin, bilan);
    api.route("GET", "/chiffre-affaires/paiements", Acces::Admin, paiements);
}

HttpResponse ChiffreAffairesEndpoints::bilan(Contexte &c)
{
    // A GET carries its parameters in the query, so the validator starts from an empty body and
    // serves to collect errors.
    Validateur v{QJsonObject{}};
    const auto periode = PeriodeRequete::lire(c.requete, v);
    if (!periode)
        return v.reponse();
    const Institut &institut = *c.institut;
    const QList<const Paiement *> liste = paiementsDe(institut, periode->du, periode->au);

    Somme total, prestations, forfaits;
    QMap<QString, Somme> parMode, parArticle, parPraticien;
    QMap<QString, QString> modes;
    QMap<QString, bool> articleForfait;
    // daysTo leaves out the first day, so periods of up to 63 days are shown by day and longer
    // ones by month. July and August together give 61 and stay daily.
    const bool mensuel = periode->du.daysTo(periode->au) > 62;
    QMap<QDate, qint64> evolution;
    // Each day or month starts at zero so that those without payments still appear in the series.
    // By month, the days of one month all insert the same key, its first day, even when the period
    // starts later in that month.
    for (QDate jour = periode->du; jour <= periode->au; jour = jour.addDays(1))
        evolution.insert(mensuel ? QDate(jour.year(), jour.month(), 1) : jour, 0);

    for (const Paiement *paiement : liste) {
        total.ajouter(paiement->montant);
        (paiement->forfait ? forfaits : prestations).ajouter(paiement->montant);
        const QString mode = Libelles::modePaiement(paiement->mode);
        parMode[mode].ajouter(paiement->montant);
        // Rows are grouped by label, so this keeps the way back to the mode code, which is added
        // to each row at the end.
        modes.insert(mode, paiement->mode);
        // The prefix keeps a package and a service with the same label on separate rows; it is cut
        // off again before the answer is built.
        const QString article
            = (paiement->forfait ? QStringLiteral("F:") : QStringLiteral("P:")) + paiement->libelle;
        parArticle[article].ajouter(paiement->montant);
        articleForfait.insert(article, paiement->forfait);
        // A package sale is nobody's appointment: the practitioners share what the services brought.
        if (!paiement->forfait) {
            // Stays in use when the payment names no practitioner or when that user is not found,
            // so the amount still appears in the breakdown.
            QString praticien = QStringLiteral("Sans praticien");
            if (paiement->praticienId) {
                if (const Utilisateur *membre = c.store.utilisateur(*paiement->praticienId))
                    praticien = membre->nomComplet();
            }
            parPraticien[praticien].ajouter(paiement->montant);
        }
        // Uses the same local day as paiementsDe, so the payment falls into an entry already
        // created above.
        const QDate jour = paiement->payeLe.toLocalTime().date();
        evolution[mensuel ? QDate(jour.year(), jour.month(), 1) : jour] += paiement->montant;
    }

    const PeriodeRequete avant = precedente(*periode);
    qint64 totalPrecedent = 0;
    for (const Paiement *paiement : paiementsDe(institut, avant.du, avant.au))
        totalPrecedent += paiement->montant;

    QJsonArray points;
    // The map is ordered by date, so the points come out in chronological order.
    for (auto it = evolution.constBegin(); it != evolution.constEnd(); ++it)
        points.append(QJsonObject{{"date", FormatJson::jour(it.key())}, {"montant", it.value()}});

    QJsonArray articles;
    for (const QJsonValue ligne : lignes(parArticle, QStringLiteral("nom"))) {
        QJsonObject objet = ligne.toObject();
        const QString cle = objet.value("nom").toString();
        objet.insert("nom", cle.mid(2));
        objet.insert(
            "type", articleForfait.value(cle) ? QStringLiteral("forfait") : QStringLiteral("prestation"));
        articles.append(objet);
    }

    return Reponses::donnees(QJsonObject{{"du", FormatJson::jour(periode->du)},
        {"au", FormatJson::jour(periode->au)}, {"total", total.montant}, {"nombre_paiements", total.nombre},
        {"prestations", QJsonObject{{"montant", prestations.montant}, {"nombre", prestations.nombre}}},
        {"forfaits", QJsonObject{{"montant", forfaits.montant}, {"nombre", forfaits.nombre}}},
        {"periode_precedente",
            QJsonObject{{"du", FormatJson::jour(avant.du)}, {"au", FormatJson::jour(avant.au)},
                {"total", totalPrecedent}}},
        {"regroupement", mensuel ? QStringLiteral("mois") : QStringLiteral("jour")}, {"evolution", points},
        {"par_mode",
            lignes(parMode, QStringLiteral("libelle"),
                [&](const QString &libelle, QJsonObject &ligne) {
                    ligne.insert("mode", modes.value(libelle));
                })},
        {"par_article", articles}, {"par_praticien", lignes(parPraticien, QStringLiteral("nom"))}});
}

HttpResponse ChiffreAffairesEndpoints::paiements(Contexte &c)
{
    Validateur v{QJsonObject{}};
    const auto periode = PeriodeRequete::lire(c.requete, v);
    qint64 page = 1;
    if (c.requete.hasQuery("page")) {
        bool ok = false;
        page = c.requete.queryValue("page").toLongLong(&ok);
        if (!ok || page < 1)
            v.erreur("page", QStringLiteral("Le numéro de page n'est pas valide."));
    }
    // Checked together so that errors in the period and in the page number go out in one answer.
    if (!periode || !v.valide())
        return v.reponse();
    const Institut &institut = *c.institut;
    QList<const Paiement *> liste = paiementsDe(institut, periode->du, periode->au);
    // Newest first, with the higher id first at equal times. This leaves no ties, so the order is
    // the same at each request and a payment does not shift between pages.
    std::sort(liste.begin(), liste.end(), [](const Paiement *a, const Paiement *b) {
        return a->payeLe == b->payeLe ? a->id > b->id : a->payeLe > b->payeLe;
    });
    const qint64 total = liste.size();
    // Rounds up, and an empty list still has one page. With 20 per page, for example, 41 payments
    // would make 3 pages.
    const qint64 dernierePage = qMax<qint64>(1, (total + parPage - 1) / parPage);
    QJsonArray donnees;
    // A page past the last one gives an empty list rather than an error.
    for (qint64 i = (page - 1) * parPage; i < qMin<qint64>(total, page * parPage); ++i) {
        const Paiement &paiement = *liste[i];
        // Remains JSON null when the payment has no client or the client is not found.
        QJsonValue client;
        if (paiement.clientId) {
            if (const Client *fiche = trouver(institut.clients, *paiement.clientId))
                client = QJsonObject{{"id", fiche->id}, {"prenom", fiche->prenom}, {"nom", fiche->nom}};
        }
        donnees.append(QJsonObject{{"id", paiement.id}, {"montant", paiement.montant},
            {"mode", paiement.mode}, {"mode_libelle", Libelles::modePaiement(paiement.mode)},
            {"paye_le", FormatJson::instant(paiement.payeLe)},
            {"type", paiement.forfait ? QStringLiteral("forfait") : QStringLiteral("prestation")},
            {"libelle", paiement.libelle}, {"rendez_vous_id", FormatJson::entier(paiement.rendezVousId)},
            {"client", client}});
    }
    return Reponses::page(donnees, page, dernierePage, total);
}

} // namespace standin
