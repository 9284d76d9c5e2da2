#include "features/messages/data/http_messages_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"

namespace bj = boost::json;

HttpMessagesRepository::HttpMessagesRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpMessagesRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<ReglagesMessages> HttpMessagesRepository::reglages()
{
    const QString chemin = QStringLiteral("/messages/reglages");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return ReglagesMessages::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<ReglagesMessages> HttpMessagesRepository::enregistrer(ReglagesMessages reglages)
{
    const QString chemin = QStringLiteral("/messages/reglages");
    bj::value corps = reglages.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->put(chemin, std::move(corps)));
    co_return ReglagesMessages::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<std::vector<MessageClient>> HttpMessagesRepository::journal(bool echecs)
{
    const QString chemin = QStringLiteral("/messages");
    ParametresRequete parametres;
    if (echecs)
        parametres.append({QStringLiteral("statut"), QStringLiteral("echec")});
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, std::move(parametres)));
    co_return enveloppe::lireListeData<MessageClient>(reponse, &MessageClient::fromJson);
}

QCoro::Task<std::vector<MessageClient>> HttpMessagesRepository::messagesRendezVous(int rendezVousId)
{
    const QString chemin = QStringLiteral("/rendez-vous/%1/messages").arg(rendezVousId);
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return enveloppe::lireListeData<MessageClient>(reponse, &MessageClient::fromJson);
}
