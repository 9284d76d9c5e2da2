/*
 * Serves appointments, payments, the team and free slots over HTTP, one request per method. Paths
 * and bodies are built from the arguments first, then the helpers of RepositoryHttp send them and
 * decode a list or a single object. A failure is not caught here, so it reaches whoever awaits the
 * task.
 */
#include "features/rendez_vous/data/http_rendez_vous_repository.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminRendezVous(int id)
{
    return QStringLiteral("/rendez-vous/%1").arg(id);
}

} // namespace

QCoro::Task<std::vector<RendezVous>> HttpRendezVousRepository::lister(QDate du, QDate au)
{
    ParametresRequete parametres{
        {QStringLiteral("du"), tj::isoDay(du)}, {QStringLiteral("au"), tj::isoDay(au)}};
    return lireListe<RendezVous>(_get(QStringLiteral("/rendez-vous"), std::move(parametres)));
}

QCoro::Task<RendezVous> HttpRendezVousRepository::obtenir(int id)
{
    return lireObjet<RendezVous>(_get(cheminRendezVous(id)));
}

QCoro::Task<RendezVous> HttpRendezVousRepository::creer(NouveauRendezVous rendezVous)
{
    return lireObjet<RendezVous>(_post(QStringLiteral("/rendez-vous"), rendezVous.toJson()));
}

QCoro::Task<RendezVous> HttpRendezVousRepository::modifier(int id, ChangementsRendezVous changements)
{
    return lireObjet<RendezVous>(_patch(cheminRendezVous(id), changements.toJson()));
}

QCoro::Task<RendezVous> HttpRendezVousRepository::encaisser(
    int id, ModePaiement mode, std::optional<qint64> montant)
{
    // The key for the amount is added only when the caller gave one. The test is on presence, not
    // on value, so an amount of 0 is still sent as 0.
    bj::object corps{{"mode_paiement", tj::text(mode_paiement::api(mode))}};
    if (montant)
        corps["montant"] = *montant;
    return lireObjet<RendezVous>(
        _post(cheminRendezVous(id) + QStringLiteral("/encaisser"), std::move(corps)));
}

QCoro::Task<std::vector<MembreEquipe>> HttpRendezVousRepository::equipe()
{
    return lireListe<MembreEquipe>(_get(QStringLiteral("/equipe")));
}

QCoro::Task<CreneauxCalcom> HttpRendezVousRepository::creneaux(
    QDate jour, int prestationId, std::optional<int> rendezVousId)
{
    ParametresRequete parametres{
        {QStringLiteral("prestation_id"), QString::number(prestationId)},
        {QStringLiteral("date"), tj::isoDay(jour)},
    };
    // A new appointment leaves this key out rather than sending 0. Service 4 while editing
    // appointment 12 asks with prestation_id=4 and rendez_vous_id=12.
    if (rendezVousId)
        parametres.append({QStringLiteral("rendez_vous_id"), QString::number(*rendezVousId)});
    return lireObjet<CreneauxCalcom>(_get(QStringLiteral("/rendez-vous/creneaux"), std::move(parametres)));
}
