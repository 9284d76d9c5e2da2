#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

namespace standin {

class Api;
class Contexte;
struct Institut;

// The identity of the institute and its link with the booking service. An API key is accepted when it
// starts with "cal_"; the webhook secret is shown once, in the answer that creates it.
class InstitutEndpoints {
public:
    static void installer(Api &api);

    static QJsonObject institutJson(const Institut &institut);
    static QJsonObject calcomJson(const Institut &institut);

private:
    static HttpResponse informations(Contexte &contexte);
    static HttpResponse modifierInformations(Contexte &contexte);
    static HttpResponse calcom(Contexte &contexte);
    static HttpResponse enregistrerCleApi(Contexte &contexte);
    static HttpResponse typesEvenements(Contexte &contexte);
    static HttpResponse associer(Contexte &contexte);
    static HttpResponse genererSecretWebhook(Contexte &contexte);
    static HttpResponse synchroniser(Contexte &contexte);
    static HttpResponse evenements(Contexte &contexte);
};

} // namespace standin
