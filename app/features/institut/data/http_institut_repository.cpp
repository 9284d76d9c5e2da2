/*
 * Implements the institute's repository on the helpers of RepositoryHttp. Each method starts a
 * request with a verb helper and passes the pending exchange to lireObjet, lireListe or
 * sansResultat, which produces the returned task.
 */
#include "features/institut/data/http_institut_repository.h"

#include "core/api/sans_secret.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

QCoro::Task<InformationsInstitut> HttpInstitutRepository::informations()
{
    return lireObjet<InformationsInstitut>(_get(QStringLiteral("/institut")));
}

QCoro::Task<InformationsInstitut> HttpInstitutRepository::modifierInformations(Champs champs)
{
    bj::object corps;
    for (const auto &[cle, valeur] : champs)
        corps[tj::view(cle.toUtf8())] = tj::textOrNull(valeur);
    return lireObjet<InformationsInstitut>(_patch(QStringLiteral("/institut"), std::move(corps)));
}

QCoro::Task<ConfigurationCalcom> HttpInstitutRepository::calcom()
{
    return lireObjet<ConfigurationCalcom>(_get(QStringLiteral("/calcom")));
}

QCoro::Task<int> HttpInstitutRepository::enregistrerCleApi(QString cleApi)
{
    auto echange = _put(QStringLiteral("/calcom/cle-api"), bj::object{{"cle_api", tj::text(cleApi)}});
    // The exchange is wrapped with the key before it is read, so that a failure passes through the
    // masking first.
    return lireObjet<int>(masquerSecret(std::move(echange), cleApi), champ<int>("types_evenements"));
}

QCoro::Task<std::vector<TypeEvenementCalcom>> HttpInstitutRepository::typesEvenements()
{
    return lireListe<TypeEvenementCalcom>(_get(QStringLiteral("/calcom/types-evenements")));
}

QCoro::Task<> HttpInstitutRepository::associer(int typeEvenementId, std::optional<int> prestationId)
{
    // Unlinking sends an explicit null, {"prestation_id": null}, not an empty body; service 12
    // gives {"prestation_id": 12}.
    bj::object corps{{"prestation_id", prestationId ? bj::value(*prestationId) : bj::value(nullptr)}};
    return sansResultat(
        _put(QStringLiteral("/calcom/types-evenements/%1").arg(typeEvenementId), std::move(corps)));
}

QCoro::Task<QString> HttpInstitutRepository::genererSecretWebhook()
{
    return lireObjet<QString>(_post(QStringLiteral("/calcom/secret-webhook")), champ<QString>("secret"));
}

QCoro::Task<ResultatSynchronisation> HttpInstitutRepository::synchroniserCalcom()
{
    return lireObjet<ResultatSynchronisation>(_post(QStringLiteral("/calcom/synchroniser")));
}

QCoro::Task<std::vector<EvenementCalcom>> HttpInstitutRepository::evenementsCalcom()
{
    return lireListe<EvenementCalcom>(_get(QStringLiteral("/calcom/evenements")));
}
