#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// The recipients of one campaign, all of them or those in one state ("echec": the failures).
struct CleMessagesCampagne {
    int id = 0;
    std::optional<QString> statut;

    friend bool operator==(const CleMessagesCampagne &, const CleMessagesCampagne &) = default;
};

inline size_t qHash(const CleMessagesCampagne &cle, size_t seed = 0) noexcept
{
    return qHashMulti(seed, cle.id, cle.statut.has_value(), cle.statut.value_or(QString()));
}
