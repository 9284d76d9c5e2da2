#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

namespace standin {

class Api;
class Contexte;
struct Institut;
struct MessageClient;

// Settings of the automatic messages and the log of sent messages.
class MessagesEndpoints {
public:
    static void installer(Api &api);

    static QJsonObject reglagesJson(const Institut &institut);
    static QJsonObject messageJson(const Institut &institut, const MessageClient &message);

private:
    static HttpResponse reglages(Contexte &contexte);
    static HttpResponse enregistrer(Contexte &contexte);
    static HttpResponse journal(Contexte &contexte);
    static HttpResponse messagesRendezVous(Contexte &contexte);
};

} // namespace standin
