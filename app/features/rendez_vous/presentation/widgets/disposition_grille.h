#pragma once

#include "features/rendez_vous/domain/filtre_praticien.h"

#include <QDate>
#include <QDateTime>
#include <QRectF>

#include <optional>
#include <vector>

struct Indisponibilite;
struct RendezVous;

// The arithmetic of the agenda's time grid, without widgets: the range of hours, where a time
// falls in a day column, the quarters offered for a new appointment, and where each appointment
// and unavailability goes. Instants are read in local time; seconds are ignored.
namespace grille {

inline constexpr double hauteurHeure = 64;
inline constexpr double hauteurQuart = 16;
inline constexpr int minutesQuart = 15;
inline constexpr double largeurRail = 48;
inline constexpr double hauteurMinimale = 18;
// Room below the last hour for the floating button.
inline constexpr double espaceBas = 88;
// The bands at the top and bottom of the visible grid that scroll it during a drag.
inline constexpr double bordDefilement = 48;
// More days than this are shown compact (the week view).
inline constexpr int joursNonCompacts = 3;

// The hours shown, from `premiere` included to `derniere` excluded.
struct Plage {
    int premiere = 8;
    int derniere = 20;

    int nombreDeQuarts() const { return (derniere - premiere) * 4; }
    double hauteur() const { return (derniere - premiere) * hauteurHeure; }
    friend bool operator==(const Plage &, const Plage &) = default;
};

// 8 to 20, widened to the earliest start hour and to the latest end hour rounded up (24 for an
// appointment that ends on a later day than it starts).
Plage plage(const std::vector<RendezVous> &rendezVous);

// Pixels from the top of a column down to a wall-clock time of its day.
double positionHeure(const QTime &heure, const Plage &plage);
// Pixels from the top of `jour`'s column; a time of another day falls at the bottom.
double position(const QDateTime &heureLocale, const QDate &jour, const Plage &plage);
// For unavailabilities: 0 before the day, the bottom after it, kept within the column otherwise.
double positionBande(const QDateTime &heureLocale, const QDate &jour, const Plage &plage);

int quartA(double y, const Plage &plage);
// Local date-time of the quarter's start in `jour`: the wall reading, read by its date() and time()
// (on the day the clocks skip an hour, its quarters are no instant).
QDateTime debutDuQuart(const QDate &jour, int quart, const Plage &plage);

// The scroll offset a new grid opens at: one hour above the earliest start among the appointments
// (and the current hour when today is shown), 0 when there is none.
double positionInitiale(const std::vector<RendezVous> &rendezVous, const std::vector<QDate> &jours,
    const QDateTime &maintenant, const Plage &plage);

// The sub-column of one appointment in its group of overlapping appointments.
struct Placement {
    int colonne = 0;
    int colonnes = 1;
    const RendezVous *rendezVous = nullptr;
};

// Where one appointment's block is drawn in its column, from top to bottom in pixels, and the
// place it holds on the wall clock: from its top down to `finPlace`, its end, or a quarter below
// its top for a shorter one (the room of its first line).
struct Etendue {
    double haut = 0;
    double bas = 0;
    double finPlace = 0;
    const RendezVous *rendezVous = nullptr;
};

// The block of an appointment in `jour`'s column: from its local start to its local end, at least
// hauteurMinimale high. When the clocks go back, the end can read earlier than the start (02:30
// summer time to 02:15 winter time): the block then takes its length from the duration.
Etendue etendue(const RendezVous &rendezVous, const QDate &jour, const Plage &plage);

// The appointments of one day side by side where their places on the wall clock overlap, whether
// or not their instants do (in the hour repeated in autumn two appointments an hour apart read the
// same time): sorted by top (for equal tops the longer first, then the earlier instant), grouped
// while they overlap, each in the first sub-column free at its top. Places that only touch make
// separate groups: back-to-back quarter hours take the full width; an appointment under a quarter
// of an hour still sits beside one starting within its quarter. One sort and one walk; the input
// is left as it is.
std::vector<Placement> placerRendezVous(std::vector<Etendue> blocs);

struct BlocPlace {
    const RendezVous *rendezVous = nullptr;
    QRectF zone;
};

struct BandePlacee {
    const Indisponibilite *indisponibilite = nullptr;
    QRectF zone;
};

// The unavailabilities of a column that leave part of what is shown bookable (absences of some
// practitioners), gathered in one strip at its top.
struct BandeauAbsences {
    std::vector<const Indisponibilite *> indisponibilites;
    QRectF zone;
};

struct ColonnePlacee {
    QDate jour;
    QRectF zone;
    std::vector<BlocPlace> blocs;
    std::vector<BandePlacee> bandes;
    std::optional<BandeauAbsences> absences;
};

// Where everything goes in the grid's body (rail on the left, then one column per day), in the
// body's coordinates. A block at its minimum height that reaches into the block under it stops
// 1 px above it. The records point into the given vectors.
struct DispositionGrille {
    Plage plage;
    std::vector<ColonnePlacee> colonnes;

    // The column under x (the first or the last when x is beyond them).
    int colonneA(double x) const;
};

DispositionGrille disposerGrille(const std::vector<QDate> &jours, const std::vector<RendezVous> &rendezVous,
    const std::vector<Indisponibilite> &indisponibilites, const FiltrePraticien &filtre, double largeur);

} // namespace grille
