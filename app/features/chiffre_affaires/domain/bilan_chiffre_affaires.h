#pragma once

#include "features/chiffre_affaires/domain/ligne_chiffre_affaires.h"

#include <QDate>

#include <boost/json/fwd.hpp>

#include <vector>

// The revenue report of one period, as the back end computes it. Amounts are cents: a year's
// total goes well beyond 32 bits.
struct BilanChiffreAffaires {
    struct MontantNombre {
        qint64 montant = 0;
        int nombre = 0;
    };
    struct Point {
        QDate date;
        qint64 montant = 0;
    };

    qint64 total = 0;
    int nombrePaiements = 0;
    MontantNombre prestations;
    MontantNombre forfaits;
    // The total of the period just before, of the same kind.
    qint64 totalPrecedent = 0;
    // The evolution holds one point per month, else one per day.
    bool mensuel = false;
    std::vector<Point> evolution;
    std::vector<LigneChiffreAffaires> parMode;
    std::vector<LigneChiffreAffaires> parArticle;
    std::vector<LigneChiffreAffaires> parPraticien;

    // The amount of the evolution point of that day (of its month for a monthly evolution); 0 without one.
    qint64 montantDu(const QDate &date) const;

    static BilanChiffreAffaires fromJson(const boost::json::object &json);
};
