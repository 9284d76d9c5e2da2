// The pages before a session exists, in the real root application over a real HTTP server on
// 127.0.0.1: the e-mail check, the sign-in form (its checks, what it sends, its busy state and
// its banner), the loading page and its retry, and the authentication frame by width. Captures of
// the pages go to <build>/captures for a look.

#include "support/banc_application.h"

#include "core/api/api_exception.h"
#include "core/preferences.h"
#include "core/widgets/bandeau_message.h"
#include "features/auth/domain/valider_email.h"
#include "features/auth/presentation/cadre_auth.h"
#include "features/auth/presentation/connexion_page.h"
#include "support/attente.h"
#include "support/champ_en_erreur.h"
#include "support/json_test.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;

// addColumn and QFETCH identify a column's type through Qt's meta-type system; this declares the
// optional type used by the e-mail rows to it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString kConnexion = QStringLiteral("/api/v1/auth/connexion");
// A complete answer to a sign-in: its token must end up in the secure store, and its user is what
// lets the router leave the page.
const QByteArray kReussite
    = "{\"token\": \"jeton-1\", \"utilisateur\": {\"id\": 3, \"nom\": \"Moreau\", \"prenom\": \"Inès\", "
      "\"email\": \"praticien@belvane.test\", \"telephone\": null, \"role\": \"praticien\", "
      "\"role_libelle\": \"Praticienne\", \"is_active\": true, "
      "\"institut\": {\"id\": 1, \"nom\": \"Institut Les Tilleuls\", \"code\": \"TILL35\"}}}";

// Logs the missing key before returning null, so that a renamed widget shows up by name in the
// test output.
template <class T> T *trouver(QWidget *racine, const QString &cle)
{
    T *w = racine->findChild<T *>(cle);
    if (!w)
        qWarning("no %s", qPrintable(cle));
    return w;
}

// A missing label and a hidden one both read as empty, so an expected "" means that the user sees
// no text there.
QString texteVisible(QWidget *racine, const QString &cle)
{
    auto *libelle = racine->findChild<QLabel *>(cle);
    return libelle && libelle->isVisible() ? libelle->text() : QString();
}

void capturer(QWidget *fenetre, const QString &nom)
{
    // The folder is a sibling of the one that holds the test program; mkpath also succeeds when it
    // already exists.
    const QString dossier = QCoreApplication::applicationDirPath() + QStringLiteral("/../captures");
    QDir().mkpath(dossier);
    // Lets the event loop run for a moment so that pending layouts and repaints are done before
    // the window is grabbed.
    QTest::qWait(50);
    fenetre->grab().save(dossier + u'/' + nom + QStringLiteral(".png"));
}

// The root application signed out, on the sign-in page.
struct PageConnexion {
    // Declared before the window, so it is destroyed after it: the page never outlives the router
    // and the container it works with.
    banc::Banc banc;
    std::unique_ptr<QWidget> fenetre;
    // Guarded pointer: it turns null by itself if the router destroys the page, for instance after
    // a successful sign-in.
    QPointer<ConnexionPage> page;

    explicit PageConnexion(int largeur = 1280)
    {
        fenetre = banc.fenetre(largeur);
        // The page appears only once events have run. The loop waits at most 200 times 5 ms, about
        // one second, and leaves the pointer null after that; hence the check of p.page at the
        // start of the tests.
        for (int i = 0; i < 200 && !page; ++i) {
            QTest::qWait(5);
            page = fenetre->findChild<ConnexionPage *>();
        }
    }
    QLineEdit *email() { return trouver<QLineEdit>(page, QStringLiteral("connexion_email")); }
    QLineEdit *motDePasse() { return trouver<QLineEdit>(page, QStringLiteral("connexion_mot_de_passe")); }
    QPushButton *valider() { return trouver<QPushButton>(page, QStringLiteral("connexion_valider")); }
    void remplir(const QString &e, const QString &m)
    {
        // setText replaces the whole content, so a second call in the same test starts from clean
        // fields.
        email()->setText(e);
        motDePasse()->setText(m);
    }
    QString bandeau()
    {
        auto *b = page->findChild<BandeauMessage *>(QStringLiteral("connexion_erreur"));
        // A banner that exists but is hidden counts as no banner, which lets a test see it
        // disappear when a new attempt starts.
        return b && b->isVisible() ? b->message() : QString();
    }
};

} // namespace

