/*
 * Drives the sign-up page through the application's real router and checks what it shows, what it
 * sends and when a session opens. Each test builds its own BancAuth, so the scripted server, the
 * secure store and the session start afresh. The usual order is to start at a location with
 * demarrer, pick a path with choisir, fill the form with remplir and submit with valider, with the
 * server's reply scripted before the submission. Field checks and the busy state show as soon as
 * the click returns and are compared directly, whereas whatever depends on a reply or a route
 * change is awaited with the QTRY macros.
 */
#include "support/banc_application.h"

#include "core/configuration.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/auth/presentation/inscription_page.h"

#include "support/json_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

// Joining an institute posts here; creating one posts to cheminInstitut below. A test has to
// script the address that matches the path it chooses.
const QString chemin = QStringLiteral("/api/v1/auth/inscription");
const QString cheminInstitut = QStringLiteral("/api/v1/auth/inscription-institut");

// The reply to a successful creation: a token, the user and the institute nested in the user.
// creerUnInstitut finds these values again on the success view (Claire, Institut Lumière, LUM42),
// in the session (id 7) and in the secure store (jeton-cree), so a change here has to be carried
// over there.
const QByteArray institutCree = R"({"token": "jeton-cree", "utilisateur": {"id": 7, "nom": "Dubois",
    "prenom": "Claire", "email": "claire@exemple.fr", "telephone": null, "role": "admin",
    "role_libelle": "Administratrice", "is_active": true,
    "institut": {"id": 3, "nom": "Institut Lumière", "code": "LUM42"}}})";

// Clicks the card whose key ends in `parcours`: "creer" gives inscription_choix_creer. The lookup
// takes visible widgets only, so the page must be on the choice of path. A failed QVERIFY in a
// helper like this one leaves only the helper: the failure is recorded, but the calling test goes
// on.
void choisir(BancAuth &banc, const char *parcours)
{
    auto *carte
        = banc.trouver<QAbstractButton>(QStringLiteral("inscription_choix_") + QLatin1String(parcours));
    QVERIFY(carte);
    QTest::mouseClick(carte, Qt::LeftButton);
}

// A form that passes every check of the page.
void remplir(BancAuth &banc, bool creer)
{
    // Each path shows only its own institute field, so asking for the other one would fail inside
    // saisir. The stray spaces and the lower-case code are input for later checks: the requests
    // must carry "Institut Lumière" and "LUM42".
    if (creer)
        banc.saisir(QStringLiteral("inscription_nom_institut"), QStringLiteral("  Institut Lumière "));
    else
        banc.saisir(QStringLiteral("inscription_code_institut"), QStringLiteral("lum42"));
    banc.saisir(QStringLiteral("inscription_prenom"), QStringLiteral(" Claire"));
    banc.saisir(QStringLiteral("inscription_nom"), QStringLiteral("Dubois "));
    banc.saisir(QStringLiteral("inscription_email"), QStringLiteral(" claire@exemple.fr "));
    // The leading space belongs to the password. With it the text has 9 characters, letters and
    // digits, so it passes the checks, and both requests are expected to send it untrimmed, unlike
    // the names and the email.
    banc.saisir(QStringLiteral("inscription_mot_de_passe"), QStringLiteral(" secret12"));
    banc.saisir(QStringLiteral("inscription_confirmation"), QStringLiteral(" secret12"));
}

