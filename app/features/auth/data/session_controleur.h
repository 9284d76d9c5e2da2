#pragma once

#include "features/auth/domain/resultat_connexion.h"

#include "toolkit/providers/async_notifier.h"
#include "toolkit/providers/provider.h"

#include <memory>
#include <optional>

class ClientHttp;

// The session: loading, failed to load, signed out (no user) or signed in as a user.
class SessionControleur : public toolkit::AsyncNotifier<std::optional<Utilisateur>> {
public:
    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &ref) override;

    // Reads the session again, from the loading state (the loading page's retry).
    QCoro::Task<> reessayer();
    // Signs in; errors reach the caller and change nothing.
    QCoro::Task<> connexion(QString email, QString motDePasse);
    // Opens a session from a sign-in or institute-creation answer.
    QCoro::Task<> ouvrir(ResultatConnexion resultat);
    // Closes the session's client, sends the sign-out with the token and ends the session locally
    // at once; the task ends with the server's answer, whose failure changes nothing.
    QCoro::Task<> deconnexion();
    // Ends the session locally: the token leaves memory and the user is signed out at once; the
    // task ends once the store has erased it (or failed to).
    QCoro::Task<> expirer();

private:
    QCoro::Task<std::optional<Utilisateur>> charger();
};

extern const toolkit::AsyncNotifierProvider<SessionControleur> sessionProvider;

// The id of the signed-in user, none otherwise. Every provider of business data depends on it,
// so that one user never sees what was cached for another.
extern const toolkit::Provider<std::optional<int>> utilisateurIdProvider;

// The HTTP client of the signed-in user's business data: null while nobody is signed in. Every
// business repository is made over it, so a user never gets another's repositories, and the
// screens of a session that has just ended send nothing while they are being closed.
extern const toolkit::Provider<std::shared_ptr<ClientHttp>> httpSessionProvider;
