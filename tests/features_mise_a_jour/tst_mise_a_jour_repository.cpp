/*
 * Drives the repository through a real HTTP client against local servers whose answers are set in
 * advance. One test sends four offer checks in a row and reads four different outcomes; the others
 * download an archive and look at the progress values, the file written, what a failure leaves on
 * disk and where the token travels. Each test owns its server and client on the stack and lends
 * the client to the repository, so the declaration order sets the lifetimes.
 */
#include "features/mise_a_jour/data/http_mise_a_jour_repository.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"

#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "support/attente.h"
#include "support/serveur_http_test.h"
#include "toolkit/json/json.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The lambda captures nothing, so its coroutine depends on no object that could be gone when it
// runs.
ClientHttp::SourceJeton jeton()
{
    return []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("jeton-secret"); };
}

QStringList fichiersDe(const QString &dossier)
{
    // Hidden entries are listed too, so a partial file under a dotted name would not go unnoticed.
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// The offer check and the archive download against a real server on 127.0.0.1.
class TstMiseAJourRepository : public QObject {
    Q_OBJECT

private slots:
    void verification()
    {
        ServeurHttpTest serveur;
        ClientHttp client(serveur.urlApi(), jeton());
        // The deleter does nothing because the client lives on the stack; it is declared first and
        // therefore outlives the repository that borrows it.
        HttpMiseAJourRepository repository(std::shared_ptr<ClientHttp>(&client, [](ClientHttp *) {}));
        const QString chemin = QStringLiteral("/api/v1/application/mise-a-jour");
        // Four answers for the same path, used up in this order by the four calls below. Moving a
        // call means moving its answer.
        serveur.repondre("GET", chemin, 200,
            "{\"disponible\": true, \"version\": \"2.4.0\", \"build\": 58, \"url\": \"https://x.fr/b.zip\"}");
        serveur.repondre("GET", chemin, 200, R"({"disponible": false})");
        // Announced as available but lacking version and url: this must be an error and not pass
        // for the absence of an offer.
        serveur.repondre("GET", chemin, 200, R"({"disponible": true, "build": 58})");
        serveur.repondre("GET", chemin, {.statut = 503, .corps = R"({"message": "Maintenance en cours."})"});

        const auto offre = attendre(repository.verifier(57, QStringLiteral("macos")));
        QVERIFY2(offre.valeur, qPrintable(offre.description()));
        QCOMPARE(offre.valeur->value().build, 58);
        // Copied before the next call, which would replace it as the latest request.
        const ServeurHttpTest::Requete requete = serveur.derniere();
        QCOMPARE(requete.requeteBrute, QByteArray("plateforme=macos&build=57"));
        QCOMPARE(requete.entete("Authorization"), QByteArray("Bearer jeton-secret"));

        const auto aucune = attendre(repository.verifier(58, QStringLiteral("macos")));
        QVERIFY2(aucune.valeur, qPrintable(aucune.description()));
        // Two levels of optional: the outer one says that the call completed, the inner one that
        // there is no offer.
        QCOMPARE(aucune.valeur->has_value(), false);

        const auto malformee = attendre(repository.verifier(57, QStringLiteral("macos")));
        QVERIFY2(malformee.erreur<toolkit::json::MalformedAnswer>(), qPrintable(malformee.description()));

        const auto panne = attendre(repository.verifier(57, QStringLiteral("macos")));
        const auto erreur = panne.erreur<ApiException>();
        QVERIFY2(erreur, qPrintable(panne.description()));
        // Both the status and the server's own message must survive into the exception.
        QCOMPARE(erreur->statut(), 503);
        QCOMPARE(erreur->message(), QStringLiteral("Maintenance en cours."));
    }

    void progression_data()
    {
        // Whether the server sends the length; if not, the size from the offer is the only
        // possible divisor.
        QTest::addColumn<bool>("longueurAnnoncee");
        QTest::addColumn<qint64>("taille");
        QTest::addColumn<double>("derniere"); // negative: no progress at all

        // The announced 4000 bytes are used and not the offer's 100, so the last value is 4000 /
        // 4000 = 1.
        QTest::newRow("longueur annoncée, taille fausse") << true << qint64(100) << 1.0;
        QTest::newRow("sans longueur, taille de l'offre") << false << qint64(4000) << 1.0;
        // 4000 bytes received of 8000 expected end at 0.5: completion does not force the value to
        // 1.
        QTest::newRow("sans longueur, taille doublée") << false << qint64(8000) << 0.5;
        // With no divisor there is no fraction, so the callback must stay silent.
        QTest::newRow("sans longueur ni taille") << false << qint64(0) << -1.0;
    }

    // Fractions only grow, stay within 0..1 and end where the sizes say; the file is whole.
    void progression()
    {
        QFETCH(bool, longueurAnnoncee);
        QFETCH(qint64, taille);
        QFETCH(double, derniere);

        ServeurHttpTest serveur;
        ClientHttp client(serveur.urlApi(), jeton());
        HttpMiseAJourRepository repository(std::shared_ptr<ClientHttp>(&client, [](ClientHttp *) {}));
        const QByteArray contenu(4000, 'z');
        serveur.repondre("GET", "/belvane-58.zip",
            {.corps = contenu,
                .entetes = {{"Content-Type", "application/zip"}},
                // The network layer reports progress at most every 100 ms.
                .morceaux = 2,
                .intervalle = 120ms,
                .sansLongueur = !longueurAnnoncee});
        QTemporaryDir dossier;
        const QString destination = dossier.filePath(QStringLiteral("belvane-58.zip"));

        QList<double> fractions;
        const auto fin = attendre(repository.telecharger(
            serveur.url().toString() + QStringLiteral("/belvane-58.zip"), destination,
            [&](double f) { fractions.append(f); }, taille));
        // Checked before the file is opened, so a failed download shows its own error rather than
        // a missing file.
        QVERIFY2(fin.valeur, qPrintable(fin.description()));

        QFile fichier(destination);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), contenu);
        // A negative expectation means no call at all, which also keeps last() from being used on
        // an empty list.
        if (derniere < 0) {
            QCOMPARE(fractions, QList<double>());
            return;
        }
        QVERIFY(!fractions.isEmpty());
        QCOMPARE(fractions.last(), derniere);
        for (qsizetype i = 0; i < fractions.size(); ++i) {
            QVERIFY2(fractions[i] >= 0.0 && fractions[i] <= 1.0, qPrintable(QString::number(fractions[i])));
            // Equal neighbours are accepted, since the same amount may be reported twice.
            QVERIFY(i == 0 || fractions[i] >= fractions[i - 1]);
        }
    }

    // A download cut in the middle, or refused, leaves nothing behind, not even a part.
    void echecSansFichier()
    {
        ServeurHttpTest serveur;
        ClientHttp client(serveur.urlApi(), jeton());
        HttpMiseAJourRepository repository(std::shared_ptr<ClientHttp>(&client, [](ClientHttp *) {}));
        // Four pieces spread over several intervals, so the server can be closed while part of the
        // body is still to come.
        serveur.repondre(
            "GET", "/belvane-58.zip", {.corps = QByteArray(4000, 'z'), .morceaux = 4, .intervalle = 120ms});
        serveur.repondre("GET", "/absente.zip", 404, R"({"message": "Introuvable."})");
        QTemporaryDir dossier;
        const QString adresse = serveur.url().toString();

        bool coupe = false;
        const auto interrompu = attendre(repository.telecharger(
            adresse + QStringLiteral("/belvane-58.zip"), dossier.filePath(QStringLiteral("belvane-58.zip")),
            [&](double f) {
                // The first positive fraction proves that bytes have arrived. The flag keeps a
                // later report from closing the server again.
                if (f > 0 && !coupe) {
                    coupe = true;
                    serveur.fermer();
                }
            },
            0));
        // Without this the test could pass on a download that failed before it began.
        QVERIFY(coupe);
        const auto erreur = interrompu.erreur<ApiException>();
        QVERIFY2(erreur, qPrintable(interrompu.description()));
        // No status although the server had begun to answer: the failure is one of transport,
        // which callers can tell from an HTTP refusal.
        QCOMPARE(erreur->statut(), std::nullopt);
        QCOMPARE(fichiersDe(dossier.path()), QStringList());

        // The first server is closed by now, so the refusal needs another one.
        ServeurHttpTest autre;
        autre.repondre("GET", "/absente.zip", 404, R"({"message": "Introuvable."})");
        const auto absente
            = attendre(repository.telecharger(autre.url().toString() + QStringLiteral("/absente.zip"),
                dossier.filePath(QStringLiteral("belvane-59.zip")), {}, 0));
        QCOMPARE(absente.erreur<ApiException>().value().statut(), 404);
        // The body of the 404 answer must not end up saved as if it were the archive.
        QCOMPARE(fichiersDe(dossier.path()), QStringList());
    }

    // The token goes to the API's own origin only: the archive's host never receives it.
    void redirectionSansJeton()
    {
        ServeurHttpTest api;
        // A second server listens on its own port, which is enough to make it a different origin.
        ServeurHttpTest stockage;
        ClientHttp client(api.urlApi(), jeton());
        HttpMiseAJourRepository repository(std::shared_ptr<ClientHttp>(&client, [](ClientHttp *) {}));
        const QUrl archive = stockage.url().resolved(QUrl(QStringLiteral("/archives/belvane-58.zip")));
        // The download starts at an address of the API and is sent on to the storage server.
        api.repondre("GET", "/api/v1/application/telechargement/58",
            {.statut = 302, .entetes = {{"Location", archive.toEncoded()}}});
        stockage.repondre("GET", "/archives/belvane-58.zip",
            {.corps = "contenu de l'archive", .entetes = {{"Content-Type", "application/zip"}}});
        QTemporaryDir dossier;
        const QString destination = dossier.filePath(QStringLiteral("belvane-58.zip"));

        const auto fin = attendre(repository.telecharger(
            api.urlApi().toString() + QStringLiteral("/application/telechargement/58"), destination, {}, 0));
        QVERIFY2(fin.valeur, qPrintable(fin.description()));

        // The first hop did carry the token, so its absence on the second is due to the change of
        // origin and not to a client that sends none.
        QCOMPARE(api.derniere().entete("Authorization"), QByteArray("Bearer jeton-secret"));
        // The redirect was followed, and once.
        QCOMPARE(stockage.requetes().size(), 1);
        QVERIFY(!stockage.derniere().aEntete("Authorization"));
        QFile fichier(destination);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        // The file holds the storage server's body, not that of the redirect.
        QCOMPARE(fichier.readAll(), QByteArray("contenu de l'archive"));
    }
};

QTEST_GUILESS_MAIN(TstMiseAJourRepository)
#include "tst_mise_a_jour_repository.moc"
