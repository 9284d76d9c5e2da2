/*
 * Passes repository requests to the client, or fails them when there is none.
 */
#include "core/api/repository_http.h"

#include "core/api/client_http.h"

#include "toolkit/providers/provider_disposed.h"

RepositoryHttp::RepositoryHttp(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

namespace {

QCoro::Task<ReponseHttp> sansSession()
{
    throw toolkit::ProviderDisposed("no session: nothing was sent");
    // Never reached, but makes this a coroutine: the exception then surfaces when the task is
    // awaited, not at the call.
    co_return {};
}

} // namespace

QCoro::Task<ReponseHttp> RepositoryHttp::_envoyer(RequeteHttp requete) const
{
    if (!m_http)
        return sansSession();
    return _appel(m_http->envoyer(std::move(requete)));
}

QCoro::Task<> RepositoryHttp::sansResultat(QCoro::Task<ReponseHttp> echange)
{
    co_await std::move(echange);
}
