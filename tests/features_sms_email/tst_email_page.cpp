/*
 * Runs the application on its e-mail settings against a scripted HTTP server, and checks the form,
 * the requests sent and the cards shown. BancEmail signs in as an administrator and opens the page
 * on a given configuration; a test then scripts the next answers, types, presses and reads the
 * page back. Answers must be scripted before the press that sends the request. A save or a removal
 * is followed by a new read of the configuration, so the GET answer is replaced along with the PUT
 * or DELETE one.
 */
#include "support/banc_application.h"
#include "support/gestes.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/carte_etape.h"
#include "core/widgets/hote_annonces.h"
#include "core/widgets/pastille.h"

#include "reponses_passerelles.h"
#include "support/json_test.h"

#include <QAbstractButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Reading, saving and removing share this path and differ by method; the test message has a path
// of its own below it.
const QString email = QStringLiteral("/api/v1/email");

// From now on the route answers this, whatever was scripted before.
void remplacer(
    ServeurHttpTest &serveur, const QByteArray &methode, const QString &chemin, const QByteArray &corps)
{
    // The body is captured by copy because the server calls this after remplacer has returned.
    serveur.repondreAvec(methode, chemin,
        [corps](const ServeurHttpTest::Requete &) { return ServeurHttpTest::Reponse{.corps = corps}; });
}

// A bench already on the e-mail page, with readers that give an empty text for an announcement or
// a banner that is not there. An empty expected value therefore means "not shown", and one
// comparison serves rows with and without a message.
struct BancEmail : banc::Banc {
    explicit BancEmail(const QJsonObject &configuration)
        : Banc(banc::connecte(Role::admin))
    {
        // Scripted before the application starts, since the page reads its configuration as it
        // opens.
        serveur.repondre("GET", email, 200, reponses::donnees(configuration));
        demarrer(QStringLiteral("/reglages/email"));
        // (A folded card has no field on show to wait for.)
        if (!QTest::qWaitFor([this] { return trouver(QStringLiteral("email_etape_1")) != nullptr; }))
            qWarning("the page did not show");
    }

    // Null when the step is not shown, which is how the tests tell that the second card is absent.
    CarteEtape *carte(int numero) const
    {
        return trouver<CarteEtape>(QStringLiteral("email_etape_%1").arg(numero));
    }
    QString annonce() const
    {
        BarreAnnonce *a = HoteAnnonces::pour(vue.get())->courante();
        return a ? a->message() : QString();
    }
    QString bandeau(const QString &cle) const
    {
        auto *b = trouver<BandeauMessage>(cle);
        return b ? b->message() : QString();
    }
    void presser(const QString &cle)
    {
        auto *b = trouver<QAbstractButton>(cle);
        // On failure this leaves presser, not the test that called it: the failure is recorded and
        // the caller goes on.
        QVERIFY2(b, qPrintable(cle));
        // Once the layout has placed what just showed (a card just unfolded gives its body room on a
        // later turn).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The click aims at the button's centre, so the button needs a size first.
        QTRY_VERIFY2(!b->rect().isEmpty(), qPrintable(cle));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Gives the mode whose button is checked, under the name used in the JSON, or an empty text
    // when neither is.
    QString securite() const
    {
        for (const char *mode : {"ssl", "starttls"})
            if (auto *b = trouver<QAbstractButton>(QStringLiteral("email_securite_") + QLatin1String(mode));
                b && b->isChecked())
                return QLatin1String(mode);
        return {};
    }
    // The field has to exist: this reads it without a check.
    QString texteDe(const QString &cle) const { return champ(cle)->text(); }
};

// Starts from a server not configured and sets just the mode and the port, so a test can give
// combinations the ordinary answers lack, null included.
QJsonObject avecSecurite(const QJsonValue &securite, const QJsonValue &port)
{
    QJsonObject configuration = reponses::email(false);
    configuration["securite"] = securite;
    configuration["port"] = port;
    return configuration;
}

} // namespace

