/*
 * Drives the Cal.com settings page through its widgets while a test HTTP server plays the back
 * end, and checks what is shown, announced and sent. The page tests build a BancCalcom, which
 * registers the answers, open the page, act on widgets found by object name, then read the
 * recorded requests. Answers have to be registered before the action that reads them. Reloads
 * arrive asynchronously, so results are mostly polled with the QTRY macros, and a request count
 * taken before an action tells a new read from an earlier one.
 */
#include "support/banc_application.h"

#include "core/animation.h"

#include "core/widgets/barre_annonce.h"
#include "core/widgets/carte_etape.h"
#include "core/widgets/hote_annonces.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/presentation/textes_calcom.h"
#include "features/institut/presentation/widgets/etapes_calcom.h"

#include "reponses_reglages.h"
#include "support/gestes.h"
#include "support/json_test.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Requests are matched on these paths. The tests append "/1" or "/2" to cheminTypes for the PUT
// that links one type.
const QString cheminCalcom = QStringLiteral("/api/v1/calcom");
const QString cheminTypes = QStringLiteral("/api/v1/calcom/types-evenements");
const QString cheminEvenements = QStringLiteral("/api/v1/calcom/evenements");
const QString cheminPrestations = QStringLiteral("/api/v1/prestations");

// Type 1 is linked to the archived service 8; type 2 to nothing.
const QByteArray types = R"({"data": [
    {"id": 1, "titre": "Massage 60 min", "slug": "massage", "duree_minutes": 60, "masque": false,
     "prestation_id": 8},
    {"id": 2, "titre": "Soin visage", "slug": "visage", "duree_minutes": null, "masque": true,
     "prestation_id": null}]})";

// Two active services and two archived ones. Service 8 is the present choice of type 1, so it has
// to appear in that list alone; service 9 is linked to no type and has to appear in neither list.
const QByteArray prestations = R"({"data": [
    {"id": 2, "nom": "Massage relaxant", "duree_minutes": 60, "prix": 6500, "is_active": true},
    {"id": 3, "nom": "Soin visage", "duree_minutes": 45, "prix": 5000, "is_active": true},
    {"id": 8, "nom": "Ancien massage", "duree_minutes": 60, "prix": 6000, "is_active": false},
    {"id": 9, "nom": "Ancien soin", "duree_minutes": 30, "prix": 3000, "is_active": false}]})";

// Event 5 carries appointment 42 and no message, event 6 a message and no appointment, so the pair
// covers both forms of the description and both outcomes of a click.
const QByteArray evenements = R"({"data": [
    {"id": 5, "declencheur": "BOOKING_CREATED", "statut": "traite", "message": null, "rendez_vous_id": 42,
     "recu_le": "2024-05-03T08:15:00Z", "source": "webhook"},
    {"id": 6, "declencheur": "PING", "statut": "ignore", "message": "Test reçu", "rendez_vous_id": null,
     "recu_le": "2024-05-03T08:20:00Z", "source": "synchro"}]})";