// The click is delivered synchronously: when this returns, the page has already run its checks and
// either shows its messages or turned busy. No reply needs to have arrived by then.
void valider(BancAuth &banc)
{
    QPushButton *b = banc.bouton(QStringLiteral("inscription_valider"));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Gives an empty string when no banner of that key is visible, so comparing with QString() means
// that nothing is reported. The default key is the error banner; the success message of the
// joining path has a key of its own.
QString bandeau(BancAuth &banc, const QString &cle = QStringLiteral("inscription_erreur"))
{
    auto *b = banc.trouver<BandeauMessage>(cle);
    return b ? b->message() : QString();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows for the test of the same name. No test relies on what an earlier one left behind.
class TstInscriptionPage : public QObject {
    Q_OBJECT
private slots:
    void choixPuisFormulaires();
    void verificationsDesChamps_data();
    void verificationsDesChamps();
    void creerUnInstitut();
    void rejoindreUnInstitut();
    void refus_data();
    void refus();
    void refusAmeneLeBandeauALEcran();
    void changerDeParcoursGardeLaSaisie();
    void retourArriere();
    void confidentialite();
    void retourALaConnexionQuiLAOuverte();
};

// Walks from the choice to the creation form, back to the choice, on to the joining form and out
// to the sign-in page, checking the wording and the fields at each stop.
void TstInscriptionPage::choixPuisFormulaires()
{
    BancAuth banc;
    banc.demarrer(QStringLiteral("/inscription"));
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Créer un compte"));
    QCOMPARE(
        banc.texte(QStringLiteral("cadre_auth_sous_titre")), QStringLiteral("Que souhaitez-vous faire ?"));
    // The lookup ignores hidden widgets, so this holds whether the form does not exist yet or is
    // merely not shown.
    QVERIFY(!banc.champ(QStringLiteral("inscription_email")));

    choisir(banc, "creer");
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Créer mon institut"));
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_sous_titre")),
        QStringLiteral("Vous en serez l'administrateur : vous pourrez ensuite inviter votre équipe."));
    QVERIFY(banc.champ(QStringLiteral("inscription_nom_institut")));
    QVERIFY(!banc.champ(QStringLiteral("inscription_code_institut")));
    QCOMPARE(banc.aideSous(QStringLiteral("inscription_nom_institut")),
        QStringLiteral("Vous compléterez ses informations dans Réglages."));
    QCOMPARE(
        banc.bouton(QStringLiteral("inscription_valider"))->text(), QStringLiteral("Créer mon institut"));
    QVERIFY(!banc.trouver<BandeauMessage>(QStringLiteral("inscription_erreur")));
    QCOMPARE(banc.champ(QStringLiteral("inscription_mot_de_passe"))->echoMode(), QLineEdit::Password);
    QCOMPARE(banc.champ(QStringLiteral("inscription_confirmation"))->echoMode(), QLineEdit::Password);

    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_changer_choix")), Qt::LeftButton);
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Créer un compte"));

    choisir(banc, "rejoindre");
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Rejoindre un institut"));
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_sous_titre")),
        QStringLiteral("Votre compte sera utilisable dès qu'un administrateur de l'institut l'aura activé."));
    QVERIFY(banc.champ(QStringLiteral("inscription_code_institut")));
    QVERIFY(!banc.champ(QStringLiteral("inscription_nom_institut")));
    QCOMPARE(banc.bouton(QStringLiteral("inscription_valider"))->text(), QStringLiteral("Créer mon compte"));

    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_deja_compte")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/connexion"));
    // No reply was scripted: the whole walk, including the start of the session with an empty
    // store, has to work without a single request.
    QVERIFY(banc.serveur.requetes().isEmpty());
}

