/*
 * Declares what the session needs from the server, as tasks to be awaited, and the provider that
 * supplies it. Implementations only talk to the server: `SessionControleur` stores the token that
 * a sign-in returns.
 */
#pragma once

#include "features/auth/domain/donnees_inscription.h"
#include "features/auth/domain/resultat_connexion.h"

#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>

// The back end's authentication endpoints.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    virtual QCoro::Task<Utilisateur> moi() = 0;
    virtual QCoro::Task<ResultatConnexion> connexion(QString email, QString motDePasse) = 0;
    virtual QCoro::Task<> deconnexion() = 0;
    virtual QCoro::Task<QString> inscription(DonneesInscription donnees) = 0;
    virtual QCoro::Task<ResultatConnexion> creerInstitut(DonneesCreationInstitut donnees) = 0;
    virtual QCoro::Task<QString> motDePasseOublie(QString email) = 0;
    // `nomInstitut` is left empty to delete the account alone; a name asks for the institute's
    // deletion too.
    virtual QCoro::Task<> supprimerCompte(QString motDePasse, std::optional<QString> nomInstitut) = 0;
};

extern const toolkit::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
