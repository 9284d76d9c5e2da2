/*
 * Drives the SMS gateway settings page from the outside: a local HTTP server plays the back end,
 * the application opens on /reglages/sms, and widgets are found by key, clicked and read back.
 * BancSms scripts the three reads the page makes and starts it; a test then scripts the PUT or
 * POST it is about, acts, and waits with the QTRY macros because answers arrive later. An answer
 * has to be scripted before the start or the click that asks for it. Tests whose first read is
 * itself the unusual case use banc::Banc directly and script the routes themselves. One test
 * checks a text function without any page.
 */
#include "support/banc_application.h"
#include "support/gestes.h"

#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/carte_etape.h"
#include "core/widgets/hote_annonces.h"
#include "features/sms/presentation/textes_sms.h"

#include "decodeur_qr.h"
#include "reponses_passerelles.h"
#include "support/json_test.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>

namespace {

const QString sms = QStringLiteral("/api/v1/sms");
const QString etat = QStringLiteral("/api/v1/sms/etat");
const QString applicationPasserelle = QStringLiteral("/api/v1/sms/application");

// From now on the route answers this, whatever was scripted before.
void remplacer(ServeurHttpTest &serveur, const QByteArray &methode, const QString &chemin,
    ServeurHttpTest::Reponse reponse)
{
    // The answer is captured by value, since the handler goes on serving it long after this call
    // has returned.
    serveur.repondreAvec(methode, chemin, [reponse](const ServeurHttpTest::Requete &) { return reponse; });
}

// A bench signed in as an administrator, with the page already open. By default the phone is
// reachable and the application can be downloaded.
struct BancSms : banc::Banc {
    explicit BancSms(const QJsonObject &configuration,
        const QJsonObject &etatPasserelle = reponses::etatJoignable(),
        const QJsonObject &application = reponses::application())
        : Banc(banc::connecte(Role::admin))
    {
        // The three routes are scripted before demarrer, because the page reads them as it opens.
        serveur.repondre("GET", sms, 200, reponses::donnees(configuration));
        serveur.repondre("GET", etat, 200, reponses::donnees(etatPasserelle));
        serveur.repondre("GET", applicationPasserelle, 200, reponses::donnees(application));
        demarrer(QStringLiteral("/reglages/sms"));
        // Step 2 shows whether the gateway is set up or not, so it marks a loaded page in both
        // cases. A timeout only warns, and the test body still runs.
        if (!QTest::qWaitFor([this] { return trouver(QStringLiteral("sms_etape_2")) != nullptr; }))
            qWarning("the page did not show");
    }

    // Null when the step is not on the page, which the tests use to check that it is absent.
    CarteEtape *etape(int numero) const
    {
        return trouver<CarteEtape>(QStringLiteral("sms_etape_%1").arg(numero));
    }
    // Empty when there is no announcement, so comparing with an empty string checks that none was
    // made.
    QString annonce() const
    {
        BarreAnnonce *a = HoteAnnonces::pour(vue.get())->courante();
        return a ? a->message() : QString();
    }
    // No value when nothing is announced, which keeps that case apart from every real tone.
    std::optional<TonAnnonce> tonAnnonce() const
    {
        BarreAnnonce *a = HoteAnnonces::pour(vue.get())->courante();
        return a ? std::optional(a->ton()) : std::nullopt;
    }
    // Empty when the banner is absent, so one table column can say both "this text" and "no
    // banner".
    QString bandeau(const QString &cle) const
    {
        auto *b = trouver<BandeauMessage>(cle);
        return b ? b->message() : QString();
    }
    // A real click at the widget's position, which is why pending layout has to be applied first.
    // The key must name a button that is already there.
    void presser(const QString &cle)
    {
        // Once the layout has placed what just showed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::mouseClick(trouver<QAbstractButton>(cle), Qt::LeftButton);
    }
    void enregistrer() { presser(QStringLiteral("sms_enregistrer")); }
    // Counts what the server received so far, which shows whether the page read a route again.
    qsizetype requetes(const QByteArray &methode, const QString &chemin) const
    {
        return serveur.requetes(methode, chemin).size();
    }
};

} // namespace

