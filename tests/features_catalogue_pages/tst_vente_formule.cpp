/*
 * Drives the panel that sells a package to a client, through real widgets and a test HTTP server.
 * Each test builds its own BancVente, which opens the record of client 4 and presses the sell
 * button, so a test starts with the panel asked for and no sale made. It then clicks, types or
 * presses keys, and checks both what the window shows and what the server received: the JSON of
 * the sale, the number of sales and the number of times the record was read. Network results
 * arrive through the event loop, hence the QTRY_ macros wherever an answer is awaited.
 */
#include "features_clients_pages/banc_clients.h"

#include "support/champ_en_erreur.h"
#include "support/json_test.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

using namespace clients_test;

namespace {

const QString cheminFormules = QStringLiteral("/api/v1/formules");
const QString cheminVente = QStringLiteral("/api/v1/clients/4/forfaits");

// The two packages differ on purpose: the first has a validity and one service, the second has no
// validite_jours and two services, which the panel shows as "sans limite de durée" and "Massage ou
// Pierres chaudes". Prices are in cents, so 6550 is 65,50 €.
const QByteArray formules = R"({"data": [
    {"id": 1, "nom": "Forfait visage", "prix": 6550, "seances": 5, "validite_jours": 365, "is_active": true,
     "prestations": [{"nom": "Soin visage", "prestation_id": 3, "prix_unitaire": 1500}]},
    {"id": 2, "nom": "Forfait massage", "prix": 12000, "seances": 3, "is_active": true,
     "prestations": [{"nom": "Massage", "prestation_id": 5, "prix_unitaire": 5000},
                     {"nom": "Pierres chaudes", "prestation_id": 6, "prix_unitaire": 6000}]}]})";

// Serves both as the record that is read and as the answer to the sale; its id matches the 4 in
// cheminVente.
const QByteArray camille = R"({"data": {"id": 4, "prenom": "Camille", "nom": "Morel", "rendez_vous": [], "forfaits": []}})";

// Brings the application to the open sale panel. The list of packages is a parameter so that a
// test can serve an empty one; a test that needs another answer to the sale sets it after
// construction, before it presses the sell button.
struct BancVente : BancClients {
    explicit BancVente(const QByteArray &liste = formules)
    {
        // The answers are set before the application starts, because it may ask for them as soon
        // as it runs.
        serveur.repondre("GET", cheminClients, 200, reponseListe({}));
        serveur.repondre("GET", cheminClient(4), 200, camille);
        serveur.repondre("GET", cheminFormules, 200, liste);
        serveur.repondre("POST", cheminVente, 201, camille);
        demarrer(QStringLiteral("/clients/4"), 1000);
        // A QVERIFY here would leave the constructor but not the calling test, so a failed wait
        // prints a warning and the test goes on to its own checks.
        if (!QTest::qWaitFor([this] { return trouver(QStringLiteral("client_vendre_forfait")) != nullptr; }))
            qWarning("the record did not show");
        cliquer(QStringLiteral("client_vendre_forfait"));
        if (!QTest::qWaitFor([this] { return trouver(QStringLiteral("vente_formule")) != nullptr; }))
            qWarning("the panel did not open");
    }
    QPushButton *valider() const { return bouton(QStringLiteral("vente_valider")); }
    // Counts the requests the server has received, so it can rise before the panel has handled the
    // answer.
    qsizetype ventes() const { return serveur.requetes("POST", cheminVente).size(); }
    // Tests take this count before an action and compare it afterwards, which tells whether the
    // record was read again.
    qsizetype lecturesFiche() const { return serveur.requetes("GET", cheminClient(4)).size(); }
};

} // namespace

class TstVenteFormule : public QObject {
    Q_OBJECT
private slots:
    void aucunForfait();
    void encaisserAuPrix();
    void autrePrix_data();
    void autrePrix();
    void prixIllisible();
    void changerDeForfait();
    void refus();
    void nonFermableDurantLaVente();
    void auClavier();
};

