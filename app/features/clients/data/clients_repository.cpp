#include "features/clients/data/clients_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminClient(int id)
{
    return QStringLiteral("/clients/%1").arg(id);
}

} // namespace

HttpClientsRepository::HttpClientsRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpClientsRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<Client> HttpClientsRepository::obtenir(int id)
{
    const QString chemin = cheminClient(id);
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return Client::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<PageClients> HttpClientsRepository::lister(QString recherche, int page)
{
    ParametresRequete parametres;
    // Sent as typed: the back end decides what surrounding spaces mean.
    if (!recherche.isEmpty())
        parametres.append({QStringLiteral("recherche"), recherche});
    parametres.append({QStringLiteral("page"), QString::number(page)});
    const QString chemin = QStringLiteral("/clients");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, std::move(parametres)));
    co_return PageClients::fromReponse(enveloppe::corpsObjet(reponse));
}

QCoro::Task<Client> HttpClientsRepository::creer(DonneesClient donnees)
{
    const QString chemin = QStringLiteral("/clients");
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return Client::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<Client> HttpClientsRepository::modifier(int id, DonneesClient donnees)
{
    const QString chemin = cheminClient(id);
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->put(chemin, std::move(corps)));
    co_return Client::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<> HttpClientsRepository::modifierRemarques(int id, std::optional<QString> remarques)
{
    const QString chemin = cheminClient(id);
    bj::object objet;
    objet["remarques"] = tj::textOrNull(remarques);
    bj::value corps(std::move(objet));
    co_await _appel(m_http->patch(chemin, std::move(corps)));
}

QCoro::Task<> HttpClientsRepository::supprimer(int id)
{
    const QString chemin = cheminClient(id);
    co_await _appel(m_http->supprimer(chemin));
}

const toolkit::Provider<std::shared_ptr<ClientsRepository>> clientsRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<ClientsRepository> {
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpClientsRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncFamily<Client, int> ficheClientProvider(
    [](toolkit::Ref &ref, const int &id) -> QCoro::Task<Client> {
        std::shared_ptr<ClientsRepository> depot = ref.watch(clientsRepositoryProvider);
        co_return co_await depot->obtenir(id);
    });