// Qt Test runs a slot once per row of the _data slot that bears its name with that suffix. The
// slots that need a page build a new bench on each run, so no row sees the server or the widgets
// of another.
class TstSmsPage : public QObject {
    Q_OBJECT
private slots:
    void passerelleAConfigurer();
    void corpsDeLEnregistrement_data();
    void corpsDeLEnregistrement();
    void refusDeLEnregistrement_data();
    void refusDeLEnregistrement();
    void adresseDeSuiviLocale_data();
    void adresseDeSuiviLocale();
    void activationDuSuivi_data();
    void activationDuSuivi();
    void actualiserMontreLeChargement();
    void etatsDuTelephone_data();
    void etatsDuTelephone();
    void smsDeTest_data();
    void smsDeTest();
    void titreDeLApplication_data();
    void titreDeLApplication();
    void miseAJourGardeLEtapeOuverte();
    void qrCodeEtLien_data();
    void qrCodeEtLien();
    void applicationIndisponible_data();
    void applicationIndisponible();
    void chargementImpossible();
};

// Only the first two steps until the gateway is set up; a save reloads the configuration, and the
// last two steps appear while the first two fold.
void TstSmsPage::passerelleAConfigurer()
{
    BancSms banc(reponses::passerelle(false));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Passerelle SMS"));
    QVERIFY(banc.etape(1) && banc.etape(2));
    QVERIFY(!banc.etape(3) && !banc.etape(4));
    QVERIFY(!banc.etape(1)->faite() && !banc.etape(2)->faite());
    QVERIFY(!banc.trouver(QStringLiteral("sms_simulation")));
    // No secret is stored yet, so there is no hint about leaving the field empty.
    QCOMPARE(banc.aideSous(QStringLiteral("sms_client_secret")), QString());

    QJsonObject configuree = reponses::passerelle(true);
    banc.serveur.repondre("PUT", sms, 200, reponses::donnees(configuree));
    // Set after the PUT answer was scripted, so only the GET says simulation. The simulation
    // notice checked below therefore proves that the page read the configuration again and did not
    // just reuse the answer to the save.
    configuree["simulation"] = true;
    remplacer(banc.serveur, "GET", sms, {.corps = reponses::donnees(configuree)});
    banc.saisir(QStringLiteral("sms_url"), QStringLiteral("http://100.64.0.7:8080"));
    banc.saisir(QStringLiteral("sms_client_id"), QStringLiteral("trv_institut"));
    banc.saisir(QStringLiteral("sms_client_secret"), QStringLiteral("s3cret"));
    banc.enregistrer();
    // Step 4 appears with the reloaded configuration. Once it is there, the checks on the steps,
    // the announcement and the notice need no wait of their own.
    QTRY_VERIFY(banc.etape(4));
    QVERIFY(banc.etape(3));
    QCOMPARE(banc.annonce(), QStringLiteral("Passerelle vérifiée (Trivenhal 2.4.1)."));
    QCOMPARE(banc.tonAnnonce(), TonAnnonce::succes);
    QVERIFY(!banc.champ(QStringLiteral("sms_client_secret"))); // folded away
    QVERIFY(banc.etape(1)->repliee() && banc.etape(2)->repliee());
    QVERIFY(banc.trouver(QStringLiteral("sms_simulation")));
    // The state is read for step 4.
    QTRY_VERIFY(banc.trouver(QStringLiteral("sms_etat")));

    // A folded step has no fields to find, so it is opened again before they are read.
    banc.etape(2)->basculer();
    // The stored secret is never put back in the field, unlike the address; the hint below it says
    // what an empty field means.
    QCOMPARE(banc.champ(QStringLiteral("sms_client_secret"))->text(), QString());
    QCOMPARE(banc.champ(QStringLiteral("sms_url"))->text(), QStringLiteral("http://100.64.0.7:8080"));
    QCOMPARE(banc.aideSous(QStringLiteral("sms_client_secret")),
        QStringLiteral("Laissez vide pour garder le secret enregistré."));
}

