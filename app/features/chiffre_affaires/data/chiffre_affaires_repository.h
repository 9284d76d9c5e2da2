#pragma once

#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"
#include "features/chiffre_affaires/domain/page_encaissements.h"
#include "features/rendez_vous/domain/periode.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>

// The revenue report of the institute, computed by the back end. A failed exchange throws
// ApiException; an answer that cannot be read throws toolkit::json::MalformedAnswer.
class ChiffreAffairesRepository {
public:
    virtual ~ChiffreAffairesRepository() = default;

    virtual QCoro::Task<BilanChiffreAffaires> bilan(Periode periode) = 0;
    // One page of the payments of the period; the page size is the back end's.
    virtual QCoro::Task<PageEncaissements> encaissements(Periode periode, int page = 1) = 0;
};

// Rebuilt when the HTTP client or the signed-in user changes.
extern const toolkit::Provider<std::shared_ptr<ChiffreAffairesRepository>> chiffreAffairesRepositoryProvider;

// The report of one period.
extern const toolkit::AsyncFamily<BilanChiffreAffaires, Periode> bilanChiffreAffairesProvider;
