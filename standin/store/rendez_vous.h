/*
 * Record of one appointment, which carries its own prices and derives from them what is left to
 * pay.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace standin {

struct RendezVous {
    qint64 id = 0;
    qint64 clientId = 0;
    qint64 prestationId = 0;
    std::optional<qint64> praticienId;
    QDateTime debut; // UTC
    QDateTime fin; // UTC
    QString statut = QStringLiteral("reserve");
    qint64 prixBase = 0;
    int remisePourcentage = 0;
    qint64 prixFinal = 0;
    qint64 montantEncaisse = 0;
    std::optional<qint64> forfaitClientId;
    std::optional<QString> remarque;
    bool reserveEnLigne = false;

    // Never negative: with prixFinal 5000 and montantEncaisse 6000, the difference of -1000
    // becomes 0.
    qint64 resteAPayer() const { return qMax<qint64>(0, prixFinal - montantEncaisse); }
    bool actif() const { return statut == QLatin1String("reserve") || statut == QLatin1String("effectue"); }
};

} // namespace standin
