/*
 * Reads a staff member from JSON; the id and both names are required, and the colour stays unset
 * when no text is read for it.
 */
#include "features/rendez_vous/domain/membre_equipe.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

MembreEquipe MembreEquipe::fromJson(const boost::json::object &json)
{
    MembreEquipe m;
    m.id = tj::required<int>(json, "id");
    m.nom = tj::required<QString>(json, "nom");
    m.prenom = tj::required<QString>(json, "prenom");
    if (const auto couleur = tj::lenient<QString>(json, "couleur_agenda"))
        m.couleur = couleur_agenda::depuisApi(*couleur);
    return m;
}