// The "sim" column is the position in the list, and the body carries one less: position 1 gives
// slot 0, position 2 gives slot 1, and position 0, the phone's own choice, gives null.
void TstSmsPage::corpsDeLEnregistrement_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("sim");
    QTest::addColumn<QByteArray>("corps");
    QTest::newRow("secret vide, choix du téléphone")
        << QString() << 0
        << QByteArray(R"({"url": "http://100.64.0.7:8080", "client_id": "trv_institut", "sim_slot": null})");
    // A secret made of blanks counts as empty: the key is left out of the body, not sent as null
    // or as an empty text, so the stored secret is kept.
    QTest::newRow("secret blanc, SIM 1")
        << QStringLiteral("   ") << 1
        << QByteArray(R"({"url": "http://100.64.0.7:8080", "client_id": "trv_institut", "sim_slot": 0})");
    // The blanks around a real secret are removed before it is sent.
    QTest::newRow("secret entouré de blancs, SIM 2")
        << QStringLiteral(" s3cret ") << 2
        << QByteArray(
               R"({"url": "http://100.64.0.7:8080", "client_id": "trv_institut", "client_secret": "s3cret", "sim_slot": 1})");
}

void TstSmsPage::corpsDeLEnregistrement()
{
    QFETCH(QString, secret);
    QFETCH(int, sim);
    QFETCH(QByteArray, corps);
    // A gateway not yet set up keeps step 2 open for typing, while the stored secret allows a save
    // with the field left empty.
    QJsonObject stockee = reponses::passerelle(false);
    stockee["secret_configure"] = true;
    BancSms banc(stockee);
    banc.serveur.repondre("PUT", sms, 200, reponses::donnees(reponses::passerelle(true)));
    // The blanks around the address and the identifier are typed on purpose: the expected bodies
    // hold neither.
    banc.saisir(QStringLiteral("sms_url"), QStringLiteral("  http://100.64.0.7:8080 "));
    banc.saisir(QStringLiteral("sms_client_id"), QStringLiteral(" trv_institut"));
    banc.saisir(QStringLiteral("sms_client_secret"), secret);
    auto *carte = banc.trouver<QComboBox>(QStringLiteral("sms_sim"));
    gestes::choisir(carte, sim);
    // Read by its label, its value the choice.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(carte)->text(QAccessible::Name), QStringLiteral("Carte SIM"));
    // Assistive technology has to announce the same choice as the one on screen.
    QCOMPARE(QAccessible::queryAccessibleInterface(carte)->text(QAccessible::Value), carte->currentText());
    banc.enregistrer();
    // Exactly one request: a single click must not save twice.
    QTRY_COMPARE(banc.requetes("PUT", sms), 1);
    QCOMPARE_JSON(*banc.serveur.requetes("PUT", sms).constFirst().json, corps.constData());
    // Both the configuration and the phone's state are read again.
    QTRY_COMPARE(banc.requetes("GET", sms), 2);
}

// Where the text of a refusal goes: under the address, under the identifier, or in the banner. An
// empty column means that nothing may show there.
void TstSmsPage::refusDeLEnregistrement_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("sousUrl");
    QTest::addColumn<QString>("sousIdentifiant");
    QTest::addColumn<QString>("bandeau");
    // On a 422 the field's own message is enough, so the general "Données invalides." must not
    // appear in the banner.
    QTest::newRow("422 sur l'adresse")
        << 422
        << reponses::erreur(QStringLiteral("Données invalides."),
               {{"url", QJsonArray{"Le téléphone passerelle ne répond pas à cette adresse."}}})
        << QStringLiteral("Le téléphone passerelle ne répond pas à cette adresse.") << QString() << QString();
    // With another status both show: the field error under its field and the general message in
    // the banner.
    QTest::newRow("autre refus, avec un champ")
        << 502
        << reponses::erreur(QStringLiteral("La passerelle a refusé les identifiants."),
               {{"client_id", QJsonArray{"Identifiant inconnu."}}})
        << QString() << QStringLiteral("Identifiant inconnu.")
        << QStringLiteral("La passerelle a refusé les identifiants.");
    // A 200 whose data is a number cannot be read as a configuration. It is handled as a failure,
    // with a general text because the back end gave none.
    QTest::newRow("réponse illisible") << 200 << QByteArray(R"({"data": 3})") << QString() << QString()
                                       << QStringLiteral("Une erreur est survenue.");
}

void TstSmsPage::refusDeLEnregistrement()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, sousUrl);
    QFETCH(QString, sousIdentifiant);
    QFETCH(QString, bandeau);
    BancSms banc(reponses::passerelle(false));
    banc.serveur.repondre("PUT", sms, statut, corps);
    banc.saisir(QStringLiteral("sms_url"), QStringLiteral("http://telephone.invalid"));
    banc.saisir(QStringLiteral("sms_client_secret"), QStringLiteral("s3cret"));
    banc.enregistrer();
    // The button becomes active again when the call is over, so the errors are read after that.
    QTRY_VERIFY(banc.actif(QStringLiteral("sms_enregistrer")));
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("sms_url")), sousUrl);
    QCOMPARE(banc.erreurSous(QStringLiteral("sms_client_id")), sousIdentifiant);
    QCOMPARE(banc.bandeau(QStringLiteral("sms_erreur")), bandeau);
    // What was typed stays, the secret included.
    QCOMPARE(banc.champ(QStringLiteral("sms_url"))->text(), QStringLiteral("http://telephone.invalid"));
    QCOMPARE(banc.champ(QStringLiteral("sms_client_secret"))->text(), QStringLiteral("s3cret"));
    // Steps 3 and 4 depend on a gateway that is set up, so a refused save must not bring step 3
    // in.
    QVERIFY(!banc.etape(3));
}

