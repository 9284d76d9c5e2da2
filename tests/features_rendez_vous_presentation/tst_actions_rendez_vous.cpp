/*
 * Runs the appointment actions from a window of the test bench and checks what comes out of them.
 * A typical test queues the back end's answers in `b.depot->reponses`, starts an action as a
 * coroutine, presses buttons found by object name, then compares the writes recorded in
 * `b.depot->ecritures`, the announcement shown and the keys given by `invalidations()`. An action
 * suspends while a dialog, a panel or the back end keeps it waiting, so tests follow it through a
 * flag set once it has ended. With no answer queued a write succeeds, which is why many tests
 * queue nothing. Smaller tests call the free functions, the payment panel and the context menu
 * directly.
 */
#include "banc_actions.h"

#include "core/animation.h"
#include "core/ui/surcouche_modale.h"
#include "core/widgets/bandeau_message.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"
#include "features/rendez_vous/presentation/panneau_encaissement.h"
#include "features/rendez_vous/presentation/panneau_forfait.h"
#include "features/rendez_vous/presentation/widgets/refus_calcom.h"

#include "support/champ_en_erreur.h"
#include "toolkit/async/launch.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>

using banc::Banc;
using banc::Reponse;

namespace {

// The actions that `lancer` can start. Payment and the choice of a package are not among them:
// their tests launch the coroutine themselves.
enum class Action { deplacer, effectue, absent, reactiver, annuler };

// Starts an action as a screen does and lets it run until it waits for the user or the back end.
void lancer(Banc &b, Action action, RendezVous r, bool *fini = nullptr)
{
    // These locals are captured by copy below, because `lancer` returns while the action may still
    // be waiting; references to them would dangle. `fini` is copied as a pointer, so the caller's
    // bool has to outlive the action.
    ActionsRendezVous actions(*b.conteneur);
    QWidget *contexte = b.fenetre.get();
    toolkit::launch([=]() -> QCoro::Task<> {
        switch (action) {
        case Action::deplacer:
            // 13:00 UTC goes out unchanged in the PATCH body and is expected on screen as 14:00,
            // so one value exercises both the wire format and the local display.
            co_await actions.deplacer(contexte, r, QDateTime(QDate(2025, 3, 11), QTime(13, 0), Qt::UTC));
            break;
        case Action::effectue:
            co_await actions.marquerEffectue(contexte, r);
            break;
        case Action::absent:
            co_await actions.marquerAbsent(contexte, r);
            break;
        case Action::reactiver:
            co_await actions.reactiver(contexte, r);
            break;
        case Action::annuler:
            co_await actions.annuler(contexte, r);
            break;
        }
        // Reached only when the awaited action has returned, dialogs included. While it waits the
        // flag stays false, and a test that waits for it fails after its two seconds.
        if (fini)
            *fini = true;
    });
    // Callers rely on this turn: several read the dialog or the recorded writes straight after
    // `lancer`, without waiting themselves.
    Banc::attendreTour();
}

// The keys expected after any successful write on appointment 12 of client 4. Both agenda weeks
// are listed even for an action that moves nothing, as the same text serves every row of
// `actionReussie` and the payments. It is compared as one string, so the order counts.
const QString kInvalidations
    = QStringLiteral("agenda 2025-03-10,agenda 2025-03-17,client 4,messages 12,rdv 12");

// Gives an empty string when nothing was refreshed, which is what the failure tests expect. Only
// the keys are read, not the values held under them.
QString invalidations(const Banc &b)
{
    return b.constructions->keys().join(QLatin1Char(','));
}

} // namespace

// Lets `Action` be a column of the data tables, through `addColumn` and `QFETCH`. The macro
// specialises a Qt template, so it has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(Action)

