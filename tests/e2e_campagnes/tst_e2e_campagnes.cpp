// The campaign screens against the stand-in back end: the list, the failures of a finished
// campaign, a scheduled campaign cancelled, and a campaign being sent followed to its end (the
// stand-in moves a sending on every 5 s).

#include "support/banc_application.h"

#include "core/animation.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/campagne_page.h"
#include "features/campagnes/presentation/textes_campagne.h"

#include "toolkit/async/launch.h"

#include <QProcess>
#include <QRegularExpression>

#include <sys/prctl.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// Runs a task to its end on the event loop.
template <class T> T attendre(QCoro::Task<T> tache)
{
    std::optional<T> resultat;
    std::exception_ptr erreur;
    bool fini = false;
    toolkit::launch(
        [&, t = std::make_shared<QCoro::Task<T>>(std::move(tache))]() -> QCoro::Task<> {
            resultat = co_await std::move(*t);
            fini = true;
        },
        [&](std::exception_ptr e) {
            erreur = e;
            fini = true;
        });
    if (!QTest::qWaitFor([&] { return fini; }, 15000))
        throw std::runtime_error("time-out");
    if (erreur)
        std::rethrow_exception(erreur);
    return *resultat;
}

QCoro::Task<bool> connecter(std::shared_ptr<SessionControleur> session)
{
    co_await session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
    co_return true;
}

QCoro::Task<std::vector<Campagne>> lister(std::shared_ptr<CampagnesRepository> depot)
{
    co_return co_await depot->lister();
}

QCoro::Task<Campagne> obtenir(std::shared_ptr<CampagnesRepository> depot, int id)
{
    co_return co_await depot->obtenir(id);
}

QCoro::Task<std::vector<MessageCampagne>> echecs(std::shared_ptr<CampagnesRepository> depot, int id)
{
    co_return co_await depot->messages(id, QStringLiteral("echec"));
}

} // namespace

class TstE2eCampagnes : public QObject {
    Q_OBJECT

    QProcess m_standin;
    std::unique_ptr<BancAuth> m_banc;

    std::shared_ptr<CampagnesRepository> depot() { return m_banc->conteneur->read(campagnesRepositoryProvider); }

    std::optional<Campagne> premiere(StatutCampagne statut)
    {
        for (const Campagne &c : attendre(lister(depot())))
            if (c.statut == statut)
                return c;
        return std::nullopt;
    }

    void ouvrir(int id)
    {
        m_banc->routeur()->go(QStringLiteral("/campagnes/%1").arg(id));
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("campagne_contenu")) != nullptr; }, 10000));
    }

    bool presser(const QString &cle)
    {
        if (!QTest::qWaitFor(
                [&] {
                    auto *b = m_banc->trouver<QAbstractButton>(cle);
                    return b && b->isEnabled();
                },
                10000))
            return false;
        QTest::mouseClick(m_banc->trouver<QAbstractButton>(cle), Qt::LeftButton);
        return true;
    }

    QString annonce() const
    {
        BarreAnnonce *b = HoteAnnonces::pour(m_banc->vue.get())->courante();
        return b ? b->message() : QString();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void liste();
    void echecsDUneCampagneTerminee();
    void annulerUneCampagneProgrammee();
    void suivreUnEnvoiJusquAuBout();
};

void TstE2eCampagnes::initTestCase()
{
    Animation::setDesactivees(true);
    m_standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_standin.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_standin.start(QStringLiteral(BELVANE_STANDIN), {"--port", "0", "--ws-port", "0", "--quiet"});
    QVERIFY2(m_standin.waitForStarted(10000), qPrintable(m_standin.errorString()));
    QByteArray sortie;
    while (!sortie.contains('\n') && m_standin.waitForReadyRead(10000))
        sortie += m_standin.readAllStandardOutput();
    const QRegularExpressionMatch ports
        = QRegularExpression(QStringLiteral("^belvane-standin: http=(\\d+) ws=(\\d+)$"))
              .match(QString::fromUtf8(sortie).trimmed());
    QVERIFY2(ports.hasMatch(), sortie.constData());

    m_banc = std::make_unique<BancAuth>(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(ports.captured(1))));
    // The follow-up reads again every second, so that a sending is followed in seconds.
    m_banc->conteneur->overrideWithValue(intervalleSuiviCampagneProvider, std::chrono::milliseconds(1s));
    m_banc->demarrer(QStringLiteral("/connexion"));
    QVERIFY(attendre(connecter(m_banc->conteneur->notifier(sessionProvider))));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eCampagnes::cleanupTestCase()
{
    m_banc.reset();
    m_standin.terminate();
    if (!m_standin.waitForFinished(5000))
        m_standin.kill();
}

