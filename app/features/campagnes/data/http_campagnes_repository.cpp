/*
 * Turns each campaign operation into one HTTP request and its reply into domain objects. The
 * methods are not coroutines: they build the path and body, pass the request to a helper of
 * `RepositoryHttp`, and return the task that `lireObjet`, `lireListe` or `sansResultat` makes of
 * it. Bodies come from the domain types' `toJson`, or are assembled here when they hold only a few
 * options.
 */
#include "features/campagnes/data/http_campagnes_repository.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

// Campaign 12 with "/test" gives "/campagnes/12/test"; without a suffix it is the campaign's own
// path. `suite` brings its leading slash and must be Latin-1.
QString cheminCampagne(int id, const char *suite = "")
{
    return QStringLiteral("/campagnes/%1").arg(id) + QLatin1String(suite);
}

} // namespace

QCoro::Task<std::vector<Campagne>> HttpCampagnesRepository::lister()
{
    return lireListe<Campagne>(_get(QStringLiteral("/campagnes")));
}

QCoro::Task<Campagne> HttpCampagnesRepository::obtenir(int id)
{
    return lireObjet<Campagne>(_get(cheminCampagne(id)));
}

QCoro::Task<Campagne> HttpCampagnesRepository::creer(DonneesCampagne donnees)
{
    return lireObjet<Campagne>(_post(QStringLiteral("/campagnes"), donnees.toJson()));
}

// The body holds the whole editable part, not just what changed: an absent subject or text goes
// out as null.
QCoro::Task<Campagne> HttpCampagnesRepository::modifier(int id, DonneesCampagne donnees)
{
    return lireObjet<Campagne>(_put(cheminCampagne(id), donnees.toJson()));
}

QCoro::Task<> HttpCampagnesRepository::supprimer(int id)
{
    return sansResultat(_delete(cheminCampagne(id)));
}

QCoro::Task<QString> HttpCampagnesRepository::tester(
    int id, std::optional<QString> email, std::optional<QString> telephone)
{
    // An address that is not given leaves its key out rather than sending null; with neither, the
    // body is an empty object.
    bj::object corps;
    if (email)
        corps["email"] = tj::text(*email);
    if (telephone)
        corps["telephone"] = tj::text(*telephone);
    return lireObjet<QString>(
        _post(cheminCampagne(id, "/test"), std::move(corps)), champ<QString>("message"));
}

QCoro::Task<Campagne> HttpCampagnesRepository::envoyer(int id, std::optional<QDateTime> envoyerLe)
{
    // Without a date the body stays an empty object, which asks for sending at once. A date is
    // written in UTC, so the caller's time zone does not matter.
    bj::object corps;
    if (envoyerLe)
        corps["envoyer_le"] = tj::text(tj::isoUtc(*envoyerLe));
    return lireObjet<Campagne>(_post(cheminCampagne(id, "/envoyer"), std::move(corps)));
}

QCoro::Task<EstimationCampagne> HttpCampagnesRepository::estimer(
    CiblageCampagne ciblage, bool email, bool sms)
{
    // Here "email" and "sms" are booleans, the channels chosen, whereas "email" in the body of
    // `tester` is an address.
    bj::object corps{{"ciblage", ciblage.toJson()}, {"email", email}, {"sms", sms}};
    return lireObjet<EstimationCampagne>(_post(QStringLiteral("/campagnes/estimation"), std::move(corps)));
}

QCoro::Task<Campagne> HttpCampagnesRepository::dupliquer(int id)
{
    return lireObjet<Campagne>(_post(cheminCampagne(id, "/dupliquer")));
}

QCoro::Task<Campagne> HttpCampagnesRepository::annuler(int id)
{
    return lireObjet<Campagne>(_post(cheminCampagne(id, "/annuler")));
}

QCoro::Task<std::vector<MessageCampagne>> HttpCampagnesRepository::messages(
    int id, std::optional<QString> statut)
{
    // Without a state no parameter is added, and the request covers every recipient.
    ParametresRequete parametres;
    if (statut)
        parametres.append({QStringLiteral("statut"), *statut});
    return lireListe<MessageCampagne>(_get(cheminCampagne(id, "/destinataires"), std::move(parametres)));
}

QCoro::Task<ConfigurationCampagnes> HttpCampagnesRepository::configuration()
{
    return lireObjet<ConfigurationCampagnes>(_get(QStringLiteral("/campagnes/configuration")));
}
