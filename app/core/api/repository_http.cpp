#include "core/api/repository_http.h"

#include "core/api/client_http.h"

RepositoryHttp::RepositoryHttp(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

QCoro::Task<ReponseHttp> RepositoryHttp::_envoyer(RequeteHttp requete) const
{
    return _appel(m_http->envoyer(std::move(requete)));
}

QCoro::Task<> RepositoryHttp::sansResultat(QCoro::Task<ReponseHttp> echange)
{
    co_await std::move(echange);
}
