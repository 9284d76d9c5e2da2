/*
 * Handles sign-in, sign-up, password reset requests and account deletion for the staff. Handlers
 * read the JSON body through a Validateur, which gathers field errors, and create or delete
 * accounts only once the input is accepted. Attempt counters in the store, keyed by purpose and by
 * email or account id, limit password guesses and reset requests. Joining an institute creates an
 * inactive account that connexion refuses until it is activated, while creating an institute signs
 * its first admin in at once.
 */
#include "auth_endpoints.h"

#include "../store/donnees_exemple.h"
#include "../store/store.h"
#include "api.h"
#include "libelles.h"
#include "reponses.h"
#include "validateur.h"

namespace standin {

namespace {

const QString messageTropDeTentatives = QStringLiteral("Trop de tentatives. Réessayez dans une minute.");

// Fields shared by both sign-up forms, checked in the order of the form.
struct Personne {
    QString nom;
    QString prenom;
    QString email;
    std::optional<QString> telephone;
    QString motDePasse;
};

// Errors go into v and the reading goes on, so one reply can list several faulty fields. The
// caller must check v.valide() before using the result: a refused email, for example, is left
// empty here.
Personne lirePersonne(Store &store, Validateur &v, const QJsonObject &corps)
{
    Personne personne;
    personne.nom = v.texte("nom", QStringLiteral("Le nom est obligatoire."));
    personne.prenom = v.texte("prenom", QStringLiteral("Le prénom est obligatoire."));
    if (const auto email = v.email("email", true)) {
        personne.email = *email;
        if (store.utilisateurParEmail(*email))
            v.erreur("email", QStringLiteral("Cette adresse email est déjà utilisée."));
    }
    personne.telephone = v.texteFacultatif("telephone", 30);
    if (personne.telephone) {
        // Only digits are counted, so spaces, dots or a leading + do not matter: "06 12 34 56 78"
        // has 10 digits and passes.
        qsizetype chiffres = 0;
        for (const QChar c : *personne.telephone)
            chiffres += c.isDigit() ? 1 : 0;
        if (chiffres < 10 || chiffres > 15)
            v.erreur("telephone", QStringLiteral("Le numéro de téléphone n'est pas valide."));
    }
    AuthEndpoints::verifierMotDePasse(v, corps);
    personne.motDePasse = corps.value("password").toString();
    return personne;
}

// Inactive admins do not count, since connexion would not let them in to run the institute.
int adminsActifs(Store &store, qint64 institutId)
{
    int nombre = 0;
    for (const Utilisateur *membre : store.personnel(institutId))
        nombre += membre->estAdmin() && membre->isActive ? 1 : 0;
    return nombre;
}

} // namespace

void AuthEndpoints::installer(Api &api)
{
    // Handlers under Acces::Personnel run with c.utilisateur and c.institut already set by Api;
    // the public ones must find the account or the institute themselves.
    api.route("POST", "/auth/connexion", Acces::Public, connexion);
    api.route("GET", "/auth/moi", Acces::Personnel, moi);
    api.route("POST", "/auth/deconnexion", Acces::Personnel, deconnexion);
    api.route("POST", "/auth/inscription", Acces::Public, inscription);
    api.route("POST", "/auth/inscription-institut", Acces::Public, inscriptionInstitut);
    api.route("POST", "/auth/mot-de-passe-oublie", Acces::Public, motDePasseOublie);
    api.route("DELETE", "/auth/compte", Acces::Personnel, supprimerCompte);
}

QJsonObject AuthEndpoints::utilisateurJson(Store &store, const Utilisateur &utilisateur, bool avecInstitut)
{
    // An absent phone number or colour is written as null, so the keys stay present for the
    // client.
    QJsonObject json{{"id", utilisateur.id}, {"nom", utilisateur.nom}, {"prenom", utilisateur.prenom},
        {"email", utilisateur.email},
        {"telephone", utilisateur.telephone ? QJsonValue(*utilisateur.telephone) : QJsonValue()},
        {"role", utilisateur.role}, {"role_libelle", Libelles::role(utilisateur.role)},
        {"is_active", utilisateur.isActive},
        {"couleur_agenda", utilisateur.couleur ? QJsonValue(*utilisateur.couleur) : QJsonValue()}};
    if (avecInstitut) {
        // If the institute is not found, the "institut" key is left out rather than set to null.
        if (const Institut *institut = store.institut(utilisateur.institutId)) {
            QJsonObject resume{{"id", institut->id}, {"nom", institut->nom}};
            // The joining code is shown to the institute's admins, who hand it out.
            resume.insert("code", utilisateur.estAdmin() ? QJsonValue(institut->code) : QJsonValue());
            json.insert("institut", resume);
        }
    }
    return json;
}

// Stops at the first broken rule, so a call adds at most one error for the password.
void AuthEndpoints::verifierMotDePasse(Validateur &v, const QJsonObject &corps)
{
    const QJsonValue valeur = corps.value("password");
    if (!valeur.isString() || valeur.toString().isEmpty()) {
        v.erreur("password", QStringLiteral("Le mot de passe est obligatoire."));
        return;
    }
    const QString motDePasse = valeur.toString();
    if (motDePasse.size() < 8) {
        v.erreur("password", QStringLiteral("Le mot de passe doit contenir au moins 8 caractères."));
        return;
    }
    bool lettre = false;
    bool chiffre = false;
    for (const QChar c : motDePasse) {
        // Accented letters do not count as letters here: "éééééé12" has 8 characters but is
        // refused, while "abcdefg1" passes.
        lettre = lettre || (c.unicode() < 128 && c.isLetter());
        chiffre = chiffre || (c >= u'0' && c <= u'9');
    }
    if (!lettre || !chiffre) {
        v.erreur("password", QStringLiteral("Le mot de passe doit contenir des lettres et des chiffres."));
        return;
    }
    // A missing confirmation reads as an empty string, which differs from the non-empty password
    // and is therefore refused too.
    if (corps.value("password_confirmation").toString() != motDePasse)
        v.erreur("password", QStringLiteral("La confirmation du mot de passe ne correspond pas."));
}

// The limit is tested before the password, so once it is reached even the right password is
// refused. Failures alone are counted, and a correct password clears them.
HttpResponse AuthEndpoints::connexion(Contexte &c)
{
    Validateur v(c.corps);
    const auto email = v.email("email", true);
    const QJsonValue motDePasse = c.corps.value("password");
    if (!motDePasse.isString() || motDePasse.toString().isEmpty())
        v.erreur("password", QStringLiteral("Le mot de passe est obligatoire."));
    v.texte("appareil", QStringLiteral("Le type d'appareil est obligatoire."));
    if (!v.valide())
        return v.reponse();

    // Lower case makes all spellings of one address share a counter. email can be dereferenced
    // because it is a required field and v.valide() has passed.
    const QString cle = QStringLiteral("connexion:") + email->toLower();
    if (c.store.limiteAtteinte(cle, 5, 60))
        return Reponses::tropDeTentatives(messageTropDeTentatives);
    Utilisateur *utilisateur = c.store.utilisateurParEmail(*email);
    // An unknown address and a wrong password get the same answer, so the reply does not tell
    // which addresses have an account.
    if (!utilisateur || !c.store.verifierMotDePasse(*utilisateur, motDePasse.toString())) {
        c.store.noterTentative(cle);
        Validateur refus(c.corps);
        refus.erreur("email", QStringLiteral("Ces identifiants ne correspondent à aucun compte."));
        return refus.reponse();
    }
    c.store.oublierTentatives(cle);
    // Tested after the password, so that only someone who knows it learns that the account is
    // inactive. No token is issued in that case.
    if (!utilisateur->isActive) {
        return Reponses::message(403,
            QStringLiteral("Votre compte n'est pas actif : un administrateur de l'institut doit l'activer."),
            QStringLiteral("compte_inactif"));
    }
    const QByteArray jeton = c.store.emettreJeton(utilisateur->id);
    return HttpResponse::json(200,
        QJsonObject{{"token", QString::fromLatin1(jeton)},
            {"utilisateur", utilisateurJson(c.store, *utilisateur, true)}});
}

HttpResponse AuthEndpoints::moi(Contexte &c)
{
    return Reponses::donnees(utilisateurJson(c.store, *c.utilisateur, true));
}

HttpResponse AuthEndpoints::deconnexion(Contexte &c)
{
    c.store.revoquerJeton(c.jeton);
    return Reponses::message(200, QStringLiteral("Vous êtes déconnecté."));
}

HttpResponse AuthEndpoints::inscription(Contexte &c)
{
    Validateur v(c.corps);
    const QString code = v.texte("code_institut", QStringLiteral("Le code de l'institut est obligatoire."));
    // An unknown code adds an error without stopping the reading, so the other errors of the form
    // come back in the same reply. institut may be null until v.valide() has passed.
    Institut *institut = code.isEmpty() ? nullptr : c.store.institutParCode(code);
    if (!code.isEmpty() && !institut)
        v.erreur("code_institut", QStringLiteral("Aucun institut ne correspond à ce code."));
    const Personne personne = lirePersonne(c.store, v, c.corps);
    if (!v.valide())
        return v.reponse();

    Utilisateur &nouveau = c.store.creerUtilisateur(institut->id, personne.prenom, personne.nom,
        personne.email, QStringLiteral("praticien"), personne.motDePasse);
    nouveau.telephone = personne.telephone;
    // Until this is switched on, connexion answers "compte_inactif"; that is why the reply carries
    // a message and no token.
    nouveau.isActive = false;
    nouveau.compteCalcom = false;
    c.store.publier(institut->id, QStringLiteral("notification"),
        QJsonObject{{"titre", QStringLiteral("Nouveau compte à activer")},
            {"texte",
                nouveau.nomComplet()
                    + QStringLiteral(" a créé son compte : activez-le dans Réglages → Personnel.")},
            {"admins_seulement", true}, {"donnees", QJsonObject{}}});
    return HttpResponse::json(201,
        QJsonObject{{"message",
            QStringLiteral("Votre compte a été créé. Vous pourrez vous connecter dès qu'un "
                           "administrateur de « ")
                + institut->nom + QStringLiteral(" » l'aura activé.")}});
}

// Nothing is created before v.valide(), so a refused form leaves no institute without an admin.
// The institute comes first because the account needs its id, and the token in the reply spares
// the new admin a call to connexion.
HttpResponse AuthEndpoints::inscriptionInstitut(Contexte &c)
{
    Validateur v(c.corps);
    const QString nomInstitut
        = v.texte("nom_institut", QStringLiteral("Le nom de l'institut est obligatoire."));
    const Personne personne = lirePersonne(c.store, v, c.corps);
    v.texte("appareil", QStringLiteral("Le type d'appareil est obligatoire."));
    if (!v.valide())
        return v.reponse();

    Institut &institut = c.store.creerInstitut(nomInstitut);
    DonneesExemple::preparerInstitutVierge(institut);
    Utilisateur &admin = c.store.creerUtilisateur(institut.id, personne.prenom, personne.nom, personne.email,
        QStringLiteral("admin"), personne.motDePasse);
    admin.telephone = personne.telephone;
    admin.compteCalcom = false;
    const QByteArray jeton = c.store.emettreJeton(admin.id);
    return HttpResponse::json(201,
        QJsonObject{
            {"token", QString::fromLatin1(jeton)}, {"utilisateur", utilisateurJson(c.store, admin, true)}});
}

HttpResponse AuthEndpoints::motDePasseOublie(Contexte &c)
{
    Validateur v(c.corps);
    const auto email = v.email("email", true);
    if (!v.valide())
        return v.reponse();
    const QString cle = QStringLiteral("oubli:") + email->toLower();
    if (c.store.limiteAtteinte(cle, 3, 60))
        return Reponses::tropDeTentatives(messageTropDeTentatives);
    // Unlike connexion, which counts failures, this counts each request that gets past the limit,
    // whether or not the address has an account.
    c.store.noterTentative(cle);
    // The same answer whether or not an account exists, so that addresses cannot be probed.
    return HttpResponse::json(200,
        QJsonObject{{"message",
            QStringLiteral("Si un compte existe pour ") + *email
                + QStringLiteral(", un lien pour choisir un nouveau mot de passe vient d'y "
                                 "être envoyé. Il est valable 60 minutes.")}});
}

// Checks the password first, then deletes either the whole institute or the caller's account
// alone. The password is asked for again although the request already carries a valid token.
HttpResponse AuthEndpoints::supprimerCompte(Contexte &c)
{
    Utilisateur &utilisateur = *c.utilisateur;
    const QJsonValue motDePasse = c.corps.value("password");
    Validateur v(c.corps);
    if (!motDePasse.isString() || motDePasse.toString().isEmpty()) {
        v.erreur("password", QStringLiteral("Le mot de passe est obligatoire."));
        return v.reponse();
    }
    // The key holds the account id and its own prefix, so failures here and failures at sign-in
    // are counted apart.
    const QString cle = QStringLiteral("suppression:") + QString::number(utilisateur.id);
    if (c.store.limiteAtteinte(cle, 5, 60))
        return Reponses::tropDeTentatives(messageTropDeTentatives);
    // A wrong password is a refused field, never a 401: the session of the caller goes on.
    if (!c.store.verifierMotDePasse(utilisateur, motDePasse.toString())) {
        c.store.noterTentative(cle);
        v.erreur("password", QStringLiteral("Le mot de passe est incorrect."));
        return v.reponse();
    }
    c.store.oublierTentatives(cle);
    const auto supprimerInstitut = v.booleen("supprimer_institut", false);
    if (!v.valide())
        return v.reponse();

    // This branch returns before the count of admins below, so the last admin can still leave by
    // deleting the institute as a whole.
    if (supprimerInstitut.value_or(false)) {
        if (!utilisateur.estAdmin())
            return Reponses::interdit();
        const QString nom = c.corps.value("nom_institut").toString();
        // Retyping the name serves as confirmation. Spaces at either end are ignored but case
        // matters, and a missing name is compared as an empty string.
        if (nom.trimmed() != c.institut->nom.trimmed()) {
            v.erreur("nom_institut", QStringLiteral("Le nom saisi ne correspond pas au nom de l'institut."));
            return v.reponse();
        }
        // c.institut and utilisateur must not be read after this call, so the reply uses fixed
        // text.
        c.store.supprimerInstitut(c.institut->id);
        return Reponses::message(200, QStringLiteral("L'institut et votre compte ont été supprimés."));
    }

    // An active caller is part of the count, so 1 means that nobody else could run the institute.
    // With two active admins the deletion goes through; with one it is refused. Other roles skip
    // the test.
    if (utilisateur.estAdmin() && adminsActifs(c.store, utilisateur.institutId) <= 1) {
        return Reponses::message(409,
            QStringLiteral("Votre compte ne peut pas être supprimé tant que personne d'autre n'administre ")
                + c.institut->nom
                + QStringLiteral(
                    ". Nommez un autre administrateur dans Réglages → Personnel, ou supprimez l'institut."),
            QStringLiteral("dernier_admin"));
    }
    c.store.supprimerUtilisateur(utilisateur);
    return Reponses::message(200, QStringLiteral("Votre compte a été supprimé."));
}

} // namespace standin
