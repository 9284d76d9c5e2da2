/*
 * Turns each request into a call to an endpoint or into an error reply. route and controle wrap a
 * handler in a lambda and store it in one of two routers; traiter later picks the router by path
 * prefix and runs the wrapper. The wrapper builds a fresh Contexte around the shared store for
 * each request. On API routes the checks run in a fixed order: token, role, then body.
 */
#include "api.h"

#include "../http/http_request.h"
#include "../store/store.h"
#include "reponses.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>

namespace standin {

namespace {

// A GET or a blank body passes with contexte.corps left as it was, so missing fields are for the
// endpoint to report. Valid JSON that is not an object, such as [1], is refused.
bool lireCorps(const HttpRequest &requete, Contexte &contexte)
{
    if (requete.method == "GET" || requete.body.trimmed().isEmpty())
        return true;
    QJsonParseError erreur;
    const QJsonDocument document = QJsonDocument::fromJson(requete.body, &erreur);
    if (erreur.error != QJsonParseError::NoError || !document.isObject())
        return false;
    contexte.corps = document.object();
    return true;
}

QByteArray jetonPorteur(const HttpRequest &requete)
{
    // The scheme is matched without regard to case. "bearer " takes 7 characters, so a header
    // shorter than 8 can hold no token and gives an empty result, which route treats as no token.
    const QByteArray entete = requete.header("authorization").trimmed();
    if (entete.size() < 8 || entete.left(7).toLower() != "bearer ")
        return {};
    return entete.mid(7).trimmed();
}

} // namespace

Api::Api(Store &store)
    : m_store(store)
{ }

void Api::route(const QByteArray &methode, const QString &chemin, Acces acces, Gestionnaire gestionnaire)
{
    m_api.add(methode, chemin,
        [this, acces, gestionnaire = std::move(gestionnaire)](
            const HttpRequest &requete, const QStringList &ids) {
            Contexte contexte(m_store, requete);
            contexte.ids = ids;
            if (acces != Acces::Public) {
                contexte.jeton = jetonPorteur(requete);
                contexte.utilisateur
                    = contexte.jeton.isEmpty() ? nullptr : m_store.utilisateurParJeton(contexte.jeton);
                contexte.institut
                    = contexte.utilisateur ? m_store.institut(contexte.utilisateur->institutId) : nullptr;
                // This single test covers a missing token, an unknown token and an account whose
                // institute is not found, so protected handlers can dereference utilisateur and
                // institut.
                if (!contexte.institut)
                    return Reponses::nonAuthentifie();
                if (acces == Acces::Admin && !contexte.utilisateur->estAdmin())
                    return Reponses::interdit();
            }
            // Read after the access checks, so a caller without a valid token gets the
            // authentication refusal even when the body is malformed.
            if (!lireCorps(requete, contexte))
                return Reponses::message(
                    400, QStringLiteral("Le corps de la requête doit être un objet JSON."));
            return gestionnaire(contexte);
        });
}

void Api::controle(const QByteArray &methode, const QString &chemin, Gestionnaire gestionnaire)
{
    // No token is looked up for control routes, so their handlers must not count on utilisateur or
    // institut being filled here.
    m_controle.add(methode, chemin,
        [this, gestionnaire = std::move(gestionnaire)](const HttpRequest &requete, const QStringList &ids) {
            Contexte contexte(m_store, requete);
            contexte.ids = ids;
            if (!lireCorps(requete, contexte))
                return Reponses::message(
                    400, QStringLiteral("Le corps de la requête doit être un objet JSON."));
            return gestionnaire(contexte);
        });
}

HttpResponse Api::traiter(const HttpRequest &requete)
{
    const HttpResponse reponse = executer(requete);
    if (m_journal) {
        // Paths and statuses only: bodies and headers may carry passwords and tokens.
        std::fprintf(stderr, "belvane-standin: %s %s -> %d\n", requete.method.constData(),
            qPrintable(requete.path), reponse.status);
    }
    return reponse;
}

HttpResponse Api::executer(const HttpRequest &requete)
{
    const QString &chemin = requete.path;
    // The slash keeps "/api/v10/x" out. The prefix is then cut off: "/api/v1/auth/moi" reaches the
    // router as "/auth/moi", the form given to route.
    if (chemin == prefixe || chemin.startsWith(prefixe + u'/'))
        return resoudre(m_api, chemin.mid(prefixe.size()), requete);
    if (chemin.startsWith(prefixeControle + u'/'))
        return resoudre(m_controle, chemin.mid(prefixeControle.size()), requete);
    return Reponses::introuvable();
}

HttpResponse Api::resoudre(const Router &router, const QString &chemin, const HttpRequest &requete)
{
    const Router::Match correspondance = router.resolve(requete.method, chemin);
    switch (correspondance.outcome) {
    case Router::Outcome::Found:
        return (*correspondance.handler)(requete, correspondance.ids);
    case Router::Outcome::MethodNotAllowed: {
        HttpResponse reponse
            = Reponses::message(405, QStringLiteral("Méthode non autorisée pour cette adresse."));
        reponse.headers.append(qMakePair(QByteArray("Allow"), correspondance.allow));
        return reponse;
    }
    case Router::Outcome::NotFound:
        break;
    }
    return Reponses::introuvable();
}

} // namespace standin
