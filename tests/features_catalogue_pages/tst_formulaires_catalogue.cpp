/*
 * Drives the service and package forms of the catalogue through the running application, against a
 * scripted server whose recorded requests show what a save really sends. A test builds its own
 * bench, signed in as admin with the two lists ready to be read, opens a form, types and clicks as
 * a user would, then compares the messages on the page or the JSON of the request. Answers that
 * differ from the bench's defaults have to be set before the action that asks for them. Pages
 * react through the event loop, so the tests poll for a page, a request or a closed form before
 * they read its details. Prices are typed and shown in euros but travel in cents: 65,5 in the
 * field is 6550 in the body.
 */
#include "support/banc_application.h"

#include "core/animation.h"

#include "core/ui/champ_multiligne.h"
#include "core/widgets/bandeau_message.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/data/prestations_repository.h"

#include "support/champ_en_erreur.h"
#include "support/gestes.h"
#include "support/json_test.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace {

// Both the keys under which answers are registered and the prefixes of the paths for one item: a
// PUT on package 7 goes to cheminFormules + "/7".
const QString cheminPrestations = QStringLiteral("/api/v1/prestations");
const QString cheminFormules = QStringLiteral("/api/v1/formules");

// A ordered before B before C; D archived; the catalogue's order is A B C D.
const QByteArray catalogue = R"({"data": [
    {"id": 1, "nom": "Soin A", "categorie": "Visage", "description": "Doux", "duree_minutes": 45,
     "prix": 3500, "is_active": true},
    {"id": 2, "nom": "Soin B", "categorie": null, "description": null, "duree_minutes": 60,
     "prix": 4500, "is_active": true},
    {"id": 3, "nom": "Soin C", "categorie": null, "description": null, "duree_minutes": 30,
     "prix": 3500, "is_active": true},
    {"id": 4, "nom": "Soin D", "categorie": null, "description": null, "duree_minutes": 30,
     "prix": 2000, "is_active": false}]})";

// Package 7 holds the archived D and a service no longer in the catalogue (99); 8 has no validity.
const QByteArray forfaits = R"({"data": [
    {"id": 7, "nom": "Forfait D", "description": null, "prix": 15000, "seances": 10,
     "validite_jours": 180, "is_active": true,
     "prestations": [{"nom": "Soin D", "prestation_id": 4, "prix_unitaire": 2000},
                     {"nom": "Disparu", "prestation_id": 99, "prix_unitaire": 1000}]},
    {"id": 8, "nom": "Forfait libre", "description": "Sans limite", "prix": 30000, "seances": 10,
     "validite_jours": null, "is_active": true,
     "prestations": [{"nom": "Soin A", "prestation_id": 1, "prix_unitaire": 3500}]}]})";

