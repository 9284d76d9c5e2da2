/*
 * Turns one appointment's JSON object into a RendezVous, reading flat keys through the toolkit's
 * readers and nested objects through a local helper that returns a pointer into the parsed
 * document. A mandatory nested object that is missing, or a nested value that is not an object,
 * throws MalformedAnswer, so no half-filled appointment is returned. The pointers serve only
 * during the parse.
 */
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

// The nested objects are read in place: an agenda answer holds thousands of them.
const bj::object *objet(const bj::object &json, std::string_view cle, bool requis)
{
    // An absent key and an explicit null are one case: an error when requis, nullptr otherwise.
    const bj::value *v = tj::find(json, cle);
    if (v == nullptr || v->is_null()) {
        if (requis)
            throw tj::MalformedAnswer("missing key \"" + std::string(cle) + "\"");
        return nullptr;
    }
    // Another type throws even for an optional key: "forfait": 3 is an error, not an absent
    // package.
    if (!v->is_object())
        throw tj::MalformedAnswer("expected an object at \"" + std::string(cle) + "\"");
    return &v->get_object();
}

std::optional<CouleurAgenda> couleur(const bj::object &json)
{
    const auto nom = tj::lenient<QString>(json, "couleur_agenda");
    return nom ? couleur_agenda::depuisApi(*nom) : std::nullopt;
}

} // namespace

QString RendezVous::clientNomComplet() const
{
    return clientPrenom + QLatin1Char(' ') + clientNom;
}

RendezVous RendezVous::fromJson(const bj::object &json)
{
    RendezVous r;
    r.id = tj::required<int>(json, "id");
    // An instant written as 10:00+02:00 is kept as 08:00 UTC.
    r.debut = tj::required<QDateTime>(json, "debut").toUTC();
    r.fin = tj::required<QDateTime>(json, "fin").toUTC();
    r.statut = statut_rendez_vous::depuisApi(tj::required<QString>(json, "statut"));
    r.statutLibelle = tj::required<QString>(json, "statut_libelle");

    // With requis true the helper throws rather than return nullptr, which makes the dereference
    // valid here and for prestation.
    const bj::object &client = *objet(json, "client", true);
    r.clientId = tj::required<int>(client, "id");
    r.clientNom = tj::required<QString>(client, "nom");
    r.clientPrenom = tj::required<QString>(client, "prenom");
    r.clientTelephone = tj::optional<QString>(client, "telephone");

    const bj::object &prestation = *objet(json, "prestation", true);
    r.prestationId = tj::required<int>(prestation, "id");
    r.prestationNom = tj::required<QString>(prestation, "nom");
    r.prestationCouleur = couleur(prestation);

    if (const bj::object *praticien = objet(json, "praticien", false))
        r.praticien = MembreEquipe::fromJson(*praticien);

    if (const bj::object *forfait = objet(json, "forfait", false)) {
        Forfait f;
        f.id = tj::required<int>(*forfait, "id");
        // The session counts stay empty when absent, which is not the same as zero left.
        f.nom = tj::optional<QString>(*forfait, "nom", QStringLiteral("Forfait"));
        f.seancesIncluses = tj::optional<int>(*forfait, "seances_incluses");
        f.seancesRestantes = tj::optional<int>(*forfait, "seances_restantes");
        r.forfait = std::move(f);
    }

    // The final price and the rest are taken as sent, not recomputed from the base price and the
    // discount.
    r.prixBase = tj::required<qint64>(json, "prix_base");
    r.remisePourcentage = tj::required<int>(json, "remise_pourcentage");
    r.prixFinal = tj::required<qint64>(json, "prix_final");
    r.montantEncaisse = tj::required<qint64>(json, "montant_encaisse");
    r.resteAPayer = tj::required<qint64>(json, "reste_a_payer");
    r.remarque = tj::optional<QString>(json, "remarque");
    r.reserveEnLigne = tj::optional<bool>(json, "reserve_en_ligne", false);
    return r;
}