// Application bench signed in as admin, with the four GET routes of the page answered from the
// start. A test adds its PUT or POST answers on `serveur` itself.
struct BancCalcom : banc::Banc {
    // Each route answers first as given here.
    explicit BancCalcom(const QByteArray &configuration = reponses::calcom(true), int statut = 200,
        const QByteArray &lesTypes = types)
        : Banc(banc::connecte(Role::admin))
    {
        // The status applies to the configuration alone. The three other routes answer 200, so
        // passing 500 tests a failure of that one read.
        serveur.repondre("GET", cheminCalcom, statut, configuration);
        serveur.repondre("GET", cheminTypes, 200, lesTypes);
        serveur.repondre("GET", cheminEvenements, 200, evenements);
        serveur.repondre("GET", cheminPrestations, 200, prestations);
    }
    // Goes through the settings page and pushes the Cal.com page over it, then waits for step 1.
    // It therefore suits only a configuration that loads; chargementImpossible calls demarrer
    // directly because step 1 never appears there.
    void ouvrir(int largeur = 1000)
    {
        demarrer(QStringLiteral("/reglages"), largeur);
        QTRY_VERIFY(trouver(QStringLiteral("reglages_page")));
        routeur()->push(QStringLiteral("/reglages/calcom"));
        QTRY_VERIFY(trouver(QStringLiteral("etape_1")));
        // The keyboard goes where the user puts it.
        vue->activateWindow();
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // tests that follow the focus depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(vue.get()));
    }
    QString annonce() const
    {
        // With no announcement showing the result is an empty string, which lets QTRY_COMPARE poll
        // this before the announcement exists.
        BarreAnnonce *b = HoteAnnonces::pour(vue.get())->courante();
        return b ? b->message() : QString();
    }
    void cliquer(const QString &cle)
    {
        // A missing button and a disabled one both fail here, with the key as the message, so a
        // click is never sent to a button that could not react.
        auto *b = trouver<QAbstractButton>(cle);
        QVERIFY2(b && b->isEnabled(), qPrintable(cle));
        gestes::cliquer(b);
    }
    template <class E> E *etape() const
    {
        // Returns the first visible step of that type. A step that exists but is hidden gives null
        // as well, so a negated check means "not shown" rather than "not created".
        for (E *e : vue->findChildren<E *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // From now on the route answers only this (an answer given before would come first).
    void changer(const QByteArray &methode, const QString &chemin, int statut, const QByteArray &corps)
    {
        serveur.repondreAvec(methode, chemin, {});
        serveur.repondre(methode, chemin, statut, corps);
    }
    // Unfolds step `n` when it shows folded.
    void deplier(int n)
    {
        // Does nothing when the header is absent or already unfolded, so a test can call it
        // without knowing the state. The click would otherwise fold an open step.
        auto *entete = trouver<QAbstractButton>(QStringLiteral("etape_%1_entete").arg(n));
        if (!entete || !entete->property("repliee").toBool())
            return;
        gestes::cliquer(entete);
        // Laid out unfolded before anything inside is reached.
        QTRY_VERIFY(!entete->property("repliee").toBool());
        QTest::qWait(100);
    }
    // Whether the secret's button shows in step 4 enabled with that text. The step is unfolded
    // again when a reload folded it: a step folds when it becomes done, and the reload that
    // brings the first secret may land after the test unfolded it.
    bool genererSecretActif(const QString &texte)
    {
        // Written to be polled by QTRY_VERIFY: an attempt may click the header and still return
        // false, and the next one finds the button. That is why it does not wait after the click
        // as deplier does.
        auto *entete = trouver<QAbstractButton>(QStringLiteral("etape_4_entete"));
        if (entete && entete->property("repliee").toBool())
            entete->click();
        const QPushButton *b = bouton(QStringLiteral("calcom_generer_secret"));
        return b && b->isEnabled() && b->text() == texte;
    }
    // Counts the requests received so far on exactly this method and path. The total grows over
    // the life of the bench, so tests compare it with a value saved before they act.
    qsizetype nombre(const QByteArray &methode, const QString &chemin) const
    {
        return serveur.requetes(methode, chemin).size();
    }
};

// The step must be non-null and hold its title label, since both are dereferenced directly;
// callers first check that the step is shown.
QString titre(const CarteEtape *etape)
{
    return etape->findChild<QLabel *>(QStringLiteral("etape_titre"))->text();
}

// Same precondition as titre. The text can still be empty just after the step appears, so
// etapeTypesFaite waits for it to fill before comparing.
QString resumeEtape(const CarteEtape *etape)
{
    return etape->findChild<QLabel *>(QStringLiteral("etape_resume"))->text();
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot ending in _data first,
// to supply the rows of the test with the same name. The page tests build their bench inside the
// function, so a row starts from a fresh server and window.
class TstCalcomPage : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so animations stay off for the whole run and folding or
    // closing does not have to be waited out.
    void initTestCase() { Animation::setDesactivees(true); }
    void textesComptes_data();
    void textesComptes();
    void etapesSelonLaCle();
    void etapesAvecUneCle();
    void cleDepliee_data();
    void cleDepliee();
    void chargementImpossible();
    void enregistrerLaCle_data();
    void enregistrerLaCle();
    void cleRefusee_data();
    void cleRefusee();
    void typesEtAssociations();
    void listeFermeeSansEcriture();
    void etapeTypesFaite_data();
    void etapeTypesFaite();
    void associationRefusee();
    void synchroniser_data();
    void synchroniser();
    void serveurArrete_data();
    void serveurArrete();
    void evenements();
    void adresseDuWebhook_data();
    void adresseDuWebhook();
    void premierSecret();
    void nouveauSecretConfirme_data();
    void nouveauSecretConfirme();
};

// The rows cover the wording rules: 0 and 1 take the singular and 2 the plural, a zero part is
// left out of the synchronisation text, two non-zero parts are joined by a comma, and two zeros
// give a sentence of their own.
void TstCalcomPage::textesComptes_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("synchro");
    QTest::newRow("0 et 0") << 0 << 0 << "Clé enregistrée : 0 type de rendez-vous trouvé."
                            << "L'agenda est déjà à jour.";
    QTest::newRow("1 et 0") << 1 << 0 << "Clé enregistrée : 1 type de rendez-vous trouvé."
                            << "1 changement appliqué";
    QTest::newRow("0 et 3") << 0 << 3 << "Clé enregistrée : 0 type de rendez-vous trouvé."
                            << "3 réservations non importées";
    QTest::newRow("2 et 1") << 2 << 1 << "Clé enregistrée : 2 types de rendez-vous trouvés."
                            << "2 changements appliqués, 1 réservation non importée";
}

// The same `a` feeds both functions, as the number of types found and as the number of changes
// applied; `b` counts the bookings not imported and matters to the second text only.
void TstCalcomPage::textesComptes()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, cle);
    QFETCH(QString, synchro);
    QCOMPARE(textes_calcom::cleEnregistree(a), cle);
    QCOMPARE(textes_calcom::synchronisation(a, b), synchro);
}

void TstCalcomPage::etapesSelonLaCle()
{
    // The first argument of reponses::calcom says whether a key is stored; here there is none.
    BancCalcom banc(reponses::calcom(false));
    banc.ouvrir();
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Réservation en ligne (Cal.com)"));
    // Without a key: steps 1 and 4 only, and nothing asked about the types or the bookings.
    QVERIFY(banc.etape<EtapeCleApi>());
    QVERIFY(banc.etape<EtapeWebhook>());
    QVERIFY(!banc.etape<EtapeTypes>());
    QVERIFY(!banc.etape<EtapeReservations>());
    QCOMPARE(banc.nombre("GET", cheminTypes), 0);
    QCOMPARE(banc.nombre("GET", cheminEvenements), 0);
    QCOMPARE(titre(banc.etape<EtapeCleApi>()), QStringLiteral("Clé d'API Cal.com"));
    // The label is looked up inside the field's own container, because "champ_libelle" is a name
    // shared by the form fields and not unique on the page.
    QCOMPARE(banc.trouver(QStringLiteral("calcom_cle_api_champ"))
                 ->findChild<QLabel *>(QStringLiteral("champ_libelle"))
                 ->text(),
        QStringLiteral("Clé d'API"));

}

