/*
 * Drives the message settings page end to end against a scripted HTTP server and checks what the
 * user sees and what is sent. A test builds a bench, which registers the server's answers, opens
 * the page and waits for its form; the test then finds widgets by key, acts on them and reads back
 * texts, requests or the current route. Answers must be registered before the action that asks for
 * them. Saves and reads complete asynchronously, so their effects are awaited with the QTRY
 * macros, while purely local changes are checked at once.
 */
#include "support/banc_application.h"

#include "core/animation.h"
#include "core/ui/puce.h"
#include "core/ui/selecteur_heure.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/widgets/carte_type_message.h"
#include "features/messages/presentation/widgets/journal_messages.h"

#include "reponses_messages.h"
#include "support/arbre_accessible.h"
#include "support/espion_accessible.h"
#include "support/json_test.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <boost/json.hpp>

namespace {

// Settings are read with GET and saved with PUT on this one path; the journal has its own request,
// so either can be answered or fail without the other.
const QString chemin = QStringLiteral("/api/v1/messages/reglages");
const QString journal = QStringLiteral("/api/v1/messages");

// Opens the page as an administrator with the given settings and an empty journal. A test can
// register further answers on the same server after construction, for its saves and later reads.
struct BancMessages : banc::Banc {
    explicit BancMessages(const QJsonObject &reglages = reponses_messages::reglages())
        : Banc(banc::connecte(Role::admin))
    {
        // Expected texts hold French dates such as "1 mars 2024", so the locale is set before the
        // page formats anything, whatever the machine's own settings.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Both answers are in place before demarrer() opens the page, since opening it triggers
        // the reads.
        serveur.repondre("GET", chemin, 200, reponses_messages::donnees(reglages));
        serveur.repondre("GET", journal, 200, reponses_messages::donnees(QJsonArray()));
        demarrer(QStringLiteral("/reglages/messages"));
        // Holds the constructor until the save button exists, so tests can look up widgets
        // straight away. A timeout only warns: a QVERIFY here would leave the constructor, not the
        // test.
        if (!QTest::qWaitFor([this] { return bouton(QStringLiteral("messages_enregistrer")) != nullptr; }))
            qWarning("the form did not show");
    }

    // A missing button records a failure that names the key, but QVERIFY2 returns from this helper
    // only: the calling test carries on with its next line.
    void cliquer(const QString &cle)
    {
        auto *b = trouver<QAbstractButton>(cle);
        QVERIFY2(b, qPrintable(cle));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void enregistrer() { cliquer(QStringLiteral("messages_enregistrer")); }
    // Gives an empty string both when the banner is absent and when it has no message, so
    // comparing with an empty QString covers either case.
    QString bandeau()
    {
        auto *b = trouver<BandeauMessage>(QStringLiteral("messages_erreur"));
        return b ? b->message() : QString();
    }
    // The type is the key used in the settings, so "rappel_jour" finds the card
    // "messages_type_rappel_jour".
    CarteTypeMessage *carte(const char *type)
    {
        return trouver<CarteTypeMessage>(QStringLiteral("messages_type_") + QLatin1String(type));
    }
    QPlainTextEdit *zone(const QString &cle) { return trouver<QPlainTextEdit>(cle); }
    // Counts saves only: the reads on the same path are GET requests and stay out of it.
    qsizetype envois() { return serveur.requetes("PUT", chemin).size(); }
    // Reads the announcement now showing in the view's host, or an empty string when there is
    // none.
    QString annonce()
    {
        BarreAnnonce *a = HoteAnnonces::pour(vue.get())->courante();
        return a ? a->message() : QString();
    }
};

} // namespace

class TstMessagesPage : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so the setting holds for all of them. They check folding and
    // field errors right after a click, with no wait for a transition.
    void initTestCase() { Animation::setDesactivees(true); }
    void affichage();
    void carteDitSiElleEstOuverte();
    void interrupteurChangeLeSousTitreSansEnregistrer();
    void avertissementsDeConfiguration();
    void enregistrerEnvoieLesTextesTelsQueSaisis();
    void refus422PuisEnregistrementPropre();
    void autreRefusAvecChamps();
    void reponseIllisible();
    void chargementImpossible();
    void journalFiltreEtOuverture();
    void journalVideEtErreur_data();
    void journalVideEtErreur();
};

