#pragma once

// Answers of the back end for the tests of the unavailability data layer.

#include <QByteArray>

namespace fixtures {

// One unavailability as the back end sends it.
inline QByteArray indisponibilite(int id, const char *type = "fermeture", const char *etat = "terminee")
{
    return QByteArray(R"({"id": )") + QByteArray::number(id) + R"(, "type": ")" + type
        + R"(", "motif": "conges", "journee_entiere": true,)"
          R"( "debut": "2025-12-23T23:00:00Z", "fin": "2025-12-26T23:00:00Z",)"
          R"( "date_debut": "2025-12-24", "date_fin": "2025-12-26",)"
          R"( "praticiens": [{"id": 7, "prenom": "Inès", "nom": "Roux"}], "calcom": {"etat": ")"
        + etat + R"(", "personnes": []}})";
}

} // namespace fixtures
