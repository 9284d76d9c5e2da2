/*
 * Declares the HTTP form of the service repository, built with the constructors of RepositoryHttp.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/catalogue/data/prestations_repository.h"

/* The private base keeps the request helpers out of reach of callers, who work through
   PrestationsRepository. */
class HttpPrestationsRepository final : public PrestationsRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<std::vector<Prestation>> lister() override;
    QCoro::Task<Prestation> creer(DonneesPrestation donnees) override;
    QCoro::Task<Prestation> modifier(int id, DonneesPrestation donnees) override;
    QCoro::Task<> supprimer(int id) override;
    QCoro::Task<> ordonner(std::vector<int> ids) override;
    QCoro::Task<Prestation> choisirCouleur(int id, std::optional<CouleurAgenda> couleur) override;
};
