#pragma once

#include "features/messages/domain/message_client.h"

#include "toolkit/providers/async_value.h"

#include <QString>

#include <vector>

class QWidget;

namespace toolkit {
class ProviderContainer;
}

// What a card of sent messages shows for the state of its list: a waiting circle, the rows, the
// empty text (key "<cle>_vide") or the reason of a failed read in place of the rows, without a
// retry (key "<cle>_erreur": the server's message, else `erreurAutre`).
struct OptionsCorpsMessages {
    QString cle;
    QString vide;
    QString erreurAutre;
    // The rows name the client and open the appointment.
    bool journal = false;
};

QWidget *corpsMessages(toolkit::ProviderContainer &conteneur,
    const toolkit::AsyncValue<std::vector<MessageClient>> &etat, const OptionsCorpsMessages &options);
