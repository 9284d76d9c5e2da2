// The sign-up, password-reset and account-deletion screens against the stand-in back end: a new
// institute from the sign-up page to the signed-in session, a colleague joining it with its code,
// a password-reset request, and the deletion of the institute by its last administrator.

#include "support/banc_application.h"
#include "support/standin_test.h"

#include "core/bouton_compte.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"

#include "toolkit/async/launch.h"

namespace {

const QString motDePasse = QStringLiteral("essai1234");
// The first test creates this account and the last one signs in with it and deletes it, so both
// must use the same address and password.
const QString emailAdmin = QStringLiteral("alice.martin@essais.test");

// A page shown by a click or an answer is built in the event loop: the field or button is waited
// for, and the step says whether it held.
[[nodiscard]] bool saisir(BancAuth &banc, const char *cle, const QString &texte)
{
    // qWaitFor keeps the event loop running while it polls, which is what lets the page get built;
    // after 10 s without the field the step returns false and the caller's QVERIFY stops the test.
    if (!QTest::qWaitFor([&] { return banc.champ(QLatin1String(cle)) != nullptr; }, 10000)) {
        qWarning("no field %s", cle);
        return false;
    }
    banc.saisir(QLatin1String(cle), texte);
    return true;
}

// Waits for the button to be enabled, not just present: a click on a disabled button does nothing,
// and the test would only fail later, far from the cause.
[[nodiscard]] bool cliquer(BancAuth &banc, const char *cle)
{
    if (!QTest::qWaitFor([&] { return banc.actif(QLatin1String(cle)); }, 10000)) {
        qWarning("no enabled button %s", cle);
        return false;
    }
    QTest::mouseClick(banc.trouver<QAbstractButton>(QLatin1String(cle)), Qt::LeftButton);
    return true;
}

} // namespace

class TstE2eInscription : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    QUrl m_urlApi;
    // Filled by creerUnInstitutEtEntrer() and read by rejoindreAvecLeCode(), which fails at its
    // first check when run alone.
    QString m_code;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void creerUnInstitutEtEntrer();
    void rejoindreAvecLeCode();
    void motDePasseOublie();
    void supprimerLInstitutEnDernierAdministrateur();
};

void TstE2eInscription::initTestCase()
{
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    // Read only after demarrer() has succeeded; each test then builds its own bench on this
    // address.
    m_urlApi = m_standin.urlApi();
}

void TstE2eInscription::cleanupTestCase()
{
    m_standin.arreter();
}