// The common ground of the tests: an admin session with answers for reading both lists, for
// creating either kind and for updating package 7. A PUT on service 1 or on package 8 has no
// answer here, so a test that saves one of them registers its own first.
struct BancFormulaire : banc::Banc {
    BancFormulaire()
        : Banc(banc::connecte(Role::admin))
    {
        // Registered in the constructor, before any page is started, so that a test can still
        // replace an answer between building the bench and opening the form.
        serveur.repondre("GET", cheminPrestations, 200, catalogue);
        serveur.repondre("GET", cheminFormules, 200, forfaits);
        serveur.repondre("POST", cheminPrestations, 201, R"({"data": {"id": 5, "nom": "N", "duree_minutes": 5,
            "prix": 1, "is_active": true}})");
        const QByteArray formule = R"({"data": {"id": 9, "nom": "N", "prix": 1, "seances": 1,
            "is_active": true, "prestations": []}})";
        serveur.repondre("POST", cheminFormules, 201, formule);
        // The same body serves the creation and the update. Its values differ from what the tests
        // type, and they check the request, not this answer.
        serveur.repondre("PUT", cheminFormules + QStringLiteral("/7"), 200, formule);
    }
    // Opened from the catalogue, as the user does, so that a save closes back onto it.
    void ouvrir(const QString &location, const QString &attendu)
    {
        // The catalogue has to be on screen before the form is pushed over it: the tests take the
        // return to /catalogue as the sign that a save has succeeded. attendu names a widget of
        // the page being opened, and waiting for it means that the lists have been read and the
        // page built.
        demarrer(QStringLiteral("/catalogue"));
        QTRY_VERIFY(trouver(QStringLiteral("catalogue_page")));
        routeur()->push(location);
        QTRY_VERIFY(trouver(attendu));
    }
    void enregistrer(const QString &cle)
    {
        auto *b = bouton(cle);
        // A missing or disabled button fails here under its own name, rather than later as a
        // request that never came.
        QVERIFY2(b && b->isEnabled(), qPrintable(cle));
        gestes::cliquer(b);
    }
    void cocher(int id, bool coche)
    {
        auto *c = trouver<QCheckBox>(QStringLiteral("formule_prestation_%1").arg(id));
        QVERIFY(c);
        // Clicks only when the state differs, since a click on a box already in the wanted state
        // would reverse it. The comparison after it also catches a click that had no effect.
        if (c->isChecked() != coche)
            gestes::cliquer(c);
        QCOMPARE(c->isChecked(), coche);
    }
    void decrire(const QString &cle, const QString &texte)
    {
        // The description is a multi-line editor, hence a helper apart from the one for
        // single-line fields. The editor must already be on the page when this is called.
        trouver<QPlainTextEdit>(cle)->setPlainText(texte);
    }
    QString bandeau(const QString &cle) const
    {
        // An absent banner reads as an empty text, so a test can poll this from the moment it
        // presses the button, before the banner exists.
        auto *b = trouver<BandeauMessage>(cle);
        return b ? b->message() : QString();
    }
    qsizetype ecritures(const QString &chemin) const
    {
        // Counts the creations plus the updates of items 1, 7 and 8, the ones these tests open for
        // editing. Zero therefore means that the form kept the save to itself; an update of
        // another id would have to be added here to be seen.
        return serveur.requetes("POST", chemin).size() + serveur.requetes("PUT", chemin + "/1").size()
            + serveur.requetes("PUT", chemin + "/7").size() + serveur.requetes("PUT", chemin + "/8").size();
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and calls a slot once for each
// row of the slot with the same name and the suffix _data.
class TstFormulairesCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, and holds for all of them.
    void initTestCase() { Animation::setDesactivees(true); }
    void prestationCreee();
    void prestationVerifiee_data();
    void prestationVerifiee();
    void prestationModifiee();
    void prestationRefusee();
    void prestationIntrouvable();
    void rafraichissementGardeLaSaisie();
    void chargement_data();
    void chargement();
    void formuleNouvelle();
    void valeurALUnite_data();
    void valeurALUnite();
    void formuleCreee();
    void formuleVerifiee_data();
    void formuleVerifiee();
    void formuleArchiveeEtDisparue();
    void formuleRefusee_data();
    void formuleRefusee();
};

// Follows a creation from the typed text to the JSON. The input is untidy on purpose: the spaces
// around the name and the duration go, 65,5 becomes 6550 cents, and a description made only of
// spaces is sent as null.
void TstFormulairesCatalogue::prestationCreee()
{
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/prestations/nouvelle"), QStringLiteral("prestation_nom"));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Nouvelle prestation"));
    QCOMPARE(banc.bouton(QStringLiteral("prestation_enregistrer"))->text(), QStringLiteral("Créer la prestation"));
    // A new service has no active switch to show, yet the body below must still say is_active
    // true.
    QVERIFY(!banc.trouver(QStringLiteral("prestation_active")));
    banc.saisir(QStringLiteral("prestation_nom"), QStringLiteral("  Massage relaxant  "));
    banc.saisir(QStringLiteral("prestation_duree"), QStringLiteral(" 45 "));
    banc.saisir(QStringLiteral("prestation_prix"), QStringLiteral("65,5"));
    banc.decrire(QStringLiteral("prestation_description"), QStringLiteral("   "));
    banc.enregistrer(QStringLiteral("prestation_enregistrer"));
    // The count is checked before constFirst is called, because constFirst needs a list that is
    // not empty. The same order is kept wherever a body is read.
    QTRY_COMPARE(banc.serveur.requetes("POST", cheminPrestations).size(), 1);
    QCOMPARE_JSON(banc.serveur.requetes("POST", cheminPrestations).constFirst().json,
        R"({"nom": "Massage relaxant", "categorie": null, "description": null, "duree_minutes": 45,
            "prix": 6550, "is_active": true})");
    // Closed onto the catalogue, which reads the services again.
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue"));
}

void TstFormulairesCatalogue::prestationVerifiee_data()
{
    // Each row gives the two texts typed and the messages expected under them, an empty message
    // meaning that the field is accepted. The durations sit on both sides of the limits: 4 and 601
    // are refused, 5 and 600 pass.
    QTest::addColumn<QString>("duree");
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("erreurDuree");
    QTest::addColumn<QString>("erreurPrix");
    QTest::addColumn<qint64>("cents"); // sent when both pass
    const QString duree = QStringLiteral("Indiquez une durée en minutes (entre 5 et 600).");
    const QString prix = QStringLiteral("Indiquez un prix, par exemple 65 ou 65,50.");
    // Three decimals are refused rather than rounded: 65,505 has no exact value in cents.
    QTest::newRow("4 minutes, prix à trois décimales") << "4" << "65,505" << duree << prix << qint64(0);
    QTest::newRow("601 minutes, prix négatif") << "601" << "-65" << duree << prix << qint64(0);
    QTest::newRow("vides") << "" << "" << duree << prix << qint64(0);
    QTest::newRow("5 minutes, 65") << "5" << "65" << "" << "" << qint64(6500);
    QTest::newRow("600 minutes, 65,50") << "600" << "65,50" << "" << "" << qint64(6550);
    // A point is taken like a comma and the euro sign is ignored, so "65.50 €" gives the same 6550
    // as "65,50".
    QTest::newRow("point et symbole") << "60" << "65.50 €" << "" << "" << qint64(6550);
}

