/*
 * Checks the HTTP repositories for SMS and e-mail against tables of cases. A case holds the
 * request expected, the answer to give and a call that reduces the result to a short text, which
 * is compared with the last field. Both tables serve twice: once for the requests and the reading
 * of the answers, once for the failures. The calls are written against the abstract repositories,
 * and the HTTP class is chosen when the case is run.
 */
#include "features/email/data/http_email_repository.h"
#include "features/sms/data/http_sms_repository.h"

#include "support/monde_providers.h"
#include "support/reponses_exemple.h"

using CasSms = CasOperation<SmsRepository>;
using CasEmail = CasOperation<EmailRepository>;
// Qt Test stores a column's values in QVariant, so the types used as columns have to be known to
// its meta-type system.
Q_DECLARE_METATYPE(CasSms)
Q_DECLARE_METATYPE(CasEmail)
Q_DECLARE_METATYPE(Echec)

namespace {

// Used by the e-mail case too, which therefore expects the SMS wording: the repository hands over
// the server's text as it is.
const QByteArray kMessage = R"({"data": {"message": "SMS de test envoyé."}})";

// A removed configuration comes back with this single key, so reading it must not require the host
// or the other fields.
const QByteArray kEmailSupprime = R"({"data": {"configure": false}})";

// Puts the version and the reason for its absence in one text, with "-" for what is missing. The
// cases below cover "1.5.0|-", a reason without a version and "-|-", where neither came.
QString application(const OffreApplicationPasserelle &offre)
{
    return (offre.application ? offre.application->version : QStringLiteral("-")) + QLatin1Char('|')
        + offre.indisponible.value_or(QStringLiteral("-"));
}

// In order: the row's name, the method, the path, a field left empty here, the body expected, the
// answer, the call and the text it must yield. The calls are coroutines without captures, so a
// case can be copied into a test row.
std::vector<CasSms> casSms()
{
    return {
        {"configuration", "GET", "/sms", "", "", exemple::passerelle,
            [](SmsRepository &r) -> QCoro::Task<QString> {
                co_return (co_await r.configuration()).urlWebhook;
            },
            "https://api.example.test/webhooks/sms"},
        {"enregistrer avec secret", "PUT", "/sms", "",
            R"({"url": " http://100.64.0.7:8080 ", "client_id": "belvane", "client_secret": "s3cret", "sim_slot": 2})",
            exemple::passerelle,
            [](SmsRepository &r) -> QCoro::Task<QString> {
                // The spaces around the address are expected in the body as well: the repository
                // does not trim, so that is left to its caller.
                ConnexionPasserelle connexion{QStringLiteral(" http://100.64.0.7:8080 "),
                    QStringLiteral("belvane"), QStringLiteral("s3cret"), 2};
                co_return *(co_await r.enregistrer(std::move(connexion))).clientId;
            },
            "belvane"},
        {"enregistrer sans secret", "PUT", "/sms", "",
            R"({"url": "http://100.64.0.7:8080", "client_id": "belvane", "sim_slot": null})",
            exemple::passerelle,
            [](SmsRepository &r) -> QCoro::Task<QString> {
                // An empty secret drops client_secret from the body, whereas a missing SIM slot is
                // sent as null. The two must not be confused: a key left out and a null say
                // different things to the server.
                ConnexionPasserelle connexion{QStringLiteral("http://100.64.0.7:8080"),
                    QStringLiteral("belvane"), QString(), std::nullopt};
                co_return *(co_await r.enregistrer(std::move(connexion))).clientId;
            },
            "belvane"},
        {"activer le webhook", "POST", "/sms/webhook", "", "", exemple::passerelle,
            [](SmsRepository &r) -> QCoro::Task<QString> {
                co_return *(co_await r.activerWebhook()).version;
            },
            "1.4.0"},
        {"etat", "GET", "/sms/etat", "", "", exemple::etat,
            [](SmsRepository &r) -> QCoro::Task<QString> {
                // Kept in a local because two of its fields are read: a battery at 64 and one
                // operator give "64 Orange".
                const EtatPasserelle etat = co_await r.etat();
                co_return QString::number(*etat.batterie) + QLatin1Char(' ') + etat.operateurs.join(',');
            },
            "64 Orange"},
        {"tester", "POST", "/sms/test", "", R"({"telephone": "+33612345678"})", kMessage,
            [](SmsRepository &r) -> QCoro::Task<QString> {
                // As a local of the coroutine, the number lives in its frame and stays valid while
                // the call is suspended.
                const QString telephone = QStringLiteral("+33612345678");
                co_return co_await r.tester(telephone);
            },
            "SMS de test envoyé."},
        {"application proposee", "GET", "/sms/application", "", "", exemple::application,
            [](SmsRepository &r) -> QCoro::Task<QString> { co_return application(co_await r.application()); },
            "1.5.0|-"},
        {"application indisponible", "GET", "/sms/application", "", "",
            R"({"data": null, "message": "Aucune version publiée."})",
            [](SmsRepository &r) -> QCoro::Task<QString> { co_return application(co_await r.application()); },
            "-|Aucune version publiée."},
        {"application sans message", "GET", "/sms/application", "", "", R"({"data": null})",
            [](SmsRepository &r) -> QCoro::Task<QString> { co_return application(co_await r.application()); },
            "-|-"},
    };
}

// Takes just the two values the cases vary, the password and the user name; the rest is fixed. The
// last field, the sender's name, is empty and has to be sent as null.
ServeurSmtp serveur(QString motDePasse, std::optional<QString> utilisateur)
{
    return {QStringLiteral("smtp.example.test"), 587, SecuriteSmtp::starttls, std::move(utilisateur),
        std::move(motDePasse), QStringLiteral("salon@example.test"), std::nullopt};
}

std::vector<CasEmail> casEmail()
{
    return {
        {"configuration", "GET", "/email", "", "", exemple::email,
            [](EmailRepository &r) -> QCoro::Task<QString> { co_return *(co_await r.configuration()).hote; },
            "smtp.example.test"},
        {"enregistrer avec mot de passe", "PUT", "/email", "",
            R"({"hote": "smtp.example.test", "port": 587, "securite": "starttls", "utilisateur": "salon",
                "mot_de_passe": "p4ss", "expediteur": "salon@example.test", "nom_expediteur": null})",
            exemple::email,
            [](EmailRepository &r) -> QCoro::Task<QString> {
                // With a password given, mot_de_passe is expected in the body.
                co_return *(co_await r.enregistrer(serveur(QStringLiteral("p4ss"), QStringLiteral("salon"))))
                    .hote;
            },
            "smtp.example.test"},
        {"enregistrer sans mot de passe ni identifiant", "PUT", "/email", "",
            R"({"hote": "smtp.example.test", "port": 587, "securite": "starttls", "utilisateur": null,
                "expediteur": "salon@example.test", "nom_expediteur": null})",
            exemple::email,
            [](EmailRepository &r) -> QCoro::Task<QString> {
                // An empty password leaves its key out, while a missing user name is sent as null.
                co_return *(co_await r.enregistrer(serveur(QString(), std::nullopt))).hote;
            },
            "smtp.example.test"},
        {"supprimer", "DELETE", "/email", "", "", kEmailSupprime,
            [](EmailRepository &r) -> QCoro::Task<QString> {
                // The result is reduced to one word, so the case checks the flag read from the
                // answer.
                co_return (co_await r.supprimer()).configure ? QStringLiteral("configure")
                                                             : QStringLiteral("aucun");
            },
            "aucun"},
        {"tester", "POST", "/email/test", "", R"({"email": "camille@example.test"})", kMessage,
            [](EmailRepository &r) -> QCoro::Task<QString> {
                const QString email = QStringLiteral("camille@example.test");
                co_return co_await r.tester(email);
            },
            "SMS de test envoyé."},
    };
}

} // namespace