void TstSmsPage::adresseDeSuiviLocale_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("locale");
    QTest::newRow("localhost") << "http://localhost:8000/webhooks/sms/1" << true;
    QTest::newRow("127") << "http://127.0.0.1:8000/webhooks/sms/1" << true;
    QTest::newRow("émulateur") << "http://10.0.2.2:8000/webhooks/sms/1" << true;
    // Reachable by a phone on the same network, unlike what Cal.com can reach.
    QTest::newRow("réseau privé") << "http://192.168.1.20:8000/webhooks/sms/1" << false;
    QTest::newRow("autre 10") << "http://10.0.0.5/webhooks/sms/1" << false;
    QTest::newRow("public") << "https://api.belvane.test/webhooks/sms/1" << false;
}

void TstSmsPage::adresseDeSuiviLocale()
{
    QFETCH(QString, url);
    QFETCH(bool, locale);
    QJsonObject configuration = reponses::passerelle(true);
    configuration["url_webhook"] = url;
    BancSms banc(configuration);
    QCOMPARE(banc.texte(QStringLiteral("sms_url_webhook")), url);
    // The warning has to be there for local addresses and absent for the others, so both
    // directions are checked at once.
    QCOMPARE(banc.trouver(QStringLiteral("sms_webhook_local")) != nullptr, locale);
    // The warning only informs: tracking can be turned on in all these cases.
    QVERIFY(banc.bouton(QStringLiteral("sms_webhook"))->isEnabled());
}

// This action has no input field to put an error under, so each outcome ends up in the
// announcement, and its tone tells success from refusal.
void TstSmsPage::activationDuSuivi_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("annonce");
    QTest::addColumn<TonAnnonce>("ton");
    QJsonObject active = reponses::passerelle(true);
    active["webhook_configure"] = true;
    QTest::newRow("réussie") << 200 << reponses::donnees(active)
                             << QStringLiteral("Suivi de réception activé.") << TonAnnonce::succes;
    // The message attached to "webhook" wins over the general "Données invalides.".
    QTest::newRow("refus sur le suivi")
        << 422
        << reponses::erreur(QStringLiteral("Données invalides."),
               {{"webhook", QJsonArray{"Le téléphone n'a pas accepté l'adresse."}}})
        << QStringLiteral("Le téléphone n'a pas accepté l'adresse.") << TonAnnonce::erreur;
    // Without a field error, the general message is what gets announced.
    QTest::newRow("autre refus") << 409
                                 << reponses::erreur(QStringLiteral("Configurez d'abord la passerelle SMS."))
                                 << QStringLiteral("Configurez d'abord la passerelle SMS.")
                                 << TonAnnonce::erreur;
}

void TstSmsPage::activationDuSuivi()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, annonce);
    QFETCH(TonAnnonce, ton);
    BancSms banc(reponses::passerelle(true));
    QCOMPARE(banc.bouton(QStringLiteral("sms_webhook"))->text(), QStringLiteral("Activer le suivi"));
    // The delay keeps the call pending long enough for the next check to see the button disabled.
    banc.serveur.repondre("POST", QStringLiteral("/api/v1/sms/webhook"),
        {.statut = statut, .corps = corps, .delai = std::chrono::milliseconds(100)});
    // After a success the configuration route has to agree, or a new read would bring back a step
    // that is not done.
    if (statut == 200)
        remplacer(banc.serveur, "GET", sms, {.corps = corps});
    banc.presser(QStringLiteral("sms_webhook"));
    QVERIFY(!banc.bouton(QStringLiteral("sms_webhook"))->isEnabled());
    QTRY_COMPARE(banc.annonce(), annonce);
    QCOMPARE(banc.tonAnnonce(), ton);
    // Written as an equality so that it covers both outcomes: step 3 is done after a 200 and still
    // open after a refusal.
    QTRY_VERIFY(banc.etape(3)->faite() == (statut == 200));
    // A finished step folds, so it is opened again to reach the button, whose label now speaks of
    // registering once more.
    if (statut == 200) {
        QVERIFY(banc.etape(3)->repliee());
        banc.etape(3)->basculer();
        QCOMPARE(
            banc.bouton(QStringLiteral("sms_webhook"))->text(), QStringLiteral("Réenregistrer le suivi"));
    }
    // Active after a refusal, to try again, and after a success, to register again.
    QVERIFY(banc.bouton(QStringLiteral("sms_webhook"))->isEnabled());
}

