#pragma once

#include <QString>

// The counted texts of the Cal.com page.
namespace textes_calcom {

// The prefix of Cal.com's live API keys.
inline const QString prefixeCle = QStringLiteral("cal_live_");

// "Clé enregistrée : 2 types de rendez-vous trouvés."
QString cleEnregistree(int typesTrouves);
// "L'agenda est déjà à jour." for 0 and 0, else "2 changements appliqués, 1 réservation non importée".
QString synchronisation(int traites, int erreurs);
// "1 type de rendez-vous associé", "3 types de rendez-vous associés".
QString typesAssocies(int types);

} // namespace textes_calcom
