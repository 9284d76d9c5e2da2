/*
 * Checks the path from a chosen target to a sent campaign: the estimate asked for and shown, the
 * summary and previews, then the send, schedule and test dialogs. Each test builds its own bench,
 * so answers and request counts start afresh. Answers are scripted before the wizard opens, and
 * the tests then act through widget keys and compare both the screen and the bodies posted. An
 * unsaved campaign is first created by a POST, whose answer gives the id 42 used in the path of
 * the send or test request that follows.
 */
#include "banc_assistant.h"

#include "features/campagnes/data/campagnes_repository.h"

#include "features/campagnes/presentation/widgets/apercus_campagne.h"

#include "toolkit/providers/provider_container.h"

#include "support/gestes.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>

using assistant::api;

namespace {

// Scripting the server takes api in front of this path; nombre and dernierCorps take it alone.
const QString chemin = QStringLiteral("/campagnes");

// A new campaign named, on the check step.
void jusquALaVerification(assistant::Banc &banc)
{
    // Opens the page, so the test's own answers must be scripted before this call. It jumps from
    // the first step to the third without touching the target, which stays as a new campaign has
    // it.
    banc.ouvrir();
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Noël"));
    banc.cliquer(QStringLiteral("campagne_etape_3"));
    QCOMPARE(banc.etape(), 2);
}

} // namespace

// Qt Test runs these slots in the order declared, and a slot ending in _data supplies the rows of
// the slot whose name it extends.
class TstCampagneEnvoi : public QObject {
    Q_OBJECT
private slots:
    void estimationsDemandees();
    void ciblagesEgauxUneSeuleDemande();
    void estimationAffichee_data();
    void estimationAffichee();
    void resumeEtInactivite();
    void apercusLesUnsSousLesAutres();
    void sansCanal();
    void dialogueEnvoi_data();
    void dialogueEnvoi();
    void programmation();
    void programmationAuxChangementsDHeure();
    void envoiImmediatRefuse();
    void test();
};

// One request at opening for both steps that show the estimate, one per new target, and one again
// when an earlier target comes back.
void TstCampagneEnvoi::estimationsDemandees()
{
    assistant::Banc banc;
    banc.ouvrir();
    QTRY_COMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 1);
    // The check above passes as soon as the count reaches 1, so it cannot see a second request
    // arriving later. The pause leaves time for one before the count is read again.
    QTest::qWait(50);
    QCOMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 1);
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Noël"));
    banc.cliquer(QStringLiteral("campagne_suivant"));
    banc.cliquer(QStringLiteral("campagne_prestation_3"));
    QTRY_COMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 2);
    const boost::json::object corps = banc.dernierCorps("POST", chemin + QStringLiteral("/estimation"));
    QCOMPARE(corps.at("ciblage").as_object().at("prestations").as_array().size(), 1u);
    banc.cliquer(QStringLiteral("campagne_forfait_actif"));
    QTRY_COMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 3);
    // The target goes from empty to service 3, then service 3 with an active package, and here
    // back to service 3 alone. That equals the second target, yet it is asked for again, which
    // makes four requests.
    banc.cliquer(QStringLiteral("campagne_forfait_tous"));
    QTRY_COMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 4);
    QTest::qWait(50);
    QCOMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 4);
}

// Services 3 then 5 and services 5 then 3 are one target: watched together, one request.
void TstCampagneEnvoi::ciblagesEgauxUneSeuleDemande()
{
    assistant::Banc banc;
    const CiblageCampagne a({3, 5}, std::nullopt, 90);
    const CiblageCampagne b({5, 3}, std::nullopt, 90);
    // No page is opened here; the provider is watched straight from the container. The context and
    // both watch handles are declared after the bench, so they are destroyed before it.
    QObject contexte;
    auto premier = banc.conteneur->watch(
        estimationCampagneProvider(CleEstimationCampagne{a, true, false}), &contexte, [](const auto &) {});
    auto second = banc.conteneur->watch(
        estimationCampagneProvider(CleEstimationCampagne{b, true, false}), &contexte, [](const auto &) {});
    QTRY_COMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 1);
    // Reading through the second key must give a value although a single request was sent: the
    // answer to the first key serves both.
    QTRY_VERIFY(banc.conteneur->read(estimationCampagneProvider(CleEstimationCampagne{b, true, false})).hasValue());
    QCOMPARE(banc.nombre("POST", chemin + QStringLiteral("/estimation")), 1);
}

