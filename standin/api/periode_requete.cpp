/*
 * Reads the two date bounds of a listing from the query and hands back a period only when they are
 * usable together. Problems go to the caller's Validateur, so an empty result comes with an error
 * ready to be answered.
 */
#include "periode_requete.h"

#include "../http/http_request.h"
#include "validateur.h"

#include <QJsonObject>

namespace standin {

std::optional<PeriodeRequete> PeriodeRequete::lire(const HttpRequest &requete, Validateur &v)
{
    const auto lireJour = [&](const QString &cle) -> std::optional<QDate> {
        if (!requete.hasQuery(cle)) {
            v.erreur(cle, Validateur::obligatoire());
            return std::nullopt;
        }
        const auto jour = Validateur::lireJour(requete.queryValue(cle));
        if (!jour)
            v.erreur(cle, QStringLiteral("La date n'est pas valide (AAAA-MM-JJ)."));
        return jour;
    };
    // Both bounds are read before either is judged, so two bad dates are reported in one answer.
    const auto du = lireJour(QStringLiteral("du"));
    const auto au = lireJour(QStringLiteral("au"));
    if (!du || !au)
        return std::nullopt;
    // Equal dates pass and give a period of one day.
    if (*au < *du) {
        v.erreur(QStringLiteral("au"), QStringLiteral("La date de fin doit suivre la date de début."));
        return std::nullopt;
    }
    // The difference may reach 400 days; 401 is refused.
    if (du->daysTo(*au) > 400) {
        v.erreur(QStringLiteral("au"), QStringLiteral("La période ne peut pas dépasser un an."));
        return std::nullopt;
    }
    return PeriodeRequete{*du, *au};
}

} // namespace standin