// Each test starts its own application and server, so requests are counted from zero. The counts
// compared below rely on it.
class TstEmailPage : public QObject {
    Q_OBJECT
private slots:
    void portSelonLaSecurite_data();
    void portSelonLaSecurite();
    void gmailPuisOvh();
    void debutSansSecuriteConnue_data();
    void debutSansSecuriteConnue();
    void corpsDeLEnregistrement_data();
    void corpsDeLEnregistrement();
    void refusDeLEnregistrement_data();
    void refusDeLEnregistrement();
    void retirer();
    void retraitRefuse();
    void envoiDeTest_data();
    void envoiDeTest();
    void pastilleDuHubApresEnregistrement();
};

// The rule behind the rows: changing mode replaces the port when it is empty or is the default of
// the mode being left, 587 for STARTTLS and 465 for SSL/TLS. Another port counts as the user's
// choice and stays.
void TstEmailPage::portSelonLaSecurite_data()
{
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("choix");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("587 vers SSL/TLS") << "starttls"
                                      << "587"
                                      << "ssl"
                                      << "465";
    QTest::newRow("465 vers STARTTLS") << "ssl"
                                       << "465"
                                       << "starttls"
                                       << "587";
    // 2525 is the default of neither mode, so it must survive the change.
    QTest::newRow("port saisi gardé") << "starttls"
                                      << "2525"
                                      << "ssl"
                                      << "2525";
    // 465 is not the default of STARTTLS, the mode being left, so it is kept; it also happens to
    // suit the new mode.
    QTest::newRow("défaut de l'autre mode gardé") << "starttls"
                                                  << "465"
                                                  << "ssl"
                                                  << "465";
    QTest::newRow("vide vers SSL/TLS") << "starttls"
                                       << ""
                                       << "ssl"
                                       << "465";
    QTest::newRow("vide vers STARTTLS") << "ssl"
                                        << ""
                                        << "starttls"
                                        << "587";
}

void TstEmailPage::portSelonLaSecurite()
{
    QFETCH(QString, depart);
    QFETCH(QString, port);
    QFETCH(QString, choix);
    QFETCH(QString, attendu);
    BancEmail banc(avecSecurite(depart, QJsonValue::Null));
    // Checked before the press, so that the mode found afterwards is known to come from it.
    QCOMPARE(banc.securite(), depart);
    banc.saisir(QStringLiteral("email_port"), port);
    banc.presser(QStringLiteral("email_securite_") + choix);
    QCOMPARE(banc.securite(), choix);
    QCOMPARE(banc.texteDe(QStringLiteral("email_port")), attendu);
}

// A preset fills the host, the mode and its port, and replaces or removes the previous help.
void TstEmailPage::gmailPuisOvh()
{
    BancEmail banc(reponses::email(false));
    banc.saisir(QStringLiteral("email_utilisateur"), QStringLiteral("contact@tilleuls.fr"));
    // An unusual port, which a mere change of mode would keep: the preset has to replace it all
    // the same.
    banc.saisir(QStringLiteral("email_port"), QStringLiteral("2525"));
    banc.presser(QStringLiteral("email_fournisseur_gmail"));
    QCOMPARE(banc.texteDe(QStringLiteral("email_hote")), QStringLiteral("smtp.gmail.com"));
    QCOMPARE(banc.securite(), QStringLiteral("starttls"));
    QCOMPARE(banc.texteDe(QStringLiteral("email_port")), QStringLiteral("587"));
    QVERIFY(banc.bandeau(QStringLiteral("email_aide_fournisseur")).startsWith(QStringLiteral("Gmail exige")));

    // This preset has no help text, so the banner of the first one must go and not linger.
    banc.presser(QStringLiteral("email_fournisseur_ovh"));
    QCOMPARE(banc.texteDe(QStringLiteral("email_hote")), QStringLiteral("ssl0.ovh.net"));
    QCOMPARE(banc.securite(), QStringLiteral("ssl"));
    QCOMPARE(banc.texteDe(QStringLiteral("email_port")), QStringLiteral("465"));
    QVERIFY(!banc.trouver(QStringLiteral("email_aide_fournisseur")));
    // The user name typed at the start is no part of a preset and has to outlast both.
    QCOMPARE(banc.texteDe(QStringLiteral("email_utilisateur")), QStringLiteral("contact@tilleuls.fr"));

    // After a preset without help, one with help has to bring the banner back.
    banc.presser(QStringLiteral("email_fournisseur_brevo"));
    QVERIFY(banc.bandeau(QStringLiteral("email_aide_fournisseur"))
                .startsWith(QStringLiteral("Identifiant et « clé SMTP »")));
}

