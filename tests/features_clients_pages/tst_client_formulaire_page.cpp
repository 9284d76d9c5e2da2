/*
 * Puts the client form through creation at "/clients/nouveau" and editing at
 * "/clients/4/modifier", with a test server giving scripted replies. A test scripts what the
 * server will answer, starts the bench at a location and a window width, and waits for the first
 * name field, since the page is built while events run. It then types, saves and compares the JSON
 * received, the location reached and the messages shown. The bench is local to the test, so
 * neither replies nor recorded requests carry over to the next one.
 */
#include "banc_clients.h"

#include "core/ui/interrupteur.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/touche.h"

#include "support/champ_en_erreur.h"
#include "support/json_test.h"

#include <QPlainTextEdit>

using namespace clients_test;

namespace {

// The two consents differ on purpose of the check: a form that swapped them, or fell back on the
// defaults of a new client (both on), would fail in modifier(). The phone is in the international
// form, which the field must not show as it is.
const QByteArray camille = R"({"data": {"id": 4, "prenom": "Camille", "nom": "Morel", "telephone": "+33612345678",
    "email": "camille.morel@exemple.fr", "remarques": "Peau sensible", "consentement_email": false,
    "consentement_sms": true, "rendez_vous": [], "forfaits": []}})";

// Gives an empty text while there is no banner, so QTRY_COMPARE can call it again and again until
// the reply brings one.
QString bandeau(const banc::Banc &banc)
{
    auto *b = banc.trouver<BandeauMessage>(QStringLiteral("client_erreur"));
    return b ? b->message() : QString();
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot named with "_data" feeds its
// rows to the test of the same name.
class TstClientFormulairePage : public QObject {
    Q_OBJECT
private slots:
    void prerempli_data();
    void prerempli();
    void creer_data();
    void creer();
    void champsObligatoires();
    void refus422();
    void autreRefus();
    void modifier();
    void ctrlSPendantUnEnvoi();
    void fenetreEtroite();
};

// The search text is split at its first blank: the first word goes to the first name, the rest to
// the last name. "Anne  Marie Dupont", with two spaces, gives "Anne" and "Marie Dupont", so the
// extra space must not end up in either field.
void TstClientFormulairePage::prerempli_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::newRow("trois mots") << "/clients/nouveau?recherche=Anne%20%20Marie%20Dupont" << "Anne" << "Marie Dupont";
    QTest::newRow("un mot") << "/clients/nouveau?recherche=Zo%C3%A9" << "Zoé" << "";
    // "%20%20" decodes to two spaces, which hold no word: both fields stay empty, as with no
    // parameter at all.
    QTest::newRow("blanc") << "/clients/nouveau?recherche=%20%20" << "" << "";
    QTest::newRow("absent") << "/clients/nouveau" << "" << "";
    // Digits are treated like any other word: they land in the first name, not in the phone field.
    QTest::newRow("numéro") << "/clients/nouveau?recherche=0612345678" << "0612345678" << "";
}

void TstClientFormulairePage::prerempli()
{
    QFETCH(QString, location);
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    BancClients banc;
    banc.demarrer(location, 1000);
    // Wait for the field before using it: the checks that follow dereference what champ() returns.
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    QCOMPARE(banc.champ(QStringLiteral("client_prenom"))->text(), prenom);
    QCOMPARE(banc.champ(QStringLiteral("client_nom"))->text(), nom);
    // At 1000 px the first name takes the keyboard even when it was filled from the search;
    // fenetreEtroite() checks the opposite at 600 px.
    QVERIFY(banc.champ(QStringLiteral("client_prenom"))->hasFocus());
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Nouveau client"));
    QCOMPARE(banc.bouton(QStringLiteral("client_enregistrer"))->text(), QStringLiteral("Créer le client"));
    // Offers are on for a new client.
    QVERIFY(banc.trouver<Interrupteur>(QStringLiteral("client_consentement_email"))->isChecked());
    QVERIFY(banc.trouver<Interrupteur>(QStringLiteral("client_consentement_sms"))->isChecked());
}

// The same creation must work with the list beside the form and with the form alone in the window.
void TstClientFormulairePage::creer_data()
{
    QTest::addColumn<int>("largeur");
    QTest::newRow("deux volets") << 1280;
    QTest::newRow("étroit") << 800;
}

