#pragma once

// A back end of the revenue for the screen tests: every answer is computed from the appointments' and
// the packages' takings of each day, as the real one computes it from its payments.

#include "support/serveur_http_test.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <functional>

struct DonneesChiffreAffaires {
    // What each day's appointments brought (one payment a day); a day absent brought nothing.
    QMap<QDate, qint64> jours;
    // The package sold on a day, for that price; a day absent sold none. Not a practitioner's.
    QMap<QDate, qint64> forfaits;
    // The total of any previous period.
    qint64 precedent = 10000;
    // The payments of any period, by pages of `taillePage`.
    int paiements = 45;
    int taillePage = 20;
    // A page of payments answered 500 while set.
    int pageEnEchec = 0;
    // Every summary answered 500 while set.
    bool bilanEnEchec = false;
};

namespace serveur_ca {

inline const QString api = QStringLiteral("/api/v1");
inline const QByteArray refus = "{\"message\": \"Serveur indisponible.\"}";

inline QJsonObject ligne(
    const char *cle, const char *libelle, qint64 montant, int nombre, const char *type = nullptr)
{
    QJsonObject ligne{
        {QLatin1String(cle), QString::fromUtf8(libelle)}, {"montant", montant}, {"nombre", nombre}};
    if (type)
        ligne.insert("type", QLatin1String(type));
    return ligne;
}

// The payments of [du, au] of one kind: their sum and count, added to the evolution's points.
struct Somme {
    qint64 montant = 0;
    int nombre = 0;
};
inline Somme sommer(const QMap<QDate, qint64> &parJour, const QDate &du, const QDate &au, bool mensuel,
    QMap<QDate, qint64> &evolution)
{
    Somme s;
    for (auto it = parJour.constBegin(); it != parJour.constEnd(); ++it)
        if (it.key() >= du && it.key() <= au && it.value() > 0) {
            s.montant += it.value();
            ++s.nombre;
            evolution[mensuel ? QDate(it.key().year(), it.key().month(), 1) : it.key()] += it.value();
        }
    return s;
}

inline QByteArray bilan(const DonneesChiffreAffaires &d, const QDate &du, const QDate &au)
{
    const bool mensuel = du.daysTo(au) > 62;
    QMap<QDate, qint64> evolution;
    for (QDate j = du; j <= au; j = j.addDays(1))
        evolution.insert(mensuel ? QDate(j.year(), j.month(), 1) : j, 0);
    const Somme prestations = sommer(d.jours, du, au, mensuel, evolution);
    const Somme forfaits = sommer(d.forfaits, du, au, mensuel, evolution);
    const qint64 total = prestations.montant + forfaits.montant;
    const int nombre = prestations.nombre + forfaits.nombre;
    QJsonArray points;
    for (auto it = evolution.constBegin(); it != evolution.constEnd(); ++it)
        points.append(QJsonObject{{"date", it.key().toString(Qt::ISODate)}, {"montant", it.value()}});
    // Lines as the server sends them: the larger amount first, none for what was not sold.
    QJsonArray articles;
    const auto article = [&](const Somme &s, const char *nom, const char *type) {
        if (s.nombre > 0)
            articles.append(ligne("nom", nom, s.montant, s.nombre, type));
    };
    if (forfaits.montant > prestations.montant)
        article(forfaits, "Forfait visage 5 séances", "forfait");
    article(prestations, "Soin éclat", "prestation");
    if (forfaits.montant <= prestations.montant)
        article(forfaits, "Forfait visage 5 séances", "forfait");
    const QJsonArray parMode
        = nombre > 0 ? QJsonArray{ligne("libelle", "Carte bancaire", total, nombre)} : QJsonArray{};
    const QJsonArray parPraticien = prestations.nombre > 0
        ? QJsonArray{ligne("nom", "Inès Moreau", prestations.montant, prestations.nombre)}
        : QJsonArray{};
    const QJsonObject data{{"du", du.toString(Qt::ISODate)}, {"au", au.toString(Qt::ISODate)},
        {"total", total}, {"nombre_paiements", nombre},
        {"prestations", QJsonObject{{"montant", prestations.montant}, {"nombre", prestations.nombre}}},
        {"forfaits", QJsonObject{{"montant", forfaits.montant}, {"nombre", forfaits.nombre}}},
        {"periode_precedente",
            QJsonObject{{"du", du.addDays(-1).toString(Qt::ISODate)},
                {"au", du.addDays(-1).toString(Qt::ISODate)}, {"total", d.precedent}}},
        {"regroupement", mensuel ? "mois" : "jour"}, {"evolution", points}, {"par_mode", parMode},
        {"par_article", articles}, {"par_praticien", parPraticien}};
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

// Payment n: on an appointment when n % 3 == 1, for a client unless n % 3 == 0, at 14:05 in Paris.
inline QJsonObject paiement(int n)
{
    QJsonObject p{{"id", n}, {"montant", 4500}, {"mode_libelle", "Carte bancaire"},
        {"paye_le", "2024-05-03T12:05:00.000000Z"}, {"type", "prestation"}, {"libelle", "Soin éclat"},
        {"rendez_vous_id", n % 3 == 1 ? QJsonValue(100 + n) : QJsonValue()},
        {"client",
            n % 3 != 0 ? QJsonValue(QJsonObject{{"id", 200 + n}, {"prenom", "Camille"}, {"nom", "Morel"}})
                       : QJsonValue()}};
    return p;
}

inline QByteArray paiements(const DonneesChiffreAffaires &d, int page)
{
    const int derniere = std::max(1, (d.paiements + d.taillePage - 1) / d.taillePage);
    QJsonArray data;
    for (int n = (page - 1) * d.taillePage + 1; n <= std::min(d.paiements, page * d.taillePage); ++n)
        data.append(paiement(n));
    const QJsonObject meta{{"current_page", page}, {"last_page", derniere}, {"total", d.paiements}};
    return QJsonDocument(QJsonObject{{"data", data}, {"meta", meta}}).toJson(QJsonDocument::Compact);
}

// Answers the two routes from `donnees`, read at each request.
inline void installer(ServeurHttpTest &serveur, const DonneesChiffreAffaires *donnees)
{
    serveur.repondreAvec("GET", api + "/chiffre-affaires", [donnees](const ServeurHttpTest::Requete &r) {
        if (donnees->bilanEnEchec)
            return ServeurHttpTest::Reponse{.statut = 500, .corps = refus};
        return ServeurHttpTest::Reponse{
            .corps = bilan(*donnees, QDate::fromString(*r.parametre("du"), Qt::ISODate),
                QDate::fromString(*r.parametre("au"), Qt::ISODate))};
    });
    serveur.repondreAvec(
        "GET", api + "/chiffre-affaires/paiements", [donnees](const ServeurHttpTest::Requete &r) {
            const int page = r.parametre("page").value_or(QStringLiteral("1")).toInt();
            if (page == donnees->pageEnEchec)
                return ServeurHttpTest::Reponse{.statut = 500, .corps = refus};
            return ServeurHttpTest::Reponse{.corps = paiements(*donnees, page)};
        });
}

} // namespace serveur_ca
