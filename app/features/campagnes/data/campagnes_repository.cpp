/*
 * Publishes the campaign repository and the reads made through it as providers. Each read watches
 * `campagnesRepositoryProvider`, which itself watches the HTTP session, so a change of session
 * reaches the lists, details, recipients and estimates through one chain. Creating, changing,
 * sending and deleting have no provider here: callers use the repository for those.
 */
#include "features/campagnes/data/campagnes_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/campagnes/data/http_campagnes_repository.h"

const toolkit::Provider<std::shared_ptr<CampagnesRepository>> campagnesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<CampagnesRepository> {
        // A new user gets a new repository, which drops every value read for the previous one.
        return std::make_shared<HttpCampagnesRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<std::vector<Campagne>> campagnesProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Campagne>> {
        // The local `shared_ptr` lives in the coroutine's frame and keeps the repository alive
        // until the awaited reply is back, even if the provider has replaced it meanwhile.
        std::shared_ptr<CampagnesRepository> repository = ref.watch(campagnesRepositoryProvider);
        co_return co_await repository->lister();
    });

const toolkit::AsyncFamily<Campagne, int> campagneProvider(
    [](toolkit::Ref &ref, int id) -> QCoro::Task<Campagne> {
        std::shared_ptr<CampagnesRepository> repository = ref.watch(campagnesRepositoryProvider);
        co_return co_await repository->obtenir(id);
    });

const toolkit::AsyncFamily<std::vector<MessageCampagne>, CleMessagesCampagne> messagesCampagneProvider(
    [](toolkit::Ref &ref, CleMessagesCampagne cle) -> QCoro::Task<std::vector<MessageCampagne>> {
        // An empty `cle.statut` asks for all recipients, a set one for those in that state; the
        // two are distinct keys, hence separate entries of the family.
        std::shared_ptr<CampagnesRepository> repository = ref.watch(campagnesRepositoryProvider);
        co_return co_await repository->messages(cle.id, cle.statut);
    });

const toolkit::AsyncFamily<EstimationCampagne, CleEstimationCampagne> estimationCampagneProvider(
    [](toolkit::Ref &ref, CleEstimationCampagne cle) -> QCoro::Task<EstimationCampagne> {
        std::shared_ptr<CampagnesRepository> repository = ref.watch(campagnesRepositoryProvider);
        co_return co_await repository->estimer(cle.ciblage, cle.email, cle.sms);
    });

const toolkit::AsyncProvider<ConfigurationCampagnes> configurationCampagnesProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<ConfigurationCampagnes> {
        std::shared_ptr<CampagnesRepository> repository = ref.watch(campagnesRepositoryProvider);
        co_return co_await repository->configuration();
    });