void TstCampagneEnvoi::estimationAffichee_data()
{
    QTest::addColumn<bool>("email");
    QTest::addColumn<bool>("sms");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("reponse");
    QTest::addColumn<QStringList>("textes");
    // The answer also counts 4 SMS and a duration, but only email is configured, so neither may
    // appear.
    QTest::newRow("email seul") << true << false << 200 << assistant::estimation(1, 4, "2 minutes")
                                << QStringList{"1 client par email"};
    // French takes the singular for 0 and the plural from 2. The second text joins the estimate's
    // duration to the pace given by the configuration.
    QTest::newRow("les deux") << true << true << 200 << assistant::estimation(0, 2, "2 minutes")
                              << QStringList{"0 client par email et 2 clients par SMS",
                                     "Envoi des SMS : 2 minutes. Un SMS toutes les 5 secondes"};
    QTest::newRow("personne") << false << true << 200 << assistant::estimation(0, 0)
                              << QStringList{"Aucun client consentant ne correspond à ce ciblage."};
    QTest::newRow("échec") << true << true << 500 << QByteArray(R"({"message": "Non"})")
                           << QStringList{"Estimation indisponible pour le moment."};
}

void TstCampagneEnvoi::estimationAffichee()
{
    QFETCH(bool, email);
    QFETCH(bool, sms);
    QFETCH(int, statut);
    QFETCH(QByteArray, reponse);
    QFETCH(QStringList, textes);
    assistant::Banc banc({.email = email, .sms = sms});
    // Has to come before the opening, which already asks for an estimate.
    banc.estimer(statut, reponse);
    banc.ouvrir();
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Noël"));
    banc.cliquer(QStringLiteral("campagne_suivant"));
    QWidget *etape = banc.assistant()->findChild<QWidget *>(QStringLiteral("campagne_etape_ciblage"));
    // The estimate's labels are the last ones of the step, so only the tail is compared: with 6
    // visible labels and 2 expected texts, the list is read from index 4. The whole expression is
    // evaluated again at each try, so labels that change when the answer arrives are picked up.
    QTRY_COMPARE(banc.textesSous(etape).mid(banc.textesSous(etape).size() - textes.size()), textes);
}

// The summary names the services (an archived one as such), the package and the days; a loaded
// number of days adds its own entry to the inactivity list, and "Peu importe" removes it.
void TstCampagneEnvoi::resumeEtInactivite()
{
    assistant::Banc banc;
    // The bench's catalogue holds services 3 and 5. Service 99 is not in it, which is what makes
    // the summary call it archived.
    banc.serveur.repondre("GET", api + chemin + QStringLiteral("/12"), 200,
        assistant::donnees(assistant::campagne(12, QStringLiteral("Rentrée"), true, true,
            R"({"prestations": [5, 99], "forfait": "epuise", "inactifs_jours": 45})")));
    banc.serveur.repondre("PUT", api + chemin + QStringLiteral("/12"), 200,
        assistant::donnees(assistant::campagne(12, QStringLiteral("Rentrée"))));
    banc.ouvrir(QStringLiteral("/campagnes/12/modifier"));
    banc.cliquer(QStringLiteral("campagne_etape_3"));
    QCOMPARE(banc.texte(QStringLiteral("campagne_resume_ciblage")),
        QStringLiteral("Déjà venus pour Massage ou une prestation archivée\nForfait : a terminé ou laissé expirer "
                       "son forfait\nSans rendez-vous depuis 45 jours"));
    QCOMPARE(banc.texte(QStringLiteral("campagne_resume_canaux")), QStringLiteral("Email et SMS"));

    banc.cliquer(QStringLiteral("campagne_etape_2"));
    auto *inactifs = banc.trouver<QComboBox>(QStringLiteral("campagne_inactifs"));
    // Indexes 0 to 5 are the usual choices; the loaded 45 days come after them, at index 6.
    QCOMPARE(inactifs->count(), 7);
    QCOMPARE(inactifs->itemText(6), QStringLiteral("Aucun rendez-vous depuis 45 jours"));
    QCOMPARE(inactifs->currentIndex(), 6);
    // Read by its label, its value the choice.
    QCOMPARE(QAccessible::queryAccessibleInterface(inactifs)->text(QAccessible::Name),
        QStringLiteral("Pas revenus"));
    QCOMPARE(QAccessible::queryAccessibleInterface(inactifs)->text(QAccessible::Value),
        QStringLiteral("Aucun rendez-vous depuis 45 jours"));
    gestes::choisir(inactifs, 3);
    // The list is looked up again by its key after a choice, so the test does not depend on the
    // same widget still being there.
    QCOMPARE(banc.trouver<QComboBox>(QStringLiteral("campagne_inactifs"))->itemText(3),
        QStringLiteral("Aucun rendez-vous depuis 90 jours"));
    gestes::choisir(banc.trouver<QComboBox>(QStringLiteral("campagne_inactifs")), 0);
    banc.cliquer(QStringLiteral("campagne_enregistrer"));
    QTRY_COMPARE(banc.nombre("PUT", chemin + QStringLiteral("/12")), 1);
    const boost::json::object ciblage
        = banc.dernierCorps("PUT", chemin + QStringLiteral("/12")).at("ciblage").as_object();
    // "Peu importe" leaves the key out of the body instead of sending null. Both services are
    // still sent, so saving does not drop the archived one.
    QVERIFY(!ciblage.contains("inactifs_jours"));
    QCOMPARE(ciblage.at("prestations").as_array().size(), 2u);
    QCOMPARE(ciblage.at("forfait").as_string(), "epuise");
}