// Qt Test calls the private slots one by one; a slot whose name ends in _data fills the table for
// the slot of the same name and is not a test itself. State does not leak between them, as each
// builds its own bench.
class TstPagesAuth : public QObject {
    Q_OBJECT
private slots:
    void validerEmail_data();
    void validerEmail();
    void champsVerifiesAvantLEnvoi_data();
    void champsVerifiesAvantLEnvoi();
    void envoieLEmailRogneEtLeMotDePasseTelQuel();
    void refusAfficheDansLeBandeau_data();
    void refusAfficheDansLeBandeau();
    void bandeauGardeJusquAUnEssaiValide();
    void occupePendantLEnvoi();
    void afficherLeMotDePasse();
    void liensVersLesAutresPages();
    void clavierDePageEnPage_data();
    void clavierDePageEnPage();
    void boutonDuMotDePasseAuClavier();
    void cadreSelonLaLargeur_data();
    void cadreSelonLaLargeur();
    void accrocheEntiere_data();
    void accrocheEntiere();
    void chargementEtSonErreur();
    void captures();
};

void TstPagesAuth::validerEmail_data()
{
    QTest::addColumn<std::optional<QString>>("valeur");
    QTest::addColumn<std::optional<QString>>("message");
    const auto obligatoire = std::optional(QStringLiteral("L'email est obligatoire."));
    const auto invalide = std::optional(QStringLiteral("Cette adresse email n'est pas valide."));
    const auto ok = std::optional<QString>();
    // No value at all and an empty string are two different inputs of the optional, and both must
    // give the "required" message.
    QTest::newRow("absente") << std::optional<QString>() << obligatoire;
    QTest::newRow("vide") << std::optional<QString>(QString()) << obligatoire;
    QTest::newRow("espaces") << std::optional(QStringLiteral("   ")) << obligatoire;
    QTest::newRow("entourée d'espaces") << std::optional(QStringLiteral("  lea@institut.fr ")) << ok;
    QTest::newRow("sans arobase") << std::optional(QStringLiteral("lea.institut.fr")) << invalide;
    QTest::newRow("rien avant l'arobase") << std::optional(QStringLiteral("@institut.fr")) << invalide;
    QTest::newRow("domaine sans point") << std::optional(QStringLiteral("lea@institut")) << invalide;
    QTest::newRow("point au début du domaine") << std::optional(QStringLiteral("lea@.fr")) << invalide;
    // Here the only dot of the domain is its last character, so no dot has text on both sides.
    QTest::newRow("point à la fin du domaine") << std::optional(QStringLiteral("lea@institut.")) << invalide;
    QTest::newRow("espace dedans") << std::optional(QStringLiteral("lé a@institut.fr")) << invalide;
    QTest::newRow("deux arobases") << std::optional(QStringLiteral("lea@x@institut.fr")) << invalide;
    QTest::newRow("points des deux côtés") << std::optional(QStringLiteral("l.e.a@mail.institut.fr")) << ok;
    // Accepted although it ends with a dot, because "institut.fr." also has an inner one. The rule
    // asks for one dot inside the domain and does not forbid another at its end.
    QTest::newRow("point final après un point intérieur")
        << std::optional(QStringLiteral("lea@institut.fr.")) << ok;
}

void TstPagesAuth::validerEmail()
{
    QFETCH(std::optional<QString>, valeur);
    QFETCH(std::optional<QString>, message);
    // The leading "::" is required: inside the class, the plain name would find this slot and not
    // the function under test.
    QCOMPARE(::validerEmail(valeur), message);
}