// The tests come in pairs: a _data slot fills the rows and the slot of the same name runs once per
// row. Both tables go through the same shared helpers, so a case added to casSms or casEmail is
// picked up by the request test and the failure test alike.
class TestCanauxData : public QObject {
    Q_OBJECT
private slots:
    void sms_data()
    {
        colonnesCas<CasSms>();
        // The vector returned is a temporary, which the range-for keeps alive until the loop ends.
        for (const CasSms &c : casSms())
            ajouterCas(c);
    }
    void sms()
    {
        QFETCH(CasSms, cas);
        // The template argument picks the class under test; the case itself knows just the
        // abstract repository.
        verifierRequete<HttpSmsRepository>(cas);
    }

    void echecsSms_data()
    {
        colonnesEchecs<CasSms>();
        for (const CasSms &c : casSms())
            ajouterEchecs(c, QStringLiteral("client_secret"));
    }
    void echecsSms()
    {
        // QFETCH finds columns by name and type, so these names have to stay those that
        // colonnesEchecs declares.
        QFETCH(CasSms, cas);
        QFETCH(Echec, echec);
        QFETCH(QString, champ);
        verifierEchec<HttpSmsRepository>(cas, echec, champ);
    }

    void email_data()
    {
        colonnesCas<CasEmail>();
        for (const CasEmail &c : casEmail())
            ajouterCas(c);
    }
    void email()
    {
        QFETCH(CasEmail, cas);
        verifierRequete<HttpEmailRepository>(cas);
    }

    void echecsEmail_data()
    {
        colonnesEchecs<CasEmail>();
        // The e-mail body's secret goes under another key than the SMS one, hence the name passed
        // here.
        for (const CasEmail &c : casEmail())
            ajouterEchecs(c, QStringLiteral("mot_de_passe"));
    }
    void echecsEmail()
    {
        QFETCH(CasEmail, cas);
        QFETCH(Echec, echec);
        QFETCH(QString, champ);
        verifierEchec<HttpEmailRepository>(cas, echec, champ);
    }
};

// The repositories show nothing, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestCanauxData)
#include "tst_canaux_data.moc"
