/*
 * Builds a staff notification from an event's JSON. Title and text are required, but the
 * appointment id is lenient: when lireIdentifiant cannot read it, the message stands without one.
 */
#include "features/notifications/domain/notification_personnel.h"

#include "toolkit/json/json.h"

#include <limits>

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

// The id may come as a JSON integer or as a text of decimal digits; a fraction, other text or
// a number out of range gives none.
std::optional<int> lireIdentifiant(const bj::value *valeur)
{
    if (valeur == nullptr)
        return std::nullopt;
    if (const std::int64_t *entier = valeur->if_int64()) {
        // Checked before the cast, which would otherwise wrap: 4294967297 would become appointment
        // 1.
        if (*entier < std::numeric_limits<int>::min() || *entier > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(*entier);
    }
    // Parsed JSON gives this kind only above the int64 range, but a value built in code may hold a
    // small one.
    if (const std::uint64_t *naturel = valeur->if_uint64()) {
        if (*naturel > std::uint64_t(std::numeric_limits<int>::max()))
            return std::nullopt;
        return int(*naturel);
    }
    if (const bj::string *texte = valeur->if_string()) {
        const QString chiffres = QString::fromUtf8(texte->data(), qsizetype(texte->size()));
        // toInt tolerates spaces around a number, so " 42" would pass as 42 without this
        // comparison.
        if (chiffres.trimmed() != chiffres)
            return std::nullopt;
        bool ok = false;
        // `ok` tells a real "0" from a failure, which also returns 0; "4.5" and "3000000000" both
        // fail.
        const int id = chiffres.toInt(&ok, 10);
        return ok ? std::optional<int>(id) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

NotificationPersonnel NotificationPersonnel::fromJson(const bj::object &json)
{
    NotificationPersonnel n;
    n.titre = tj::required<QString>(json, "titre");
    n.texte = tj::required<QString>(json, "texte");
    const bj::value *donnees = tj::find(json, "donnees");
    if (donnees != nullptr && donnees->is_object())
        n.rendezVousId = lireIdentifiant(tj::find(donnees->as_object(), "rendez_vous_id"));
    n.adminsSeulement = tj::optional<bool>(json, "admins_seulement", false);
    return n;
}
