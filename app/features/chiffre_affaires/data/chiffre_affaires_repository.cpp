#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "toolkit/json/json.h"

HttpChiffreAffairesRepository::HttpChiffreAffairesRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpChiffreAffairesRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QString HttpChiffreAffairesRepository::_jour(const QDate &jour)
{
    return toolkit::json::isoDay(jour);
}

QCoro::Task<BilanChiffreAffaires> HttpChiffreAffairesRepository::bilan(Periode periode)
{
    const QString chemin = QStringLiteral("/chiffre-affaires");
    ParametresRequete parametres{
        {QStringLiteral("du"), _jour(periode.du)}, {QStringLiteral("au"), _jour(periode.au)}};
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, std::move(parametres)));
    co_return BilanChiffreAffaires::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<PageEncaissements> HttpChiffreAffairesRepository::encaissements(Periode periode, int page)
{
    const QString chemin = QStringLiteral("/chiffre-affaires/paiements");
    ParametresRequete parametres{{QStringLiteral("du"), _jour(periode.du)},
        {QStringLiteral("au"), _jour(periode.au)}, {QStringLiteral("page"), QString::number(page)}};
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, std::move(parametres)));
    co_return PageEncaissements::fromReponse(enveloppe::corpsObjet(reponse));
}

const toolkit::Provider<std::shared_ptr<ChiffreAffairesRepository>> chiffreAffairesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<ChiffreAffairesRepository> {
        ref.watch(utilisateurIdProvider);
        return std::make_shared<HttpChiffreAffairesRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncFamily<BilanChiffreAffaires, Periode> bilanChiffreAffairesProvider(
    [](toolkit::Ref &ref, const Periode &periode) -> QCoro::Task<BilanChiffreAffaires> {
        std::shared_ptr<ChiffreAffairesRepository> depot = ref.watch(chiffreAffairesRepositoryProvider);
        const Periode cle = periode;
        co_return co_await depot->bilan(cle);
    });
