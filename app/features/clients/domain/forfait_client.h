#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

// A package of sessions sold to a client. Amounts are cents.
struct ForfaitClient {
    struct PrestationForfait {
        QString nom;
        int prestationId = 0;
    };

    int id = 0;
    QString nom;
    qint64 prixPaye = 0;
    QDateTime acheteLe;
    // None for a package without end.
    std::optional<QDateTime> expireLe;
    // The back end's verdict.
    bool estExpire = false;
    int seancesIncluses = 0;
    int seancesRestantes = 0;
    std::vector<PrestationForfait> prestations;

    // Whether one of the package's services has that id.
    bool couvre(int prestationId) const;

    static ForfaitClient fromJson(const boost::json::object &json);
};
