/*
 * Serves the services and packages of one institute: installer binds each path to a handler, and
 * the handlers work directly on the maps of c.institut. Creation and full update of either kind
 * meet in an enregistrer method, which validates the whole body before it writes anything, so a
 * refused request leaves the stored element as it was. Display order lives in the rang field of
 * each element: parRang reads it, rangSuivant extends it and ordonner rewrites it. Deletion is
 * refused with a 409 while other records still refer to the element.
 */
#include "catalogue_endpoints.h"

#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>

#include <algorithm>

namespace standin {

namespace {

// Returns pointers into the map itself, so the list must not outlive the collection or be used
// after one of its elements is erased.
template <typename T> QList<const T *> parRang(const std::map<qint64, T> &collection)
{
    QList<const T *> liste;
    for (const auto &[id, element] : collection)
        liste.append(&element);
    // The map is walked by ascending id and the sort is stable, so elements with equal ranks stay
    // in id order.
    std::stable_sort(liste.begin(), liste.end(), [](const T *a, const T *b) { return a->rang < b->rang; });
    return liste;
}

// Takes the highest rank plus one rather than the element count, because deletions leave gaps.
// With ranks 1 and 2 left after 0 was deleted, the count would give 2, already taken, while this
// gives 3. An empty collection gives 0.
template <typename T> int rangSuivant(const std::map<qint64, T> &collection)
{
    // Starting from 0 gives the first element of an empty collection rank 0, the same base
    // ordonner counts from.
    int rang = 0;
    for (const auto &[id, element] : collection)
        rang = qMax(rang, element.rang + 1);
    return rang;
}

// The new order must name every element once; elements it leaves out would lose their place.
template <typename T> HttpResponse ordonner(Contexte &c, std::map<qint64, T> &collection)
{
    Validateur v(c.corps);
    const auto ids = v.entiers("ids", true);
    // The comparison needs a readable list; without one, the validity check below ends the request
    // before ids is dereferenced.
    if (ids) {
        QList<qint64> attendus;
        for (const auto &[id, element] : collection)
            attendus.append(id);
        // Sorted on a copy, because the order of ids as received is the very thing to be stored.
        // attendus needs no sort since the map yields its keys in ascending order. A missing,
        // unknown or repeated id makes the two lists differ.
        QList<qint64> recus = *ids;
        std::sort(recus.begin(), recus.end());
        if (recus != attendus)
            v.erreur("ids", QStringLiteral("La liste doit contenir chaque élément une seule fois."));
    }
    if (!v.valide())
        return v.reponse();
    // The position in the request becomes the rank: ids 9, 3, 5 give element 9 rank 0, element 3
    // rank 1 and element 5 rank 2. The check above ensures that the subscript finds existing
    // elements and inserts none.
    for (qsizetype rang = 0; rang < ids->size(); ++rang)
        collection[ids->at(rang)].rang = int(rang);
    return Reponses::message(200, QStringLiteral("Ordre enregistré."));
}

} // namespace

// The values colorierPrestation accepts for couleur_agenda. The list is built on the first call
// and kept for the life of the program, so the returned reference stays valid.
const QStringList &CatalogueEndpoints::couleurs()
{
    static const QStringList liste{
        "terracotta", "ardoise", "sauge", "prune", "ambre", "rose", "lagon", "olive", "lavande", "taupe"};
    return liste;
}

void CatalogueEndpoints::installer(Api &api)
{
    // Reading needs Acces::Personnel, while each route that changes something needs Acces::Admin.
    api.route("GET", "/prestations", Acces::Personnel, listerPrestations);
    api.route("POST", "/prestations", Acces::Admin, creerPrestation);
    // Registered ahead of the {id} pattern of the same verb, which also has the shape of this
    // path; keep that order in case routes are tried in turn.
    api.route("PUT", "/prestations/ordre", Acces::Admin, ordonnerPrestations);
    api.route("PUT", "/prestations/{id}", Acces::Admin, modifierPrestation);
    api.route("PATCH", "/prestations/{id}", Acces::Admin, colorierPrestation);
    api.route("DELETE", "/prestations/{id}", Acces::Admin, supprimerPrestation);

    api.route("GET", "/formules", Acces::Personnel, listerFormules);
    api.route("POST", "/formules", Acces::Admin, creerFormule);
    api.route("PUT", "/formules/ordre", Acces::Admin, ordonnerFormules);
    api.route("PUT", "/formules/{id}", Acces::Admin, modifierFormule);
    api.route("DELETE", "/formules/{id}", Acces::Admin, supprimerFormule);
}

// The rank is not sent: a client learns the order from the position in the list.
QJsonObject CatalogueEndpoints::prestationJson(const Prestation &prestation)
{
    return QJsonObject{{"id", prestation.id}, {"nom", prestation.nom},
        {"categorie", FormatJson::texte(prestation.categorie)},
        {"description", FormatJson::texte(prestation.description)},
        {"duree_minutes", prestation.dureeMinutes}, {"prix", prestation.prix},
        {"is_active", prestation.isActive},
        {"calcom_event_type_id", FormatJson::entier(prestation.calcomEventTypeId)},
        {"couleur_agenda", FormatJson::texte(prestation.couleur)}};
}

// Needs the institute as well, because a package stores only the ids of its services; their names
// and prices are looked up at each call and so follow later changes to the service.
QJsonObject CatalogueEndpoints::formuleJson(const Institut &institut, const Formule &formule)
{
    QJsonArray prestations;
    for (const qint64 id : formule.prestationIds) {
        // An id with no matching service is left out of the array instead of producing an
        // incomplete entry.
        if (const Prestation *prestation = trouver(institut.prestations, id)) {
            prestations.append(QJsonObject{
                {"prestation_id", id}, {"nom", prestation->nom}, {"prix_unitaire", prestation->prix}});
        }
    }
    return QJsonObject{{"id", formule.id}, {"nom", formule.nom},
        {"description", FormatJson::texte(formule.description)}, {"prix", formule.prix},
        {"seances", formule.seances}, {"prestations", prestations},
        {"validite_jours", FormatJson::entier(formule.validiteJours)}, {"is_active", formule.isActive}};
}

HttpResponse CatalogueEndpoints::listerPrestations(Contexte &c)
{
    QJsonArray donnees;
    for (const Prestation *prestation : parRang(c.institut->prestations))
        donnees.append(prestationJson(*prestation));
    return Reponses::donnees(donnees);
}

// Shared by creation and update. The service comes in by value, so the fields set before the
// validity check touch only a copy. statut is the HTTP status of the answer and also the switch:
// 201 assigns a new id and rank, any other value writes under the id already carried.
HttpResponse CatalogueEndpoints::enregistrerPrestation(Contexte &c, Prestation prestation, int statut)
{
    Validateur v(c.corps);
    prestation.nom = v.texte("nom", QStringLiteral("Le nom de la prestation est obligatoire."));
    prestation.categorie = v.texteFacultatif("categorie", 100);
    prestation.description = v.texteFacultatif("description", 2000);
    const auto duree = v.entier("duree_minutes", true, 5, 600);
    const auto prix = v.entier("prix", true, 0, Q_INT64_C(10000000));
    const auto actif = v.booleen("is_active", true);
    if (!v.valide())
        return v.reponse();
    // The results may be dereferenced only here, once the validator has accepted the body.
    prestation.dureeMinutes = int(*duree);
    prestation.prix = *prix;
    prestation.isActive = *actif;
    if (statut == 201) {
        prestation.id = c.store.nouvelId();
        prestation.rang = rangSuivant(c.institut->prestations);
    }
    // Inserts a new entry on creation and overwrites the existing one on update, where the caller
    // has already checked that the id exists.
    Prestation &enregistree = c.institut->prestations[prestation.id];
    enregistree = prestation;
    return Reponses::donnees(prestationJson(enregistree), statut);
}

HttpResponse CatalogueEndpoints::creerPrestation(Contexte &c)
{
    return enregistrerPrestation(c, Prestation{}, 201);
}

HttpResponse CatalogueEndpoints::modifierPrestation(Contexte &c)
{
    const Prestation *prestation = trouver(c.institut->prestations, c.id());
    if (!prestation)
        return Reponses::introuvable();
    // Passing the stored service as the base keeps what the body does not set here: its id, rank,
    // colour and calcomEventTypeId.
    return enregistrerPrestation(c, *prestation, 200);
}

HttpResponse CatalogueEndpoints::colorierPrestation(Contexte &c)
{
    Prestation *prestation = trouver(c.institut->prestations, c.id());
    if (!prestation)
        return Reponses::introuvable();
    Validateur v(c.corps);
    // The key must be present, since colour is the one thing this request changes; the read below
    // does not itself demand it.
    if (!c.corps.contains("couleur_agenda"))
        v.erreur("couleur_agenda", Validateur::obligatoire());
    const auto couleur = v.choix("couleur_agenda", couleurs(), false);
    if (!v.valide())
        return v.reponse();
    prestation->couleur = couleur;
    // The colour shows in the agenda, hence the event for the institute, published only after the
    // new value is stored.
    c.store.publier(c.institut->id, QStringLiteral("agenda.modifie"), QJsonObject{}, c.socketExclu());
    return Reponses::donnees(prestationJson(*prestation));
}

// A service stays as long as an appointment, a package on offer or a package already sold names
// its id, since each of these would be left pointing at nothing. The three scans feed one flag and
// one answer, which suggests archiving instead.
HttpResponse CatalogueEndpoints::supprimerPrestation(Contexte &c)
{
    Institut &institut = *c.institut;
    if (!trouver(institut.prestations, c.id()))
        return Reponses::introuvable();
    const qint64 id = c.id();
    bool utilisee = false;
    for (const auto &[cle, rendezVous] : institut.rendezVous)
        utilisee = utilisee || rendezVous.prestationId == id;
    for (const auto &[cle, formule] : institut.formules)
        utilisee = utilisee || formule.prestationIds.contains(id);
    for (const auto &[cle, forfait] : institut.forfaits)
        utilisee = utilisee || forfait.prestationIds.contains(id);
    if (utilisee) {
        return Reponses::message(409,
            QStringLiteral(
                "Cette prestation figure dans des rendez-vous ou des forfaits : archivez-la plutôt."),
            QStringLiteral("prestation_utilisee"));
    }
    institut.prestations.erase(id);
    return Reponses::message(200, QStringLiteral("Prestation supprimée."));
}

HttpResponse CatalogueEndpoints::ordonnerPrestations(Contexte &c)
{
    return ordonner(c, c.institut->prestations);
}

HttpResponse CatalogueEndpoints::listerFormules(Contexte &c)
{
    // Only the exact value 1 filters; with another value or no parameter, inactive packages are
    // listed too.
    const bool activesSeulement = c.requete.queryValue("actives") == QLatin1String("1");
    QJsonArray donnees;
    for (const Formule *formule : parRang(c.institut->formules)) {
        if (!activesSeulement || formule->isActive)
            donnees.append(formuleJson(*c.institut, *formule));
    }
    return Reponses::donnees(donnees);
}

// Works like enregistrerPrestation, including the role of statut, and also checks the listed
// services against the institute's own.
HttpResponse CatalogueEndpoints::enregistrerFormule(Contexte &c, Formule formule, int statut)
{
    Validateur v(c.corps);
    formule.nom = v.texte("nom", QStringLiteral("Le nom du forfait est obligatoire."));
    formule.description = v.texteFacultatif("description", 2000);
    const auto prix = v.entier("prix", true, 0, Q_INT64_C(100000000));
    const auto seances = v.entier("seances", true, 1, 100);
    const auto validite = v.entier("validite_jours", false, 1, 3650);
    const auto actif = v.booleen("is_active", true);
    const auto prestations = v.entiers("prestations", true);
    if (prestations && prestations->isEmpty())
        v.erreur("prestations", QStringLiteral("Choisissez au moins une prestation."));
    // The condition on prestations skips the loop when the list could not be read. Each unknown id
    // is reported under its own index, such as prestations.2 for the third entry, so one answer
    // covers them all.
    for (qsizetype i = 0; prestations && i < prestations->size(); ++i) {
        if (!trouver(c.institut->prestations, prestations->at(i)))
            v.erreur(
                "prestations." + QString::number(i), QStringLiteral("Cette prestation est introuvable."));
    }
    if (!v.valide())
        return v.reponse();
    formule.prix = *prix;
    formule.seances = int(*seances);
    // The validity is optional and is stored as read, without a dereference; the value comes from
    // this request and not from the earlier package.
    formule.validiteJours = validite;
    formule.isActive = *actif;
    // On update the copy still holds the former services, so it is emptied before the new ones are
    // added. Repeated ids are dropped at their second appearance: 4, 7, 4 is stored as 4, 7.
    formule.prestationIds.clear();
    for (const qint64 id : *prestations) {
        if (!formule.prestationIds.contains(id))
            formule.prestationIds.append(id);
    }
    if (statut == 201) {
        formule.id = c.store.nouvelId();
        formule.rang = rangSuivant(c.institut->formules);
    }
    Formule &enregistree = c.institut->formules[formule.id];
    enregistree = formule;
    return Reponses::donnees(formuleJson(*c.institut, enregistree), statut);
}

HttpResponse CatalogueEndpoints::creerFormule(Contexte &c)
{
    return enregistrerFormule(c, Formule{}, 201);
}

HttpResponse CatalogueEndpoints::modifierFormule(Contexte &c)
{
    const Formule *formule = trouver(c.institut->formules, c.id());
    if (!formule)
        return Reponses::introuvable();
    return enregistrerFormule(c, *formule, 200);
}

// Only sold packages block the deletion, since they keep the id of the package they came from; the
// services it lists are not affected.
HttpResponse CatalogueEndpoints::supprimerFormule(Contexte &c)
{
    Institut &institut = *c.institut;
    if (!trouver(institut.formules, c.id()))
        return Reponses::introuvable();
    const qint64 id = c.id();
    for (const auto &[cle, forfait] : institut.forfaits) {
        if (forfait.formuleId == id) {
            return Reponses::message(409,
                QStringLiteral("Ce forfait a déjà été vendu à des clients : archivez-le plutôt."),
                QStringLiteral("formule_vendue"));
        }
    }
    institut.formules.erase(id);
    return Reponses::message(200, QStringLiteral("Forfait supprimé."));
}

HttpResponse CatalogueEndpoints::ordonnerFormules(Contexte &c)
{
    return ordonner(c, c.institut->formules);
}

} // namespace standin