// Presses save twice. The first press leaves the name empty, so that even a row with a good
// duration and price is held back and the three fields show their verdicts together; the second,
// with a name, lets only the duration and the price decide.
void TstFormulairesCatalogue::prestationVerifiee()
{
    QFETCH(QString, duree);
    QFETCH(QString, prix);
    QFETCH(QString, erreurDuree);
    QFETCH(QString, erreurPrix);
    QFETCH(qint64, cents);
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/prestations/nouvelle"), QStringLiteral("prestation_nom"));
    banc.saisir(QStringLiteral("prestation_duree"), duree);
    banc.saisir(QStringLiteral("prestation_prix"), prix);
    banc.enregistrer(QStringLiteral("prestation_enregistrer"));
    // The name is checked too, whatever the rest.
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("prestation_nom")), QStringLiteral("Ce champ est obligatoire."));
    QCOMPARE(banc.erreurSous(QStringLiteral("prestation_duree")), erreurDuree);
    QCOMPARE(banc.erreurSous(QStringLiteral("prestation_prix")), erreurPrix);
    banc.saisir(QStringLiteral("prestation_nom"), QStringLiteral("Soin"));
    banc.enregistrer(QStringLiteral("prestation_enregistrer"));
    // Zero cents marks the rows that must be refused; no accepted row has a price of zero.
    if (cents == 0) {
        // Nothing signals that a request was not sent. The pause runs the event loop so that a
        // wrong one would have time to reach the server; comparing at once could pass too early.
        QTest::qWait(50);
        QCOMPARE(banc.ecritures(cheminPrestations), 0);
        return;
    }
    // Exactly one write after two presses: the first press, without a name, sent nothing.
    QTRY_COMPARE(banc.ecritures(cheminPrestations), 1);
    QCOMPARE(
        qint64(banc.serveur.requetes("POST", cheminPrestations).constFirst().json->as_object().at("prix").as_int64()),
        cents);
    // The save ends (the form closes) before the test's container goes: the answer must not find it gone.
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue"));
}

// An untouched field must come back as it was read: 3500 cents shows as 35,00 and is sent as 3500
// again, and the category, absent from the form, is still in the body. Only is_active changes.
void TstFormulairesCatalogue::prestationModifiee()
{
    BancFormulaire banc;
    banc.serveur.repondre("PUT", cheminPrestations + QStringLiteral("/1"), 200,
        R"({"data": {"id": 1, "nom": "N", "duree_minutes": 5, "prix": 1, "is_active": true}})");
    banc.ouvrir(QStringLiteral("/catalogue/prestations/1"), QStringLiteral("prestation_nom"));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Soin A"));
    QCOMPARE(banc.champ(QStringLiteral("prestation_duree"))->text(), QStringLiteral("45"));
    QCOMPARE(banc.champ(QStringLiteral("prestation_prix"))->text(), QStringLiteral("35,00"));
    QCOMPARE(banc.bouton(QStringLiteral("prestation_enregistrer"))->text(), QStringLiteral("Enregistrer"));
    // Turning the switch off archives it; the category goes back unchanged.
    auto *active = banc.trouver<QAbstractButton>(QStringLiteral("prestation_active"));
    QVERIFY(active && active->isChecked());
    gestes::cliquer(active);
    banc.enregistrer(QStringLiteral("prestation_enregistrer"));
    QTRY_COMPARE(banc.serveur.requetes("PUT", cheminPrestations + "/1").size(), 1);
    QCOMPARE_JSON(banc.serveur.requetes("PUT", cheminPrestations + "/1").constFirst().json,
        R"({"nom": "Soin A", "categorie": "Visage",
        "description": "Doux", "duree_minutes": 45, "prix": 3500, "is_active": false})");
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue"));
}

