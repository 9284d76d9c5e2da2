#pragma once

#include <QDate>
#include <QHashFunctions>

// Two calendar days, both included, `du` <= `au`. Keys the providers of a period.
struct Periode {
    QDate du;
    QDate au;

    friend bool operator==(const Periode &, const Periode &) = default;
};

inline size_t qHash(const Periode &periode, size_t seed = 0) noexcept
{
    return qHashMulti(seed, periode.du, periode.au);
}
