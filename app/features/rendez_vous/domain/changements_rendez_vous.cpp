/*
 * Keeps an ordered list of key/value changes and turns it into a JSON object. definir fills the
 * list, scanning it first so that a key occurs only once; the lookups read it back, and toJson
 * visits each variant to pick its JSON form.
 */
#include "features/rendez_vous/domain/changements_rendez_vous.h"

#include "toolkit/json/json.h"

#include <QStringList>

namespace tj = toolkit::json;
namespace bj = boost::json;

ChangementsRendezVous &ChangementsRendezVous::definir(const QString &cle, Valeur valeur)
{
    for (auto &[k, v] : m_entrees) {
        if (k == cle) {
            v = std::move(valeur);
            return *this;
        }
    }
    m_entrees.emplace_back(cle, std::move(valeur));
    return *this;
}

bool ChangementsRendezVous::contient(const QString &cle) const
{
    return valeur(cle) != nullptr;
}

// A key set to null still yields a pointer, to a variant that holds nullptr, so "set to null" and
// "not set" stay distinct. The pointer aims into m_entrees: adding another key may move the
// entries and leave it dangling.
const ChangementsRendezVous::Valeur *ChangementsRendezVous::valeur(const QString &cle) const
{
    for (const auto &[k, v] : m_entrees)
        if (k == cle)
            return &v;
    return nullptr;
}

QStringList ChangementsRendezVous::cles() const
{
    QStringList out;
    out.reserve(qsizetype(m_entrees.size()));
    for (const auto &entree : m_entrees)
        out.append(entree.first);
    return out;
}

bj::object ChangementsRendezVous::toJson() const
{
    // Each alternative of Valeur has its own overload, so a flag stays a JSON boolean and a qint64
    // a JSON number.
    struct Convertir {
        bj::value operator()(std::nullptr_t) const { return nullptr; }
        bj::value operator()(bool b) const { return b; }
        bj::value operator()(qint64 n) const { return n; }
        bj::value operator()(const QString &s) const { return tj::text(s); }
        bj::value operator()(const QDateTime &t) const { return tj::text(tj::isoUtc(t)); }
        bj::value operator()(StatutRendezVous s) const { return tj::text(statut_rendez_vous::api(s)); }
    };
    bj::object o;
    for (const auto &[cle, v] : m_entrees) {
        const QByteArray k = cle.toUtf8();
        o[tj::view(k)] = std::visit(Convertir{}, v);
    }
    return o;
}
