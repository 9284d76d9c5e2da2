#pragma once

#include "features/messages/data/messages_repository.h"

class ClientHttp;

class HttpMessagesRepository final : public MessagesRepository {
public:
    explicit HttpMessagesRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<ReglagesMessages> reglages() override;
    QCoro::Task<ReglagesMessages> enregistrer(ReglagesMessages reglages) override;
    QCoro::Task<std::vector<MessageClient>> journal(bool echecs) override;
    QCoro::Task<std::vector<MessageClient>> messagesRendezVous(int rendezVousId) override;

private:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};
