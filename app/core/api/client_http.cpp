#include "core/api/client_http.h"

#include "core/api/erreur_http.h"
#include "core/api/surveillance_delais.h"
#include "core/configuration.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/provider_disposed.h"

#include <QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTimer>

#include <boost/json/parse.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

namespace bj = boost::json;

namespace {

Q_LOGGING_CATEGORY(journal, "belvane.http")

constexpr int redirectionsMax = 5;

// Owns one reply for one hop. The handlers connected to it point into the coroutine's frame: they
// are cut before the frame goes. The reply may already be gone with the client's network manager.
class ReponseEnCours {
public:
    explicit ReponseEnCours(QNetworkReply *reponse)
        : m_reponse(reponse)
    { }
    ReponseEnCours(const ReponseEnCours &) = delete;
    ReponseEnCours &operator=(const ReponseEnCours &) = delete;
    ~ReponseEnCours()
    {
        if (m_reponse) {
            QObject::disconnect(m_reponse, nullptr, nullptr, nullptr);
            m_reponse->deleteLater();
        }
    }
    QNetworkReply *get() const { return m_reponse; }

private:
    QPointer<QNetworkReply> m_reponse;
};

int portEffectif(const QUrl &adresse)
{
    const QString schema = adresse.scheme().toLower();
    return adresse.port(schema == QLatin1String("https") ? 443 : schema == QLatin1String("http") ? 80 : -1);
}

bool memeOrigine(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portEffectif(a) == portEffectif(b);
}

bool succes(int statut)
{
    return statut >= 200 && statut <= 299;
}

bool redirection(int statut)
{
    return statut == 301 || statut == 302 || statut == 303 || statut == 307 || statut == 308;
}

// Errors below the content range mean the exchange itself failed, even when headers came first.
bool sansReponse(QNetworkReply::NetworkError erreur)
{
    return erreur != QNetworkReply::NoError && erreur < QNetworkReply::ContentAccessDenied;
}

bj::value decoder(const QByteArray &brut)
{
    if (brut.trimmed().isEmpty())
        return nullptr;
    boost::system::error_code ec;
    bj::value valeur
        = bj::parse(toolkit::json::view(brut), ec, toolkit::json::answerStorage(size_t(brut.size())));
    if (!ec && (valeur.is_object() || valeur.is_array()))
        return valeur;
    return bj::string(toolkit::json::view(brut));
}

// The body of a write, handed to Qt once. Qt sends a request again, from the start of its body,
// when a kept-alive connection closes before any answer; a write the server may already have acted
// on must not arrive twice, so this body refuses to be read again and Qt fails the request instead.
// A write without a body gets an empty one, for the same refusal.
class CorpsUnique : public QIODevice {
public:
    CorpsUnique(QByteArray octets, QObject *parent)
        : QIODevice(parent)
        , m_octets(std::move(octets))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_octets.size(); }
    bool seek(qint64 position) override { return position == pos() && QIODevice::seek(position); }
    bool reset() override { return false; }

protected:
    qint64 readData(char *donnees, qint64 taille) override
    {
        const qint64 n = std::clamp<qint64>(qint64(m_octets.size()) - pos(), 0, taille);
        if (n > 0)
            std::memcpy(donnees, m_octets.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_octets;
};

bool sansRisqueDeRepetition(const QByteArray &methode)
{
    return methode == "GET" || methode == "HEAD" || methode == "OPTIONS";
}

QString encoder(const QString &texte)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(texte));
}

} // namespace

ClientHttp::ClientHttp(
    QUrl urlBase, SourceJeton sourceJeton, SurExpiration surExpiration, DelaisHttp delais, QObject *parent)
    : QObject(parent)
    , m_urlBase(std::move(urlBase))
    , m_sourceJeton(std::move(sourceJeton))
    , m_surExpiration(std::move(surExpiration))
    , m_delais(delais)
    , m_reseau(new QNetworkAccessManager(this))
{
    m_reseau->setAutoDeleteReplies(false);
}

ClientHttp::ClientHttp(std::shared_ptr<ClientHttp> base)
    : m_urlBase(base->m_urlBase)
    , m_sourceJeton(base->m_sourceJeton)
    , m_surExpiration(base->m_surExpiration)
    , m_delais(base->m_delais)
    , m_reseau(new QNetworkAccessManager(this))
    , m_base(std::move(base))
{
    m_reseau->setAutoDeleteReplies(false);
}

ClientHttp::~ClientHttp() = default;

