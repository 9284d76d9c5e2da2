/*
 * Reads the settings of the campaign form and computes the SMS text with its opt-out mention.
 */
#include "features/campagnes/domain/configuration_campagnes.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

QString ConfigurationCampagnes::smsFinal(const QString &texte) const
{
    // Only the end is cut; leading white space stays. "Promo  " becomes "Promo", then a line break
    // and the mention.
    qsizetype fin = texte.size();
    while (fin > 0 && texte.at(fin - 1).isSpace())
        --fin;
    const QString sansFin = texte.left(fin);
    // The search is case-sensitive, so a text that says "Stop" still gets the mention.
    if (sansFin.contains(QLatin1String("STOP")))
        return sansFin;
    return sansFin + QLatin1Char('\n') + mentionStop;
}

ConfigurationCampagnes ConfigurationCampagnes::fromJson(const bj::object &json)
{
    ConfigurationCampagnes c;
    const std::function<VariableModele(const bj::object &)> lire = &VariableModele::fromJson;
    c.variables = tj::list<VariableModele>(tj::requiredArray(json, "variables"), lire);
    c.mentionStop = tj::required<QString>(json, "mention_stop");
    c.emailConfigure = tj::required<bool>(json, "email_configure");
    c.smsConfigure = tj::required<bool>(json, "sms_configure");
    c.rythmeSms = tj::required<QString>(json, "rythme_sms");
    return c;
}
