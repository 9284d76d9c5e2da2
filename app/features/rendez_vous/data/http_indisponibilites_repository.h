/*
 * Declares the HTTP form of IndisponibilitesRepository.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"

/* RepositoryHttp is a private base: its request helpers serve the methods here, while callers hold
   the object through the interface. Its constructors are inherited, so the class adds no state. */
class HttpIndisponibilitesRepository final : public IndisponibilitesRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<std::vector<Indisponibilite>> lister(QDate du, QDate au) override;
    QCoro::Task<IndisponibiliteEnregistree> creer(DonneesIndisponibilite donnees) override;
    QCoro::Task<IndisponibiliteEnregistree> modifier(int id, DonneesIndisponibilite donnees) override;
    QCoro::Task<> supprimer(int id) override;
    QCoro::Task<Indisponibilite> synchroniser(int id) override;
};
