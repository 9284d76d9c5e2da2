#pragma once

#include "features/clients/domain/client.h"
#include "features/clients/domain/donnees_client.h"
#include "features/clients/domain/page_clients.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>

// The clients of the institute on the back end. A failed exchange throws ApiException; an answer
// that cannot be read throws toolkit::json::MalformedAnswer.
class ClientsRepository {
public:
    virtual ~ClientsRepository() = default;

    // The client with their appointments and packages.
    virtual QCoro::Task<Client> obtenir(int id) = 0;
    // One page of the clients matching the search (everyone for an empty search). The page size is
    // the back end's.
    virtual QCoro::Task<PageClients> lister(QString recherche, int page = 1) = 0;
    virtual QCoro::Task<Client> creer(DonneesClient donnees) = 0;
    virtual QCoro::Task<Client> modifier(int id, DonneesClient donnees) = 0;
    // None clears the remarks.
    virtual QCoro::Task<> modifierRemarques(int id, std::optional<QString> remarques) = 0;
    virtual QCoro::Task<> supprimer(int id) = 0;
};

// Rebuilt when the HTTP client or the signed-in user changes, which drops what was read for another user.
extern const toolkit::Provider<std::shared_ptr<ClientsRepository>> clientsRepositoryProvider;

// The record of one client, by id.
extern const toolkit::AsyncFamily<Client, int> ficheClientProvider;
