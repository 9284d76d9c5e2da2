/*
 * Carries out each gateway operation as one request under "/sms" and turns the answer into a
 * domain type. The verbs and readers come from RepositoryHttp; nothing is cached here, so each
 * call asks the back end again.
 */
#include "features/sms/data/http_sms_repository.h"

#include "core/api/sans_secret.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

QCoro::Task<ConfigurationPasserelle> HttpSmsRepository::configuration()
{
    return lireObjet<ConfigurationPasserelle>(_get(QStringLiteral("/sms")));
}

QCoro::Task<ConfigurationPasserelle> HttpSmsRepository::enregistrer(ConnexionPasserelle connexion)
{
    return lireObjet<ConfigurationPasserelle>(
        masquerSecret(_put(QStringLiteral("/sms"), connexion.toJson()), connexion.clientSecret));
}

QCoro::Task<ConfigurationPasserelle> HttpSmsRepository::activerWebhook()
{
    return lireObjet<ConfigurationPasserelle>(_post(QStringLiteral("/sms/webhook")));
}

QCoro::Task<EtatPasserelle> HttpSmsRepository::etat()
{
    return lireObjet<EtatPasserelle>(_get(QStringLiteral("/sms/etat")));
}

QCoro::Task<QString> HttpSmsRepository::tester(QString telephone)
{
    // The phone number is the whole body, and only the answer's "message" field is returned.
    return lireObjet<QString>(
        _post(QStringLiteral("/sms/test"), bj::object{{"telephone", tj::text(telephone)}}),
        champ<QString>("message"));
}

QCoro::Task<OffreApplicationPasserelle> HttpSmsRepository::application()
{
    return lireCorps<OffreApplicationPasserelle>(
        _get(QStringLiteral("/sms/application")), &OffreApplicationPasserelle::fromReponse);
}
