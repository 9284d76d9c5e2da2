#include "features/mise_a_jour/data/http_mise_a_jour_repository.h"

#include "core/api/client_http.h"

#include <algorithm>

QCoro::Task<std::optional<MiseAJour>> HttpMiseAJourRepository::verifier(int build, QString plateforme)
{
    ParametresRequete parametres{
        {QStringLiteral("plateforme"), plateforme}, {QStringLiteral("build"), QString::number(build)}};
    return lireCorps<std::optional<MiseAJour>>(
        _get(QStringLiteral("/application/mise-a-jour"), std::move(parametres)), &MiseAJour::depuisReponse);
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
    return _appel(http().telecharger(
        QUrl(url), std::move(destination), std::move(suivi), delaiReceptionTelechargement));
}

std::optional<double> HttpMiseAJourRepository::fraction(qint64 recus, qint64 annonces, qint64 taille)
{
    const qint64 total = annonces < 1 ? taille : annonces;
    if (total <= 0)
        return std::nullopt;
    return std::clamp(double(recus) / double(total), 0.0, 1.0);
}