// Each row overwrites one field of a form that is otherwise valid, so the expected message can
// only come from that field. `creer` selects the path, which matters for the institute name and
// code, present on one path each.
void TstInscriptionPage::verificationsDesChamps_data()
{
    QTest::addColumn<bool>("creer");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("message"); // empty: accepted, the request goes

    const QString obligatoire = QStringLiteral("Ce champ est obligatoire.");
    const QString lettresChiffres
        = QStringLiteral("Le mot de passe doit contenir des lettres et des chiffres.");
    const QString huit = QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.");
    const QString mdp = QStringLiteral("inscription_mot_de_passe");
    QTest::newRow("institut vide") << true << "inscription_nom_institut"
                                   << "" << obligatoire;
    QTest::newRow("code vide") << false << "inscription_code_institut"
                               << "" << obligatoire;
    // Names are trimmed before the check, so a field holding only spaces counts as empty.
    QTest::newRow("prénom d'espaces") << true << "inscription_prenom"
                                      << "   " << obligatoire;
    QTest::newRow("nom d'espaces") << false << "inscription_nom"
                                   << " " << obligatoire;
    QTest::newRow("email vide") << true << "inscription_email"
                                << ""
                                << "L'email est obligatoire.";
    // There is an @ but no dot in the domain, and that is enough for a refusal.
    QTest::newRow("email invalide") << true << "inscription_email"
                                    << "claire@exemple"
                                    << "Cette adresse email n'est pas valide.";
    // Eight letters satisfy the length rule, which leaves the missing digit as the only reason to
    // refuse.
    QTest::newRow("8 lettres sans chiffre") << true << mdp << "abcdefgh" << lettresChiffres;
    // This row and the next pin the limit: "abc1234" has 3 letters and 4 digits, 7 characters, and
    // is refused; "abcd1234" has exactly 8 and is accepted.
    QTest::newRow("7 caractères mêlés") << true << mdp << "abc1234" << huit;
    QTest::newRow("8 caractères mêlés") << true << mdp << "abcd1234"
                                        << "";
    // Eight characters including digits, yet refused for lack of letters: é, è, à and ù do not
    // count as letters in this rule.
    QTest::newRow("lettres accentuées seules") << true << mdp << "éèàù1234" << lettresChiffres;
    // The password typed by remplir is " secret12". The confirmation has one more space at the
    // end, so the two differ only if they are compared untrimmed.
    QTest::newRow("confirmation avec une espace en plus") << true << "inscription_confirmation"
                                                          << " secret12 "
                                                          << "Les mots de passe ne correspondent pas.";
    // remplir leaves the telephone alone, and this row confirms that an empty one does not hold
    // the form back.
    QTest::newRow("téléphone vide accepté") << false << "inscription_telephone"
                                            << ""
                                            << "";
}

void TstInscriptionPage::verificationsDesChamps()
{
    QFETCH(bool, creer);
    QFETCH(QString, cle);
    QFETCH(QString, valeur);
    QFETCH(QString, message);

    BancAuth banc;
    // Rows take either path, so both addresses get a success reply; otherwise an accepted row
    // could meet an unscripted request.
    banc.serveur.repondre("POST", cheminInstitut, 201, institutCree);
    banc.serveur.repondre("POST", chemin, 201, R"({"message": "Compte créé."})");
    banc.demarrer(QStringLiteral("/inscription"));
    choisir(banc, creer ? "creer" : "rejoindre");
    remplir(banc, creer);
    // The value under test goes in after remplir, which would overwrite it if it ran later.
    banc.saisir(cle, valeur);
    // The confirmation follows a password under test.
    if (cle == QLatin1String("inscription_mot_de_passe"))
        banc.saisir(QStringLiteral("inscription_confirmation"), valeur);
    valider(banc);

    // One comparison serves both outcomes, since erreurSous returns an empty string when no
    // message is visible. For an accepted row, the wait below then shows that the form was really
    // sent.
    QCOMPARE(banc.erreurSous(cle), message);
    if (message.isEmpty()) {
        QVERIFY(banc.serveur.attendreRequetes(1));
    } else {
        // The page turns busy as it sends: still idle, it sent nothing.
        QVERIFY(!qobject_cast<InscriptionPage *>(banc.page())->occupe());
        QVERIFY(banc.bouton(QStringLiteral("inscription_valider"))->isEnabled());
        QVERIFY(banc.serveur.requetes().isEmpty());
    }
}