void TstCalcomPage::etapesAvecUneCle()
{
    // A key stored: steps 2 and 3 appear, step 1 is done, folded, and retitled.
    BancCalcom banc;
    banc.ouvrir();
    QTRY_VERIFY(banc.etape<EtapeTypes>());
    QVERIFY(banc.etape<EtapeReservations>());
    EtapeCleApi *cle = banc.etape<EtapeCleApi>();
    QCOMPARE(titre(cle), QStringLiteral("Clé d'API enregistrée"));
    QVERIFY(cle->faite());
    QVERIFY(cle->repliee());
    // Step 3 is the exception to folding: it holds the synchronisation button and the log, and has
    // to stay open.
    QVERIFY(!banc.etape<EtapeReservations>()->repliable());

    // Read, and reached by Tab, in the column's order: also the steps and rows made later.
    QTRY_VERIFY(banc.trouver(QStringLiteral("calcom_association_2")));
    QTRY_VERIFY(banc.trouver(QStringLiteral("calcom_evenement_5")));
    // The steps are siblings, so the parent of step 1 is the column. Its accessible children come
    // in the order a screen reader meets them, which must be 1 to 4 even though steps 2 and 3 are
    // added after the configuration arrives.
    QAccessibleInterface *colonne = QAccessible::queryAccessibleInterface(cle->parentWidget());
    QStringList lues;
    for (int i = 0; i < colonne->childCount(); ++i)
        if (QObject *o = colonne->child(i)->object();
            o && o->objectName().startsWith(QStringLiteral("etape_")))
            lues.append(o->objectName());
    QCOMPARE(lues, (QStringList{"etape_1", "etape_2", "etape_3", "etape_4"}));
    // Climbs from a widget to the step that contains it and gives that step's number, or 0 when it
    // is in none. A focus that leaves the steps midway thus puts a 0 after a 1 and breaks the
    // sorted order checked below.
    const auto etapeDe = [](QWidget *w) {
        for (; w; w = w->parentWidget())
            if (auto *etape = qobject_cast<CarteEtape *>(w))
                return etape->numero();
        return 0;
    };
    // Starts on the header because step 1 is folded, which leaves its header as the place to enter
    // the column from.
    banc.trouver(QStringLiteral("etape_1_entete"))->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(QApplication::focusWidget());
    QList<int> parcours{etapeDe(QApplication::focusWidget())};
    QStringList cles{QApplication::focusWidget()->objectName()};
    // Stops at the first focus inside step 4. The limit of 40 entries ends the walk if Tab circles
    // without getting there, and the check on the last entry then fails.
    while (parcours.constLast() != 4 && parcours.size() < 40) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        parcours.append(etapeDe(QApplication::focusWidget()));
        cles.append(QApplication::focusWidget()->objectName());
    }
    // Several stops in one step are fine, skipping or going back is not: 1, 2, 2, 3, 3, 4 passes,
    // while 1, 2, 4 lacks step 3 and 1, 3, 2, 4 is not sorted. On failure the message lists the
    // names of the widgets visited.
    QVERIFY2(std::is_sorted(parcours.cbegin(), parcours.cend()) && parcours.constFirst() == 1
            && parcours.contains(2) && parcours.contains(3) && parcours.constLast() == 4,
        qPrintable(cles.join(QLatin1Char(' '))));
    QVERIFY(cles.contains(QStringLiteral("calcom_association_2")));
    QVERIFY(cles.contains(QStringLiteral("calcom_evenement_5")));
}

void TstCalcomPage::cleDepliee_data()
{
    // One width on either side of the 480 px limit: 1000 expects field and button on one line, 400
    // expects them stacked.
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("uneLigne");
    QTest::newRow("large") << 1000 << true;
    QTest::newRow("étroit") << 400 << false;
}

// Unfolded over a stored key, step 1 keeps the key line apart from the explanation; from 480 px
// the button stands level with the field, below that the button sits under it.
void TstCalcomPage::cleDepliee()
{
    QFETCH(int, largeur);
    QFETCH(bool, uneLigne);
    BancCalcom banc;
    banc.ouvrir(largeur);
    banc.deplier(1);
    QWidget *etape = banc.trouver(QStringLiteral("etape_1"));
    auto *champ = banc.champ(QStringLiteral("calcom_cle_api"));
    QWidget *bouton = banc.bouton(QStringLiteral("calcom_enregistrer_cle"));
    QLabel *libelle = banc.trouver(QStringLiteral("calcom_cle_api_champ"))
                          ->findChild<QLabel *>(QStringLiteral("champ_libelle"));
    // The explanation has no object name to look up, so it is recognised by the beginning of its
    // text.
    QLabel *explication = nullptr;
    for (QLabel *l : etape->findChildren<QLabel *>())
        if (l->text().startsWith(QStringLiteral("Dans Cal.com")))
            explication = l;
    QVERIFY(explication && libelle);
    // Tops are measured in the coordinates of the step, as the label, the field and the
    // explanation may have different parents and their own y values would not compare.
    const auto haut = [etape](QWidget *w) { return w->mapTo(etape, QPoint()).y(); };
    // Asks for a gap of at least 8 px. An explanation at y 40 with a height of 30 puts the label
    // at 78 or lower. Polled because the layout may settle after the unfolding.
    QTRY_VERIFY(haut(libelle) >= haut(explication) + explication->height() + 8);
    if (uneLigne) {
        // Level means the same top and also the same height; an equal top alone would accept a
        // button shorter than the field.
        QTRY_COMPARE(haut(bouton), haut(champ));
        QCOMPARE(bouton->height(), champ->height());
    } else {
        QTRY_VERIFY(haut(bouton) >= haut(champ) + champ->height());
    }
}

// When the first read of the configuration fails, the page shows the error text in place of the
// steps. serveurArrete covers the other case, a failure after the steps are on screen.
void TstCalcomPage::chargementImpossible()
{
    BancCalcom banc(reponses::refus500, 500);
    banc.demarrer(QStringLiteral("/reglages/calcom"));
    QTRY_COMPARE(banc.texte(QStringLiteral("message_erreur_texte")), QStringLiteral("Le serveur a rencontré une erreur."));
    QVERIFY(!banc.etape<EtapeCleApi>());
}

