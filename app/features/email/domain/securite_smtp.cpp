/*
 * Gives each mode its display text and usual port: 465 for SSL/TLS, 587 for STARTTLS.
 */
#include "features/email/domain/securite_smtp.h"

namespace securite_smtp {

QString libelle(SecuriteSmtp securite)
{
    return securite == SecuriteSmtp::ssl ? QStringLiteral("SSL/TLS") : QStringLiteral("STARTTLS");
}

int portParDefaut(SecuriteSmtp securite)
{
    return securite == SecuriteSmtp::ssl ? 465 : 587;
}

} // namespace securite_smtp
