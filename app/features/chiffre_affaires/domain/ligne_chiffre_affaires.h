#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <string_view>

// One line of a revenue breakdown. Amounts are cents.
struct LigneChiffreAffaires {
    QString libelle;
    qint64 montant = 0;
    int nombre = 0;
    // A package of sessions rather than a service.
    bool forfait = false;

    // `cleLibelle` names the key that holds the label: "libelle" by payment method, "nom" otherwise.
    static LigneChiffreAffaires fromJson(const boost::json::object &json, std::string_view cleLibelle);
};