// Covers two refusals in a row on the same open form: a 422 with messages by field, then a 403
// with a single message. The second shows that nothing of the first is left behind.
void TstFormulairesCatalogue::prestationRefusee()
{
    BancFormulaire banc;
    // The delay keeps the save pending for 100 ms, long enough for the polling below to see the
    // button disabled. An immediate answer could enable it again before the first look.
    banc.serveur.repondre("PUT", cheminPrestations + QStringLiteral("/1"),
        {.statut = 422,
            .corps = R"({"message": "Invalide.", "errors": {"nom": ["Ce nom existe déjà."],
                "description": ["Description trop longue."], "categorie": ["Catégorie inconnue."]}})",
            .delai = std::chrono::milliseconds(100)});
    banc.ouvrir(QStringLiteral("/catalogue/prestations/1"), QStringLiteral("prestation_nom"));
    banc.enregistrer(QStringLiteral("prestation_enregistrer"));
    // One save at a time.
    QTRY_VERIFY(banc.actif(QStringLiteral("prestation_enregistrer"), false));
    // Each message under its field; the category, which the form does not edit, has none: the
    // banner alone tells.
    QTRY_COMPARE(banc.bandeau(QStringLiteral("prestation_erreur")), QStringLiteral("Certains champs sont à corriger."));
    QCOMPARE(banc.erreurSous(QStringLiteral("prestation_nom")), QStringLiteral("Ce nom existe déjà."));
    QCOMPARE(banc.erreurSous(QStringLiteral("prestation_description")),
        QStringLiteral("Description trop longue."));
    // A refused save leaves the form open; only a success goes back to the catalogue.
    QCOMPARE(banc.location(), QStringLiteral("/catalogue/prestations/1"));
    // The next press forgets it before checking again; another refusal shows its own message.
    banc.serveur.repondreAvec("PUT", cheminPrestations + QStringLiteral("/1"), {});
    // This answer has no errors by field, so its own message goes to the banner in place of the
    // general sentence, and the messages under the name and the description must be gone.
    banc.serveur.repondre("PUT", cheminPrestations + QStringLiteral("/1"), 403, R"({"message": "Interdit."})");
    banc.enregistrer(QStringLiteral("prestation_enregistrer"));
    QTRY_COMPARE(banc.bandeau(QStringLiteral("prestation_erreur")), QStringLiteral("Interdit."));
    QCOMPARE(banc.erreurSous(QStringLiteral("prestation_nom")), QString());
    QCOMPARE(banc.erreurSous(QStringLiteral("prestation_description")), QString());
    QCOMPARE(banc.champ(QStringLiteral("prestation_nom"))->text(), QStringLiteral("Soin A"));
}

// The lists answer normally but hold no id 42, so the form has nothing to open and says so. Both
// kinds use the same widget name, which is why the second check waits for the text to change and
// not for the widget to appear.
void TstFormulairesCatalogue::prestationIntrouvable()
{
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/prestations/42"), QStringLiteral("formulaire_introuvable"));
    QCOMPARE(banc.texte(QStringLiteral("formulaire_introuvable")), QStringLiteral("Prestation introuvable."));
    banc.routeur()->go(QStringLiteral("/catalogue/forfaits/42"));
    QTRY_COMPARE(banc.texte(QStringLiteral("formulaire_introuvable")), QStringLiteral("Forfait introuvable."));
}

void TstFormulairesCatalogue::chargement_data()
{
    // A location to start on, and a widget that exists only once its page has been loaded.
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("onglet des prestations") << "/catalogue"
                                            << "prestation_1";
    QTest::newRow("formulaire de prestation") << "/catalogue/prestations/1"
                                              << "prestation_nom";
    QTest::newRow("formulaire de forfait") << "/catalogue/forfaits/7"
                                           << "formule_nom";
}

// While the catalogue loads, a progress circle in the middle of the space below the app bar.
void TstFormulairesCatalogue::chargement()
{
    QFETCH(QString, location);
    QFETCH(QString, attendu);
    BancFormulaire banc;
    // Both lists are slowed to 400 ms, leaving time to find the circle and measure it while the
    // page still waits.
    for (const QString &chemin : {cheminPrestations, cheminFormules}) {
        banc.serveur.repondreAvec("GET", chemin, {});
        banc.serveur.repondre("GET", chemin,
            {.corps = chemin == cheminPrestations ? catalogue : forfaits,
                .delai = std::chrono::milliseconds(400)});
    }
    // Starts straight on the location. Going through ouvrir would load the lists on the catalogue
    // page first, and the form would then have no loading left to show.
    banc.demarrer(location);
    QTRY_VERIFY(banc.trouver(QStringLiteral("indicateur_chargement")));
    QWidget *cercle = banc.trouver(QStringLiteral("indicateur_chargement"));
    QWidget *zone = banc.trouver(QStringLiteral("chargement_centre"));
    QVERIFY(zone && zone->isAncestorOf(cercle));
    // Before the layout has run, the zone may not have its final size and a centre measured in it
    // would mean nothing, hence the wait for a real height.
    QTRY_VERIFY(zone->height() > 200);
    const QPoint centre = cercle->mapTo(zone, cercle->rect().center());
    // Two pixels in all are allowed because centres are whole pixels: a height of 400 has its
    // centre at 199 and a height of 401 at 200.
    QVERIFY2((centre - zone->rect().center()).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2 in %3x%4")
                       .arg(centre.x())
                       .arg(centre.y())
                       .arg(zone->width())
                       .arg(zone->height())));
    QVERIFY(!banc.trouver(QStringLiteral("vue_asynchrone_chargement")));
    QTRY_VERIFY(banc.trouver(attendu));
    QVERIFY(!banc.trouver(QStringLiteral("indicateur_chargement")));
}

