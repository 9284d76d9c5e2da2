// The appointment page against the stand-in back end: open an appointment, complete it and undo,
// take the payment, cancel one taken on a package, copy the client's number, list the messages
// sent about one, and move one into a closing with the override of the refusal.

#include "support/banc_application.h"
#include "support/etape.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/formatage.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/pastille_statut.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/ligne_message.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"

#include "toolkit/async/launch.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Runs a task to its end on the event loop.
QCoro::Task<std::vector<RendezVous>> lister(std::shared_ptr<RendezVousRepository> depot, QDate du, QDate au)
{
    co_return co_await depot->lister(du, au);
}

// Like the two coroutines around it, takes the repository as a shared pointer by value, so that it
// lives in the frame until the answer has come.
QCoro::Task<RendezVous> obtenir(std::shared_ptr<RendezVousRepository> depot, int id)
{
    co_return co_await depot->obtenir(id);
}

QCoro::Task<std::vector<MessageClient>> journal(std::shared_ptr<MessagesRepository> depot)
{
    co_return co_await depot->journal(false);
}

} // namespace

// One bench and one session serve all the cases. Most pick their appointment with choisir(), from
// what the back end holds at that moment, instead of a fixed id: one cancelled by an earlier case
// is no longer booked and so is not picked again.
class TstE2eRendezVous : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    QUrl m_urlApi;
    std::unique_ptr<BancAuth> m_banc;

    std::shared_ptr<RendezVousRepository> depot()
    {
        return m_banc->conteneur->read(rendezVousRepositoryProvider);
    }
    // A fresh reading from the back end, apart from what the page shows; the cases check both
    // sides.
    RendezVous relire(int id) { return attendreValeur(obtenir(depot(), id)); }

    // A booked appointment of the coming weeks that `garder` accepts, away from the service whose
    // Cal.com calendar never answers; as the back end has it now, after what the cases before
    // changed.
    std::optional<RendezVous> choisir(const std::function<bool(const RendezVous &)> &garder)
    {
        const QDate aujourdhui = QDate::currentDate();
        // The list goes by whole days, so today's past appointments are in it: at 14:00 one of
        // 10:00 is skipped by the comparison with the present time. `garder` is asked last and
        // thus sees only booked appointments still to come. The first match is answered, or
        // nullopt, which the cases must check.
        for (const RendezVous &r : attendreValeur(lister(depot(), aujourdhui, aujourdhui.addDays(20))))
            if (r.statut == StatutRendezVous::reserve && r.debut > QDateTime::currentDateTimeUtc()
                && r.prestationNom != QStringLiteral("Rituel visage éclat") && garder(r))
                return r;
        return std::nullopt;
    }

    void ouvrir(int id)
    {
        // The page exists before its appointment is read, so the wait is for its content. A failed
        // QVERIFY leaves this helper only; the cases call it through ETAPE.
        m_banc->routeur()->go(QStringLiteral("/agenda/%1").arg(id));
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("rdv_contenu")) != nullptr; }, 10000));
    }

    QString annonce() const
    {
        // When one announcement replaces another, both may be in the window for a moment. Skipping
        // the one on its way out gives the current text, and an empty string means that there is
        // none.
        for (BarreAnnonce *b : m_banc->vue->findChildren<BarreAnnonce *>())
            if (!b->sortante())
                return b->message();
        return {};
    }

    // Waits for the button to exist, then clicks it. True says that the click was sent, not that
    // it had an effect, so the callers check the result themselves.
    bool presser(const QString &cle)
    {
        if (!QTest::qWaitFor([&] { return m_banc->trouver<QAbstractButton>(cle) != nullptr; }, 10000))
            return false;
        QTest::mouseClick(m_banc->trouver<QAbstractButton>(cle), Qt::LeftButton);
        return true;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void effectuePuisAnnule();
    void encaisser();
    void annulerSurForfait();
    void copierLeNumero();
    void messagesDuRendezVous();
    void deplacerDansUneFermeture();
};

void TstE2eRendezVous::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_urlApi = m_standin.urlApi();

    m_banc = std::make_unique<BancAuth>(m_urlApi);
    m_banc->demarrer(QStringLiteral("/connexion"));
    QVERIFY(attendreValeur(connecterAdmin(m_banc->conteneur->notifier(sessionProvider))));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eRendezVous::cleanupTestCase()
{
    // The bench goes first, while the back end it talks to is still running.
    m_banc.reset();
    m_standin.arreter();
}

