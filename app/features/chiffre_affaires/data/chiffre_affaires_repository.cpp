/*
 * Wires the revenue report into the providers: one provider supplies the repository over HTTP, and
 * a family built on it loads one report per period. Both watch what they depend on, so a new
 * session replaces the repository, and a new repository makes the reports load again.
 */
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/chiffre_affaires/data/http_chiffre_affaires_repository.h"

const toolkit::Provider<std::shared_ptr<ChiffreAffairesRepository>> chiffreAffairesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<ChiffreAffairesRepository> {
        return std::make_shared<HttpChiffreAffairesRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncFamily<BilanChiffreAffaires, Periode> bilanChiffreAffairesProvider(
    [](toolkit::Ref &ref, const Periode &periode) -> QCoro::Task<BilanChiffreAffaires> {
        std::shared_ptr<ChiffreAffairesRepository> depot = ref.watch(chiffreAffairesRepositoryProvider);
        // `periode` is a reference that may not outlive the first suspension, so the key is copied
        // into the coroutine's frame beforehand. The local `depot` likewise keeps the repository
        // alive during the request.
        const Periode cle = periode;
        co_return co_await depot->bilan(cle);
    });
