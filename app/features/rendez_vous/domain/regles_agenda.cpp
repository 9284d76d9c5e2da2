/*
 * Decides what the agenda shows and which day a new entry gets. The day rules take today's date as
 * an argument and begin by asking whether the period that periodeAgenda gives for the view and
 * date contains it.
 */
#include "features/rendez_vous/domain/regles_agenda.h"

#include "features/rendez_vous/domain/indisponibilite.h"

#include <algorithm>
#include <cmath>

namespace regles_agenda {

FiltrePraticien filtreEffectif(const FiltrePraticien &choisi, const std::vector<MembreEquipe> *equipe)
{
    // While the staff list is null the choice is kept, since nothing yet shows that the
    // practitioner has gone. An empty list, by contrast, resets it to all practitioners.
    if (!choisi.praticienId || !equipe)
        return choisi;
    const bool present = std::any_of(equipe->begin(), equipe->end(),
        [id = *choisi.praticienId](const MembreEquipe &m) { return m.id == id; });
    return present ? choisi : FiltrePraticien::tous();
}

std::vector<Indisponibilite> indisponibilitesAffichees(
    const std::vector<Indisponibilite> &indisponibilites, const FiltrePraticien &filtre)
{
    std::vector<Indisponibilite> gardees;
    for (const Indisponibilite &i : indisponibilites) {
        bool garder = true;
        if (i.type == TypeIndisponibilite::absence) {
            // sansPraticien is tested before the id, as in FiltrePraticien::garde; with neither
            // set, the absence is kept.
            if (filtre.sansPraticien)
                garder = false;
            else if (filtre.praticienId)
                garder = i.bloque(filtre.praticienId);
        }
        if (garder)
            gardees.push_back(i);
    }
    return gardees;
}

bool aujourdhuiUtile(VueAgenda vue, const QDate &date, const QDate &aujourdhui)
{
    if (!contientJour(periodeAgenda(vue, date), aujourdhui))
        return true;
    return vue == VueAgenda::liste && date != aujourdhui;
}

QDate jourNouveauRendezVous(VueAgenda vue, const QDate &date, const QDate &aujourdhui, Origine origine)
{
    const Periode periode = periodeAgenda(vue, date);
    if (contientJour(periode, aujourdhui))
        return aujourdhui;
    if (origine == Origine::bouton && vue == VueAgenda::mois)
        return QDate(date.year(), date.month(), 1);
    return periode.du;
}

QDate jourNouvelleIndisponibilite(VueAgenda vue, const QDate &date, const QDate &aujourdhui)
{
    return contientJour(periodeAgenda(vue, date), aujourdhui) ? aujourdhui : date;
}

int lignesCaseMois(double hauteurInterieure, int nombre)
{
    // A height of 80 gives floor(52 / 16) = 3 lines. Three appointments use all of them; five
    // bring the result down to 2, which leaves a line for the count. The clamp turns the negative
    // result of a very low cell into 0 and caps a tall one at 4.
    int n = std::clamp(static_cast<int>(std::floor((hauteurInterieure - 28) / 16)), 0, 4);
    if (n < nombre)
        n = std::clamp(n - 1, 0, 4);
    return n;
}

} // namespace regles_agenda