void TstMessagesPage::affichage()
{
    BancMessages banc;
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Messages aux clients"));
    // The stored instant is 08:15 UTC and the page shows local time, so the expected hour is
    // converted too: in Paris, on winter time at that date, it reads 09:15.
    QCOMPARE(banc.texte(QStringLiteral("messages_actif_sous_titre")),
        QStringLiteral("Actifs depuis le 1 mars 2024 à %1.")
            .arg(QDateTime(QDate(2024, 3, 1), QTime(8, 15), Qt::UTC)
                     .toLocalTime()
                     .toString(QStringLiteral("HH:mm"))));
    // The button shows the French form of the hour, while the settings carry "08:30" for what
    // reads here as "08 h 30".
    QCOMPARE(banc.bouton(QStringLiteral("messages_heure_rappel_veille"))->text(), QStringLiteral("18 h 00"));
    QCOMPARE(banc.bouton(QStringLiteral("messages_heure_rappel_jour"))->text(), QStringLiteral("08 h 30"));
    // The subtitle joins the moment of sending and the channels switched on: both are on for the
    // confirmation, neither for the reminder of the day, which reads "désactivé".
    QCOMPARE(banc.texte(QStringLiteral("messages_confirmation_sous_titre")),
        QStringLiteral("Dès la prise ou le report du rendez-vous · email et SMS"));
    QCOMPARE(banc.texte(QStringLiteral("messages_rappel_jour_sous_titre")),
        QStringLiteral("Le jour du rendez-vous, à l'heure choisie · désactivé"));
    // Folded at first; the three fields are there whatever the channels.
    CarteTypeMessage *jour = banc.carte("rappel_jour");
    QVERIFY(jour && !jour->deplie());
    banc.cliquer(QStringLiteral("messages_rappel_jour_entete"));
    QVERIFY(jour->deplie());
    for (const char *champ :
        {"messages_rappel_jour_sujet", "messages_rappel_jour_email_texte", "messages_rappel_jour_sms_texte"})
        QVERIFY2(banc.trouver(QLatin1String(champ)), champ);
    // Each variable is a chip with its description, and inserts itself.
    auto *prenom = banc.trouver<Puce>(QStringLiteral("messages_rappel_jour_variable_prenom"));
    QVERIFY(prenom);
    QCOMPARE(prenom->libelle(), QStringLiteral("{prenom}"));
    QCOMPARE(prenom->toolTip(), texte_brut::infobulle(QStringLiteral("Prénom du client")));
    // No field was clicked beforehand, and the variable lands at the end of the email text:
    // "Bonjour {prenom}, jour" gains a second "{prenom}".
    QTest::mouseClick(prenom, Qt::LeftButton);
    QCOMPARE(banc.zone(QStringLiteral("messages_rappel_jour_email_texte"))->toPlainText(),
        QStringLiteral("Bonjour {prenom}, jour{prenom}"));
    // The insertion went to the email, so the SMS preview keeps its stored text. "SMS jour" is 8
    // characters with its space, which fits in one SMS.
    QCOMPARE(banc.texte(QStringLiteral("messages_rappel_jour_apercu")), QStringLiteral("SMS jour"));
    QCOMPARE(banc.texte(QStringLiteral("messages_rappel_jour_cout")), QStringLiteral("1 SMS · 8 caractères"));
}

