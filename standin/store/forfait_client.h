/*
 * Plain data for one sold package with two independent tests, one on expiry and one on the
 * services covered.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

// A package of sessions sold to a client.
struct ForfaitClient {
    qint64 id = 0;
    qint64 clientId = 0;
    qint64 formuleId = 0;
    QString nom;
    qint64 prixPaye = 0;
    QDateTime acheteLe;
    std::optional<QDateTime> expireLe;
    int seancesIncluses = 0;
    int seancesRestantes = 0;
    QList<qint64> prestationIds;

    // Without an expiry date this is never true, and at the exact expiry instant it is still
    // false.
    bool estExpire(const QDateTime &maintenant) const { return expireLe && *expireLe < maintenant; }
    bool couvre(qint64 prestationId) const { return prestationIds.contains(prestationId); }
};

} // namespace standin
