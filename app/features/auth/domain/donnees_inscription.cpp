/*
 * Builds the JSON bodies sent to join or to create an institute, and reads the answer that opens a
 * session. Both bodies share the identity keys written by ajouterIdentite.
 */
#include "features/auth/domain/donnees_inscription.h"

#include "features/auth/domain/resultat_connexion.h"
#include "toolkit/json/json.h"

namespace tj = toolkit::json;

namespace {

void ajouterIdentite(boost::json::object &corps, const QString &nom, const QString &prenom,
    const QString &email, const QString &telephone, const QString &motDePasse)
{
    corps["nom"] = tj::text(nom);
    corps["prenom"] = tj::text(prenom);
    corps["email"] = tj::text(email);
    // An empty phone leaves the key out altogether, rather than sending an empty string.
    if (!telephone.isEmpty())
        corps["telephone"] = tj::text(telephone);
    corps["password"] = tj::text(motDePasse);
    // The same value goes out twice, so the form must compare the two typed passwords beforehand.
    corps["password_confirmation"] = tj::text(motDePasse);
}

} // namespace

boost::json::object DonneesInscription::toJson() const
{
    boost::json::object corps;
    corps["code_institut"] = tj::text(codeInstitut);
    ajouterIdentite(corps, nom, prenom, email, telephone, motDePasse);
    return corps;
}

boost::json::object DonneesCreationInstitut::toJson() const
{
    boost::json::object corps;
    corps["nom_institut"] = tj::text(nomInstitut);
    ajouterIdentite(corps, nom, prenom, email, telephone, motDePasse);
    corps["appareil"] = "macOS";
    return corps;
}

ResultatConnexion ResultatConnexion::fromJson(const boost::json::object &json)
{
    // The values follow the member order of ResultatConnexion: the token, then the user.
    return {
        tj::required<QString>(json, "token"), Utilisateur::fromJson(tj::requiredObject(json, "utilisateur"))};
}