// The header of a folding card is announced expandable, open or folded, and flips with a key,
// each flip told once as a change of those states; open, its fields are in the tree.
void TstMessagesPage::carteDitSiElleEstOuverte()
{
    BancMessages banc;
    auto *entete = banc.trouver<QAbstractButton>(QStringLiteral("messages_confirmation_entete"));
    // Found by its accessible name, then matched with the widget found by key, so the states read
    // below are those of the real header.
    QAccessibleInterface *i = arbre::controle(banc.vue.get(), QStringLiteral("Confirmation"));
    QVERIFY(i && i->object() == entete);
    QVERIFY(i->state().expandable && i->state().collapsed && !i->state().expanded);
    // findChild also returns hidden widgets, which lets the test hold the subject field while the
    // card is folded. The same pointer is checked after each flip.
    auto *sujet = banc.vue->findChild<QLineEdit *>(QStringLiteral("messages_confirmation_sujet"));
    QVERIFY(sujet && !arbre::dansLArbre(banc.vue.get(), sujet));
    arbre::EspionEvenements espion;
    // The flip told, with the state it leaves.
    const auto ditUneFois = [&espion, entete](bool ouverte) {
        const auto changements = espion.de(entete, QAccessible::StateChanged);
        espion.vider();
        return changements.size() == 1 && changements[0].changes.expanded && changements[0].changes.collapsed
            && changements[0].etat.expanded == ouverte && changements[0].etat.collapsed == !ouverte;
    };

    // Taking the focus can raise accessibility events of its own; the spy is emptied afterwards so
    // that only the key press is counted.
    entete->setFocus(Qt::TabFocusReason);
    espion.vider();
    QTest::keyClick(entete, Qt::Key_Space);
    QVERIFY(banc.carte("confirmation")->deplie());
    QVERIFY(i->state().expandable && i->state().expanded && !i->state().collapsed);
    QVERIFY(arbre::dansLArbre(banc.vue.get(), sujet));
    QVERIFY(ditUneFois(true));

    QTest::keyClick(entete, Qt::Key_Space);
    QVERIFY(!banc.carte("confirmation")->deplie());
    QVERIFY(i->state().collapsed && !i->state().expanded);
    QVERIFY(!arbre::dansLArbre(banc.vue.get(), sujet));
    QVERIFY(ditUneFois(false));
}

void TstMessagesPage::interrupteurChangeLeSousTitreSansEnregistrer()
{
    // Starts from settings stored as off. Switching on announces what will happen after saving,
    // and switching back restores the first text, because the subtitle weighs the switch against
    // the stored state.
    BancMessages banc(reponses_messages::reglages(false));
    const QString sousTitre = QStringLiteral("messages_actif_sous_titre");
    QCOMPARE(banc.texte(sousTitre), QStringLiteral("Désactivés : aucun message ne part."));
    banc.cliquer(QStringLiteral("messages_actif"));
    QCOMPARE(banc.texte(sousTitre),
        QStringLiteral("Actifs après enregistrement : seuls les rendez-vous pris ensuite seront confirmés."));
    banc.cliquer(QStringLiteral("messages_actif"));
    QCOMPARE(banc.texte(sousTitre), QStringLiteral("Désactivés : aucun message ne part."));
    // Two clicks on the switch and still no PUT: only the save button sends.
    QCOMPARE(banc.envois(), 0);
}

