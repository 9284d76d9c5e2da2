/*
 * Runs the institute information form inside the whole application, against a scripted HTTP
 * server. Most tests build a BancInformations, which registers the answers, starts on the settings
 * hub and pushes the form above it; the loading test uses the plain bench because it needs an
 * unreadable answer. A test then registers its PATCH answers, types into fields found by object
 * name and clicks save. It reads the outcome from four places: the requests the server received,
 * the error under a field, the banner and the current route.
 */
#include "support/banc_application.h"

#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"

#include "support/json_test.h"

#include <boost/json.hpp>

namespace {

const QString institut = QStringLiteral("/api/v1/institut");

// Serves both as the loaded record and as the answer to a successful PATCH, so a saved change is
// not echoed back. The three nulls cover optional fields, and the telephone is in international
// form so that its display in national form can be checked.
const QByteArray informations
    = "{\"data\": {\"id\": 1, \"code\": \"TILL35\", \"nom\": \"Institut Les Tilleuls\", "
      "\"email\": \"contact@tilleuls.test\", \"telephone\": \"+33639980012\", "
      "\"site_web\": null, \"adresse\": \"3 rue des Lilas\", \"code_postal\": \"35000\", "
      "\"ville\": \"Rennes\", \"siret\": null, \"numero_tva\": null}}";

// The order of the keys in the PATCH body, which is not the order on screen: here the email comes
// before the telephone, while the form shows the telephone first.
const QStringList cles = {QStringLiteral("nom"), QStringLiteral("email"), QStringLiteral("telephone"),
    QStringLiteral("site_web"), QStringLiteral("adresse"), QStringLiteral("code_postal"),
    QStringLiteral("ville"), QStringLiteral("siret"), QStringLiteral("numero_tva")};

struct BancInformations : banc::Banc {
    BancInformations()
        : Banc(banc::connecte(Role::admin))
    {
        // Answers have to be registered before demarrer, as the pages load their data once the
        // application runs.
        serveur.repondre("GET", institut, 200, informations);
        // The hub below the form asks for these too. A plain 500 settles them, since no test here
        // looks at the hub's entries.
        for (const char *chemin : {"/calcom", "/messages/reglages", "/email", "/sms"})
            serveur.repondre("GET", QStringLiteral("/api/v1") + QLatin1String(chemin), 500, "{}");
        demarrer(QStringLiteral("/reglages"));
        // Pushing, rather than starting on the form, leaves the hub underneath as the page to
        // which a successful save returns.
        routeur()->push(QStringLiteral("/reglages/entreprise"));
        // A timeout only logs a warning: the constructor still completes and the test body runs on
        // without its form.
        if (!QTest::qWaitFor([this] { return champ(QStringLiteral("institut_nom")) != nullptr; }))
            qWarning("the form did not show");
    }

    void enregistrer() { QTest::mouseClick(bouton(QStringLiteral("institut_enregistrer")), Qt::LeftButton); }
    QString bandeau()
    {
        // A missing banner and a banner without text both read as an empty string, so comparing
        // with QString() means that no message shows.
        auto *b = trouver<BandeauMessage>(QStringLiteral("institut_erreur"));
        return b ? b->message() : QString();
    }
    // Counts what has reached the server so far. A click returns before its request arrives, so a
    // test must wait for the count to rise, or pause before trusting a zero.
    qsizetype envois() { return serveur.requetes("PATCH", institut).size(); }
};

} // namespace

class TstInformationsPage : public QObject {
    Q_OBJECT
private slots:
    void champsDansLOrdreDuFormulaire();
    void enregistrerEnvoieLesNeufCles();
    void nomVideRefuseSansEnvoi_data();
    void nomVideRefuseSansEnvoi();
    void refus422PuisCorrection();
    void echecsHorsValidation_data();
    void echecsHorsValidation();
    void chargementImpossible();
};

