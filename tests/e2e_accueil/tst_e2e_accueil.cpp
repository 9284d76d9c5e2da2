// The home page against the stand-in back end, for an admin and a practitioner: the day's
// appointments as each may see them, the admin's sections, a row opening its appointment and the
// quick actions pushing their screens.

#include "support/attente.h"
#include "support/banc_application.h"
#include "support/etape.h"
#include "support/standin_test.h"

#include "core/animation.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include <QRegularExpression>

namespace {

// The value of a task run to its end; a failure stops the test.
template <class T> T valeur(QCoro::Task<T> tache)
{
    Resultat<T> r = attendre(std::move(tache), std::chrono::seconds(15));
    // QVERIFY cannot be used here, since on failure it returns without a value and this function
    // must return a T. The exception carries the task's own description of the error instead.
    if (!r.valeur)
        throw std::runtime_error(r.description().toStdString());
    return *r.valeur;
}

// The arguments are taken by value because a coroutine outlives the call that starts it: its frame
// keeps its own copies, so the session and both strings stay valid across each co_await. The true
// at the end only gives valeur() something to unwrap.
QCoro::Task<bool> connecter(std::shared_ptr<SessionControleur> session, QString email, QString motDePasse)
{
    // The test functions share one session, so the previous user is signed out before the next one
    // signs in.
    co_await session->deconnexion();
    co_await session->connexion(email, motDePasse);
    co_return true;
}

QCoro::Task<std::vector<RendezVous>> lister(std::shared_ptr<RendezVousRepository> depot, QDate du, QDate au)
{
    co_return co_await depot->lister(du, au);
}

QCoro::Task<RendezVous> creer(std::shared_ptr<RendezVousRepository> depot, NouveauRendezVous nouveau)
{
    co_return co_await depot->creer(std::move(nouveau));
}

QCoro::Task<std::vector<MessageClient>> echecs(std::shared_ptr<MessagesRepository> depot)
{
    co_return co_await depot->journal(true);
}

} // namespace

class TstE2eAccueil : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;
    // An appointment of Inès later today, made at the start so that every day has one.
    int m_rendezVous = 0;

    std::shared_ptr<RendezVousRepository> depot()
    {
        return m_banc->conteneur->read(rendezVousRepositoryProvider);
    }

    // Needs m_rendezVous to be set already, as it waits for that row. A failed QVERIFY leaves only
    // this helper, not the test that called it, so the tests call it through ETAPE.
    void seConnecter(const char *email, const char *motDePasse)
    {
        QVERIFY(valeur(connecter(m_banc->conteneur->notifier(sessionProvider), QString::fromLatin1(email),
            QString::fromLatin1(motDePasse))));
        // The email is compared, not just the presence of a user, so that an earlier sign-in
        // cannot satisfy the wait.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->utilisateur() && m_banc->utilisateur()->email == QLatin1String(email); },
            10000));
        m_banc->routeur()->go(QStringLiteral("/"));
        // The row shows that the day's list has arrived; the checks that follow look widgets up
        // without waiting.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("accueil_rdv_%1").arg(m_rendezVous)) != nullptr; },
            10000));
    }

    // Every appointment of the day the back end gives this user is a row; the summary counts them.
    void journeeCommeLeDos()
    {
        const QDate aujourdhui = QDate::currentDate();
        const std::vector<RendezVous> jour = valeur(lister(depot(), aujourdhui, aujourdhui));
        int comptes = 0;
        for (const RendezVous &r : jour) {
            QVERIFY2(m_banc->trouver(QStringLiteral("accueil_rdv_%1").arg(r.id)),
                qPrintable(r.clientNomComplet()));
            // A cancelled appointment keeps its row but is left out of the summary: five
            // appointments with one cancelled give five rows and "4 rendez-vous aujourd'hui".
            comptes += r.statut != StatutRendezVous::annule;
        }
        int lignes = 0;
        for (QWidget *w :
            m_banc->vue->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^accueil_rdv_\\d+$"))))
            lignes += w->isVisible();
        // The first loop proves that no row is missing; equal totals prove that none is left over,
        // for instance from the previous user.
        QCOMPARE(lignes, int(jour.size()));
        const QString resume = m_banc->texte(QStringLiteral("accueil_resume"));
        QVERIFY2(resume.startsWith(comptes == 1 ? QStringLiteral("1 rendez-vous aujourd'hui")
                                                : QStringLiteral("%1 rendez-vous aujourd'hui").arg(comptes)),
            qPrintable(resume));
    }

    // A tap pushes the screen at `lieu`; going back shows the home page again.
    void ouvreEtRevient(const QString &cle, const QString &lieu, const QString &ecran)
    {
        QWidget *cible = m_banc->trouver(cle);
        QVERIFY2(cible, qPrintable(cle));
        // The point is in the widget's own coordinates, near its left edge and halfway down: a
        // widget 60 pixels high is clicked at (20, 30).
        QTest::mouseClick(cible, Qt::LeftButton, {}, QPoint(20, cible->height() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(m_banc->location(), lieu, 5000);
        QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(ecran) != nullptr; }, 10000));
        // Proves that the screen was pushed over the home page and did not replace it, which pop()
        // relies on.
        QVERIFY(m_banc->routeur()->canPop());
        m_banc->routeur()->pop();
        QTRY_COMPARE_WITH_TIMEOUT(m_banc->location(), QStringLiteral("/"), 5000);
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("accueil_page")) != nullptr; }, 5000));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void admin();
    void praticien();
};

