#include "features/email/domain/securite_smtp.h"

namespace securite_smtp {

QString api(SecuriteSmtp securite)
{
    return securite == SecuriteSmtp::ssl ? QStringLiteral("ssl") : QStringLiteral("starttls");
}

QString libelle(SecuriteSmtp securite)
{
    return securite == SecuriteSmtp::ssl ? QStringLiteral("SSL/TLS") : QStringLiteral("STARTTLS");
}

int portParDefaut(SecuriteSmtp securite)
{
    return securite == SecuriteSmtp::ssl ? 465 : 587;
}

std::optional<SecuriteSmtp> depuisApi(const std::optional<QString> &securite)
{
    if (securite)
        for (SecuriteSmtp s : toutes)
            if (*securite == api(s))
                return s;
    return std::nullopt;
}

} // namespace securite_smtp