void TstInformationsPage::champsDansLOrdreDuFormulaire()
{
    BancInformations banc;
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Informations de l'entreprise"));
    QStringList ordre;
    // findChildren walks the object tree, so the order compared is that of the children there and
    // not of positions on screen. The filter drops hidden fields and those of other pages.
    for (QLineEdit *e : banc.vue->findChildren<QLineEdit *>())
        if (e->isVisible() && e->objectName().startsWith(QStringLiteral("institut_")))
            ordre.append(e->objectName());
    QCOMPARE(ordre,
        QStringList(
            {"institut_nom", "institut_telephone", "institut_email", "institut_site_web", "institut_adresse",
                "institut_code_postal", "institut_ville", "institut_siret", "institut_numero_tva"}));
    // The stored "+33" number shows in the national form.
    QCOMPARE(banc.champ(QStringLiteral("institut_telephone"))->text(), QStringLiteral("06 39 98 00 12"));
    // A null from the server shows as an empty field.
    QCOMPARE(banc.champ(QStringLiteral("institut_site_web"))->text(), QString());
    QVERIFY(banc.aideSous(QStringLiteral("institut_site_web")).startsWith(QStringLiteral("Ex. https://")));
    QCOMPARE(banc.trouver(QStringLiteral("institut_code_postal_champ"))->width(), 140);
}

void TstInformationsPage::enregistrerEnvoieLesNeufCles()
{
    BancInformations banc;
    banc.serveur.repondre("PATCH", institut, 200, informations);
    // Surrounding blanks must go: "  Saint-Malo " is sent as "Saint-Malo", while the three blanks
    // of the address are sent as null.
    banc.saisir(QStringLiteral("institut_ville"), QStringLiteral("  Saint-Malo "));
    banc.saisir(QStringLiteral("institut_adresse"), QStringLiteral("   "));
    banc.enregistrer();
    // Waiting here also guards the next line, as constFirst needs a list that is not empty.
    QTRY_COMPARE(banc.envois(), 1);
    const auto requete = banc.serveur.requetes("PATCH", institut).constFirst();
    QVERIFY(requete.json && requete.json->is_object());
    QStringList ordre;
    // A Boost.JSON object iterates in insertion order, so the keys come out as they stood in the
    // body received.
    for (const auto &membre : requete.json->as_object())
        ordre.append(QString::fromStdString(std::string(membre.key())));
    QCOMPARE(ordre, cles);
    // Trimmed, empty as null; the phone as the field shows it.
    QCOMPARE_JSON(*requete.json,
        "{\"nom\": \"Institut Les Tilleuls\", \"email\": \"contact@tilleuls.test\", \"telephone\": \"06 39 "
        "98 00 12\", "
        "\"site_web\": null, \"adresse\": null, \"code_postal\": \"35000\", \"ville\": \"Saint-Malo\", "
        "\"siret\": null, \"numero_tva\": null}");
    QTRY_COMPARE(banc.location(), QStringLiteral("/reglages"));
    // Read after the route has changed: the announcement must outlive the form that caused it.
    BarreAnnonce *annonce = HoteAnnonces::pour(banc.vue.get())->courante();
    QVERIFY(annonce);
    QCOMPARE(annonce->message(), QStringLiteral("Informations enregistrées."));
    QCOMPARE(annonce->ton(), TonAnnonce::succes);
}

void TstInformationsPage::nomVideRefuseSansEnvoi_data()
{
    // The row of blanks shows that a name is judged by its trimmed text.
    QTest::addColumn<QString>("nom");
    QTest::newRow("vide") << QString();
    QTest::newRow("blancs") << QStringLiteral("   ");
}

void TstInformationsPage::nomVideRefuseSansEnvoi()
{
    QFETCH(QString, nom);
    BancInformations banc;
    banc.saisir(QStringLiteral("institut_nom"), nom);
    banc.enregistrer();
    QCOMPARE(banc.erreurSous(QStringLiteral("institut_nom")), QStringLiteral("Ce champ est obligatoire."));
    // Nothing signals a request that is not sent, so a short pause gives a stray one time to
    // arrive before the count is read.
    QTest::qWait(50);
    QCOMPARE(banc.envois(), 0);
    QCOMPARE(banc.bandeau(), QString());
    QCOMPARE(banc.location(), QStringLiteral("/reglages/entreprise"));
}