// A missing or unknown mode falls back to STARTTLS. The port shown is the one saved, 2525, or
// nothing: 587 is not filled in on opening, as that happens on a change of mode.
void TstEmailPage::debutSansSecuriteConnue_data()
{
    QTest::addColumn<QJsonValue>("securite");
    QTest::addColumn<QJsonValue>("port");
    QTest::addColumn<QString>("champPort");
    QTest::newRow("absente, port enregistré") << QJsonValue(QJsonValue::Null) << QJsonValue(2525) << "2525";
    QTest::newRow("inconnue, sans port") << QJsonValue("tls") << QJsonValue(QJsonValue::Null) << "";
}

void TstEmailPage::debutSansSecuriteConnue()
{
    QFETCH(QJsonValue, securite);
    QFETCH(QJsonValue, port);
    QFETCH(QString, champPort);
    BancEmail banc(avecSecurite(securite, port));
    QCOMPARE(banc.securite(), QStringLiteral("starttls"));
    QCOMPARE(banc.texteDe(QStringLiteral("email_port")), champPort);
}

// What the form makes of the texts typed. The host, user name, sender and name are trimmed, the
// password is not. A blank sender takes the user name, a blank name becomes null, and an empty
// password leaves its key out.
void TstEmailPage::corpsDeLEnregistrement_data()
{
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("motDePasse");
    QTest::addColumn<QString>("expediteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("corps");
    // The trailing space of the password has to reach the server, as it may be part of it. The
    // sender, two spaces, counts as blank and becomes the user name.
    QTest::newRow("mot de passe avec une espace finale, expéditeur pris de l'identifiant")
        << " contact@tilleuls.fr "
        << "motdepasse "
        << "  "
        << " Les Tilleuls "
        << "587" << QByteArray(R"({"hote": "smtp.tilleuls.fr", "port": 587, "securite": "starttls",
            "utilisateur": "contact@tilleuls.fr", "mot_de_passe": "motdepasse ",
            "expediteur": "contact@tilleuls.fr", "nom_expediteur": "Les Tilleuls"})");
    QTest::newRow("mot de passe vide")
        << "contact@tilleuls.fr"
        << ""
        << " rdv@tilleuls.fr "
        << ""
        << "2525" << QByteArray(R"({"hote": "smtp.tilleuls.fr", "port": 2525, "securite": "starttls",
            "utilisateur": "contact@tilleuls.fr", "expediteur": "rdv@tilleuls.fr", "nom_expediteur": null})");
    // With nothing to fall back on, the sender is sent as an empty text, the port as 0 and the
    // user name as null. The form sends these values and leaves the refusal to the server.
    QTest::newRow("ni identifiant ni expéditeur, port vide")
        << ""
        << ""
        << ""
        << ""
        << "" << QByteArray(R"({"hote": "smtp.tilleuls.fr", "port": 0, "securite": "starttls",
            "utilisateur": null, "expediteur": "", "nom_expediteur": null})");
}

