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

// What ends a session while its writes are given their time: a sign-out, or the application's quit.
enum class FinSession { deconnexion, fermeture };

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
    // user asked for are given up to attenteEcrituresProvider's time to get their answers, from the
    // moment of the call, while finSessionEnCoursProvider says so. Then the sign-out goes with the
    // token and the session ends locally at once; the task ends with the server's answer, whose
    // failure changes nothing. When one of those writes got no success answer, `avertir` is awaited
    // before the session ends locally: the user learns it while the session's screens are still
    // there.
    QCoro::Task<> deconnexion(std::function<QCoro::Task<>()> avertir = {});
    // Prepares the application's quit the same way: the reads end, the writes get the same bounded
    // time while finSessionEnCoursProvider says so, and `avertir` is awaited when one of them got
    // no success answer. The user stays signed in (the token stays stored for the next start);
    // nothing more of the session is sent.
    QCoro::Task<> quitter(std::function<QCoro::Task<>()> avertir = {});
    // Ends the session locally, as when the server refused its token: the token leaves memory and
    // the user is signed out at once; when a write of the session was still under way, the sign-in
    // page is told (avisFinSessionProvider). The task ends once the store has erased the token (or
    // failed to).
    QCoro::Task<> expirer();

    static constexpr std::chrono::seconds attenteEcritures{10};

private:
    QCoro::Task<std::optional<Utilisateur>> charger();
    // Ends the session's client sparing its writes (none when nobody is signed in); true when
    // every one of them got a success answer.
    QCoro::Task<bool> laisserAboutirEcritures(FinSession motif);
    QCoro::Task<> avertirSiConnecte(bool ecrituresAbouties, const std::function<QCoro::Task<>()> &avertir);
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

// How long the end of a session waits for its writes (SessionControleur::attenteEcritures; tests
// make it short).
extern const toolkit::Provider<std::chrono::milliseconds> attenteEcrituresProvider;

// What is waiting for the writes of the session, if anything: a sign-out or the quit.
class FinSessionEnCours : public toolkit::Notifier<std::optional<FinSession>> {
public:
    std::optional<FinSession> build(toolkit::Ref &) override { return std::nullopt; }
    void poser(std::optional<FinSession> enCours) { setState(enCours); }
};
extern const toolkit::NotifierProvider<FinSessionEnCours> finSessionEnCoursProvider;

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
