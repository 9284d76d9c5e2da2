/*
 * Reads the back end's JSON into a ConfigurationEmail. Only configure is read as required; a
 * missing password flag counts as false and the other values stay empty.
 */
#include "features/email/domain/configuration_email.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

ConfigurationEmail ConfigurationEmail::fromJson(const boost::json::object &json)
{
    ConfigurationEmail c;
    c.configure = tj::required<bool>(json, "configure");
    c.motDePasseConfigure = tj::optional<bool>(json, "mot_de_passe_configure", false);
    c.hote = tj::optional<QString>(json, "hote");
    c.port = tj::optional<int>(json, "port");
    // A mode that is not recognised becomes none, and the form then starts on STARTTLS.
    c.securite = securite_smtp::depuisApi(tj::optional<QString>(json, "securite"));
    c.utilisateur = tj::optional<QString>(json, "utilisateur");
    c.expediteur = tj::optional<QString>(json, "expediteur");
    c.nomExpediteur = tj::optional<QString>(json, "nom_expediteur");
    // Same moment, held in UTC: 14:00+02:00 becomes 12:00.
    if (const auto verifie = tj::optional<QDateTime>(json, "verifie_le"))
        c.verifieLe = verifie->toUTC();
    return c;
}
