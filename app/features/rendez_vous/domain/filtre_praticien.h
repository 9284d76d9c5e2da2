#pragma once

#include <QHashFunctions>

#include <optional>

struct RendezVous;

// Which appointments the agenda shows: all practitioners (the default), one practitioner, or only
// the appointments without practitioner.
struct FiltrePraticien {
    std::optional<int> praticienId;
    bool sansPraticien = false;

    static FiltrePraticien tous() { return {}; }
    static FiltrePraticien praticien(int id) { return {id, false}; }
    static FiltrePraticien sans() { return {std::nullopt, true}; }

    bool garde(const RendezVous &rendezVous) const;

    friend bool operator==(const FiltrePraticien &, const FiltrePraticien &) = default;
};

inline size_t qHash(const FiltrePraticien &filtre, size_t seed = 0) noexcept
{
    return qHashMulti(
        seed, filtre.praticienId.has_value(), filtre.praticienId.value_or(0), filtre.sansPraticien);
}
