/*
 * Converts the complete message settings to and from JSON. Reading takes the plain fields, then
 * one nested object per message kind under "types", then the optional extras; writing covers only
 * what a save may change. Both loops run over `type_message::tous` and use the kind's API name as
 * the key, so a kind listed there is both read and written.
 */
#include "features/messages/domain/reglages_messages.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

ReglagesMessages ReglagesMessages::fromJson(const bj::object &json)
{
    ReglagesMessages r;
    r.actif = tj::required<bool>(json, "actif");
    if (const auto depuis = tj::optional<QDateTime>(json, "actif_depuis"))
        r.actifDepuis = depuis->toUTC();
    r.heureRappelVeille = tj::required<QString>(json, "heure_rappel_veille");
    r.heureRappelJour = tj::required<QString>(json, "heure_rappel_jour");
    r.heureRemerciement = tj::required<QString>(json, "heure_remerciement");
    r.smsDebut = tj::required<QString>(json, "sms_debut");
    r.smsFin = tj::required<QString>(json, "sms_fin");
    const bj::object &types = tj::requiredObject(json, "types");
    // Each kind needs its own object in "types". The enum value is the index into the four-entry
    // array, so a fifth kind would need a larger array.
    for (TypeMessage t : type_message::tous) {
        const QByteArray cle = type_message::api(t).toUtf8();
        r.reglage(t) = ReglageTypeMessage::fromJson(tj::requiredObject(types, cle.toStdString()));
    }
    // Without this array the list of variables simply stays empty.
    if (const bj::array *variables = tj::optionalArray(json, "variables")) {
        const std::function<VariableModele(const bj::object &)> lire = &VariableModele::fromJson;
        r.variables = tj::list<VariableModele>(*variables, lire);
    }
    // A missing flag reads as false, so the channel counts as not configured.
    r.smsConfigure = tj::optional<bool>(json, "sms_configure", false);
    r.emailConfigure = tj::optional<bool>(json, "email_configure", false);
    return r;
}

bj::object ReglagesMessages::toJson() const
{
    bj::object o;
    o["actif"] = actif;
    o["heure_rappel_veille"] = tj::text(heureRappelVeille);
    o["heure_rappel_jour"] = tj::text(heureRappelJour);
    o["heure_remerciement"] = tj::text(heureRemerciement);
    o["sms_debut"] = tj::text(smsDebut);
    o["sms_fin"] = tj::text(smsFin);
    bj::object parType;
    for (TypeMessage t : type_message::tous) {
        const QByteArray cle = type_message::api(t).toUtf8();
        parType[tj::view(cle)] = reglage(t).toJson();
    }
    o["types"] = std::move(parType);
    return o;
}