void TstE2eInscription::creerUnInstitutEtEntrer()
{
    BancAuth banc(m_urlApi);
    banc.demarrer(QStringLiteral("/inscription"));
    QTRY_VERIFY(banc.sessionChargee());
    QVERIFY(!banc.utilisateur());

    QVERIFY(cliquer(banc, "inscription_choix_creer"));
    QVERIFY(saisir(banc, "inscription_nom_institut", QStringLiteral("Institut des Essais")));
    QVERIFY(saisir(banc, "inscription_prenom", QStringLiteral("Alice")));
    QVERIFY(saisir(banc, "inscription_nom", QStringLiteral("Martin")));
    QVERIFY(saisir(banc, "inscription_email", emailAdmin));
    QVERIFY(saisir(banc, "inscription_mot_de_passe", motDePasse));
    QVERIFY(saisir(banc, "inscription_confirmation", motDePasse));
    QVERIFY(cliquer(banc, "inscription_valider"));
    QTRY_VERIFY_WITH_TIMEOUT(banc.bouton(QStringLiteral("inscription_acceder")), 10000);
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_sous_titre")),
        QStringLiteral("Bienvenue, Alice : Institut des Essais est prêt."));
    m_code = banc.texte(QStringLiteral("inscription_code_cree"));
    QVERIFY(!m_code.isEmpty());
    // Creating the institute does not sign Alice in: there is no user and nothing in the secure
    // store until she presses the access button, after which jeton_api must be there.
    QVERIFY(!banc.utilisateur());
    QVERIFY(banc.plateforme.secureStore.isEmpty());

    QVERIFY(cliquer(banc, "inscription_acceder"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/"));
    QVERIFY(banc.trouver(QStringLiteral("cadre_navigation")));
    QCOMPARE(banc.utilisateur()->email, emailAdmin);
    QCOMPARE(banc.utilisateur()->role, Role::admin);
    QVERIFY(!banc.plateforme.secureStore.value(QStringLiteral("jeton_api")).isEmpty());
}

void TstE2eInscription::rejoindreAvecLeCode()
{
    QVERIFY(!m_code.isEmpty());
    BancAuth banc(m_urlApi);
    banc.demarrer(QStringLiteral("/inscription"));
    // Bruno joins with `code`: the form filled in and sent.
    const auto rejoindre = [&](const QString &code) {
        // The && chain stops at the first step that fails, so the warning printed by the helper
        // names the field or button that was missing. It starts from the choice between creating
        // and joining, so that page must be showing before each call.
        return cliquer(banc, "inscription_choix_rejoindre") && saisir(banc, "inscription_code_institut", code)
            && saisir(banc, "inscription_prenom", QStringLiteral("Bruno"))
            && saisir(banc, "inscription_nom", QStringLiteral("Petit"))
            && saisir(banc, "inscription_email", QStringLiteral("bruno.petit@essais.test"))
            && saisir(banc, "inscription_mot_de_passe", motDePasse)
            && saisir(banc, "inscription_confirmation", motDePasse) && cliquer(banc, "inscription_valider");
    };
    // The code is typed in lower case here, and has to be accepted as the code that was displayed.
    QVERIFY(rejoindre(m_code.toLower()));
    QTRY_COMPARE_WITH_TIMEOUT(
        banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Compte créé"), 10000);
    auto *attente = banc.trouver<BandeauMessage>(QStringLiteral("inscription_confirmation_message"));
    QVERIFY(attente && attente->message().contains(QStringLiteral("Institut des Essais")));
    // Joining ends on a confirmation, not in a session: Bruno is still signed out and no token is
    // stored.
    QVERIFY(!banc.utilisateur());
    QVERIFY(banc.plateforme.secureStore.isEmpty());

    // The same address a second time is refused under its field.
    QVERIFY(cliquer(banc, "inscription_retour_connexion"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/connexion"));
    banc.routeur()->go(QStringLiteral("/inscription"));
    // Waits for the choice page to be back, since the form has to be filled in from its beginning
    // a second time.
    QTRY_VERIFY(banc.trouver(QStringLiteral("inscription_choix_rejoindre")));
    QVERIFY(rejoindre(m_code));
    QTRY_COMPARE_WITH_TIMEOUT(banc.erreurSous(QStringLiteral("inscription_email")),
        QStringLiteral("Cette adresse email est déjà utilisée."), 10000);
    // The banner is looked up once, without polling: it must already be showing when the error
    // under the field is.
    auto *bandeau = banc.trouver<BandeauMessage>(QStringLiteral("inscription_erreur"));
    QVERIFY(bandeau);
    QCOMPARE(bandeau->message(), QStringLiteral("Certains champs sont à corriger."));
}

void TstE2eInscription::motDePasseOublie()
{
    BancAuth banc(m_urlApi);
    banc.demarrer(QStringLiteral("/mot-de-passe-oublie"));
    // The address is typed with a space on each side and must still lead to the confirmation; it
    // is Bruno's, created by the previous test.
    QVERIFY(saisir(banc, "oubli_email", QStringLiteral(" bruno.petit@essais.test ")));
    QVERIFY(cliquer(banc, "oubli_valider"));
    QTRY_VERIFY_WITH_TIMEOUT(banc.trouver(QStringLiteral("oubli_confirmation")), 10000);
    auto *confirmation = banc.trouver<BandeauMessage>(QStringLiteral("oubli_confirmation"));
    QVERIFY(confirmation->message().contains(QStringLiteral("bruno.petit@essais.test")));
    // The button stays on the page after the request, and its new label offers to send the link
    // again.
    QCOMPARE(banc.bouton(QStringLiteral("oubli_valider"))->text(), QStringLiteral("Renvoyer le lien"));
}

void TstE2eInscription::supprimerLInstitutEnDernierAdministrateur()
{
    BancAuth banc(m_urlApi);
    banc.demarrer(QStringLiteral("/"));
    QTRY_VERIFY(banc.sessionChargee());
    auto session = banc.conteneur->notifier(sessionProvider);
    // Signs in through the session controller, without the sign-in form. The launched task is not
    // awaited here; the check on utilisateur() that follows is what waits for its result.
    toolkit::launch([session]() -> QCoro::Task<> {
        const QString email = emailAdmin;
        co_await session->connexion(email, motDePasse);
    });
    QTRY_VERIFY_WITH_TIMEOUT(banc.utilisateur().has_value(), 10000);
    QTRY_COMPARE(banc.location(), QStringLiteral("/"));

    // From the account menu of the frame.
    auto *compte = banc.trouver<BoutonCompte>(QStringLiteral("bouton_compte"));
    QVERIFY(compte);
    compte->ouvrirMenu();
    QTRY_VERIFY(compte->menu());
    auto *supprimer = compte->menu()->findChild<QAction *>(QStringLiteral("compte_supprimer"));
    QVERIFY(supprimer);
    QCOMPARE(supprimer->text(), QStringLiteral("Supprimer mon compte"));
    // Triggers the action itself, so no mouse click has to land on the open menu.
    supprimer->trigger();
    QTRY_VERIFY(banc.bouton(QStringLiteral("suppression_confirmer")));
    // A wrong password is a refusal under the fields, and the session goes on.
    QVERIFY(saisir(banc, "suppression_mot_de_passe", QStringLiteral("pas-le-bon-1")));
    QVERIFY(cliquer(banc, "suppression_confirmer"));
    QTRY_COMPARE_WITH_TIMEOUT(banc.texte(QStringLiteral("suppression_erreur")),
        QStringLiteral("Le mot de passe est incorrect."), 10000);
    // Still signed in after the refusal, so the same panel can take the right password next.
    QVERIFY(banc.utilisateur());

    QVERIFY(saisir(banc, "suppression_mot_de_passe", motDePasse));
    QVERIFY(cliquer(banc, "suppression_confirmer"));
    // The same button confirms two stages. The right password does not delete anything yet: it
    // brings up the field for the institute's name, and only the second press, with that name
    // typed, ends the session.
    QTRY_VERIFY_WITH_TIMEOUT(banc.trouver(QStringLiteral("suppression_nom_institut")), 10000);
    QVERIFY(saisir(banc, "suppression_nom_institut", QStringLiteral("Institut des Essais")));
    QVERIFY(cliquer(banc, "suppression_confirmer"));
    QTRY_COMPARE_WITH_TIMEOUT(banc.location(), QStringLiteral("/connexion"), 10000);
    QVERIFY(!banc.utilisateur());
    // Polled separately from the location, because the token may leave the secure store after the
    // sign-in page is already showing.
    QTRY_VERIFY_WITH_TIMEOUT(!banc.plateforme.secureStore.contains(QStringLiteral("jeton_api")), 5000);
    QTRY_VERIFY(!banc.bouton(QStringLiteral("suppression_confirmer")));
    // The frame that opened the panel is gone; the window says what happened.
    const auto annonce = [&] {
        auto *courante = HoteAnnonces::pour(banc.vue.get())->courante();
        // No announcement gives an empty text, so the QTRY_COMPARE below keeps polling until one
        // appears.
        return courante ? courante->message() : QString();
    };
    QTRY_COMPARE(annonce(), QStringLiteral("Votre compte a été supprimé."));
}

QTEST_MAIN(TstE2eInscription)
#include "tst_e2e_inscription.moc"
