#include "features/email/data/email_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/email/data/http_email_repository.h"

const toolkit::Provider<std::shared_ptr<EmailRepository>> emailRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<EmailRepository> {
        // A new user gets a new repository, which drops every value read for the previous one.
        return std::make_shared<HttpEmailRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<ConfigurationEmail> configurationEmailProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<ConfigurationEmail> {
        std::shared_ptr<EmailRepository> repository = ref.watch(emailRepositoryProvider);
        co_return co_await repository->configuration();
    });
