#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

// `data` read as a list of records, each element an object, in the list's order.
template <class R, class F> QList<R> listeData(const ReponseHttp &reponse, F lire)
{
    const bj::array &liste = enveloppe::dataListe(reponse);
    QList<R> resultat;
    resultat.reserve(qsizetype(liste.size()));
    for (const bj::value &element : liste)
        resultat.append(lire(tj::objectRef(element, "data element")));
    return resultat;
}

QString cheminRendezVous(int id)
{
    return QStringLiteral("/rendez-vous/%1").arg(id);
}

} // namespace

HttpRendezVousRepository::HttpRendezVousRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpRendezVousRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<QList<RendezVous>> HttpRendezVousRepository::lister(QDate du, QDate au)
{
    const QString chemin = QStringLiteral("/rendez-vous");
    const ParametresRequete parametres{
        {QStringLiteral("du"), tj::isoDay(du)}, {QStringLiteral("au"), tj::isoDay(au)}};
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, parametres));
    co_return listeData<RendezVous>(reponse, &RendezVous::fromJson);
}

QCoro::Task<RendezVous> HttpRendezVousRepository::obtenir(int id)
{
    const QString chemin = cheminRendezVous(id);
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return RendezVous::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<RendezVous> HttpRendezVousRepository::creer(NouveauRendezVous rendezVous)
{
    const QString chemin = QStringLiteral("/rendez-vous");
    bj::value corps = rendezVous.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return RendezVous::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<RendezVous> HttpRendezVousRepository::modifier(int id, ChangementsRendezVous changements)
{
    const QString chemin = cheminRendezVous(id);
    bj::value corps = changements.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->patch(chemin, std::move(corps)));
    co_return RendezVous::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<RendezVous> HttpRendezVousRepository::encaisser(
    int id, ModePaiement mode, std::optional<qint64> montant)
{
    const QString chemin = cheminRendezVous(id) + QStringLiteral("/encaisser");
    bj::object objet;
    objet["mode_paiement"] = tj::text(mode_paiement::valeurApi(mode));
    if (montant)
        objet["montant"] = *montant;
    bj::value corps = std::move(objet);
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return RendezVous::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<QList<MembreEquipe>> HttpRendezVousRepository::equipe()
{
    const QString chemin = QStringLiteral("/equipe");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return listeData<MembreEquipe>(reponse, &MembreEquipe::fromJson);
}

QCoro::Task<CreneauxCalcom> HttpRendezVousRepository::creneaux(
    QDate jour, int prestationId, std::optional<int> rendezVousId)
{
    const QString chemin = QStringLiteral("/rendez-vous/creneaux");
    ParametresRequete parametres{
        {QStringLiteral("prestation_id"), QString::number(prestationId)},
        {QStringLiteral("date"), tj::isoDay(jour)},
    };
    if (rendezVousId)
        parametres.append({QStringLiteral("rendez_vous_id"), QString::number(*rendezVousId)});
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, parametres));
    co_return CreneauxCalcom::fromJson(enveloppe::dataObjet(reponse));
}

const toolkit::Provider<std::shared_ptr<RendezVousRepository>> rendezVousRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<RendezVousRepository> {
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpRendezVousRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncFamily<QList<RendezVous>, Periode> agendaProvider(
    [](toolkit::Ref &ref, Periode periode) -> QCoro::Task<QList<RendezVous>> {
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->lister(periode.du, periode.au);
    });

const toolkit::AsyncFamily<RendezVous, int> rendezVousProvider(
    [](toolkit::Ref &ref, int id) -> QCoro::Task<RendezVous> {
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->obtenir(id);
    });

const toolkit::AsyncProvider<QList<MembreEquipe>> equipeProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<QList<MembreEquipe>> {
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->equipe();
    });

const toolkit::AsyncFamily<CreneauxCalcom, CleCreneaux> creneauxProvider(
    [](toolkit::Ref &ref, CleCreneaux cle) -> QCoro::Task<CreneauxCalcom> {
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->creneaux(cle.jour, cle.prestationId, cle.rendezVousId);
    });
