/*
 * Drives the appointment form through a real window and a scripted HTTP server, then checks what
 * the user sees and what is sent. A test scripts its answers and sets the clock when it needs to,
 * opens a location, acts on widgets found by object name, and compares labels, request bodies and
 * the final location. Answers and clock must be in place before the page opens, because the page
 * reads both while loading. Most effects arrive through the event loop, so checks that follow a
 * request wait on a condition instead of reading at once.
 */
#include "banc_formulaire.h"

#include "core/ui/champ_formulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/puce.h"
#include "features/rendez_vous/presentation/agenda_page.h"
#include "features/rendez_vous/presentation/rendez_vous_formulaire_page.h"
#include "features/rendez_vous/presentation/widgets/bande_jours.h"
#include "features/rendez_vous/presentation/widgets/disposition_grille.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include "support/json_test.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using formulaire::Banc;
namespace bj = boost::json;

// A key press and release where the keyboard is, as the shortcuts receive it.
void touche(QWidget *fenetre, Qt::Key cle, Qt::KeyboardModifiers mods = {}, const QString &texte = {})
{
    // With nothing focused the window itself receives the key, so a shortcut can still be tried
    // just after a page opens. The target is worked out once for both events: if the press opens
    // another page and moves the focus, the release still goes to the widget that got the press.
    QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : fenetre;
    QKeyEvent appui(QEvent::KeyPress, cle, mods, texte);
    // sendEvent delivers before it returns, which is why an event on the stack is enough here;
    // postEvent would need one on the heap.
    QApplication::sendEvent(cible, &appui);
    QKeyEvent relache(QEvent::KeyRelease, cle, mods, texte);
    QApplication::sendEvent(cible, &relache);
}

// The days of the strip's tiles, in their order; the selected ones only when asked.
QStringList joursDeLaBande(const Banc &b, bool selectionnees = false)
{
    // ISO dates make the result directly comparable with the tiles' object names and with lists
    // built by addDays. Hidden tiles are left out, so a strip being replaced is not counted
    // together with its successor.
    QStringList jours;
    for (TuileJour *t : b.vue->findChildren<TuileJour *>())
        if (t->isVisible() && (!selectionnees || t->selectionnee()))
            jours << t->jour().toString(Qt::ISODate);
    return jours;
}

