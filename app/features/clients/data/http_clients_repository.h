/*
 * Declares the HTTP form of the clients repository: callers hold the public interface, while the
 * request helpers come in by private inheritance and stay out of their reach.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/clients/data/clients_repository.h"

class HttpClientsRepository final : public ClientsRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<Client> obtenir(int id) override;
    QCoro::Task<PageClients> lister(QString recherche, int page = 1) override;
    QCoro::Task<Client> creer(DonneesClient donnees) override;
    QCoro::Task<Client> modifier(int id, DonneesClient donnees) override;
    QCoro::Task<> modifierRemarques(int id, std::optional<QString> remarques) override;
    QCoro::Task<> supprimer(int id) override;
};