void TstPagesAuth::champsVerifiesAvantLEnvoi_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("motDePasse");
    QTest::addColumn<QString>("erreurEmail");
    QTest::addColumn<QString>("erreurMotDePasse");
    // The first field in error takes the keyboard, described by its message.
    QTest::addColumn<QString>("clavier");
    // Both fields are checked in one go, so both messages appear together. The last column is
    // written as the focused control's name, a bar, then its description: the focus goes to the
    // e-mail, the first of the two.
    QTest::newRow("tout vide") << ""
                               << ""
                               << "L'email est obligatoire."
                               << "Le mot de passe est obligatoire."
                               << "connexion_email | L'email est obligatoire.";
    // An empty expected error means that the field's label is missing or hidden; the focus skips
    // the valid e-mail and lands on the password.
    QTest::newRow("mot de passe vide") << "lea@institut.fr"
                                       << ""
                                       << ""
                                       << "Le mot de passe est obligatoire."
                                       << "connexion_mot_de_passe | Le mot de passe est obligatoire.";
    QTest::newRow("email invalide") << "lea@institut"
                                    << "secret"
                                    << "Cette adresse email n'est pas valide."
                                    << ""
                                    << "connexion_email | Cette adresse email n'est pas valide.";
}

void TstPagesAuth::champsVerifiesAvantLEnvoi()
{
    QFETCH(QString, email);
    QFETCH(QString, motDePasse);
    QFETCH(QString, erreurEmail);
    QFETCH(QString, erreurMotDePasse);
    QFETCH(QString, clavier);

    PageConnexion p;
    QVERIFY(p.page);
    p.remplir(email, motDePasse);
    QTest::mouseClick(p.valider(), Qt::LeftButton);
    QCOMPARE(texteVisible(p.page, QStringLiteral("connexion_email_erreur")), erreurEmail);
    QCOMPARE(texteVisible(p.page, QStringLiteral("connexion_mot_de_passe_erreur")), erreurMotDePasse);
    // The field's own "erreur" property must agree with the message under it, in both directions.
    QCOMPARE(p.email()->property("erreur").toBool(), !erreurEmail.isEmpty());
    QCOMPARE(clavierEtDescription(p.page), clavier);
    // A request would need the event loop to reach the server, so some time passes before its list
    // is declared empty. Without the wait the check could pass too early.
    QTest::qWait(20);
    QVERIFY(p.banc.serveur.requetes().isEmpty());
    QVERIFY(!p.page->occupe());
}

void TstPagesAuth::envoieLEmailRogneEtLeMotDePasseTelQuel()
{
    PageConnexion p;
    QVERIFY(p.page);
    p.banc.serveur.repondre("POST", kConnexion, 200, kReussite);
    // The two fields are treated differently: the e-mail loses its blanks, while a password of two
    // spaces is neither refused as empty nor trimmed.
    p.remplir(QStringLiteral("  praticien@belvane.test "), QStringLiteral("  "));
    // The keyboard's done action of the password field signs in.
    p.motDePasse()->setFocus();
    QTest::keyClick(p.motDePasse(), Qt::Key_Return);
    // Waits for the request to arrive, since the body compared next exists only on the server's
    // side.
    QVERIFY(p.banc.serveur.attendreRequetes(1));
    QCOMPARE_JSON(p.banc.serveur.derniere().json,
        R"({"email": "praticien@belvane.test", "password": "  ", "appareil": "macOS"})");
    // Nothing more to do here: the router leaves the page once the session holds the user.
    QTRY_COMPARE(p.banc.routeur()->location(), QStringLiteral("/"));
    // The token is the one from the scripted answer, which shows that the session was stored as
    // well as opened in memory.
    QCOMPARE(p.banc.plateforme.secureStore.value(QStringLiteral("jeton_api")), QStringLiteral("jeton-1"));
}

