/*
 * Reads the offered release from JSON: only the version and the download link are required, the
 * other fields fall back to a default.
 */
#include "features/sms/domain/application_passerelle.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

ApplicationPasserelle ApplicationPasserelle::fromJson(const boost::json::object &json)
{
    ApplicationPasserelle a;
    a.version = tj::required<QString>(json, "version");
    a.notes = tj::optional<QString>(json, "notes", QString());
    a.obligatoire = tj::optional<bool>(json, "obligatoire", false);
    a.taille = tj::optional<qint64>(json, "taille", 0);
    // No default here or for the installed version: an absent value stays empty, so "unknown" is
    // not mistaken for a real one.
    a.minSdk = tj::optional<int>(json, "min_sdk");
    a.versionInstallee = tj::optional<QString>(json, "version_installee");
    a.miseAJour = tj::optional<bool>(json, "mise_a_jour", false);
    a.url = tj::required<QString>(json, "url");
    return a;
}