// A key that finds no type is still accepted: the count of 0 is announced as a success, not as an
// error.
void TstCalcomPage::enregistrerLaCle_data()
{
    QTest::addColumn<QByteArray>("reponse");
    QTest::addColumn<QString>("annonce");
    QTest::newRow("un type") << QByteArray(R"({"data": {"types_evenements": 1}})")
                             << "Clé enregistrée : 1 type de rendez-vous trouvé.";
    QTest::newRow("aucun") << QByteArray(R"({"data": {"types_evenements": 0}})")
                           << "Clé enregistrée : 0 type de rendez-vous trouvé.";
}

void TstCalcomPage::enregistrerLaCle()
{
    QFETCH(QByteArray, reponse);
    QFETCH(QString, annonce);
    BancCalcom banc(reponses::calcom(false));
    banc.serveur.repondre("PUT", QStringLiteral("/api/v1/calcom/cle-api"), 200, reponse);
    banc.ouvrir();
    auto *bouton = banc.bouton(QStringLiteral("calcom_enregistrer_cle"));
    QCOMPARE(bouton->text(), QStringLiteral("Vérifier et enregistrer"));
    QVERIFY(!bouton->isEnabled());
    // Spaces alone count as an empty key and leave the button disabled.
    banc.saisir(QStringLiteral("calcom_cle_api"), QStringLiteral("   "));
    QVERIFY(!bouton->isEnabled());
    QCOMPARE(banc.champ(QStringLiteral("calcom_cle_api"))->echoMode(), QLineEdit::Password);
    // The surrounding spaces must be gone from the body sent, which is compared below with the
    // bare "cal_live_abc".
    banc.saisir(QStringLiteral("calcom_cle_api"), QStringLiteral("  cal_live_abc  "));
    // Saved before the click, so that a larger count can come only from a read made after it.
    const qsizetype lectures = banc.nombre("GET", cheminCalcom);
    banc.cliquer(QStringLiteral("calcom_enregistrer_cle"));
    QTRY_COMPARE(banc.annonce(), annonce);
    QCOMPARE_JSON(
        banc.serveur.requetes("PUT", QStringLiteral("/api/v1/calcom/cle-api")).constFirst().json,
        R"({"cle_api": "cal_live_abc"})");
    // Emptied, and the configuration read again.
    QCOMPARE(banc.champ(QStringLiteral("calcom_cle_api"))->text(), QString());
    QTRY_VERIFY(banc.nombre("GET", cheminCalcom) > lectures);
}

// Three kinds of failure, one text each: the error of the field wins over the general "Invalide.",
// a message without field errors is used as it is, and an answer that cannot be read gets the
// general text.
void TstCalcomPage::cleRefusee_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("erreur");
    QTest::newRow("message du champ")
        << 422 << QByteArray(R"({"message": "Invalide.", "errors": {"cle_api": ["Clé refusée par Cal.com."]}})")
        << "Clé refusée par Cal.com.";
    QTest::newRow("message seul") << 503 << QByteArray(R"({"message": "Cal.com ne répond pas."})")
                                  << "Cal.com ne répond pas.";
    // The status is 200 but `data` is a string instead of an object with a count, so success
    // depends on the body as well as on the status.
    QTest::newRow("réponse illisible") << 200 << QByteArray(R"({"data": "trois"})") << "Une erreur est survenue.";
}

// A refused key has to be easy to correct: the error stands beside the field, the text is kept and
// the button stays enabled for another try.
void TstCalcomPage::cleRefusee()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, erreur);
    BancCalcom banc(reponses::calcom(false));
    banc.serveur.repondre("PUT", QStringLiteral("/api/v1/calcom/cle-api"), statut, corps);
    banc.ouvrir();
    banc.saisir(QStringLiteral("calcom_cle_api"), QStringLiteral("cle_fausse"));
    banc.cliquer(QStringLiteral("calcom_enregistrer_cle"));
    // Under the field, no banner, and the key stays typed.
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("calcom_cle_api")), erreur);
    QCOMPARE(banc.champ(QStringLiteral("calcom_cle_api"))->text(), QStringLiteral("cle_fausse"));
    QVERIFY(banc.bouton(QStringLiteral("calcom_enregistrer_cle"))->isEnabled());
    QVERIFY(!banc.trouver(QStringLiteral("bandeau_message")));
}

