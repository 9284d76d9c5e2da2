/*
 * Computes the agenda grid as plain rectangles, from local times to pixels, and goes back from
 * pixels to days and quarters. disposerGrille() is the main path: it fixes the range of hours
 * first, since vertical positions depend on it, places the day columns, then sorts the
 * appointments by day, turns each into an extent with etendue() and shares the width among
 * overlapping ones with placerRendezVous(). Unavailabilities come last in each column, as bands or
 * in a strip. The conversion functions must be given the same Plage as the drawing, or pixels and
 * times won't match.
 */
#include "features/rendez_vous/presentation/widgets/disposition_grille.h"

#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/clock/local_time.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace grille {

// An hour is 64 px: with a range that starts at 8, 09:30 is 90 minutes down, so 96. The result
// isn't clamped, and a time before the range comes out negative.
double positionHeure(const QTime &heure, const Plage &plage)
{
    return ((heure.hour() - plage.premiere) * 60 + heure.minute()) / 60.0 * hauteurHeure;
}

Plage plage(const std::vector<RendezVous> &rendezVous)
{
    Plage p;
    for (const RendezVous &r : rendezVous) {
        const QDateTime debut = toolkit::localTime(r.debut);
        const QDateTime fin = toolkit::localTime(r.fin);
        p.premiere = std::min(p.premiere, debut.time().hour());
        const int finHeure = fin.date() > debut.date() ? 24 : fin.time().hour() + (fin.time().minute() > 0 ? 1 : 0);
        p.derniere = std::max(p.derniere, finHeure);
    }
    return p;
}

double position(const QDateTime &heureLocale, const QDate &jour, const Plage &plage)
{
    if (heureLocale.date() != jour)
        return plage.hauteur();
    return positionHeure(heureLocale.time(), plage);
}

double positionBande(const QDateTime &heureLocale, const QDate &jour, const Plage &plage)
{
    if (heureLocale.date() < jour)
        return 0;
    if (heureLocale.date() > jour)
        return plage.hauteur();
    return std::clamp(positionHeure(heureLocale.time(), plage), 0.0, plage.hauteur());
}

// A quarter is 16 px, so y = 100 gives 6.25, truncated to quarter 6. Values beyond the grid go to
// the first or last quarter; the inner max keeps the clamp's bounds in order for an empty range.
int quartA(double y, const Plage &plage)
{
    const int q = int(y / hauteurHeure * 4);
    return std::clamp(q, 0, std::max(0, plage.nombreDeQuarts() - 1));
}

QDateTime debutDuQuart(const QDate &jour, int quart, const Plage &plage)
{
    // The last hour is 24 at most, so a quarter always starts within the day.
    const int minutes = plage.premiere * 60 + quart * minutesQuart;
    return QDateTime(jour, QTime(minutes / 60, minutes % 60));
}

double positionInitiale(const std::vector<RendezVous> &rendezVous, const std::vector<QDate> &jours,
    const QDateTime &maintenant, const Plage &plage)
{
    std::optional<int> plusTot;
    for (const RendezVous &r : rendezVous) {
        const int h = toolkit::localTime(r.debut).time().hour();
        plusTot = std::min(plusTot.value_or(h), h);
    }
    const QDateTime local = toolkit::localTime(maintenant);
    if (std::find(jours.begin(), jours.end(), local.date()) != jours.end())
        plusTot = std::min(plusTot.value_or(local.time().hour()), local.time().hour());
    if (!plusTot)
        return 0;
    return std::max(0.0, (*plusTot - plage.premiere - 1) * hauteurHeure);
}

Etendue etendue(const RendezVous &rendezVous, const QDate &jour, const Plage &plage)
{
    const QDateTime debut = toolkit::localTime(rendezVous.debut);
    const QDateTime fin = toolkit::localTime(rendezVous.fin);
    const double haut = position(debut, jour, plage);
    double bas = position(fin, jour, plage);
    // From 02:30 summer time to 02:15 winter time is 45 real minutes, so the block gets 48 px from
    // its top, cut at the bottom of the column.
    if (bas <= haut && fin > debut)
        bas = std::min(plage.hauteur(), haut + debut.secsTo(fin) / 60 / 60.0 * hauteurHeure);
    // With a range from 8, an appointment from 10:00 to 10:15 has its top at 128 and its end at
    // 144: it's drawn 18 high, down to 146, but holds its place to 144. One of an hour is drawn 63
    // high, which leaves 1 px before the next.
    return {haut, haut + std::max(hauteurMinimale, bas - haut - 1), std::max(bas, haut + hauteurQuart),
        &rendezVous};
}