// Without a channel, neither the test nor the send can start.
// On a narrow window the previews stand one under the other, each as tall as its text: the
// phone shows the whole message.
void TstCampagneEnvoi::apercusLesUnsSousLesAutres()
{
    assistant::Banc banc;
    banc.serveur.repondre("GET", api + chemin + QStringLiteral("/12"), 200,
        assistant::donnees(assistant::campagne(12, QStringLiteral("Rentrée"))));
    banc.ouvrir(QStringLiteral("/campagnes/12/modifier"), 600);
    banc.texteLong(QStringLiteral("campagne_sms_texte"))
        ->setPlainText(
            QStringLiteral("Institut Les Tilleuls : -15 % sur votre prochain soin visage jusqu'à la fin "
                           "du mois. Réservez au 02 99 00 11 22."));
    banc.cliquer(QStringLiteral("campagne_etape_3"));
    QLabel *message = nullptr;
    // The label is assigned inside the retried check, so message holds the one found by the try
    // that passed. Hidden labels with the same key are skipped.
    QTRY_VERIFY((message = [&]() -> QLabel * {
        for (QLabel *l : banc.assistant()->findChildren<QLabel *>(QStringLiteral("campagne_apercu_sms")))
            if (l->isVisible())
                return l;
        return nullptr;
    }()));
    TelephoneSms *telephone = nullptr;
    // Climbs from the label through its parents and stops at the first phone, or at null if there
    // is none.
    for (QWidget *w = message; w && !telephone; w = w->parentWidget())
        telephone = qobject_cast<TelephoneSms *>(w);
    QVERIFY(telephone);
    QVERIFY(telephone->isAncestorOf(message));
    // A label lower than the height its text needs at this width would cut the message. The check
    // is retried while the layout settles.
    QTRY_VERIFY(message->height() >= message->heightForWidth(message->width()));
    QVERIFY(message->text().endsWith(QStringLiteral("STOP au 36111")));
    const QRect dansLeTelephone(message->mapTo(telephone, QPoint()), message->size());
    // The label's rectangle, in the phone's coordinates, must keep 8 pixels from every edge: in a
    // phone 300 wide, it lies between x 8 and x 291.
    QVERIFY(telephone->rect().adjusted(8, 8, -8, -8).contains(dansLeTelephone));
}

