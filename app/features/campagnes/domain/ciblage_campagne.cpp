/*
 * Keeps, compares and converts a campaign's target. Service ids lose their repeats in the
 * constructor, and every other way of making a target passes through it or copies one already
 * built. Equality and hash rely on that: both ignore the order of the ids, so that a target can be
 * part of the key of an estimate.
 */
#include "features/campagnes/domain/ciblage_campagne.h"

#include "toolkit/json/json.h"

#include <QSet>

#include <algorithm>

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

// The ids in their first order, each once; linear, so that a long list stays cheap.
std::vector<int> sansDoublons(const std::vector<int> &ids)
{
    std::vector<int> out;
    out.reserve(ids.size());
    QSet<int> vus;
    vus.reserve(qsizetype(ids.size()));
    // {3, 1, 3} gives {3, 1}: the set answers whether an id was seen, the vector keeps the order.
    for (int id : ids)
        if (!vus.contains(id)) {
            vus.insert(id);
            out.push_back(id);
        }
    return out;
}

// Takes its argument by value, so sorting leaves the target's own order alone.
std::vector<int> triees(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

CiblageCampagne::CiblageCampagne(const std::vector<int> &prestations, std::optional<CritereForfait> forfait,
    std::optional<int> inactifsJours)
    : m_prestations(sansDoublons(prestations))
    , m_forfait(forfait)
    , m_inactifsJours(inactifsJours)
{ }

// Goes through the constructor, unlike the two methods below, because the new ids may hold
// repeats.
CiblageCampagne CiblageCampagne::avecPrestations(const std::vector<int> &prestations) const
{
    return CiblageCampagne(prestations, m_forfait, m_inactifsJours);
}

CiblageCampagne CiblageCampagne::avecForfait(std::optional<CritereForfait> forfait) const
{
    CiblageCampagne copie = *this;
    copie.m_forfait = forfait;
    return copie;
}

CiblageCampagne CiblageCampagne::avecInactifsJours(std::optional<int> inactifsJours) const
{
    CiblageCampagne copie = *this;
    copie.m_inactifsJours = inactifsJours;
    return copie;
}

CiblageCampagne CiblageCampagne::fromJson(const bj::object &json)
{
    std::vector<int> ids;
    if (const bj::array *liste = tj::optionalArray(json, "prestations"))
        for (const bj::value &id : *liste)
            ids.push_back(tj::as<int>(id, "prestations"));
    // A package criterion that is absent or unknown reads as none, so the target then has no such
    // criterion.
    return CiblageCampagne(ids, critere_forfait::depuis(tj::optional<QString>(json, "forfait")),
        tj::optional<int>(json, "inactifs_jours"));
}

// "prestations" is always written, as an empty array without services; the two other criteria are
// left out when unset.
bj::object CiblageCampagne::toJson() const
{
    bj::object o;
    bj::array ids;
    for (int id : m_prestations)
        ids.emplace_back(id);
    o["prestations"] = std::move(ids);
    if (m_forfait)
        o["forfait"] = tj::text(critere_forfait::api(*m_forfait));
    if (m_inactifsJours)
        o["inactifs_jours"] = *m_inactifsJours;
    return o;
}

// With no repeats on either side, comparing sorted copies compares sets: {3, 1} equals {1, 3}.
bool operator==(const CiblageCampagne &a, const CiblageCampagne &b)
{
    return a.m_forfait == b.m_forfait && a.m_inactifsJours == b.m_inactifsJours
        && triees(a.m_prestations) == triees(b.m_prestations);
}

size_t qHash(const CiblageCampagne &ciblage, size_t seed) noexcept
{
    // A sum of the ids' hashes does not depend on their order.
    size_t ids = 0;
    // Each id is hashed with the same fixed seed; the caller's seed enters once, below. Overflow
    // of the unsigned sum simply wraps.
    for (int id : ciblage.prestations())
        ids += qHash(id, 0);
    const auto forfait = ciblage.forfait();
    const auto jours = ciblage.inactifsJours();
    // The `has_value` flags keep "no criterion" apart from a real value: 0 days and no days both
    // pass 0 for the number. Any field added to `==` may be added here, but one that `==` ignores
    // must not be, or equal targets would hash differently.
    return qHashMulti(
        seed, forfait.has_value(), forfait ? int(*forfait) : -1, jours.has_value(), jours.value_or(0), ids);
}