void TstEmailPage::corpsDeLEnregistrement()
{
    QFETCH(QString, utilisateur);
    QFETCH(QString, motDePasse);
    QFETCH(QString, expediteur);
    QFETCH(QString, nom);
    QFETCH(QString, port);
    QFETCH(QByteArray, corps);
    BancEmail banc(reponses::email(false));
    banc.serveur.repondre("PUT", email, 200, reponses::donnees(reponses::email(true)));
    banc.saisir(QStringLiteral("email_hote"), QStringLiteral(" smtp.tilleuls.fr "));
    banc.saisir(QStringLiteral("email_port"), port);
    banc.saisir(QStringLiteral("email_utilisateur"), utilisateur);
    banc.saisir(QStringLiteral("email_mot_de_passe"), motDePasse);
    banc.saisir(QStringLiteral("email_expediteur"), expediteur);
    banc.saisir(QStringLiteral("email_nom_expediteur"), nom);
    // Replaced after the page has opened on the empty configuration, and before the press, so that
    // the read after the save finds a configured server.
    remplacer(banc.serveur, "GET", email, reponses::donnees(reponses::email(true)));
    banc.presser(QStringLiteral("email_enregistrer"));
    QTRY_COMPARE(banc.serveur.requetes("PUT", email).size(), 1);
    QCOMPARE_JSON(*banc.serveur.requetes("PUT", email).constFirst().json, corps.constData());
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Connexion vérifiée : les emails partiront par ce serveur."));
    // Reloaded: the card is done and folded, the test card shows, the texts stay but the password.
    QTRY_VERIFY(banc.carte(2));
    QVERIFY(banc.carte(1)->repliee());
    // The card folds itself once done, so it is opened again to read its fields.
    banc.carte(1)->basculer();
    QCOMPARE(banc.texteDe(QStringLiteral("email_mot_de_passe")), QString());
    // Compared with the text as typed, spaces included: trimming applies to the body sent, and the
    // reload does not overwrite the field with the server's value.
    QCOMPARE(banc.texteDe(QStringLiteral("email_utilisateur")), utilisateur);
    QCOMPARE(banc.aideSous(QStringLiteral("email_mot_de_passe")),
        QStringLiteral("Laissez vide pour garder le mot de passe enregistré."));
    QVERIFY(banc.texte(QStringLiteral("email_verifie")).startsWith(QStringLiteral("Connexion vérifiée le ")));
}

// Three ways to fail and where they show: an error on a field goes under that field, a refusal
// without one goes to the banner, and a success that cannot be read gives the general message.
void TstEmailPage::refusDeLEnregistrement_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("sousLHote");
    QTest::addColumn<QString>("bandeau");
    QTest::newRow("422 sur l'hôte")
        << 422
        << reponses::erreur(QStringLiteral("Données invalides."),
               {{"hote", QJsonArray{"Connexion au serveur SMTP impossible : vérifiez l'hôte et le port."}}})
        << QStringLiteral("Connexion au serveur SMTP impossible : vérifiez l'hôte et le port.") << QString();
    QTest::newRow("identification refusée")
        << 400 << reponses::erreur(QStringLiteral("Le serveur a refusé l'identifiant ou le mot de passe."))
        << QString() << QStringLiteral("Le serveur a refusé l'identifiant ou le mot de passe.");
    // The status is 200 but "data" is a number where an object is expected.
    QTest::newRow("réponse illisible")
        << 200 << QByteArray(R"({"data": 1})") << QString() << QStringLiteral("Une erreur est survenue.");
}

void TstEmailPage::refusDeLEnregistrement()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, sousLHote);
    QFETCH(QString, bandeau);
    BancEmail banc(reponses::email(false));
    banc.serveur.repondre("PUT", email, statut, corps);
    banc.saisir(QStringLiteral("email_hote"), QStringLiteral("smtp.tilleuls.invalid"));
    banc.saisir(QStringLiteral("email_mot_de_passe"), QStringLiteral("motdepasse"));
    banc.presser(QStringLiteral("email_enregistrer"));
    // Checked right after the press, before the answer is waited for: the button must be off while
    // the save is under way. Its return to active just below marks the answer as handled.
    QVERIFY(!banc.bouton(QStringLiteral("email_enregistrer"))->isEnabled());
    QTRY_VERIFY(banc.actif(QStringLiteral("email_enregistrer")));
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("email_hote")), sousLHote);
    QCOMPARE(banc.bandeau(QStringLiteral("email_erreur")), bandeau);
    // After a refusal the password stays, so the user can correct another field and try again. A
    // successful save empties it.
    QCOMPARE(banc.texteDe(QStringLiteral("email_mot_de_passe")), QStringLiteral("motdepasse"));
    QVERIFY(!banc.carte(2));
}