void TstCampagneEnvoi::sansCanal()
{
    assistant::Banc banc;
    jusquALaVerification(banc);
    // Checked while both channels are on, so that the disabled buttons further down can be put
    // down to the two clicks that turn them off.
    QVERIFY(banc.bouton(QStringLiteral("campagne_envoyer"))->isEnabled());
    banc.cliquer(QStringLiteral("campagne_etape_1"));
    banc.cliquer(QStringLiteral("campagne_canal_email"));
    banc.cliquer(QStringLiteral("campagne_canal_sms"));
    banc.cliquer(QStringLiteral("campagne_etape_3"));
    QCOMPARE(banc.texte(QStringLiteral("campagne_resume_canaux")), QStringLiteral("Aucun canal choisi"));
    QVERIFY(!banc.bouton(QStringLiteral("campagne_envoyer"))->isEnabled());
    QVERIFY(!banc.bouton(QStringLiteral("campagne_tester"))->isEnabled());
}

void TstCampagneEnvoi::dialogueEnvoi_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("reponse");
    QTest::addColumn<QString>("phrase");
    const QString fin = QStringLiteral(". Une fois lancée, elle ne peut plus être modifiée.");
    // A channel counted at 0 is left out of the sentence. With both at 0 the dialog falls back on
    // the wording it uses when the estimate failed.
    QTest::newRow("un email") << 200 << assistant::estimation(1, 0) << "Elle partira en 1 email" + fin;
    QTest::newRow("emails et SMS") << 200 << assistant::estimation(3, 2) << "Elle partira en 3 emails et 2 SMS" + fin;
    QTest::newRow("personne") << 200 << assistant::estimation(0, 0) << "Elle partira aux clients visés" + fin;
    QTest::newRow("sans estimation") << 500 << QByteArray(R"({"message": "Non"})")
                                     << "Elle partira aux clients visés" + fin;
}

// The dialog's sentence from the estimate on show; "Retour" sends nothing.
void TstCampagneEnvoi::dialogueEnvoi()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, reponse);
    QFETCH(QString, phrase);
    assistant::Banc banc;
    banc.estimer(statut, reponse);
    jusquALaVerification(banc);
    // The sentence depends on the estimate, so the dialog is opened only once the loading sign is
    // gone.
    QTRY_VERIFY(!banc.trouver(QStringLiteral("campagne_estimation_chargement")));
    banc.cliquer(QStringLiteral("campagne_envoyer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_envoi_phrase")));
    QCOMPARE(banc.texte(QStringLiteral("campagne_envoi_phrase")), phrase);
    banc.cliquer(QStringLiteral("campagne_envoi_retour"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("campagne_envoi_phrase")));
    // Not even the draft is created. The estimates are also POST requests, but on their own path,
    // so they are not in this count.
    QCOMPARE(banc.nombre("POST", chemin), 0);
}

