#pragma once

#include <QDate>
#include <QHashFunctions>

#include <optional>

// What the free slots are asked for: a day, a service, and the appointment being edited (none for a
// new one). Keys the free-slot provider.
struct CleCreneaux {
    QDate jour;
    int prestationId = 0;
    std::optional<int> rendezVousId;

    friend bool operator==(const CleCreneaux &, const CleCreneaux &) = default;
};

inline size_t qHash(const CleCreneaux &cle, size_t seed = 0) noexcept
{
    return qHashMulti(
        seed, cle.jour, cle.prestationId, cle.rendezVousId.has_value(), cle.rendezVousId.value_or(0));
}