void TstVenteFormule::aucunForfait()
{
    BancVente banc(R"({"data": []})");
    QTRY_VERIFY(banc.montre(
        QStringLiteral("Aucun forfait n'est proposé. Un administrateur peut en créer dans le Catalogue.")));
    // The panel must ask for active packages only, through the parameter actives=1; the filtering
    // is left to the server.
    QCOMPARE(banc.serveur.requetes("GET", cheminFormules).constFirst().parametre(QStringLiteral("actives")),
        QStringLiteral("1"));
    QVERIFY(!banc.valider()->isEnabled());
    QCOMPARE(banc.valider()->text(), QStringLiteral("Encaisser"));
    // Taken once the panel is open, so that the readings made by opening the record do not count.
    const qsizetype lectures = banc.lecturesFiche();
    banc.cliquer(QStringLiteral("vente_annuler"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("vente_formule")));
    // Gives an unwanted announcement or reading time to appear; without this pause the two checks
    // below could pass too early.
    QTest::qWait(50);
    QCOMPARE(banc.annonce(), QString());
    QCOMPARE(banc.lecturesFiche(), lectures);
}

// At the package's own price no amount is sent; the record reloads and says so.
void TstVenteFormule::encaisserAuPrix()
{
    BancVente banc;
    QTRY_VERIFY(banc.trouver(QStringLiteral("vente_formule_1")));
    QVERIFY(banc.montre(QStringLiteral("Vendre un forfait à Camille Morel")));
    QVERIFY(banc.textes(QStringLiteral("vente_formule_2"))
                .contains(QStringLiteral("3 séances · Massage ou Pierres chaudes\n120,00\u00a0€ · sans limite de durée")));
    // The price field does not exist until a package is chosen.
    QVERIFY(!banc.trouver(QStringLiteral("vente_prix")));
    banc.cliquer(QStringLiteral("vente_formule_1"));
    // Choosing a package fills in its own price: 6550 cents become 65,50, repeated on the button.
    QCOMPARE(banc.champ(QStringLiteral("vente_prix"))->text(), QStringLiteral("65,50"));
    QCOMPARE(banc.valider()->text(), QStringLiteral("Encaisser 65,50\u00a0€"));
    // Card is the payment method already checked, which is why the sale below carries "cb" without
    // a click on it.
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("vente_mode_cb"))->isChecked());
    const qsizetype lectures = banc.lecturesFiche();
    banc.cliquer(QStringLiteral("vente_valider"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Forfait vendu et encaissé."));
    // The announcement awaited just above ensures that a request exists before constFirst reads
    // it. The body has no prix_paye, as the price was left at the package's own.
    QCOMPARE_JSON(*banc.serveur.requetes("POST", cheminVente).constFirst().json,
        R"({"formule_id": 1, "mode_paiement": "cb"})");
    QVERIFY(!banc.trouver(QStringLiteral("vente_formule")));
    // One more reading, not merely some: the sale refreshes the record exactly once.
    QTRY_COMPARE(banc.lecturesFiche(), lectures + 1);
}

void TstVenteFormule::autrePrix_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("corps");
    // The typed price is in euros and the sent one in cents: 500 becomes 50000, and 585,5 with a
    // single decimal becomes 58550.
    QTest::newRow("500") << "500" << R"({"formule_id": 1, "mode_paiement": "carte_cadeau", "prix_paye": 50000})";
    // Zero is a real price and must be sent as 0; leaving prix_paye out would sell at the
    // package's own price.
    QTest::newRow("0") << "0" << R"({"formule_id": 1, "mode_paiement": "carte_cadeau", "prix_paye": 0})";
    QTest::newRow("585,5") << "585,5" << R"({"formule_id": 1, "mode_paiement": "carte_cadeau", "prix_paye": 58550})";
}

void TstVenteFormule::autrePrix()
{
    QFETCH(QString, saisie);
    QFETCH(QString, corps);
    BancVente banc;
    QTRY_VERIFY(banc.trouver(QStringLiteral("vente_formule_1")));
    banc.cliquer(QStringLiteral("vente_formule_1"));
    banc.cliquer(QStringLiteral("vente_mode_carteCadeau"));
    banc.saisir(QStringLiteral("vente_prix"), saisie);
    banc.cliquer(QStringLiteral("vente_valider"));
    // The body can be read only after the request has reached the server, so this wait must come
    // first.
    QTRY_COMPARE(banc.ventes(), 1);
    QCOMPARE_JSON(*banc.serveur.requetes("POST", cheminVente).constFirst().json, corps.toUtf8().constData());
}