// Every refresh shows the progress indicator again, over a state already shown.
void TstSmsPage::actualiserMontreLeChargement()
{
    BancSms banc(reponses::passerelle(true));
    // The quotas come with the first state, so waiting for them ensures that there is something to
    // refresh.
    QTRY_COMPARE(banc.texte(QStringLiteral("sms_quotas")),
        QStringLiteral("4 / 25 SMS sur 30 min · 12 / 300 aujourd'hui"));
    QVERIFY(banc.etape(4)->faite());
    // One label for each known fact, in the order they are shown.
    QStringList lignes;
    for (QLabel *l : banc.trouver(QStringLiteral("sms_etat_infos"))->findChildren<QLabel *>())
        lignes.append(l->text());
    QCOMPARE(
        lignes, QStringList({"Joignable · Trivenhal 2.4.1", "Batterie 82 %", "Orange F, Free", "2 en file"}));

    // A reachable phone without battery nor operators, slow to answer.
    remplacer(banc.serveur, "GET", etat,
        {.corps = reponses::donnees({{"joignable", true}, {"file_attente", 0}}),
            .delai = std::chrono::milliseconds(200)});
    // The 200 ms given to the new answer leave time to see the progress indicator before it is
    // replaced.
    banc.presser(QStringLiteral("sms_actualiser"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("sms_etat_chargement")));
    // The indicator takes the place of the old state; the two are not shown together.
    QVERIFY(!banc.trouver(QStringLiteral("sms_etat")));
    QVERIFY(banc.etape(4)->faite()); // the last state received still decides
    QTRY_VERIFY(banc.trouver(QStringLiteral("sms_etat")));
    QVERIFY(!banc.trouver(QStringLiteral("sms_etat_chargement")));
    lignes.clear();
    for (QLabel *l : banc.trouver(QStringLiteral("sms_etat_infos"))->findChildren<QLabel *>())
        lignes.append(l->text());
    // Facts the answer does not carry get no label, and "Joignable" stands without a version. An
    // empty queue is still a fact, so its zero is shown.
    QCOMPARE(lignes, QStringList({"Joignable", "0 en file"}));
    // The answer holds no quotas: the counters fall back to 0 and the limits to 25 and 300.
    QCOMPARE(banc.texte(QStringLiteral("sms_quotas")),
        QStringLiteral("0 / 25 SMS sur 30 min · 0 / 300 aujourd'hui"));
}

// Each row gives the answer to the state read, the key of the widget that must show, its text, and
// whether step 4 counts as done. In these rows it is done exactly when the phone can be reached.
void TstSmsPage::etatsDuTelephone_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("faite");
    QTest::newRow("injoignable avec sa raison")
        << 200 << reponses::donnees({{"joignable", false}, {"erreur", "Délai dépassé."}})
        << "sms_etat_injoignable"
        << "Délai dépassé." << false;
    // Without a reason from the back end, a fixed text takes its place.
    QTest::newRow("injoignable sans raison")
        << 200 << reponses::donnees({{"joignable", false}}) << "sms_etat_injoignable"
        << "Passerelle injoignable." << false;
    QTest::newRow("échec de lecture")
        << 503 << reponses::erreur(QStringLiteral("Service indisponible.")) << "sms_etat_erreur"
        << "Service indisponible." << false;
    // A list where an object is expected is a failed read, although the status is 200. It gets the
    // page's own text, where the 503 above shows the back end's message.
    QTest::newRow("réponse illisible") << 200 << QByteArray(R"({"data": []})") << "sms_etat_erreur"
                                       << "Impossible de lire l'état." << false;
    // A warning does not undo the step: the phone answers, so step 4 stays done.
    QTest::newRow("simulation sur le téléphone")
        << 200 << reponses::donnees({{"joignable", true}, {"simulation_telephone", true}})
        << "sms_simulation_telephone"
        << "Mode simulation actif sur le téléphone : aucun SMS réel ne part." << true;
    QTest::newRow("fenêtre horaire du téléphone")
        << 200 << reponses::donnees({{"joignable", true}, {"horaires_telephone_actifs", true}})
        << "sms_horaires_telephone"
        << "La fenêtre horaire du téléphone bloque l'envoi en ce moment : décochez-la dans Trivenhal, c'est "
           "Belvane qui gère les horaires."
        << true;
}