void TstPagesAuth::refusAfficheDansLeBandeau_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("message");
    // The general message is present too, but the one attached to the e-mail field is more precise
    // and is the one expected.
    QTest::newRow("message du champ email") << 422
                                            << QByteArray("{\"message\": \"Données invalides.\", \"errors\": "
                                                          "{\"email\": [\"Identifiants incorrects.\"]}}")
                                            << "Identifiants incorrects.";
    // There is no "errors" object in this body, so the general message is shown as the server
    // wrote it.
    QTest::newRow("message général")
        << 403
        << QByteArray("{\"message\": \"Compte en attente d'activation.\", \"error\": \"compte_inactif\"}")
        << "Compte en attente d'activation.";
    // For a 429 the server's text is replaced by the page's own, which tells the user how long to
    // wait.
    QTest::newRow("trop de tentatives") << 429 << QByteArray("{\"message\": \"Too many\"}")
                                        << "Trop de tentatives. Patientez une minute avant de réessayer.";
    QTest::newRow("sans réponse") << 0 << QByteArray()
                                  << "Impossible de joindre le serveur. Vérifiez votre connexion internet.";
    // A 200 that cannot be read (a captive portal's page, a wrong type) is never silent.
    QTest::newRow("page HTML") << 200 << QByteArray("<html><body>Connectez-vous au Wi-Fi</body></html>")
                               << "Une erreur est survenue.";
    // Valid JSON, yet the token is a number and the user a list. Reading it fails after a 200, and
    // the page must report that like any other failure.
    QTest::newRow("mauvais type") << 200 << QByteArray("{\"token\": 12, \"utilisateur\": []}")
                                  << "Une erreur est survenue.";
}

void TstPagesAuth::refusAfficheDansLeBandeau()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, message);

    PageConnexion p;
    QVERIFY(p.page);
    // Zero stands for a connection closed without an answer. The server keeps running, unlike a
    // server that is not there at all.
    if (statut == 0)
        p.banc.serveur.repondre("POST", kConnexion, {.fermer = true});
    else
        p.banc.serveur.repondre("POST", kConnexion, statut, corps);
    p.remplir(QStringLiteral("lea@institut.fr"), QStringLiteral("secret"));
    QTest::mouseClick(p.valider(), Qt::LeftButton);
    QTRY_COMPARE(p.bandeau(), message);
    // A refusal leaves the form ready for another try, on the same page, with nothing written to
    // the secure store, even when the status was 200.
    QVERIFY(!p.page->occupe());
    QVERIFY(p.valider()->isEnabled());
    QCOMPARE(p.banc.routeur()->location(), QStringLiteral("/connexion"));
    QVERIFY(p.banc.plateforme.secureStore.isEmpty());
}

void TstPagesAuth::bandeauGardeJusquAUnEssaiValide()
{
    PageConnexion p;
    QVERIFY(p.page);
    // This first refusal is only there to put a banner on the page; the two attempts that follow
    // show what keeps it and what removes it.
    p.banc.serveur.repondre("POST", kConnexion, 401, "{\"message\": \"Identifiants incorrects.\"}");
    p.remplir(QStringLiteral("lea@institut.fr"), QStringLiteral("faux"));
    QTest::mouseClick(p.valider(), Qt::LeftButton);
    QTRY_COMPARE(p.bandeau(), QStringLiteral("Identifiants incorrects."));

    // An attempt stopped by the checks keeps the banner.
    p.motDePasse()->clear();
    QTest::mouseClick(p.valider(), Qt::LeftButton);
    QCOMPARE(p.bandeau(), QStringLiteral("Identifiants incorrects."));
    // Still one request: the attempt with an empty password was stopped before the network.
    QCOMPARE(p.banc.serveur.requetes().size(), 1);

    // One that passes them clears it while it runs.
    p.banc.serveur.reinitialiser();
    // The 100 ms delay leaves time to see the banner empty before the second refusal fills it.
    // With an immediate answer that state could be missed.
    p.banc.serveur.repondre(
        "POST", kConnexion, {.statut = 401, .corps = "{\"message\": \"Toujours non.\"}", .delai = 100ms});
    p.motDePasse()->setText(QStringLiteral("encore"));
    QTest::mouseClick(p.valider(), Qt::LeftButton);
    QCOMPARE(p.bandeau(), QString());
    QTRY_COMPARE(p.bandeau(), QStringLiteral("Toujours non."));
}

