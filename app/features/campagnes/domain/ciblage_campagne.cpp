#include "features/campagnes/domain/ciblage_campagne.h"

#include "toolkit/json/json.h"

#include <algorithm>

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

std::vector<int> sansDoublons(const std::vector<int> &ids)
{
    std::vector<int> out;
    out.reserve(ids.size());
    for (int id : ids)
        if (std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    return out;
}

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

CiblageCampagne CiblageCampagne::avecPrestations(const std::vector<int> &prestations) const
{
    return CiblageCampagne(prestations, m_forfait, m_inactifsJours);
}

CiblageCampagne CiblageCampagne::avecForfait(std::optional<CritereForfait> forfait) const
{
    return CiblageCampagne(m_prestations, forfait, m_inactifsJours);
}

CiblageCampagne CiblageCampagne::avecInactifsJours(std::optional<int> inactifsJours) const
{
    return CiblageCampagne(m_prestations, m_forfait, inactifsJours);
}

CiblageCampagne CiblageCampagne::fromJson(const bj::object &json)
{
    std::vector<int> ids;
    if (const bj::array *liste = tj::optionalArray(json, "prestations"))
        for (const bj::value &id : *liste)
            ids.push_back(tj::as<int>(id, "prestations"));
    return CiblageCampagne(ids, critere_forfait::depuis(tj::optional<QString>(json, "forfait")),
        tj::optional<int>(json, "inactifs_jours"));
}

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

bool operator==(const CiblageCampagne &a, const CiblageCampagne &b)
{
    return a.m_forfait == b.m_forfait && a.m_inactifsJours == b.m_inactifsJours
        && triees(a.m_prestations) == triees(b.m_prestations);
}

size_t qHash(const CiblageCampagne &ciblage, size_t seed) noexcept
{
    // A sum of the ids' hashes does not depend on their order.
    size_t ids = 0;
    for (int id : ciblage.prestations())
        ids += qHash(id, 0);
    const auto forfait = ciblage.forfait();
    const auto jours = ciblage.inactifsJours();
    return qHashMulti(
        seed, forfait.has_value(), forfait ? int(*forfait) : -1, jours.has_value(), jours.value_or(0), ids);
}
