#pragma once

#include "core/api/repository_http.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"

class HttpChiffreAffairesRepository final : public ChiffreAffairesRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<BilanChiffreAffaires> bilan(Periode periode) override;
    QCoro::Task<PageEncaissements> encaissements(Periode periode, int page = 1) override;

private:
    // A day of a query: "yyyy-MM-dd" from the local calendar.
    static QString _jour(const QDate &jour);
};
