// The credentials of outside services (the gateway's secret, the SMTP password, the Cal.com key
// and webhook secret) reach the back end once and appear nowhere else: not in an error, not in
// the log, not in the device's stores, whatever the back end answers.

#include "core/plateforme/canaux_provider.h"
#include "core/preferences.h"
#include "core/stockage/jeton_stockage.h"
#include "features/email/data/email_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/sms/data/sms_repository.h"
#include "tests/host_support/fake_platform.h"
#include "toolkit/async/unhandled_error.h"

#include "support/monde_providers.h"
#include "support/reponses_exemple.h"

#include <QLoggingCategory>

namespace {

// The four values the end of the test searches for. They differ from one another, so a hit names
// the service it came from, and they hold only letters, digits, hyphens and underscores, so JSON
// needs no escaping and a plain text search finds them.
const QString kSecretPasserelle = QStringLiteral("gw-secret-Q7w9e2");
const QString kMotDePasseSmtp = QStringLiteral("smtp-pass-Z3x8v1");
const QString kCleCalcom = QStringLiteral("cal_live_K2m5n8");
const QString kSecretWebhook = QStringLiteral("whsec_R4t6y0");

// Set only while the test captures the log. A Qt message handler is a plain function pointer and
// can hold no state of its own, hence this global.
QStringList *journal = nullptr;

// Stores the message instead of printing it: nothing is passed on to the handler that was there
// before.
void capturer(QtMsgType, const QMessageLogContext &contexte, const QString &message)
{
    if (journal != nullptr)
        journal->append(
            QLatin1String(contexte.category ? contexte.category : "") + QStringLiteral(": ") + message);
}

// The ways the back end may answer a call that carried `secret`, most of them echoing it.
QList<ServeurHttpTest::Reponse> reponsesAvecSecret(
    const QByteArray &succes, const QString &champ, const QString &secret)
{
    // As UTF-8 bytes, so that it can be joined to the raw JSON pieces below.
    const QByteArray s = secret.toUtf8();
    // The order matters to the caller: index 1 has to stay the 422, which the test picks out by
    // its position.
    QList<ServeurHttpTest::Reponse> liste;
    liste << ServeurHttpTest::Reponse{.statut = 200, .corps = succes};
    // The secret sits in the message, in the error code and in the text under the field, because
    // each of them reaches the user or the log by its own way. The field name is not secret and
    // has to survive.
    liste << ServeurHttpTest::Reponse{.statut = 422,
        .corps = R"({"message": "La valeur )" + s + R"( est refusée.", "error": "refus )" + s
            + R"(", "errors": {")" + champ.toUtf8() + R"(": ["Valeur )" + s + R"( invalide."]}})"};
    // There is no JSON to read here, but an error or a log line that quoted the raw body would
    // give the secret away.
    liste << ServeurHttpTest::Reponse{
        .statut = 500, .corps = "<html>" + s + "</html>", .entetes = {{"Content-Type", "text/html"}}};
    // The connection closes without an answer, which gives the "no answer" log lines counted at
    // the end.
    liste << ServeurHttpTest::Reponse{.fermer = true};
    // The status says success but the expected fields are missing, so the call must still fail.
    // With the 422, the 500 and the closed connection this makes four failures per service, hence
    // the 3 * 4 expected below.
    liste << ServeurHttpTest::Reponse{.statut = 200, .corps = R"({"data": {"echo": ")" + s + R"("}})"};
    return liste;
}

} // namespace