// One card per campaign, each telling its state as the back end has it.
void TstE2eCampagnes::liste()
{
    const std::vector<Campagne> campagnes = attendre(lister(depot()));
    QVERIFY(campagnes.size() >= 5);
    m_banc->routeur()->go(QStringLiteral("/campagnes"));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("campagnes_liste")) != nullptr; }, 10000));
    for (const Campagne &c : campagnes) {
        if (c.statut == StatutCampagne::enCours)
            continue; // it moves on meanwhile
        QWidget *carte = m_banc->trouver(QStringLiteral("campagne_%1").arg(c.id));
        QVERIFY2(carte, qPrintable(c.nom));
        QCOMPARE(carte->findChild<QLabel *>(QStringLiteral("campagne_etat"))->text(),
            textes_campagne::canaux(c) + QStringLiteral(" · ") + textes_campagne::ligneEtat(c));
    }
}

void TstE2eCampagnes::echecsDUneCampagneTerminee()
{
    const std::optional<Campagne> c = premiere(StatutCampagne::terminee);
    QVERIFY(c);
    const std::vector<MessageCampagne> attendus = attendre(echecs(depot(), c->id));
    QVERIFY(!attendus.empty());
    ouvrir(c->id);
    QVERIFY(presser(QStringLiteral("campagne_messages_echecs")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->trouver(QStringLiteral("campagne_message_%1").arg(attendus.back().id)) != nullptr;
        },
        10000));
    QWidget *liste = m_banc->trouver(QStringLiteral("campagne_messages_liste"));
    int lignes = 0;
    for (QWidget *w : liste->findChildren<QWidget *>())
        if (w->objectName().startsWith(QStringLiteral("campagne_message_")) && w->objectName().mid(17).toInt() > 0)
            ++lignes;
    QCOMPARE(lignes, int(attendus.size()));
    for (const MessageCampagne &m : attendus)
        QCOMPARE(m_banc->trouver(QStringLiteral("campagne_message_%1").arg(m.id))
                     ->findChild<QLabel *>(QStringLiteral("campagne_message_statut"))
                     ->text(),
            m.statutLibelle);
}

void TstE2eCampagnes::annulerUneCampagneProgrammee()
{
    const std::optional<Campagne> c = premiere(StatutCampagne::planifiee);
    QVERIFY(c);
    ouvrir(c->id);
    QVERIFY(presser(QStringLiteral("campagne_annuler")));
    QVERIFY(presser(QStringLiteral("campagne_confirmer_annulation")));
    QVERIFY(QTest::qWaitFor([&] { return annonce() == QStringLiteral("Campagne annulée."); }, 10000));
    const Campagne apres = attendre(obtenir(depot(), c->id));
    QCOMPARE(apres.statut, StatutCampagne::annulee);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->texte(QStringLiteral("campagne_statut")) == apres.statutLibelle; }, 10000));
    QVERIFY(!m_banc->trouver(QStringLiteral("campagne_annuler")));
}

// Read again at each interval until the back end says it is over; then the page stops.
void TstE2eCampagnes::suivreUnEnvoiJusquAuBout()
{
    const std::optional<Campagne> c = premiere(StatutCampagne::enCours);
    QVERIFY(c);
    ouvrir(c->id);
    auto *page = m_banc->vue->findChild<CampagnePage *>();
    QVERIFY(page->suiviActif());
    // Three messages leave every 5 s.
    const int limite = (c->bilan.enAttente / 3 + 4) * 5000;
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *envoyes = m_banc->trouver(QStringLiteral("campagne_bilan_envoyes"));
            return envoyes && !envoyes->findChild<QLabel *>(QStringLiteral("tuile_valeur"))->text().isEmpty()
                && envoyes->findChild<QLabel *>(QStringLiteral("tuile_valeur"))->text().toInt()
                > c->bilan.envoyes;
        },
        15000));
    QVERIFY(QTest::qWaitFor([&] { return !page->suiviActif(); }, limite));
    const Campagne fin = attendre(obtenir(depot(), c->id));
    QCOMPARE(fin.statut, StatutCampagne::terminee);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->texte(QStringLiteral("campagne_statut")) == fin.statutLibelle; }, 5000));
    QVERIFY(m_banc->texte(QStringLiteral("campagne_etat")).contains(fin.statutLibelle + QStringLiteral(" le ")));
    QVERIFY(!m_banc->trouver(QStringLiteral("campagne_annuler")));
}

QTEST_MAIN(TstE2eCampagnes)
#include "tst_e2e_campagnes.moc"
