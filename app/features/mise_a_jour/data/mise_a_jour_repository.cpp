#include "features/mise_a_jour/data/mise_a_jour_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"

#include <algorithm>

HttpMiseAJourRepository::HttpMiseAJourRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpMiseAJourRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<std::optional<MiseAJour>> HttpMiseAJourRepository::verifier(int build, QString plateforme)
{
    const QString chemin = QStringLiteral("/application/mise-a-jour");
    const ParametresRequete parametres{
        {QStringLiteral("plateforme"), plateforme}, {QStringLiteral("build"), QString::number(build)}};
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, parametres));
    co_return MiseAJour::depuisReponse(enveloppe::corpsObjet(reponse));
}

QCoro::Task<> HttpMiseAJourRepository::telecharger(
    QString url, QString destination, Progression progression, qint64 taille)
{
    ClientHttp::Progression suivi;
    if (progression) {
        // When the server announces no length, the network layer's last notice gives the bytes
        // received as the total: once a notice has said "no length", the offer's size stays the total.
        auto sansLongueur = std::make_shared<bool>(false);
        suivi = [progression = std::move(progression), taille, sansLongueur](qint64 recus, qint64 annonces) {
            *sansLongueur = *sansLongueur || annonces < 1;
            if (const std::optional<double> f = fraction(recus, *sansLongueur ? -1 : annonces, taille))
                progression(*f);
        };
    }
    const QUrl adresse(url);
    co_await _appel(
        m_http->telecharger(adresse, std::move(destination), std::move(suivi), delaiReceptionTelechargement));
}

std::optional<double> HttpMiseAJourRepository::fraction(qint64 recus, qint64 annonces, qint64 taille)
{
    const qint64 total = annonces < 1 ? taille : annonces;
    if (total <= 0)
        return std::nullopt;
    return std::clamp(double(recus) / double(total), 0.0, 1.0);
}

const toolkit::Provider<std::shared_ptr<MiseAJourRepository>> miseAJourRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<MiseAJourRepository> {
        return std::make_shared<HttpMiseAJourRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);
