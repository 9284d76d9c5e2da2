#pragma once

#include "features/rendez_vous/domain/periode.h"

#include <QDate>
#include <QString>

#include <array>

class QDateTime;

enum class VueAgenda { liste, jour, semaine, mois };

namespace vue_agenda {

inline constexpr std::array<VueAgenda, 4> toutes
    = {VueAgenda::liste, VueAgenda::jour, VueAgenda::semaine, VueAgenda::mois};

// The member's name ("liste", "jour", ...), as used in control keys.
QString nom(VueAgenda vue);
QString libelle(VueAgenda vue);

} // namespace vue_agenda

// Calendar arithmetic on local dates: a change of daylight saving time never shifts a day.
QDate ajouterJours(const QDate &date, int n);
QDate lundiDeLaSemaine(const QDate &date);

Periode periodeAgenda(VueAgenda vue, const QDate &date);
QDate deplacerPeriode(VueAgenda vue, const QDate &date, int n);
QString libellePeriode(VueAgenda vue, const QDate &date);

bool contientJour(const Periode &periode, const QDate &jour);
// The instant's local calendar day, whatever its time of day.
bool contientJour(const Periode &periode, const QDateTime &instant);
