/*
 * Implements the messages repository over HTTP; the private base supplies the constructors and
 * request helpers, so callers see only the MessagesRepository interface.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/messages/data/messages_repository.h"

class HttpMessagesRepository final : public MessagesRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<ReglagesMessages> reglages() override;
    QCoro::Task<ReglagesMessages> enregistrer(ReglagesMessages reglages) override;
    QCoro::Task<std::vector<MessageClient>> journal(bool echecs) override;
    QCoro::Task<std::vector<MessageClient>> messagesRendezVous(int rendezVousId) override;
};
