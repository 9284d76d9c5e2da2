#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

namespace standin {

class Api;
class Contexte;
struct Institut;

// The SMS gateway (a phone on a private network, here always in simulation) and the SMTP server.
// Secrets are accepted and never answered back. An address whose host ends in ".invalid" does not
// answer the connection check.
class PasserellesEndpoints {
public:
    static void installer(Api &api);

    static QJsonObject passerelleJson(const Institut &institut);
    static QJsonObject emailJson(const Institut &institut);

private:
    static HttpResponse sms(Contexte &contexte);
    static HttpResponse enregistrerSms(Contexte &contexte);
    static HttpResponse activerWebhook(Contexte &contexte);
    static HttpResponse etatSms(Contexte &contexte);
    static HttpResponse testerSms(Contexte &contexte);
    static HttpResponse application(Contexte &contexte);

    static HttpResponse email(Contexte &contexte);
    static HttpResponse enregistrerEmail(Contexte &contexte);
    static HttpResponse supprimerEmail(Contexte &contexte);
    static HttpResponse testerEmail(Contexte &contexte);
};

} // namespace standin
