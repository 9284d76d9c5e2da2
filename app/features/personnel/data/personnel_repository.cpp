#include "features/personnel/data/personnel_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminMembre(int id)
{
    return QStringLiteral("/personnel/%1").arg(id);
}

} // namespace

HttpPersonnelRepository::HttpPersonnelRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpPersonnelRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<std::vector<Utilisateur>> HttpPersonnelRepository::lister()
{
    const QString chemin = QStringLiteral("/personnel");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return enveloppe::lireListeData<Utilisateur>(reponse, &Utilisateur::fromJson);
}

QCoro::Task<Utilisateur> HttpPersonnelRepository::mettreAJour(
    int id, std::optional<bool> isActive, std::optional<Role> role)
{
    const QString chemin = cheminMembre(id);
    bj::object objet;
    if (isActive)
        objet["is_active"] = *isActive;
    if (role)
        objet["role"] = tj::text(role::nomApi(*role));
    bj::value corps(std::move(objet));
    const ReponseHttp reponse = co_await _appel(m_http->patch(chemin, std::move(corps)));
    co_return Utilisateur::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<> HttpPersonnelRepository::choisirCouleur(int id, std::optional<CouleurAgenda> couleur)
{
    const QString chemin = cheminMembre(id);
    bj::object objet;
    objet["couleur_agenda"] = couleur ? tj::text(couleur_agenda::nomApi(*couleur)) : bj::value(nullptr);
    bj::value corps(std::move(objet));
    co_await _appel(m_http->patch(chemin, std::move(corps)));
}

const toolkit::Provider<std::shared_ptr<PersonnelRepository>> personnelRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<PersonnelRepository> {
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpPersonnelRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<std::vector<Utilisateur>> listePersonnelProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Utilisateur>> {
        std::shared_ptr<PersonnelRepository> depot = ref.watch(personnelRepositoryProvider);
        co_return co_await depot->lister();
    });
