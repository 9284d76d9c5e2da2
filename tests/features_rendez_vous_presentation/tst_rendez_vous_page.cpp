/*
 * Shows the appointment page in a window and checks what it offers against records held by a
 * bench. A test puts a record under id 12 in the bench's repository, opens the page with ouvrir,
 * then finds widgets by object name, reads the buttons through boutons and asks raccourci which
 * keys are on offer. The record has to be in place before the page opens, because opening starts
 * the load. Tests that follow a change replace the record afterwards and wait for the page to read
 * it again.
 */
#include "banc_actions.h"

#include "core/animation.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/ui/libelle.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/pastille_statut.h"
#include "features/rendez_vous/presentation/rendez_vous_page.h"

#include "toolkit/clock/system_clock.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QVBoxLayout>

using banc::Banc;
using banc::Reponse;

namespace {

// Puts the page in the bench's window with a layout free of margins, so that the page gets the
// window's full width, on which its layout depends. Comes back once the content or the error block
// is there, or after two seconds. The window owns the page, so the pointer returned is good as
// long as the bench lives. Call it once per bench: Qt refuses a second layout on the same widget.
RendezVousPage *ouvrir(Banc &b, int id = 12)
{
    auto *page = new RendezVousPage(*b.conteneur, id, b.fenetre.get());
    b.fenetre->setLayout(new QVBoxLayout);
    b.fenetre->layout()->setContentsMargins(0, 0, 0, 0);
    b.fenetre->layout()->addWidget(page);
    page->show();
    // The callers check what was shown: a page that never loads fails there.
    static_cast<void>(QTest::qWaitFor(
        [&] { return b.trouver(QStringLiteral("rdv_contenu")) || b.trouver(QStringLiteral("rdv_erreur")); },
        2000));
    return page;
}

// The texts of the action buttons shown, in their order on screen (primary first).
QStringList boutons(const Banc &b)
{
    QStringList textes;
    QWidget *actions = b.trouver(QStringLiteral("rdv_actions"));
    // No action area gives the same empty list as an area without buttons. A test for which the
    // difference matters has to look for the area itself, as barreEtroite does with its bar.
    if (!actions)
        return textes;
    QList<QPushButton *> liste = actions->findChildren<QPushButton *>();
    // findChildren follows the object tree, not the screen, hence the sort by row, then by column.
    // Global positions make buttons with different parents comparable.
    std::stable_sort(liste.begin(), liste.end(), [](QPushButton *a, QPushButton *c) {
        const QPoint pa = a->mapToGlobal(QPoint()), pc = c->mapToGlobal(QPoint());
        return pa.y() != pc.y() ? pa.y() < pc.y() : pa.x() < pc.x();
    });
    // An entry joins the object name and the text, as in "rdv_absent:Absent", so one comparison
    // checks which buttons show, their wording and their order. Hidden buttons still exist as
    // children and have to be skipped.
    for (QPushButton *p : liste)
        if (p->isVisible())
            textes << p->objectName() + QLatin1Char(':') + p->text();
    return textes;
}

// Sends no key: it builds the key press and looks for a match in the shortcuts the page offers at
// that moment. A missing page also gives false. The text must not be empty, since its first
// character is read.
bool raccourci(const Banc &b, const QString &caractere)
{
    RaccourcisPage *page = b.fenetre->findChild<RaccourcisPage *>();
    // Qt's key codes for letters are those of the capitals, so "e" has to become E for the code,
    // while the event's text stays as typed.
    QKeyEvent e(QEvent::KeyPress, Qt::Key(caractere.toUpper().at(0).unicode()), {}, caractere);
    return page && correspondance(page->raccourcis(), e) != nullptr;
}

} // namespace

// Each test builds its own bench, so no record, scripted answer or route passes from one to the
// next. The animation switch is the one setting they share.
class TstRendezVousPage : public QObject {
    Q_OBJECT

private slots:
    // With animations off, the waits below need not allow for transitions.
    void initTestCase() { Animation::setDesactivees(true); }

