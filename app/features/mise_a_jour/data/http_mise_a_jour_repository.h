#pragma once

#include "core/api/repository_http.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"

class HttpMiseAJourRepository final : public MiseAJourRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<std::optional<MiseAJour>> verifier(int build, QString plateforme) override;
    QCoro::Task<> telecharger(
        QString url, QString destination, Progression progression, qint64 taille) override;

    // The fraction to report for a progress notice; none when no total is known.
    static std::optional<double> fraction(qint64 recus, qint64 annonces, qint64 taille);

    // An archive is large: the server may pause longer than for an API answer.
    static constexpr std::chrono::milliseconds delaiReceptionTelechargement{120'000};
};