// Sent trimmed, empty texts as null, the phone as typed; the new record takes the form's place.
void TstClientFormulairePage::creer()
{
    QFETCH(int, largeur);
    BancClients banc;
    // The list stays empty even after the creation, so its refresh can't be seen in the rows; it
    // is checked by counting the requests.
    banc.serveur.repondre("GET", cheminClients, 200, reponseListe({}));
    banc.serveur.repondre("POST", cheminClients, 201,
        R"({"data": {"id": 12, "prenom": "Zoé", "nom": "Lune", "rendez_vous": [], "forfaits": []}})");
    // The creation leads to the record of client 12, which has its own address to read from.
    banc.serveur.repondre("GET", cheminClient(12), 200,
        R"({"data": {"id": 12, "prenom": "Zoé", "nom": "Lune", "rendez_vous": [], "forfaits": []}})");
    banc.demarrer(QStringLiteral("/clients"), largeur);
    QTRY_VERIFY(banc.trouver(QStringLiteral("clients_nouveau")));
    banc.cliquer(QStringLiteral("clients_nouveau"));
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    // Counted once the form is open, so that only the reads that follow the creation can make the
    // last check pass.
    const qsizetype listes = banc.listes().size();
    banc.saisir(QStringLiteral("client_prenom"), QStringLiteral(" Zoé "));
    banc.saisir(QStringLiteral("client_nom"), QStringLiteral("Lune"));
    banc.saisir(QStringLiteral("client_telephone"), QStringLiteral("06 11 22 33 44"));
    banc.saisir(QStringLiteral("client_email"), QStringLiteral("  zoe@exemple.fr "));
    // The switch starts on, so one click turns it off: the body must carry false for SMS and still
    // true for email.
    banc.trouver<Interrupteur>(QStringLiteral("client_consentement_sms"))->click();
    banc.cliquer(QStringLiteral("client_enregistrer"));
    // The 12 comes from the reply to the POST. Waiting for it here also means the request has been
    // recorded before constFirst() reads it.
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients/12"));
    QCOMPARE_JSON(*banc.serveur.requetes("POST", cheminClients).constFirst().json,
        R"({"nom": "Lune", "prenom": "Zoé", "email": "zoe@exemple.fr", "telephone": "06 11 22 33 44",
            "remarques": null, "consentement_email": true, "consentement_sms": false})");
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_fiche")));
    QCOMPARE(banc.routeur()->canPop(), true);
    // Going back must lead to the list and not to the filled form, which would invite a second
    // creation of the same client.
    banc.routeur()->pop();
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients"));
    // Every open list reads its first page again.
    QTRY_VERIFY(banc.listes().size() > listes);
}

// Local checks stop the save before anything is sent. The first name is left untouched, the last
// name is blank and the email is incomplete; the phone, also empty, is optional and gets no
// message.
void TstClientFormulairePage::champsObligatoires()
{
    BancClients banc;
    banc.demarrer(QStringLiteral("/clients/nouveau"), 1000);
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    // Three spaces count as empty, since the text is trimmed before it is checked.
    banc.saisir(QStringLiteral("client_nom"), QStringLiteral("   "));
    banc.saisir(QStringLiteral("client_email"), QStringLiteral("zoe@"));
    banc.cliquer(QStringLiteral("client_enregistrer"));
    // Compared without waiting: the messages are already there when the click returns, as no reply
    // is needed for them.
    QCOMPARE(banc.erreurSous(QStringLiteral("client_prenom")), QStringLiteral("Ce champ est obligatoire."));
    QCOMPARE(banc.erreurSous(QStringLiteral("client_nom")), QStringLiteral("Ce champ est obligatoire."));
    QCOMPARE(banc.erreurSous(QStringLiteral("client_email")), QStringLiteral("Cette adresse email n'est pas valide."));
    QCOMPARE(banc.erreurSous(QStringLiteral("client_telephone")), QString());
    // The first of them takes the keyboard, described by its message.
    QCOMPARE(clavierEtDescription(banc.champ(QStringLiteral("client_prenom"))),
        QStringLiteral("client_prenom | Ce champ est obligatoire."));
    // A request sent by mistake would need a moment to reach the server; without this pause the
    // count could be zero merely because it was read too early.
    QTest::qWait(50);
    QCOMPARE(banc.serveur.requetes("POST", cheminClients).size(), 0);
}