// The lists may be read again while a form is open, and what the user has typed or checked must
// survive it. The test forces this by invalidating the providers, first under a service form, then
// under a package form, which depends on both lists.
void TstFormulairesCatalogue::rafraichissementGardeLaSaisie()
{
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/prestations/1"), QStringLiteral("prestation_nom"));
    banc.saisir(QStringLiteral("prestation_nom"), QStringLiteral("Tapé"));
    // Read again and answered: the new catalogue has reached the page.
    const auto relu = [&banc](const QString &chemin, qsizetype avant, const auto &provider) {
        // Both conditions are needed: the larger count shows that a new request has left, and the
        // end of loading that its answer is in. Just after the invalidation, the second could
        // still be true of the old data.
        return banc.serveur.requetes("GET", chemin).size() > avant && !banc.conteneur->read(provider).isLoading();
    };
    // Taken before the invalidation; counted after it, the new request might already be included
    // and the wait would never end.
    qsizetype prestationsLues = banc.serveur.requetes("GET", cheminPrestations).size();
    banc.conteneur->invalidate(prestationsProvider);
    QTRY_VERIFY(relu(cheminPrestations, prestationsLues, prestationsProvider));
    QCOMPARE(banc.champ(QStringLiteral("prestation_nom"))->text(), QStringLiteral("Tapé"));

    banc.routeur()->go(QStringLiteral("/catalogue/forfaits/nouveau"));
    QTRY_VERIFY(banc.champ(QStringLiteral("formule_nom")));
    banc.saisir(QStringLiteral("formule_nom"), QStringLiteral("Tapé aussi"));
    banc.cocher(2, true);
    prestationsLues = banc.serveur.requetes("GET", cheminPrestations).size();
    const qsizetype formulesLues = banc.serveur.requetes("GET", cheminFormules).size();
    banc.conteneur->invalidate(formulesProvider);
    banc.conteneur->invalidate(prestationsProvider);
    QTRY_VERIFY(relu(cheminFormules, formulesLues, formulesProvider));
    QTRY_VERIFY(relu(cheminPrestations, prestationsLues, prestationsProvider));
    QCOMPARE(banc.champ(QStringLiteral("formule_nom"))->text(), QStringLiteral("Tapé aussi"));
    // The list of services is built again from the new catalogue; its rows show on the next turn.
    QCheckBox *soinB = nullptr;
    // The box is looked up again during the polling, so the check below reads the rebuilt row and
    // not a pointer kept from before the refresh.
    QTRY_VERIFY((soinB = banc.trouver<QCheckBox>(QStringLiteral("formule_prestation_2"))));
    QVERIFY(soinB->isChecked());
}

// Fixes what an empty package form offers: 10 sessions, a validity switched on at 365 days, no
// value line while nothing is checked, and no active switch.
void TstFormulairesCatalogue::formuleNouvelle()
{
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/forfaits/nouveau"), QStringLiteral("formule_nom"));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Nouveau forfait"));
    QCOMPARE(banc.champ(QStringLiteral("formule_seances"))->text(), QStringLiteral("10"));
    QCOMPARE(banc.champ(QStringLiteral("formule_validite_jours"))->text(), QStringLiteral("365"));
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("formule_validite_limitee"))->isChecked());
    QCOMPARE(banc.texte(QStringLiteral("formule_validite_texte")), QStringLiteral("Valable 1 an"));
    QVERIFY(!banc.trouver(QStringLiteral("formule_valeur")));
    QVERIFY(!banc.trouver(QStringLiteral("formule_active")));
    // Active services only; the archived D is not offered to a new package.
    QVERIFY(banc.trouver(QStringLiteral("formule_prestation_3")));
    QVERIFY(!banc.trouver(QStringLiteral("formule_prestation_4")));
    // The validity's text follows the days, and the switch keeps what was typed.
    banc.saisir(QStringLiteral("formule_validite_jours"), QStringLiteral("45"));
    // Only some lengths get a wording of their own: 365 days reads as 1 year and 180 as 6 months
    // elsewhere in these tests, while 45 stays in days.
    QCOMPARE(banc.texte(QStringLiteral("formule_validite_texte")), QStringLiteral("Valable 45 jours"));
    auto *limitee = banc.trouver<QAbstractButton>(QStringLiteral("formule_validite_limitee"));
    gestes::cliquer(limitee);
    QCOMPARE(banc.texte(QStringLiteral("formule_validite_texte")),
        QStringLiteral("Les séances restent utilisables sans limite de temps."));
    // With the switch off the days field leaves the page altogether, so the 45 found again below
    // has been kept by the form and not by the visible field.
    QVERIFY(!banc.champ(QStringLiteral("formule_validite_jours")));
    gestes::cliquer(limitee);
    QCOMPARE(banc.champ(QStringLiteral("formule_validite_jours"))->text(), QStringLiteral("45"));
}