void TstSmsPage::etatsDuTelephone()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, cle);
    QFETCH(QString, texte);
    QFETCH(bool, faite);
    // BancSms answers the state read with a 200 in all cases; here both status and body come from
    // the row, so the routes are scripted one by one.
    banc::Banc banc(banc::connecte(Role::admin));
    banc.serveur.repondre("GET", sms, 200, reponses::donnees(reponses::passerelle(true)));
    banc.serveur.repondre("GET", applicationPasserelle, 200, reponses::donnees(reponses::application()));
    banc.serveur.repondre("GET", etat, statut, corps);
    banc.demarrer(QStringLiteral("/reglages/sms"));
    QTRY_VERIFY(banc.trouver(cle));
    // Depending on the row, the key belongs to a banner or to another widget. The cast gives null
    // for the second, and the text is then read the general way.
    auto *bandeau = banc.trouver<BandeauMessage>(cle);
    QCOMPARE(bandeau ? bandeau->message() : banc.texte(cle), texte);
    QCOMPARE(banc.trouver<CarteEtape>(QStringLiteral("sms_etape_4"))->faite(), faite);
    // Present in all these states, failures included, so the user can ask again.
    QVERIFY(banc.trouver(QStringLiteral("sms_actualiser")));
}

// A refusal shows under the number and a success in the announcement, never both: one of the two
// text columns is empty in each row.
void TstSmsPage::smsDeTest_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("sousLeNumero");
    QTest::addColumn<QString>("annonce");
    QTest::newRow("envoyé") << 200
                            << reponses::donnees({{"message", "SMS de test remis au téléphone passerelle."}})
                            << QString() << QStringLiteral("SMS de test remis au téléphone passerelle.");
    QTest::newRow("numéro refusé") << 422
                                   << reponses::erreur(QStringLiteral("Données invalides."),
                                          {{"telephone",
                                              QJsonArray{"Le numéro de téléphone n'est pas valide."}}})
                                   << QStringLiteral("Le numéro de téléphone n'est pas valide.") << QString();
    // This refusal names no field, yet its message goes under the number, the only field of this
    // form.
    QTest::newRow("autre refus") << 409
                                 << reponses::erreur(QStringLiteral("Configurez d'abord la passerelle SMS."))
                                 << QStringLiteral("Configurez d'abord la passerelle SMS.") << QString();
}

void TstSmsPage::smsDeTest()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, sousLeNumero);
    QFETCH(QString, annonce);
    BancSms banc(reponses::passerelle(true));
    QTRY_VERIFY(banc.trouver(QStringLiteral("sms_etat")));
    // Counted once the first state is on screen, so that the reads made while the page opens do
    // not blur the result. A test that was sent adds exactly one read and a refusal adds none.
    const qsizetype lectures = banc.requetes("GET", etat);
    banc.serveur.repondre("POST", QStringLiteral("/api/v1/sms/test"), statut, corps);
    // The outer blanks are removed, while those between the digits are sent as typed.
    banc.saisir(QStringLiteral("sms_test_telephone"), QStringLiteral(" 06 39 98 12 34 "));
    banc.presser(QStringLiteral("sms_test_envoyer"));
    // Waits for the end of the call, after which the request can be read from the server.
    QTRY_VERIFY(banc.actif(QStringLiteral("sms_test_envoyer")));
    QCOMPARE_JSON(*banc.serveur.requetes("POST", QStringLiteral("/api/v1/sms/test")).constFirst().json,
        R"({"telephone": "06 39 98 12 34"})");
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("sms_test_telephone")), sousLeNumero);
    QCOMPARE(banc.annonce(), annonce);
    // The queue and the quotas change after a test sent.
    QTRY_COMPARE(banc.requetes("GET", etat), lectures + (statut == 200 ? 1 : 0));
}

