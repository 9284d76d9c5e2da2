/*
 * Reaches the back end's package catalogue over HTTP. Each method builds a path, adds parameters
 * or a JSON body where it needs them, and awaits the request through _appel; those with a result
 * then parse it from the answer's envelope. The two providers at the end form a chain: one builds
 * the repository, the other loads the list from it, so a rebuilt repository leads to a new load.
 */
#include "features/formules/data/formules_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminFormule(int id)
{
    return QStringLiteral("/formules/%1").arg(id);
}

} // namespace

HttpFormulesRepository::HttpFormulesRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

// Every request of this class passes through here, so appelApi wraps the pending task itself and
// not just its finished answer.
template <class T> QCoro::Task<T> HttpFormulesRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<std::vector<Formule>> HttpFormulesRepository::lister(bool actives)
{
    const QString chemin = QStringLiteral("/formules");
    ParametresRequete parametres;
    // lister(true) passes the pair actives=1, while lister(false) passes no parameter at all
    // rather than actives=0.
    if (actives)
        parametres.append({QStringLiteral("actives"), QStringLiteral("1")});
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, std::move(parametres)));
    co_return enveloppe::lireListeData<Formule>(reponse, &Formule::fromJson);
}

QCoro::Task<Formule> HttpFormulesRepository::creer(DonneesFormule donnees)
{
    const QString chemin = QStringLiteral("/formules");
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return Formule::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<Formule> HttpFormulesRepository::modifier(int id, DonneesFormule donnees)
{
    const QString chemin = cheminFormule(id);
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->put(chemin, std::move(corps)));
    co_return Formule::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<> HttpFormulesRepository::supprimer(int id)
{
    const QString chemin = cheminFormule(id);
    // The answer's content is ignored; a failure still leaves as an exception from the await.
    co_await _appel(m_http->supprimer(chemin));
}

QCoro::Task<> HttpFormulesRepository::ordonner(std::vector<int> ids)
{
    const QString chemin = QStringLiteral("/formules/ordre");
    bj::array liste;
    // The position in the array carries the order: {3, 1, 2} is sent as {"ids": [3, 1, 2]}, and an
    // empty vector as an empty array.
    for (const int id : ids)
        liste.emplace_back(id);
    bj::object objet;
    objet["ids"] = std::move(liste);
    bj::value corps(std::move(objet));
    co_await _appel(m_http->put(chemin, std::move(corps)));
}

QCoro::Task<> HttpFormulesRepository::vendre(
    int clientId, int formuleId, ModePaiement mode, std::optional<qint64> prixPaye)
{
    const QString chemin = QStringLiteral("/clients/%1/forfaits").arg(clientId);
    bj::object objet;
    objet["formule_id"] = formuleId;
    objet["mode_paiement"] = tj::text(mode_paiement::valeurApi(mode));
    // Tests presence, not value: a price of 0 is sent as 0, and only a missing one leaves the key
    // out.
    if (prixPaye)
        objet["prix_paye"] = *prixPaye;
    bj::value corps(std::move(objet));
    co_await _appel(m_http->post(chemin, std::move(corps)));
}

const toolkit::Provider<std::shared_ptr<FormulesRepository>> formulesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<FormulesRepository> {
        // The value is not used; watching it is what ties the repository to the signed-in user.
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpFormulesRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<std::vector<Formule>> formulesProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Formule>> {
        // The local shared_ptr keeps this repository alive until the await ends, even if the
        // provider is rebuilt meanwhile.
        std::shared_ptr<FormulesRepository> depot = ref.watch(formulesRepositoryProvider);
        co_return co_await depot->lister(false);
    });