void TstFormulairesCatalogue::valeurALUnite_data()
{
    // The services to check, the two texts typed, and the line that compares the package with the
    // same sessions bought one by one.
    QTest::addColumn<QList<int>>("cochees");
    QTest::addColumn<QString>("seances");
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("texte"); // empty: not shown
    // Service 1 costs 35,00, so 10 sessions come to 350,00; a package at 300 saves 50,00, and 50 /
    // 350 is 14.28 %, shown as 14 %.
    QTest::newRow("une économie") << QList<int>{1} << "10" << "300"
                                  << "À l'unité : 350,00\u00a0€, soit 50,00\u00a0€ d'économie (14 %).";
    // At 400 the package costs more than the 350,00 of single sessions, so the line gives the
    // value without any saving. A price that cannot be read, in the next row, is treated alike.
    QTest::newRow("prix au-dessus") << QList<int>{1} << "10" << "400" << "À l'unité : 350,00\u00a0€.";
    QTest::newRow("prix illisible") << QList<int>{1} << "10" << "abc" << "À l'unité : 350,00\u00a0€.";
    // Services at 35,00 and 45,00 give a range, 10 times each, and no saving is stated even though
    // the price is below both ends.
    QTest::newRow("deux prix") << QList<int>{1, 2} << "10" << "300"
                               << "À l'unité : de 350,00\u00a0€ à 450,00\u00a0€ selon les soins choisis.";
    QTest::newRow("0 séance") << QList<int>{1} << "0" << "300" << "";
    QTest::newRow("aucune cochée") << QList<int>{} << "10" << "300" << "";
}

void TstFormulairesCatalogue::valeurALUnite()
{
    QFETCH(QList<int>, cochees);
    QFETCH(QString, seances);
    QFETCH(QString, prix);
    QFETCH(QString, texte);
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/forfaits/nouveau"), QStringLiteral("formule_nom"));
    for (int id : cochees)
        banc.cocher(id, true);
    banc.saisir(QStringLiteral("formule_seances"), seances);
    banc.saisir(QStringLiteral("formule_prix"), prix);
    // Compared without waiting: the line follows the typing at once. The lookup gives an empty
    // text when the line is absent, which is what the last two rows expect.
    QCOMPARE(banc.texte(QStringLiteral("formule_valeur")), texte);
}

// Two saves on one bench: a creation, then an update of package 7 opened from the catalogue on
// which the first one closed.
void TstFormulairesCatalogue::formuleCreee()
{
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/forfaits/nouveau"), QStringLiteral("formule_nom"));
    banc.saisir(QStringLiteral("formule_nom"), QStringLiteral(" Forfait 10 soins "));
    banc.cocher(3, true);
    banc.cocher(1, true);
    banc.saisir(QStringLiteral("formule_prix"), QStringLiteral("300"));
    banc.enregistrer(QStringLiteral("formule_enregistrer"));
    QTRY_COMPARE(banc.serveur.requetes("POST", cheminFormules).size(), 1);
    // The services in the catalogue's order, whatever the order they were checked in.
    QCOMPARE_JSON(banc.serveur.requetes("POST", cheminFormules).constFirst().json, R"({"nom": "Forfait 10 soins", "description": null,
        "prix": 30000, "seances": 10, "validite_jours": 365, "is_active": true, "prestations": [1, 3]})");
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue"));

    // Without a validity: none sent, whatever the days field holds.
    banc.routeur()->push(QStringLiteral("/catalogue/forfaits/7"));
    QTRY_VERIFY(banc.champ(QStringLiteral("formule_nom")));
    // 9999 is above the limit of 3650 days and would stop the save if the validity were on. With
    // the switch off the field is neither checked nor sent.
    banc.saisir(QStringLiteral("formule_validite_jours"), QStringLiteral("9999"));
    gestes::cliquer(banc.trouver<QAbstractButton>(QStringLiteral("formule_validite_limitee")));
    banc.enregistrer(QStringLiteral("formule_enregistrer"));
    QTRY_COMPARE(banc.serveur.requetes("PUT", cheminFormules + "/7").size(), 1);
    // A copy of the body, not a reference into the list of requests, so both checks below can read
    // it freely.
    const auto corps = banc.serveur.requetes("PUT", cheminFormules + "/7").constFirst().json->as_object();
    QVERIFY(corps.at("validite_jours").is_null());
    // The id no longer in the catalogue is not sent.
    QCOMPARE_JSON(corps.at("prestations"), "[4]");
}

