/*
 * Reads a received booking event from JSON and gives its trigger a French label.
 */
#include "features/institut/domain/evenement_calcom.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

QString EvenementCalcom::libelleDeclencheur() const
{
    // Comparisons are exact, so "ping" in lower case comes back unchanged.
    if (declencheur == QLatin1String("BOOKING_CREATED"))
        return QStringLiteral("Nouvelle réservation");
    if (declencheur == QLatin1String("BOOKING_RESCHEDULED"))
        return QStringLiteral("Report");
    if (declencheur == QLatin1String("BOOKING_CANCELLED"))
        return QStringLiteral("Annulation");
    if (declencheur == QLatin1String("BOOKING_NO_SHOW_UPDATED"))
        return QStringLiteral("Absence");
    if (declencheur == QLatin1String("PING"))
        return QStringLiteral("Test de connexion");
    return declencheur;
}

EvenementCalcom EvenementCalcom::fromJson(const boost::json::object &json)
{
    EvenementCalcom e;
    e.id = tj::required<int>(json, "id");
    e.declencheur = tj::required<QString>(json, "declencheur");
    // Read leniently, unlike the required fields around it, and depuisApi() settles the resulting
    // status.
    e.statut = statut_evenement_calcom::depuisApi(tj::lenient<QString>(json, "statut"));
    e.message = tj::optional<QString>(json, "message");
    e.rendezVousId = tj::optional<int>(json, "rendez_vous_id");
    // Converted to UTC, so events sent with different offsets are held alike.
    e.recuLe = tj::required<QDateTime>(json, "recu_le").toUTC();
    // Only the exact text "synchro" sets the flag; another source leaves it false.
    e.synchro = tj::lenient<QString>(json, "source") == QStringLiteral("synchro");
    return e;
}
