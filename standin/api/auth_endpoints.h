#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

namespace standin {

class Api;
class Contexte;
class Store;
class Validateur;
struct Utilisateur;

// "/auth": sign-in, current user, sign-out, sign-up (joining or creating an institute), password
// reset and account deletion.
class AuthEndpoints {
public:
    static void installer(Api &api);

    // A staff account as the API gives it; the institute summary only when asked for.
    static QJsonObject utilisateurJson(Store &store, const Utilisateur &utilisateur, bool avecInstitut);
    // The password rule of sign-up: at least 8 characters, ASCII letters and digits.
    static void verifierMotDePasse(Validateur &validateur, const QJsonObject &corps);

private:
    static HttpResponse connexion(Contexte &contexte);
    static HttpResponse moi(Contexte &contexte);
    static HttpResponse deconnexion(Contexte &contexte);
    static HttpResponse inscription(Contexte &contexte);
    static HttpResponse inscriptionInstitut(Contexte &contexte);
    static HttpResponse motDePasseOublie(Contexte &contexte);
    static HttpResponse supprimerCompte(Contexte &contexte);
};

} // namespace standin