    // The actions that fit the appointment, its keys, its edit button and its payment line.
    void selonLeStatut_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("forfait");
        QTest::addColumn<qint64>("reste");
        QTest::addColumn<qint64>("encaisse");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<bool>("toucheE");
        QTest::addColumn<bool>("modifiable");
        QTest::addColumn<QString>("reglement");
        QTest::addColumn<bool>("regle");
        using S = StatutRendezVous;
        // Amounts are in cents: 3000 reads "30,00 €" on the button. In these rows "e" is expected
        // exactly where rdv_encaisser is among the buttons.
        QTest::newRow("réservé, 30 € dus")
            << int(S::reserve) << false << qint64(3000) << qint64(0)
            << QStringList{"rdv_encaisser:Encaisser 30,00\u00a0€", "rdv_effectue:Effectué",
                   "rdv_absent:Absent", "rdv_annuler:Annuler"}
            << true << true << "À encaisser." << false;
        // On a package nothing is due: no checkout and no "e", and the first button takes the
        // longer label "Marquer effectué". The empty payment text stands for a line that is not
        // shown.
        QTest::newRow("réservé sur forfait")
            << int(S::reserve) << true << qint64(0) << qint64(0)
            << QStringList{"rdv_effectue:Marquer effectué", "rdv_absent:Absent", "rdv_annuler:Annuler"}
            << false << true << "" << false;
        QTest::newRow("effectué et réglé") << int(S::effectue) << false << qint64(0) << qint64(4500)
                                           << QStringList() << false << true << "Réglé." << true;
        QTest::newRow("absent avec un reste")
            << int(S::absent) << false << qint64(4500) << qint64(0)
            << QStringList{"rdv_encaisser:Encaisser 45,00\u00a0€"} << true << true << "À encaisser." << false;
        // The one row that cannot be edited. The amount still due leaves the text "À encaisser.",
        // but the line takes the colour of a settled one: regle chooses the colour expected, not
        // whether money is owed.
        QTest::newRow("annulé avec un reste")
            << int(S::annule) << false << qint64(4500) << qint64(0)
            << QStringList{"rdv_reactiver:Remettre en réservé"} << false << false << "À encaisser." << true;
        // With 1000 cents in and 3000 left, the line gives both amounts and the button asks for
        // the remainder, not for the 40 € total.
        QTest::newRow("acompte") << int(S::effectue) << false << qint64(3000) << qint64(1000)
                                 << QStringList{"rdv_encaisser:Encaisser 30,00\u00a0€"} << true << true
                                 << "10,00\u00a0€ déjà encaissés, reste 30,00\u00a0€." << false;
    }
    void selonLeStatut()
    {
        QFETCH(int, statut);
        QFETCH(bool, forfait);
        QFETCH(qint64, reste);
        QFETCH(qint64, encaisse);
        QFETCH(QStringList, attendus);
        QFETCH(bool, toucheE);
        QFETCH(bool, modifiable);
        QFETCH(QString, reglement);
        QFETCH(bool, regle);
        Banc b(900);
        RendezVous r = banc::rendezVous(12, StatutRendezVous(statut));
        // The last two values are the sessions in the package and those left: 5 and 2 have to read
        // "Il reste 2 / 5 séances." below.
        if (forfait)
            r.forfait = RendezVous::Forfait{3, QStringLiteral("Forfait visage 5 séances"), 5, 2};
        r.resteAPayer = reste;
        r.montantEncaisse = encaisse;
        b.depot->fiches.insert(12, r);
        ouvrir(b);
        QCOMPARE(boutons(b), attendus);
        QCOMPARE(raccourci(b, QStringLiteral("e")), toucheE);
        QCOMPARE(raccourci(b, QStringLiteral("m")), modifiable);
        QCOMPARE(b.trouver(QStringLiteral("rdv_modifier")) != nullptr, modifiable);
        // Choosing a package is expected as long as the appointment is not cancelled and nothing
        // has been collected. The deposit row, with 1000 cents in, must not offer it; the row
        // already on a package must.
        QCOMPARE(b.trouver(QStringLiteral("rdv_choisir_forfait")) != nullptr,
            StatutRendezVous(statut) != StatutRendezVous::annule && encaisse == 0);
        // A missing line counts as an empty text, which lets the package row share this comparison
        // with the others.
        auto *ligne = b.trouver<Libelle>(QStringLiteral("rdv_etat_reglement"));
        QCOMPARE(ligne ? ligne->text() : QString(), reglement);
        if (ligne)
            QCOMPARE(ligne->palette().color(QPalette::WindowText),
                regle ? CouleursBelvane::clair().sauge : CouleursBelvane::clair().ambre);
        if (forfait)
            QCOMPARE(b.trouver<QLabel>(QStringLiteral("rdv_seances"))->text(),
                QStringLiteral("Il reste 2 / 5 séances."));
    }

    // Narrow, the actions go to a bar at the bottom, present even when empty.
    void barreEtroite()
    {
        Banc b(480);
        b.depot->fiches.insert(12, banc::rendezVous(12, StatutRendezVous::effectue));
        b.depot->fiches[12].resteAPayer = 0;
        ouvrir(b);
        QVERIFY(b.trouver(QStringLiteral("rdv_barre_actions")));
        // The bar was found just above, so the empty list here means a bar without buttons rather
        // than no bar.
        QCOMPARE(boutons(b), QStringList());
        // Widening the open window has to move the page to its wide layout without opening it
        // again.
        b.fenetre->resize(900, 800);
        QVERIFY(QTest::qWaitFor([&] { return !b.trouver(QStringLiteral("rdv_barre_actions")); }, 2000));
    }

    void enteteEtClient()
    {
        Banc b(900);
        RendezVous r = banc::rendezVous(12);
        // Half past two in local time, stored as UTC: the page has to convert it back. Adding 75
        // minutes gives 15:45 and a duration of "1 h 15".
        r.debut = QDateTime(QDate::currentDate(), QTime(14, 30)).toUTC();
        r.fin = r.debut.addSecs(75 * 60);
        // Without a phone number the call, text message and rdv_fiche buttons checked below must
        // not show.
        r.clientTelephone.reset();
        b.depot->fiches.insert(12, r);
        b.client.remarques = QStringLiteral("  Allergie aux agrumes.  ");
        ouvrir(b);
        QVERIFY(b.trouver<QLabel>(QStringLiteral("rdv_jour"))
                    ->text()
                    .startsWith(QStringLiteral("AUJOURD'HUI · ")));
        QCOMPARE(b.trouver<QLabel>(QStringLiteral("rdv_horaires"))->text(), QStringLiteral("14:30 – 15:45"));
        QCOMPARE(b.trouver<QLabel>(QStringLiteral("rdv_duree"))->text(), QStringLiteral("1 h 15"));
        QCOMPARE(b.trouver<QLabel>(QStringLiteral("rdv_praticien"))->text(),
            QStringLiteral("Praticien non attribué"));
        // ouvrir returns as soon as the appointment shows, so the client's remarks get a wait of
        // their own. They are expected without the spaces typed around them.
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("rdv_remarques_client")) != nullptr; }, 2000));
        QCOMPARE(b.trouver<BandeauMessage>(QStringLiteral("rdv_remarques_client"))->message(),
            QStringLiteral("Allergie aux agrumes."));
        for (const char *cle : {"rdv_appeler", "rdv_sms", "rdv_fiche"})
            QVERIFY2(!b.trouver(QLatin1String(cle)), cle);
        QTest::mouseClick(b.trouver(QStringLiteral("rdv_client")), Qt::LeftButton);
        QCOMPARE(b.routeur->location(), QStringLiteral("/clients/4"));
    }

    void erreurDeChargement_data()
    {
        // True gives an API error, whose own message is shown; false gives an unexpected one,
        // which the page replaces with its general message.
        QTest::addColumn<bool>("api");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << true << "Rendez-vous introuvable.";
        QTest::newRow("autre") << false << "Impossible de charger le rendez-vous.";
    }
    void erreurDeChargement()
    {
        QFETCH(bool, api);
        QFETCH(QString, message);
        Banc b(900);
        if (api)
            b.depot->erreurLecture = ApiException(QStringLiteral("Rendez-vous introuvable."), 404);
        else
            b.depot->erreurInattendue = true;
        ouvrir(b);
        QVERIFY(b.trouver(QStringLiteral("rdv_erreur")));
        // The message's label is not looked up by name, so the labels inside the error block are
        // searched for the exact text.
        bool trouve = false;
        for (QLabel *l : b.trouver(QStringLiteral("rdv_erreur"))->findChildren<QLabel *>())
            trouve = trouve || l->text() == message;
        QVERIFY(trouve);
        QVERIFY(!b.trouver(QStringLiteral("rdv_modifier")));
        QVERIFY(!raccourci(b, QStringLiteral("m")));
        // Both causes are cleared, whichever the row had set, so that the retry button leads to a
        // successful load.
        b.depot->erreurLecture.reset();
        b.depot->erreurInattendue = false;
        QVERIFY(b.presser(QStringLiteral("message_erreur_reessayer")));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_contenu")) != nullptr; }, 2000));
    }

    void clavierApresEncaissement_data()
    {
        QTest::addColumn<bool>("payer");
        QTest::newRow("Échap") << false;
        QTest::newRow("payé") << true;
    }
    // The checkout opened from "Encaisser" with the keys (the page's buttons built again, waiting,
    // while it is open): Escape gives the keyboard back to "Encaisser"; paid, the page read again
    // no longer offers it and the keyboard goes to a control of the page, never to nothing nor to
    // the area that scrolls it.
    void clavierApresEncaissement()
    {
        QFETCH(bool, payer);
        Banc b(900);
        b.suivre(12, 4);
        // Qt reports a focus widget only while one of the application's windows is active; without
        // this wait the focus checks below could not hold.
        b.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.fenetre.get()));
        RendezVousPage *page = ouvrir(b);
        QPushButton *encaisser = b.bouton(QStringLiteral("rdv_encaisser"));
        QVERIFY(encaisser);
        encaisser->setFocus(Qt::TabFocusReason);
        QTest::keyClick(encaisser, Qt::Key_Space);
        QTRY_VERIFY(b.trouver(QStringLiteral("panneau_encaissement")));
        QWidget *panneau = b.trouver(QStringLiteral("panneau_encaissement"));
        // The next key goes to whichever widget has the focus. It must be inside the panel by
        // then, or Escape or Return would reach the page instead.
        QTRY_VERIFY(panneau->isAncestorOf(QApplication::focusWidget()));
        if (payer) {
            RendezVous paye = banc::rendezVous(12);
            // The amount due is copied before it is set to zero; the other way round both would be
            // zero. The record is replaced before Return, ready for when the page reads it again.
            paye.montantEncaisse = paye.resteAPayer;
            paye.resteAPayer = 0;
            b.depot->fiches.insert(12, paye);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QTRY_VERIFY(!b.trouver(QStringLiteral("panneau_encaissement")));
        if (payer) {
            // Waiting for rdv_effectue to be enabled matters: buttons still waiting cannot take
            // the focus, so the checks that follow would come too early.
            QTRY_VERIFY(!b.bouton(QStringLiteral("rdv_encaisser")) && b.bouton(QStringLiteral("rdv_effectue"))
                && b.bouton(QStringLiteral("rdv_effectue"))->isEnabled());
            QTRY_VERIFY(QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()));
            QVERIFY(!qobject_cast<QAbstractScrollArea *>(QApplication::focusWidget()));
            // The keyboard user must be able to go on from there, so the control has to be one
            // that Tab can reach.
            QVERIFY(QApplication::focusWidget()->focusPolicy() & Qt::TabFocus);
        } else {
            // The button is looked up again rather than compared with the pointer taken earlier,
            // because the page has built its buttons anew in the meantime.
            QTRY_VERIFY(QApplication::focusWidget()
                && QApplication::focusWidget() == b.bouton(QStringLiteral("rdv_encaisser")));
        }
    }

    // While an action of the page runs its buttons and "e" wait; "m" still opens the form.
    void uneActionALaFois()
    {
        Banc b(900);
        b.suivre(12, 4);
        // This answer is held back until liberer is called, which keeps the write under way while
        // the waiting state is checked.
        b.depot->reponses.push_back(Reponse{std::nullopt, true});
        ouvrir(b);
        QVERIFY(b.presser(QStringLiteral("rdv_absent")));
        QCOMPARE(b.depot->ecritures, QStringList{QStringLiteral(R"(PATCH 12 {"statut":"absent"})")});
        for (const char *cle :
            {"rdv_encaisser", "rdv_effectue", "rdv_absent", "rdv_annuler", "rdv_choisir_forfait"})
            QVERIFY2(!b.bouton(QLatin1String(cle))->isEnabled(), cle);
        QVERIFY(!raccourci(b, QStringLiteral("e")));
        QVERIFY(raccourci(b, QStringLiteral("m")));
        // A click on a disabled button must send nothing: the list of writes stays at the single
        // PATCH.
        QTest::mouseClick(b.bouton(QStringLiteral("rdv_effectue")), Qt::LeftButton);
        QCOMPARE(b.depot->ecritures.size(), 1);
        // The record marked absent goes in before the answer is released, since the page reads the
        // appointment again once the write succeeds.
        b.depot->fiches.insert(12, banc::rendezVous(12, StatutRendezVous::absent));
        b.depot->liberer();
        QVERIFY(QTest::qWaitFor(
            [&] { return b.texteAnnonce() == QStringLiteral("Client marqué absent."); }, 2000));
        QVERIFY(QTest::qWaitFor(
            [&] { return boutons(b) == QStringList{"rdv_encaisser:Encaisser 45,00\u00a0€"}; }, 2000));
        QVERIFY(b.bouton(QStringLiteral("rdv_encaisser"))->isEnabled());
        // Done from the page: no undo.
        QVERIFY(!b.annonce()->persistante());
        QTest::mouseClick(b.trouver(QStringLiteral("rdv_modifier")), Qt::LeftButton);
        QCOMPARE(b.routeur->location(), QStringLiteral("/agenda/12/modifier"));
    }
};

// The widgets need the full QApplication this macro creates. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstRendezVousPage)
#include "tst_rendez_vous_page.moc"
