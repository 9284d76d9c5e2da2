#pragma once

#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/membre_equipe.h"
#include "features/rendez_vous/domain/vue_agenda.h"

#include <QDate>

#include <vector>

struct Indisponibilite;

// The agenda page's rules, apart from its widgets.
namespace regles_agenda {

// The chosen filter, except a practitioner who is no longer on the loaded staff list: then all
// practitioners. `equipe` is null while the staff list has no value.
FiltrePraticien filtreEffectif(const FiltrePraticien &choisi, const std::vector<MembreEquipe> *equipe);

// Closings always; absences with all practitioners shown, or when the filter names one of the
// absent; none without practitioner.
std::vector<Indisponibilite> indisponibilitesAffichees(
    const std::vector<Indisponibilite> &indisponibilites, const FiltrePraticien &filtre);

// Whether "Aujourd'hui" would change something: the period misses today, or the list starts
// elsewhere than today.
bool aujourdhuiUtile(VueAgenda vue, const QDate &date, const QDate &aujourdhui);

enum class Origine { bouton, touche };
// The day given to a new appointment: today when the period holds it; else, from the button in
// the month view, the month's first day; else the period's first day.
QDate jourNouveauRendezVous(VueAgenda vue, const QDate &date, const QDate &aujourdhui, Origine origine);

// The day given to a new unavailability: today when the period holds it, else the page's date.
QDate jourNouvelleIndisponibilite(VueAgenda vue, const QDate &date, const QDate &aujourdhui);

// How many appointment lines a month cell holds, from its inner height: one line is given up for
// the overflow count when they do not all fit.
int lignesCaseMois(double hauteurInterieure, int nombre);

} // namespace regles_agenda