// Qt Test runs the private slots in the order they are declared, and calls a slot once for each
// row of the slot of the same name ending in _data. Each run builds its own Banc, so scripted
// answers, clock and router do not carry over from one row to the next.
class TstFormulaireRendezVous : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. Expected bodies are in UTC while the form shows local time,
    // so the results hold only in this zone: 09:00 on 14 May is 07:00Z, and the clock-change tests
    // need its transition dates.
    void initTestCase() { qputenv("TZ", "Europe/Paris"); }

    // What the query proposes, and what the form starts from without it.
    void valeursInitiales_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("client");
        // With an empty query the form falls back to the bench's current day, Friday 3 May, at
        // 10:00, with no client.
        QTest::newRow("sans requête") << "/agenda/nouveau" << "ven. 3 mai · 10:00" << "Choisir le client";
        // An hour of one digit is accepted and shown with two: 9:05 becomes 09:05.
        QTest::newRow("jour et heure") << "/agenda/nouveau?jour=2024-05-14&heure=9:05" << "mar. 14 mai · 09:05"
                                       << "Choisir le client";
        // 24:00 is outside the range of a day, so the time is dropped as if it were absent and the
        // default 10:00 is used; the form still opens.
        QTest::newRow("heure illisible") << "/agenda/nouveau?heure=24:00" << "ven. 3 mai · 10:00"
                                         << "Choisir le client";
        // A client that is not a number leaves the field unchosen instead of failing the page. The
        // test also checks that client 4 is not requested in this case.
        QTest::newRow("client illisible") << "/agenda/nouveau?client=abc" << "ven. 3 mai · 10:00"
                                          << "Choisir le client";
        QTest::newRow("client proposé") << "/agenda/nouveau?client=4" << "ven. 3 mai · 10:00" << "Camille Morel";
    }
    void valeursInitiales()
    {
        QFETCH(QString, location);
        QFETCH(QString, resume);
        QFETCH(QString, client);
        Banc b;
        QVERIFY(b.ouvrir(location));
        QCOMPARE(b.libelle(QStringLiteral("barre_page_titre")), QStringLiteral("Nouveau rendez-vous"));
        QCOMPARE(b.resume(), resume);
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_client_nom")), client);
        // The practitioner is already chosen on opening, whatever the query says. Later bodies
        // carry this default as user_id 1.
        QCOMPARE(b.trouver<QComboBox>(QStringLiteral("rdv_form_praticien"))->currentText(),
            QStringLiteral("Claire Dubois"));
        QCOMPARE(b.champ(QStringLiteral("rdv_form_remise"))->text(), QStringLiteral("0"));
        // The client's record is read exactly once when the query proposes it, and not at all
        // otherwise. The expected count is derived from the expected name, which avoids one more
        // column.
        QCOMPARE(b.envois("GET", QStringLiteral("/clients/4")), qsizetype(client == QStringLiteral("Camille Morel") ? 1 : 0));
    }

    // The package bought first is offered; turned off, the session is paid; the body says which.
    void creationSurForfait()
    {
        Banc b;
        // The id in the answer decides where the form goes after saving: 77 here leads to
        // /agenda/77 below.
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"), 201,
            formulaire::donnees(formulaire::rendezVous(77)));
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?client=4&jour=2024-05-14&heure=9:00")));
        // A client alone is not enough to offer a package: the choice appears only after a service
        // is picked too.
        QVERIFY(!b.trouver(QStringLiteral("rdv_form_forfait")));
        QVERIFY(b.choisirPrestation(1));
        // The offer may need answers from the server, so its appearance is waited for before its
        // texts are read.
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_forfait")) != nullptr; }));
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_forfait_titre")),
            QStringLiteral("Décompter une séance du « Forfait visage »"));
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_forfait_detail")),
            QStringLiteral("3 séances restantes avant ce rendez-vous."));
        // The end comes from the service's length: 09:00 plus 60 minutes gives 10:00. The last
        // part tells how the session is settled, by package here and by a price once the switch is
        // off.
        QCOMPARE(b.resume(), QStringLiteral("mar. 14 mai · 09:00–10:00 · Soin visage éclat · sur forfait"));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_utiliser_forfait")));
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_forfait_detail")),
            QStringLiteral("Le rendez-vous sera payant (55,00\u00a0€)."));
        QCOMPARE(b.resume(), QStringLiteral("mar. 14 mai · 09:00–10:00 · Soin visage éclat · 55,00\u00a0€"));
        // A second click puts the package back, so the body below must say true. This shows that
        // the switch can be changed both ways without leaving the price in the summary's place or
        // in the request.
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_utiliser_forfait")));
        // The spaces around the number are deliberate: the body must hold the number 15, neither a
        // string nor a refusal.
        b.saisir(QStringLiteral("rdv_form_remise"), QStringLiteral(" 15 "));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/77"); }, 5000));
        // 09:00 in Paris in May is UTC+2, hence 07:00Z. The untouched remark is sent as null, not
        // as an empty string, and the discount as an integer.
        QCOMPARE_JSON(b.dernierCorps("POST", QStringLiteral("/rendez-vous")),
            R"({"client_id": 4, "prestation_id": 1, "debut": "2024-05-14T07:00:00.000Z", "user_id": 1,
                "remise_pourcentage": 15, "remarque": null, "utiliser_forfait": true})");
        // The form's location was replaced: back leads past it, to the agenda.
        b.routeur()->pop();
        QCOMPARE(b.location(), QStringLiteral("/agenda"));
    }

    void sansClientNiPrestation()
    {
        Banc b;
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau")));
        // 101 is the first whole number above the accepted range of 0 to 100, so it tests the
        // upper bound itself.
        b.saisir(QStringLiteral("rdv_form_remise"), QStringLiteral("101"));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        // One save reports the three problems together. The missing client goes to the banner,
        // while the service and the discount have their message under their own field.
        QCOMPARE(b.bandeau(), QStringLiteral("Choisissez le client."));
        QCOMPARE(b.erreurSous(QStringLiteral("rdv_form_prestation")), QStringLiteral("Choisissez la prestation."));
        QCOMPARE(b.erreurSous(QStringLiteral("rdv_form_remise")), QStringLiteral("Entre 0 et 100 %."));
        // Choosing the service clears its message at once; the discount's stays until the next save.
        QVERIFY(b.choisirPrestation(2));
        QCOMPARE(b.erreurSous(QStringLiteral("rdv_form_prestation")), QString());
        QCOMPARE(b.erreurSous(QStringLiteral("rdv_form_remise")), QStringLiteral("Entre 0 et 100 %."));
        // The form's own checks come before any request, so the server sees nothing while one of
        // them fails.
        QCOMPARE(b.envois("POST", QStringLiteral("/rendez-vous")), qsizetype(0));
    }

    // Two refusals overridden one after the other: the third request carries both flags.
    void refusSurmontes()
    {
        Banc b;
        // Answers scripted for the same method and path are used up in order, one for each
        // request: first the Cal.com refusal, then the closed institute, then the success.
        // Swapping these calls would change which dialog comes first.
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"),
            {.statut = 409, .corps = formulaire::refus("creneau_refuse", "Cal.com refuse ce créneau.")});
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"),
            {.statut = 409, .corps = formulaire::refus("indisponible", "L'institut est fermé.")});
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"), 201,
            formulaire::donnees(formulaire::rendezVous(78)));
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?client=4")));
        QVERIFY(b.choisirPrestation(2));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_passer_outre_calcom")) != nullptr; }));
        // The dialog joins the server's own message and a fixed question, separated by an empty
        // line. The text therefore depends on the answer's message, while the question depends on
        // its code.
        QCOMPARE(b.libelle(QStringLiteral("confirmer_message")),
            QStringLiteral("Cal.com refuse ce créneau.\n\nLe réserver quand même ? Il sera bloqué sur Cal.com, même "
                           "s'il chevauche un autre rendez-vous."));
        // The dialog is answered with the form no longer busy.
        QVERIFY(b.bouton(QStringLiteral("rdv_form_enregistrer"))->isEnabled());
        QVERIFY(b.cliquer(QStringLiteral("rdv_passer_outre_calcom")));
        // Both dialogs use the same button name, so finding the button proves nothing. Waiting for
        // the second request and for the new message makes sure that the next click answers the
        // second refusal and not the first dialog on its way out.
        QVERIFY(QTest::qWaitFor([&] {
            return b.envois("POST", QStringLiteral("/rendez-vous")) == 2
                && b.libelle(QStringLiteral("confirmer_message")).startsWith(QStringLiteral("L'institut"));
        }));
        QVERIFY(b.cliquer(QStringLiteral("rdv_passer_outre_calcom")));
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/78"); }, 5000));
        const auto requetes = b.serveur.requetes("POST", formulaire::api + QStringLiteral("/rendez-vous"));
        QCOMPARE(requetes.size(), qsizetype(3));
        // Flags are absent until the user agrees to them, and an agreement is kept for the
        // following attempts. If the third request dropped forcer, the server could refuse for the
        // first reason again and the user would go round in circles.
        QVERIFY(!requetes[0].json->as_object().contains("forcer"));
        QCOMPARE_JSON(requetes[1].json->as_object().at("forcer"), "true");
        QVERIFY(!requetes[1].json->as_object().contains("ignorer_indisponibilite"));
        QCOMPARE_JSON(requetes[2].json->as_object().at("forcer"), "true");
        QCOMPARE_JSON(requetes[2].json->as_object().at("ignorer_indisponibilite"), "true");
    }

    // A declined override, and refusals that cannot be overridden, show in the banner.
    void refusAffiches_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<bool>("dialogue");
        QTest::addColumn<QString>("bandeau");
        QTest::addColumn<QString>("sousRemise");
        QTest::addColumn<QString>("sousRemarque");
        // This row is the only one that opens a dialog. It shows that an unreachable Cal.com can
        // be overridden like a refused slot, and that declining turns the dialog's message into
        // the banner.
        QTest::newRow("calcom décliné") << 503 << formulaire::refus("calcom_injoignable", "Cal.com ne répond pas.")
                                        << true << "Cal.com ne répond pas." << "" << "";
        // Errors keyed by a field the form shows go under that field, and the banner holds only a
        // general sentence. The server's overall message, "Non.", is not displayed.
        QTest::newRow("422 sous les champs")
            << 422
            << QByteArray("{\"message\": \"Non.\", \"errors\": {\"remise_pourcentage\": [\"Trop.\"], "
                          "\"remarque\": [\"Trop long.\"]}}")
            << false << "Certains champs sont à corriger." << "Trop." << "Trop long.";
        // The start has no place of its own for a server message, so its text becomes the banner
        // in full.
        QTest::newRow("422 sur le début")
            << 422 << QByteArray("{\"message\": \"Non.\", \"errors\": {\"debut\": [\"Date passée.\"]}}") << false
            << "Date passée." << "" << "";
        // The key is known to the server but matches no field message on the page. Only the
        // general sentence appears, and neither field receives the text.
        QTest::newRow("422 sans champ du formulaire")
            << 422
            << QByteArray(
                   "{\"message\": \"Non.\", \"errors\": {\"utiliser_forfait\": [\"Pas de forfait.\"]}}")
            << false << "Certains champs sont à corriger."
            << ""
            << "";
        // With a status other than 422 and no code that can be overridden, the server's message
        // goes to the banner as it is.
        QTest::newRow("autre refus") << 500 << QByteArray("{\"message\": \"Panne du serveur.\"}") << false
                                     << "Panne du serveur." << "" << "";
    }
    void refusAffiches()
    {
        QFETCH(int, statut);
        QFETCH(QByteArray, corps);
        QFETCH(bool, dialogue);
        QFETCH(QString, bandeau);
        QFETCH(QString, sousRemise);
        QFETCH(QString, sousRemarque);
        Banc b;
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"), statut, corps);
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?client=4")));
        QVERIFY(b.choisirPrestation(2));
        // A value different from the default 0 is typed so that the end of the test can prove that
        // a refusal does not reset what the user entered.
        b.saisir(QStringLiteral("rdv_form_remise"), QStringLiteral("20"));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        // The dialog has to be declined first: the banner stays empty while the question is open,
        // so the wait below would run out.
        if (dialogue)
            QVERIFY(b.cliquer(QStringLiteral("confirmer_retour")));
        QVERIFY(QTest::qWaitFor([&] { return !b.bandeau().isEmpty(); }, 5000));
        QCOMPARE(b.bandeau(), bandeau);
        QCOMPARE(b.erreurSous(QStringLiteral("rdv_form_remise")), sousRemise);
        QCOMPARE(b.erreurSous(QStringLiteral("rdv_form_remarque")), sousRemarque);
        // Declining sends no second request, and the form stays on its location with its input,
        // ready for another try.
        QCOMPARE(b.envois("POST", QStringLiteral("/rendez-vous")), qsizetype(1));
        QCOMPARE(b.champ(QStringLiteral("rdv_form_remise"))->text(), QStringLiteral("20"));
        QCOMPARE(b.location(), QStringLiteral("/agenda/nouveau?client=4"));
    }

    // The day and time become an instant by the one rule: a time the clocks skip is refused under
    // the time, with no end shown and nothing sent; a time they show twice is the first of the two.
    // The refusal is the time's: the time is marked, its message nearer to it than to what follows.
    void heuresDuChangement_data()
    {
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<QString>("debut"); // sent; none when refused
        // On 28 March 2027 Paris clocks jump from 02:00 to 03:00, so 02:30 names no instant.
        // Without an instant there is no end to work out, which is why both texts show the bare
        // start.
        QTest::newRow("heure sautée") << "2027-03-28"
                                      << "dimanche 28 mars 2027"
                                      << "dim. 28 mars · 02:30 · Massage relaxant · 45,00\u00a0€"
                                      << "Cette heure n'existe pas ce jour-là (changement d'heure)."
                                      << "";
        // On 31 October 2027 clocks go back from 03:00 to 02:00. The first 02:30 is in summer
        // time, UTC+2, so 00:30Z. Adding the 45 minutes of the service gives 01:15Z, read as 02:15
        // in winter time: the end looks earlier than the start, yet it is right.
        QTest::newRow("heure répétée") << "2027-10-31"
                                       << "dimanche 31 octobre 2027 · fin prévue à 02:15"
                                       << "dim. 31 oct. · 02:30–02:15 · Massage relaxant · 45,00\u00a0€"
                                       << ""
                                       << "2027-10-31T00:30:00.000Z";
    }
    void heuresDuChangement()
    {
        QFETCH(QString, jour);
        QFETCH(QString, date);
        QFETCH(QString, resume);
        QFETCH(QString, erreur);
        QFETCH(QString, debut);
        Banc b;
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"), 201,
            formulaire::donnees(formulaire::rendezVous(77)));
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?client=4&jour=%1&heure=02:30").arg(jour)));
        // The service is needed before the texts are compared, since its length gives the end and
        // its price closes the summary.
        QVERIFY(b.choisirPrestation(2));
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_date_texte")), date);
        QCOMPARE(b.resume(), resume);
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_heure_erreur")), erreur);
        QWidget *heure = b.trouver(QStringLiteral("rdv_form_heure"));
        // The mark is a property on the time button itself, so it must follow the error in both
        // rows: set for the skipped hour, unset for the repeated one.
        QCOMPARE(heure->property("erreur").toBool(), !erreur.isEmpty());
        if (!erreur.isEmpty()) {
            auto *message = b.trouver<QLabel>(QStringLiteral("rdv_form_heure_erreur"));
            // What follows: the free slots, or the practitioner when Cal.com offers none.
            QWidget *suite = b.trouver(QStringLiteral("rdv_creneaux"));
            if (!suite)
                suite = b.trouver(QStringLiteral("rdv_form_praticien_champ"));
            // Turns a height inside a widget into a height in its window. The three widgets may
            // have different parents, so their own coordinates could not be subtracted from each
            // other.
            const auto y = [](const QWidget *w, int dy) { return w->mapTo(w->window(), QPoint(0, dy)).y(); };
            // The gap runs from the button's lower edge to the message's contents. Using
            // contentsRect leaves the label's margins out of the message, so they count as
            // distance, as they do for the eye.
            const int dessus = y(message, message->contentsRect().top()) - y(heure, heure->height());
            // QRect::bottom() is the last row inside the rectangle, not the edge below it, hence
            // the + 1. For a top of 0 and a height of 20 it returns 19.
            const int dessous = y(suite, 0) - y(message, message->contentsRect().bottom() + 1);
            // The first gap must not be negative, which would be an overlap, and must be strictly
            // smaller than the second; equal gaps would leave it unclear which field the message
            // belongs to. Both numbers are printed on failure.
            QVERIFY2(dessus >= 0 && dessus < dessous,
                qPrintable(QStringLiteral("%1 %2").arg(dessus).arg(dessous)));
        }
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        if (debut.isEmpty()) {
            QCOMPARE(b.libelle(QStringLiteral("rdv_form_heure_erreur")), erreur);
            // The absence of a request cannot be waited for, so the loop runs for a short while to
            // let a wrongly sent one reach the server before the count is taken.
            QTest::qWait(50);
            QCOMPARE(b.envois("POST", QStringLiteral("/rendez-vous")), qsizetype(0));
            QCOMPARE(b.location(), QStringLiteral("/agenda/nouveau?client=4&jour=%1&heure=02:30").arg(jour));
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/77"); }, 5000));
        const std::optional<bj::value> corps = b.dernierCorps("POST", QStringLiteral("/rendez-vous"));
        // The optional is checked before it is read: with no recorded body, the next line would
        // dereference an empty value.
        QVERIFY(corps);
        QCOMPARE(QString::fromStdString(std::string(corps->at("debut").as_string())), debut);
    }

    // An appointment of the second 02:30 (winter time) edited without touching its time keeps its
    // instant: no start is sent.
    void modificationDansLHeureRepetee()
    {
        // The names given to Banc in these tests each go with an answer that the test scripts
        // itself, here the appointment read by GET.
        Banc b({QStringLiteral("rdv12")});
        bj::object r = formulaire::rendezVous(12);
        // 01:30Z is the second 02:30 of that night, in winter time, UTC+1. The same clock time
        // typed in the form would mean the first one, 00:30Z, so working the start out again from
        // the displayed day and time would move the appointment an hour earlier.
        r["debut"] = "2027-10-31T01:30:00.000Z";
        r["fin"] = "2027-10-31T02:30:00.000Z";
        b.serveur.repondre(
            "GET", formulaire::api + QStringLiteral("/rendez-vous/12"), 200, formulaire::donnees(r));
        // Starting on the appointment and pushing the form puts the appointment beneath it in the
        // router, which gives the save a page to go back to.
        b.demarrer(QStringLiteral("/agenda/12"));
        b.routeur()->push(QStringLiteral("/agenda/12/modifier"));
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000));
        QCOMPARE(b.resume(), QStringLiteral("dim. 31 oct. · 02:30–03:30 · Soin visage éclat · 55,00\u00a0€"));
        // Something else has to change, otherwise nothing would be sent and the missing start
        // would prove nothing.
        b.saisir(QStringLiteral("rdv_form_remise"), QStringLiteral("10"));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/12"); }, 5000));
        // The comparison covers the whole body, so an added debut would make it fail.
        QCOMPARE_JSON(
            b.dernierCorps("PATCH", QStringLiteral("/rendez-vous/12")), R"({"remise_pourcentage": 10})");
    }

    // An edit sends what changed only, and goes back to the appointment.
    void modification()
    {
        Banc b({QStringLiteral("rdv12")});
        b.serveur.repondre("GET", formulaire::api + QStringLiteral("/rendez-vous/12"), 200,
            formulaire::donnees(formulaire::rendezVous(12, 1, "Allergie")));
        b.demarrer(QStringLiteral("/agenda/12"));
        b.routeur()->push(QStringLiteral("/agenda/12/modifier"));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000));
        QCOMPARE(b.libelle(QStringLiteral("barre_page_titre")), QStringLiteral("Modifier le rendez-vous"));
        // The client is shown with this notice when editing, and the body sent below holds no
        // client_id.
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_client_fixe")), QStringLiteral("Le client ne peut pas être changé."));
        QCOMPARE(b.resume(), QStringLiteral("mar. 14 mai · 09:00–10:00 · Soin visage éclat · 55,00\u00a0€"));
        QCOMPARE(b.bouton(QStringLiteral("rdv_form_enregistrer"))->text(), QStringLiteral("Enregistrer"));
        b.saisir(QStringLiteral("rdv_form_remise"), QStringLiteral("10"));
        // The remark was "Allergie". Spaces alone count as an empty remark, which is a change and
        // is sent as null to erase the stored text.
        b.trouver<QPlainTextEdit>(QStringLiteral("rdv_form_remarque"))->setPlainText(QStringLiteral("   "));
        // Unassigned is a real value for the practitioner: it is sent as user_id null. Leaving the
        // key out would mean unchanged.
        b.choisirPraticien(QStringLiteral("Non attribué"));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/12"); }, 5000));
        // Three fields were touched and three are sent. The start and the service kept their
        // values and do not appear.
        QCOMPARE_JSON(b.dernierCorps("PATCH", QStringLiteral("/rendez-vous/12")),
            R"({"user_id": null, "remise_pourcentage": 10, "remarque": null})");
    }

    // Saved with nothing changed (Ctrl+Enter, or the button): nothing is sent, the form goes back
    // as after a save.
    void modificationSansChangement_data()
    {
        QTest::addColumn<bool>("clavier");
        QTest::newRow("Ctrl+Entrée") << true;
        QTest::newRow("bouton") << false;
    }
    void modificationSansChangement()
    {
        QFETCH(bool, clavier);
        Banc b({QStringLiteral("rdv12")});
        b.serveur.repondre("GET", formulaire::api + QStringLiteral("/rendez-vous/12"), 200,
            formulaire::donnees(formulaire::rendezVous(12, 1, "Allergie")));
        b.demarrer(QStringLiteral("/agenda/12"));
        b.routeur()->push(QStringLiteral("/agenda/12/modifier"));
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000));
        // The remark is a multi-line editor, where Return normally adds a line. Pressing the keys
        // with the focus there shows that the save wins over the editor's own handling and leaves
        // the text unchanged.
        if (clavier) {
            QWidget *remarque = b.trouver(QStringLiteral("rdv_form_remarque"));
            remarque->setFocus();
            QTest::keyClick(remarque, Qt::Key_Return, Qt::ControlModifier);
        } else {
            QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
        }
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/12"); }, 5000));
        // A request would have been answered before the form went back.
        QCOMPARE(b.envois("PATCH", QStringLiteral("/rendez-vous/12")), qsizetype(0));
    }

    // The free slots follow the service; the edited appointment's id goes with its own service only.
    void creneauxDUneModification()
    {
        // The form is opened directly here, with no page beneath it, as this test only looks at
        // the requests and does not save.
        Banc b;
        b.demarrer(QStringLiteral("/agenda/12/modifier"));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000));
        const QString chemin = formulaire::api + QStringLiteral("/rendez-vous/creneaux");
        // The first reading comes from the service already held by the appointment, without any
        // action from the user.
        QVERIFY(QTest::qWaitFor([&] { return !b.serveur.requetes("GET", chemin).isEmpty(); }));
        // The id tells the server which appointment is being edited, so that the slots are read
        // with it in mind.
        QCOMPARE(b.serveur.requetes("GET", chemin).last().parametre(QStringLiteral("rendez_vous_id")).value_or(QString()),
            QStringLiteral("12"));
        // Another service starts a second reading. The wait asks for exactly two requests, so one
        // sent twice before the check would be noticed.
        QVERIFY(b.choisirPrestation(2));
        QVERIFY(QTest::qWaitFor([&] { return b.serveur.requetes("GET", chemin).size() == 2; }));
        QCOMPARE(b.serveur.requetes("GET", chemin).last().parametre(QStringLiteral("prestation_id")).value_or(QString()),
            QStringLiteral("2"));
        // The parameter must be missing, not empty: with another service, the slots no longer
        // concern the appointment as it was booked.
        QVERIFY(!b.serveur.requetes("GET", chemin).last().parametre(QStringLiteral("rendez_vous_id")));
    }

    // The three states of the free slots and their texts.
    void creneauxLibres_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("puces");
        using formulaire::donnees;
        // Connected, without error and without slots: the text explains the empty day and reminds
        // the user that a time can still be booked.
        QTest::newRow("aucun") << 200 << donnees(bj::object{{"calcom", true}, {"creneaux", bj::array{}}, {"erreur", nullptr}})
                               << "Aucun créneau libre sur Cal.com ce jour-là. Choisissez une autre date, ou une "
                                  "heure à réserver quand même."
                               << QStringList();
        // The answer is a success at HTTP level but carries an error from Cal.com, and that reason
        // is added to the sentence.
        QTest::newRow("erreur de Cal.com")
            << 200 << donnees(bj::object{{"calcom", true}, {"creneaux", bj::array{}}, {"erreur", "Clé refusée."}})
            << "Créneaux libres indisponibles : Clé refusée." << QStringList();
        // The request itself fails and gives no reason, so the sentence stops after stating that
        // the slots are unavailable.
        QTest::newRow("échec") << 500 << QByteArray("{}") << "Créneaux libres indisponibles." << QStringList();
        // Without Cal.com there is nothing to say: the empty text here means that the whole
        // section disappears, as the test checks further on.
        QTest::newRow("sans Cal.com")
            << 200 << donnees(bj::object{{"calcom", false}, {"creneaux", bj::array{}}, {"erreur", nullptr}}) << ""
            << QStringList();
        const auto creneau = [](const char *debut, const char *fin) { return bj::object{{"debut", debut}, {"fin", fin}}; };
        // Times are in UTC and the day is in summer time: 12:00Z, 09:45Z and 10:00Z become 14:00,
        // 11:45 and 12:00. Noon belongs to the afternoon. The answer is deliberately unsorted, and
        // the expected list keeps its order within a group, with 14:00 before 12:00.
        QTest::newRow("matin et après-midi")
            << 200
            << donnees(bj::object{{"calcom", true},
                   {"creneaux",
                       bj::array{creneau("2024-05-14T12:00:00.000Z", "2024-05-14T13:00:00.000Z"),
                           creneau("2024-05-14T09:45:00.000Z", "2024-05-14T10:45:00.000Z"),
                           creneau("2024-05-14T10:00:00.000Z", "2024-05-14T11:00:00.000Z")}},
                   {"erreur", nullptr}})
            << "" << QStringList{"matin:rdv_creneau_1145", "apres_midi:rdv_creneau_1400", "apres_midi:rdv_creneau_1200"};
    }
    void creneauxLibres()
    {
        QFETCH(int, statut);
        QFETCH(QByteArray, corps);
        QFETCH(QString, texte);
        QFETCH(QStringList, puces);
        Banc b({QStringLiteral("creneaux")});
        // The delay keeps the answer back long enough for the loading text to be read; an
        // immediate answer could replace it before the check.
        b.serveur.repondre("GET", formulaire::api + QStringLiteral("/rendez-vous/creneaux"),
            {.statut = statut, .corps = corps, .delai = std::chrono::milliseconds(300)});
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?jour=2024-05-14&heure=14:00")));
        // Slots depend on the length of a service, so the section does not exist until one is
        // chosen.
        QVERIFY(!b.trouver(QStringLiteral("rdv_creneaux")));
        QVERIFY(b.choisirPrestation(1));
        QCOMPARE(b.libelle(QStringLiteral("rdv_creneaux_etat")), QStringLiteral("Créneaux libres sur Cal.com…"));
        // The answer comes 300 ms later; the groups of times show on the turn after.
        QTRY_COMPARE(b.libelle(QStringLiteral("rdv_creneaux_etat")), texte);
        // Gives each chip as its group and its name, so that one comparison covers which chips
        // exist, in which group and in what order. A group that is not on the page adds nothing,
        // which makes an empty list the normal result for the rows with a text.
        const auto obtenues = [&b] {
            QStringList noms;
            for (const char *groupe : {"matin", "apres_midi"})
                if (QWidget *g = b.trouver(QStringLiteral("rdv_creneaux_") + QLatin1String(groupe)))
                    for (Puce *p : g->findChildren<Puce *>())
                        noms << QLatin1String(groupe) + QLatin1Char(':') + p->objectName();
            return noms;
        };
        QTRY_COMPARE(obtenues(), puces);
        if (puces.isEmpty()) {
            // With no chips, the section is there exactly when it has a text to show.
            QCOMPARE(b.trouver(QStringLiteral("rdv_creneaux")) != nullptr, !texte.isEmpty());
            return;
        }
        // The time given by the location, 14:00, is one of the free slots, so its chip is checked
        // without a click.
        QVERIFY(b.trouver<Puce>(QStringLiteral("rdv_creneau_1400"))->isChecked());
        // Clicking a chip sets the form's time, and the checked chip follows that time: 11:45
        // becomes checked and 14:00 is released.
        QVERIFY(b.cliquer(QStringLiteral("rdv_creneau_1145")));
        QCOMPARE(b.bouton(QStringLiteral("rdv_form_heure"))->text(), QStringLiteral("11:45"));
        QVERIFY(b.trouver<Puce>(QStringLiteral("rdv_creneau_1145"))->isChecked());
        QVERIFY(!b.trouver<Puce>(QStringLiteral("rdv_creneau_1400"))->isChecked());
    }

    // An absence warns only for its own practitioner; a closing for everyone.
    void avertissementIndisponibilite()
    {
        Banc b({QStringLiteral("indisponibilites")});
        // Builds an unavailability from 07:00Z to 10:00Z, which is 9:00 to 12:00 in Paris and so
        // covers the form's 10:00. Only the id, the type and the practitioners vary.
        const auto indispo = [](int id, const char *type, bj::array praticiens) {
            return bj::object{{"id", id}, {"type", type}, {"motif", "formation"}, {"note", nullptr},
                {"journee_entiere", false}, {"debut", "2024-05-14T07:00:00.000Z"},
                {"fin", "2024-05-14T10:00:00.000Z"}, {"date_debut", "2024-05-14"}, {"date_fin", "2024-05-14"},
                {"periode", "le mardi 14 mai de 9:00 à 12:00"}, {"praticiens", std::move(praticiens)}};
        };
        b.serveur.repondre("GET", formulaire::api + QStringLiteral("/indisponibilites"), 200,
            formulaire::donnees(
                bj::array{indispo(5, "absence", bj::array{bj::object{{"id", 2}, {"nom", "Moreau"}, {"prenom", "Inès"}}})}));
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?jour=2024-05-14&heure=10:00")));
        // The page shown before the form (the home) reads today's: the form reads its own day alone.
        const auto duJour = [&] {
            const auto requetes = b.serveur.requetes("GET", formulaire::api + QStringLiteral("/indisponibilites"));
            return std::count_if(requetes.cbegin(), requetes.cend(), [](const auto &r) {
                return r.parametre(QStringLiteral("du")) == QStringLiteral("2024-05-14")
                    && r.parametre(QStringLiteral("au")) == QStringLiteral("2024-05-14");
            });
        };
        QVERIFY(QTest::qWaitFor([&] { return duJour() > 0; }));
        QCOMPARE(duJour(), 1);
        // The request has been seen but its answer may still be on the way. The pause lets it be
        // applied, so that the missing banner means no warning and not simply too early.
        QTest::qWait(100);
        QVERIFY(!b.trouver(QStringLiteral("rdv_form_indisponible")));
        // The absence belongs to practitioner 2. The form opened on another one, so the banner
        // must appear on this change alone.
        b.choisirPraticien(QStringLiteral("Inès Moreau"));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_indisponible")) != nullptr; }));
        QCOMPARE(b.bandeau(QStringLiteral("rdv_form_indisponible")),
            QStringLiteral("Indisponible le mardi 14 mai de 9:00 à 12:00 : il faudra confirmer pour réserver quand même."));
        // With nobody assigned, an absence of one practitioner concerns no one, and the banner
        // goes away. Choosing her again must bring it back, so hiding it does not lose the data.
        b.choisirPraticien(QStringLiteral("Non attribué"));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_indisponible")) == nullptr; }));
        b.choisirPraticien(QStringLiteral("Inès Moreau"));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_indisponible")) != nullptr; }));
    }

    // Ctrl+Enter saves, once while a save runs.
    void ctrlEntree()
    {
        Banc b;
        // The answer is held for 300 ms so that the second key press falls while the first save is
        // still running.
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"),
            {.statut = 201, .corps = formulaire::donnees(formulaire::rendezVous(79)), .delai = std::chrono::milliseconds(300)});
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?client=4")));
        QVERIFY(b.choisirPrestation(2));
        QWidget *remarque = b.trouver(QStringLiteral("rdv_form_remarque"));
        remarque->setFocus();
        QTest::keyClick(remarque, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(remarque, Qt::Key_Return, Qt::ControlModifier);
        // The save button is disabled during the save, which gives the mouse the same protection
        // as the one checked here for the keyboard.
        QVERIFY(!b.bouton(QStringLiteral("rdv_form_enregistrer"))->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/79"); }, 5000));
        // Counted after the form has left, when a second save would have had the time to reach the
        // server.
        QCOMPARE(b.envois("POST", QStringLiteral("/rendez-vous")), qsizetype(1));
    }

    // The strip from today: "auj." and the month under today and under the first of a month.
    void bandeJours()
    {
        Banc b;
        // The clock is moved before the form opens because the strip takes its first day from it.
        // 25 May is close enough to the end of the month for the strip to cross into June.
        b.horloge.setNow(QDateTime(QDate(2024, 5, 25), QTime(9, 0)));
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau?jour=2024-05-20")));
        auto *aujourdhui = b.trouver<TuileJour>(QStringLiteral("rdv_jour_2024-05-25"));
        QVERIFY(aujourdhui);
        // Today has three lines because it opens the strip; an ordinary day such as the 26th has
        // two, and the first of June gets its month back.
        QCOMPARE(aujourdhui->lignes(), (QStringList{"auj.", "25", "mai"}));
        QCOMPARE(b.trouver<TuileJour>(QStringLiteral("rdv_jour_2024-05-26"))->lignes(), (QStringList{"dim.", "26"}));
        QCOMPARE(b.trouver<TuileJour>(QStringLiteral("rdv_jour_2024-06-01"))->lignes(), (QStringList{"sam.", "1", "juin"}));
        // The strip holds fourteen days: from 25 May the last one is 7 June, so 8 June must be
        // absent.
        QVERIFY(!b.trouver(QStringLiteral("rdv_jour_2024-06-08")));
        // A day before today selects no tile.
        for (TuileJour *t : b.vue->findChildren<TuileJour *>())
            QVERIFY(!t->selectionnee());
        QVERIFY(b.cliquer(QStringLiteral("rdv_jour_2024-05-28")));
        QVERIFY(b.trouver<TuileJour>(QStringLiteral("rdv_jour_2024-05-28"))->selectionnee());
        // Picking a tile changes the day only; the time stays at the default 10:00.
        QCOMPARE(b.resume(), QStringLiteral("mar. 28 mai · 10:00"));
    }

    // A form left open over midnight: the strip starts from the new day; a day only proposed (today
    // given without a time is one) moves on with it, a day given or chosen stays, and the strip
    // keeps its tile, before today's.
    void bandeJoursApresMinuit_data()
    {
        // Each row gives the tile clicked before midnight, if any, then the state expected after
        // it: summary, full date, the extra tile kept in front of the strip, and the one selected
        // tile. An empty string means no such tile.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("tuileChoisie");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("tuileGardee");
        QTest::addColumn<QString>("tuileSelectionnee");
        QTest::newRow("jour proposé") << "/agenda/nouveau"
                                      << ""
                                      << "sam. 1 juin · 10:00"
                                      << "samedi 1 juin 2024"
                                      << ""
                                      << "2024-06-01";
        QTest::newRow("aujourd'hui donné sans heure") << "/agenda/nouveau?jour=2024-05-31&client=4"
                                                      << ""
                                                      << "sam. 1 juin · 10:00"
                                                      << "samedi 1 juin 2024"
                                                      << ""
                                                      << "2024-06-01";
        // 3 June lies in both strips, the old and the new, so the choice survives without an extra
        // tile.
        QTest::newRow("jour choisi dans la bande") << "/agenda/nouveau"
                                                   << "2024-06-03"
                                                   << "lun. 3 juin · 10:00"
                                                   << "lundi 3 juin 2024"
                                                   << ""
                                                   << "2024-06-03";
        // Today's tile is already selected when it is clicked, and the click still matters: it
        // turns a proposed day into a chosen one. Compare with the row above where the same kind
        // of location, without the click, moves on to 1 June.
        QTest::newRow("aujourd'hui choisi dans la bande") << "/agenda/nouveau?jour=2024-05-31"
                                                          << "2024-05-31"
                                                          << "ven. 31 mai · 10:00"
                                                          << "vendredi 31 mai 2024"
                                                          << "2024-05-31"
                                                          << "2024-05-31";
        QTest::newRow("autre jour donné") << "/agenda/nouveau?jour=2024-06-04"
                                          << ""
                                          << "mar. 4 juin · 10:00"
                                          << "mardi 4 juin 2024"
                                          << ""
                                          << "2024-06-04";
        // The time makes the difference here: with it, the day and the hour are taken together as
        // an intended moment and stay put after midnight.
        QTest::newRow("aujourd'hui donné avec l'heure") << "/agenda/nouveau?jour=2024-05-31&heure=14:15"
                                                        << ""
                                                        << "ven. 31 mai · 14:15"
                                                        << "vendredi 31 mai 2024"
                                                        << "2024-05-31"
                                                        << "2024-05-31";
    }
    void bandeJoursApresMinuit()
    {
        QFETCH(QString, location);
        QFETCH(QString, tuileChoisie);
        QFETCH(QString, resume);
        QFETCH(QString, date);
        QFETCH(QString, tuileGardee);
        QFETCH(QString, tuileSelectionnee);
        Banc b;
        // One minute before midnight, so that advancing by two minutes lands at 00:01 on 1 June.
        b.horloge.setNow(QDateTime(QDate(2024, 5, 31), QTime(23, 59)));
        QVERIFY(b.ouvrir(location));
        // The form starts on today's tile in all the rows but the one whose location names 4 June.
        // Checking this first shows that the later result comes from midnight and not from the
        // opening.
        QCOMPARE(b.trouver<TuileJour>(QStringLiteral("rdv_jour_2024-05-31"))->selectionnee(),
            !location.contains(QStringLiteral("2024-06-04")));
        if (!tuileChoisie.isEmpty()) {
            QVERIFY(b.cliquer(QStringLiteral("rdv_jour_") + tuileChoisie));
            QTRY_VERIFY(b.trouver<TuileJour>(QStringLiteral("rdv_jour_") + tuileChoisie)->selectionnee());
        }
        b.horloge.advance(std::chrono::minutes(2));
        // The tile is looked up again inside the wait and kept for the check that follows, because
        // the tiles read before midnight belong to the previous strip.
        TuileJour *aujourdhui = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (aujourdhui = b.trouver<TuileJour>(QStringLiteral("rdv_jour_2024-06-01"))) != nullptr;
        }));
        QCOMPARE(aujourdhui->lignes(), (QStringList{"auj.", "1", "juin"}));
        QTRY_COMPARE(b.resume(), resume);
        QTRY_COMPARE(b.libelle(QStringLiteral("rdv_form_date_texte")), date);
        // The strip always has its fourteen days, here 1 to 14 June; a kept day is added in front
        // and does not push the last one out.
        QStringList attendues;
        if (!tuileGardee.isEmpty())
            attendues << tuileGardee;
        for (int i = 0; i < 14; ++i)
            attendues << QDate(2024, 6, 1).addDays(i).toString(Qt::ISODate);
        QCOMPARE(joursDeLaBande(b), attendues);
        // Comparing the whole list, and not just looking at one tile, also proves that no second
        // tile is selected.
        QCOMPARE(joursDeLaBande(b, true), QStringList{tuileSelectionnee});
        // Once it is no longer today, the kept tile loses "auj." and its month, and reads like an
        // ordinary Friday.
        if (!tuileGardee.isEmpty())
            QCOMPARE(b.trouver<TuileJour>(QStringLiteral("rdv_jour_") + tuileGardee)->lignes(),
                (QStringList{"ven.", "31"}));
    }

    // Today given is told apart from a day chosen when the page opens, not when its data has come:
    // an answer that comes after midnight still gives the new day, and a time given keeps its day.
    void aujourdhuiDonneChargeApresMinuit_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("date");
        QTest::newRow("sans heure") << "/agenda/nouveau?jour=2024-05-31"
                                    << "samedi 1 juin 2024";
        QTest::newRow("avec l'heure") << "/agenda/nouveau?jour=2024-05-31&heure=9:00"
                                      << "vendredi 31 mai 2024";
    }
    void aujourdhuiDonneChargeApresMinuit()
    {
        QFETCH(QString, location);
        QFETCH(QString, date);
        Banc b({QStringLiteral("prestations")});
        // The service list comes after a real second, which leaves the page in its loading state
        // while the test's clock passes midnight.
        b.serveur.repondre("GET", formulaire::api + QStringLiteral("/prestations"),
            {.statut = 200,
                .corps = formulaire::donnees(
                    bj::array{formulaire::prestation(1, "Soin visage éclat", "Visage", 60, 5500)}),
                .delai = std::chrono::milliseconds(1000)});
        b.horloge.setNow(QDateTime(QDate(2024, 5, 31), QTime(23, 59)));
        b.demarrer(location);
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_chargement")) != nullptr; }));
        b.horloge.advance(std::chrono::minutes(2));
        // Checked again after the clock has moved: if the form had already been built, the test
        // would only repeat the case of a form left open over midnight.
        QVERIFY(b.trouver(QStringLiteral("rdv_form_chargement")));
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000));
        QCOMPARE(b.libelle(QStringLiteral("rdv_form_date_texte")), date);
    }

    // The form opened at 23:58 by the roads users take, then left open past midnight: today, as the
    // agenda on today, its key, Ctrl+N and a link propose it, moves on to the new day, and a save
    // books that day; a day the user went to in the agenda, a free quarter of the grid and today
    // picked on the strip stay, still marked on the strip.
    void jourDepuisLesChemins_data()
    {
        // The first column is a keyword that the test turns into actions, so a new row with
        // another word also needs its branch there.
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("tuileGardee");
        QTest::addColumn<QString>("tuileSelectionnee");
        // Four of the roads must end on the same result, so the text is written once: 2 February
        // 2027 is a Tuesday and the proposed day moves to Wednesday 3.
        const QString demain = QStringLiteral("mercredi 3 février 2027");
        const QString resumeDemain = QStringLiteral("mer. 3 févr. · 10:00");
        QTest::newRow("bouton de l'agenda sur aujourd'hui") << "bouton" << demain << resumeDemain << ""
                                                            << "2027-02-03";
        QTest::newRow("touche n de l'agenda") << "n" << demain << resumeDemain << ""
                                              << "2027-02-03";
        QTest::newRow("Ctrl+N") << "ctrl+n" << demain << resumeDemain << ""
                                << "2027-02-03";
        QTest::newRow("lien") << "lien" << demain << resumeDemain << ""
                              << "2027-02-03";
        // Going forward in the agenda leads to 16 February. That day was reached on purpose and is
        // not today, so midnight leaves it alone.
        QTest::newRow("bouton de l'agenda sur une autre période") << "periode suivante"
                                                                  << "mardi 16 février 2027"
                                                                  << "mar. 16 févr. · 10:00"
                                                                  << ""
                                                                  << "2027-02-16";
        QTest::newRow("aujourd'hui choisi dans la bande") << "bande"
                                                          << "mardi 2 février 2027"
                                                          << "mar. 2 févr. · 10:00"
                                                          << "2027-02-02"
                                                          << "2027-02-02";
        // A click on the grid gives a day and a time together, 14:15, so the day is kept like one
        // that was chosen.
        QTest::newRow("quart libre de la grille") << "quart"
                                                  << "mardi 2 février 2027"
                                                  << "mar. 2 févr. · 14:15"
                                                  << "2027-02-02"
                                                  << "2027-02-02";
    }
    void jourDepuisLesChemins()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, date);
        QFETCH(QString, resume);
        QFETCH(QString, tuileGardee);
        QFETCH(QString, tuileSelectionnee);
        Banc b;
        // An empty agenda leaves the grid free, so the click on 14:15 meets an open quarter and
        // not an appointment.
        b.serveur.repondre(
            "GET", formulaire::api + QStringLiteral("/rendez-vous"), 200, formulaire::donnees(bj::array{}));
        b.serveur.repondre("POST", formulaire::api + QStringLiteral("/rendez-vous"), 201,
            formulaire::donnees(formulaire::rendezVous(80)));
        b.horloge.setNow(QDateTime(QDate(2027, 2, 2), QTime(23, 58)));
        b.demarrer(QStringLiteral("/agenda"));
        // Keyboard shortcuts depend on the active window, so the keys sent later could be lost if
        // the test went on before activation.
        b.vue->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.vue.get()));
        AgendaPage *agenda = nullptr;
        // The page object can exist before its contents. Both are required, since the branches
        // below act on what the agenda displays.
        QVERIFY(QTest::qWaitFor([&] {
            agenda = b.trouver<AgendaPage>(QStringLiteral("agenda_page"));
            return agenda && agenda->contenu();
        }));
        if (chemin == QStringLiteral("periode suivante")) {
            QVERIFY(b.cliquer(QStringLiteral("periode_suivante")));
            QTRY_COMPARE(agenda->date(), QDate(2027, 2, 16));
        }
        // These three roads share the same button: one moved the agenda beforehand, another will
        // click the strip afterwards, and the third does neither.
        if (chemin == QStringLiteral("bouton") || chemin == QStringLiteral("periode suivante")
            || chemin == QStringLiteral("bande"))
            QVERIFY(b.cliquer(QStringLiteral("agenda_nouveau")));
        else if (chemin == QStringLiteral("n"))
            touche(b.vue.get(), Qt::Key_N, {}, QStringLiteral("n"));
        else if (chemin == QStringLiteral("ctrl+n"))
            touche(b.vue.get(), Qt::Key_N, Qt::ControlModifier);
        else if (chemin == QStringLiteral("lien"))
            b.routeur()->push(QStringLiteral("/agenda/nouveau?jour=2027-02-02&client=4"));
        else if (chemin == QStringLiteral("quart")) {
            // The key changes the agenda's view, which replaces its contents. The contents are
            // therefore read again at each turn of the wait, until they are a time grid that has
            // today's column.
            touche(b.vue.get(), Qt::Key_J, {}, QStringLiteral("j"));
            GrilleHoraire *grille = nullptr;
            QVERIFY(QTest::qWaitFor([&] {
                grille = qobject_cast<GrilleHoraire *>(agenda->contenu());
                return grille && grille->element(QStringLiteral("grille_colonne_2027-02-02"));
            }));
            const QRectF colonne = grille->element(QStringLiteral("grille_colonne_2027-02-02"))->zone;
            // The height is the top of the column plus the place of 14:15 in the grid's default
            // range. The 4 extra pixels put the click inside the quarter, since one exactly on its
            // line could be rounded into 14:00.
            const double y = colonne.top() + grille::positionHeure(QTime(14, 15), grille::Plage{}) + 4;
            QTest::mouseClick(
                grille->corps(), Qt::LeftButton, {}, QPointF(colonne.center().x(), y).toPoint());
        }
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000));
        QVERIFY(b.location().startsWith(QStringLiteral("/agenda/nouveau")));
        // Done after the form has opened and before midnight, so that today is picked by hand
        // while it is still today.
        if (chemin == QStringLiteral("bande"))
            QVERIFY(b.cliquer(QStringLiteral("rdv_jour_2027-02-02")));
        // Before midnight, today is selected on all the roads except the one that went to another
        // period, whose day is the 16th.
        QVERIFY(b.trouver<TuileJour>(QStringLiteral("rdv_jour_2027-02-02"))->selectionnee()
            || chemin == QStringLiteral("periode suivante"));

        // From 23:58, three minutes lead to 00:01 on 3 February.
        b.horloge.advance(std::chrono::minutes(3));
        // The strip made for the new day reaches two weeks from it.
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_jour_2027-02-16")) != nullptr; }));
        QTRY_COMPARE(b.libelle(QStringLiteral("rdv_form_date_texte")), date);
        QTRY_COMPARE(b.resume(), resume);
        QStringList attendues;
        if (!tuileGardee.isEmpty())
            attendues << tuileGardee;
        for (int i = 0; i < 14; ++i)
            attendues << QDate(2027, 2, 3).addDays(i).toString(Qt::ISODate);
        // A kept 2 February stands before the fourteen days that run from the 3rd to the 16th, the
        // same rule whatever the road.
        QCOMPARE(joursDeLaBande(b), attendues);
        QCOMPARE(joursDeLaBande(b, true), QStringList{tuileSelectionnee});
        QCOMPARE(b.trouver<TuileJour>(QStringLiteral("rdv_jour_2027-02-03"))->lignes(),
            (QStringList{"auj.", "3", "févr."}));

        // Only the link carries a client, so choosing a service is enough to save. The body must
        // follow the moved day: 10:00 on 3 February is in winter time, UTC+1, hence 09:00Z. This
        // shows that the displayed date and the booked one agree.
        if (chemin == QStringLiteral("lien")) {
            QVERIFY(b.choisirPrestation(2));
            QVERIFY(b.cliquer(QStringLiteral("rdv_form_enregistrer")));
            QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/80"); }, 5000));
            QCOMPARE_JSON(b.dernierCorps("POST", QStringLiteral("/rendez-vous"))->as_object().at("debut"),
                R"("2027-02-03T09:00:00.000Z")");
        }
    }

    void chargementImpossible_data()
    {
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QString>("message");
        // A readable message from the server takes precedence over the form's own sentence.
        QTest::newRow("message du serveur") << QByteArray("{\"message\": \"Catalogue indisponible.\"}")
                                            << "Catalogue indisponible.";
        // The status is a success, but the data is a number where a list of services is expected.
        // That counts as a failed load, with a general message because the server gave none.
        QTest::newRow("réponse illisible") << QByteArray("{\"data\": 3}") << "Impossible de charger les données.";
    }
    void chargementImpossible()
    {
        QFETCH(QByteArray, corps);
        QFETCH(QString, message);
        Banc b({QStringLiteral("prestations")});
        bool repare = false;
        // The handler is asked at each request, so the same path can fail first and succeed later
        // once the flag, captured by reference, is changed. A fixed answer could not do that.
        b.serveur.repondreAvec("GET", formulaire::api + QStringLiteral("/prestations"), [&](const auto &) {
            if (repare)
                return ServeurHttpTest::Reponse{.corps = formulaire::donnees(
                                                    bj::array{formulaire::prestation(1, "Soin visage éclat", "Visage", 60, 5500)})};
            // The status is derived from the body to spare a column: the row that contains data
            // answers 200, the other one 500.
            return ServeurHttpTest::Reponse{.statut = corps.contains("data") ? 200 : 500, .corps = corps};
        });
        b.demarrer(QStringLiteral("/agenda/nouveau"));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_chargement_erreur")) != nullptr; }, 5000));
        // The message is searched among the labels of the error panel, which has others besides
        // it, so the test does not depend on their order or names.
        bool trouve = false;
        for (QLabel *l : b.trouver(QStringLiteral("rdv_form_chargement_erreur"))->findChildren<QLabel *>())
            trouve = trouve || l->text() == message;
        QVERIFY(trouve);
        // While loading has failed, the form's title is not shown either: the error takes the
        // place of the whole page.
        QCOMPARE(b.libelle(QStringLiteral("barre_page_titre")), QString());
        repare = true;
        // The number of readings before the click is noted because the page may already have made
        // several. Only an increase proves that the retry button sent a new one.
        const qsizetype avant = b.envois("GET", QStringLiteral("/prestations"));
        QVERIFY(b.cliquer(QStringLiteral("message_erreur_reessayer")));
        QVERIFY(QTest::qWaitFor([&] { return b.envois("GET", QStringLiteral("/prestations")) > avant; }, 5000));
        // The form then opens as usual, which shows that a failed load leaves nothing behind that
        // would block the next one.
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000));
    }
};

// Supplies a main with a QApplication, needed for widgets. The class is declared in this source
// and not in a header, so its generated moc code has to be included after it.
QTEST_MAIN(TstFormulaireRendezVous)
#include "tst_formulaire_rendez_vous.moc"
