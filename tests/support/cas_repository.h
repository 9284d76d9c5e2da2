#pragma once

// Tables of a repository's operations run against the loopback server: each case scripts the
// answer, says what the operation must send, and how its answer reads or how it fails; the same
// cases can then meet the failures that the back end or the network can give.
//
//     using Cas = CasOperation<MessagesRepository>;
//     Q_DECLARE_METATYPE(Cas)
//     void requetes_data() { colonnesCas<Cas>(); for (const Cas &c : cas()) ajouterCas(c); }
//     void requetes() { QFETCH(Cas, cas); verifierRequete<HttpMessagesRepository>(cas); }
//
// moc reads raw strings as plain ones: a "//" inside a raw string that spans lines can hide the
// test class from it. Write such answers as raw strings of one line each, joined.

#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"
#include "toolkit/json/json.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Runs the operation on the repository and describes its result in a short text.
template <class R> using Appel = std::function<QCoro::Task<QString>(R &)>;

using ParametresRequete = QList<std::pair<QString, QString>>;

// How the body received is compared with the expected one.
enum class ComparaisonCorps {
    // Byte for byte with the expected JSON written compactly, keys in the order written.
    exacte,
    // As parsed JSON.
    json,
    // As parsed JSON, the top-level keys in the order written.
    jsonClesEnOrdre,
};

// How an operation must fail.
struct ErreurAttendue {
    // False: the answer fails its reading (MalformedAnswer), not the exchange.
    bool api = true;
    std::optional<int> statut;
    std::optional<QString> code;
    // Empty: not checked.
    QString message;
    // For answers whose message is the client's own (any, as long as there is one).
    bool messageNonVide = false;
    // The first message of each field named, none for a field the error must not name.
    QList<std::pair<QString, std::optional<QString>>> champs;
};

template <class R> struct CasOperation {
    QString nom;
    QByteArray methode;
    // The path after "/api/v1".
    QString chemin;
    // The query as it must arrive, empty for none (unless `parametres` is given).
    QByteArray requete;
    // The JSON body as it must arrive (see `comparaison`); empty for no body.
    QByteArray corps;
    // The scripted answer's body (its headers: `entetes`).
    QByteArray reponse;
    Appel<R> appel;
    QString resultat;
    // Whether the operation reads its answer (a malformed one then fails it).
    bool lue = true;
    // The scripted answer's status; 0: the connection closes without an answer.
    int statut = 200;
    // The query decoded, in order; when given, checked in place of the raw `requete`.
    std::optional<ParametresRequete> parametres;
    ServeurHttpTest::Entetes entetes;
    ComparaisonCorps comparaison = ComparaisonCorps::exacte;
    // Set: the operation must fail so, and `resultat` and the request are not checked.
    std::optional<ErreurAttendue> erreur;
};

template <class Cas> void colonnesCas()
{
    QTest::addColumn<Cas>("cas");
}

template <class Cas> void ajouterCas(const Cas &cas)
{
    QTest::newRow(qPrintable(cas.nom)) << cas;
}

// The body exactly as it must be sent: the expected JSON, written compactly in its own key order.
inline QByteArray compact(const QByteArray &json)
{
    return toolkit::json::serialize(toolkit::json::parse(json));
}

// The top-level keys of an object, in order.
inline QStringList clesJson(const std::optional<boost::json::value> &valeur)
{
    QStringList out;
    if (valeur && valeur->is_object())
        for (const auto &entree : valeur->as_object())
            out << QString::fromUtf8(entree.key().data(), qsizetype(entree.key().size()));
    return out;
}

inline void verifierErreurAttendue(const Resultat<QString> &resultat, const ErreurAttendue &attendue)
{
    QVERIFY(resultat.termine);
    QVERIFY(!resultat.valeur);
    const std::optional<ApiException> erreur = resultat.erreur<ApiException>();
    if (!attendue.api) {
        QVERIFY2(!erreur, qPrintable(erreur ? erreur->texte() : QString()));
        QVERIFY2(resultat.erreur<toolkit::json::MalformedAnswer>(), qPrintable(resultat.description()));
        return;
    }
    QVERIFY2(erreur, qPrintable(resultat.description()));
    QCOMPARE(erreur->statut(), attendue.statut);
    QCOMPARE(erreur->code(), attendue.code);
    if (!attendue.message.isEmpty())
        QCOMPARE(erreur->message(), attendue.message);
    if (attendue.messageNonVide)
        QVERIFY(!erreur->message().isEmpty());
    for (const auto &[champ, message] : attendue.champs)
        QCOMPARE(erreur->erreur(champ), message);
}

