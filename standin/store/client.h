/*
 * Plain record of a client: contact details, a consent per channel, and an opt-out date that stops
 * campaign SMS despite the consent.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace standin {

struct Client {
    qint64 id = 0;
    QString nom;
    QString prenom;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> remarques;
    bool consentementEmail = false;
    bool consentementSms = false;
    std::optional<QDateTime> smsOptOutAt;

    QString nomComplet() const { return prenom + u' ' + nom; }
};

} // namespace standin
