#pragma once

#include "features/campagnes/domain/ciblage_campagne.h"

#include <QHashFunctions>

// What an estimate depends on: an unchanged target and channels never ask again.
struct CleEstimationCampagne {
    CiblageCampagne ciblage;
    bool email = false;
    bool sms = false;

    friend bool operator==(const CleEstimationCampagne &, const CleEstimationCampagne &) = default;
};

inline size_t qHash(const CleEstimationCampagne &cle, size_t seed = 0) noexcept
{
    return qHashMulti(seed, cle.ciblage, cle.email, cle.sms);
}
