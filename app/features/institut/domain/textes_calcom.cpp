/*
 * Words the counts of the Cal.com page as French sentences, with plural endings that follow each
 * number.
 */
#include "features/institut/domain/textes_calcom.h"

#include <QStringList>

namespace textes_calcom {

namespace {

QString pluriel(int n)
{
    // In French 0 and 1 both take the singular, so the plural starts at 2.
    return n >= 2 ? QStringLiteral("s") : QString();
}

} // namespace

QString cleEnregistree(int n)
{
    // One arg call replaces every %2, so both words agree: 1 gives "1 type de rendez-vous trouvé."
    return QStringLiteral("Clé enregistrée : %1 type%2 de rendez-vous trouvé%2.").arg(n).arg(pluriel(n));
}

QString synchronisation(int traites, int erreurs)
{
    // A zero count adds no part: 3 and 0 give "3 changements appliqués" with no comma.
    QStringList parties;
    if (traites > 0)
        parties.append(QStringLiteral("%1 changement%2 appliqué%2").arg(traites).arg(pluriel(traites)));
    if (erreurs > 0)
        parties.append(QStringLiteral("%1 réservation%2 non importée%2").arg(erreurs).arg(pluriel(erreurs)));
    return parties.isEmpty() ? QStringLiteral("L'agenda est déjà à jour.")
                             : parties.join(QStringLiteral(", "));
}

QString typesAssocies(int types)
{
    return types == 1 ? QStringLiteral("1 type de rendez-vous associé")
                      : QStringLiteral("%1 types de rendez-vous associés").arg(types);
}

} // namespace textes_calcom