// "Annuler" sends nothing; "Retirer" removes the server, the test card goes, and the form keeps
// its texts; no message follows.
void TstEmailPage::retirer()
{
    BancEmail banc(reponses::email(true));
    // A server already configured opens with its card folded; it has to be unfolded below to reach
    // the remove button.
    QVERIFY(banc.carte(1)->repliee());
    QVERIFY(banc.carte(2));
    banc.carte(1)->basculer();
    banc.presser(QStringLiteral("email_retirer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("confirmer_retour")));
    QCOMPARE(banc.texte(QStringLiteral("confirmer_titre")), QStringLiteral("Retirer le serveur d’envoi ?"));
    QCOMPARE(banc.texte(QStringLiteral("confirmer_message")),
        QStringLiteral("Les messages aux clients ne partiront plus par email (les SMS continuent)."));
    QCOMPARE(banc.bouton(QStringLiteral("confirmer_retour"))->text(), QStringLiteral("Annuler"));
    banc.presser(QStringLiteral("confirmer_retour"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("confirmer_retour")));
    // Gives a request sent by mistake the time to arrive; counted at once, zero would prove
    // little.
    QTest::qWait(50);
    QCOMPARE(banc.serveur.requetes("DELETE", email).size(), 0);

    banc.serveur.repondre("DELETE", email, 200, reponses::donnees(reponses::email(false)));
    remplacer(banc.serveur, "GET", email, reponses::donnees(reponses::email(false)));
    banc.presser(QStringLiteral("email_retirer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("email_confirmer_retirer")));
    banc.presser(QStringLiteral("email_confirmer_retirer"));
    // The second card goes once the new read shows no server, so the checks after this see the
    // final state.
    QTRY_VERIFY(!banc.carte(2));
    QCOMPARE(banc.serveur.requetes("DELETE", email).size(), 1);
    QVERIFY(!banc.carte(1)->faite());
    QVERIFY(!banc.trouver(QStringLiteral("email_retirer")));
    // The configuration read again has a null host, yet the field keeps its text, which lets the
    // user save the same server again.
    QCOMPARE(banc.texteDe(QStringLiteral("email_hote")), QStringLiteral("smtp.tilleuls.fr"));
    // The hint about leaving the password empty makes sense with one saved, so it has to go with
    // the server.
    QCOMPARE(banc.aideSous(QStringLiteral("email_mot_de_passe")), QString());
    QCOMPARE(banc.annonce(), QString());
}

// A refused removal uses the same banner as a refused save. The GET answer is left as it was, and
// the second card must stay, since the server is still configured.
void TstEmailPage::retraitRefuse()
{
    BancEmail banc(reponses::email(true));
    banc.carte(1)->basculer();
    banc.serveur.repondre(
        "DELETE", email, 409, reponses::erreur(QStringLiteral("Des envois sont en cours.")));
    banc.presser(QStringLiteral("email_retirer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("email_confirmer_retirer")));
    banc.presser(QStringLiteral("email_confirmer_retirer"));
    QTRY_COMPARE(banc.bandeau(QStringLiteral("email_erreur")), QStringLiteral("Des envois sont en cours."));
    QVERIFY(banc.carte(2));
}

// A success is announced with the server's own text. Both refusals go under the address field,
// even the 502, which names no field; this differs from the save, where such a refusal goes to the
// banner.
void TstEmailPage::envoiDeTest_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("sousLAdresse");
    QTest::addColumn<QString>("annonce");
    QTest::newRow("envoyé") << 200
                            << reponses::donnees({{"message", "Email de test envoyé à moi@tilleuls.fr."}})
                            << QString() << QStringLiteral("Email de test envoyé à moi@tilleuls.fr.");
    QTest::newRow("adresse refusée") << 422
                                     << reponses::erreur(QStringLiteral("Données invalides."),
                                            {{"email", QJsonArray{"L'adresse email n'est pas valide."}}})
                                     << QStringLiteral("L'adresse email n'est pas valide.") << QString();
    QTest::newRow("autre refus") << 502 << reponses::erreur(QStringLiteral("Le serveur SMTP ne répond plus."))
                                 << QStringLiteral("Le serveur SMTP ne répond plus.") << QString();
}

void TstEmailPage::envoiDeTest()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, sousLAdresse);
    QFETCH(QString, annonce);
    BancEmail banc(reponses::email(true));
    QCOMPARE(banc.carte(2)->faite(), false);
    // The server's card unfolded above (at once): the test's field ends a long page, scrolled to
    // it, where announcements come.
    Animation::setDesactivees(true);
    // The switch is shared by the whole process and a failed check returns early, so a guard turns
    // animations on again on the way out.
    const auto animations = qScopeGuard([] { Animation::setDesactivees(false); });
    gestes::cliquer(banc.carte(1)->findChild<QAbstractButton *>(QStringLiteral("etape_1_entete")));
    // The unfolded card is tall enough to push the test's field down the page, which the checks on
    // its position need.
    QTRY_VERIFY(banc.carte(1)->height() > 400);
    banc.serveur.repondre("POST", QStringLiteral("/api/v1/email/test"), statut, corps);
    banc.saisir(QStringLiteral("email_test"), QStringLiteral(" moi@tilleuls.fr "));
    QWidget *champ = banc.trouver(QStringLiteral("email_test_champ"));
    gestes::montrer(champ);
    // The field's bottom edge, in the window's coordinates, has to lie inside the window after the
    // scroll.
    QTRY_VERIFY(champ->mapTo(banc.vue.get(), QPoint(0, champ->height())).y() <= banc.vue->height());
    banc.presser(QStringLiteral("email_envoyer_test"));
    // The button works again once the answer has been handled, so an announcement, if there is
    // one, exists by now.
    QTRY_VERIFY(banc.actif(QStringLiteral("email_envoyer_test")));
    // The announcement (kept on show meanwhile) leaves the field in sight, above it, to send
    // another test.
    BarreAnnonce *barre = HoteAnnonces::pour(banc.vue.get())->courante();
    if (barre) {
        // Stopping its timer keeps the bar from closing while positions are measured.
        barre->minuterie()->stop();
        // The top of the bar's resting place, not of where it may be at this moment; the field's
        // bottom edge must not go below it.
        const int haut = barre->zoneAuRepos().top();
        QTRY_VERIFY(champ->mapTo(banc.vue.get(), QPoint(0, champ->height())).y() <= haut);
    }
    QCOMPARE_JSON(*banc.serveur.requetes("POST", QStringLiteral("/api/v1/email/test")).constFirst().json,
        R"({"email": "moi@tilleuls.fr"})");
    // Each row leaves one of these two texts empty, so the pair also checks that a refusal is not
    // announced and that a success puts nothing under the field.
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("email_test")), sousLAdresse);
    QCOMPARE(banc.annonce(), annonce);
    // The test changes nothing of the configuration.
    QCOMPARE(banc.serveur.requetes("GET", email).size(), 1);
}

// The hub stays below the page it pushed: its pill follows the save.
void TstEmailPage::pastilleDuHubApresEnregistrement()
{
    // The plain bench, not BancEmail, because this test has to start on the hub and reach the
    // e-mail page from there.
    banc::Banc banc(banc::connecte(Role::admin));
    banc.serveur.repondre("GET", email, 200, reponses::donnees(reponses::email(false)));
    banc.demarrer(QStringLiteral("/reglages"));
    QTRY_VERIFY(banc.trouver<Pastille>(QStringLiteral("reglages_email_etat")));
    QCOMPARE(banc.trouver<Pastille>(QStringLiteral("reglages_email_etat"))->libelle(),
        QStringLiteral("À configurer"));
    // A push leaves the hub in place underneath, so its pill was built from the first answer and
    // has to be updated, not created again.
    banc.routeur()->push(QStringLiteral("/reglages/email"));
    QTRY_VERIFY(banc.champ(QStringLiteral("email_hote")));
    banc.serveur.repondre("PUT", email, 200, reponses::donnees(reponses::email(true)));
    remplacer(banc.serveur, "GET", email, reponses::donnees(reponses::email(true)));
    banc.saisir(QStringLiteral("email_hote"), QStringLiteral("smtp.tilleuls.fr"));
    QTest::mouseClick(banc.bouton(QStringLiteral("email_enregistrer")), Qt::LeftButton);
    // The test card appears once the saved configuration has been read again; going back earlier
    // could find the pill unchanged.
    QTRY_VERIFY(banc.trouver(QStringLiteral("email_etape_2")));
    QTest::mouseClick(banc.trouver<QAbstractButton>(QStringLiteral("barre_page_retour")), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/reglages"));
    QTRY_COMPARE(
        banc.trouver<Pastille>(QStringLiteral("reglages_email_etat"))->libelle(), QStringLiteral("Connecté"));
}

// The pages are widgets, so the full QApplication is needed here, unlike in the repositories'
// tests.
QTEST_MAIN(TstEmailPage)
#include "tst_email_page.moc"