void TstCalcomPage::typesEtAssociations()
{
    BancCalcom banc;
    banc.serveur.repondre("PUT", cheminTypes + QStringLiteral("/2"), 200,
        R"({"data": {"id": 2, "titre": "Soin visage", "slug": "visage", "prestation_id": 3}})");
    banc.ouvrir();
    QTRY_VERIFY(banc.trouver(QStringLiteral("calcom_association_2")));
    // Type 2 is hidden and has no duration, so its detail line holds the slug and the hidden mark
    // with nothing between them.
    bool detail = false;
    for (QLabel *l : banc.trouver(QStringLiteral("calcom_type_2"))->findChildren<QLabel *>())
        detail = detail || l->text() == QStringLiteral("/visage · masqué");
    QVERIFY(detail);
    // Active services, and the archived one only where it is the current choice.
    const auto entrees = [&banc](int type) {
        // Looks the list up again at each call, since a reload replaces the rows and their lists.
        auto *choix = banc.trouver<QComboBox>(QStringLiteral("calcom_association_%1").arg(type));
        QStringList r;
        for (int i = 0; i < choix->count(); ++i)
            r.append(choix->itemText(i));
        return r;
    };
    QCOMPARE(entrees(1), (QStringList{"Non associé", "Massage relaxant", "Soin visage", "Ancien massage"}));
    QCOMPARE(entrees(2), (QStringList{"Non associé", "Massage relaxant", "Soin visage"}));
    QCOMPARE(banc.trouver<QComboBox>(QStringLiteral("calcom_association_1"))->currentText(),
        QStringLiteral("Ancien massage"));

    // Read by the type it links, its value the service.
    QAccessibleInterface *lu = QAccessible::queryAccessibleInterface(
        banc.trouver<QComboBox>(QStringLiteral("calcom_association_1")));
    QCOMPARE(lu->text(QAccessible::Name), QStringLiteral("Massage 60 min"));
    QCOMPARE(lu->text(QAccessible::Value), QStringLiteral("Ancien massage"));

    // Inside this function `types` is a number of reads and hides the JSON constant of the same
    // name.
    const qsizetype types = banc.nombre("GET", cheminTypes);
    const qsizetype services = banc.nombre("GET", cheminPrestations);
    auto *choix = banc.trouver<QComboBox>(QStringLiteral("calcom_association_2"));
    // Index 2 in the list of type 2 is "Soin visage", after "Non associé" at 0 and "Massage
    // relaxant" at 1. That is service 3, the id expected in the body: the service id is sent, not
    // the index.
    gestes::choisir(choix, 2);
    QTRY_COMPARE(banc.nombre("PUT", cheminTypes + QStringLiteral("/2")), 1);
    QCOMPARE_JSON(banc.serveur.requetes("PUT", cheminTypes + QStringLiteral("/2")).constFirst().json,
        R"({"prestation_id": 3})");
    // Both the types and the services are read again; the rows made anew keep the keyboard where
    // it was.
    QTRY_VERIFY(banc.nombre("GET", cheminTypes) > types);
    QTRY_VERIFY(banc.nombre("GET", cheminPrestations) > services);
    // A different pointer shows that the row was rebuilt. Without this wait the focus check could
    // pass on the old list, which had the focus already. `choix` must not be used after this.
    QTRY_VERIFY(banc.trouver(QStringLiteral("calcom_association_2")) != choix);
    QTRY_COMPARE(banc.vue->focusWidget(), banc.trouver(QStringLiteral("calcom_association_2")));

    // "Non associé" detaches.
    banc.serveur.repondre("PUT", cheminTypes + QStringLiteral("/1"), 200,
        R"({"data": {"id": 1, "titre": "Massage 60 min", "slug": "massage", "prestation_id": null}})");
    QTRY_VERIFY(banc.trouver<QComboBox>(QStringLiteral("calcom_association_1")));
    // Counted again here because the reload caused by the first choice has already raised the
    // total.
    const qsizetype relus = banc.nombre("GET", cheminTypes);
    gestes::choisir(banc.trouver<QComboBox>(QStringLiteral("calcom_association_1")), 0);
    QTRY_COMPARE(banc.nombre("PUT", cheminTypes + QStringLiteral("/1")), 1);
    QTRY_VERIFY(banc.nombre("GET", cheminTypes) > relus);
    // Detaching sends the field with an explicit null; an empty body would not match.
    QCOMPARE_JSON(banc.serveur.requetes("PUT", cheminTypes + QStringLiteral("/1")).constFirst().json,
        R"({"prestation_id": null})");
}

// Moving over a closed list must not write to the server by accident, so neither keys nor the
// wheel may change the choice while the list is closed.
void TstCalcomPage::listeFermeeSansEcriture()
{
    BancCalcom banc;
    banc.ouvrir();
    QTRY_VERIFY(banc.trouver(QStringLiteral("calcom_association_2")));
    auto *choix = banc.trouver<QComboBox>(QStringLiteral("calcom_association_2"));
    gestes::montrer(choix);
    choix->setFocus(Qt::TabFocusReason);
    // On the closed list the arrows open it, and a letter chooses nothing.
    for (Qt::Key touche : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End}) {
        // The list is closed with Escape before the next key, so that each of the three is tried
        // on a closed list.
        QTest::keyClick(choix, touche);
        QTRY_VERIFY(choix->view()->isVisible());
        QTest::keyClick(choix->view(), Qt::Key_Escape);
        QTRY_VERIFY(!choix->view()->isVisible());
    }
    // M is the first letter of "Massage relaxant", so a plain combo box would select that entry by
    // keyboard search.
    QTest::keyClick(choix, Qt::Key_M);
    // An angle delta of -120 is one notch of the wheel towards the user, which on an ordinary
    // combo box moves to the next entry. The event is sent straight to the list.
    QWheelEvent roulette(QPointF(choix->rect().center()), choix->mapToGlobal(QPointF(choix->rect().center())),
        {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(choix, &roulette);
    // Leaves time for an unwanted PUT to reach the server before its absence is checked.
    QTest::qWait(100);
    QCOMPARE(choix->currentText(), QStringLiteral("Non associé"));
    QCOMPARE(banc.nombre("PUT", cheminTypes + QStringLiteral("/2")), 0);
    // The same pointer as at the start: the row was not rebuilt, so no reload took place either.
    QCOMPARE(banc.trouver(QStringLiteral("calcom_association_2")), choix);
}

// The step is done when there is at least one type and none is left unlinked. An empty list is
// therefore not done, although nothing in it is unlinked.
void TstCalcomPage::etapeTypesFaite_data()
{
    QTest::addColumn<QByteArray>("lesTypes");
    QTest::addColumn<bool>("faite");
    QTest::addColumn<QString>("resume");
    QTest::newRow("un non associé") << types << false << "2 types de rendez-vous associés";
    QTest::newRow("aucun type") << QByteArray(R"({"data": []})") << false << "0 types de rendez-vous associés";
    QTest::newRow("tous associés")
        << QByteArray(R"({"data": [{"id": 1, "titre": "Massage", "slug": "m", "prestation_id": 2}]})") << true
        << "1 type de rendez-vous associé";
}

void TstCalcomPage::etapeTypesFaite()
{
    QFETCH(QByteArray, lesTypes);
    QFETCH(bool, faite);
    QFETCH(QString, resume);
    BancCalcom banc(reponses::calcom(true), 200, lesTypes);
    banc.ouvrir();
    QTRY_VERIFY(banc.etape<EtapeTypes>());
    // The step shows before its types have arrived. Waiting for the summary keeps faite() from
    // being read too early, when false would prove nothing.
    QTRY_VERIFY(!resumeEtape(banc.etape<EtapeTypes>()).isEmpty());
    QCOMPARE(banc.etape<EtapeTypes>()->faite(), faite);
    QCOMPARE(resumeEtape(banc.etape<EtapeTypes>()), resume);
    if (lesTypes.contains("[]"))
        QTRY_COMPARE(banc.texte(QStringLiteral("calcom_types_vide")),
            QStringLiteral("Aucun type de rendez-vous dans ce compte Cal.com."));
}

void TstCalcomPage::associationRefusee()
{
    BancCalcom banc;
    banc.serveur.repondre("PUT", cheminTypes + QStringLiteral("/2"), 422,
        R"({"message": "Cette prestation est déjà associée."})");
    banc.ouvrir();
    QTRY_VERIFY(banc.trouver(QStringLiteral("calcom_association_2")));
    const qsizetype types = banc.nombre("GET", cheminTypes);
    auto *choix = banc.trouver<QComboBox>(QStringLiteral("calcom_association_2"));
    // setCurrentIndex called from code does not emit activated, the signal of a choice made by the
    // user, so it is emitted by hand. The list thus really shows "Massage relaxant" before the
    // refusal, and the return to "Non associé" below is a true change.
    choix->setCurrentIndex(1);
    emit choix->activated(1);
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Cette prestation est déjà associée."));
    QCOMPARE(HoteAnnonces::pour(banc.vue.get())->courante()->ton(), TonAnnonce::erreur);
    // Nothing reloaded; the choice shows what is stored.
    QTest::qWait(50);
    QCOMPARE(banc.nombre("GET", cheminTypes), types);
    QCOMPARE(choix->currentText(), QStringLiteral("Non associé"));
}

// journalRelu tells whether the log of events must be read again. A refusal expects no such read,
// and the test then leaves the count unchecked.
void TstCalcomPage::synchroniser_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("annonce");
    QTest::addColumn<bool>("journalRelu");
    QTest::newRow("rien") << 200 << QByteArray(R"({"data": {"traites": 0, "erreurs": 0}})")
                          << "L'agenda est déjà à jour." << true;
    QTest::newRow("comptés") << 200 << QByteArray(R"({"data": {"traites": 2, "erreurs": 1}})")
                             << "2 changements appliqués, 1 réservation non importée" << true;
    QTest::newRow("refus") << 503 << QByteArray(R"({"message": "Cal.com ne répond pas."})")
                           << "Cal.com ne répond pas." << false;
}