// Runs the case on a new repository over the loopback server: the one request it sends, and what
// it gives back or how it fails.
template <class Http, class R> void verifierRequete(const CasOperation<R> &cas)
{
    ServeurHttpTest serveur;
    auto client = std::make_shared<ClientHttp>(serveur.urlApi());
    Http repository(client);
    const QString chemin = QStringLiteral("/api/v1") + cas.chemin;
    if (cas.statut == 0)
        serveur.repondre(cas.methode, chemin, {.fermer = true});
    else
        serveur.repondre(cas.methode, chemin, {.statut = cas.statut, .corps = cas.reponse, .entetes = cas.entetes});

    const auto resultat = attendre(cas.appel(repository));
    if (cas.erreur) {
        verifierErreurAttendue(resultat, *cas.erreur);
        return;
    }
    QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
    QCOMPARE(*resultat.valeur, cas.resultat);

    QCOMPARE(serveur.requetes().size(), 1);
    const ServeurHttpTest::Requete requete = serveur.derniere();
    QCOMPARE(requete.methode, cas.methode);
    QCOMPARE(requete.chemin, chemin);
    if (cas.parametres)
        QCOMPARE(requete.parametres, *cas.parametres);
    else
        QCOMPARE(requete.requeteBrute, cas.requete);
    if (cas.corps.isEmpty()) {
        QVERIFY2(requete.corps.isEmpty(), requete.corps.constData());
    } else if (cas.comparaison == ComparaisonCorps::exacte) {
        QCOMPARE(requete.corps, compact(cas.corps));
    } else {
        QCOMPARE_JSON(requete.json, cas.corps.constData());
        if (cas.comparaison == ComparaisonCorps::jsonClesEnOrdre)
            QCOMPARE(clesJson(requete.json), clesJson(json(cas.corps.constData())));
    }
}

// The ways an exchange fails, each with what the caller must see.
enum class Echec { refus422, texte500, sansReponse, malformee };

inline const char *nomEchec(Echec echec)
{
    switch (echec) {
    case Echec::refus422:
        return "422";
    case Echec::texte500:
        return "500 texte";
    case Echec::sansReponse:
        return "sans reponse";
    case Echec::malformee:
        return "reponse malformee";
    }
    return "";
}

template <class Cas> void colonnesEchecs()
{
    QTest::addColumn<Cas>("cas");
    QTest::addColumn<Echec>("echec");
    // The field named in the 422 answer.
    QTest::addColumn<QString>("champ");
}

template <class Cas> void ajouterEchecs(const Cas &cas, const QString &champ)
{
    for (Echec echec : {Echec::refus422, Echec::texte500, Echec::sansReponse, Echec::malformee})
        QTest::newRow(qPrintable(cas.nom + QStringLiteral(" / ") + QLatin1String(nomEchec(echec))))
            << cas << echec << champ;
}

// A failed exchange leaves the repository as ApiException, with the fields named as the back end
// named them; a malformed answer to an operation that reads it leaves it as a reading error.
template <class Http, class R>
void verifierEchec(const CasOperation<R> &cas, Echec echec, const QString &champ)
{
    ServeurHttpTest serveur;
    auto client = std::make_shared<ClientHttp>(serveur.urlApi());
    Http repository(client);
    const QString chemin = QStringLiteral("/api/v1") + cas.chemin;
    switch (echec) {
    case Echec::refus422: {
        const QByteArray corps = R"({"message": "Certains champs sont à corriger.", "errors": {")"
            + champ.toUtf8() + R"(": ["Premier message", "Second"], "autre": ["Autre message"]}})";
        serveur.repondre(cas.methode, chemin, 422, corps);
        break;
    }
    case Echec::texte500:
        serveur.repondre(cas.methode, chemin,
            {.statut = 500,
                .corps = "<html>Internal error</html>",
                .entetes = {{"Content-Type", "text/html"}}});
        break;
    case Echec::sansReponse:
        serveur.repondre(cas.methode, chemin, {.fermer = true});
        break;
    case Echec::malformee:
        serveur.repondre(cas.methode, chemin, 200, R"({"data": 5})");
        break;
    }

    const auto resultat = attendre(cas.appel(repository));
    QVERIFY(resultat.termine);
    if (echec == Echec::malformee) {
        if (!cas.lue) {
            QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
            return;
        }
        QVERIFY2(
            resultat.template erreur<toolkit::json::MalformedAnswer>(), qPrintable(resultat.description()));
        QVERIFY(!resultat.template erreur<ApiException>());
        return;
    }
    const std::optional<ApiException> erreur = resultat.template erreur<ApiException>();
    QVERIFY2(erreur, qPrintable(resultat.description()));
    switch (echec) {
    case Echec::refus422:
        QCOMPARE(erreur->statut(), std::optional<int>(422));
        QCOMPARE(erreur->message(), QStringLiteral("Certains champs sont à corriger."));
        QCOMPARE(erreur->erreurs(),
            (ApiException::ErreursChamps{{champ, QStringLiteral("Premier message")},
                {QStringLiteral("autre"), QStringLiteral("Autre message")}}));
        break;
    case Echec::texte500:
        QCOMPARE(erreur->statut(), std::optional<int>(500));
        QCOMPARE(erreur->message(), QStringLiteral("Une erreur est survenue (code 500). Réessayez."));
        QVERIFY(erreur->erreurs().isEmpty());
        break;
    case Echec::sansReponse:
        QCOMPARE(erreur->statut(), std::nullopt);
        QCOMPARE(erreur->message(),
            QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet."));
        break;
    case Echec::malformee:
        break;
    }
}

template <class T> QString ids(const std::vector<T> &liste)
{
    QStringList texte;
    for (const T &element : liste)
        texte << QString::number(element.id);
    return texte.join(QLatin1Char(','));
}
