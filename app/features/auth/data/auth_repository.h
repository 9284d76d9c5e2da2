#pragma once

#include "features/auth/domain/donnees_inscription.h"
#include "features/auth/domain/resultat_connexion.h"

#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class ClientHttp;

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
    virtual QCoro::Task<> supprimerCompte(QString motDePasse, std::optional<QString> nomInstitut) = 0;
};

class HttpAuthRepository final : public AuthRepository {
public:
    explicit HttpAuthRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<Utilisateur> moi() override;
    QCoro::Task<ResultatConnexion> connexion(QString email, QString motDePasse) override;
    QCoro::Task<> deconnexion() override;
    QCoro::Task<QString> inscription(DonneesInscription donnees) override;
    QCoro::Task<ResultatConnexion> creerInstitut(DonneesCreationInstitut donnees) override;
    QCoro::Task<QString> motDePasseOublie(QString email) override;
    QCoro::Task<> supprimerCompte(QString motDePasse, std::optional<QString> nomInstitut) override;

private:
    template <class T> static QCoro::Task<T> _appeler(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};

extern const toolkit::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