void TstE2eAccueil::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"), 1400);
    // seConnecter cannot serve here: it waits for the row of an appointment that is not created
    // yet.
    QVERIFY(valeur(connecter(m_banc->conteneur->notifier(sessionProvider),
        QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"))));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));

    // One of Inès's recent appointments gives her, a client and a service.
    const QDate aujourdhui = QDate::currentDate();
    std::optional<RendezVous> modele;
    for (const RendezVous &r : valeur(lister(depot(), aujourdhui.addDays(-14), aujourdhui)))
        if (r.praticien && r.praticien->prenom == QStringLiteral("Inès"))
            modele = r;
    // A match also guarantees that modele->praticien is set, which the creation below
    // dereferences.
    QVERIFY(modele);
    const QDateTime maintenant = QDateTime::currentDateTime();
    // At 14:05 the start is 21:30; at 22:10, when 21:30 has passed, it is 22:11.
    const QDateTime debut
        = maintenant.time() < QTime(21, 0) ? QDateTime(aujourdhui, QTime(21, 30)) : maintenant.addSecs(60);
    NouveauRendezVous nouveau{.clientId = modele->clientId,
        .prestationId = modele->prestationId,
        .debut = debut,
        .userId = modele->praticien->id,
        .forcer = true,
        .sansCalcom = true,
        .ignorerIndisponibilite = true};
    m_rendezVous = valeur(creer(depot(), nouveau)).id;
}

void TstE2eAccueil::cleanupTestCase()
{
    // The application goes first, while the back end it talks to is still running.
    m_banc.reset();
    m_standin.arreter();
}

void TstE2eAccueil::admin()
{
    ETAPE(seConnecter("admin@belvane.test", "belvane-admin"));
    QCOMPARE(m_banc->texte(QStringLiteral("accueil_bonjour")), QStringLiteral("Bonjour Claire"));
    ETAPE(journeeCommeLeDos());
    // The revenue arrives; the failed messages of the week are announced when there are some.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *tuile = m_banc->trouver(QStringLiteral("accueil_tuile_mois"));
            // Inside this lambda the name hides the valeur() function. The tile or its label may
            // not exist yet, so a null counts as not ready and the next poll looks again.
            auto *valeur = tuile ? tuile->findChild<QLabel *>(QStringLiteral("tuile_valeur")) : nullptr;
            return valeur && valeur->text().endsWith(QStringLiteral("€"));
        },
        10000));
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-7 * 24 * 3600);
    int recents = 0;
    // A message without a sending time is dated by its creation.
    for (const MessageClient &m : valeur(echecs(m_banc->conteneur->read(messagesRepositoryProvider))))
        recents += m.envoyeLe.value_or(m.creeLe) > limite;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // An equality, so it checks both ways: with no recent failure the alert must be
            // absent, with three it must be there.
            return (m_banc->trouver(QStringLiteral("accueil_alerte_messages")) != nullptr) == (recents > 0);
        },
        10000));
    QVERIFY(m_banc->trouver(QStringLiteral("accueil_campagnes")));

    ouvreEtRevient(QStringLiteral("accueil_rdv_%1").arg(m_rendezVous),
        QStringLiteral("/agenda/%1").arg(m_rendezVous), QStringLiteral("rendez_vous_page"));
    ouvreEtRevient(QStringLiteral("accueil_nouveau_rdv"),
        QStringLiteral("/agenda/nouveau?jour=") + QDate::currentDate().toString(Qt::ISODate),
        QStringLiteral("rendez_vous_formulaire_page"));
    ouvreEtRevient(QStringLiteral("accueil_nouveau_client"), QStringLiteral("/clients/nouveau"),
        QStringLiteral("client_formulaire_page"));
    QTest::mouseClick(m_banc->trouver(QStringLiteral("accueil_campagnes")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_banc->location(), QStringLiteral("/campagnes"), 5000);
    // Campaigns replace the home page instead of being pushed over it, so ouvreEtRevient does not
    // fit and this step comes last.
    QVERIFY(!m_banc->routeur()->canPop());
}

void TstE2eAccueil::praticien()
{
    ETAPE(seConnecter("praticien@belvane.test", "belvane-praticien"));
    QCOMPARE(m_banc->texte(QStringLiteral("accueil_bonjour")), QStringLiteral("Bonjour Inès"));
    ETAPE(journeeCommeLeDos());
    // Neither alerts, nor revenue, nor campaigns.
    QTest::qWait(200);
    // An absence cannot be polled for, since a section still on its way would pass at once; hence
    // the short pause before looking.
    for (const char *cle : {"accueil_alertes", "accueil_chiffre_affaires", "accueil_campagnes"})
        QVERIFY2(!m_banc->trouver(QString::fromLatin1(cle)), cle);
    QVERIFY(m_banc->trouver(QStringLiteral("accueil_vendre_forfait")));
    ouvreEtRevient(QStringLiteral("accueil_rdv_%1").arg(m_rendezVous),
        QStringLiteral("/agenda/%1").arg(m_rendezVous), QStringLiteral("rendez_vous_page"));
    ouvreEtRevient(QStringLiteral("accueil_nouveau_client"), QStringLiteral("/clients/nouveau"),
        QStringLiteral("client_formulaire_page"));
}

QTEST_MAIN(TstE2eAccueil)
#include "tst_e2e_accueil.moc"
