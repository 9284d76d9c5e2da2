/*
 * Lists the staff of the admin's institute and changes one member's activation, role or agenda
 * colour. A change is checked in two rounds, field formats and then rules about one's own account,
 * before anything is written; session revocation and the agenda event follow the write.
 */
#include "personnel_endpoints.h"

#include "../store/store.h"
#include "api.h"
#include "auth_endpoints.h"
#include "catalogue_endpoints.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>

namespace standin {

void PersonnelEndpoints::installer(Api &api)
{
    api.route("GET", "/personnel", Acces::Admin, lister);
    api.route("PATCH", "/personnel/{id}", Acces::Admin, modifier);
}

HttpResponse PersonnelEndpoints::lister(Contexte &c)
{
    QJsonArray donnees;
    for (const Utilisateur *membre : c.store.personnel(c.institut->id))
        donnees.append(AuthEndpoints::utilisateurJson(c.store, *membre, false));
    return Reponses::donnees(donnees);
}

HttpResponse PersonnelEndpoints::modifier(Contexte &c)
{
    Utilisateur *membre = c.store.utilisateur(c.id());
    // A member of another institute gets the same 404 as an unknown id, so the answer does not
    // reveal that the account exists.
    if (!membre || membre->supprime || membre->institutId != c.institut->id)
        return Reponses::introuvable();
    Validateur v(c.corps);
    const auto actif = v.booleen("is_active", false);
    const auto role = v.choix("role", {"admin", "praticien"}, false);
    // Starting from the current colour separates two cases: an absent key keeps it, an explicit
    // null clears it.
    std::optional<QString> couleur = membre->couleur;
    if (c.corps.contains("couleur_agenda"))
        couleur = v.choix("couleur_agenda", CatalogueEndpoints::couleurs(), false);
    if (!v.valide())
        return v.reponse();

    const bool soiMeme = membre->id == c.utilisateur->id;
    // Comparing the optional with false matches only an explicit false; an absent field does not
    // trigger the rule.
    if (soiMeme && actif == false)
        v.erreur("is_active", QStringLiteral("Vous ne pouvez pas désactiver votre propre compte."));
    if (soiMeme && role == QLatin1String("praticien") && membre->estAdmin())
        v.erreur("role", QStringLiteral("Vous ne pouvez pas retirer votre propre rôle d'administrateur."));
    if (!v.valide())
        return v.reponse();

    // The earlier state is kept so that only the change from active to inactive revokes tokens,
    // not a repeated deactivation.
    const bool etaitActif = membre->isActive;
    if (actif)
        membre->isActive = *actif;
    if (role)
        membre->role = *role;
    membre->couleur = couleur;
    // A deactivated account is signed out of every device.
    if (etaitActif && !membre->isActive)
        c.store.revoquerJetons(membre->id);
    // A change of role alone publishes nothing.
    if (c.corps.contains("couleur_agenda") || actif)
        c.store.publier(c.institut->id, QStringLiteral("agenda.modifie"), QJsonObject{}, c.socketExclu());
    return Reponses::donnees(AuthEndpoints::utilisateurJson(c.store, *membre, false));
}

} // namespace standin