void TstCalcomPage::synchroniser()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, annonce);
    QFETCH(bool, journalRelu);
    BancCalcom banc;
    // The 150 ms delay keeps the request pending long enough for the disabled button to be seen;
    // an immediate answer could enable it again between two polls.
    banc.serveur.repondre("POST", QStringLiteral("/api/v1/calcom/synchroniser"),
        {.statut = statut, .corps = corps, .delai = std::chrono::milliseconds(150)});
    banc.ouvrir();
    QTRY_VERIFY(banc.bouton(QStringLiteral("calcom_synchroniser")));
    QCOMPARE(banc.texte(QStringLiteral("calcom_derniere_synchro")), QStringLiteral("Pas encore synchronisé."));
    const qsizetype configurations = banc.nombre("GET", cheminCalcom);
    const qsizetype journaux = banc.nombre("GET", cheminEvenements);
    // After it, the configuration carries the time of the last one, and its error when it failed.
    banc.changer("GET", cheminCalcom, 200,
        reponses::calcom(true, statut != 200, false, QStringLiteral("https://api.belvane.test/webhooks/calcom/1"),
            "\"2024-05-03T08:30:00Z\""));
    banc.cliquer(QStringLiteral("calcom_synchroniser"));
    // The button is looked up at each poll, and a null result counts as not ready, because a
    // reload may replace it.
    QTRY_VERIFY(banc.bouton(QStringLiteral("calcom_synchroniser"))
        && !banc.bouton(QStringLiteral("calcom_synchroniser"))->isEnabled());
    QTRY_COMPARE(banc.annonce(), annonce);
    QCOMPARE(HoteAnnonces::pour(banc.vue.get())->courante()->ton(),
        statut == 200 ? TonAnnonce::info : TonAnnonce::erreur);
    QTRY_VERIFY(banc.bouton(QStringLiteral("calcom_synchroniser"))
        && banc.bouton(QStringLiteral("calcom_synchroniser"))->isEnabled());
    QTRY_VERIFY(banc.nombre("GET", cheminCalcom) > configurations);
    if (journalRelu)
        QTRY_VERIFY(banc.nombre("GET", cheminEvenements) > journaux);
    QTRY_VERIFY(banc.texte(QStringLiteral("calcom_derniere_synchro")).startsWith("Dernière synchronisation : "));
    // The last synchronisation line shows in every row, the error line only after a refusal. Step
    // 3 follows the same split and is done only when the last synchronisation succeeded.
    QCOMPARE(banc.trouver(QStringLiteral("calcom_erreur_synchro")) != nullptr, statut != 200);
    QCOMPARE(banc.etape<EtapeReservations>()->faite(), statut == 200);
}

void TstCalcomPage::serveurArrete_data()
{
    QTest::addColumn<bool>("repondu");
    // The back end answers the synchronisation with its error, or no longer answers at all.
    QTest::newRow("refus") << true;
    QTest::newRow("sans réponse") << false;
}