// Done from the appointment's menu, then undone from the announcement: booked again, on the back
// end and on the page.
void TstE2eRendezVous::effectuePuisAnnule()
{
    const std::optional<RendezVous> r = choisir([](const RendezVous &) { return true; });
    QVERIFY(r);
    ETAPE(ouvrir(r->id));
    QWidget *page = m_banc->trouver(QStringLiteral("rendez_vous_page"));
    // The menu is opened by its function instead of a right click, and its action is triggered
    // directly. A menu is placed in screen coordinates, hence mapToGlobal().
    QMenu *menu = ouvrirMenuRendezVous(page, *m_banc->conteneur, *r, page->mapToGlobal(QPoint(100, 100)));
    menu->findChild<QAction *>(QStringLiteral("menu_rdv_effectue"))->trigger();
    QVERIFY(
        QTest::qWaitFor([&] { return annonce() == QStringLiteral("Rendez-vous marqué effectué."); }, 10000));
    QCOMPARE(relire(r->id).statut, StatutRendezVous::effectue);
    // The page catches up on its own after the back end has changed, so its badge is waited for,
    // whereas the back end is read once.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *p = m_banc->trouver<PastilleStatut>(QStringLiteral("pastille_statut"));
            return p && p->statut() == StatutRendezVous::effectue;
        },
        10000));
    // The undo is carried by the announcement itself and has to be pressed while it is still
    // shown.
    QVERIFY(presser(QStringLiteral("annonce_action")));
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce() == QStringLiteral("Rendez-vous de nouveau réservé."); }, 10000));
    QCOMPARE(relire(r->id).statut, StatutRendezVous::reserve);
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *p = m_banc->trouver<PastilleStatut>(QStringLiteral("pastille_statut"));
            return p && p->statut() == StatutRendezVous::reserve;
        },
        10000));
}

void TstE2eRendezVous::encaisser()
{
    // No package, something due and nothing paid yet: the amount due before is then exactly the
    // amount paid after. With 6000 due and 0 paid, the page must lead to 0 due and 6000 paid.
    const std::optional<RendezVous> r = choisir(
        [](const RendezVous &x) { return !x.forfait && x.resteAPayer > 0 && x.montantEncaisse == 0; });
    QVERIFY(r);
    ETAPE(ouvrir(r->id));
    // "e" where the keyboard is, as a user types it.
    QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : m_banc->vue.get();
    // Sent straight to the widget with its text, and handled before sendEvent() returns, so the
    // event can live on the stack.
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_E, {}, QStringLiteral("e"));
    QApplication::sendEvent(cible, &appui);
    QVERIFY(presser(QStringLiteral("encaissement_mode_especes")));
    QVERIFY(presser(QStringLiteral("encaissement_valider")));
    // Uses the application's own price formatting, so the check follows the amount and not one way
    // of writing it.
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce() == formaterPrix(r->resteAPayer) + QStringLiteral(" encaissés."); }, 10000));
    const RendezVous apres = relire(r->id);
    QCOMPARE(apres.resteAPayer, qint64(0));
    QCOMPARE(apres.montantEncaisse, r->resteAPayer);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->texte(QStringLiteral("rdv_etat_reglement")) == QStringLiteral("Réglé."); },
        10000));
    QVERIFY(!m_banc->trouver(QStringLiteral("rdv_encaisser")));
}

void TstE2eRendezVous::annulerSurForfait()
{
    const std::optional<RendezVous> r = choisir([](const RendezVous &x) { return x.forfait.has_value(); });
    QVERIFY(r);
    ETAPE(ouvrir(r->id));
    QVERIFY(presser(QStringLiteral("rdv_annuler")));
    // The dialog opens after the click: its text is waited for first, then compared, so that a
    // wrong wording shows in the failure.
    QVERIFY(QTest::qWaitFor(
        [&] { return !m_banc->texte(QStringLiteral("confirmer_message")).isEmpty(); }, 10000));
    QCOMPARE(m_banc->texte(QStringLiteral("confirmer_message")),
        QStringLiteral("Le créneau sera libéré et la séance rendue au forfait « ") + r->forfait->nom
            + QStringLiteral(" »."));
    QVERIFY(presser(QStringLiteral("rdv_confirmer_annulation")));
    QVERIFY(QTest::qWaitFor([&] { return annonce() == QStringLiteral("Rendez-vous annulé."); }, 10000));
    QCOMPARE(relire(r->id).statut, StatutRendezVous::annule);
    // A cancelled appointment keeps only the way back.
    QVERIFY(
        QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("rdv_reactiver")) != nullptr; }, 10000));
    // Checked after the button to reactivate has appeared, which proves that the page has been
    // updated; earlier, the absence would say nothing about the cancelled state.
    QVERIFY(!m_banc->trouver(QStringLiteral("rdv_modifier")));
}

