#include "features/auth/data/session_controleur.h"

#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "core/stockage/jeton_stockage.h"
#include "features/auth/data/auth_repository.h"

#include <QCoroTimer>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(journal, "belvane.session")

QCoro::Task<> expirerDepuisClient(std::weak_ptr<SessionControleur> session)
{
    if (auto s = session.lock())
        co_await s->expirer();
}

} // namespace

QCoro::Task<std::optional<Utilisateur>> SessionControleur::build(toolkit::Ref &ref)
{
    std::weak_ptr<SessionControleur> moi = std::static_pointer_cast<SessionControleur>(shared_from_this());
    ref.read(relaisExpirationProvider)->expirer = [moi] { return expirerDepuisClient(moi); };
    co_return co_await charger();
}

QCoro::Task<std::optional<Utilisateur>> SessionControleur::charger()
{
    auto self = shared_from_this();
    std::shared_ptr<JetonStockage> stockage = ref().read(jetonStockageProvider);
    std::shared_ptr<AuthRepository> auth = ref().read(authRepositoryProvider);
    const std::optional<QString> jeton = co_await stockage->lire();
    if (!jeton)
        co_return std::nullopt;
    try {
        co_return co_await auth->moi();
    } catch (const ApiException &erreur) {
        // Only the API itself can refuse the token; a redirect elsewhere that answers 401 cannot.
        if ((erreur.statut() != 401 && erreur.statut() != 403) || !erreur.origineApi())
            throw;
    }
    // A refused token is erased: the user is signed out, which is no error, even when the store
    // cannot erase it (the memory copy is gone already).
    try {
        co_await stockage->effacer();
    } catch (...) { }
    co_return std::nullopt;
}

QCoro::Task<> SessionControleur::reessayer()
{
    auto self = shared_from_this();
    setState(toolkit::AsyncValue<std::optional<Utilisateur>>::loading());
    try {
        std::optional<Utilisateur> utilisateur = co_await charger();
        if (mounted())
            setState(toolkit::AsyncValue<std::optional<Utilisateur>>::data(std::move(utilisateur)));
    } catch (...) {
        if (mounted())
            setState(toolkit::AsyncValue<std::optional<Utilisateur>>::error(std::current_exception()));
    }
}

QCoro::Task<> SessionControleur::connexion(QString email, QString motDePasse)
{
    auto self = shared_from_this();
    std::shared_ptr<AuthRepository> auth = ref().read(authRepositoryProvider);
    ResultatConnexion resultat = co_await auth->connexion(std::move(email), std::move(motDePasse));
    co_await ouvrir(std::move(resultat));
}

QCoro::Task<> SessionControleur::ouvrir(ResultatConnexion resultat)
{
    auto self = shared_from_this();
    co_await ref().read(jetonStockageProvider)->ecrire(resultat.jeton);
    if (mounted())
        setState(toolkit::AsyncValue<std::optional<Utilisateur>>::data(std::move(resultat.utilisateur)));
}

QCoro::Task<bool> SessionControleur::laisserAboutirEcritures(FinSession motif)
{
    auto self = shared_from_this();
    std::shared_ptr<ClientHttp> client = ref().read(httpSessionProvider);
    if (!client)
        co_return true;
    const std::chrono::milliseconds attente = ref().read(attenteEcrituresProvider);
    std::shared_ptr<FinSessionEnCours> enCours;
    if (client->ecrituresEnCours() > 0) {
        enCours = ref().notifier(finSessionEnCoursProvider);
        enCours->poser(motif);
    }
    const bool abouties = co_await client->terminer(attente);
    if (enCours)
        enCours->poser(std::nullopt);
    // The callers of those writes take their answers before the session's screens close.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return abouties;
}

QCoro::Task<> SessionControleur::avertirSiConnecte(
    bool ecrituresAbouties, const std::function<QCoro::Task<>()> &avertir)
{
    // Told while the session's screens are still there; a session the server refused meanwhile
    // has ended already, and its sign-in page says it.
    if (ecrituresAbouties || !avertir || !mounted())
        co_return;
    const toolkit::AsyncValue<std::optional<Utilisateur>> etat = state();
    const auto *valeur = etat.valueOrNull();
    if (!valeur || !*valeur)
        co_return;
    try {
        co_await avertir();
    } catch (...) {
        // Told or not, the session ends.
    }
}

