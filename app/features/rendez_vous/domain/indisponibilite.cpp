/*
 * Reads an unavailability from JSON and answers questions about it: its title, the days it meets
 * and whom it blocks. A closing concerns everybody, so titre, bloque and couvreTout settle that
 * case first and consult the praticiens list for an absence only. fromJson brings both instants to
 * local time.
 */
#include "features/rendez_vous/domain/indisponibilite.h"

#include "core/api/liste_ou_vide.h"
#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/vue_agenda.h"
#include "toolkit/clock/local_time.h"
#include "toolkit/json/json.h"

#include <QStringList>

namespace tj = toolkit::json;
namespace bj = boost::json;

QString Indisponibilite::titre() const
{
    if (type == TypeIndisponibilite::fermeture)
        return QStringLiteral("Institut fermé");
    QStringList prenoms;
    for (const Praticien &p : praticiens)
        prenoms << p.prenom;
    if (prenoms.size() == 1)
        return prenoms.first() + QStringLiteral(" absent(e)");
    return QStringLiteral("Absents : ") + prenoms.join(QStringLiteral(", "));
}

bool Indisponibilite::touche(const QDate &jour) const
{
    // On the local fields: building each midnight as an instant would re-read the zone every time.
    const QDateTime d = toolkit::localTime(debut);
    const QDateTime f = toolkit::localTime(fin);
    // The end is excluded, so one that falls on midnight does not reach into its day. From 14 May
    // 00:00 to 15 May 00:00 the 14th is met, because the end's date is later, but the 15th is not,
    // because the end's time is 00:00; an end at 00:30 would meet both.
    return d.date() <= jour && (f.date() > jour || (f.date() == jour && f.time() > QTime(0, 0)));
}

bool Indisponibilite::bloque(std::optional<int> praticienId) const
{
    if (type == TypeIndisponibilite::fermeture)
        return true;
    // An absence blocks nothing for an appointment without practitioner.
    if (!praticienId)
        return false;
    for (const Praticien &p : praticiens)
        if (p.id == *praticienId)
            return true;
    return false;
}

bool Indisponibilite::couvreTout(const FiltrePraticien &filtre) const
{
    if (type == TypeIndisponibilite::fermeture)
        return true;
    // With all practitioners shown, or only unassigned appointments, an absence never covers the
    // whole view, however many people it lists. Past this test the filter names one practitioner,
    // and bloque looks for that id.
    if (filtre.sansPraticien || !filtre.praticienId)
        return false;
    return bloque(filtre.praticienId);
}

Indisponibilite Indisponibilite::fromJson(const bj::object &json)
{
    Indisponibilite i;
    i.id = tj::required<int>(json, "id");
    i.type = type_indisponibilite::depuisApi(tj::lenient<QString>(json, "type").value_or(QString()));
    i.motif = motif_indisponibilite::depuisApi(tj::lenient<QString>(json, "motif"));
    i.note = tj::optional<QString>(json, "note");
    i.journeeEntiere = tj::optional<bool>(json, "journee_entiere", true);
    i.debut = tj::required<QDateTime>(json, "debut").toLocalTime();
    i.fin = tj::required<QDateTime>(json, "fin").toLocalTime();
    i.dateDebut = tj::required<QDate>(json, "date_debut");
    i.dateFin = tj::required<QDate>(json, "date_fin");
    i.periode = tj::optional<QString>(json, "periode", QString());
    i.praticiens = listeOuVide<Praticien>(json, "praticiens", [](const bj::object &o) {
        Praticien p;
        p.id = tj::required<int>(o, "id");
        p.prenom = tj::required<QString>(o, "prenom");
        p.nom = tj::required<QString>(o, "nom");
        if (const auto couleur = tj::lenient<QString>(o, "couleur_agenda"))
            p.couleur = couleur_agenda::depuisApi(*couleur);
        return p;
    });
    i.modifiable = tj::optional<bool>(json, "modifiable", false);

    // This empty object takes the place of a missing "calcom", so the reads below need no null
    // test. It is static, so the reference bound to it stays valid.
    static const bj::object sansCalcom;
    const bj::object *calcomLu = tj::optionalObject(json, "calcom");
    const bj::object &calcom = calcomLu ? *calcomLu : sansCalcom;
    // With no state to read, depuisApi falls back to `inactif`.
    i.etatCalcom = etat_calcom_indisponibilite::depuisApi(tj::lenient<QString>(calcom, "etat"));
    i.personnesCalcom = listeOuVide<PersonneCalcom>(calcom, "personnes", [](const bj::object &o) {
        PersonneCalcom p;
        p.email = tj::required<QString>(o, "email");
        p.userId = tj::optional<int>(o, "user_id");
        // Comparing an empty optional with a text gives false, so a missing status counts as not
        // synchronised, like any status other than this one.
        p.synchronisee = tj::lenient<QString>(o, "statut") == QStringLiteral("synchronisee");
        p.erreur = tj::optional<QString>(o, "erreur");
        return p;
    });
    return i;
}
