/*
 * Reads and changes unavailabilities over HTTP, and starts the synchronisation of a single one.
 * Each method builds its path, sends the request through _appel and, unless it deletes, turns the
 * JSON answer into domain objects. The repository provider supplies the instance, and the family
 * at the end uses it to load the list of a given period.
 */
#include "features/indisponibilites/data/indisponibilites_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

QString cheminIndisponibilite(int id)
{
    return QStringLiteral("/indisponibilites/%1").arg(id);
}

} // namespace

HttpIndisponibilitesRepository::HttpIndisponibilitesRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

// Single passage for the requests of this class, so that appelApi treats their failures alike.
template <class T> QCoro::Task<T> HttpIndisponibilitesRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<QList<Indisponibilite>> HttpIndisponibilitesRepository::lister(QDate du, QDate au)
{
    const QString chemin = QStringLiteral("/indisponibilites");
    const ParametresRequete parametres{
        {QStringLiteral("du"), tj::isoDay(du)}, {QStringLiteral("au"), tj::isoDay(au)}};
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, parametres));
    // The response stays in a local variable for the whole loop, since the list and its elements
    // may refer into it.
    const bj::array &liste = enveloppe::dataListe(reponse);
    QList<Indisponibilite> resultat;
    resultat.reserve(qsizetype(liste.size()));
    // No element is skipped: an exception on one of them ends the call, and no partial list is
    // returned.
    for (const bj::value &element : liste)
        resultat.append(Indisponibilite::fromJson(tj::objectRef(element, "data element")));
    co_return resultat;
}

QCoro::Task<IndisponibiliteEnregistree> HttpIndisponibilitesRepository::creer(DonneesIndisponibilite donnees)
{
    const QString chemin = QStringLiteral("/indisponibilites");
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    // Reads the whole body with corpsObjet, where synchroniser() takes only the data object.
    // Switching to dataObjet would hide from fromReponse whatever stands beside the data.
    co_return IndisponibiliteEnregistree::fromReponse(enveloppe::corpsObjet(reponse));
}

QCoro::Task<IndisponibiliteEnregistree> HttpIndisponibilitesRepository::modifier(
    int id, DonneesIndisponibilite donnees)
{
    const QString chemin = cheminIndisponibilite(id);
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->put(chemin, std::move(corps)));
    co_return IndisponibiliteEnregistree::fromReponse(enveloppe::corpsObjet(reponse));
}

QCoro::Task<> HttpIndisponibilitesRepository::supprimer(int id)
{
    const QString chemin = cheminIndisponibilite(id);
    co_await _appel(m_http->supprimer(chemin));
}

QCoro::Task<Indisponibilite> HttpIndisponibilitesRepository::synchroniser(int id)
{
    const QString chemin = cheminIndisponibilite(id) + QStringLiteral("/synchroniser");
    // Posts without a body, as the path names the target: id 7 gives
    // /indisponibilites/7/synchroniser.
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin));
    co_return Indisponibilite::fromJson(enveloppe::dataObjet(reponse));
}

const toolkit::Provider<std::shared_ptr<IndisponibilitesRepository>> indisponibilitesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<IndisponibilitesRepository> {
        // Watched for its changes only: another signed-in user means a new repository, and through
        // it new lists.
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpIndisponibilitesRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);

// Keyed by period, so two different periods are two separate loads, each with its own du and au.
const toolkit::AsyncFamily<QList<Indisponibilite>, Periode> indisponibilitesProvider(
    [](toolkit::Ref &ref, Periode periode) -> QCoro::Task<QList<Indisponibilite>> {
        // Holding the pointer here keeps the repository alive across the await.
        std::shared_ptr<IndisponibilitesRepository> repository
            = ref.watch(indisponibilitesRepositoryProvider);
        co_return co_await repository->lister(periode.du, periode.au);
    });
