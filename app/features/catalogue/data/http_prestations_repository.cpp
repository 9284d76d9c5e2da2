/*
 * Maps each operation on services to one HTTP request and gives the reply to the reader that fits
 * the result: list, object or nothing.
 */
#include "features/catalogue/data/http_prestations_repository.h"

#include "core/api/corps_requete.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

// Changing, deleting and colouring a service share this path and differ by HTTP verb.
QString cheminPrestation(int id)
{
    return QStringLiteral("/prestations/%1").arg(id);
}

} // namespace

QCoro::Task<std::vector<Prestation>> HttpPrestationsRepository::lister()
{
    return lireListe<Prestation>(_get(QStringLiteral("/prestations")));
}

QCoro::Task<Prestation> HttpPrestationsRepository::creer(DonneesPrestation donnees)
{
    return lireObjet<Prestation>(_post(QStringLiteral("/prestations"), donnees.toJson()));
}

QCoro::Task<Prestation> HttpPrestationsRepository::modifier(int id, DonneesPrestation donnees)
{
    return lireObjet<Prestation>(_put(cheminPrestation(id), donnees.toJson()));
}

QCoro::Task<> HttpPrestationsRepository::supprimer(int id)
{
    return sansResultat(_delete(cheminPrestation(id)));
}

QCoro::Task<> HttpPrestationsRepository::ordonner(std::vector<int> ids)
{
    return sansResultat(_put(QStringLiteral("/prestations/ordre"), corpsIds(ids)));
}

QCoro::Task<Prestation> HttpPrestationsRepository::choisirCouleur(
    int id, std::optional<CouleurAgenda> couleur)
{
    // A PATCH whose body is made from the colour alone, so the caller need not supply the other
    // fields that modifier() sends by PUT.
    return lireObjet<Prestation>(_patch(cheminPrestation(id), corpsCouleurAgenda(couleur)));
}