void TstMessagesPage::avertissementsDeConfiguration()
{
    // Messages are on, but neither the email nor the SMS channel is configured, so both warnings
    // must show together.
    BancMessages banc(reponses_messages::reglages(true, false, false));
    bool sms = false;
    bool email = false;
    // The flags add up over the banners, so their order does not matter; the hidden ones are left
    // out because their text is not on screen.
    for (BandeauMessage *b : banc.vue->findChildren<BandeauMessage *>())
        if (b->isVisible()) {
            sms = sms
                || b->message()
                    == QStringLiteral("Passerelle SMS non configurée : seuls les emails partent.");
            email = email
                || b->message() == QStringLiteral("Envoi des emails non configuré : seuls les SMS partent.");
        }
    QVERIFY(sms && email);
    banc.cliquer(QStringLiteral("messages_configurer_email"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/reglages/email"));
    // Going back is awaited before the second click, since that button belongs to the settings
    // page.
    banc.routeur()->pop();
    QTRY_COMPARE(banc.location(), QStringLiteral("/reglages/messages"));
    banc.cliquer(QStringLiteral("messages_configurer_sms"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/reglages/sms"));
}

void TstMessagesPage::enregistrerEnvoieLesTextesTelsQueSaisis()
{
    BancMessages banc;
    // The answer differs on purpose from what is sent: it carries the new hour but still has the
    // thank-you email on. That is how the checks after the save tell the server's settings from
    // the local ones.
    QJsonObject stocke = reponses_messages::reglages();
    stocke.insert("heure_rappel_veille", "19:05");
    banc.serveur.repondre("PUT", chemin, 200, reponses_messages::donnees(stocke));

    // A kind switched off on both channels, an hour picked, a text emptied and one with spaces.
    banc.cliquer(QStringLiteral("messages_remerciement_entete"));
    // Email was the one channel on for this kind, so a single click leaves it off altogether.
    banc.cliquer(QStringLiteral("messages_remerciement_email"));
    QCOMPARE(banc.texte(QStringLiteral("messages_remerciement_sous_titre")),
        QStringLiteral("Le lendemain, à l'heure choisie (sauf absence) · désactivé"));
    banc.zone(QStringLiteral("messages_remerciement_sms_texte"))->setPlainText(QString());
    banc.zone(QStringLiteral("messages_remerciement_email_texte"))
        ->setPlainText(QStringLiteral("  Merci !  "));
    banc.cliquer(QStringLiteral("messages_heure_rappel_veille"));
    // The picker is looked up from the window, not from the view, and the assignment inside
    // QTRY_VERIFY is repeated until it exists.
    SelecteurHeure *selecteur = nullptr;
    QTRY_VERIFY(
        (selecteur = banc.vue->window()->findChild<SelecteurHeure *>(QStringLiteral("selecteur_heure"))));
    // The picker opens on the current value. The new time has a one-digit minute, which checks the
    // zero in both "19 h 05" and the "19:05" sent.
    QCOMPARE(selecteur->heure(), QTime(18, 0));
    selecteur->setHeure(QTime(19, 5));
    QTest::mouseClick(
        banc.vue->window()->findChild<QPushButton *>(QStringLiteral("heure_valider")), Qt::LeftButton);
    QTRY_COMPARE(
        banc.bouton(QStringLiteral("messages_heure_rappel_veille"))->text(), QStringLiteral("19 h 05"));

    // Counted before saving, so that a later, larger count can only come from a read made after
    // this point.
    const qsizetype lectures = banc.serveur.requetes("GET", chemin).size();
    banc.enregistrer();
    QTRY_COMPARE(banc.envois(), 1);
    const auto requete = banc.serveur.requetes("PUT", chemin).constFirst();
    QVERIFY(requete.json);
    // The save sends the whole settings, untouched kinds included. The emptied text goes as "" and
    // the spaces around "  Merci !  " are kept.
    QCOMPARE_JSON(*requete.json,
        "{\"actif\": true, \"heure_rappel_veille\": \"19:05\", \"heure_rappel_jour\": \"08:30\", "
        "\"heure_remerciement\": \"10:00\", \"sms_debut\": \"08:00\", \"sms_fin\": \"20:00\", \"types\": {"
        "\"confirmation\": {\"email\": true, \"sms\": true, \"sujet\": \"Votre rendez-vous\", "
        "\"email_texte\": "
        "\"Bonjour {prenom}, confirmation\", \"sms_texte\": \"SMS confirmation\"}, "
        "\"rappel_veille\": {\"email\": false, \"sms\": true, \"sujet\": \"Votre rendez-vous\", "
        "\"email_texte\": "
        "\"Bonjour {prenom}, veille\", \"sms_texte\": \"SMS veille\"}, "
        "\"rappel_jour\": {\"email\": false, \"sms\": false, \"sujet\": \"Votre rendez-vous\", "
        "\"email_texte\": "
        "\"Bonjour {prenom}, jour\", \"sms_texte\": \"SMS jour\"}, "
        "\"remerciement\": {\"email\": false, \"sms\": false, \"sujet\": \"Votre rendez-vous\", "
        "\"email_texte\": "
        "\"  Merci !  \", \"sms_texte\": \"\"}}}");
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Réglages enregistrés"));
    // The answer replaces the settings; the texts stay as typed; the hub's provider reads again.
    QCOMPARE(banc.texte(QStringLiteral("messages_remerciement_sous_titre")),
        QStringLiteral("Le lendemain, à l'heure choisie (sauf absence) · email"));
    QCOMPARE(banc.zone(QStringLiteral("messages_remerciement_email_texte"))->toPlainText(),
        QStringLiteral("  Merci !  "));
    QTRY_VERIFY(banc.serveur.requetes("GET", chemin).size() > lectures);
    // Leaves time for the answer of the second read to reach the page. The server still returns
    // the original texts there, so fields refilled from it would lose what was typed.
    QTest::qWait(50);
    QCOMPARE(banc.zone(QStringLiteral("messages_remerciement_email_texte"))->toPlainText(),
        QStringLiteral("  Merci !  "));
}

void TstMessagesPage::refus422PuisEnregistrementPropre()
{
    BancMessages banc;
    // The two answers to PUT serve the two saves in order: the first is refused, the second
    // accepted.
    banc.serveur.repondre("PUT", chemin,
        {.statut = 422,
            .corps = QJsonDocument(
                QJsonObject{{"message", "Données invalides"},
                    {"errors",
                        QJsonObject{{"sms_fin", QJsonArray{"La fin doit suivre le début."}},
                            {"types.rappel_veille.sms_texte",
                                QJsonArray{"Ce texte est obligatoire pour ce canal."}},
                            {"heure_rappel_jour", QJsonArray{"L'heure doit être au format HH:MM."}}}}})
                         .toJson()});
    // The delay keeps the second save in flight long enough to check the page before its answer
    // arrives.
    banc.serveur.repondre("PUT", chemin,
        {.corps = reponses_messages::donnees(reponses_messages::reglages()),
            .delai = std::chrono::milliseconds(200)});
    banc.enregistrer();
    // Each error goes where its key points: "sms_fin" under the hours,
    // "types.rappel_veille.sms_texte" under that field of its card. "heure_rappel_jour" has no
    // such place, so its text joins the banner.
    QTRY_VERIFY(banc.bandeau().startsWith(QStringLiteral("Certains champs sont à corriger.")));
    // A message that no field shows follows in the banner.
    QCOMPARE(banc.bandeau(),
        QStringLiteral("Certains champs sont à corriger.\nL'heure doit être au format HH:MM."));
    QCOMPARE(
        banc.texte(QStringLiteral("messages_heures_erreur")), QStringLiteral("La fin doit suivre le début."));
    // A folded card would hide its error, so the card with the refused field opens by itself; the
    // others stay folded.
    QVERIFY(banc.carte("rappel_veille")->deplie());
    QVERIFY(
        arbre::interfaceDe(banc.trouver(QStringLiteral("messages_rappel_veille_entete")))->state().expanded);
    QVERIFY(!banc.carte("confirmation")->deplie());
    QCOMPARE(banc.erreurSous(QStringLiteral("messages_rappel_veille_sms_texte")),
        QStringLiteral("Ce texte est obligatoire pour ce canal."));

    banc.enregistrer();
    // Checked without waiting, while the answer is still delayed: the old field error goes as soon
    // as the save starts, and the button is disabled, which prevents a second send.
    QCOMPARE(banc.erreurSous(QStringLiteral("messages_rappel_veille_sms_texte")), QString());
    QVERIFY(!banc.bouton(QStringLiteral("messages_enregistrer"))->isEnabled());
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Réglages enregistrés"));
    QCOMPARE(banc.bandeau(), QString());
    QVERIFY(!banc.trouver(QStringLiteral("messages_heures_erreur")));
    // The card that the refusal had opened folds again once the save succeeds.
    QVERIFY(!banc.carte("rappel_veille")->deplie());
}

void TstMessagesPage::autreRefusAvecChamps()
{
    BancMessages banc;
    // A refusal other than 422 that still carries field errors: the banner shows the server's own
    // message instead of the sentence about fields to correct, and the errors still reach their
    // fields.
    banc.serveur.repondre("PUT", chemin,
        {.statut = 409,
            .corps = QJsonDocument(
                QJsonObject{{"message", "Réglages verrouillés."},
                    {"errors", QJsonObject{{"types.confirmation.sujet", QJsonArray{"Trop long."}}}}})
                         .toJson()});
    banc.enregistrer();
    QTRY_COMPARE(banc.bandeau(), QStringLiteral("Réglages verrouillés."));
    QVERIFY(banc.carte("confirmation")->deplie());
    QCOMPARE(banc.erreurSous(QStringLiteral("messages_confirmation_sujet")), QStringLiteral("Trop long."));
}

void TstMessagesPage::reponseIllisible()
{
    BancMessages banc;
    // The status is 200 but the settings hold nothing except "actif". The page treats it as a
    // failed save rather than filling the gaps.
    banc.serveur.repondre("PUT", chemin, 200, "{\"data\": {\"actif\": true}}");
    banc.cliquer(QStringLiteral("messages_confirmation_entete"));
    banc.zone(QStringLiteral("messages_confirmation_sms_texte"))->setPlainText(QStringLiteral("Texte gardé"));
    banc.enregistrer();
    QTRY_COMPARE(banc.bandeau(), QStringLiteral("Une erreur est survenue."));
    // After the failure the user can try again at once: the button is enabled, the typed text is
    // intact and no success is announced.
    QVERIFY(banc.bouton(QStringLiteral("messages_enregistrer"))->isEnabled());
    QCOMPARE(banc.zone(QStringLiteral("messages_confirmation_sms_texte"))->toPlainText(),
        QStringLiteral("Texte gardé"));
    QCOMPARE(banc.annonce(), QString());
}

void TstMessagesPage::chargementImpossible()
{
    // Uses the plain bench, because BancMessages would register valid settings and wait for a form
    // that never comes here. The answer holds a list where the page expects an object.
    banc::Banc banc(banc::connecte(Role::admin));
    banc.serveur.repondre("GET", chemin, 200, "{\"data\": []}");
    banc.demarrer(QStringLiteral("/reglages/messages"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("message_erreur_reessayer")));
    bool trouve = false;
    for (QLabel *l : banc.vue->findChildren<QLabel *>())
        trouve = trouve
            || (l->isVisible() && l->text() == QStringLiteral("Impossible de charger les réglages."));
    QVERIFY(trouve);
    // Without loaded settings there is no save button, so nothing can be written over the stored
    // ones.
    QVERIFY(!banc.bouton(QStringLiteral("messages_enregistrer")));
}

void TstMessagesPage::journalFiltreEtOuverture()
{
    BancMessages banc;
    // The answer is computed for each request: with "statut" set to "echec" it holds message 7
    // alone, otherwise message 8 followed by 7. Message 7 has a null client.
    banc.serveur.repondreAvec("GET", journal, [](const ServeurHttpTest::Requete &r) {
        const bool echecs = r.parametre(QStringLiteral("statut")) == QStringLiteral("echec");
        QJsonArray liste{reponses_messages::message(7, 31, QStringLiteral("echec"), QJsonValue())};
        if (!echecs)
            liste.prepend(reponses_messages::message(8, 32, QStringLiteral("envoye"),
                reponses_messages::client(QStringLiteral("Camille"), QStringLiteral("Morel"))));
        return ServeurHttpTest::Reponse{.corps = reponses_messages::donnees(liste)};
    });
    // The constructor's page has already read an empty journal. Leaving it and pushing it again
    // makes it read through this handler, and leaves the settings list underneath.
    banc.routeur()->go(QStringLiteral("/reglages"));
    banc.routeur()->push(QStringLiteral("/reglages/messages"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("message_8")));
    QVERIFY(banc.trouver(QStringLiteral("message_7")));
    const auto requetes = [&banc] { return banc.serveur.requetes("GET", journal); };
    QVERIFY(!requetes().constLast().parametre(QStringLiteral("statut")));

    // Filtering is the server's work: one click makes exactly one more request, with the status as
    // a parameter, and message 8 goes because the new answer lacks it.
    const qsizetype avant = requetes().size();
    banc.cliquer(QStringLiteral("messages_journal_echecs"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("message_8")));
    QTRY_VERIFY(banc.trouver(QStringLiteral("message_7")));
    QCOMPARE(requetes().size(), avant + 1);
    QCOMPARE(requetes().constLast().parametre(QStringLiteral("statut")),
        std::optional<QString>(QStringLiteral("echec")));

    // The row opens the appointment, 31 here, and not the message's own number, 7.
    banc.cliquer(QStringLiteral("message_7"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/agenda/31"));
    banc.routeur()->pop();
    QTRY_COMPARE(banc.location(), QStringLiteral("/reglages/messages"));
    // Coming back from the appointment keeps the filter, so the list still holds failures only.
    QVERIFY(banc.trouver<JournalMessages>(QStringLiteral("messages_journal"))->echecsSeulement());
    QVERIFY(!banc.trouver(QStringLiteral("message_8")));
}

void TstMessagesPage::journalVideEtErreur_data()
{
    QTest::addColumn<bool>("echecs");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("texte");
    // The empty body serves two rows, which differ by the filter and so by the text expected. The
    // last two rows contrast a refusal, shown in the server's words, with a 200 that holds no
    // list, shown with the page's own message.
    const QByteArray vide = reponses_messages::donnees(QJsonArray());
    QTest::newRow("tous, vide") << false << 200 << vide
                                << QStringLiteral("Aucun message envoyé pour le moment.");
    QTest::newRow("échecs, vide") << true << 200 << vide << QStringLiteral("Aucun échec.");
    QTest::newRow("refus") << false << 403 << QByteArray("{\"message\": \"Accès réservé.\"}")
                           << QStringLiteral("Accès réservé.");
    QTest::newRow("illisible") << false << 200 << QByteArray("{\"data\": 3}")
                               << QStringLiteral("Impossible de charger le journal.");
}

void TstMessagesPage::journalVideEtErreur()
{
    QFETCH(bool, echecs);
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, texte);
    BancMessages banc;
    banc.serveur.repondre("GET", journal, statut, corps);
    // The journal was already read when the bench opened the page; invalidating its provider makes
    // it read again and get the row's answer.
    banc.conteneur->invalidate(journalMessagesProvider);
    if (echecs)
        banc.cliquer(QStringLiteral("messages_journal_echecs"));
    // The status alone cannot choose the widget, since the unreadable row is a 200 as well: only a
    // 200 with the empty list leads to the empty text, the rest to the error text.
    const QString cle = statut == 200 && corps == reponses_messages::donnees(QJsonArray())
        ? QStringLiteral("messages_journal_vide")
        : QStringLiteral("messages_journal_erreur");
    QTRY_COMPARE(banc.texte(cle), texte);
    // No retry: the filter stays usable.
    QVERIFY(!banc.trouver(QStringLiteral("message_erreur_reessayer")));
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("messages_journal_tous"))->isEnabled());
}

// The class is declared in a source file, so the moc output with its meta-object code has to be
// included after it.
QTEST_MAIN(TstMessagesPage)
#include "tst_messages_page.moc"
