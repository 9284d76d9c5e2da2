#pragma once

#include <QString>

#include <optional>

namespace standin {

// An event type of the institute's account on the booking service.
struct TypeEvenementCalcom {
    qint64 id = 0;
    QString titre;
    QString slug;
    std::optional<int> dureeMinutes;
    bool masque = false;
    // The service's calendar for this type never answers: bookings of linked services are refused
    // with "calcom_injoignable" until the user saves without the booking service.
    bool injoignable = false;
};

} // namespace standin
