#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

namespace standin {

class Api;
class Contexte;
class Store;
struct Client;
struct Institut;

// Client records (paged list searchable by name, phone or e-mail) and the sale of packages.
class ClientsEndpoints {
public:
    static void installer(Api &api);

    static constexpr int parPage = 25;

    static QJsonObject clientJson(Store &store, const Institut &institut, const Client &client, bool fiche);
    // Whether a client answers a search text: words of the name, part of the e-mail, or digits of the
    // phone number ("+33 6 12" finds "06 12 ...").
    static bool correspond(const Client &client, const QString &recherche);

private:
    static HttpResponse lister(Contexte &contexte);
    static HttpResponse obtenir(Contexte &contexte);
    static HttpResponse creer(Contexte &contexte);
    static HttpResponse modifier(Contexte &contexte);
    static HttpResponse modifierRemarques(Contexte &contexte);
    static HttpResponse supprimer(Contexte &contexte);
    static HttpResponse vendreForfait(Contexte &contexte);

    static HttpResponse enregistrer(Contexte &contexte, Client client, int statut);
};

} // namespace standin
