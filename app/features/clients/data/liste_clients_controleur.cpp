/*
 * Loads one page of the client list for the search text the controller was built with, and defines
 * the family of such controllers.
 */
#include "features/clients/data/liste_clients_controleur.h"

#include "features/clients/data/clients_repository.h"

ListeClientsControleur::ListeClientsControleur(QString recherche)
    : m_recherche(std::move(recherche))
{ }

QCoro::Task<PageClients> ListeClientsControleur::chargerPage(toolkit::Ref &ref, int numero, bool premiere)
{
    // Held in the coroutine frame so that the controller outlives the request awaited below.
    auto self = shared_from_this();
    // Watched while building: a change of signed-in user must not leave another user's clients.
    std::shared_ptr<ClientsRepository> depot
        = premiere ? ref.watch(clientsRepositoryProvider) : ref.read(clientsRepositoryProvider);
    const QString recherche = m_recherche;
    co_return co_await depot->lister(recherche, numero);
}

const toolkit::AsyncNotifierFamily<ListeClientsControleur, QString> listeClientsProvider;
