#pragma once

#include "features/campagnes/domain/critere_forfait.h"

#include <QHashFunctions>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

// The target group of a campaign; each criterion narrows it, and without any criterion it is every
// client who accepts offers. Two targets are equal whatever the order of their services, so that
// an unchanged target never asks for a new estimate.
class CiblageCampagne {
public:
    CiblageCampagne() = default;
    // Repeated ids collapse; the first order is kept.
    CiblageCampagne(const std::vector<int> &prestations, std::optional<CritereForfait> forfait,
        std::optional<int> inactifsJours);

    // Clients who had one of these services in a completed appointment; empty for no such criterion.
    const std::vector<int> &prestations() const { return m_prestations; }
    std::optional<CritereForfait> forfait() const { return m_forfait; }
    // Clients without an appointment for that many days.
    std::optional<int> inactifsJours() const { return m_inactifsJours; }

    // Copies with one criterion replaced; none removes it.
    CiblageCampagne avecPrestations(const std::vector<int> &prestations) const;
    CiblageCampagne avecForfait(std::optional<CritereForfait> forfait) const;
    CiblageCampagne avecInactifsJours(std::optional<int> inactifsJours) const;

    static CiblageCampagne fromJson(const boost::json::object &json);
    boost::json::object toJson() const;

    friend bool operator==(const CiblageCampagne &a, const CiblageCampagne &b);

private:
    std::vector<int> m_prestations;
    std::optional<CritereForfait> m_forfait;
    std::optional<int> m_inactifsJours;
};

size_t qHash(const CiblageCampagne &ciblage, size_t seed = 0) noexcept;
