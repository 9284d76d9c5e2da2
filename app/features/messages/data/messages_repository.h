#pragma once

#include "features/messages/domain/message_client.h"
#include "features/messages/domain/reglages_messages.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <vector>

// The automatic-message settings and the log of sent messages.
class MessagesRepository {
public:
    virtual ~MessagesRepository() = default;
    virtual QCoro::Task<ReglagesMessages> reglages() = 0;
    // Returns the settings as the back end stored them.
    virtual QCoro::Task<ReglagesMessages> enregistrer(ReglagesMessages reglages) = 0;
    // The whole log (it is not paged), or its failures only.
    virtual QCoro::Task<std::vector<MessageClient>> journal(bool echecs) = 0;
    virtual QCoro::Task<std::vector<MessageClient>> messagesRendezVous(int rendezVousId) = 0;
};

extern const toolkit::Provider<std::shared_ptr<MessagesRepository>> messagesRepositoryProvider;

// A save does not invalidate it: the settings page keeps what the save returned.
extern const toolkit::AsyncProvider<ReglagesMessages> reglagesMessagesProvider;
// Keyed by `echecs`: the failures only, or every message.
extern const toolkit::AsyncFamily<std::vector<MessageClient>, bool> journalMessagesProvider;
// Keyed by the appointment's id; invalidated after every change of that appointment.
extern const toolkit::AsyncFamily<std::vector<MessageClient>, int> messagesRendezVousProvider;