class TstActionsRendezVous : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Many checks come a single turn of the event loop after a key or
    // a click, and must not depend on how long an animation lasts.
    void initTestCase() { Animation::setDesactivees(true); }

    // `options` holds the flags already sent with the refused write. A refusal can be overridden
    // when its code is one of the three known ones and the flag for that very code has not been
    // sent yet.
    void estRefusCalcom_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("indisponible") << "indisponible" << 409 << QStringList() << true;
        QTest::newRow("creneau_refuse") << "creneau_refuse" << 409 << QStringList() << true;
        QTest::newRow("calcom_injoignable") << "calcom_injoignable" << 503 << QStringList() << true;
        // The back end refused although the flag was there, so asking again would lead back to the
        // same refusal.
        QTest::newRow("drapeau déjà donné")
            << "indisponible" << 409 << QStringList{"ignorer_indisponibilite"} << false;
        // `forcer` answers another code, `creneau_refuse`, so it does not use up the override of
        // `indisponible`.
        QTest::newRow("autre drapeau donné") << "indisponible" << 409 << QStringList{"forcer"} << true;
        QTest::newRow("sans code") << "" << 409 << QStringList() << false;
        QTest::newRow("validation") << "validation" << 422 << QStringList() << false;
    }
    void estRefusCalcom()
    {
        QFETCH(QString, code);
        QFETCH(int, statut);
        QFETCH(QStringList, options);
        QFETCH(bool, attendu);
        // The column is a plain QString, so an empty text stands for an error that carries no code
        // at all.
        const std::optional<QString> c = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
        // The leading `::` is needed: inside the class, the test slot of the same name hides the
        // free function.
        QCOMPARE(::estRefusCalcom(ApiException(QStringLiteral("Non."), statut, c), options), attendu);
    }

    // The dialog words the refusal with the back end's message, and only its confirm button says yes.
    void dialogueDePassage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("bouton");
        // The flag that accepting must yield. Each code has its own, so agreeing to one refusal
        // does not waive another: `creneau_refuse` gives `forcer`, `calcom_injoignable` gives
        // `sans_calcom`.
        QTest::addColumn<QString>("drapeau");
        QTest::newRow("indisponible") << "indisponible"
                                      << "Créneau indisponible"
                                      << "Prendre ce rendez-vous quand même ?"
                                      << "Réserver quand même"
                                      << "ignorer_indisponibilite";
        QTest::newRow("creneau_refuse") << "creneau_refuse"
                                        << "Créneau non disponible sur Cal.com"
                                        << "Le réserver quand même ? Il sera bloqué sur Cal.com, même s'il "
                                           "chevauche un autre rendez-vous."
                                        << "Réserver quand même"
                                        << "forcer";
        QTest::newRow("calcom_injoignable") << "calcom_injoignable"
                                            << "Cal.com ne répond pas"
                                            << "Enregistrer quand même ? Le créneau restera réservable en "
                                               "ligne : pensez à le bloquer sur Cal.com."
                                            << "Enregistrer sans Cal.com"
                                            << "sans_calcom";
    }
    void dialogueDePassage()
    {
        QFETCH(QString, code);
        QFETCH(QString, titre);
        QFETCH(QString, question);
        QFETCH(QString, bouton);
        QFETCH(QString, drapeau);
        Banc b;
        // Both answers are given on the same bench, so the second round also shows that the dialog
        // can open again after having been closed.
        for (const bool confirme : {true, false}) {
            // The outer optional tells whether the coroutine has ended, the inner one is its
            // answer. With a single level, a declined dialog and one still open would both read as
            // `nullopt`.
            std::optional<std::optional<OptionsForcage>> resultat;
            toolkit::launch([&, f = b.fenetre.get()]() -> QCoro::Task<> {
                // The status is 409 for every row, even for `calcom_injoignable`, which comes with
                // 503 elsewhere: title, question and button are expected to follow the code.
                resultat = co_await passerOutreCalcom(
                    f, banc::refus(409, code, QStringLiteral("Le créneau est pris.")));
            });
            Banc::attendreTour();
            // The back end's text comes first, then a blank line, then the question of the code.
            QCOMPARE(b.messageDialogue(), QStringLiteral("Le créneau est pris.\n\n") + question);
            QCOMPARE(b.trouver<QLabel>(QStringLiteral("confirmer_titre"))->text(), titre);
            QCOMPARE(b.bouton(QStringLiteral("rdv_passer_outre_calcom"))->text(), bouton);
            if (confirme)
                QVERIFY(b.presser(QStringLiteral("rdv_passer_outre_calcom")));
            else // a dismissal answers like "Retour"
                QTest::keyClick(b.trouver(QStringLiteral("surcouche_modale")), Qt::Key_Escape);
            QVERIFY(QTest::qWaitFor([&] { return resultat.has_value(); }, 2000));
            QCOMPARE(
                *resultat, confirme ? std::optional<OptionsForcage>(OptionsForcage{drapeau}) : std::nullopt);
        }
    }

    // Each action sends its PATCH, invalidates exactly what the appointment changes and says so.
    void actionReussie_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("statut");
        // Name of the confirm button to press. It is empty for the three actions that write at
        // once; only moving and cancelling ask first.
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<QString>("corps");
        QTest::addColumn<QString>("annonce");
        // Only `effectue` can be undone. It is checked through `persistante()`: an announcement
        // that offers an undo is expected to stay, the others are not.
        QTest::addColumn<bool>("defaisable");
        QTest::newRow("déplacer") << Action::deplacer << int(StatutRendezVous::reserve)
                                  << "rdv_confirmer_deplacement"
                                  << R"({"debut":"2025-03-11T13:00:00.000Z"})"
                                  << "Rendez-vous déplacé au mar. 11 mars 2025 à 14:00." << false;
        QTest::newRow("effectué") << Action::effectue << int(StatutRendezVous::reserve) << ""
                                  << R"({"statut":"effectue"})"
                                  << "Rendez-vous marqué effectué." << true;
        QTest::newRow("absent") << Action::absent << int(StatutRendezVous::reserve) << ""
                                << R"({"statut":"absent"})"
                                << "Client marqué absent." << false;
        // The one row that starts from a cancelled appointment, since it brings the status back to
        // `reserve`; the others start from `reserve`.
        QTest::newRow("réactiver") << Action::reactiver << int(StatutRendezVous::annule) << ""
                                   << R"({"statut":"reserve"})"
                                   << "Rendez-vous de nouveau réservé." << false;
        QTest::newRow("annuler") << Action::annuler << int(StatutRendezVous::reserve)
                                 << "rdv_confirmer_annulation"
                                 << R"({"statut":"annule"})"
                                 << "Rendez-vous annulé." << false;
    }
    void actionReussie()
    {
        QFETCH(Action, action);
        QFETCH(int, statut);
        QFETCH(QString, dialogue);
        QFETCH(QString, corps);
        QFETCH(QString, annonce);
        QFETCH(bool, defaisable);
        Banc b;
        // Comes before the action here and in the other tests that compare `invalidations()`; the
        // ids 12 and 4 are those found in the expected keys.
        b.suivre(12, 4);
        bool fini = false;
        lancer(b, action, banc::rendezVous(12, StatutRendezVous(statut)), &fini);
        if (!dialogue.isEmpty()) {
            // Checked before the button is pressed: while the question is open, nothing may have
            // been sent.
            QVERIFY(b.depot->ecritures.isEmpty());
            QVERIFY(b.presser(dialogue));
        }
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        // The whole list is compared, so a second write would fail the test. The body is compared
        // as text, so the spacing and the order of its keys count too.
        QCOMPARE(b.depot->ecritures, QStringList{QStringLiteral("PATCH 12 ") + corps});
        QCOMPARE(invalidations(b), kInvalidations);
        QCOMPARE(b.texteAnnonce(), annonce);
        QCOMPARE(b.annonce()->ton(), TonAnnonce::succes);
        QCOMPARE(b.annonce()->persistante(), defaisable);
    }

    // The question names the client, the service and both times, old and new. Going back ends the
    // action without a write.
    void deplacementDemandeConfirmation()
    {
        Banc b;
        bool fini = false;
        lancer(b, Action::deplacer, banc::rendezVous(12), &fini);
        QCOMPARE(b.messageDialogue(),
            QStringLiteral("Camille Morel · Massage relaxant\nDu lun. 10 mars 2025 à 10:30\nau mar. 11 mars "
                           "2025 à 14:00"));
        QVERIFY(b.presser(QStringLiteral("confirmer_retour")));
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        QVERIFY(b.depot->ecritures.isEmpty());
        // Backing out of one's own move is silent. Declining after a refusal is not:
        // `refusDecline` expects the back end's reason to be announced.
        QVERIFY(!b.annonce());
    }

    // Cancelling an appointment booked on a package gives the session back, so the question must
    // name that package; otherwise it speaks only of the time slot.
    void annulationNommeLeForfait_data()
    {
        QTest::addColumn<bool>("forfait");
        QTest::addColumn<QString>("message");
        QTest::newRow("payante") << false << "Le créneau sera libéré.";
        QTest::newRow("forfait")
            << true << "Le créneau sera libéré et la séance rendue au forfait « Forfait visage 5 séances ».";
    }
    void annulationNommeLeForfait()
    {
        QFETCH(bool, forfait);
        QFETCH(QString, message);
        Banc b;
        RendezVous r = banc::rendezVous(12);
        if (forfait)
            r.forfait = RendezVous::Forfait{3, QStringLiteral("Forfait visage 5 séances"), 5, 2};
        // No flag is passed: the dialog is read but never answered, so the action is still waiting
        // when the test ends.
        lancer(b, Action::annuler, r);
        QCOMPARE(b.messageDialogue(), message);
        QCOMPARE(b.bouton(QStringLiteral("rdv_confirmer_annulation"))->text(),
            QStringLiteral("Annuler le rendez-vous"));
        QCOMPARE(b.bouton(QStringLiteral("confirmer_retour"))->text(), QStringLiteral("Retour"));
    }

    // Undo sets back the status the appointment had, in the words of its former label, once.
    void annulerEffectue()
    {
        Banc b;
        b.suivre(12, 4);
        lancer(b, Action::effectue, banc::rendezVous(12));
        QVERIFY(QTest::qWaitFor([&] { return b.annonce() != nullptr; }, 2000));
        QVERIFY(b.presser(QStringLiteral("annonce_action")));
        // The undo is started by the announcement's button and not by `lancer`, so no flag tells
        // when it is done. The second recorded write does.
        QVERIFY(QTest::qWaitFor([&] { return b.depot->ecritures.size() == 2; }, 2000));
        QCOMPARE(b.depot->ecritures.at(1), QStringLiteral(R"(PATCH 12 {"statut":"reserve"})"));
        // Waits for the text rather than for an announcement to exist, as the one that carried the
        // undo could satisfy that at once.
        QVERIFY(QTest::qWaitFor(
            [&] { return b.texteAnnonce() == QStringLiteral("Rendez-vous de nouveau réservé."); }, 2000));
        // The undo cannot itself be undone, so its announcement does not persist.
        QVERIFY(!b.annonce()->persistante());
    }

    // Failures that cannot be overridden are announced as errors and refresh nothing. When the
    // back end reports errors by field, the first field's message replaces the general one:
    // "Statut refusé." and not "Refusé.".
    void echecAnnonceSansRafraichir_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("champs");
        QTest::addColumn<QString>("annonce");
        QTest::newRow("message") << 404 << "" << false << "Refusé.";
        QTest::newRow("premier champ") << 422 << "validation" << true << "Statut refusé.";
        QTest::newRow("code non forçable") << 409 << "conflit" << false << "Refusé.";
    }
    void echecAnnonceSansRafraichir()
    {
        QFETCH(int, statut);
        QFETCH(QString, code);
        QFETCH(bool, champs);
        QFETCH(QString, annonce);
        Banc b;
        b.suivre(12, 4);
        ApiException::ErreursChamps erreurs;
        // `statut` is given first although `debut` sorts before it. The expected message would
        // therefore be wrong if the fields were taken in alphabetical order.
        if (champs)
            erreurs = {{QStringLiteral("statut"), QStringLiteral("Statut refusé.")},
                {QStringLiteral("debut"), QStringLiteral("Début refusé.")}};
        // A single answer is enough: no override is offered, so the action writes once and ends.
        b.depot->reponses.push_back(Reponse{ApiException(QStringLiteral("Refusé."), statut,
            code.isEmpty() ? std::nullopt : std::optional<QString>(code), erreurs)});
        bool fini = false;
        lancer(b, Action::absent, banc::rendezVous(12), &fini);
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        QVERIFY(!b.trouver(QStringLiteral("rdv_passer_outre_calcom")));
        QCOMPARE(b.texteAnnonce(), annonce);
        QCOMPARE(b.annonce()->ton(), TonAnnonce::erreur);
        // The write failed, so what the screens hold still stands and none of it is reloaded.
        QCOMPARE(invalidations(b), QString());
    }

    // The override reruns the same PATCH with the code's flag, without asking the move again, and
    // a change that went through it offers no undo.
    void refusPasseOutre_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("relance");
        QTest::newRow("déplacer indisponible")
            << Action::deplacer << "indisponible"
            << R"({"debut":"2025-03-11T13:00:00.000Z","ignorer_indisponibilite":true})";
        QTest::newRow("déplacer créneau refusé") << Action::deplacer << "creneau_refuse"
                                                 << R"({"debut":"2025-03-11T13:00:00.000Z","forcer":true})";
        // This row makes the check on the missing undo meaningful: marking as done normally offers
        // one, whereas a move never does.
        QTest::newRow("effectué sans Cal.com") << Action::effectue << "calcom_injoignable"
                                               << R"({"statut":"effectue","sans_calcom":true})";
    }
    void refusPasseOutre()
    {
        QFETCH(Action, action);
        QFETCH(QString, code);
        QFETCH(QString, relance);
        Banc b;
        // Only the first write is refused. The queue is then empty, so the rerun succeeds.
        b.depot->reponses.push_back(Reponse{banc::refus(409, code)});
        bool fini = false;
        lancer(b, action, banc::rendezVous(12), &fini);
        // Only the move asks for a confirmation before its first write; the other action goes
        // straight to the refusal.
        if (action == Action::deplacer)
            QVERIFY(b.presser(QStringLiteral("rdv_confirmer_deplacement")));
        QVERIFY(b.presser(QStringLiteral("rdv_passer_outre_calcom")));
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        QCOMPARE(b.depot->ecritures.size(), 2);
        QCOMPARE(b.depot->ecritures.at(1), QStringLiteral("PATCH 12 ") + relance);
        // The rerun must not go back through the move's own question, which the user has already
        // answered.
        QVERIFY(!b.trouver(QStringLiteral("rdv_confirmer_deplacement")));
        QCOMPARE(b.annonce()->ton(), TonAnnonce::succes);
        QVERIFY(!b.annonce()->persistante());
    }

    // Two refusals of different kinds stack their flags; the same kind again is not offered twice.
    void refusSuccessifs()
    {
        // Three writes for three answers. The first is refused as `indisponible` and accepted, the
        // second goes out with `ignorer_indisponibilite` and meets `calcom_injoignable`, the third
        // carries both flags. It is refused with the same code again, whose flag is now given, so
        // the action stops and announces the reason.
        Banc b;
        b.depot->reponses = {Reponse{banc::refus(409, QStringLiteral("indisponible"))},
            Reponse{banc::refus(503, QStringLiteral("calcom_injoignable"))},
            Reponse{banc::refus(503, QStringLiteral("calcom_injoignable"),
                QStringLiteral("Cal.com ne répond toujours pas."))}};
        bool fini = false;
        lancer(b, Action::effectue, banc::rendezVous(12), &fini);
        QVERIFY(b.presser(QStringLiteral("rdv_passer_outre_calcom")));
        // The confirm button has the same object name in both dialogs. Waiting for words that
        // belong to the second question keeps the next press from landing on the first dialog.
        QVERIFY(
            QTest::qWaitFor([&] { return b.messageDialogue().contains(QStringLiteral("Cal.com")); }, 2000));
        QVERIFY(b.presser(QStringLiteral("rdv_passer_outre_calcom")));
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        // Flags add up from one rerun to the next: the third body keeps the one accepted before
        // the second write.
        QCOMPARE(b.depot->ecritures,
            (QStringList{QStringLiteral(R"(PATCH 12 {"statut":"effectue"})"),
                QStringLiteral(R"(PATCH 12 {"statut":"effectue","ignorer_indisponibilite":true})"),
                QStringLiteral(
                    R"(PATCH 12 {"statut":"effectue","ignorer_indisponibilite":true,"sans_calcom":true})")}));
        QCOMPARE(b.texteAnnonce(), QStringLiteral("Cal.com ne répond toujours pas."));
        QCOMPARE(b.annonce()->ton(), TonAnnonce::erreur);
    }

    // Declining the override leaves the single refused write and announces the back end's own
    // reason, so the user knows why nothing changed.
    void refusDecline()
    {
        Banc b;
        b.depot->reponses.push_back(
            Reponse{banc::refus(409, QStringLiteral("indisponible"), QStringLiteral("Fermé ce jour-là."))});
        bool fini = false;
        lancer(b, Action::effectue, banc::rendezVous(12), &fini);
        QVERIFY(b.presser(QStringLiteral("confirmer_retour")));
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        QCOMPARE(b.depot->ecritures.size(), 1);
        QCOMPARE(b.texteAnnonce(), QStringLiteral("Fermé ce jour-là."));
    }

    // While a write of an appointment runs, another action on it is refused; others go on.
    void uneEcritureAlaFois()
    {
        Banc b;
        // No error, but the second value holds the answer back until `liberer()`, which keeps the
        // first write running while the others are tried.
        b.depot->reponses.push_back(Reponse{std::nullopt, true});
        bool premier = false;
        lancer(b, Action::effectue, banc::rendezVous(12), &premier);
        QCOMPARE(b.depot->ecritures.size(), 1);
        bool second = false;
        // Each call of `lancer` builds its own `ActionsRendezVous`, so the guard has to be shared
        // beyond one instance for this second call to be refused.
        lancer(b, Action::absent, banc::rendezVous(12), &second);
        // Checked without waiting: a refused action ends within the turn that `lancer` already
        // ran, and sends nothing.
        QVERIFY(second);
        QCOMPARE(b.depot->ecritures.size(), 1);
        QCOMPARE(b.texteAnnonce(), QStringLiteral("Une autre action est en cours sur ce rendez-vous."));
        // The guard is held per appointment: 13 is written while 12 is still waiting, which brings
        // the count to two.
        lancer(b, Action::absent, banc::rendezVous(13));
        QCOMPARE(b.depot->ecritures.size(), 2);
        b.depot->liberer();
        QVERIFY(QTest::qWaitFor([&] { return premier; }, 2000));
        // Once the first write has ended, the same appointment accepts an action again; a guard
        // left in place would keep the count at two.
        bool apres = false;
        lancer(b, Action::absent, banc::rendezVous(12), &apres);
        QVERIFY(QTest::qWaitFor([&] { return apres; }, 2000));
        QCOMPARE(b.depot->ecritures.size(), 3);
    }

    // The amount field: what reads as an amount of at least one cent, with the button following it.
    void montantSaisi_data()
    {
        QTest::addColumn<QString>("texte");
        // Empty when the text is not a valid amount. The test then expects a disabled button
        // reading plain "Encaisser" and a visible error.
        QTest::addColumn<QString>("bouton");
        QTest::newRow("dû") << "45,00"
                            << "Encaisser 45,00\u00a0€";
        QTest::newRow("point") << "12.5"
                               << "Encaisser 12,50\u00a0€";
        // Spaces and the euro sign are ignored on input. On output the thousands are split by a
        // narrow no-break space and the sign follows a no-break space, hence the escapes.
        QTest::newRow("espaces et euro") << " 1 200 € "
                                         << "Encaisser 1\u202f200,00\u00a0€";
        QTest::newRow("un centime") << "0,01"
                                    << "Encaisser 0,01\u00a0€";
        QTest::newRow("vide") << ""
                              << "";
        QTest::newRow("zéro") << "0"
                              << "";
        // More than two decimals are refused, not rounded: 1,005 becomes neither 1,00 nor 1,01.
        QTest::newRow("trois décimales") << "1,005"
                                         << "";
        QTest::newRow("négatif") << "-5"
                                 << "";
        QTest::newRow("lettres") << "douze"
                                 << "";
    }
    void montantSaisi()
    {
        QFETCH(QString, texte);
        QFETCH(QString, bouton);
        Banc b;
        // The panel is built on its own, with 4500 cents due and a payment callback that does
        // nothing, since only the reaction to typing is tested here.
        PanneauEncaissement panneau(
            4500, QStringLiteral("Camille Morel"), [](ModePaiement, qint64) -> QCoro::Task<> { co_return; });
        auto *champ = panneau.findChild<QLineEdit *>(QStringLiteral("encaissement_montant"));
        auto *valider = panneau.findChild<QPushButton *>(QStringLiteral("encaissement_valider"));
        auto *erreur = panneau.findChild<QLabel *>(QStringLiteral("encaissement_montant_erreur"));
        // The field opens on the amount due, so paying in full needs no typing.
        QCOMPARE(champ->text(), QStringLiteral("45,00"));
        champ->setText(texte);
        const bool valide = !bouton.isEmpty();
        QCOMPARE(valider->isEnabled(), valide);
        QCOMPARE(valider->text(), valide ? bouton : QStringLiteral("Encaisser"));
        // `isHidden()` is used because the panel is never shown: `isVisible()` would be false for
        // its children whatever the state of the field.
        QCOMPARE(!erreur->isHidden(), !valide);
        // The label keeps its text even while hidden. For a valid amount it is the field's
        // accessible description, checked next, that must be empty.
        QCOMPARE(erreur->text(), QStringLiteral("Montant invalide"));
        // What shows under the field describes it, as it is typed.
        QCOMPARE(QAccessible::queryAccessibleInterface(champ)->text(QAccessible::Description),
            valide ? QString() : QStringLiteral("Montant invalide"));
    }

    // Return on an amount that cannot be paid sends nothing: the field keeps the keyboard, described
    // by its message; once corrected, Return pays.
    void montantRefuse()
    {
        Banc b;
        b.fenetre->activateWindow();
        // Qt reports no focus widget while the application has no active window, so the checks on
        // the keyboard below need the window active first.
        QVERIFY(QTest::qWaitForWindowActive(b.fenetre.get()));
        b.suivre(12, 4);
        bool fini = false;
        ActionsRendezVous actions(*b.conteneur);
        toolkit::launch([&, f = b.fenetre.get()]() -> QCoro::Task<> {
            co_await actions.encaisser(f, banc::rendezVous(12));
            fini = true;
        });
        Banc::attendreTour();
        auto *champ = b.trouver<QLineEdit>(QStringLiteral("encaissement_montant"));
        QCOMPARE(QApplication::focusWidget(), champ);
        champ->clear();
        QTest::keyClick(champ, Qt::Key_Return);
        Banc::attendreTour();
        // The helper's text joins the name of the widget that has the keyboard and its
        // description, so one comparison covers both.
        QCOMPARE(clavierEtDescription(champ), QStringLiteral("encaissement_montant | Montant invalide"));
        QVERIFY(b.depot->ecritures.isEmpty());
        // Typing alone must clear the description, before Return is pressed.
        QTest::keyClicks(champ, QStringLiteral("10"));
        QCOMPARE(clavierEtDescription(champ), QStringLiteral("encaissement_montant | "));
        QTest::keyClick(champ, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        // 10 euros travel as 1000 cents. The amount is sent because it differs from the 4500 due,
        // and `cb` is the method when no tile was chosen.
        QCOMPARE(b.depot->ecritures,
            QStringList{QStringLiteral("POST 12/encaisser {\"mode_paiement\":\"cb\",\"montant\":1000}")});
    }

    // The amount travels only when it differs from what is due; the tile chosen gives the method.
    // The field has the keyboard when the panel opens: typed over and Enter, it pays.
    void encaissement_data()
    {
        // An empty `texte` leaves the amount due in the field and an empty `tuile` keeps the
        // default method, `cb`. `clavier` selects the path that uses keys alone.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("tuile");
        QTest::addColumn<bool>("clavier");
        QTest::addColumn<QString>("corps");
        QTest::addColumn<QString>("annonce");
        // The body carries no amount since all that is due is paid, yet the announcement still
        // states it.
        QTest::newRow("tout le reste") << ""
                                       << "" << false << R"({"mode_paiement":"cb"})"
                                       << "45,00\u00a0€ encaissés.";
        QTest::newRow("partiel par chèque")
            << "20"
            << "encaissement_mode_cheque" << false << R"({"mode_paiement":"cheque","montant":2000})"
            << "20,00\u00a0€ encaissés.";
        // Paying more than is due is allowed: 50,5 is read as 5050 cents against 4500 due. The
        // tile's name and the value sent are spelled differently.
        QTest::newRow("au-delà en carte cadeau") << "50,5"
                                                 << "encaissement_mode_carteCadeau" << false
                                                 << R"({"mode_paiement":"carte_cadeau","montant":5050})"
                                                 << "50,50\u00a0€ encaissés.";
        QTest::newRow("tapé dès l'ouverture") << "30"
                                              << "" << true << R"({"mode_paiement":"cb","montant":3000})"
                                              << "30,00\u00a0€ encaissés.";
    }
    void encaissement()
    {
        QFETCH(QString, texte);
        QFETCH(QString, tuile);
        QFETCH(bool, clavier);
        QFETCH(QString, corps);
        QFETCH(QString, annonce);
        Banc b;
        b.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.fenetre.get()));
        b.suivre(12, 4);
        bool fini = false;
        ActionsRendezVous actions(*b.conteneur);
        toolkit::launch([&, f = b.fenetre.get()]() -> QCoro::Task<> {
            co_await actions.encaisser(f, banc::rendezVous(12));
            fini = true;
        });
        Banc::attendreTour();
        if (clavier) {
            // The keys go to whichever widget has the focus instead of a field looked up by name;
            // otherwise the row would pass even if the panel opened without giving it the
            // keyboard.
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            // Selects the prefilled 45,00 so that the typed digits replace it.
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focus, texte);
            QTest::keyClick(focus, Qt::Key_Return);
        } else {
            if (!texte.isEmpty())
                b.trouver<QLineEdit>(QStringLiteral("encaissement_montant"))->setText(texte);
            if (!tuile.isEmpty())
                QTest::mouseClick(b.trouver<QAbstractButton>(tuile), Qt::LeftButton);
            QVERIFY(b.presser(QStringLiteral("encaissement_valider")));
        }
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        QCOMPARE(b.depot->ecritures, QStringList{QStringLiteral("POST 12/encaisser ") + corps});
        QCOMPARE(invalidations(b), kInvalidations);
        QCOMPARE(b.texteAnnonce(), annonce);
        // A successful payment closes the panel, whereas `encaissementEchoue` expects it to stay
        // after a failure.
        QVERIFY(!b.trouver(QStringLiteral("panneau_encaissement")));
    }

    // A payment cannot be dismissed while it runs; a failed one stays in the panel with its reason,
    // offers no override, and the user may try again.
    void encaissementEchoue()
    {
        Banc b;
        b.suivre(12, 4);
        // The first answer is a refusal held back until `liberer()`, which gives time to test the
        // panel during the payment; the second is a success. The code is one that a PATCH would
        // offer to override, so the missing override dialog below is a real check.
        b.depot->reponses
            = {Reponse{banc::refus(409, QStringLiteral("indisponible"), QStringLiteral("Paiement refusé.")),
                   true},
                Reponse{}};
        bool fini = false;
        ActionsRendezVous actions(*b.conteneur);
        toolkit::launch([&, f = b.fenetre.get()]() -> QCoro::Task<> {
            co_await actions.encaisser(f, banc::rendezVous(12));
            fini = true;
        });
        Banc::attendreTour();
        auto *champ = b.trouver<QLineEdit>(QStringLiteral("encaissement_montant"));
        QTest::keyClick(champ, Qt::Key_Return);
        Banc::attendreTour();
        auto *surcouche = b.trouver<SurcoucheModale>(QStringLiteral("surcouche_modale"));
        QVERIFY(!surcouche->fermable());
        // Escape dismisses a dialog in `dialogueDePassage`; here it must do nothing, as the
        // payment's outcome is not known yet.
        QTest::keyClick(surcouche, Qt::Key_Escape);
        Banc::attendreTour();
        QVERIFY(b.trouver(QStringLiteral("panneau_encaissement")));
        b.depot->liberer();
        Banc::attendreTour();
        QVERIFY(b.trouver(QStringLiteral("panneau_encaissement")));
        // The overlay found before the answer is used again here, which holds because a failed
        // payment keeps the same overlay open and only makes it closable again.
        QVERIFY(surcouche->fermable());
        QCOMPARE(b.trouver<BandeauMessage>(QStringLiteral("encaissement_echec"))->message(),
            QStringLiteral("Paiement refusé."));
        QVERIFY(!b.trouver(QStringLiteral("rdv_passer_outre_calcom")));
        QCOMPARE(invalidations(b), QString());
        // The action is still suspended on its panel: a failed payment does not end it, so the
        // retry happens within the same call.
        QVERIFY(!fini);
        QVERIFY(b.presser(QStringLiteral("encaissement_valider")));
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        QCOMPARE(b.depot->ecritures.size(), 2);
        QCOMPARE(b.texteAnnonce(), QStringLiteral("45,00\u00a0€ encaissés."));
    }

    // A package is eligible when it covers the appointment's service and has sessions left, or
    // when it is the one already attached.
    void forfaitsEligibles()
    {
        RendezVous r = banc::rendezVous(12);
        Client c;
        const auto forfait = [](int id, int prestation, int restantes) {
            ForfaitClient f;
            f.id = id;
            f.nom = QStringLiteral("F%1").arg(id);
            f.seancesIncluses = 5;
            f.seancesRestantes = restantes;
            f.prestations = {ForfaitClient::PrestationForfait{QStringLiteral("P"), prestation}};
            return f;
        };
        // The appointment's service is 9. Package 2 covers 8 and drops out, 3 has no session left
        // and drops out, 1 and 5 qualify. Package 4 is as empty as 3 but stays, because the
        // appointment is attached to it. The result keeps the client's order.
        c.forfaits
            = {forfait(1, 9, 2), forfait(2, 8, 3), forfait(3, 9, 0), forfait(4, 9, 0), forfait(5, 9, 1)};
        r.forfait = RendezVous::Forfait{4, QStringLiteral("F4"), 5, 0};
        QList<int> ids;
        for (const ForfaitClient &f : ::forfaitsEligibles(r, c))
            ids << f.id;
        QCOMPARE(ids, (QList<int>{1, 4, 5}));
    }

    void choixDuForfait_data()
    {
        // `attache` tells whether package 7 is already on the appointment. An empty `ecriture`
        // means that nothing may be sent.
        QTest::addColumn<bool>("attache");
        QTest::addColumn<QString>("choix");
        QTest::addColumn<QString>("ecriture");
        QTest::addColumn<QString>("annonce");
        QTest::newRow("vers le forfait") << false << "rdv_forfait_7"
                                         << R"(PATCH 12 {"formule_client_id":7})"
                                         << "Séance décomptée du forfait.";
        // Going back to a paid session sends an explicit null; leaving the key out would not say
        // that the package is to be removed.
        QTest::newRow("vers payante") << true << "rdv_forfait_aucun"
                                      << R"(PATCH 12 {"formule_client_id":null})"
                                      << "La séance sera payante.";
        // Choosing what is already selected ends the action with no write and no announcement.
        QTest::newRow("choix actuel") << true << "rdv_forfait_7"
                                      << ""
                                      << "";
    }
    void choixDuForfait()
    {
        QFETCH(bool, attache);
        QFETCH(QString, choix);
        QFETCH(QString, ecriture);
        QFETCH(QString, annonce);
        Banc b;
        ForfaitClient f;
        f.id = 7;
        f.nom = QStringLiteral("Forfait visage 5 séances");
        f.seancesIncluses = 5;
        f.seancesRestantes = 3;
        // An expired package is still offered, with its state spelled out in the description
        // checked below.
        f.estExpire = true;
        f.prestations = {ForfaitClient::PrestationForfait{QStringLiteral("Massage relaxant"), 9}};
        b.client.forfaits = {f};
        RendezVous r = banc::rendezVous(12);
        if (attache)
            r.forfait = RendezVous::Forfait{7, f.nom, 5, 3};
        bool fini = false;
        ActionsRendezVous actions(*b.conteneur);
        toolkit::launch([&, f = b.fenetre.get()]() -> QCoro::Task<> {
            co_await actions.choisirForfait(f, r);
            fini = true;
        });
        // Waits for the row of the paid session, which is there whether or not a package is
        // attached, before reading the others.
        QVERIFY(
            QTest::qWaitFor([&] { return b.trouver(QStringLiteral("rdv_forfait_aucun")) != nullptr; }, 2000));
        auto *ligne = b.trouver<LigneChoixForfait>(QStringLiteral("rdv_forfait_7"));
        QCOMPARE(ligne->accessibleDescription(), QStringLiteral("3 / 5 séances restantes · expiré"));
        // The row marked as selected must reflect the appointment's present state, not a default
        // choice.
        QCOMPARE(ligne->selectionnee(), attache);
        QCOMPARE(b.trouver<LigneChoixForfait>(QStringLiteral("rdv_forfait_aucun"))->accessibleDescription(),
            QStringLiteral("Séance payante : 45,00\u00a0€"));
        QTest::mouseClick(b.trouver<QAbstractButton>(choix), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return fini; }, 2000));
        QCOMPARE(b.depot->ecritures, ecriture.isEmpty() ? QStringList() : QStringList{ecriture});
        QCOMPARE(b.texteAnnonce(), annonce);
    }

    // A stored +33 number is copied in national form: the prefix becomes 0 and the digits go in
    // pairs. Any other form is expected back as it was stored.
    void numeroCopie_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("copie");
        QTest::newRow("international") << "+33612345678"
                                       << "06 12 34 56 78";
        QTest::newRow("autre forme") << "0612345678"
                                     << "0612345678";
    }
    void numeroCopie()
    {
        QFETCH(QString, stocke);
        QFETCH(QString, copie);
        Banc b;
        appelerClient(b.fenetre.get(), stocke);
        QCOMPARE(QGuiApplication::clipboard()->text(), copie);
        QCOMPARE(b.texteAnnonce(), QStringLiteral("Numéro copié : ") + copie);
        QCOMPARE(b.annonce()->ton(), TonAnnonce::info);
    }

    void entreesDuMenu_data()
    {
        // `entrees` lists the menu from top to bottom, an empty text standing for a separator.
        // Status, phone, package and amount due together decide what is offered.
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("telephone");
        QTest::addColumn<bool>("forfait");
        QTest::addColumn<qint64>("reste");
        QTest::addColumn<QStringList>("entrees");
        // Nothing is due, so there is no payment entry. The separator goes too, since it only
        // comes before the cancel entry, which a cancelled appointment lacks.
        QTest::newRow("annulé, téléphone, rien dû")
            << int(StatutRendezVous::annule) << true << false << qint64(0)
            << QStringList{"Ouvrir le rendez-vous", "Remettre en réservé", "Appeler Camille"};
        // 4500 is still due, but the session is booked on a package, so no payment is offered;
        // without a phone number there is no call entry.
        QTest::newRow("réservé sur forfait sans téléphone")
            << int(StatutRendezVous::reserve) << false << true << qint64(4500)
            << QStringList{"Ouvrir le rendez-vous", "Marquer effectué", "Client absent", "",
                   "Annuler le rendez-vous…"};
        QTest::newRow("effectué avec un reste")
            << int(StatutRendezVous::effectue) << false << false << qint64(3000)
            << QStringList{"Ouvrir le rendez-vous", "Encaisser 30,00\u00a0€…"};
        QTest::newRow("réservé payant")
            << int(StatutRendezVous::reserve) << true << false << qint64(4500)
            << QStringList{"Ouvrir le rendez-vous", "Marquer effectué", "Encaisser 45,00\u00a0€…",
                   "Client absent", "Appeler Camille", "", "Annuler le rendez-vous…"};
        // An absence can still be paid for, and can be set back to reserved, unlike an appointment
        // marked as done.
        QTest::newRow("absent avec un reste")
            << int(StatutRendezVous::absent) << false << false << qint64(4500)
            << QStringList{"Ouvrir le rendez-vous", "Encaisser 45,00\u00a0€…", "Remettre en réservé"};
    }
    void entreesDuMenu()
    {
        QFETCH(int, statut);
        QFETCH(bool, telephone);
        QFETCH(bool, forfait);
        QFETCH(qint64, reste);
        QFETCH(QStringList, entrees);
        Banc b;
        RendezVous r = banc::rendezVous(12, StatutRendezVous(statut));
        if (!telephone)
            r.clientTelephone.reset();
        if (forfait)
            r.forfait = RendezVous::Forfait{3, QStringLiteral("Forfait"), 5, 2};
        r.resteAPayer = reste;
        // The function returns with the menu open instead of blocking until a choice is made, so
        // its entries can be read here.
        QMenu *menu = ouvrirMenuRendezVous(
            b.fenetre.get(), *b.conteneur, r, b.fenetre->mapToGlobal(QPoint(200, 100)));
        QStringList textes;
        // A separator is an action too, with an empty text, which is why the expected lists
        // contain "".
        for (QAction *a : menu->actions())
            textes << a->text();
        QCOMPARE(textes, entrees);
        menu->close();
    }

    // A choice of the menu runs its action on the menu's screen: done, with its undo.
    void menuMarqueEffectue()
    {
        Banc b;
        QMenu *menu = ouvrirMenuRendezVous(
            b.fenetre.get(), *b.conteneur, banc::rendezVous(12), b.fenetre->mapToGlobal(QPoint(200, 100)));
        QAction *effectue = menu->findChild<QAction *>(QStringLiteral("menu_rdv_effectue"));
        // Triggers the action itself, without a click: what matters is that the entry is wired to
        // the same path as a screen's button, write and undo included.
        effectue->trigger();
        QVERIFY(QTest::qWaitFor([&] { return b.annonce() != nullptr; }, 2000));
        QCOMPARE(b.depot->ecritures, QStringList{QStringLiteral(R"(PATCH 12 {"statut":"effectue"})")});
        QCOMPARE(b.texteAnnonce(), QStringLiteral("Rendez-vous marqué effectué."));
        QVERIFY(b.annonce()->persistante());
        // A QPointer turns null when its object is destroyed, so this waits for the closed menu to
        // be deleted and not merely hidden.
        QPointer<QMenu> garde(menu);
        menu->close();
        QVERIFY(QTest::qWaitFor([&] { return !garde; }, 2000));

        menu = ouvrirMenuRendezVous(
            b.fenetre.get(), *b.conteneur, banc::rendezVous(12), b.fenetre->mapToGlobal(QPoint(200, 100)));
        menu->findChild<QAction *>(QStringLiteral("menu_rdv_ouvrir"))->trigger();
        // Read right after the trigger, with no wait: opening the appointment must change the
        // route at once.
        QCOMPARE(b.routeur->location(), QStringLiteral("/agenda/12"));
    }
};

// Provides the QApplication that the widgets, the focus and the clipboard need. The moc output is
// included just after because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TstActionsRendezVous)
#include "tst_actions_rendez_vous.moc"
