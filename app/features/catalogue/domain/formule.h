#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

// A package of sessions in the catalogue. Amounts are cents.
struct Formule {
    struct PrestationFormule {
        QString nom;
        int prestationId = 0;
        // The service's price for one session.
        qint64 prixUnitaire = 0;
    };

    int id = 0;
    QString nom;
    std::optional<QString> description;
    qint64 prix = 0;
    int seances = 0;
    std::vector<PrestationFormule> prestations;
    // Days of validity from the sale; none for no limit.
    std::optional<int> validiteJours;
    // False for an archived package.
    bool isActive = true;

    // "3 séances · Massage ou Soin".
    QString resumeSeances() const;
    // What the sessions would cost one by one, at the lowest unit price of its services; held at
    // the bounds of qint64 when a hostile price would go past them.
    qint64 valeurALUnite() const;
    // The saving against single sessions, in whole percent from 0 to 100, rounded half away from
    // zero: 0 unless the package costs less than its sessions one by one.
    int remise() const;

    static Formule fromJson(const boost::json::object &json);
};