void TstInscriptionPage::creerUnInstitut()
{
    BancAuth banc;
    banc.serveur.repondre("POST", cheminInstitut, 201, institutCree);
    banc.demarrer(QStringLiteral("/inscription"));
    // demarrer also waits for the session but merely warns if it does not load; here that ends the
    // test.
    QTRY_VERIFY(banc.sessionChargee());
    choisir(banc, "creer");
    remplir(banc, true);
    // The outer spaces must be gone from the request while those between the digits remain.
    banc.saisir(QStringLiteral("inscription_telephone"), QStringLiteral(" 06 12 34 56 78 "));
    valider(banc);

    // Busy: one submission at a time; the privacy link stays available.
    QPushButton *bouton = banc.bouton(QStringLiteral("inscription_valider"));
    // These checks come straight after the click, before any wait: once the reply is handled, the
    // success view replaces the form and its buttons can no longer be looked up.
    QVERIFY(!bouton->isEnabled());
    QVERIFY(bouton->property("occupe").toBool());
    QVERIFY(!banc.bouton(QStringLiteral("inscription_changer_choix"))->isEnabled());
    QVERIFY(!banc.bouton(QStringLiteral("inscription_deja_compte"))->isEnabled());
    QVERIFY(banc.bouton(QStringLiteral("inscription_confidentialite"))->isEnabled());

    QTRY_VERIFY(banc.bouton(QStringLiteral("inscription_acceder")));
    QCOMPARE(banc.serveur.requetes().size(), 1);
    // Names, email and telephone arrive trimmed and the password as typed. This body also names
    // the device, which the joining request does not: only creation brings back a token.
    QCOMPARE_JSON(banc.serveur.derniere().json,
        R"({"nom_institut": "Institut Lumière", "nom": "Dubois", "prenom": "Claire",
            "email": "claire@exemple.fr", "telephone": "06 12 34 56 78", "password": " secret12",
            "password_confirmation": " secret12", "appareil": "macOS"})");

    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Institut créé"));
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_sous_titre")),
        QStringLiteral("Bienvenue, Claire : Institut Lumière est prêt."));
    QCOMPARE(banc.texte(QStringLiteral("inscription_code_cree")), QStringLiteral("LUM42"));
    // Not signed in yet: the token lives in the page only.
    QVERIFY(!banc.utilisateur());
    // Nothing may be stored before the user chooses to go on. A token written at this point would
    // open the session at the next start and skip the view that shows the code.
    QVERIFY(banc.plateforme.secureStore.isEmpty());
    QCOMPARE(banc.location(), QStringLiteral("/inscription"));

    auto *copier = banc.trouver<QToolButton>(QStringLiteral("inscription_copier_code"));
    QVERIFY(copier);
    QTest::mouseClick(copier, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("LUM42"));
    // The announcement is looked up through the host attached to the router view, not inside the
    // page.
    BarreAnnonce *annonce = HoteAnnonces::pour(banc.vue.get())->courante();
    QVERIFY(annonce);
    QCOMPARE(annonce->message(), QStringLiteral("Code copié"));
    QCOMPARE(annonce->ton(), TonAnnonce::info);

    // A back navigation does not undo the institute.
    QTest::keyClick(banc.page(), Qt::Key_Escape);
    QVERIFY(banc.bouton(QStringLiteral("inscription_acceder")));

    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_acceder")), Qt::LeftButton);
    // Only this click opens the session: the route changes, the navigation frame appears, and the
    // token from the reply is now in the secure store under jeton_api.
    QTRY_COMPARE(banc.location(), QStringLiteral("/"));
    QVERIFY(banc.trouver(QStringLiteral("cadre_navigation")));
    QVERIFY(banc.utilisateur());
    QCOMPARE(banc.utilisateur()->id, 7);
    QCOMPARE(banc.plateforme.secureStore.value(QStringLiteral("jeton_api")), QStringLiteral("jeton-cree"));
    // The frame now reads its own data (the live events' configuration); the institute was created once.
    QCOMPARE(banc.serveur.requetes("POST", QStringLiteral("/api/v1/auth/inscription-institut")).size(), 1);
}

