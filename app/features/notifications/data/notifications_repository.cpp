#include "features/notifications/data/notifications_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

HttpNotificationsRepository::HttpNotificationsRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpNotificationsRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<ConfigurationNotifications> HttpNotificationsRepository::configuration()
{
    const QString chemin = QStringLiteral("/notifications/configuration");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return ConfigurationNotifications::fromJson(enveloppe::corpsObjet(reponse));
}

QCoro::Task<> HttpNotificationsRepository::enregistrerAppareil(QString token, QString plateforme)
{
    bj::object corps;
    corps["token"] = tj::text(token);
    corps["plateforme"] = tj::text(plateforme);
    const QString chemin = QStringLiteral("/notifications/appareil");
    co_await _appel(m_http->put(chemin, bj::value(std::move(corps))));
}

QCoro::Task<QString> HttpNotificationsRepository::autoriserCanal(QString canal, QString socketId)
{
    bj::object corps;
    corps["socket_id"] = tj::text(socketId);
    corps["channel_name"] = tj::text(canal);
    const QString chemin = QStringLiteral("/broadcasting/auth");
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, bj::value(std::move(corps))));
    co_return tj::required<QString>(enveloppe::corpsObjet(reponse), "auth");
}

const toolkit::Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<NotificationsRepository> {
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpNotificationsRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);