QCoro::Task<> SessionControleur::deconnexion(std::function<QCoro::Task<>()> avertir)
{
    auto self = shared_from_this();
    std::shared_ptr<AuthRepository> auth = ref().read(authRepositoryProvider);
    // Nothing of the session goes out after the sign-out: its reads under way or queued are
    // dropped at once, the live channel's authorisation included. A write the user asked for is
    // their work: it gets its answer first, within a bounded wait that runs from now.
    QCoro::Task<bool> ecritures = laisserAboutirEcritures(FinSession::deconnexion);
    // Meanwhile the token is read once so that it is in memory: the sign-out's request, started
    // below, takes it there as it starts (a task runs up to its first wait), before the session's
    // end erases it.
    try {
        co_await ref().read(jetonStockageProvider)->lire();
    } catch (...) {
        // Without it the sign-out goes without the token; the session still ends.
    }
    const bool ecrituresAbouties = co_await std::move(ecritures);
    if (!mounted())
        co_return;
    // Sent at once on the run's own connections; the session ends locally without waiting for
    // the answer.
    QCoro::Task<> revocation = auth->deconnexion();
    co_await avertirSiConnecte(ecrituresAbouties, avertir);
    if (mounted())
        co_await terminerLocalement();
    try {
        co_await std::move(revocation);
    } catch (const ApiException &) {
        // The user is signed out locally even when the server cannot be told.
    }
}

QCoro::Task<> SessionControleur::quitter(std::function<QCoro::Task<>()> avertir)
{
    auto self = shared_from_this();
    const bool ecrituresAbouties = co_await laisserAboutirEcritures(FinSession::fermeture);
    if (!ecrituresAbouties)
        qCWarning(journal) << "quit: a save got no success answer";
    co_await avertirSiConnecte(ecrituresAbouties, avertir);
}

QCoro::Task<> SessionControleur::expirer()
{
    auto self = shared_from_this();
    // A write still under way when the server refused the session is lost: the sign-in page says so.
    if (auto client = ref().read(httpSessionProvider); client && client->ecrituresEnCours() > 0)
        ref().notifier(avisFinSessionProvider)->poser(avisEcritureInterrompue);
    co_await terminerLocalement();
}

QCoro::Task<> SessionControleur::terminerLocalement()
{
    auto self = shared_from_this();
    // The memory copy of the token goes at once; the screens of the session close in the same
    // turn, before the answers of its dropped requests come back as errors.
    QCoro::Task<> effacement = ref().read(jetonStockageProvider)->effacer();
    if (mounted())
        setState(toolkit::AsyncValue<std::optional<Utilisateur>>::data(std::nullopt));
    try {
        co_await std::move(effacement);
    } catch (...) {
        // The user is signed out already; a store that cannot erase the token changes nothing.
    }
}

std::optional<QString> AvisFinSession::prendre()
{
    std::optional<QString> avis = state();
    if (avis)
        setState(std::nullopt);
    return avis;
}

const toolkit::Provider<std::chrono::milliseconds> attenteEcrituresProvider(
    [](toolkit::Ref &) -> std::chrono::milliseconds { return SessionControleur::attenteEcritures; },
    toolkit::KeepForRun);
const toolkit::NotifierProvider<FinSessionEnCours> finSessionEnCoursProvider(toolkit::KeepForRun);
const toolkit::NotifierProvider<AvisFinSession> avisFinSessionProvider(toolkit::KeepForRun);

const toolkit::AsyncNotifierProvider<SessionControleur> sessionProvider(toolkit::KeepForRun);

const toolkit::Provider<std::optional<int>> utilisateurIdProvider(
    [](toolkit::Ref &ref) -> std::optional<int> {
        return ref.watch(sessionProvider, [](const toolkit::AsyncValue<std::optional<Utilisateur>> &session) {
            const auto *valeur = session.valueOrNull();
            return valeur && *valeur ? std::optional<int>((*valeur)->id) : std::nullopt;
        });
    },
    toolkit::KeepForRun);

const toolkit::Provider<std::shared_ptr<ClientHttp>> httpSessionProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<ClientHttp> {
        if (!ref.watch(utilisateurIdProvider))
            return nullptr;
        // Closed when the user changes or signs out: what the session started never goes out after.
        auto client = ClientHttp::pourSession(ref.watch(httpProvider));
        ref.onDispose([client] { client->fermer(); });
        return client;
    },
    toolkit::KeepForRun);
