/*
 * Converts the type of unavailability to its API name or French label, and back from the name.
 */
#include "features/indisponibilites/domain/type_indisponibilite.h"

namespace type_indisponibilite {

QString nomApi(TypeIndisponibilite type)
{
    // Anything but absence counts as a closing, so a third type would need its own case in all
    // three functions.
    return type == TypeIndisponibilite::absence ? QStringLiteral("absence") : QStringLiteral("fermeture");
}

QString libelle(TypeIndisponibilite type)
{
    return type == TypeIndisponibilite::absence ? QStringLiteral("Absence de praticiens")
                                                : QStringLiteral("Fermeture de l'institut");
}

TypeIndisponibilite depuisApi(const QString &texte)
{
    return texte == QLatin1String("absence") ? TypeIndisponibilite::absence : TypeIndisponibilite::fermeture;
}

} // namespace type_indisponibilite
