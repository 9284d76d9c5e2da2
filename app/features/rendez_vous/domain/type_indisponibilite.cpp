/*
 * Gives an unavailability type its display label and reads the type from its wire name.
 */
#include "features/rendez_vous/domain/type_indisponibilite.h"

namespace type_indisponibilite {

QString libelle(TypeIndisponibilite type)
{
    // Any value but absence gets the closing label, so a new member would need its own case.
    return type == TypeIndisponibilite::absence ? QStringLiteral("Absence de praticiens")
                                                : QStringLiteral("Fermeture de l'institut");
}

TypeIndisponibilite depuisApi(const QString &texte)
{
    return valeurs_api::lire<TypeIndisponibilite>(texte).value_or(TypeIndisponibilite::fermeture);
}

} // namespace type_indisponibilite
