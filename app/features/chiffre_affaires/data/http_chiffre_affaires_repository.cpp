/*
 * Turns the two revenue queries into GET requests and hands the answers to the shared readers, one
 * for an object and one for a page. Both send the bounds of the period as days under the same
 * keys.
 */
#include "features/chiffre_affaires/data/http_chiffre_affaires_repository.h"

QString HttpChiffreAffairesRepository::_jour(const QDate &jour)
{
    return toolkit::json::isoDay(jour);
}

// Not a coroutine: the parameters become strings before the task is returned, so nothing refers to
// `periode` afterwards.
QCoro::Task<BilanChiffreAffaires> HttpChiffreAffairesRepository::bilan(Periode periode)
{
    ParametresRequete parametres{
        {QStringLiteral("du"), _jour(periode.du)}, {QStringLiteral("au"), _jour(periode.au)}};
    return lireObjet<BilanChiffreAffaires>(_get(QStringLiteral("/chiffre-affaires"), std::move(parametres)));
}

QCoro::Task<PageEncaissements> HttpChiffreAffairesRepository::encaissements(Periode periode, int page)
{
    ParametresRequete parametres{{QStringLiteral("du"), _jour(periode.du)},
        {QStringLiteral("au"), _jour(periode.au)}, {QStringLiteral("page"), QString::number(page)}};
    return lirePage<Encaissement>(_get(QStringLiteral("/chiffre-affaires/paiements"), std::move(parametres)));
}
