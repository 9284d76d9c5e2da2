#pragma once

#include "core/api/delais_http.h"
#include "core/api/reponse_http.h"
#include "core/api/requete_http.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// The one HTTP client of the application, shared by every repository.
//
// Requests go to the API base URL (paths appended after "/api/v1") with "Accept: application/json"
// and JSON bodies. An answer with a status in 200..299 is returned; any other status throws
// ErreurHttp keeping the answer; no answer (refused, cut, timed out) throws ErreurHttp without one.
// Answers are decoded as JSON when they are an object or a list, and kept as text otherwise.
//
// Before each request to the API's own origin (scheme, host and port) the token source is read and
// its token sent as "Authorization: Bearer ..."; no other origin ever receives it. When a request
// that carried the token gets a 401 and that token is still the stored one, the expiry hook is
// awaited before the caller sees the error. GET requests follow up to five redirects, deciding the
// token anew for each hop; other methods see a redirect as an error status. No retry, no cache, no
// cookies: a write (any method but GET, HEAD and OPTIONS) reaches the server at most once, even when
// Qt would send it again on a fresh connection after a kept-alive one closed. A token source that
// fails makes the request fail with its error.
//
// A signed-in session sends through a client of its own (`pourSession`): the same server, token and
// expiry, over connections of its own, closed when the session ends. Closing ends everything the
// session started at once: a request still waiting for its token, or queued for one of the few
// connections the network layer opens to a host, never leaves, and one under way is cut. The
// connections are free for the sign-out, which the run's client sends on its own connections
// anyway. A session may also end sparing its writes (`terminer`): its reads go at once, while the
// writes the user asked for are given a bounded time to get their answers.
//
// No more requests are handed to the network layer at once than it opens connections to a host:
// the others wait here, so that none leaves on a connection freed by an answer before that answer
// was read. While a 401 that carried the token is being dealt with, nothing else of the client
// leaves: once it has ended the session, nothing of that session leaves at all.
//
// All of it runs on the thread that owns the client. A client owned by a shared_ptr lives until its
// requests have ended; any other must outlive them. The two hooks must stay callable for as long as
// the client lives.
class ClientHttp : public QObject, public std::enable_shared_from_this<ClientHttp> {
    Q_OBJECT
public:
    // The stored token, if any (empty counts as none).
    using SourceJeton = std::function<QCoro::Task<std::optional<QString>>()>;
    // Ends the session; awaited before a 401 reaches its caller.
    using SurExpiration = std::function<QCoro::Task<void>()>;
    // Bytes received so far and the total the server announced (-1 when it announced none).
    using Progression = std::function<void(qint64 recus, qint64 annonces)>;

    explicit ClientHttp(QUrl urlBase, SourceJeton sourceJeton = {}, SurExpiration surExpiration = {},
        DelaisHttp delais = {}, QObject *parent = nullptr);
    ~ClientHttp() override;

    // A client for one session with `base`'s server, token and hooks (it keeps `base` alive), over
    // connections of its own.
    static std::shared_ptr<ClientHttp> pourSession(std::shared_ptr<ClientHttp> base);
    // Ends the client: each of its requests still under way is aborted, and each new one is not
    // sent; all of them fail with toolkit::ProviderDisposed, on a later turn of the event loop. An
    // answer that arrived but was not handed to its caller yet is dropped too.
    void fermer();
    bool ferme() const { return m_ferme; }
    // Ends the client sparing its writes: each read under way or waiting is aborted and each new
    // request is not sent (they fail with toolkit::ProviderDisposed, as after fermer()), while the
    // writes (any method but GET, HEAD and OPTIONS) already asked for go on, for up to `delai`;
    // whatever is left then is ended by fermer(). The limit runs from the first call: a later one
    // waits no longer than it. Completes with true when every one of those writes got a success
    // answer.
    QCoro::Task<bool> terminer(std::chrono::milliseconds delai);
    // The writes asked for whose answer has not been handed to their caller yet.
    int ecrituresEnCours() const { return m_ecritures; }

