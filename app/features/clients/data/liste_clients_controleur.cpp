#include "features/clients/data/liste_clients_controleur.h"

#include "features/clients/data/clients_repository.h"

ListeClientsControleur::ListeClientsControleur(QString recherche)
    : m_recherche(std::move(recherche))
{ }

QCoro::Task<PageClients> ListeClientsControleur::build(toolkit::Ref &ref)
{
    auto self = shared_from_this();
    ++m_generation;
    m_occupe = false;
    // Watched, not only read: a change of signed-in user must not leave another user's clients.
    std::shared_ptr<ClientsRepository> depot = ref.watch(clientsRepositoryProvider);
    const QString recherche = m_recherche;
    co_return co_await depot->lister(recherche, 1);
}

QCoro::Task<> ListeClientsControleur::chargerSuite()
{
    auto self = shared_from_this();
    if (!mounted() || m_occupe)
        co_return;
    const toolkit::AsyncValue<PageClients> etat = state();
    if (etat.isLoading() || etat.hasError() || !etat.hasValue())
        co_return;
    const PageClients &affichee = etat.value();
    if (affichee.currentPage >= affichee.lastPage)
        co_return;

    std::shared_ptr<ClientsRepository> depot = ref().read(clientsRepositoryProvider);
    m_occupe = true;
    const quint64 generation = m_generation;
    const QString recherche = m_recherche;
    const int page = affichee.currentPage + 1;
    PageClients suite;
    try {
        suite = co_await depot->lister(recherche, page);
    } catch (...) {
        if (generation == m_generation)
            m_occupe = false;
        throw;
    }
    if (generation != m_generation)
        co_return;
    m_occupe = false;
    setState(toolkit::AsyncValue<PageClients>::data(affichee.suivie(std::move(suite))));
}

const toolkit::AsyncNotifierFamily<ListeClientsControleur, QString> listeClientsProvider;
