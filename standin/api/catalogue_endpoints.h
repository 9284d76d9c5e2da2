/*
 * Declares the request handlers for services and packages, along with the JSON builders and colour
 * list that other code may use. The members are all static, so the class holds no state and each
 * handler works from the Contexte it receives.
 */
#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

namespace standin {

class Api;
class Contexte;
struct Formule;
struct Institut;
// A forward declaration suffices even for the by-value parameters below; code that defines or
// calls those functions needs the full type.
struct Prestation;

// Services and packages of the catalogue, with their order and the agenda colour of services.
// Everybody reads them; admins change them.
class CatalogueEndpoints {
public:
    static void installer(Api &api);

    static QJsonObject prestationJson(const Prestation &prestation);
    static QJsonObject formuleJson(const Institut &institut, const Formule &formule);
    static const QStringList &couleurs();

private:
    static HttpResponse listerPrestations(Contexte &contexte);
    static HttpResponse creerPrestation(Contexte &contexte);
    static HttpResponse modifierPrestation(Contexte &contexte);
    static HttpResponse colorierPrestation(Contexte &contexte);
    static HttpResponse supprimerPrestation(Contexte &contexte);
    static HttpResponse ordonnerPrestations(Contexte &contexte);
    // A statut of 201 means creation, with a new id and rank; otherwise prestation must carry the
    // id of an existing service.
    static HttpResponse enregistrerPrestation(Contexte &contexte, Prestation prestation, int statut);

    static HttpResponse listerFormules(Contexte &contexte);
    static HttpResponse creerFormule(Contexte &contexte);
    static HttpResponse modifierFormule(Contexte &contexte);
    static HttpResponse supprimerFormule(Contexte &contexte);
    static HttpResponse ordonnerFormules(Contexte &contexte);
    static HttpResponse enregistrerFormule(Contexte &contexte, Formule formule, int statut);
};

} // namespace standin
