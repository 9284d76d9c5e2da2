/*
 * Supplies the institute's repository and four values loaded through it. Each loading provider
 * watches the repository provider, so a new session client gives a new repository and then new
 * loads.
 */
#include "features/institut/data/institut_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/institut/data/http_institut_repository.h"

const toolkit::Provider<std::shared_ptr<InstitutRepository>> institutRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<InstitutRepository> {
        // A new user gets a new repository, which drops every value read for the previous one.
        return std::make_shared<HttpInstitutRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<InformationsInstitut> informationsInstitutProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<InformationsInstitut> {
        // The local pointer keeps the repository alive until the answer arrives, even if its
        // provider is rebuilt in between.
        std::shared_ptr<InstitutRepository> repository = ref.watch(institutRepositoryProvider);
        co_return co_await repository->informations();
    });

// Depends on the repository alone: saving a key with enregistrerCleApi() does not by itself reload
// this value.
const toolkit::AsyncProvider<ConfigurationCalcom> configurationCalcomProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<ConfigurationCalcom> {
        std::shared_ptr<InstitutRepository> repository = ref.watch(institutRepositoryProvider);
        co_return co_await repository->calcom();
    });

// Likewise, associer() changes a link in the back end without reloading this list.
const toolkit::AsyncProvider<std::vector<TypeEvenementCalcom>> typesEvenementsCalcomProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<TypeEvenementCalcom>> {
        std::shared_ptr<InstitutRepository> repository = ref.watch(institutRepositoryProvider);
        co_return co_await repository->typesEvenements();
    });

const toolkit::AsyncProvider<std::vector<EvenementCalcom>> evenementsCalcomProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<EvenementCalcom>> {
        std::shared_ptr<InstitutRepository> repository = ref.watch(institutRepositoryProvider);
        co_return co_await repository->evenementsCalcom();
    });