void TstE2eRendezVous::copierLeNumero()
{
    const std::optional<RendezVous> r
        = choisir([](const RendezVous &x) { return x.clientTelephone.has_value(); });
    QVERIFY(r);
    ETAPE(ouvrir(r->id));
    QVERIFY(presser(QStringLiteral("rdv_appeler")));
    // The clipboard and the announcement both carry the formatted number, not the stored one. They
    // are read right after the click because copying waits for no answer from the back end.
    const QString numero = formaterTelephone(*r->clientTelephone);
    QCOMPARE(QGuiApplication::clipboard()->text(), numero);
    QCOMPARE(annonce(), QStringLiteral("Numéro copié : ") + numero);
}

void TstE2eRendezVous::messagesDuRendezVous()
{
    const std::vector<MessageClient> messages
        = attendreValeur(journal(m_banc->conteneur->read(messagesRepositoryProvider)));
    QVERIFY(!messages.empty());
    // Here the message decides which appointment is opened, whatever its date or status; choisir()
    // could answer one about which nothing was sent.
    const MessageClient &m = messages.front();
    ETAPE(ouvrir(m.rendezVousId));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->trouver<LigneMessage>(QStringLiteral("message_%1").arg(m.id)) != nullptr; },
        10000));
}

// The closing on Wednesday of next week refuses the move; the override goes through.
void TstE2eRendezVous::deplacerDansUneFermeture()
{
    // One still to come: one under way or just over depends on the hour the test runs.
    const QDateTime bientot = QDateTime::currentDateTimeUtc().addSecs(2 * 3600);
    const std::optional<RendezVous> r = choisir([&](const RendezVous &x) {
        return x.statut == StatutRendezVous::reserve && x.prestationNom != QStringLiteral("Massage relaxant")
            && x.debut > bientot;
    });
    QVERIFY(r);
    ETAPE(ouvrir(r->id));
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so this is the Monday of the current
    // week. On a Thursday it goes back 3 days, and the 9 days added below reach Wednesday of next
    // week, 6 days ahead.
    const QDate lundi = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    const QDateTime debut(lundi.addDays(9), QTime(10, 0));
    QWidget *page = m_banc->trouver(QStringLiteral("rendez_vous_page"));
    bool fini = false;
    // Launched rather than awaited: deplacer() stops at dialogs that this case must answer itself,
    // and waiting for its end here would block for good. The appointment and the new start are
    // copied into the lambda.
    toolkit::launch([&, c = m_banc->conteneur.get(), rdv = *r, debut]() -> QCoro::Task<> {
        co_await ActionsRendezVous(*c).deplacer(page, rdv, debut);
        fini = true;
    });
    QVERIFY(presser(QStringLiteral("rdv_confirmer_deplacement")));
    // The same kind of dialog serves for the confirmation and for the refusal; the title tells
    // that the refusal has come.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->texte(QStringLiteral("confirmer_titre")) == QStringLiteral("Créneau indisponible");
        },
        10000));
    QVERIFY(presser(QStringLiteral("rdv_passer_outre_calcom")));
    // Cal.com may refuse the slot too; that refusal is offered once as well.
    while (!QTest::qWaitFor([&] { return fini; }, 3000))
        QVERIFY(presser(QStringLiteral("rdv_passer_outre_calcom")));
    QVERIFY2(annonce().startsWith(QStringLiteral("Rendez-vous déplacé au ")), qPrintable(annonce()));
    // `debut` is 10:00 in local time, so it is converted before the comparison with the start read
    // from the back end.
    QCOMPARE(relire(r->id).debut, debut.toUTC());
}

QTEST_MAIN(TstE2eRendezVous)
#include "tst_e2e_rendez_vous.moc"
