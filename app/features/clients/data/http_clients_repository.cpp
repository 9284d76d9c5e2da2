/*
 * Maps each repository operation to one HTTP request under /clients and reads the answer as a
 * client, a page of clients or nothing. No function here is itself a coroutine: each builds its
 * path, parameters and body at once, then returns the task made by the shared helpers.
 */
#include "features/clients/data/http_clients_repository.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminClient(int id)
{
    return QStringLiteral("/clients/%1").arg(id);
}

} // namespace

QCoro::Task<Client> HttpClientsRepository::obtenir(int id)
{
    return lireObjet<Client>(_get(cheminClient(id)));
}

QCoro::Task<PageClients> HttpClientsRepository::lister(QString recherche, int page)
{
    ParametresRequete parametres;
    // Sent as typed: the back end decides what surrounding spaces mean.
    if (!recherche.isEmpty())
        parametres.append({QStringLiteral("recherche"), recherche});
    // The page number is sent even when it is 1, whereas an empty search leaves its parameter out.
    parametres.append({QStringLiteral("page"), QString::number(page)});
    return lirePage<Client>(_get(QStringLiteral("/clients"), std::move(parametres)));
}

QCoro::Task<Client> HttpClientsRepository::creer(DonneesClient donnees)
{
    return lireObjet<Client>(_post(QStringLiteral("/clients"), donnees.toJson()));
}

QCoro::Task<Client> HttpClientsRepository::modifier(int id, DonneesClient donnees)
{
    return lireObjet<Client>(_put(cheminClient(id), donnees.toJson()));
}

QCoro::Task<> HttpClientsRepository::modifierRemarques(int id, std::optional<QString> remarques)
{
    // The body holds this single key, so the request carries no other field of the client.
    return sansResultat(_patch(cheminClient(id), bj::object{{"remarques", tj::textOrNull(remarques)}}));
}

QCoro::Task<> HttpClientsRepository::supprimer(int id)
{
    return sansResultat(_delete(cheminClient(id)));
}
