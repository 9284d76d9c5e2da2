/*
 * Turns a role into its API text and back, with a case-sensitive comparison.
 */
#include "features/auth/domain/role.h"

namespace role {

QString nomApi(Role role)
{
    return role == Role::admin ? QStringLiteral("admin") : QStringLiteral("praticien");
}

Role depuisApi(const QString &texte)
{
    return texte == QLatin1String("admin") ? Role::admin : Role::praticien;
}

} // namespace role
