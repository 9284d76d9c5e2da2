#pragma once

#include "features/sms/domain/application_passerelle.h"
#include "features/sms/domain/configuration_passerelle.h"
#include "features/sms/domain/etat_passerelle.h"

#include <QString>

#include <optional>

// The texts of the SMS gateway page that follow from the records, apart from the widgets.
namespace textes_sms {

// The size in megabytes, rounded to the nearest whole number, halves upward (24 500 000 -> 25).
qint64 tailleMo(qint64 octets);
// The Android release of a minimum SDK level; none for a level without one of its own (27).
std::optional<QString> versionAndroid(std::optional<int> minSdk);
// "Trivenhal 2.4.1 · 8 Mo · Android 8 minimum".
QString titreApplication(const ApplicationPasserelle &application);
// The banner of an update the phone should take.
QString miseAJour(const ApplicationPasserelle &application);
// The connection step's summary: the phone's address and the app's version, as far as known.
std::optional<QString> resumeConnexion(const ConfigurationPasserelle &configuration);
// The announcement of a successful connection.
QString passerelleVerifiee(const ConfigurationPasserelle &configuration);
// "Joignable · Trivenhal 2.4.1".
QString joignable(const EtatPasserelle &etat);
// "4 / 25 SMS sur 30 min · 12 / 300 aujourd'hui".
QString quotas(const EtatPasserelle &etat);

} // namespace textes_sms
