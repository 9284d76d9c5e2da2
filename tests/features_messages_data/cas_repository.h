#pragma once

// Tables of a repository's operations run against the loopback server: each case says what the
// operation must send and how its answer reads; the same cases then meet the failures that the
// back end or the network can give.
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
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// Runs the operation on the repository and describes its result in a short text.
template <class R> using Appel = std::function<QCoro::Task<QString>(R &)>;

template <class R> struct CasOperation {
    QString nom;
    QByteArray methode;
    // The path after "/api/v1".
    QString chemin;
    // The query as it must arrive, empty for none.
    QByteArray requete;
    // The JSON body as it must arrive, keys in order; empty for no body.
    QByteArray corps;
    // The successful answer.
    QByteArray reponse;
    Appel<R> appel;
    QString resultat;
    // Whether the operation reads its answer (a malformed one then fails it).
    bool lue = true;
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

template <class Http, class R> void verifierRequete(const CasOperation<R> &cas)
{
    ServeurHttpTest serveur;
    auto client = std::make_shared<ClientHttp>(serveur.urlApi());
    Http repository(client);
    serveur.repondre(cas.methode, QStringLiteral("/api/v1") + cas.chemin, 200, cas.reponse);

    const auto resultat = attendre(cas.appel(repository));
    QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
    QCOMPARE(*resultat.valeur, cas.resultat);

    QCOMPARE(serveur.requetes().size(), 1);
    const ServeurHttpTest::Requete requete = serveur.derniere();
    QCOMPARE(requete.methode, cas.methode);
    QCOMPARE(requete.chemin, QStringLiteral("/api/v1") + cas.chemin);
    QCOMPARE(requete.requeteBrute, cas.requete);
    QCOMPARE(requete.corps, cas.corps.isEmpty() ? QByteArray() : compact(cas.corps));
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

// The session of the provider tests: signed in as user 1 at once, then as whoever the test says.
class SessionFactice : public SessionControleur {
public:
    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override { co_return utilisateur(1); }

    void changer(std::optional<int> id)
    {
        setState(toolkit::AsyncValue<std::optional<Utilisateur>>::data(
            id ? std::optional<Utilisateur>(utilisateur(*id)) : std::nullopt));
    }

    static Utilisateur utilisateur(int id)
    {
        Utilisateur u;
        u.id = id;
        u.prenom = QStringLiteral("Inès");
        u.nom = QStringLiteral("Morel");
        return u;
    }
};

// A provider container over the loopback server, signed in as user 1.
struct MondeProviders {
    ServeurHttpTest serveur;
    toolkit::ProviderContainer container;

    MondeProviders()
    {
        container.overrideWithValue(httpProvider, std::make_shared<ClientHttp>(serveur.urlApi()));
        container.overrideWith(sessionProvider, [] { return std::make_shared<SessionFactice>(); });
        session();
    }

    std::shared_ptr<SessionFactice> session()
    {
        return std::static_pointer_cast<SessionFactice>(container.notifier(sessionProvider));
    }

    // Keeps the provider alive for as long as the subscription lives.
    template <class W> toolkit::Subscription ecouter(const W &provider)
    {
        return container.listen(provider, [](const typename W::State &) {});
    }

    // Turns the event loop until the provider, held by a subscription, has a value or an error (at
    // most a few seconds: a guard against a provider that never settles).
    template <class W> typename W::State attendreEtat(const W &provider)
    {
        const QDeadlineTimer limite(5000);
        typename W::State etat = container.read(provider);
        while (etat.isLoading() && !limite.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            etat = container.read(provider);
        }
        return etat;
    }

    // Lets the posted disposals of unwatched providers run.
    static void tourDeBoucle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};