// Opened on a Tuesday at 15:00 it proposes Wednesday at 10:00, sent as 09:00Z in winter; the
// campaign is created first, then followed on its page.
void TstCampagneEnvoi::programmation()
{
    assistant::Banc banc;
    // Set before the page opens: the proposed date is worked out from this clock.
    banc.horloge.setNow(QDateTime(QDate(2024, 12, 17), QTime(15, 0)));
    banc.serveur.repondre("POST", api + chemin, 201, assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    banc.serveur.repondre("POST", api + chemin + QStringLiteral("/42/envoyer"), 200,
        assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    banc.serveur.repondre("GET", api + chemin + QStringLiteral("/42"), 200,
        assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    jusquALaVerification(banc);
    banc.cliquer(QStringLiteral("campagne_envoyer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_envoi_date")));
    QCOMPARE(banc.texte(QStringLiteral("campagne_envoi_date")), QStringLiteral("mercredi 18 décembre à 10:00"));
    // The date can be changed only once the scheduled choice is made, and that choice also renames
    // the confirm button.
    QVERIFY(!banc.trouver<QAbstractButton>(QStringLiteral("campagne_envoi_choisir_date"))->isEnabled());
    QCOMPARE(banc.bouton(QStringLiteral("campagne_confirmer_envoi"))->text(), QStringLiteral("Envoyer maintenant"));
    banc.cliquer(QStringLiteral("campagne_envoi_programme"));
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("campagne_envoi_choisir_date"))->isEnabled());
    QCOMPARE(banc.bouton(QStringLiteral("campagne_confirmer_envoi"))->text(), QStringLiteral("Programmer"));
    banc.cliquer(QStringLiteral("campagne_confirmer_envoi"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/campagnes/42"));
    QCOMPARE(banc.annonce(), QStringLiteral("Campagne programmée."));
    QCOMPARE(banc.nombre("POST", chemin), 1);
    const boost::json::object corps = banc.dernierCorps("POST", chemin + QStringLiteral("/42/envoyer"));
    QCOMPARE(corps.at("envoyer_le").as_string(), "2024-12-18T09:00:00.000Z");
}

// Scheduled on the nights the clocks change: 02:30 on 30 March 2025 does not exist, the dialog says
// so under the date and stays, nothing is saved or sent; 02:30 on 26 October 2025 is the first of
// the two, summer time.
void TstCampagneEnvoi::programmationAuxChangementsDHeure()
{
    assistant::Banc banc;
    banc.horloge.setNow(QDateTime(QDate(2024, 12, 17), QTime(15, 0)));
    banc.serveur.repondre(
        "POST", api + chemin, 201, assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    banc.serveur.repondre("POST", api + chemin + QStringLiteral("/42/envoyer"), 200,
        assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    banc.serveur.repondre("GET", api + chemin + QStringLiteral("/42"), 200,
        assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    jusquALaVerification(banc);
    banc.cliquer(QStringLiteral("campagne_envoyer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_envoi_date")));
    banc.cliquer(QStringLiteral("campagne_envoi_programme"));
    // At 02:30 on that day; true once the dialog reads `attendu`.
    const auto programmer = [&](const QDate &jour, const QString &attendu) {
        banc.cliquer(QStringLiteral("campagne_envoi_choisir_date"));
        const QString cle = QStringLiteral("date_jour_") + jour.toString(Qt::ISODate);
        if (!QTest::qWaitFor(
                [&] { return banc.trouver(QStringLiteral("date_mois_suivant")) != nullptr; }, 2000))
            return false;
        // The month's days show once laid out.
        const auto jourAffiche
            = [&] { return QTest::qWaitFor([&] { return banc.trouver(cle) != nullptr; }, 200); };
        // Looks for the day for up to 200 ms, then turns to the next month. Starting from December
        // 2024, March 2025 takes 3 turns and October 2025 takes 10, within the limit of 13. The
        // loop may also end on that limit, hence the second look for the day after it.
        for (int i = 0; i < 13 && !jourAffiche(); ++i)
            banc.cliquer(QStringLiteral("date_mois_suivant"));
        if (!banc.trouver(cle))
            return false;
        banc.cliquer(cle);
        banc.cliquer(QStringLiteral("date_valider"));
        if (!QTest::qWaitFor([&] { return banc.champ(QStringLiteral("heure_heures")) != nullptr; }, 2000))
            return false;
        banc.saisir(QStringLiteral("heure_heures"), QStringLiteral("02"));
        banc.saisir(QStringLiteral("heure_minutes"), QStringLiteral("30"));
        banc.cliquer(QStringLiteral("heure_valider"));
        return QTest::qWaitFor(
            [&] { return banc.texte(QStringLiteral("campagne_envoi_date")) == attendu; }, 2000);
    };
    // The clocks jump from 02:00 to 03:00 that night. The date still shows the time as entered,
    // with the error under it.
    QVERIFY(programmer(QDate(2025, 3, 30), QStringLiteral("dimanche 30 mars à 02:30")));
    QCOMPARE(banc.texte(QStringLiteral("campagne_envoi_date_erreur")),
        QStringLiteral("Cette heure n'existe pas ce jour-là (changement d'heure)."));
    banc.cliquer(QStringLiteral("campagne_confirmer_envoi"));
    // Nothing is expected to happen, so there is nothing to wait for; the pause leaves time for a
    // wrong request or a closing dialog to show.
    QTest::qWait(50);
    QVERIFY(banc.trouver(QStringLiteral("campagne_envoi_date")));
    QCOMPARE(banc.nombre("POST", chemin), 0);

    // The same dialog is used again, so this also checks that a valid time clears the earlier
    // error.
    QVERIFY(programmer(QDate(2025, 10, 26), QStringLiteral("dimanche 26 octobre à 02:30")));
    QVERIFY(!banc.trouver(QStringLiteral("campagne_envoi_date_erreur")));
    banc.cliquer(QStringLiteral("campagne_confirmer_envoi"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/campagnes/42"));
    const boost::json::object corps = banc.dernierCorps("POST", chemin + QStringLiteral("/42/envoyer"));
    // 02:30 in summer time is two hours ahead of UTC, hence 00:30Z. The second 02:30 of that
    // night, in winter time, would be 01:30Z.
    QCOMPARE(corps.at("envoyer_le").as_string(), "2025-10-26T00:30:00.000Z");
}

// Sent now: an empty body. Refused: the message in the banner, on the same step, the campaign saved.
void TstCampagneEnvoi::envoiImmediatRefuse()
{
    assistant::Banc banc;
    banc.serveur.repondre("POST", api + chemin, 201, assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    banc.serveur.repondre("POST", api + chemin + QStringLiteral("/42/envoyer"), 409,
        R"({"message": "Aucun destinataire ne correspond."})");
    jusquALaVerification(banc);
    banc.cliquer(QStringLiteral("campagne_envoyer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_confirmer_envoi")));
    banc.cliquer(QStringLiteral("campagne_confirmer_envoi"));
    QTRY_COMPARE(banc.banniere(), QStringLiteral("Aucun destinataire ne correspond."));
    QCOMPARE(banc.etape(), 2);
    // The creation succeeded before the send was refused, so the page now edits campaign 42
    // instead of offering a new one.
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Modifier la campagne"));
    const auto envois = banc.serveur.requetes("POST", api + chemin + QStringLiteral("/42/envoyer"));
    QCOMPARE(envois.size(), 1);
    // No envoyer_le key at all means now. The body is tested for being JSON before it is read.
    QVERIFY(envois.constFirst().json && envois.constFirst().json->as_object().empty());
}

// The test dialog: filled for the chosen channels; both blank keeps it open; the mobile alone is
// sent alone, after the save, and the back end's text is announced.
void TstCampagneEnvoi::test()
{
    assistant::Banc banc({.email = false, .sms = true});
    banc.serveur.repondre("POST", api + chemin, 201, assistant::donnees(assistant::campagne(42, QStringLiteral("Noël"))));
    banc.serveur.repondre("POST", api + chemin + QStringLiteral("/42/test"), 200,
        R"({"data": {"message": "Test envoyé au 06 12 34 56 78."}})");
    jusquALaVerification(banc);
    banc.cliquer(QStringLiteral("campagne_tester"));
    QTRY_VERIFY(banc.champ(QStringLiteral("campagne_test_email")));
    // Both fields are there although only SMS is configured, and both start empty.
    QCOMPARE(banc.champ(QStringLiteral("campagne_test_email"))->text(), QString());
    QCOMPARE(banc.champ(QStringLiteral("campagne_test_telephone"))->text(), QString());
    // Spaces alone count as blank: the dialog stays open and the campaign is not even saved.
    banc.saisir(QStringLiteral("campagne_test_email"), QStringLiteral("   "));
    banc.cliquer(QStringLiteral("campagne_test_envoyer"));
    QTest::qWait(50);
    QVERIFY(banc.trouver(QStringLiteral("campagne_test_envoyer")));
    QCOMPARE(banc.nombre("POST", chemin), 0);
    banc.saisir(QStringLiteral("campagne_test_telephone"), QStringLiteral(" 0612345678 "));
    banc.cliquer(QStringLiteral("campagne_test_envoyer"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Test envoyé au 06 12 34 56 78."));
    QCOMPARE(banc.nombre("POST", chemin), 1);
    const boost::json::object corps = banc.dernierCorps("POST", chemin + QStringLiteral("/42/test"));
    // The email field still holds its three spaces and is left out of the body. The phone number
    // is sent without the spaces typed around it.
    QCOMPARE(corps.size(), 1u);
    QCOMPARE(corps.at("telephone").as_string(), "0612345678");
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstCampagneEnvoi)
#include "tst_campagne_envoi.moc"
