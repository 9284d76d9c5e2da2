#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

namespace standin {

class Api;
class Contexte;
class Store;
struct Campagne;
struct Institut;

// Marketing campaigns: drafts, scheduling, sending (which advances on its own, a few messages at a
// time), cancelling, copies, tests, the estimate of a target and the recipients.
class CampagnesEndpoints {
public:
    static void installer(Api &api);

    static QJsonObject campagneJson(const Campagne &campagne);
    // Starts the scheduled campaigns whose time has come and moves each sending campaign on by a few
    // messages; called periodically.
    static void avancerEnvois(Store &store);

private:
    static HttpResponse lister(Contexte &contexte);
    static HttpResponse obtenir(Contexte &contexte);
    static HttpResponse creer(Contexte &contexte);
    static HttpResponse modifier(Contexte &contexte);
    static HttpResponse supprimer(Contexte &contexte);
    static HttpResponse tester(Contexte &contexte);
    static HttpResponse envoyer(Contexte &contexte);
    static HttpResponse estimer(Contexte &contexte);
    static HttpResponse dupliquer(Contexte &contexte);
    static HttpResponse annuler(Contexte &contexte);
    static HttpResponse destinataires(Contexte &contexte);
    static HttpResponse configuration(Contexte &contexte);

    static HttpResponse enregistrer(Contexte &contexte, Campagne campagne, int statut);
};

} // namespace standin