void TstPagesAuth::occupePendantLEnvoi()
{
    PageConnexion p;
    QVERIFY(p.page);
    // The delay keeps the attempt running while the checks below read the busy state.
    p.banc.serveur.repondre(
        "POST", kConnexion, {.statut = 401, .corps = "{\"message\": \"Non.\"}", .delai = 150ms});
    p.remplir(QStringLiteral("lea@institut.fr"), QStringLiteral("secret"));
    QTest::mouseClick(p.valider(), Qt::LeftButton);
    QVERIFY(p.page->occupe());
    // The links are disabled together with the submit button, so the user cannot leave the page in
    // the middle of an attempt. The key is given to QVERIFY2 to name the button that fails.
    for (const char *cle : {"connexion_valider", "connexion_mot_de_passe_oublie", "connexion_inscription"})
        QVERIFY2(!trouver<QPushButton>(p.page, QLatin1String(cle))->isEnabled(), cle);
    QVERIFY(p.valider()->property("occupe").toBool());
    // The fields stay editable during the send, so the Enter key can still reach the form; the
    // check that follows depends on it.
    QVERIFY(p.email()->isEnabled() && !p.email()->isReadOnly());
    // One attempt at a time.
    p.motDePasse()->setFocus();
    QTest::keyClick(p.motDePasse(), Qt::Key_Return);
    QTRY_VERIFY(!p.page->occupe());
    // The Enter pressed while busy was dropped, not queued: one request in total, even after the
    // first attempt has ended.
    QCOMPARE(p.banc.serveur.requetes().size(), 1);
    QVERIFY(!p.valider()->property("occupe").toBool());
}

void TstPagesAuth::afficherLeMotDePasse()
{
    PageConnexion p;
    QVERIFY(p.page);
    // The switch is a QAction inside the password field and not a button of the page, hence the
    // other type in the search.
    auto *bascule = trouver<QAction>(p.page, QStringLiteral("connexion_afficher_mot_de_passe"));
    QVERIFY(bascule);
    QCOMPARE(p.motDePasse()->echoMode(), QLineEdit::Password);
    // The tooltip names what the next press will do, not the present state, so it changes with
    // each trigger.
    QVERIFY(bascule->toolTip().contains(QStringLiteral("Afficher le mot de passe")));
    bascule->trigger();
    QCOMPARE(p.motDePasse()->echoMode(), QLineEdit::Normal);
    QVERIFY(bascule->toolTip().contains(QStringLiteral("Masquer le mot de passe")));
    bascule->trigger();
    QCOMPARE(p.motDePasse()->echoMode(), QLineEdit::Password);
}

void TstPagesAuth::liensVersLesAutresPages()
{
    PageConnexion p;
    QVERIFY(p.page);
    // A wide window starts in the e-mail field.
    QCOMPARE(QApplication::focusWidget(), p.email());
    QTest::mouseClick(
        trouver<QPushButton>(p.page, QStringLiteral("connexion_mot_de_passe_oublie")), Qt::LeftButton);
    QCOMPARE(p.banc.routeur()->location(), QStringLiteral("/mot-de-passe-oublie"));
    // The forgotten-password page is pushed over the sign-in page, which stays underneath.
    QVERIFY(p.banc.routeur()->canPop());
    p.banc.routeur()->pop();
    QCOMPARE(p.banc.routeur()->location(), QStringLiteral("/connexion"));
    // p.page is used again after the pop, which relies on the sign-in page having been kept alive
    // and not rebuilt.
    QTest::mouseClick(trouver<QPushButton>(p.page, QStringLiteral("connexion_inscription")), Qt::LeftButton);
    QCOMPARE(p.banc.routeur()->location(), QStringLiteral("/inscription"));
}

