/*
 * Reads a client from the back end's JSON and derives the display name and initials. The id and
 * both names must be present, contact details may be absent, and appointments and packages are
 * each read by their own fromJson.
 */
#include "features/clients/domain/client.h"

#include "core/api/liste_ou_vide.h"
#include "core/formatage.h"
#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

QString Client::nomComplet() const
{
    return prenom + QLatin1Char(' ') + nom;
}

QString Client::initiales() const
{
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no argument.
    return ::initiales(prenom, nom);
}

Client Client::fromJson(const bj::object &json)
{
    Client c;
    c.id = tj::required<int>(json, "id");
    c.nom = tj::required<QString>(json, "nom");
    c.prenom = tj::required<QString>(json, "prenom");
    c.email = tj::optional<QString>(json, "email");
    c.telephone = tj::optional<QString>(json, "telephone");
    c.remarques = tj::optional<QString>(json, "remarques");
    // A consent missing from the answer reads as not given.
    c.consentementEmail = tj::optional<bool>(json, "consentement_email", false);
    c.consentementSms = tj::optional<bool>(json, "consentement_sms", false);
    if (const auto optOut = tj::optional<QDateTime>(json, "sms_opt_out_at"))
        c.smsOptOutAt = optOut->toUTC();
    c.rendezVous = listeOuVide<RendezVousClient>(json, "rendez_vous", &RendezVousClient::fromJson);
    c.forfaits = listeOuVide<ForfaitClient>(json, "forfaits", &ForfaitClient::fromJson);
    return c;
}