void TstFormulairesCatalogue::formuleVerifiee_data()
{
    // The texts for sessions and days, whether a service is checked, and the three messages
    // expected. The rows take the limits 1 to 100 sessions and 1 to 3650 days from both sides, and
    // one row shows that errors in different places are reported together.
    QTest::addColumn<QString>("seances");
    QTest::addColumn<QString>("jours");
    QTest::addColumn<bool>("cocher");
    QTest::addColumn<QString>("erreurSeances");
    QTest::addColumn<QString>("erreurJours");
    QTest::addColumn<QString>("erreurListe");
    QTest::newRow("rien de coché") << "10" << "365" << false << "" << "" << "Cochez au moins une prestation.";
    QTest::newRow("0 séance, 0 jour") << "0" << "0" << true << "De 1 à 100." << "Entre 1 et 3650 jours." << "";
    QTest::newRow("101 séances, 3651 jours")
        << "101" << "3651" << true << "De 1 à 100." << "Entre 1 et 3650 jours." << "";
    QTest::newRow("0 séance, rien de coché")
        << "0" << "365" << false << "De 1 à 100." << "" << "Cochez au moins une prestation.";
    QTest::newRow("aux bornes hautes") << "100" << "3650" << true << "" << "" << "";
    QTest::newRow("aux bornes basses") << "1" << "1" << true << "" << "" << "";
}

void TstFormulairesCatalogue::formuleVerifiee()
{
    QFETCH(QString, seances);
    QFETCH(QString, jours);
    QFETCH(bool, cocher);
    QFETCH(QString, erreurSeances);
    QFETCH(QString, erreurJours);
    QFETCH(QString, erreurListe);
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/forfaits/nouveau"), QStringLiteral("formule_nom"));
    // The name and the price are valid in every row, so only the sessions, the days and the list
    // can hold the save back.
    banc.saisir(QStringLiteral("formule_nom"), QStringLiteral("Forfait"));
    banc.saisir(QStringLiteral("formule_prix"), QStringLiteral("100"));
    banc.saisir(QStringLiteral("formule_seances"), seances);
    banc.saisir(QStringLiteral("formule_validite_jours"), jours);
    if (cocher)
        banc.cocher(2, true);
    banc.enregistrer(QStringLiteral("formule_enregistrer"));
    // A row without any expected message must save and close; the others must stay on the form and
    // send nothing.
    const bool valide = erreurSeances.isEmpty() && erreurJours.isEmpty() && erreurListe.isEmpty();
    if (valide) {
        QTRY_COMPARE(banc.ecritures(cheminFormules), 1);
        QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue"));
        return;
    }
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("formule_seances")), erreurSeances);
    QCOMPARE(banc.erreurSous(QStringLiteral("formule_validite_jours")), erreurJours);
    QCOMPARE(banc.texte(QStringLiteral("formule_prestations_erreur")), erreurListe);
    // The keyboard on the first field in error, described by its message.
    if (!erreurSeances.isEmpty())
        QTRY_COMPARE(clavierEtDescription(banc.champ(QStringLiteral("formule_seances"))),
            QStringLiteral("formule_seances | ") + erreurSeances);
    // As for the services, leaves time for a request that should not exist to show itself.
    QTest::qWait(50);
    QCOMPARE(banc.ecritures(cheminFormules), 0);
}

