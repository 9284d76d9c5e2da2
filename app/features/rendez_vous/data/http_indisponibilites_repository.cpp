/*
 * Turns each repository call into one HTTP request under /indisponibilites and decodes the answer.
 * Creating and changing send the caller's data as JSON and read the answer through fromReponse,
 * since it carries more than the bare record; the other reads go through lireListe or lireObjet.
 * The path and body are built before the method returns its task.
 */
#include "features/rendez_vous/data/http_indisponibilites_repository.h"

namespace tj = toolkit::json;

namespace {

// Id 7 gives /indisponibilites/7, to which synchroniser adds its own suffix.
QString cheminIndisponibilite(int id)
{
    return QStringLiteral("/indisponibilites/%1").arg(id);
}

} // namespace

QCoro::Task<std::vector<Indisponibilite>> HttpIndisponibilitesRepository::lister(QDate du, QDate au)
{
    ParametresRequete parametres{
        {QStringLiteral("du"), tj::isoDay(du)}, {QStringLiteral("au"), tj::isoDay(au)}};
    return lireListe<Indisponibilite>(_get(QStringLiteral("/indisponibilites"), std::move(parametres)));
}

QCoro::Task<IndisponibiliteEnregistree> HttpIndisponibilitesRepository::creer(DonneesIndisponibilite donnees)
{
    return lireCorps<IndisponibiliteEnregistree>(_post(QStringLiteral("/indisponibilites"), donnees.toJson()),
        &IndisponibiliteEnregistree::fromReponse);
}

QCoro::Task<IndisponibiliteEnregistree> HttpIndisponibilitesRepository::modifier(
    int id, DonneesIndisponibilite donnees)
{
    return lireCorps<IndisponibiliteEnregistree>(
        _put(cheminIndisponibilite(id), donnees.toJson()), &IndisponibiliteEnregistree::fromReponse);
}

QCoro::Task<> HttpIndisponibilitesRepository::supprimer(int id)
{
    return sansResultat(_delete(cheminIndisponibilite(id)));
}

QCoro::Task<Indisponibilite> HttpIndisponibilitesRepository::synchroniser(int id)
{
    // Posted without a body, as the path names the record.
    return lireObjet<Indisponibilite>(_post(cheminIndisponibilite(id) + QStringLiteral("/synchroniser")));
}