// Follows the joining path to its end: the account exists but awaits activation, so the page shows
// the server's message and leads back to the sign-in page without a session.
void TstInscriptionPage::rejoindreUnInstitut()
{
    BancAuth banc;
    const QString message = QStringLiteral("Votre compte a été créé. Vous pourrez vous connecter dès qu'un "
                                           "administrateur de « Institut Lumière » l'aura activé.");
    // The message is pasted into the JSON without escaping. That works because it holds no double
    // quote or backslash, which any new wording must respect too.
    banc.serveur.repondre(
        "POST", chemin, 201, QByteArray(R"({"message": ")") + message.toUtf8() + QByteArray(R"("})"));
    banc.demarrer(QStringLiteral("/inscription"));
    QTRY_VERIFY(banc.sessionChargee());
    choisir(banc, "rejoindre");
    remplir(banc, false);
    // The code is typed in capitals.
    QCOMPARE(banc.champ(QStringLiteral("inscription_code_institut"))->text(), QStringLiteral("LUM42"));
    // The keyboard's action on the last field submits the form.
    QTest::keyClick(banc.champ(QStringLiteral("inscription_confirmation")), Qt::Key_Return);

    QTRY_COMPARE(banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Compte créé"));
    QCOMPARE(bandeau(banc, QStringLiteral("inscription_confirmation_message")), message);
    // The telephone was left empty and is expected to be absent from the body, not sent as an
    // empty string.
    QCOMPARE_JSON(banc.serveur.derniere().json,
        R"({"code_institut": "LUM42", "nom": "Dubois", "prenom": "Claire", "email": "claire@exemple.fr",
            "password": " secret12", "password_confirmation": " secret12"})");
    // Joining opens no session.
    QVERIFY(!banc.utilisateur());
    QVERIFY(banc.plateforme.secureStore.isEmpty());

    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_retour_connexion")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/connexion"));
}

// Each row gives a reply and where its text must end up: in the banner, under the email or under
// the telephone. An empty expectation means that nothing may be shown there.
void TstInscriptionPage::refus_data()
{
    QTest::addColumn<int>("statut"); // 0: the server is gone
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("bandeau");
    QTest::addColumn<QString>("sousEmail");
    QTest::addColumn<QString>("sousTelephone");

    // Messages go under the fields they name, and the banner shows the page's own sentence in
    // place of the server's "Données invalides.".
    QTest::newRow("422 avec les champs")
        << 422
        << QByteArray(
               R"({"message": "Données invalides.", "errors": {"email": ["Cette adresse email est déjà utilisée."],
            "telephone": ["Le numéro de téléphone n'est pas valide."]}})")
        << "Certains champs sont à corriger."
        << "Cette adresse email est déjà utilisée."
        << "Le numéro de téléphone n'est pas valide.";
    // The form has no field for `appareil`, so its message joins the banner on a second line;
    // otherwise the user would not learn the reason.
    QTest::newRow("422 sur un champ absent du formulaire")
        << 422
        << QByteArray(R"({"message": "Données invalides.", "errors": {"appareil": ["Appareil inconnu."]}})")
        << "Certains champs sont à corriger.\nAppareil inconnu."
        << ""
        << "";
    // The banner adds the advice to wait a minute, which the reply does not contain. For the 500
    // below, the server's text is shown unchanged.
    QTest::newRow("429") << 429 << QByteArray(R"({"message": "Trop de tentatives."})")
                         << "Trop de tentatives. Patientez une minute avant de réessayer."
                         << ""
                         << "";
    QTest::newRow("500 du serveur") << 500
                                    << QByteArray(R"({"message": "Le serveur a rencontré une erreur."})")
                                    << "Le serveur a rencontré une erreur."
                                    << ""
                                    << "";
    QTest::newRow("sans réseau") << 0 << QByteArray()
                                 << "Impossible de joindre le serveur. Vérifiez votre connexion internet."
                                 << ""
                                 << "";
    // The status announces success, but the token is a number and the user is absent. The page
    // must end on a general error and not on the success view.
    QTest::newRow("réponse illisible") << 201 << QByteArray(R"({"token": 12})") << "Une erreur est survenue."
                                       << ""
                                       << "";
}

