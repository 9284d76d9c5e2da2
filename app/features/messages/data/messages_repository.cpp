/*
 * Connects the messages repository and its reads to providers. The first builds the HTTP
 * repository from the session; the other three watch it, so replacing the repository makes them
 * read again. The two families hold a separate result for each key.
 */
#include "features/messages/data/messages_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/messages/data/http_messages_repository.h"

const toolkit::Provider<std::shared_ptr<MessagesRepository>> messagesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<MessagesRepository> {
        // A new user gets a new repository, which drops every value read for the previous one.
        return std::make_shared<HttpMessagesRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<ReglagesMessages> reglagesMessagesProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<ReglagesMessages> {
        // This local shared_ptr keeps the repository alive across the await, even if the provider
        // replaces it meanwhile.
        std::shared_ptr<MessagesRepository> repository = ref.watch(messagesRepositoryProvider);
        co_return co_await repository->reglages();
    });

const toolkit::AsyncFamily<std::vector<MessageClient>, bool> journalMessagesProvider(
    [](toolkit::Ref &ref, bool echecs) -> QCoro::Task<std::vector<MessageClient>> {
        // The two keys lead to separate requests: the failures are not picked out of a full log
        // already loaded.
        std::shared_ptr<MessagesRepository> repository = ref.watch(messagesRepositoryProvider);
        co_return co_await repository->journal(echecs);
    });

const toolkit::AsyncFamily<std::vector<MessageClient>, int> messagesRendezVousProvider(
    [](toolkit::Ref &ref, int rendezVousId) -> QCoro::Task<std::vector<MessageClient>> {
        std::shared_ptr<MessagesRepository> repository = ref.watch(messagesRepositoryProvider);
        co_return co_await repository->messagesRendezVous(rendezVousId);
    });