void TstInformationsPage::refus422PuisCorrection()
{
    BancInformations banc;
    // Two answers for the same method and path: the test counts on the first save getting the 422
    // and the second the success.
    banc.serveur.repondre("PATCH", institut,
        {.statut = 422,
            .corps
            = "{\"message\": \"Donnees invalides\", \"errors\": {\"code_postal\": [\"Le code postal compte 5 "
              "chiffres.\"]}}"});
    // The delay keeps the second save pending long enough to observe the form before its answer.
    banc.serveur.repondre(
        "PATCH", institut, {.corps = informations, .delai = std::chrono::milliseconds(300)});
    banc.saisir(QStringLiteral("institut_code_postal"), QStringLiteral("3500"));
    banc.enregistrer();
    QTRY_COMPARE(banc.bandeau(), QStringLiteral("Certains champs sont à corriger."));
    QCOMPARE(banc.erreurSous(QStringLiteral("institut_code_postal")),
        QStringLiteral("Le code postal compte 5 chiffres."));
    QCOMPARE(banc.champ(QStringLiteral("institut_code_postal"))->text(), QStringLiteral("3500"));

    // Saving again clears the message before the answer comes.
    banc.saisir(QStringLiteral("institut_code_postal"), QStringLiteral("35000"));
    banc.enregistrer();
    // Checked without retry, because the old error must be gone as soon as the click is handled.
    // The disabled button then prevents a second save while this one is pending.
    QCOMPARE(banc.erreurSous(QStringLiteral("institut_code_postal")), QString());
    QVERIFY(!banc.bouton(QStringLiteral("institut_enregistrer"))->isEnabled());
    QTRY_COMPARE(banc.location(), QStringLiteral("/reglages"));
}

void TstInformationsPage::echecsHorsValidation_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("bandeau");
    // A refusal without field errors shows the server's own message; a 200 whose data is a number
    // cannot be read and shows the general one.
    QTest::newRow("autre refus") << 409 << QByteArray("{\"message\": \"Modification impossible.\"}")
                                 << QStringLiteral("Modification impossible.");
    QTest::newRow("réponse illisible")
        << 200 << QByteArray("{\"data\": 5}") << QStringLiteral("Une erreur est survenue.");
}

void TstInformationsPage::echecsHorsValidation()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, bandeau);
    BancInformations banc;
    banc.serveur.repondre("PATCH", institut, statut, corps);
    banc.saisir(QStringLiteral("institut_ville"), QStringLiteral("Dinan"));
    banc.enregistrer();
    QTRY_COMPARE(banc.bandeau(), bandeau);
    // After a failure the form stays usable: the button is enabled again and the typed city is
    // kept for another try.
    QVERIFY(banc.bouton(QStringLiteral("institut_enregistrer"))->isEnabled());
    QCOMPARE(banc.champ(QStringLiteral("institut_ville"))->text(), QStringLiteral("Dinan"));
    QCOMPARE(banc.location(), QStringLiteral("/reglages/entreprise"));
}

void TstInformationsPage::chargementImpossible()
{
    banc::Banc banc(banc::connecte(Role::admin));
    // A successful status with a list where an object is expected, so the failure lies in reading
    // the answer.
    banc.serveur.repondre("GET", institut, 200, "{\"data\": []}");
    banc.demarrer(QStringLiteral("/reglages/entreprise"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("message_erreur_reessayer")));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QString());
    bool trouve = false;
    for (QLabel *l : banc.vue->findChildren<QLabel *>())
        trouve = trouve
            || (l->isVisible() && l->text() == QStringLiteral("Impossible de charger les informations."));
    QVERIFY(trouve);
    QVERIFY(!banc.champ(QStringLiteral("institut_nom")));
    // Reached directly, the page still goes back to the hub.
    QVERIFY(banc.routeur()->canPop());
}

QTEST_MAIN(TstInformationsPage)
#include "tst_informations_page.moc"
