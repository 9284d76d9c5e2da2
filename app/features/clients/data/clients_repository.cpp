/*
 * Wires up access to clients: one provider builds the HTTP repository on the session it watches,
 * and a family keyed by client id awaits obtenir on the repository that provider gives.
 */
#include "features/clients/data/clients_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/clients/data/http_clients_repository.h"

const toolkit::Provider<std::shared_ptr<ClientsRepository>> clientsRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<ClientsRepository> {
        return std::make_shared<HttpClientsRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncFamily<Client, int> ficheClientProvider(
    [](toolkit::Ref &ref, const int &id) -> QCoro::Task<Client> {
        std::shared_ptr<ClientsRepository> depot = ref.watch(clientsRepositoryProvider);
        co_return co_await depot->obtenir(id);
    });
