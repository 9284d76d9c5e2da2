#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace standin {

// One booking event received from the booking service, and what was done with it.
struct EvenementCalcom {
    qint64 id = 0;
    QString declencheur;
    QString statut; // "traite", "ignore", "erreur"
    std::optional<QString> message;
    std::optional<qint64> rendezVousId;
    QDateTime recuLe;
    QString source; // "webhook" or "synchro"
};

} // namespace standin
