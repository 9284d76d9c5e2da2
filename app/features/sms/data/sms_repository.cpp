/*
 * Wires the gateway's data to the providers. The repository is built on the current HTTP session,
 * and the three async providers watch it, so a change of session reaches them through the
 * repository. Each of them makes one read and holds no logic of its own.
 */
#include "features/sms/data/sms_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/sms/data/http_sms_repository.h"

const toolkit::Provider<std::shared_ptr<SmsRepository>> smsRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<SmsRepository> {
        // A new user gets a new repository, which drops every value read for the previous one.
        return std::make_shared<HttpSmsRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<ConfigurationPasserelle> configurationPasserelleProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<ConfigurationPasserelle> {
        // The local shared_ptr keeps the repository alive while the coroutine waits, even if the
        // provider replaces it in the meantime. The two providers below rely on the same hold.
        std::shared_ptr<SmsRepository> repository = ref.watch(smsRepositoryProvider);
        co_return co_await repository->configuration();
    });

const toolkit::AsyncProvider<EtatPasserelle> etatPasserelleProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<EtatPasserelle> {
        std::shared_ptr<SmsRepository> repository = ref.watch(smsRepositoryProvider);
        co_return co_await repository->etat();
    });

const toolkit::AsyncProvider<OffreApplicationPasserelle> applicationPasserelleProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<OffreApplicationPasserelle> {
        std::shared_ptr<SmsRepository> repository = ref.watch(smsRepositoryProvider);
        co_return co_await repository->application();
    });
