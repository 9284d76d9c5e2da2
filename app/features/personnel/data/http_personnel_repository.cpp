/*
 * Sends each staff operation as one request through the RepositoryHttp helpers and returns the
 * resulting task directly, so these methods are not coroutines and await nothing themselves.
 */
#include "features/personnel/data/http_personnel_repository.h"

#include "core/api/corps_requete.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminMembre(int id)
{
    return QStringLiteral("/personnel/%1").arg(id);
}

} // namespace

QCoro::Task<std::vector<Utilisateur>> HttpPersonnelRepository::lister()
{
    return lireListe<Utilisateur>(_get(QStringLiteral("/personnel")));
}

QCoro::Task<Utilisateur> HttpPersonnelRepository::mettreAJour(
    int id, std::optional<bool> isActive, std::optional<Role> role)
{
    // The tests are on the optionals, not on their values: isActive false with no role gives
    // {"is_active": false}, and an absent field stays out of the body.
    bj::object corps;
    if (isActive)
        corps["is_active"] = *isActive;
    if (role)
        corps["role"] = tj::text(role::api(*role));
    return lireObjet<Utilisateur>(_patch(cheminMembre(id), std::move(corps)));
}

QCoro::Task<> HttpPersonnelRepository::choisirCouleur(int id, std::optional<CouleurAgenda> couleur)
{
    return sansResultat(_patch(cheminMembre(id), corpsCouleurAgenda(couleur)));
}
