/*
 * Turns each EmailRepository operation into one HTTP request on /email, or /email/test for the
 * test, and reads the answer. Three of them return the resulting ConfigurationEmail, which the
 * caller can use without a second read.
 */
#include "features/email/data/http_email_repository.h"

#include "core/api/sans_secret.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

QCoro::Task<ConfigurationEmail> HttpEmailRepository::configuration()
{
    return lireObjet<ConfigurationEmail>(_get(QStringLiteral("/email")));
}

QCoro::Task<ConfigurationEmail> HttpEmailRepository::enregistrer(ServeurSmtp serveur)
{
    // The password goes to masquerSecret beside the request that carries it, so the two must stay
    // paired.
    return lireObjet<ConfigurationEmail>(
        masquerSecret(_put(QStringLiteral("/email"), serveur.toJson()), serveur.motDePasse));
}

QCoro::Task<ConfigurationEmail> HttpEmailRepository::supprimer()
{
    return lireObjet<ConfigurationEmail>(_delete(QStringLiteral("/email")));
}

QCoro::Task<QString> HttpEmailRepository::tester(QString email)
{
    return lireObjet<QString>(_post(QStringLiteral("/email/test"), bj::object{{"email", tj::text(email)}}),
        champ<QString>("message"));
}