// A failure after the page has loaded must not wipe out what the user is typing. The key is typed
// but not saved, then the synchronisation and the later configuration reads fail together.
void TstCalcomPage::serveurArrete()
{
    QFETCH(bool, repondu);
    BancCalcom banc;
    banc.ouvrir();
    QTRY_VERIFY(banc.bouton(QStringLiteral("calcom_synchroniser")));
    banc.deplier(1);
    banc.saisir(QStringLiteral("calcom_cle_api"), QStringLiteral("cal_live_en_cours"));
    const qsizetype lectures = banc.nombre("GET", cheminCalcom);
    // Either a 503 with an error body, or a connection closed without an answer.
    const ServeurHttpTest::Reponse panne = repondu
        ? ServeurHttpTest::Reponse{.statut = 503, .corps = reponses::refus500}
        : ServeurHttpTest::Reponse{.fermer = true};
    // Same replacement as in `changer`, written out because that helper takes a status and a body
    // and cannot express a closed connection.
    banc.serveur.repondreAvec("GET", cheminCalcom, {});
    banc.serveur.repondre("GET", cheminCalcom, panne);
    banc.serveur.repondre("POST", QStringLiteral("/api/v1/calcom/synchroniser"), panne);
    banc.cliquer(QStringLiteral("calcom_synchroniser"));
    QTRY_VERIFY(banc.bouton(QStringLiteral("calcom_synchroniser"))
        && banc.bouton(QStringLiteral("calcom_synchroniser"))->isEnabled());
    QCOMPARE(HoteAnnonces::pour(banc.vue.get())->courante()->ton(), TonAnnonce::erreur);
    // Four seconds of the automatic retry.
    for (int i = 0; i < 40; ++i) {
        // Moves the bench's clock by 40 times 100 ms, 4 seconds in all, in little real time. The
        // short wait after each move lets the event loop send the requests and receive their
        // answers, which small steps need for the retries to follow one another.
        banc.horloge.advance(std::chrono::milliseconds(100));
        QTest::qWait(2);
    }
    // The steps stay, with what was typed, whatever the reads give.
    QVERIFY(!banc.trouver(QStringLiteral("message_erreur")));
    QVERIFY(banc.champ(QStringLiteral("calcom_cle_api"))->isVisible());
    QCOMPARE(banc.champ(QStringLiteral("calcom_cle_api"))->text(), QStringLiteral("cal_live_en_cours"));
    // A refusal is read again to show its error (then on the retry's schedule, doubling from
    // 200 ms); a back end that did not answer recorded nothing and is not asked again.
    const qsizetype relues = banc.nombre("GET", cheminCalcom) - lectures;
    // One read straight after the refusal, then retries after 200, 400, 800 and 1600 ms, at about
    // 200, 600, 1400 and 3000 ms. The next would fall near 6200, beyond the 4 seconds, hence at
    // most 5.
    if (repondu)
        QVERIFY2(relues >= 1 && relues <= 5, qPrintable(QString::number(relues)));
    else
        QCOMPARE(relues, 0);
}

void TstCalcomPage::evenements()
{
    BancCalcom banc;
    banc.ouvrir();
    QTRY_VERIFY(banc.trouver(QStringLiteral("calcom_evenement_5")));
    auto *avecRdv = banc.trouver<QAbstractButton>(QStringLiteral("calcom_evenement_5"));
    auto *sansRdv = banc.trouver<QAbstractButton>(QStringLiteral("calcom_evenement_6"));
    QCOMPARE(avecRdv->text(), QStringLiteral("Nouvelle réservation"));
    // The description ends with the source, then the message when there is one. Only the ending is
    // compared, which leaves the time received out of the check.
    QVERIFY(sansRdv->accessibleDescription().endsWith(QStringLiteral(" · synchro · Test reçu")));
    QVERIFY(avecRdv->accessibleDescription().endsWith(QStringLiteral(" · webhook")));
    // The event without an appointment is clicked first: the page must stay where it is, which
    // could not be checked after the other click has moved to /agenda/42.
    gestes::cliquer(sansRdv);
    QCOMPARE(banc.location(), QStringLiteral("/reglages/calcom"));
    gestes::cliquer(avecRdv);
    QTRY_COMPARE(banc.location(), QStringLiteral("/agenda/42"));
}

// The local mark depends on the host alone: the port, the path and the scheme play no part, as the
// https address in 192.168 shows.
void TstCalcomPage::adresseDuWebhook_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("locale");
    QTest::newRow("localhost") << "http://localhost:8000/api/v1/webhooks/calcom" << true;
    QTest::newRow("127.x") << "http://127.0.0.1:8000/webhooks/calcom" << true;
    QTest::newRow("10.x") << "http://10.0.0.4/webhooks/calcom" << true;
    QTest::newRow("192.168.x") << "https://192.168.1.20/webhooks/calcom" << true;
    QTest::newRow("public") << "https://api.belvane.test/webhooks/calcom/1" << false;
}

void TstCalcomPage::adresseDuWebhook()
{
    QFETCH(QString, url);
    QFETCH(bool, locale);
    // No key is stored here, so the address of the webhook is available before the key is entered.
    BancCalcom banc(reponses::calcom(false, false, false, url));
    banc.ouvrir();
    QCOMPARE(banc.texte(QStringLiteral("calcom_url_webhook")), url);
    QCOMPARE(banc.trouver(QStringLiteral("calcom_url_locale")) != nullptr, locale);
    // The clipboard outlives a row and is shared by the tests, so it is emptied to keep an earlier
    // copy from passing for this one.
    QGuiApplication::clipboard()->clear();
    banc.cliquer(QStringLiteral("calcom_copier_url"));
    QCOMPARE(QGuiApplication::clipboard()->text(), url);
    QCOMPARE(banc.annonce(), QStringLiteral("Adresse copiée."));
}

