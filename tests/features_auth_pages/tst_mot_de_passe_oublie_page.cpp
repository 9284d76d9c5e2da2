/*
 * Drives the forgotten-password page through a test bench, from the typed address to the request
 * sent and the banner shown. Each test builds its own BancAuth, scripts the server's answers,
 * starts the bench on a route, then acts on widgets found by their object names. Answers are
 * scripted before the send, because the page's request goes out as soon as the form is submitted.
 * Results that depend on the server or the router are polled with QTRY macros, while checks made
 * before any request are immediate.
 */
#include "support/banc_application.h"

#include "core/widgets/bandeau_message.h"
#include "features/auth/presentation/mot_de_passe_oublie_page.h"

#include "support/json_test.h"

namespace {

const QString chemin = QStringLiteral("/api/v1/auth/mot-de-passe-oublie");

// Gives an empty string when no banner is found as well as when its message is empty, so comparing
// with QString() means "nothing is announced there".
QString bandeau(BancAuth &banc, const char *cle)
{
    auto *b = banc.trouver<BandeauMessage>(QLatin1String(cle));
    return b ? b->message() : QString();
}

void envoyer(BancAuth &banc)
{
    QTest::mouseClick(banc.bouton(QStringLiteral("oubli_valider")), Qt::LeftButton);
}

} // namespace

class TstMotDePasseOubliePage : public QObject {
    Q_OBJECT
private slots:
    void adresseRefuseeSansEnvoi_data();
    void adresseRefuseeSansEnvoi();
    void envoiPuisRenvoiEnEchec();
    void refus_data();
    void refus();
    void retourALaConnexion();
    void retourALaConnexionQuiLAOuverte();
};

void TstMotDePasseOubliePage::adresseRefuseeSansEnvoi_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("message");
    // Three spaces are reported as a missing address, not as an invalid one: the emptiness check
    // ignores blanks.
    QTest::newRow("espaces") << "   "
                             << "L'email est obligatoire.";
    QTest::newRow("sans arobase") << "claire.exemple.fr"
                                  << "Cette adresse email n'est pas valide.";
}

void TstMotDePasseOubliePage::adresseRefuseeSansEnvoi()
{
    QFETCH(QString, adresse);
    QFETCH(QString, message);
    BancAuth banc;
    banc.demarrer(QStringLiteral("/mot-de-passe-oublie"));
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_titre")), QStringLiteral("Mot de passe oublié"));
    QCOMPARE(banc.texte(QStringLiteral("cadre_auth_sous_titre")),
        QStringLiteral(
            "Saisissez votre email : vous recevrez un lien pour choisir un nouveau mot de passe."));
    QCOMPARE(banc.bouton(QStringLiteral("oubli_valider"))->text(), QStringLiteral("Envoyer le lien"));
    // The field does not take the focus by itself.
    QVERIFY(!banc.champ(QStringLiteral("oubli_email"))->hasFocus());

    banc.saisir(QStringLiteral("oubli_email"), adresse);
    envoyer(banc);
    QCOMPARE(banc.erreurSous(QStringLiteral("oubli_email")), message);
    // With the busy flag down and the server's list empty, the refusal is shown to come from the
    // page's own check. The error sits under the field, so the banner must stay empty too.
    QVERIFY(!qobject_cast<MotDePasseOubliePage *>(banc.page())->occupe());
    QVERIFY(banc.serveur.requetes().isEmpty());
    QCOMPARE(bandeau(banc, "oubli_erreur"), QString());
}

