/*
 * Builds a campaign from the back end's JSON and names its channels. `fromJson` delegates the
 * target, the state and the counters to their own types, and brings every date to UTC, leaving the
 * change to local time to the code that displays it.
 */
#include "features/campagnes/domain/campagne.h"

#include "toolkit/json/json.h"

#include <QStringList>

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

// An absent date stays none, which means that the step has not been dated.
std::optional<QDateTime> instant(const bj::object &json, std::string_view cle)
{
    const auto t = tj::optional<QDateTime>(json, cle);
    return t ? std::optional<QDateTime>(t->toUTC()) : std::nullopt;
}

} // namespace

QString Campagne::canaux() const
{
    QStringList c;
    if (email)
        c << QStringLiteral("Email");
    if (sms)
        c << QStringLiteral("SMS");
    return c.join(QStringLiteral(" + "));
}

Campagne Campagne::fromJson(const bj::object &json)
{
    Campagne c;
    c.id = tj::required<int>(json, "id");
    c.nom = tj::required<QString>(json, "nom");
    c.email = tj::required<bool>(json, "email");
    c.sms = tj::required<bool>(json, "sms");
    c.sujet = tj::optional<QString>(json, "sujet");
    c.emailTexte = tj::optional<QString>(json, "email_texte");
    c.smsTexte = tj::optional<QString>(json, "sms_texte");
    c.ciblage = CiblageCampagne::fromJson(tj::requiredObject(json, "ciblage"));
    // A state unknown to `depuis` becomes `brouillon`, while `statutLibelle` keeps the back end's
    // own wording, so the two can differ.
    c.statut = statut_campagne::depuis(tj::required<QString>(json, "statut"));
    c.statutLibelle = tj::required<QString>(json, "statut_libelle");
    c.envoyerLe = instant(json, "envoyer_le");
    c.lanceeLe = instant(json, "lancee_le");
    c.termineeLe = instant(json, "terminee_le");
    c.creeLe = tj::required<QDateTime>(json, "cree_le").toUTC();
    c.bilan = BilanCampagne::fromJson(tj::requiredObject(json, "bilan"));
    return c;
}