// Pressed with the keyboard, each link leads to a page that has the keyboard on a named control:
// the first field where a keyboard is at hand and the field takes it by itself, else the page,
// named after its heading; never nothing, never the form's whole column.
void TstPagesAuth::clavierDePageEnPage_data()
{
    QTest::addColumn<int>("largeur");
    // Object names of the buttons to press, in order; each may belong to the page that the
    // previous one opened.
    QTest::addColumn<QStringList>("touches");
    // The key of the control that has the keyboard, or the page's name.
    QTest::addColumn<QString>("attendu");
    const QString oublie = QStringLiteral("connexion_mot_de_passe_oublie");
    const QString inscription = QStringLiteral("connexion_inscription");
    const QString creer = QStringLiteral("inscription_choix_creer");
    // No field takes the focus on this page even when the window is wide, so the page itself has
    // it and is read by its heading.
    QTest::newRow("mot de passe oublié") << 1280 << QStringList{oublie} << "Mot de passe oublié";
    // The same path is run at two widths. At 1280 the e-mail field takes the focus on return; at
    // 600 it does not, and the page named "Connexion" has it instead.
    QTest::newRow("retour à la connexion")
        << 1280 << QStringList{oublie, QStringLiteral("oubli_retour")} << "connexion_email";
    QTest::newRow("retour à la connexion, étroit")
        << 600 << QStringList{oublie, QStringLiteral("oubli_retour")} << "Connexion";
    QTest::newRow("créer un compte") << 1280 << QStringList{inscription} << "Créer un compte";
    QTest::newRow("déjà un compte")
        << 1280 << QStringList{inscription, QStringLiteral("inscription_deja_compte")} << "connexion_email";
    QTest::newRow("créer mon institut") << 1280 << QStringList{inscription, creer} << "inscription_nom_institut";
    QTest::newRow("créer mon institut, étroit") << 600 << QStringList{inscription, creer} << "Créer mon institut";
    // Going back to the choice puts the focus on the button that was pressed before, not at the
    // top of the page.
    QTest::newRow("changer de choix")
        << 1280 << QStringList{inscription, creer, QStringLiteral("inscription_changer_choix")} << creer;
}

void TstPagesAuth::clavierDePageEnPage()
{
    QFETCH(int, largeur);
    QFETCH(QStringList, touches);
    QFETCH(QString, attendu);
    PageConnexion p(largeur);
    QVERIFY(p.page);
    for (const QString &cle : std::as_const(touches)) {
        QAbstractButton *bouton = nullptr;
        // The next page may take a while to appear, so the button is polled for up to 5 seconds.
        // Hidden buttons with the same key are skipped, as a page that is covered may still own
        // one.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         for (QAbstractButton *b : p.fenetre->findChildren<QAbstractButton *>(cle))
                             if (b->isVisible())
                                 bouton = b;
                         return bouton != nullptr;
                     },
                     5000),
            qPrintable(cle));
        // The button receives the focus as if reached with Tab, then Space presses it: no mouse
        // event is involved on the way.
        bouton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bouton, Qt::Key_Space);
    }
    // Reads the focused widget afresh at each call, as its object name and its accessible name.
    // When nothing has the focus both are empty, which the final check refuses.
    const auto lu = [] {
        QWidget *focus = QApplication::focusWidget();
        QAccessibleInterface *i = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
        return std::pair(focus ? focus->objectName() : QString(), i ? i->text(QAccessible::Name) : QString());
    };
    // A control is recognised by its object name, a page by its accessible name. In the second
    // case the widget must also have an object name, so an anonymous container that happens to
    // carry the same label is not accepted.
    QTRY_VERIFY2(lu().first == attendu || (lu().second == attendu && !lu().first.isEmpty()),
        qPrintable(lu().first + u' ' + lu().second));
    QVERIFY(!lu().second.isEmpty());
}

// Tab stops on the button that shows the password, right after the field; Space presses it.
void TstPagesAuth::boutonDuMotDePasseAuClavier()
{
    PageConnexion p;
    QVERIFY(p.page);
    p.motDePasse()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.motDePasse(), Qt::Key_Tab);
    QWidget *bouton = QApplication::focusWidget();
    // The button found by Tab must be a child of the password field, which proves that the stop
    // lies inside the field and not on the next control.
    QVERIFY(bouton && bouton->parentWidget() == p.motDePasse());
    QCOMPARE(QAccessible::queryAccessibleInterface(bouton)->text(QAccessible::Name),
        QStringLiteral("Afficher le mot de passe"));
    QTest::keyClick(bouton, Qt::Key_Space);
    QCOMPARE(p.motDePasse()->echoMode(), QLineEdit::Normal);
    // Pressing the button must not send the focus back to the field, or the user could not hide
    // the password again with a second press.
    QCOMPARE(QApplication::focusWidget(), bouton);
    QTest::keyClick(bouton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("connexion_mot_de_passe_oublie"));
}