void TstMotDePasseOubliePage::envoiPuisRenvoiEnEchec()
{
    BancAuth banc;
    const QString confirmation
        = QStringLiteral("Si un compte existe pour claire@exemple.fr, un lien vient d'y être envoyé.");
    // Two answers are scripted for the same route and are used in order: the first send gets the
    // 200, the second the 429. The confirmation text serves both as the body and as the expected
    // banner, so the page must show the server's sentence unchanged.
    banc.serveur.repondre(
        "POST", chemin, 200, QByteArray(R"({"message": ")") + confirmation.toUtf8() + QByteArray(R"("})"));
    banc.serveur.repondre("POST", chemin, 429, R"({"message": "Trop de tentatives."})");
    banc.demarrer(QStringLiteral("/mot-de-passe-oublie"));

    banc.saisir(QStringLiteral("oubli_email"), QStringLiteral("  claire@exemple.fr "));
    // The keyboard's done action sends too.
    QTest::keyClick(banc.champ(QStringLiteral("oubli_email")), Qt::Key_Return);
    // Checked right after the key press, without polling: both buttons must be disabled as soon as
    // the send starts, before the answer is handled.
    QVERIFY(!banc.bouton(QStringLiteral("oubli_valider"))->isEnabled());
    QVERIFY(!banc.bouton(QStringLiteral("oubli_retour"))->isEnabled());
    QTRY_COMPARE(bandeau(banc, "oubli_confirmation"), confirmation);
    QCOMPARE_JSON(banc.serveur.derniere().json, R"({"email": "claire@exemple.fr"})");
    QCOMPARE(banc.bouton(QStringLiteral("oubli_valider"))->text(), QStringLiteral("Renvoyer le lien"));
    QVERIFY(banc.bouton(QStringLiteral("oubli_valider"))->isEnabled());

    envoyer(banc);
    // For a 429 the page does not repeat the body's "Trop de tentatives." alone; the expected text
    // also says how long to wait.
    QTRY_COMPARE(bandeau(banc, "oubli_erreur"),
        QStringLiteral("Trop de tentatives. Patientez une minute avant de réessayer."));
    // The earlier confirmation stays under the error.
    QCOMPARE(bandeau(banc, "oubli_confirmation"), confirmation);
    QCOMPARE(banc.serveur.requetes().size(), 2);
}

void TstMotDePasseOubliePage::refus_data()
{
    QTest::addColumn<int>("statut"); // 0: the server is gone
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("message");
    QTest::newRow("message du champ email")
        << 422
        << QByteArray(
               R"({"message": "Données invalides.", "errors": {"email": ["Adresse inconnue du serveur."]}})")
        << "Adresse inconnue du serveur.";
    QTest::newRow("message général") << 500 << QByteArray(R"({"message": "Service indisponible."})")
                                     << "Service indisponible.";
    QTest::newRow("sans réseau") << 0 << QByteArray()
                                 << "Impossible de joindre le serveur. Vérifiez votre connexion internet.";
    // The status is a success but the body has no "message" to show, so the page must treat it as
    // a failure with the generic text.
    QTest::newRow("réponse illisible")
        << 200 << QByteArray(R"({"data": null})") << "Une erreur est survenue.";
}

void TstMotDePasseOubliePage::refus()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, message);
    BancAuth banc;
    // Zero is not an HTTP status here: it selects the branch that closes the server, so the send
    // finds nobody to answer.
    if (statut)
        banc.serveur.repondre("POST", chemin, statut, corps);
    else
        banc.serveur.fermer();
    banc.demarrer(QStringLiteral("/mot-de-passe-oublie"));
    banc.saisir(QStringLiteral("oubli_email"), QStringLiteral("claire@exemple.fr"));
    envoyer(banc);
    QTRY_COMPARE(bandeau(banc, "oubli_erreur"), message);
    QVERIFY(banc.bouton(QStringLiteral("oubli_valider"))->isEnabled());
    // After a first failure the button keeps its first label; "Renvoyer le lien" appears only once
    // a send has succeeded.
    QCOMPARE(bandeau(banc, "oubli_confirmation"), QString());
    QCOMPARE(banc.bouton(QStringLiteral("oubli_valider"))->text(), QStringLiteral("Envoyer le lien"));
}

void TstMotDePasseOubliePage::retourALaConnexion()
{
    BancAuth banc;
    banc.demarrer(QStringLiteral("/mot-de-passe-oublie"));
    QTest::mouseClick(banc.bouton(QStringLiteral("oubli_retour")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/connexion"));
    // Replaced, not stacked.
    QVERIFY(!banc.routeur()->canPop());
}

void TstMotDePasseOubliePage::retourALaConnexionQuiLAOuverte()
{
    BancAuth banc;
    // Starts one page earlier than the previous test, so the sign-in page is already there when
    // the back button is pressed.
    banc.demarrer(QStringLiteral("/connexion"));
    QTest::mouseClick(banc.bouton(QStringLiteral("connexion_mot_de_passe_oublie")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/mot-de-passe-oublie"));
    QTest::mouseClick(banc.bouton(QStringLiteral("oubli_retour")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/connexion"));
    // One sign-in page, not a second one stacked on the first.
    QVERIFY(!banc.routeur()->canPop());
}

// Generates main() and runs the private slots. The .moc include that follows is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstMotDePasseOubliePage)
#include "tst_mot_de_passe_oublie_page.moc"