void TstInscriptionPage::refus()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, bandeau);
    QFETCH(QString, sousEmail);
    QFETCH(QString, sousTelephone);

    BancAuth banc;
    banc.demarrer(QStringLiteral("/inscription"));
    // The server is scripted or closed once the page is up but before the form is sent, so the
    // failure falls on the submission.
    if (statut)
        banc.serveur.repondre("POST", cheminInstitut, statut, corps);
    else
        banc.serveur.fermer();
    choisir(banc, "creer");
    remplir(banc, true);
    valider(banc);

    // valider leaves the button disabled while the request runs, so its return to the enabled
    // state marks the reply as handled. The comparisons below would be too early without this
    // wait.
    QTRY_VERIFY(banc.actif(QStringLiteral("inscription_valider")));
    // The fetched column `bandeau` hides the helper of the same name, hence the `::`.
    QCOMPARE(::bandeau(banc), bandeau);
    QCOMPARE(banc.erreurSous(QStringLiteral("inscription_email")), sousEmail);
    QCOMPARE(banc.erreurSous(QStringLiteral("inscription_telephone")), sousTelephone);
    QVERIFY(!banc.bouton(QStringLiteral("inscription_valider"))->property("occupe").toBool());
    QVERIFY(!banc.utilisateur());

    // Only the 422 rows go on to a second submission; for the others the test is complete here.
    if (statut != 422)
        return;
    // The next submission clears the server's messages and sends again.
    banc.serveur.reinitialiser();
    banc.serveur.repondre("POST", cheminInstitut, 201, institutCree);
    valider(banc);
    // Compared right after the click, before the new reply is awaited: the old message goes when
    // the form is sent, not when it succeeds.
    QCOMPARE(banc.erreurSous(QStringLiteral("inscription_email")), QString());
    QTRY_VERIFY(banc.bouton(QStringLiteral("inscription_acceder")));
}

// The banner can lie outside the visible part of the form when the button is clicked, so a refusal
// has to scroll it back into view.
void TstInscriptionPage::refusAmeneLeBandeauALEcran()
{
    BancAuth banc;
    banc.serveur.repondre("POST", cheminInstitut, 422,
        R"({"message": "Données invalides.", "errors": {"email": ["Cette adresse email est déjà utilisée."]}})");
    banc.demarrer(QStringLiteral("/inscription"));
    // demarrer opens the window 900 pixels high. At 480 the form no longer fits, which gives the
    // scroll area something to scroll.
    banc.vue->resize(1000, 480);
    choisir(banc, "creer");
    remplir(banc, true);
    // The user scrolled down to the button, as a short window makes them.
    auto *defilement = banc.trouver<QScrollArea>(QStringLiteral("cadre_auth_formulaire"));
    QVERIFY(defilement);
    // The scroll range stays at zero until the layout has run. Reading the maximum too early would
    // leave the form at the top, and the test would then prove nothing.
    QTRY_VERIFY(defilement->verticalScrollBar()->maximum() > 0);
    defilement->verticalScrollBar()->setValue(defilement->verticalScrollBar()->maximum());
    valider(banc);
    QTRY_COMPARE(bandeau(banc), QStringLiteral("Certains champs sont à corriger."));
    auto *b = banc.trouver<BandeauMessage>(QStringLiteral("inscription_erreur"));
    QWidget *vue = defilement->viewport();
    // The banner's rectangle is translated into viewport coordinates and must fit in entirely, not
    // just touch the edge. The wait allows for scrolling that happens after the message appears.
    // `b` cannot be null here, as the comparison above passed only with a visible banner.
    QTRY_VERIFY(vue->rect().contains(QRect(b->mapTo(vue, QPoint(0, 0)), b->size())));
}

// Switching paths drops the server's messages, which concerned the earlier request, but keeps the
// typed text, for the shared fields as well as for those of the other path.
void TstInscriptionPage::changerDeParcoursGardeLaSaisie()
{
    BancAuth banc;
    banc.serveur.repondre("POST", cheminInstitut, 422,
        R"({"message": "Données invalides.", "errors": {"email": ["Cette adresse email est déjà utilisée."]}})");
    banc.demarrer(QStringLiteral("/inscription"));
    choisir(banc, "creer");
    remplir(banc, true);
    valider(banc);
    QTRY_COMPARE(bandeau(banc), QStringLiteral("Certains champs sont à corriger."));
    QCOMPARE(banc.erreurSous(QStringLiteral("inscription_email")),
        QStringLiteral("Cette adresse email est déjà utilisée."));

    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_changer_choix")), Qt::LeftButton);
    choisir(banc, "rejoindre");
    QCOMPARE(bandeau(banc), QString());
    QCOMPARE(banc.erreurSous(QStringLiteral("inscription_email")), QString());
    // The spaces are still there: trimming applies to what is sent and does not rewrite the field.
    QCOMPARE(banc.champ(QStringLiteral("inscription_email"))->text(), QStringLiteral(" claire@exemple.fr "));
    QCOMPARE(banc.champ(QStringLiteral("inscription_prenom"))->text(), QStringLiteral(" Claire"));

    // The institute name typed on the other path is still there when the user comes back.
    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_changer_choix")), Qt::LeftButton);
    choisir(banc, "creer");
    QCOMPARE(banc.champ(QStringLiteral("inscription_nom_institut"))->text(),
        QStringLiteral("  Institut Lumière "));
}

