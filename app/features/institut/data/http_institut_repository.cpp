#include "features/institut/data/http_institut_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/sans_secret.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

HttpInstitutRepository::HttpInstitutRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpInstitutRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<InformationsInstitut> HttpInstitutRepository::informations()
{
    const QString chemin = QStringLiteral("/institut");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return InformationsInstitut::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<InformationsInstitut> HttpInstitutRepository::modifierInformations(Champs champs)
{
    const QString chemin = QStringLiteral("/institut");
    bj::object objet;
    for (const auto &[cle, valeur] : champs)
        objet[tj::view(cle.toUtf8())] = tj::textOrNull(valeur);
    bj::value corps(std::move(objet));
    const ReponseHttp reponse = co_await _appel(m_http->patch(chemin, std::move(corps)));
    co_return InformationsInstitut::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<ConfigurationCalcom> HttpInstitutRepository::calcom()
{
    const QString chemin = QStringLiteral("/calcom");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return ConfigurationCalcom::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<int> HttpInstitutRepository::enregistrerCleApi(QString cleApi)
{
    const QString chemin = QStringLiteral("/calcom/cle-api");
    bj::object objet;
    objet["cle_api"] = tj::text(cleApi);
    bj::value corps(std::move(objet));
    const ReponseHttp reponse = co_await masquerSecret(_appel(m_http->put(chemin, std::move(corps))), cleApi);
    co_return tj::required<int>(enveloppe::dataObjet(reponse), "types_evenements");
}

QCoro::Task<std::vector<TypeEvenementCalcom>> HttpInstitutRepository::typesEvenements()
{
    const QString chemin = QStringLiteral("/calcom/types-evenements");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return enveloppe::lireListeData<TypeEvenementCalcom>(reponse, &TypeEvenementCalcom::fromJson);
}

QCoro::Task<> HttpInstitutRepository::associer(int typeEvenementId, std::optional<int> prestationId)
{
    const QString chemin = QStringLiteral("/calcom/types-evenements/%1").arg(typeEvenementId);
    bj::object objet;
    objet["prestation_id"] = prestationId ? bj::value(*prestationId) : bj::value(nullptr);
    bj::value corps(std::move(objet));
    co_await _appel(m_http->put(chemin, std::move(corps)));
}

QCoro::Task<QString> HttpInstitutRepository::genererSecretWebhook()
{
    const QString chemin = QStringLiteral("/calcom/secret-webhook");
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin));
    co_return tj::required<QString>(enveloppe::dataObjet(reponse), "secret");
}

QCoro::Task<ResultatSynchronisation> HttpInstitutRepository::synchroniserCalcom()
{
    const QString chemin = QStringLiteral("/calcom/synchroniser");
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin));
    co_return ResultatSynchronisation::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<std::vector<EvenementCalcom>> HttpInstitutRepository::evenementsCalcom()
{
    const QString chemin = QStringLiteral("/calcom/evenements");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return enveloppe::lireListeData<EvenementCalcom>(reponse, &EvenementCalcom::fromJson);
}
