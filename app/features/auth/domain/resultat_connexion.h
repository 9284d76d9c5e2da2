#pragma once

#include "features/auth/domain/utilisateur.h"

// The answer of a sign-in or of an institute creation: the API token and the user.
struct ResultatConnexion {
    QString jeton;
    Utilisateur utilisateur;

    // Reads the top level of the answer: `token` and `utilisateur`, both required.
    static ResultatConnexion fromJson(const boost::json::object &json);
};