std::shared_ptr<ClientHttp> ClientHttp::pourSession(std::shared_ptr<ClientHttp> base)
{
    return std::shared_ptr<ClientHttp>(new ClientHttp(std::move(base)));
}

void ClientHttp::fermer()
{
    if (m_ferme)
        return;
    m_ferme = true;
    m_termine = true;
    // An aborted reply frees its connection at once, and one still queued for a connection leaves
    // the queue. Each reply reports its end now; its awaiting request resumes on a later turn.
    // Newest first: the ones still queued go before a connection is freed, which the network
    // layer may hand to the next in its queue at once.
    const QList<QNetworkReply *> enCours = std::exchange(m_enCours, {});
    for (auto reponse = enCours.crbegin(); reponse != enCours.crend(); ++reponse)
        (*reponse)->abort();
    // The kept-alive connections of the session go with it.
    m_reseau->clearConnectionCache();
    // The requests waiting for a place learn it on a later turn.
    signalerChangement();
}

void ClientHttp::signalerChangement()
{
    if (m_reveilPrevu || m_attentes.empty())
        return;
    m_reveilPrevu = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_reveilPrevu = false;
            // A request that ends may let the last owner of a session's client go.
            const std::shared_ptr<ClientHttp> garde = weak_from_this().lock();
            for (const std::coroutine_handle<> attente : std::exchange(m_attentes, {}))
                attente.resume();
        },
        Qt::QueuedConnection);
}

QCoro::Task<bool> ClientHttp::terminer(std::chrono::milliseconds delai)
{
    const std::shared_ptr<ClientHttp> garde = weak_from_this().lock();
    if (m_ferme)
        co_return m_ecritures == 0;
    if (!m_termine) {
        m_termine = true;
        m_ecrituresManquees = 0;
        // The reads go now, newest first as at closing; the writes stay in the list.
        const QList<QNetworkReply *> enCours = m_enCours;
        for (auto reponse = enCours.crbegin(); reponse != enCours.crend(); ++reponse) {
            if (!m_ecrituresEnvoyees.contains(*reponse)) {
                m_enCours.removeOne(*reponse);
                (*reponse)->abort();
            }
        }
        signalerChangement();
    }
    // The first end sets the limit; one asked again meanwhile (a quit during a sign-out) waits for
    // no longer.
    const QDeadlineTimer limite(delai, Qt::PreciseTimer);
    if (!m_limite || limite < *m_limite) {
        m_limite = limite;
        // The limit wakes the wait too.
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(limite.remainingTimeAsDuration()),
            Qt::PreciseTimer, this, [this] { signalerChangement(); });
    }
    while (m_ecritures > 0 && !m_ferme && !m_limite->hasExpired())
        co_await Changement{this};
    const bool abouties = m_ecritures == 0 && m_ecrituresManquees == 0;
    fermer();
    co_return abouties;
}

void ClientHttp::verifierOuvert(bool ecriture) const
{
    if (m_ferme || (m_termine && !ecriture))
        throw toolkit::ProviderDisposed("session ended: nothing was sent");
}