// The back end's messages under their fields (the remarks' too) until the next save.
void TstClientFormulairePage::refus422()
{
    BancClients banc;
    // The keys of "errors" are the names of the fields sent, and each message goes under the field
    // of that name. The banner shows a text of its own instead of the reply's "message".
    banc.serveur.repondre("POST", cheminClients, 422,
        R"({"message": "Donnees invalides", "errors": {"telephone": ["Le numéro de téléphone n'est pas valide."],
            "remarques": ["Trop long."]}})");
    banc.demarrer(QStringLiteral("/clients/nouveau"), 1000);
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    banc.saisir(QStringLiteral("client_prenom"), QStringLiteral("Zoé"));
    banc.saisir(QStringLiteral("client_nom"), QStringLiteral("Lune"));
    // "06" passes the local checks, so the request does leave and the refusal comes from the
    // server.
    banc.saisir(QStringLiteral("client_telephone"), QStringLiteral("06"));
    banc.cliquer(QStringLiteral("client_enregistrer"));
    QTRY_COMPARE(bandeau(banc), QStringLiteral("Certains champs sont à corriger."));
    QCOMPARE(banc.erreurSous(QStringLiteral("client_telephone")), QStringLiteral("Le numéro de téléphone n'est pas valide."));
    QCOMPARE(banc.erreurSous(QStringLiteral("client_remarques")), QStringLiteral("Trop long."));
    // The keyboard has moved to the phone, the first refused field, although the first name is the
    // one handed to the helper.
    QCOMPARE(clavierEtDescription(banc.champ(QStringLiteral("client_prenom"))),
        QStringLiteral("client_telephone | Le numéro de téléphone n'est pas valide."));
    // Correcting the text doesn't remove the message: it still describes the last reply, and the
    // form can't tell whether the server would accept the new number.
    banc.saisir(QStringLiteral("client_telephone"), QStringLiteral("06 11 22 33 44"));
    QCOMPARE(banc.erreurSous(QStringLiteral("client_telephone")), QStringLiteral("Le numéro de téléphone n'est pas valide."));
    QCOMPARE(banc.location(), QStringLiteral("/clients/nouveau"));

    // The 200 ms delay keeps this second save unanswered while the next two checks run. They thus
    // prove that the messages go when the save starts, not when its reply comes.
    banc.serveur.repondre("POST", cheminClients, {.statut = 500, .corps = "{}", .delai = std::chrono::milliseconds(200)});
    banc.cliquer(QStringLiteral("client_enregistrer"));
    QCOMPARE(banc.erreurSous(QStringLiteral("client_telephone")), QString());
    QCOMPARE(banc.erreurSous(QStringLiteral("client_remarques")), QString());
}

// A refusal that names no field shows the server's own message in the banner and leaves the form
// ready for another try.
void TstClientFormulairePage::autreRefus()
{
    BancClients banc;
    banc.serveur.repondre("POST", cheminClients, 403, R"({"message": "Action non autorisée."})");
    // The search fills both required names ("Zoé" and "Lune"), so the form can be saved without
    // typing.
    banc.demarrer(QStringLiteral("/clients/nouveau?recherche=Zo%C3%A9%20Lune"), 1000);
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    banc.cliquer(QStringLiteral("client_enregistrer"));
    QTRY_COMPARE(bandeau(banc), QStringLiteral("Action non autorisée."));
    // The button must come back after a failure, or the user would have to leave the form and lose
    // the text.
    QVERIFY(banc.bouton(QStringLiteral("client_enregistrer"))->isEnabled());
    QCOMPARE(banc.champ(QStringLiteral("client_nom"))->text(), QStringLiteral("Lune"));
}

