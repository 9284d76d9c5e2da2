#include "features/sms/data/http_sms_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/sans_secret.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

HttpSmsRepository::HttpSmsRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpSmsRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<ConfigurationPasserelle> HttpSmsRepository::configuration()
{
    const QString chemin = QStringLiteral("/sms");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return ConfigurationPasserelle::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<ConfigurationPasserelle> HttpSmsRepository::enregistrer(ConnexionPasserelle connexion)
{
    const QString chemin = QStringLiteral("/sms");
    bj::value corps = connexion.toJson();
    const ReponseHttp reponse
        = co_await masquerSecret(_appel(m_http->put(chemin, std::move(corps))), connexion.clientSecret);
    co_return ConfigurationPasserelle::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<ConfigurationPasserelle> HttpSmsRepository::activerWebhook()
{
    const QString chemin = QStringLiteral("/sms/webhook");
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin));
    co_return ConfigurationPasserelle::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<EtatPasserelle> HttpSmsRepository::etat()
{
    const QString chemin = QStringLiteral("/sms/etat");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return EtatPasserelle::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<QString> HttpSmsRepository::tester(QString telephone)
{
    const QString chemin = QStringLiteral("/sms/test");
    bj::object corps;
    corps["telephone"] = tj::text(telephone);
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, bj::value(std::move(corps))));
    co_return tj::required<QString>(enveloppe::dataObjet(reponse), "message");
}

QCoro::Task<OffreApplicationPasserelle> HttpSmsRepository::application()
{
    const QString chemin = QStringLiteral("/sms/application");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return OffreApplicationPasserelle::fromReponse(enveloppe::corpsObjet(reponse));
}