QUrl ClientHttp::adresse(const QString &chemin, const ParametresRequete &parametres) const
{
    QUrl url = m_urlBase;
    url.setPath(m_urlBase.path() + chemin, QUrl::DecodedMode);
    QStringList paires;
    paires.reserve(parametres.size());
    for (const auto &[cle, valeur] : parametres)
        paires.append(encoder(cle) + QLatin1Char('=') + encoder(valeur));
    url.setQuery(paires.isEmpty() ? QString() : paires.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

QCoro::Task<ReponseHttp> ClientHttp::envoyer(RequeteHttp requete)
{
    Echange echange;
    echange.methode = requete.methode;
    echange.adresse = adresse(requete.chemin, requete.parametres);
    if (requete.corps)
        echange.corps = toolkit::json::serialize(*requete.corps);
    echange.delais = m_delais;
    if (requete.delaiReception)
        echange.delais.reception = *requete.delaiReception;
    co_return co_await executer(std::move(echange));
}

QCoro::Task<ReponseHttp> ClientHttp::get(QString chemin, ParametresRequete parametres)
{
    return envoyer(RequeteHttp{"GET", std::move(chemin), std::move(parametres)});
}

QCoro::Task<ReponseHttp> ClientHttp::post(QString chemin, std::optional<bj::value> corps)
{
    return envoyer(RequeteHttp{"POST", std::move(chemin), {}, std::move(corps)});
}

QCoro::Task<ReponseHttp> ClientHttp::put(QString chemin, std::optional<bj::value> corps)
{
    return envoyer(RequeteHttp{"PUT", std::move(chemin), {}, std::move(corps)});
}

QCoro::Task<ReponseHttp> ClientHttp::patch(QString chemin, std::optional<bj::value> corps)
{
    return envoyer(RequeteHttp{"PATCH", std::move(chemin), {}, std::move(corps)});
}

QCoro::Task<ReponseHttp> ClientHttp::supprimer(QString chemin, std::optional<bj::value> corps)
{
    return envoyer(RequeteHttp{"DELETE", std::move(chemin), {}, std::move(corps)});
}

QCoro::Task<void> ClientHttp::telecharger(QUrl adresse, QString destination, Progression progression,
    std::optional<std::chrono::milliseconds> delaiReception)
{
    if (!configuration::adresseSure(adresse))
        throw std::invalid_argument("download address refused: https required");
    QSaveFile fichier(destination);
    if (!fichier.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            "cannot write " + destination.toStdString() + ": " + fichier.errorString().toStdString());

    Echange echange;
    echange.methode = "GET";
    echange.adresse = std::move(adresse);
    echange.delais = m_delais;
    if (delaiReception)
        echange.delais.reception = *delaiReception;
    echange.fichier = &fichier;
    echange.progression = std::move(progression);
    co_await executer(std::move(echange));

    if (!fichier.commit())
        throw std::runtime_error(
            "cannot write " + destination.toStdString() + ": " + fichier.errorString().toStdString());
}

bool ClientHttp::origineApi(const QUrl &adresse) const
{
    return memeOrigine(adresse, m_urlBase);
}

QCoro::Task<ReponseHttp> ClientHttp::executer(Echange echange)
{
    // A session's client may be let go by its repositories while a request of it is on its way.
    const std::shared_ptr<ClientHttp> garde = weak_from_this().lock();
    const bool suivreRedirections = echange.methode == "GET";
    const bool ecriture = !sansRisqueDeRepetition(echange.methode);
    // Once the client has begun to end, nothing new is sent, not even a write.
    verifierOuvert();
    const QPointer<ClientHttp> client(this);
    bool abouti = false;
    if (ecriture)
        ++m_ecritures;
    const auto finEcriture = qScopeGuard([client, ecriture, &abouti] {
        if (!ecriture || !client)
            return;
        --client->m_ecritures;
        if (!abouti && client->m_termine)
            ++client->m_ecrituresManquees;
        client->signalerChangement();
    });
    for (int saut = 0;; ++saut) {
        verifierOuvert(ecriture);
        std::optional<QString> jeton;
        if (m_sourceJeton && origineApi(echange.adresse)) {
            jeton = co_await m_sourceJeton();
            if (jeton && jeton->isEmpty())
                jeton.reset();
            verifierOuvert(ecriture);
        }
        // From the last check to the hand-over to the network layer nothing waits.
        while (m_envois >= envoisSimultanesMax || m_suspensions > 0) {
            co_await Changement{this};
            verifierOuvert(ecriture);
        }

        QNetworkRequest requete(echange.adresse);
        requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // HTTP/1.1 only: the time-outs rely on the reply telling when its request went out.
        requete.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        requete.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        requete.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        requete.setRawHeader("Accept", "application/json");
        if (jeton)
            requete.setRawHeader("Authorization", "Bearer " + jeton->toUtf8());
        if (echange.corps)
            requete.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

        QNetworkReply *envoi = nullptr;
        if (!sansRisqueDeRepetition(echange.methode)) {
            auto *corps = new CorpsUnique(echange.corps.value_or(QByteArray()), nullptr);
            requete.setHeader(QNetworkRequest::ContentLengthHeader, corps->size());
            envoi = m_reseau->sendCustomRequest(requete, echange.methode, corps);
            corps->setParent(envoi);
        } else {
            envoi = echange.corps ? m_reseau->sendCustomRequest(requete, echange.methode, *echange.corps)
                                  : m_reseau->sendCustomRequest(requete, echange.methode);
        }
        const ReponseEnCours reponse(envoi);
        QNetworkReply *r = reponse.get();
        m_enCours.append(r);
        if (ecriture)
            m_ecrituresEnvoyees.insert(r);
        ++m_envois;
        const auto finSuivi = qScopeGuard([client, r] {
            if (!client)
                return;
            client->m_enCours.removeOne(r);
            client->m_ecrituresEnvoyees.remove(r);
            --client->m_envois;
            client->signalerChangement();
        });
        const auto *surveillance = new SurveillanceDelais(r, echange.delais);

        // An error met inside a handler is kept for the caller: nothing may leave a handler.
        std::exception_ptr echecFichier;
        if (echange.fichier) {
            const auto statutSucces
                = [r] { return succes(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()); };
            // The body of a success goes to the file as it comes; an error's body stays in the reply.
            connect(r, &QNetworkReply::readyRead, r, [r, statutSucces, &echecFichier, &echange] {
                if (echecFichier || !statutSucces())
                    return;
                if (echange.fichier->write(r->readAll()) < 0) {
                    echecFichier = std::make_exception_ptr(std::runtime_error(
                        "cannot write the downloaded file: " + echange.fichier->errorString().toStdString()));
                    r->abort();
                }
            });
            if (echange.progression) {
                connect(r, &QNetworkReply::downloadProgress, r,
                    [r, statutSucces, &echecFichier, &echange](qint64 recus, qint64 annonces) {
                        if (echecFichier || !statutSucces())
                            return;
                        // Qt's last notice reports the bytes received as the total when the
                        // server announced no length: keep saying "unknown" then.
                        if (!r->header(QNetworkRequest::ContentLengthHeader).isValid())
                            annonces = -1;
                        try {
                            echange.progression(recus, annonces);
                        } catch (...) {
                            echecFichier = std::current_exception();
                            r->abort();
                        }
                    });
            }
        }

        co_await qCoro(r).waitForFinished();

        if (!client || !reponse.get())
            throw ErreurHttp::sansReponse(ErreurHttp::Cause::injoignable, QStringLiteral("client destroyed"));
        if (m_ferme || (m_termine && !ecriture))
            throw toolkit::ProviderDisposed("session ended: the request was dropped");
        // A refused token may end the session: until that is settled nothing else leaves, not
        // even a request that was only waiting for this answer's connection or place.
        const bool refusJeton
            = jeton && r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401;
        if (refusJeton)
            ++m_suspensions;
        const auto finSuspension = qScopeGuard([client, refusJeton] {
            if (!refusJeton || !client)
                return;
            --client->m_suspensions;
            client->signalerChangement();
        });
        if (echecFichier)
            std::rethrow_exception(echecFichier);
        if (const auto delai = surveillance->expiration())
            throw ErreurHttp::sansReponse(*delai);
        const QVariant statutBrut = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statutBrut.isValid() || sansReponse(r->error())) {
            qCDebug(journal) << "no answer:" << r->error();
            throw ErreurHttp::sansReponse(
                ErreurHttp::Cause::injoignable, QStringLiteral("network error %1").arg(int(r->error())));
        }

        const int statut = statutBrut.toInt();
        if (suivreRedirections && redirection(statut) && saut < redirectionsMax) {
            const QUrl location = r->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            const QUrl cible = echange.adresse.resolved(location);
            const bool retrait = echange.adresse.scheme() == QLatin1String("https")
                && cible.scheme() != QLatin1String("https");
            if (!location.isEmpty() && cible.isValid() && !retrait && configuration::adresseSure(cible)) {
                echange.adresse = cible;
                continue;
            }
        }

        const bool versFichier = echange.fichier && succes(statut);
        // The body is built in place: assigning it would copy the answer out of its own store.
        ReponseHttp resultat{
            statut, versFichier ? bj::value() : decoder(r->readAll()), origineApi(echange.adresse)};
        if (versFichier && echange.fichier->write(r->readAll()) < 0)
            throw std::runtime_error(
                "cannot write the downloaded file: " + echange.fichier->errorString().toStdString());
        if (succes(statut)) {
            abouti = true;
            co_return resultat;
        }

        ErreurHttp erreur(std::move(resultat));
        if (statut == 401 && jeton)
            co_await expirerSiJetonCourant(*jeton);
        throw erreur;
    }
}

QCoro::Task<void> ClientHttp::expirerSiJetonCourant(QString jetonEnvoye)
{
    // A token replaced meanwhile (a new sign-in) must not be ended by an old request's 401.
    const std::optional<QString> courant = co_await m_sourceJeton();
    if (!courant || *courant != jetonEnvoye || !m_surExpiration)
        co_return;
    try {
        co_await m_surExpiration();
    } catch (const std::exception &e) {
        // The caller still gets its 401; the session reports its own failures.
        qCWarning(journal) << "session expiry failed:" << e.what();
    }
}