void TstPagesAuth::cadreSelonLaLargeur_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("panneau");
    // The two rows sit on either side of the limit: the brand panel appears from 900 pixels on and
    // is absent at 899.
    QTest::newRow("899") << 899 << false;
    QTest::newRow("900") << 900 << true;
}

void TstPagesAuth::cadreSelonLaLargeur()
{
    QFETCH(int, largeur);
    QFETCH(bool, panneau);
    PageConnexion p(largeur);
    QVERIFY(p.page);
    auto *cadre = p.page->findChild<CadreAuth *>();
    QVERIFY(cadre);
    QCOMPARE(cadre->panneauVisible(), panneau);
    QCOMPARE(p.page->findChild<QWidget *>(QStringLiteral("cadre_auth_marque"))->isVisible(), panneau);
    // The small monogram stands above the form only without the panel.
    int petits = 0;
    // Several widgets can share this object name, so only the visible ones exactly 64 pixels wide
    // are counted; each match adds one to the total.
    for (QWidget *m : p.page->findChildren<QWidget *>(QStringLiteral("monogramme")))
        petits += m->isVisible() && m->width() == 64;
    QCOMPARE(petits, panneau ? 0 : 1);
    QCOMPARE(texteVisible(p.page, QStringLiteral("cadre_auth_titre")), QStringLiteral("Connexion"));
}

void TstPagesAuth::accrocheEntiere_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    // Four widths by two heights give eight rows, named like "900x640". The smallest width is the
    // first one at which the panel exists.
    for (const int largeur : {900, 1000, 1280, 1920})
        for (const int hauteur : {640, 900})
            QTest::addRow("%dx%d", largeur, hauteur) << largeur << hauteur;
}

void TstPagesAuth::accrocheEntiere()
{
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    // Laid out at 1280 first, then at the width of the row, as when the user resizes the window.
    PageConnexion p;
    QVERIFY(p.page);
    // The resize has to take effect through the event loop, which is why the checks on the new
    // geometry start with polling.
    p.fenetre->resize(largeur, hauteur);
    auto *accroche = trouver<QLabel>(p.page, QStringLiteral("cadre_auth_accroche"));
    QVERIFY(accroche);
    QTRY_VERIFY(accroche->isVisible());
    QWidget *panneau = p.page->findChild<QWidget *>(QStringLiteral("cadre_auth_marque"));
    // The panel takes five ninths of the window. For 1280 the integer division gives 711, for 900
    // exactly 500; one pixel of difference is allowed for rounding.
    QTRY_VERIFY(std::abs(panneau->width() - largeur * 5 / 9) <= 1);

    // As high as its width needs once wrapped, every word inside its box, the box inside the panel.
    const int besoin = accroche->heightForWidth(accroche->width());
    // A wrapped label needs more height as it gets narrower. The failure message gives the three
    // numbers, so a bad row can be understood without running it again.
    QVERIFY2(accroche->height() >= besoin,
        qPrintable(QStringLiteral("%1 high, %2 needed at %3 wide")
                       .arg(accroche->height())
                       .arg(besoin)
                       .arg(accroche->width())));
    const QRect boite = accroche->contentsRect();
    // The text is measured with the label's own font and wrapped at words. A single word wider
    // than the box would stick out of it, which the height check alone would not notice.
    QVERIFY(boite.contains(
        QFontMetrics(accroche->font()).boundingRect(boite, Qt::TextWordWrap, accroche->text())));
    // The label's position is translated into the panel's coordinates, since the two need not be
    // direct parent and child.
    QVERIFY(panneau->rect().contains(QRect(accroche->mapTo(panneau, QPoint(0, 0)), accroche->size())));
}