void TstInscriptionPage::retourArriere()
{
    BancAuth banc;
    // The last part needs a submission that is still pending while Escape is pressed, hence a
    // reply marked silent.
    banc.serveur.repondre("POST", cheminInstitut, ServeurHttpTest::Reponse{.statut = 201, .silence = true});
    banc.demarrer(QStringLiteral("/inscription"));
    auto *page = qobject_cast<InscriptionPage *>(banc.page());
    QVERIFY(page);

    // On the choice of path the page lets a back navigation through.
    QKeyEvent survol(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // Qt sends ShortcutOverride before it tries shortcuts. A widget that accepts it gets the key
    // as an ordinary key press; left unaccepted, as here, the key stays available to a shortcut
    // outside the page.
    QCoreApplication::sendEvent(page, &survol);
    QVERIFY(!survol.isAccepted());

    choisir(banc, "creer");
    QKeyEvent surForm(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the field, where the focus would be while typing: with a form open, Escape has to be
    // claimed from there too.
    QCoreApplication::sendEvent(banc.champ(QStringLiteral("inscription_nom_institut")), &surForm);
    QVERIFY(surForm.isAccepted());
    QTest::keyClick(banc.champ(QStringLiteral("inscription_nom_institut")), Qt::Key_Escape);
    // No path selected means that the choice is shown again. Going back from a form is a step
    // within the page, so the location does not change.
    QCOMPARE(page->parcours(), std::nullopt);
    QCOMPARE(banc.location(), QStringLiteral("/inscription"));

    // While busy, back does nothing.
    choisir(banc, "creer");
    remplir(banc, true);
    valider(banc);
    QVERIFY(page->occupe());
    QTest::keyClick(banc.champ(QStringLiteral("inscription_email")), Qt::Key_Escape);
    // Leaving the form now would abandon a request whose outcome the user still has to see, so the
    // path stays selected and the form stays on screen.
    QCOMPARE(page->parcours(), InscriptionPage::Parcours::creer);
    QVERIFY(banc.bouton(QStringLiteral("inscription_valider")));
}

void TstInscriptionPage::confidentialite()
{
    BancAuth banc;
    banc.demarrer(QStringLiteral("/inscription"));
    choisir(banc, "rejoindre");
    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_confidentialite")), Qt::LeftButton);
    // The fake platform records the address instead of opening a browser. It is compared with the
    // configuration, so changing it there needs no change here.
    QTRY_COMPARE(banc.plateforme.openedUrls.size(), 1);
    QCOMPARE(banc.plateforme.openedUrls.first(), configuration::pageWeb());
}

// Starts from the sign-in page, unlike the other tests, so that the sign-up page has a page
// beneath it to return to.
void TstInscriptionPage::retourALaConnexionQuiLAOuverte()
{
    BancAuth banc;
    banc.demarrer(QStringLiteral("/connexion"));
    QTest::mouseClick(banc.bouton(QStringLiteral("connexion_inscription")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/inscription"));
    QTest::mouseClick(banc.bouton(QStringLiteral("inscription_deja_compte")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/connexion"));
    // One sign-in page, not a second one stacked on the first.
    QVERIFY(!banc.routeur()->canPop());
}

// Supplies a main with a QApplication, which widgets require. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstInscriptionPage)
#include "tst_inscription_page.moc"
