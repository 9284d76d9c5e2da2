#pragma once

#include "../http/http_response.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace standin {

class Api;
class Contexte;
class Store;
struct Indisponibilite;
struct Institut;
struct Utilisateur;

// Closings and absences. Admins write any of them; a practitioner only their own absences.
class IndisponibilitesEndpoints {
public:
    static void installer(Api &api);

    static QJsonObject json(Store &store, const Institut &institut, const Indisponibilite &indisponibilite,
        const Utilisateur &lecteur);
    // "Institut fermé", "Inès absent(e)", "Absents : Inès, Léa"
    static QString titre(Store &store, const Indisponibilite &indisponibilite);
    // "le jeudi 12 mars", "du lundi 9 mars au mercredi 11 mars", "le vendredi 13 mars de 14h00 à 16h00"
    static QString periode(const Indisponibilite &indisponibilite);
    static bool modifiable(const Indisponibilite &indisponibilite, const Utilisateur &utilisateur);

private:
    static HttpResponse lister(Contexte &contexte);
    static HttpResponse creer(Contexte &contexte);
    static HttpResponse modifier(Contexte &contexte);
    static HttpResponse supprimer(Contexte &contexte);
    static HttpResponse synchroniser(Contexte &contexte);

    static HttpResponse enregistrer(Contexte &contexte, Indisponibilite indisponibilite, int statut);
    static QJsonArray concernes(
        Store &store, const Institut &institut, const Indisponibilite &indisponibilite);
};

} // namespace standin
