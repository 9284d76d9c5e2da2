/*
 * Turns each repository call into one HTTP request and hands the reply to a shared reader: a list,
 * an object or no result. The methods are not coroutines; they pass on the task the reader
 * returns.
 */
#include "features/catalogue/data/http_formules_repository.h"

#include "core/api/corps_requete.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminFormule(int id)
{
    return QStringLiteral("/formules/%1").arg(id);
}

} // namespace

QCoro::Task<std::vector<Formule>> HttpFormulesRepository::lister(bool actives)
{
    ParametresRequete parametres;
    // Without the flag no parameter is sent at all, rather than a value of 0.
    if (actives)
        parametres.append({QStringLiteral("actives"), QStringLiteral("1")});
    return lireListe<Formule>(_get(QStringLiteral("/formules"), std::move(parametres)));
}

QCoro::Task<Formule> HttpFormulesRepository::creer(DonneesFormule donnees)
{
    return lireObjet<Formule>(_post(QStringLiteral("/formules"), donnees.toJson()));
}

QCoro::Task<Formule> HttpFormulesRepository::modifier(int id, DonneesFormule donnees)
{
    return lireObjet<Formule>(_put(cheminFormule(id), donnees.toJson()));
}

QCoro::Task<> HttpFormulesRepository::supprimer(int id)
{
    return sansResultat(_delete(cheminFormule(id)));
}

QCoro::Task<> HttpFormulesRepository::ordonner(std::vector<int> ids)
{
    return sansResultat(_put(QStringLiteral("/formules/ordre"), corpsIds(ids)));
}

QCoro::Task<> HttpFormulesRepository::vendre(
    int clientId, int formuleId, ModePaiement mode, std::optional<qint64> prixPaye)
{
    // The sale is posted under the client, with the package id in the body.
    bj::object corps{{"formule_id", formuleId}, {"mode_paiement", tj::text(mode_paiement::api(mode))}};
    // The test is on presence, not value: a price of 0 is sent as 0, while no price leaves the key
    // out.
    if (prixPaye)
        corps["prix_paye"] = *prixPaye;
    return sansResultat(_post(QStringLiteral("/clients/%1/forfaits").arg(clientId), std::move(corps)));
}