// The stored "+33" number shows in the national form and goes back as shown; back to the record.
void TstClientFormulairePage::modifier()
{
    BancClients banc;
    banc.serveur.repondre("GET", cheminClients, 200, reponseListe({}));
    banc.serveur.repondre("GET", cheminClient(4), 200, camille);
    // The update is answered with the record unchanged: what matters is the body sent, not what
    // the server returns.
    banc.serveur.repondre("PUT", cheminClient(4), 200, camille);
    banc.demarrer(QStringLiteral("/clients/4"), 1000);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_modifier")));
    banc.cliquer(QStringLiteral("client_modifier"));
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    QCOMPARE(banc.location(), QStringLiteral("/clients/4/modifier"));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Modifier Camille Morel"));
    QCOMPARE(banc.champ(QStringLiteral("client_telephone"))->text(), QStringLiteral("06 12 34 56 78"));
    QCOMPARE(banc.trouver<QPlainTextEdit>(QStringLiteral("client_remarques"))->toPlainText(), QStringLiteral("Peau sensible"));
    QVERIFY(!banc.trouver<Interrupteur>(QStringLiteral("client_consentement_email"))->isChecked());
    QVERIFY(banc.trouver<Interrupteur>(QStringLiteral("client_consentement_sms"))->isChecked());
    QCOMPARE(banc.bouton(QStringLiteral("client_enregistrer"))->text(), QStringLiteral("Enregistrer"));
    // The record has been read at least once by now; the last line needs a higher count to show
    // that it is read again after the save.
    const qsizetype lectures = banc.serveur.requetes("GET", cheminClient(4)).size();
    // Emptying a field that had a value must send null, which erases it on the server, and not
    // leave the key out. The fields left alone are sent too.
    banc.saisir(QStringLiteral("client_email"), QString());
    banc.cliquer(QStringLiteral("client_enregistrer"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients/4"));
    QCOMPARE_JSON(*banc.serveur.requetes("PUT", cheminClient(4)).constFirst().json,
        R"({"nom": "Morel", "prenom": "Camille", "email": null, "telephone": "06 12 34 56 78",
            "remarques": "Peau sensible", "consentement_email": false, "consentement_sms": true})");
    QTRY_VERIFY(banc.serveur.requetes("GET", cheminClient(4)).size() > lectures);
}

// Ctrl+S saves like the button, but a second press during the send must not create the client
// twice.
void TstClientFormulairePage::ctrlSPendantUnEnvoi()
{
    BancClients banc;
    // The 300 ms leave time for the second Ctrl+S while the first request is still pending. The
    // body has no message, so the banner falls back on a text with the status code.
    banc.serveur.repondre("POST", cheminClients, {.statut = 500, .corps = "{}", .delai = std::chrono::milliseconds(300)});
    banc.demarrer(QStringLiteral("/clients/nouveau?recherche=Zo%C3%A9%20Lune"), 1000);
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    QLineEdit *prenom = banc.champ(QStringLiteral("client_prenom"));
    prenom->setFocus();
    QTest::keyClick(prenom, Qt::Key_S, Qt::ControlModifier);
    // Wait until the request has reached the server before testing the busy state.
    QTRY_COMPARE(banc.serveur.requetes("POST", cheminClients).size(), 1);
    QVERIFY(!banc.bouton(QStringLiteral("client_enregistrer"))->isEnabled());
    QTest::keyClick(prenom, Qt::Key_S, Qt::ControlModifier);
    // The banner marks the end of the first send; counting after it shows that the second press
    // was dropped and not queued.
    QTRY_COMPARE(bandeau(banc), QStringLiteral("Une erreur est survenue (code 500). Réessayez."));
    QCOMPARE(banc.serveur.requetes("POST", cheminClients).size(), 1);
}

// At 600 px the form is laid out in one column, with a save button about as wide as the window.
void TstClientFormulairePage::fenetreEtroite()
{
    BancClients banc;
    banc.demarrer(QStringLiteral("/clients/nouveau"), 600);
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    QVERIFY(!banc.vue->findChild<Touche *>()->isVisible());
    // Global positions are compared because the two fields may have different parents; a greater y
    // means that the last name stands under the first name.
    QVERIFY(banc.champ(QStringLiteral("client_nom"))->mapToGlobal(QPoint()).y()
        > banc.champ(QStringLiteral("client_prenom"))->mapToGlobal(QPoint()).y());
    // The field doesn't take the keyboard by itself at this width, unlike at 1000 px.
    QVERIFY(!banc.champ(QStringLiteral("client_prenom"))->hasFocus());
    QPushButton *enregistrer = banc.bouton(QStringLiteral("client_enregistrer"));
    QVERIFY(enregistrer->width() > 500);
}

// The class is declared in a .cpp with Q_OBJECT, so the file generated by moc must be included
// after it for the test to link.
QTEST_MAIN(TstClientFormulairePage)
#include "tst_client_formulaire_page.moc"
