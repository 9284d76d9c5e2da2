/*
 * Declares the HTTP form of the package repository, built with the constructors of RepositoryHttp.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/catalogue/data/formules_repository.h"

/* RepositoryHttp is a private base: holders see only the FormulesRepository interface, not the
   request helpers. */
class HttpFormulesRepository final : public FormulesRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<std::vector<Formule>> lister(bool actives = false) override;
    QCoro::Task<Formule> creer(DonneesFormule donnees) override;
    QCoro::Task<Formule> modifier(int id, DonneesFormule donnees) override;
    QCoro::Task<> supprimer(int id) override;
    QCoro::Task<> ordonner(std::vector<int> ids) override;
    QCoro::Task<> vendre(int clientId, int formuleId, ModePaiement mode,
        std::optional<qint64> prixPaye = std::nullopt) override;
};