void TstVenteFormule::prixIllisible()
{
    BancVente banc;
    QTRY_VERIFY(banc.trouver(QStringLiteral("vente_formule_1")));
    banc.cliquer(QStringLiteral("vente_formule_1"));
    // An emptied price counts as unreadable. The button then loses its amount but can still be
    // pressed, and that press is what brings up the message.
    banc.saisir(QStringLiteral("vente_prix"), QString());
    QCOMPARE(banc.valider()->text(), QStringLiteral("Encaisser"));
    banc.cliquer(QStringLiteral("vente_valider"));
    // Under the price, which takes the keyboard, described by the message.
    QCOMPARE(banc.erreurSous(QStringLiteral("vente_prix")),
        QStringLiteral("Indiquez le prix payé, par exemple 585 ou 585,50."));
    // The error belongs to the field, so the panel's general error text stays empty.
    QCOMPARE(banc.texte(QStringLiteral("vente_erreur")), QString());
    QCOMPARE(clavierEtDescription(banc.valider()),
        QStringLiteral("vente_prix | Indiquez le prix payé, par exemple 585 ou 585,50."));
    // The sale would leave through the event loop, so the count is checked after a short pause and
    // not at once.
    QTest::qWait(50);
    QCOMPARE(banc.ventes(), 0);
}

// Another package resets the price and clears the error; the payment method stays.
void TstVenteFormule::changerDeForfait()
{
    BancVente banc;
    QTRY_VERIFY(banc.trouver(QStringLiteral("vente_formule_1")));
    banc.cliquer(QStringLiteral("vente_formule_1"));
    banc.cliquer(QStringLiteral("vente_mode_especes"));
    // Set up an error and a payment method other than the initial one, so that the change of
    // package has something to clear and something to keep.
    banc.saisir(QStringLiteral("vente_prix"), QStringLiteral("abc"));
    banc.cliquer(QStringLiteral("vente_valider"));
    QVERIFY(!banc.erreurSous(QStringLiteral("vente_prix")).isEmpty());
    banc.cliquer(QStringLiteral("vente_formule_2"));
    QCOMPARE(banc.champ(QStringLiteral("vente_prix"))->text(), QStringLiteral("120,00"));
    QCOMPARE(banc.erreurSous(QStringLiteral("vente_prix")), QString());
    // The message was also given to screen readers as the field's description; clearing the
    // visible text alone would leave it read out on a valid price.
    QCOMPARE(QAccessible::queryAccessibleInterface(banc.champ(QStringLiteral("vente_prix")))
                 ->text(QAccessible::Description),
        QString());
    // Cash was chosen by hand, so seeing it still checked shows that the method was not put back
    // to card.
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("vente_mode_especes"))->isChecked());
    // A chosen chip stays chosen when pressed again.
    banc.cliquer(QStringLiteral("vente_mode_especes"));
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("vente_mode_especes"))->isChecked());
}

// A refusal shows its first field message; everything stays as typed.
void TstVenteFormule::refus()
{
    BancVente banc;
    // Replaces the 201 set by the constructor. The general message and the field message differ,
    // which lets the check below tell which of the two is shown.
    banc.toujours("POST", cheminVente, 422,
        R"({"message": "Donnees invalides", "errors": {"formule_id": ["Ce forfait est archivé : il ne peut plus être vendu."]}})");
    QTRY_VERIFY(banc.trouver(QStringLiteral("vente_formule_1")));
    banc.cliquer(QStringLiteral("vente_formule_1"));
    banc.saisir(QStringLiteral("vente_prix"), QStringLiteral("60"));
    banc.cliquer(QStringLiteral("vente_valider"));
    QTRY_COMPARE(banc.texte(QStringLiteral("vente_erreur")),
        QStringLiteral("Ce forfait est archivé : il ne peut plus être vendu."));
    // The sale can be tried again after a refusal, so the button must come back.
    QVERIFY(banc.valider()->isEnabled());
    // Still 60 as typed: neither reset to 65,50 nor rewritten as 60,00.
    QCOMPARE(banc.champ(QStringLiteral("vente_prix"))->text(), QStringLiteral("60"));
}

