#include "features/clients/domain/client.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

// The first character, a surrogate pair kept whole.
QString premier(const QString &texte)
{
    if (texte.isEmpty())
        return {};
    return texte.left(
        texte.at(0).isHighSurrogate() && texte.size() > 1 && texte.at(1).isLowSurrogate() ? 2 : 1);
}

template <class R>
std::vector<R> listeOuVide(const bj::object &json, std::string_view cle, R (*lire)(const bj::object &))
{
    const bj::array *liste = tj::optionalArray(json, cle);
    if (!liste)
        return {};
    const std::function<R(const bj::object &)> f = lire;
    return tj::list<R>(*liste, f);
}

} // namespace

QString Client::nomComplet() const
{
    return prenom + QLatin1Char(' ') + nom;
}

QString Client::initiales() const
{
    return (premier(prenom) + premier(nom)).toUpper();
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
    c.consentementEmail = tj::optional<bool>(json, "consentement_email", false);
    c.consentementSms = tj::optional<bool>(json, "consentement_sms", false);
    if (const auto optOut = tj::optional<QDateTime>(json, "sms_opt_out_at"))
        c.smsOptOutAt = optOut->toUTC();
    c.rendezVous = listeOuVide(json, "rendez_vous", &RendezVousClient::fromJson);
    c.forfaits = listeOuVide(json, "forfaits", &ForfaitClient::fromJson);
    return c;
}