void TstPagesAuth::chargementEtSonErreur()
{
    // The session starts in the loading state instead of signed out, which is what keeps the
    // router on the loading page.
    banc::Banc banc(ValeurSession::loading());
    auto fenetre = banc.fenetre(1000);
    QCOMPARE(banc.routeur()->location(), QStringLiteral("/chargement"));
    // Kept for the whole test: the states below change what this page shows, while the location
    // stays /chargement.
    QWidget *page = banc.routeur()->currentPage();
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("chargement_en_cours")));

    // An ApiException carries a text meant for the user, so the page must show it word for word.
    banc.session->definir(ValeurSession::error(std::make_exception_ptr(ApiException(
        QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet.")))));
    QCOMPARE(banc.routeur()->location(), QStringLiteral("/chargement"));
    QTRY_COMPARE(texteVisible(page, QStringLiteral("chargement_message")),
        QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet."));
    capturer(fenetre.get(), QStringLiteral("chargement_erreur"));

    // Its retry reads the session again: the loading view shows while it runs.
    banc.serveur.repondre("GET", QStringLiteral("/api/v1/auth/moi"), {.statut = 500, .delai = 100ms});
    // Put in the store before the click, so the retry has a token to read the session with. The
    // delayed 500 prepared above then keeps the session loading long enough to be observed.
    banc.plateforme.secureStore.insert(QStringLiteral("jeton_api"), QStringLiteral("jeton"));
    QTest::mouseClick(trouver<QPushButton>(page, QStringLiteral("chargement_reessayer")), Qt::LeftButton);
    QVERIFY(banc.valeurSession().isLoading());
    // The view is looked up again at each poll, and tested for null before its visibility, since
    // the page may create it anew.
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("chargement_en_cours")) != nullptr
        && page->findChild<QWidget *>(QStringLiteral("chargement_en_cours"))->isVisible());
    // A failure that is not the server's reads with the generic text.
    QTRY_VERIFY(!banc.valeurSession().isLoading());
    // Set by hand rather than through the server: a plain runtime_error stands for an internal
    // failure, and its text "boom" must not be displayed.
    banc.session->definir(ValeurSession::error(std::make_exception_ptr(std::runtime_error("boom"))));
    QTRY_COMPARE(
        texteVisible(page, QStringLiteral("chargement_message")), QStringLiteral("Une erreur est survenue."));
}

void TstPagesAuth::captures()
{
    // Each combination gets its own bench, so neither the theme nor the typed text carries over to
    // the next picture.
    for (const auto &[largeur, mode] :
        {std::pair(1280, "light"), std::pair(1280, "dark"), std::pair(600, "light")}) {
        PageConnexion p(largeur);
        QVERIFY(p.page);
        // Waits for the theme change to finish before anything is grabbed.
        attendre(
            p.banc.conteneur->notifier(modeThemeProvider)
                ->choisir(QLatin1String(mode) == QLatin1String("dark") ? ModeTheme::dark : ModeTheme::light));
        p.banc.serveur.repondre("POST", kConnexion, 422,
            "{\"message\": \"Données invalides.\", \"errors\": {\"email\": [\"Ces identifiants ne "
            "correspondent à aucun compte.\"]}}");
        // The domain has no dot and the password is empty, so both fields show an error. This
        // attempt sends nothing, which leaves the scripted 422 for the second one.
        p.remplir(QStringLiteral("claire@institut"), QString());
        QTest::mouseClick(p.valider(), Qt::LeftButton);
        capturer(p.fenetre.get(),
            QStringLiteral("connexion_%1_%2_controles").arg(largeur).arg(QLatin1String(mode)));
        p.remplir(QStringLiteral("claire@institut.fr"), QStringLiteral("secret"));
        QTest::mouseClick(p.valider(), Qt::LeftButton);
        // The banner must be there before the picture is taken, as it appears only after the
        // server's answer.
        QTRY_VERIFY(!p.bandeau().isEmpty());
        // Gives names such as connexion_600_light.png; the picture of the field errors has the
        // same name with "_controles" added, so the two do not overwrite each other.
        capturer(p.fenetre.get(), QStringLiteral("connexion_%1_%2").arg(largeur).arg(QLatin1String(mode)));
    }
}

QTEST_MAIN(TstPagesAuth)
#include "tst_pages_auth.moc"