void TstCalcomPage::premierSecret()
{
    BancCalcom banc(reponses::calcom(false));
    banc.serveur.repondre(
        "POST", QStringLiteral("/api/v1/calcom/secret-webhook"), 200, R"({"data": {"secret": "whsec_123"}})");
    banc.ouvrir();
    QTRY_VERIFY(banc.bouton(QStringLiteral("calcom_generer_secret")));
    QCOMPARE(banc.bouton(QStringLiteral("calcom_generer_secret"))->text(), QStringLiteral("Générer le secret"));
    const qsizetype lectures = banc.nombre("GET", cheminCalcom);
    // Replaced before the click, so the reload that follows the generation finds a stored secret.
    // This is what later turns the button's text into "Générer un nouveau secret".
    banc.changer("GET", cheminCalcom, 200, reponses::calcom(false, false, true));
    banc.cliquer(QStringLiteral("calcom_generer_secret"));
    // No confirmation for a first secret: the dialog straight away.
    QTRY_COMPARE(banc.texte(QStringLiteral("calcom_secret")), QStringLiteral("whsec_123"));
    QVERIFY(!banc.trouver(QStringLiteral("calcom_confirmer_secret")));
    QTRY_VERIFY(banc.nombre("GET", cheminCalcom) > lectures);
    // While the secret shows, no other can be asked for (the step may have folded on the reload).
    if (QPushButton *generer = banc.bouton(QStringLiteral("calcom_generer_secret")))
        QVERIFY(!generer->isEnabled());
    // A tap outside leaves it open.
    QWidget *secret = banc.trouver(QStringLiteral("calcom_secret"));
    QVERIFY(secret);
    QWidget *fenetre = secret->window();
    // Neither a click near the corner, away from the content, nor Escape may close the dialog: it
    // goes only through its own button, since the secret is not kept once it has closed.
    QTest::mouseClick(fenetre, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(fenetre, Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(banc.trouver(QStringLiteral("calcom_secret")));
    QGuiApplication::clipboard()->clear();
    banc.cliquer(QStringLiteral("calcom_secret_copier"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("whsec_123"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Secret copié."));
    QVERIFY(banc.trouver(QStringLiteral("calcom_secret")));
    banc.cliquer(QStringLiteral("calcom_secret_fermer"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("calcom_secret")));
    // Held nowhere once closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLabel *l : banc.vue->findChildren<QLabel *>())
        QVERIFY(!l->text().contains(QStringLiteral("whsec_123")));
    // Closing the dialog makes the button available again, now with the text for replacing a
    // secret.
    QTRY_VERIFY(banc.genererSecretActif(QStringLiteral("Générer un nouveau secret")));
}

// The status of the cancelled row is never served, as no POST is made there.
void TstCalcomPage::nouveauSecretConfirme_data()
{
    QTest::addColumn<bool>("confirme");
    QTest::addColumn<int>("statut");
    QTest::newRow("annulé") << false << 200;
    QTest::newRow("généré") << true << 200;
    QTest::newRow("refusé") << true << 503;
}

void TstCalcomPage::nouveauSecretConfirme()
{
    QFETCH(bool, confirme);
    QFETCH(int, statut);
    // The third argument gives a secret already stored, which is what brings up the confirmation
    // that premierSecret checks is absent.
    BancCalcom banc(reponses::calcom(true, false, true));
    banc.serveur.repondre("POST", QStringLiteral("/api/v1/calcom/secret-webhook"), statut,
        statut == 200 ? R"({"data": {"secret": "whsec_456"}})" : R"({"message": "Cal.com ne répond pas."})");
    banc.ouvrir();
    // A stored secret makes step 4 done, hence folded.
    banc.deplier(4);
    banc.cliquer(QStringLiteral("calcom_generer_secret"));
    QTRY_COMPARE(banc.texte(QStringLiteral("confirmer_titre")), QStringLiteral("Générer un nouveau secret ?"));
    QCOMPARE(banc.texte(QStringLiteral("confirmer_message")),
        QStringLiteral("L'ancien secret cessera aussitôt de fonctionner : il faudra coller le nouveau dans Cal.com."));
    QCOMPARE(banc.bouton(QStringLiteral("calcom_confirmer_secret"))->text(), QStringLiteral("Générer"));
    QCOMPARE(banc.bouton(QStringLiteral("confirmer_retour"))->text(), QStringLiteral("Annuler"));
    banc.cliquer(confirme ? QStringLiteral("calcom_confirmer_secret") : QStringLiteral("confirmer_retour"));
    // Cancelling sends nothing. The short wait gives a stray POST time to show up before the count
    // of 0 is checked, and the button has to be usable again.
    if (!confirme) {
        QTest::qWait(50);
        QCOMPARE(banc.nombre("POST", QStringLiteral("/api/v1/calcom/secret-webhook")), 0);
        QTRY_VERIFY(banc.genererSecretActif(QStringLiteral("Générer un nouveau secret")));
        return;
    }
    if (statut == 200) {
        QTRY_COMPARE(banc.texte(QStringLiteral("calcom_secret")), QStringLiteral("whsec_456"));
        // The dialog must be closed before the last check, because the button stays disabled while
        // a secret shows.
        banc.cliquer(QStringLiteral("calcom_secret_fermer"));
    } else {
        // On a refusal the server's message is announced and no dialog opens. The button keeps the
        // text for a new secret, since the earlier one is still stored.
        QTRY_COMPARE(banc.annonce(), QStringLiteral("Cal.com ne répond pas."));
        QVERIFY(!banc.trouver(QStringLiteral("calcom_secret")));
    }
    QTRY_VERIFY(banc.genererSecretActif(QStringLiteral("Générer un nouveau secret")));
}

// Supplies the main function, with the QApplication the widgets need. The moc file is included
// below because a class with Q_OBJECT is defined in this .cpp and its generated code needs that
// definition.
QTEST_MAIN(TstCalcomPage)
#include "tst_calcom_page.moc"
