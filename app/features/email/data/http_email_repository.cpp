#include "features/email/data/http_email_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/sans_secret.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

HttpEmailRepository::HttpEmailRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpEmailRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<ConfigurationEmail> HttpEmailRepository::configuration()
{
    const QString chemin = QStringLiteral("/email");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return ConfigurationEmail::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<ConfigurationEmail> HttpEmailRepository::enregistrer(ServeurSmtp serveur)
{
    const QString chemin = QStringLiteral("/email");
    bj::value corps = serveur.toJson();
    const ReponseHttp reponse
        = co_await masquerSecret(_appel(m_http->put(chemin, std::move(corps))), serveur.motDePasse);
    co_return ConfigurationEmail::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<ConfigurationEmail> HttpEmailRepository::supprimer()
{
    const QString chemin = QStringLiteral("/email");
    const ReponseHttp reponse = co_await _appel(m_http->supprimer(chemin));
    co_return ConfigurationEmail::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<QString> HttpEmailRepository::tester(QString email)
{
    const QString chemin = QStringLiteral("/email/test");
    bj::object corps;
    corps["email"] = tj::text(email);
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, bj::value(std::move(corps))));
    co_return tj::required<QString>(enveloppe::dataObjet(reponse), "message");
}
