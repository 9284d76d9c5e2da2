/*
 * Declares the HTTP form of the authentication repository, built with the constructors of its HTTP
 * base.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/auth/data/auth_repository.h"

/* The HTTP base is inherited privately: its request helpers serve the methods here, while callers
   holding the object can use only the `AuthRepository` side. */
class HttpAuthRepository final : public AuthRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<Utilisateur> moi() override;
    QCoro::Task<ResultatConnexion> connexion(QString email, QString motDePasse) override;
    QCoro::Task<> deconnexion() override;
    QCoro::Task<QString> inscription(DonneesInscription donnees) override;
    QCoro::Task<ResultatConnexion> creerInstitut(DonneesCreationInstitut donnees) override;
    QCoro::Task<QString> motDePasseOublie(QString email) override;
    QCoro::Task<> supprimerCompte(QString motDePasse, std::optional<QString> nomInstitut) override;
};