std::vector<Placement> placerRendezVous(std::vector<Etendue> blocs)
{
    std::stable_sort(blocs.begin(), blocs.end(), [](const Etendue &a, const Etendue &b) {
        if (a.haut != b.haut)
            return a.haut < b.haut;
        if (a.finPlace != b.finPlace)
            return a.finPlace > b.finPlace;
        return a.rendezVous->debut < b.rendezVous->debut;
    });

    std::vector<Placement> resultat;
    resultat.reserve(blocs.size());
    std::vector<double> finColonnes;
    size_t debutGroupe = 0;
    double finGroupe = 0;
    // The number of sub-columns is known when the group ends, so it's written back over the
    // provisional 1 of each placement in the group.
    const auto fermer = [&] {
        const int colonnes = int(finColonnes.size());
        for (size_t i = debutGroupe; i < resultat.size(); ++i)
            resultat[i].colonnes = colonnes;
        debutGroupe = resultat.size();
        finColonnes.clear();
    };
    for (const Etendue &e : blocs) {
        // finGroupe is the lowest end so far, so a block that starts at or below it overlaps
        // nothing in the group.
        if (resultat.size() > debutGroupe && e.haut >= finGroupe)
            fermer();
        int colonne = -1;
        // For 10:00 to 11:00, 10:30 to 11:30 and 11:00 to 12:00, the first takes sub-column 0, the
        // second 1, and the third reuses 0, free from 11:00. The second links all three in one
        // group of two sub-columns.
        for (size_t c = 0; c < finColonnes.size(); ++c)
            if (finColonnes[c] <= e.haut) {
                colonne = int(c);
                break;
            }
        if (colonne < 0) {
            colonne = int(finColonnes.size());
            finColonnes.push_back(e.finPlace);
        } else {
            finColonnes[size_t(colonne)] = e.finPlace;
        }
        finGroupe = resultat.size() > debutGroupe ? std::max(finGroupe, e.finPlace) : e.finPlace;
        resultat.push_back({colonne, 1, e.rendezVous});
    }
    // The last group has no following block to close it.
    fermer();
    return resultat;
}

int DispositionGrille::colonneA(double x) const
{
    if (colonnes.empty())
        return 0;
    const ColonnePlacee &premiere = colonnes.front();
    const double largeur = premiere.zone.width();
    const int i = largeur > 0 ? int(std::floor((x - premiere.zone.left()) / largeur)) : 0;
    return std::clamp(i, 0, int(colonnes.size()) - 1);
}

DispositionGrille disposerGrille(const std::vector<QDate> &jours, const std::vector<RendezVous> &rendezVous,
    const std::vector<Indisponibilite> &indisponibilites, const FiltrePraticien &filtre, double largeur)
{
    DispositionGrille d;
    d.plage = plage(rendezVous);
    const Plage &p = d.plage;
    const int n = int(jours.size());
    if (n == 0)
        return d;
    const double largeurColonne = std::max(0.0, (largeur - largeurRail) / n);

    QHash<QDate, int> indexJour;
    d.colonnes.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        ColonnePlacee &c = d.colonnes[size_t(i)];
        c.jour = jours[size_t(i)];
        c.zone = QRectF(largeurRail + i * largeurColonne, 0, largeurColonne, p.hauteur());
        indexJour.insert(c.jour, i);
    }

    std::vector<std::vector<Etendue>> parJour(static_cast<size_t>(n));
    for (const RendezVous &r : rendezVous) {
        // The start day alone decides the column: an appointment that runs past midnight isn't
        // continued in the next one.
        const auto i = indexJour.constFind(toolkit::localDay(r.debut));
        if (i == indexJour.constEnd())
            continue;
        parJour[size_t(*i)].push_back(etendue(r, d.colonnes[size_t(*i)].jour, p));
    }

    for (int i = 0; i < n; ++i) {
        ColonnePlacee &c = d.colonnes[size_t(i)];
        const double w = c.zone.width();
        std::vector<Etendue> &etendues = parJour[size_t(i)];
        // A Placement carries the appointment but not its extent, which is found again here. The
        // pointers hold because placerRendezVous() sorts a copy and etendues stays untouched.
        QHash<const RendezVous *, const Etendue *> parRendezVous;
        for (const Etendue &e : etendues)
            parRendezVous.insert(e.rendezVous, &e);
        for (const Placement &pl : placerRendezVous(etendues)) {
            const Etendue &e = *parRendezVous.value(pl.rendezVous);
            const double largeurSous = w / pl.colonnes;
            c.blocs.push_back({pl.rendezVous,
                QRectF(
                    c.zone.left() + largeurSous * pl.colonne + 1, e.haut, largeurSous - 2, e.bas - e.haut)});
        }
        // A block at its minimum height can reach past its place into the next one's: it then
        // stops 1 px above the block that starts there under it, as an hour's block does above the
        // next hour, so that back-to-back quarter hours keep their edges.
        for (size_t a = 0; a < c.blocs.size(); ++a) {
            QRectF &zone = c.blocs[a].zone;
            if (zone.height() > hauteurMinimale)
                continue;
            // The blocks are in order of their tops, so the walk can stop at the first one that
            // starts at or below this zone's bottom. A block from 128 to 146 above one that starts
            // at 144 is cut to end at 143.
            for (size_t b = a + 1; b < c.blocs.size() && c.blocs[b].zone.top() < zone.bottom(); ++b) {
                const QRectF &dessous = c.blocs[b].zone;
                if (dessous.top() > zone.top() && dessous.left() < zone.right()
                    && zone.left() < dessous.right())
                    zone.setBottom(dessous.top() - 1);
            }
        }
        for (const Indisponibilite &indispo : indisponibilites) {
            if (!indispo.touche(c.jour))
                continue;
            if (!indispo.couvreTout(filtre)) {
                if (!c.absences)
                    c.absences = BandeauAbsences{{}, QRectF(c.zone.left() + 2, 1, w - 4, 20)};
                c.absences->indisponibilites.push_back(&indispo);
                continue;
            }
            const double haut = positionBande(toolkit::localTime(indispo.debut), c.jour, p);
            const double bas = positionBande(toolkit::localTime(indispo.fin), c.jour, p);
            // An unavailability outside the shown hours collapses: with a range from 8, 06:00 to
            // 07:30 clamps to 0 at both ends and gets no band.
            if (bas - haut <= 1)
                continue;
            c.bandes.push_back({&indispo, QRectF(c.zone.left(), haut, w, bas - haut)});
        }
    }
    return d;
}

} // namespace grille
