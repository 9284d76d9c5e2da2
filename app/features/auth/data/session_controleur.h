#pragma once

#include "features/auth/domain/resultat_connexion.h"

#include "toolkit/providers/async_notifier.h"
#include "toolkit/providers/notifier.h"
#include "toolkit/providers/provider.h"

#include <chrono>
#include <functional>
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
    // Signs out. The session's reads end at once and nothing new of it is sent; the writes the
    // user asked for are given up to `attenteEcritures` to get their answers, while
    // deconnexionEnCoursProvider says so. Then the sign-out goes with the token and the session
    // ends locally at once; the task ends with the server's answer, whose failure changes nothing.
    // When one of those writes got no success answer, `avertir` is awaited before the session ends
    // locally: the user learns it while the session's screens are still there.
    QCoro::Task<> deconnexion(std::function<QCoro::Task<>()> avertir = {});
    // Ends the session locally, as when the server refused its token: the token leaves memory and
    // the user is signed out at once; when a write of the session was still under way, the sign-in
    // page is told (avisFinSessionProvider). The task ends once the store has erased the token (or
    // failed to).
    QCoro::Task<> expirer();

    static constexpr std::chrono::seconds attenteEcritures{10};

private:
    QCoro::Task<std::optional<Utilisateur>> charger();
    QCoro::Task<> terminerLocalement();
};

extern const toolkit::AsyncNotifierProvider<SessionControleur> sessionProvider;

// The id of the signed-in user, none otherwise. Every provider of business data depends on it,
// so that one user never sees what was cached for another.
extern const toolkit::Provider<std::optional<int>> utilisateurIdProvider;

// The HTTP client of the signed-in user's business data: null while nobody is signed in. Every
// business repository is made over it, so a user never gets another's repositories, and the
// screens of a session that has just ended send nothing while they are being closed.
extern const toolkit::Provider<std::shared_ptr<ClientHttp>> httpSessionProvider;

// Whether a sign-out is waiting for the writes of its session.
class DeconnexionEnCours : public toolkit::Notifier<bool> {
public:
    bool build(toolkit::Ref &) override { return false; }
    void poser(bool enCours) { setState(enCours); }
};
extern const toolkit::NotifierProvider<DeconnexionEnCours> deconnexionEnCoursProvider;

// What the sign-in page has to say about the session that has just ended, once.
class AvisFinSession : public toolkit::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(toolkit::Ref &) override { return std::nullopt; }
    void poser(QString avis) { setState(std::move(avis)); }
    // The notice, which is forgotten.
    std::optional<QString> prendre();
};
extern const toolkit::NotifierProvider<AvisFinSession> avisFinSessionProvider;

// Told on the sign-in page when a session refused by the server had a write under way.
inline const QString avisEcritureInterrompue = QStringLiteral(
    "Votre session a pris fin pendant un enregistrement\u00a0: vos dernières modifications n'ont peut-être "
    "pas été enregistrées.");
