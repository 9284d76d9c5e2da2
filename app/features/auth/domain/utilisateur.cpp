/*
 * Reads a user from the API's JSON and composes the displayed full name, first name first.
 */
#include "features/auth/domain/utilisateur.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

QString Utilisateur::nomComplet() const
{
    return prenom + QLatin1Char(' ') + nom;
}

Utilisateur Utilisateur::fromJson(const bj::object &json)
{
    Utilisateur u;
    u.id = tj::required<int>(json, "id");
    u.nom = tj::required<QString>(json, "nom");
    u.prenom = tj::required<QString>(json, "prenom");
    u.email = tj::required<QString>(json, "email");
    u.telephone = tj::optional<QString>(json, "telephone");
    // The key is required, yet an unknown text is accepted and reads as praticien.
    u.role = role::depuisApi(tj::required<QString>(json, "role"));
    u.roleLibelle = tj::required<QString>(json, "role_libelle");
    u.isActive = tj::required<bool>(json, "is_active");
    // Without an object here the user has no institute; with one, its own id and name are
    // required.
    if (const auto institut = tj::lenient<bj::object>(json, "institut"))
        u.institut = InstitutResume::fromJson(*institut);
    return u;
}