class TestSecretsData : public QObject {
    Q_OBJECT
private slots:
    // Plays the answers through the real repositories against a local server, gathers what was
    // logged, what the errors say and what the stores hold, then searches these three texts for
    // the four secrets.
    void secretsEnvoyesUneFoisEtJamaisGardes()
    {
        // Declared before the container, which keeps a pointer to it, and so destroyed after it.
        toolkit::ChannelRegistry registre;
        test_support::FakePlatform plateforme(registre);
        // Gives the secure store an entry before the calls, so that the final search does not run
        // over an empty store.
        plateforme.secureStore.insert(JetonStockageSecurise::cle, QStringLiteral("jeton-de-session"));
        ServeurHttpTest serveur;
        toolkit::ProviderContainer container;
        container.overrideWithValue(canauxProvider, &registre);
        // Sends the requests to the local server. The token callback shares ownership of the
        // storage, which therefore lives as long as the client does.
        container.overrideWith(httpProvider, [&serveur](toolkit::Ref &ref) {
            std::shared_ptr<JetonStockage> stockage = ref.watch(jetonStockageProvider);
            return std::make_shared<ClientHttp>(serveur.urlApi(),
                [stockage]() -> QCoro::Task<std::optional<QString>> { return stockage->lire(); });
        });
        container.overrideWith(sessionProvider, [] { return std::make_shared<SessionFactice>(); });
        container.notifier(sessionProvider);

        QStringList lignes;
        journal = &lignes;
        // Debug messages count as well: a secret logged only at that level would otherwise go
        // unnoticed.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const QtMessageHandler precedent = qInstallMessageHandler(capturer);
        // A failing QVERIFY returns from the test at once, so the handler is put back by a guard.
        // It is declared after the list and runs before the list is destroyed.
        auto retablir = qScopeGuard([precedent] {
            qInstallMessageHandler(precedent);
            QLoggingCategory::setFilterRules(QString());
            journal = nullptr;
        });

        // A preference really goes through the fake store, so that its search below means something.
        attendre(container.notifier(modeThemeProvider)->choisir(ModeTheme::dark));

        std::shared_ptr<SmsRepository> sms = container.read(smsRepositoryProvider);
        std::shared_ptr<EmailRepository> email = container.read(emailRepositoryProvider);
        std::shared_ptr<InstitutRepository> institut = container.read(institutRepositoryProvider);

        QStringList erreurs;
        std::optional<ApiException> refusSms;
        // What the application may show or log of each outcome, and what a forgotten catch logs.
        const auto noter = [&](const auto &resultat) {
            // On failure this leaves the lambda only: the test is marked as failed, but the
            // calling loop goes on.
            QVERIFY(resultat.termine);
            if (!resultat.exception)
                return;
            // Writes the "Unhandled error" line that is counted below, as if nobody had caught the
            // exception.
            toolkit::reportUnhandled(resultat.exception);
            erreurs << toolkit::describeError(resultat.exception);
            // Each part of the exception is collected separately, since a secret removed from one
            // could remain in another.
            if (const auto e = resultat.template erreur<ApiException>()) {
                erreurs << e->message() << e->texte() << e->code().value_or(QString());
                for (const auto &[champ, message] : e->erreurs())
                    erreurs << champ << message;
            }
        };

        const QList<ServeurHttpTest::Reponse> pourSms
            = reponsesAvecSecret(exemple::passerelle, QStringLiteral("client_secret"), kSecretPasserelle);
        // One answer per call, the same for a request that the network stack sends again.
        int appel = 0;
        serveur.repondreAvec(
            "PUT", "/api/v1/sms", [&](const ServeurHttpTest::Requete &) { return pourSms[appel]; });
        for (int i = 0; i < pourSms.size(); ++i) {
            // Set before the call, because the server's handler reads it when the request arrives.
            // The three loops share it.
            appel = i;
            ConnexionPasserelle connexion{QStringLiteral("http://100.64.0.7:8080"), QStringLiteral("belvane"),
                kSecretPasserelle, std::nullopt};
            const auto resultat = attendre(sms->enregistrer(std::move(connexion)));
            noter(resultat);
            // Index 1 is the 422, kept for the checks on its wording.
            if (i == 1)
                refusSms = resultat.template erreur<ApiException>();
        }

        const QList<ServeurHttpTest::Reponse> pourEmail
            = reponsesAvecSecret(exemple::email, QStringLiteral("mot_de_passe"), kMotDePasseSmtp);
        serveur.repondreAvec(
            "PUT", "/api/v1/email", [&](const ServeurHttpTest::Requete &) { return pourEmail[appel]; });
        for (int i = 0; i < pourEmail.size(); ++i) {
            appel = i;
            ServeurSmtp serveurSmtp{QStringLiteral("smtp.example.test"), 465, SecuriteSmtp::ssl,
                QStringLiteral("salon"), kMotDePasseSmtp, QStringLiteral("salon@example.test"), std::nullopt};
            noter(attendre(email->enregistrer(std::move(serveurSmtp))));
        }

        const QList<ServeurHttpTest::Reponse> pourCle = reponsesAvecSecret(
            R"({"data": {"types_evenements": 3}})", QStringLiteral("cle_api"), kCleCalcom);
        serveur.repondreAvec("PUT", "/api/v1/calcom/cle-api",
            [&](const ServeurHttpTest::Requete &) { return pourCle[appel]; });
        for (int i = 0; i < pourCle.size(); ++i) {
            appel = i;
            noter(attendre(institut->enregistrerCleApi(kCleCalcom)));
        }

        // The webhook secret comes from the back end: the caller gets it, and nothing else keeps it.
        serveur.repondre("POST", "/api/v1/calcom/secret-webhook", 200,
            R"({"data": {"secret": ")" + kSecretWebhook.toUtf8() + R"("}})");
        // Answers the second call. The number in "secret" cannot be read as text, so the call
        // fails while the real secret lies in the field beside it.
        serveur.repondre("POST", "/api/v1/calcom/secret-webhook", 200,
            R"({"data": {"secret": 42, "indice": ")" + kSecretWebhook.toUtf8() + R"("}})");
        const auto genere = attendre(institut->genererSecretWebhook());
        // Not passed to noter: on success the caller is meant to receive the secret.
        QCOMPARE(genere.valeur, std::optional<QString>(kSecretWebhook));
        noter(attendre(institut->genererSecretWebhook()));

        // Each request of a call carried its secret once (the network stack may resend a request
        // whose connection dropped), and no other request carried it.
        const auto envois = [&](const QString &secret, const QString &chemin) {
            // Returns the number of requests that carried the secret, or -1 as soon as one breaks
            // the rule. Five calls with one request sent again give 6, which passes the check for
            // at least 5, while -1 never does.
            int n = 0;
            for (const ServeurHttpTest::Requete &requete : serveur.requetes()) {
                const int fois = int(QString::fromUtf8(requete.corps).count(secret));
                if (requete.chemin != chemin && fois != 0)
                    return -1;
                if (requete.chemin == chemin && fois != 1)
                    return -1;
                n += fois;
            }
            return n;
        };
        QVERIFY(envois(kSecretPasserelle, QStringLiteral("/api/v1/sms")) >= pourSms.size());
        QVERIFY(envois(kMotDePasseSmtp, QStringLiteral("/api/v1/email")) >= pourEmail.size());
        QVERIFY(envois(kCleCalcom, QStringLiteral("/api/v1/calcom/cle-api")) >= pourCle.size());

        // The refusal still tells the user what the back end said, field names kept.
        QVERIFY(refusSms);
        QCOMPARE(refusSms->statut(), std::optional<int>(422));
        // Only the secret is replaced: "La valeur gw-secret-Q7w9e2 est refusée." keeps the words
        // around it.
        QCOMPARE(refusSms->message(), QStringLiteral("La valeur ••• est refusée."));
        QCOMPARE(refusSms->code(), std::optional<QString>(QStringLiteral("refus •••")));
        QCOMPARE(refusSms->erreur(QStringLiteral("client_secret")),
            std::optional<QString>("Valeur ••• invalide."));

        // The outputs searched below were really produced.
        QVERIFY(lignes.filter(QStringLiteral("Unhandled error")).size() >= 3 * 4);
        // One closed connection for each of the three services.
        QVERIFY(lignes.filter(QStringLiteral("no answer")).size() >= 3);
        QCOMPARE(plateforme.preferences.value(QStringLiteral("mode_theme")), QStringLiteral("dark"));
        QVERIFY(plateforme.secureStore.contains(JetonStockageSecurise::cle));

        // Keys are searched as well as values, in both stores.
        QStringList magasins;
        for (auto it = plateforme.preferences.cbegin(); it != plateforme.preferences.cend(); ++it)
            magasins << it.key() << it.value();
        for (auto it = plateforme.secureStore.cbegin(); it != plateforme.secureStore.cend(); ++it)
            magasins << it.key() << it.value();
        const QString journalEntier = lignes.join(QLatin1Char('\n'));
        const QString erreursEntieres = erreurs.join(QLatin1Char('\n'));
        const QString magasinsEntiers = magasins.join(QLatin1Char('\n'));
        for (const QString &secret : {kSecretPasserelle, kMotDePasseSmtp, kCleCalcom, kSecretWebhook}) {
            QVERIFY2(!journalEntier.contains(secret), qPrintable(secret + QStringLiteral(" in the log")));
            QVERIFY2(!erreursEntieres.contains(secret), qPrintable(secret + QStringLiteral(" in an error")));
            QVERIFY2(!magasinsEntiers.contains(secret), qPrintable(secret + QStringLiteral(" in a store")));
        }
    }
};

// No widget is shown, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSecretsData)
#include "tst_secrets_data.moc"
