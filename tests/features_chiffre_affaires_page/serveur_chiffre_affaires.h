#pragma once

// A back end of the revenue for the screen tests: every answer is computed from an amount per day,
// as the real one computes it from its payments.

#include "support/serveur_http_test.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <functional>

struct DonneesChiffreAffaires {
    // What each day cashed; a day absent cashed nothing.
    QMap<QDate, qint64> jours;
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

inline QJsonArray lignes(
    const char *cle, const char *libelle, qint64 montant, int nombre, const char *type = nullptr)
{
    if (nombre == 0)
        return {};
    QJsonObject ligne{
        {QLatin1String(cle), QString::fromUtf8(libelle)}, {"montant", montant}, {"nombre", nombre}};
    if (type)
        ligne.insert("type", QLatin1String(type));
    return {ligne};
}

inline QByteArray bilan(const DonneesChiffreAffaires &d, const QDate &du, const QDate &au)
{
    const bool mensuel = du.daysTo(au) > 62;
    QMap<QDate, qint64> evolution;
    for (QDate j = du; j <= au; j = j.addDays(1))
        evolution.insert(mensuel ? QDate(j.year(), j.month(), 1) : j, 0);
    qint64 total = 0;
    int nombre = 0;
    for (auto it = d.jours.constBegin(); it != d.jours.constEnd(); ++it)
        if (it.key() >= du && it.key() <= au && it.value() > 0) {
            total += it.value();
            ++nombre;
            evolution[mensuel ? QDate(it.key().year(), it.key().month(), 1) : it.key()] += it.value();
        }
    QJsonArray points;
    for (auto it = evolution.constBegin(); it != evolution.constEnd(); ++it)
        points.append(QJsonObject{{"date", it.key().toString(Qt::ISODate)}, {"montant", it.value()}});
    const QJsonObject data{{"du", du.toString(Qt::ISODate)}, {"au", au.toString(Qt::ISODate)},
        {"total", total}, {"nombre_paiements", nombre},
        {"prestations", QJsonObject{{"montant", total}, {"nombre", nombre}}},
        {"forfaits", QJsonObject{{"montant", 0}, {"nombre", 0}}},
        {"periode_precedente",
            QJsonObject{{"du", du.addDays(-1).toString(Qt::ISODate)},
                {"au", du.addDays(-1).toString(Qt::ISODate)}, {"total", d.precedent}}},
        {"regroupement", mensuel ? "mois" : "jour"}, {"evolution", points},
        {"par_mode", lignes("libelle", "Carte bancaire", total, nombre)},
        {"par_article", lignes("nom", "Soin éclat", total, nombre, "prestation")},
        {"par_praticien", lignes("nom", "Inès Moreau", total, nombre)}};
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