void TstVenteFormule::nonFermableDurantLaVente()
{
    BancVente banc;
    // The answer is held back for 400 ms, which leaves time to try to close the panel while the
    // sale is under way.
    banc.serveur.repondreAvec("POST", cheminVente, [](const ServeurHttpTest::Requete &) {
        return ServeurHttpTest::Reponse{.statut = 201, .corps = camille, .delai = std::chrono::milliseconds(400)};
    });
    QTRY_VERIFY(banc.trouver(QStringLiteral("vente_formule_1")));
    banc.cliquer(QStringLiteral("vente_formule_1"));
    banc.cliquer(QStringLiteral("vente_valider"));
    // From here the request is with the server and its answer still pending; the checks that
    // follow must fit in the delay.
    QTRY_COMPARE(banc.ventes(), 1);
    QVERIFY(!banc.bouton(QStringLiteral("vente_annuler"))->isEnabled());
    // Escape is the other way to close a dialog, so disabling the cancel button is not enough.
    QTest::keyClick(banc.trouver(QStringLiteral("vente_formule")), Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(banc.trouver(QStringLiteral("vente_formule")));
    // The panel was locked, not broken: the sale still ends as usual.
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Forfait vendu et encaissé."));
}

// From the keyboard: Tab reaches the packages where they show, before "Annuler"; they are read as
// radio buttons whose chosen one is checked, and the arrows move the choice; Return in the price
// sells, as the shortcuts' help says of the open dialog.
void TstVenteFormule::auClavier()
{
    BancVente banc;
    QTRY_VERIFY(banc.trouver(QStringLiteral("vente_formule_2")));
    QWidget *premiere = banc.trouver(QStringLiteral("vente_formule_1"));
    // Starts from a known widget, so that the two Tab presses below have a fixed expected order.
    premiere->setFocus(Qt::TabFocusReason);
    QStringList ordre;
    for (int i = 0; i < 2; ++i) {
        // The key goes to whatever has the focus at that moment, so each press carries on from
        // where the last one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ordre << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(ordre, (QStringList{QStringLiteral("vente_formule_2"), QStringLiteral("vente_annuler")}));

    // Gives what a screen reader learns of a package, its role number and whether it is checked,
    // as one text such as the radio button's number followed by "coché".
    const auto lu = [&](const QString &cle) {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(banc.trouver(cle));
        return QStringLiteral("%1 %2").arg(i->role()).arg(i->state().checked ? "coché" : "libre");
    };
    const QString radio = QString::number(QAccessible::RadioButton);
    // The focus has been on this package and none is checked yet: reaching one with Tab does not
    // choose it.
    QCOMPARE(lu(QStringLiteral("vente_formule_1")), radio + QStringLiteral(" libre"));
    QVERIFY(QAccessible::queryAccessibleInterface(premiere)->state().checkable);
    banc.cliquer(QStringLiteral("vente_formule_1"));
    QCOMPARE(lu(QStringLiteral("vente_formule_1")), radio + QStringLiteral(" coché"));
    // An arrow does three things at once, checked in turn below: it moves the focus, the choice
    // and the price that follows the choice.
    QTest::keyClick(premiere, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("vente_formule_2"));
    QCOMPARE(lu(QStringLiteral("vente_formule_1")), radio + QStringLiteral(" libre"));
    QCOMPARE(lu(QStringLiteral("vente_formule_2")), radio + QStringLiteral(" coché"));
    QCOMPARE(banc.champ(QStringLiteral("vente_prix"))->text(), QStringLiteral("120,00"));
    // Round the ends, as radio buttons go.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // From the second and last package, Down goes back to the first, whose price returns as well.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("vente_formule_1"));
    QCOMPARE(banc.champ(QStringLiteral("vente_prix"))->text(), QStringLiteral("65,50"));

    // The price is typed after the last change of package, since a change would reset it. 60 is
    // sent as 6000, with the card method that was never touched.
    banc.saisir(QStringLiteral("vente_prix"), QStringLiteral("60"));
    QTest::keyClick(banc.champ(QStringLiteral("vente_prix")), Qt::Key_Return);
    QTRY_COMPARE(banc.ventes(), 1);
    QCOMPARE_JSON(*banc.serveur.requetes("POST", cheminVente).constFirst().json,
        R"({"formule_id": 1, "mode_paiement": "cb", "prix_paye": 6000})");
}

QTEST_MAIN(TstVenteFormule)
#include "tst_vente_formule.moc"