    // Requests handed to the network layer at once, at most: the connections it opens to a host.
    static constexpr int envoisSimultanesMax = 6;

    const QUrl &urlBase() const { return m_urlBase; }
    const DelaisHttp &delais() const { return m_delais; }
    // The absolute address of a request path with its query.
    QUrl adresse(const QString &chemin, const ParametresRequete &parametres = {}) const;

    QCoro::Task<ReponseHttp> envoyer(RequeteHttp requete);

    QCoro::Task<ReponseHttp> get(QString chemin, ParametresRequete parametres = {});
    QCoro::Task<ReponseHttp> post(QString chemin, std::optional<boost::json::value> corps = std::nullopt);
    QCoro::Task<ReponseHttp> put(QString chemin, std::optional<boost::json::value> corps = std::nullopt);
    QCoro::Task<ReponseHttp> patch(QString chemin, std::optional<boost::json::value> corps = std::nullopt);
    QCoro::Task<ReponseHttp> supprimer(
        QString chemin, std::optional<boost::json::value> corps = std::nullopt);

    // Downloads an absolute address (https, or http to loopback when the build allows it; anything
    // else throws std::invalid_argument) into the file at `destination`, which is replaced only once
    // the whole answer has arrived. A status outside 200..299 throws ErreurHttp like any request; a
    // file that cannot be written throws std::runtime_error.
    QCoro::Task<void> telecharger(QUrl adresse, QString destination, Progression progression = {},
        std::optional<std::chrono::milliseconds> delaiReception = std::nullopt);

private:
    // Suspends the calling request until something it may be waiting for changed: a place to send
    // became free, a write ended, the client ended or a refused token was dealt with.
    struct Changement {
        ClientHttp *client;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> attente) { client->m_attentes.push_back(attente); }
        void await_resume() const noexcept { }
    };
    // Resumes every waiting request on a later turn of the event loop; each one checks again.
    void signalerChangement();

    struct Echange {
        QByteArray methode;
        QUrl adresse;
        std::optional<QByteArray> corps;
        DelaisHttp delais;
        QSaveFile *fichier = nullptr;
        Progression progression;
    };

    ClientHttp(std::shared_ptr<ClientHttp> base);

    QCoro::Task<ReponseHttp> executer(Echange echange);
    // Throws ProviderDisposed once the client is closed, or is ending and `ecriture` is false.
    void verifierOuvert(bool ecriture = false) const;
    QCoro::Task<void> expirerSiJetonCourant(QString jetonEnvoye);
    bool origineApi(const QUrl &adresse) const;

    QUrl m_urlBase;
    SourceJeton m_sourceJeton;
    SurExpiration m_surExpiration;
    DelaisHttp m_delais;
    QNetworkAccessManager *m_reseau;
    std::shared_ptr<ClientHttp> m_base; // keeps the hooks' owner alive for a session's client
    // The replies not finished yet, in the order they were handed to the network layer: aborted
    // when the client closes.
    QList<QNetworkReply *> m_enCours;
    // Those of m_enCours that carry a write.
    QSet<QNetworkReply *> m_ecrituresEnvoyees;
    // Replies handed to the network layer and not finished yet (m_enCours is emptied at closing).
    int m_envois = 0;
    // 401s with the token being dealt with: nothing is sent meanwhile.
    int m_suspensions = 0;
    int m_ecritures = 0;
    // Writes that ended without a success answer since the client began to end.
    int m_ecrituresManquees = 0;
    // When the writes of an ending client stop being waited for.
    std::optional<QDeadlineTimer> m_limite;
    bool m_termine = false;
    bool m_ferme = false;
    // The requests (and the end of the client) waiting for a change.
    std::vector<std::coroutine_handle<>> m_attentes;
    bool m_reveilPrevu = false;
};