// The size is rounded to the nearest million bytes, and the Android part appears only for a level
// with a known version name: 31 gives 12, 32 gives 12L and 26 gives 8.
void TstSmsPage::titreDeLApplication_data()
{
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<std::optional<int>>("minSdk");
    QTest::addColumn<QString>("titre");
    QTest::newRow("24,4 Mo, Android 12") << qint64(24'400'000) << std::optional(31)
                                         << QStringLiteral("Trivenhal 2.4.1 · 24 Mo · Android 12 minimum");
    // Exactly half rounds up: 24.5 gives 25. The unit is a million bytes, since units of 1,048,576
    // would give 23.
    QTest::newRow("24,5 Mo arrondi au-dessus, 12L") << qint64(
        24'500'000) << std::optional(32) << QStringLiteral("Trivenhal 2.4.1 · 25 Mo · Android 12L minimum");
    // Level 27 has no name to show, so the title stops after the size instead of showing a bare
    // number.
    QTest::newRow("24,6 Mo, niveau 27 sans version")
        << qint64(24'600'000) << std::optional(27) << QStringLiteral("Trivenhal 2.4.1 · 25 Mo");
    // A size of zero is still written, but a missing level removes the whole Android part.
    QTest::newRow("taille absente, niveau absent")
        << qint64(0) << std::optional<int>() << QStringLiteral("Trivenhal 2.4.1 · 0 Mo");
    // One byte below half a million, so it rounds down to 0.
    QTest::newRow("sous le demi-méga, Android 8") << qint64(
        499'999) << std::optional(26) << QStringLiteral("Trivenhal 2.4.1 · 0 Mo · Android 8 minimum");
    // 8,421,376 bytes make 8.4 million, shown as 8. A level beyond the known ones is left out like
    // the missing one.
    QTest::newRow("niveau inconnu") << qint64(8'421'376) << std::optional(40)
                                    << QStringLiteral("Trivenhal 2.4.1 · 8 Mo");
}

void TstSmsPage::titreDeLApplication()
{
    QFETCH(qint64, taille);
    QFETCH(std::optional<int>, minSdk);
    QFETCH(QString, titre);
    // The function is called directly with only the three fields the title depends on, so no page
    // or server is needed.
    ApplicationPasserelle application;
    application.version = QStringLiteral("2.4.1");
    application.taille = taille;
    application.minSdk = minSdk;
    QCOMPARE(textes_sms::titreApplication(application), titre);
}

// An update the phone must take keeps step 1 open although the gateway is set up.
void TstSmsPage::miseAJourGardeLEtapeOuverte()
{
    QJsonObject application = reponses::application();
    application["mise_a_jour"] = true;
    application["obligatoire"] = true;
    application["version_installee"] = "2.3.0";
    // Blanks only, so the page must show no notes at all, which the last check confirms.
    application["notes"] = "   ";
    BancSms banc(reponses::passerelle(true), reponses::etatJoignable(), application);
    QTRY_VERIFY(banc.trouver(QStringLiteral("sms_application")));
    QVERIFY(banc.etape(1)->faite());
    // The step counts as done and would normally fold, as step 2 does below; the pending update is
    // what keeps it open.
    QVERIFY(!banc.etape(1)->repliee());
    QVERIFY(banc.etape(2)->repliee());
    auto *bandeau = banc.trouver<BandeauMessage>(QStringLiteral("sms_application_mise_a_jour"));
    QVERIFY(bandeau);
    QCOMPARE(bandeau->message(),
        QStringLiteral("Mise à jour obligatoire : Trivenhal 2.4.1 (installée sur le téléphone : 2.3.0)."));
    // The update is mandatory, hence the error tone.
    QCOMPARE(bandeau->ton(), TonBandeau::erreur);
    QVERIFY(!banc.trouver(QStringLiteral("sms_application_notes")));
}

// A narrow window and a wide one, since the place of the button beside the code depends on the
// layout.
void TstSmsPage::qrCodeEtLien_data()
{
    QTest::addColumn<int>("largeur");
    QTest::newRow("600") << 600;
    QTest::newRow("1000") << 1000;
}

// The code and the link, at every width: the button stands below the code, clear of its quiet
// zone, and the code reads from the screen as it is shown.
void TstSmsPage::qrCodeEtLien()
{
    QFETCH(int, largeur);
    // With the gateway not set up, step 1 is open and the code can be seen.
    BancSms banc(reponses::passerelle(false));
    banc.vue->resize(largeur, 900);
    QTRY_VERIFY(banc.trouver(QStringLiteral("sms_application_qr")));
    QWidget *code = banc.trouver(QStringLiteral("sms_application_qr"));
    QCOMPARE(code->size(), QSize(196, 196));
    QWidget *copier = banc.trouver(QStringLiteral("sms_application_copier"));
    // Both positions are taken in the window's coordinates, because the two widgets may have
    // different parents. The top of the button has to be at least 196 pixels, the height of the
    // code, below the top of the code.
    QTRY_VERIFY(
        copier->mapTo(banc.vue.get(), QPoint()).y() >= code->mapTo(banc.vue.get(), QPoint()).y() + 196);
    // Computed after the wait, when the layout has settled.
    const QRect place(code->mapTo(banc.vue.get(), QPoint()), code->size());
    // The picture is taken from the window and not from the code's widget, so anything drawn over
    // the code would be in it and spoil the reading.
    QCOMPARE(decoderQr(banc.vue->grab(place).toImage()), QStringList{reponses::lienApplication});
    QCOMPARE(banc.texte(QStringLiteral("sms_application_titre")),
        QStringLiteral("Trivenhal 2.4.1 · 8 Mo · Android 8 minimum"));
    QCOMPARE(banc.texte(QStringLiteral("sms_application_notes")),
        QStringLiteral("Nouveautés : Envoi plus régulier."));
    QVERIFY(!banc.trouver(QStringLiteral("sms_application_mise_a_jour")));

    banc.presser(QStringLiteral("sms_application_copier"));
    // The button must give the same link as the one read from the code.
    QCOMPARE(QApplication::clipboard()->text(), reponses::lienApplication);
    QCOMPARE(banc.annonce(), QStringLiteral("Lien copié (valable 2 heures)."));
    QCOMPARE(banc.tonAnnonce(), TonAnnonce::info);
}

// A 200 with null data means that there is no version to offer, and the back end's reason is shown
// if it gives one. On a 500 the page uses its own text, and "Erreur interne." must not be what the
// user reads.
void TstSmsPage::applicationIndisponible_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("texte");
    QTest::newRow("avec sa raison") << 200
                                    << QByteArray(
                                           R"({"data": null, "message": "Aucune version pour le moment."})")
                                    << QStringLiteral("Aucune version pour le moment.");
    QTest::newRow("sans raison") << 200 << QByteArray(R"({"data": null})")
                                 << QStringLiteral("Téléchargement indisponible.");
    QTest::newRow("échec") << 500 << reponses::erreur(QStringLiteral("Erreur interne."))
                           << QStringLiteral("Impossible de vérifier la dernière version de Trivenhal.");
}

