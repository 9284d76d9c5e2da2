/*
 * Reads and writes the services over HTTP and provides both the repository and the loaded list.
 * Each method builds its path and body as locals, passes the client's request through _appel and
 * awaits it; those that return data then decode the envelope into Prestation objects. The locals
 * live in the coroutine's frame, so they remain valid during the wait.
 */
#include "features/prestations/data/prestations_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminPrestation(int id)
{
    return QStringLiteral("/prestations/%1").arg(id);
}

} // namespace

HttpPrestationsRepository::HttpPrestationsRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

// The task is moved on because a QCoro task cannot be copied. The template's body sits in this
// source file, where the calls below instantiate it; a use from another source file would need an
// explicit instantiation.
template <class T> QCoro::Task<T> HttpPrestationsRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<std::vector<Prestation>> HttpPrestationsRepository::lister()
{
    const QString chemin = QStringLiteral("/prestations");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return enveloppe::lireListeData<Prestation>(reponse, &Prestation::fromJson);
}

QCoro::Task<Prestation> HttpPrestationsRepository::creer(DonneesPrestation donnees)
{
    const QString chemin = QStringLiteral("/prestations");
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return Prestation::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<Prestation> HttpPrestationsRepository::modifier(int id, DonneesPrestation donnees)
{
    const QString chemin = cheminPrestation(id);
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->put(chemin, std::move(corps)));
    co_return Prestation::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<> HttpPrestationsRepository::supprimer(int id)
{
    const QString chemin = cheminPrestation(id);
    co_await _appel(m_http->supprimer(chemin));
}

// The array keeps the order of the argument, which is the whole message: 3, 1, 2 is sent as
// {"ids": [3, 1, 2]}. An empty vector sends an empty array.
QCoro::Task<> HttpPrestationsRepository::ordonner(std::vector<int> ids)
{
    const QString chemin = QStringLiteral("/prestations/ordre");
    bj::object objet;
    bj::array liste;
    for (const int id : ids)
        liste.emplace_back(id);
    objet["ids"] = std::move(liste);
    bj::value corps(std::move(objet));
    co_await _appel(m_http->put(chemin, std::move(corps)));
}

QCoro::Task<Prestation> HttpPrestationsRepository::choisirCouleur(
    int id, std::optional<CouleurAgenda> couleur)
{
    const QString chemin = cheminPrestation(id);
    bj::object objet;
    // No colour is sent as an explicit null and not by leaving the key out, so the body still
    // names the field to change.
    objet["couleur_agenda"] = couleur ? tj::text(couleur_agenda::nomApi(*couleur)) : bj::value(nullptr);
    bj::value corps(std::move(objet));
    const ReponseHttp reponse = co_await _appel(m_http->patch(chemin, std::move(corps)));
    co_return Prestation::fromJson(enveloppe::dataObjet(reponse));
}

const toolkit::Provider<std::shared_ptr<PrestationsRepository>> prestationsRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<PrestationsRepository> {
        // The value is dropped on purpose: watching the user's id makes a change of user rebuild
        // the repository, and the list below, which watches it, with it.
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpPrestationsRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<std::vector<Prestation>> prestationsProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Prestation>> {
        // Held in a local so that the repository survives until the list has been read.
        std::shared_ptr<PrestationsRepository> depot = ref.watch(prestationsRepositoryProvider);
        co_return co_await depot->lister();
    });
