#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace standin {

// One payment received: the checkout of an appointment or the sale of a package.
struct Paiement {
    qint64 id = 0;
    qint64 montant = 0;
    QString mode; // "cb", "especes", "cheque", "virement", "carte_cadeau"
    QDateTime payeLe;
    bool forfait = false;
    QString libelle; // the service or package paid
    std::optional<qint64> rendezVousId;
    std::optional<qint64> clientId;
    std::optional<qint64> praticienId;
};

} // namespace standin