// Opens package 7, whose two services are special cases: 4 is archived and 99 is not in the
// catalogue. The first stays visible as long as it is checked; the second has no row but still
// weighs on the check of the list.
void TstFormulairesCatalogue::formuleArchiveeEtDisparue()
{
    BancFormulaire banc;
    banc.ouvrir(QStringLiteral("/catalogue/forfaits/7"), QStringLiteral("formule_nom"));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Forfait D"));
    QCOMPARE(banc.champ(QStringLiteral("formule_prix"))->text(), QStringLiteral("150,00"));
    QCOMPARE(banc.texte(QStringLiteral("formule_validite_texte")), QStringLiteral("Valable 6 mois"));
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("formule_active"))->isChecked());
    // The archived service shows, checked, until it is unchecked.
    auto *d = banc.trouver<QCheckBox>(QStringLiteral("formule_prestation_4"));
    QVERIFY(d && d->isChecked());
    bool archivee = false;
    // The details are in labels beside the box, under the same parent: 30 minutes and 2000 cents,
    // shown as 20,00, with the mention that it is archived.
    for (QLabel *l : d->parentWidget()->findChildren<QLabel *>())
        archivee = archivee || l->text() == QStringLiteral("30 min · 20,00\u00a0€ · archivée");
    QVERIFY(archivee);
    banc.cocher(4, false);
    // Once unchecked, the archived service is no longer offered, so its row goes and it cannot be
    // checked again from this form.
    QTRY_VERIFY(!banc.trouver(QStringLiteral("formule_prestation_4")));
    // The id gone from the catalogue still counts as chosen: the form goes.
    banc.enregistrer(QStringLiteral("formule_enregistrer"));
    QTRY_COMPARE(banc.serveur.requetes("PUT", cheminFormules + "/7").size(), 1);
    // Of the choices 4 and 99, the first was unchecked and the second is dropped when sending. The
    // check for at least one service passes thanks to 99, yet the list sent is empty.
    QCOMPARE_JSON(
        banc.serveur.requetes("PUT", cheminFormules + "/7").constFirst().json->as_object().at("prestations"), "[]");

    // A package without validity opens with the switch off and 365 ready.
    banc.routeur()->go(QStringLiteral("/catalogue/forfaits/8"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("formule_validite_limitee")));
    QVERIFY(!banc.trouver<QAbstractButton>(QStringLiteral("formule_validite_limitee"))->isChecked());
    // The stored validity is null, so the 365 that appears is the form's own starting value, the
    // same as for a new package.
    gestes::cliquer(banc.trouver<QAbstractButton>(QStringLiteral("formule_validite_limitee")));
    QCOMPARE(banc.champ(QStringLiteral("formule_validite_jours"))->text(), QStringLiteral("365"));
}

void TstFormulairesCatalogue::formuleRefusee_data()
{
    // The errors object returned by the server, the text expected in the banner, and the text
    // expected under the list of services.
    QTest::addColumn<QByteArray>("erreurs");
    QTest::addColumn<QString>("bandeau");
    QTest::addColumn<QString>("sousLaListe");
    // An error on the whole list shows its message twice, in the banner and under the list. An
    // error on one entry, such as prestations.0, shows under the list, with the general sentence
    // in the banner.
    QTest::newRow("prestations") << QByteArray(R"({"prestations": ["Choisissez des soins actifs."]})")
                                 << "Choisissez des soins actifs." << "Choisissez des soins actifs.";
    QTest::newRow("prestations.0") << QByteArray(R"({"prestations.0": ["Ce soin n'existe plus."]})")
                                   << "Certains champs sont à corriger." << "Ce soin n'existe plus.";
    QTest::newRow("nom") << QByteArray(R"({"nom": ["Déjà pris."]})") << "Certains champs sont à corriger."
                         << "";
}

// Saves package 8 unchanged and lets the server refuse it, so the messages seen come from the
// answer and not from the form's own checks.
void TstFormulairesCatalogue::formuleRefusee()
{
    QFETCH(QByteArray, erreurs);
    QFETCH(QString, bandeau);
    QFETCH(QString, sousLaListe);
    BancFormulaire banc;
    // The row's errors are placed inside the body of the answer, so they have to be a complete
    // JSON object.
    banc.serveur.repondre("PUT", cheminFormules + QStringLiteral("/8"), 422,
        R"({"message": "Invalide.", "errors": )" + erreurs + "}");
    banc.ouvrir(QStringLiteral("/catalogue/forfaits/8"), QStringLiteral("formule_nom"));
    banc.enregistrer(QStringLiteral("formule_enregistrer"));
    QTRY_COMPARE(banc.bandeau(QStringLiteral("formule_erreur")), bandeau);
    QCOMPARE(banc.texte(QStringLiteral("formule_prestations_erreur")), sousLaListe);
    // Only the row about the name has a message under that field.
    if (erreurs.contains("\"nom\""))
        QCOMPARE(banc.erreurSous(QStringLiteral("formule_nom")), QStringLiteral("Déjà pris."));
    QCOMPARE(banc.champ(QStringLiteral("formule_nom"))->text(), QStringLiteral("Forfait libre"));
}

// Supplies the main function and the application object that the widgets need. The moc file is
// included after it because the class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_MAIN(TstFormulairesCatalogue)
#include "tst_formulaires_catalogue.moc"
