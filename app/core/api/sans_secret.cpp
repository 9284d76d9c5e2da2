/*
 * Rebuilds an API error with each occurrence of the secret in its message, code and field messages
 * replaced by three bullets; the status and the field names pass unchanged.
 */
#include "core/api/sans_secret.h"

namespace {

QString masquer(QString texte, const QString &secret)
{
    return texte.replace(secret, QStringLiteral("•••"));
}

} // namespace

ApiException sansSecret(const ApiException &erreur, const QString &secret)
{
    // Replacing an empty text would put bullets between all the characters, so the error is
    // returned as is.
    if (secret.isEmpty())
        return erreur;
    std::optional<QString> code = erreur.code();
    if (code)
        code = masquer(*code, secret);
    ApiException::ErreursChamps erreurs = erreur.erreurs();
    for (auto &[champ, message] : erreurs)
        message = masquer(message, secret);
    return ApiException(
        masquer(erreur.message(), secret), erreur.statut(), std::move(code), std::move(erreurs));
}
