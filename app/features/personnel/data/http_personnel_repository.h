/*
 * Implements PersonnelRepository over HTTP. The private base lends its constructors and request
 * helpers without letting callers treat the object as a RepositoryHttp.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/personnel/data/personnel_repository.h"

class HttpPersonnelRepository final : public PersonnelRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<std::vector<Utilisateur>> lister() override;
    QCoro::Task<Utilisateur> mettreAJour(int id, std::optional<bool> isActive = std::nullopt,
        std::optional<Role> role = std::nullopt) override;
    QCoro::Task<> choisirCouleur(int id, std::optional<CouleurAgenda> couleur) override;
};