void TstSmsPage::applicationIndisponible()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, texte);
    banc::Banc banc(banc::connecte(Role::admin));
    banc.serveur.repondre("GET", sms, 200, reponses::donnees(reponses::passerelle(false)));
    banc.serveur.repondre("GET", applicationPasserelle, statut, corps);
    banc.demarrer(QStringLiteral("/reglages/sms"));
    // A failed read is retried by its provider; the text shows meanwhile.
    QTRY_VERIFY([&] {
        // Looked up again at each try, since the page may rebuild the step while the test waits.
        // If the step is not there yet, the list is empty and the wait goes on.
        QWidget *etape = banc.trouver(QStringLiteral("sms_etape_1"));
        for (QLabel *l : etape ? etape->findChildren<QLabel *>() : QList<QLabel *>())
            if (l->isVisible() && l->text() == texte)
                return true;
        return false;
    }());
    // No download block without an application, but the address can still be typed: the gateway
    // can be set up all the same.
    QVERIFY(!banc.trouver(QStringLiteral("sms_application")));
    QVERIFY(banc.champ(QStringLiteral("sms_url")));
}

void TstSmsPage::chargementImpossible()
{
    banc::Banc banc(banc::connecte(Role::admin));
    // Text where an object is expected: the status is 200 but the configuration cannot be read, so
    // the whole page fails and not just one step.
    banc.serveur.repondre("GET", sms, 200, R"({"data": "rien"})");
    banc.demarrer(QStringLiteral("/reglages/sms"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("message_erreur_reessayer")));
    // The text is looked for among the visible labels of the window, so a hidden one with the same
    // words does not count.
    bool trouve = false;
    for (QLabel *l : banc.vue->findChildren<QLabel *>())
        trouve = trouve
            || (l->isVisible() && l->text() == QStringLiteral("Impossible de charger la configuration."));
    QVERIFY(trouve);
    QVERIFY(!banc.champ(QStringLiteral("sms_url")));

    // Replaced before the retry, and for all later reads, because it is not known which attempt
    // will get the good answer.
    remplacer(banc.serveur, "GET", sms, {.corps = reponses::donnees(reponses::passerelle(false))});
    // The provider may have tried again by itself meanwhile.
    if (banc.trouver(QStringLiteral("message_erreur_reessayer")))
        QTest::mouseClick(
            banc.trouver<QAbstractButton>(QStringLiteral("message_erreur_reessayer")), Qt::LeftButton);
    // The form appears whether the click or the provider's own retry brought the configuration.
    QTRY_VERIFY(banc.champ(QStringLiteral("sms_url")));
    // Reached directly, the page goes back to the hub.
    QVERIFY(banc.trouver(QStringLiteral("barre_page_retour")));
}

// Widgets, the clipboard and screen captures need a full QApplication, which this macro creates.
QTEST_MAIN(TstSmsPage)
#include "tst_sms_page.moc"
