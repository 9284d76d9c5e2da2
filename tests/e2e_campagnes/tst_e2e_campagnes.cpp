// The campaign screens against the stand-in back end: a campaign being sent followed to its end (the
// stand-in moves a sending on every 5 s, from its start: this test goes first), the list, the
// failures of a finished campaign, and a scheduled campaign cancelled.

#include "support/attente.h"
#include "support/banc_application.h"
#include "support/etape.h"
#include "support/gestes.h"
#include "support/standin_test.h"

#include "core/animation.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/domain/textes_campagne.h"
#include "features/campagnes/presentation/campagne_page.h"

using namespace std::chrono_literals;

namespace {

// How often the stand-in sends a batch of a campaign's messages: a sending of some fifty ends in
// seconds, and still lasts longer than opening its page.
constexpr std::chrono::milliseconds intervalleEnvois{500};

QCoro::Task<> connecter(std::shared_ptr<SessionControleur> session)
{
    co_await session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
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

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;

    std::shared_ptr<CampagnesRepository> depot()
    {
        return m_banc->conteneur->read(campagnesRepositoryProvider);
    }

    std::vector<Campagne> campagnes()
    {
        return attendre(lister(depot())).valeur.value_or(std::vector<Campagne>());
    }
    std::optional<Campagne> premiere(StatutCampagne statut)
    {
        for (const Campagne &c : campagnes())
            if (c.statut == statut)
                return c;
        return std::nullopt;
    }
    std::optional<Campagne> relire(int id) { return attendre(obtenir(depot(), id)).valeur; }

    void ouvrir(int id)
    {
        m_banc->routeur()->go(QStringLiteral("/campagnes/%1").arg(id));
        QVERIFY(gestes::attendre(*m_banc, QStringLiteral("campagne_contenu")));
    }
    // The number of a tile of the delivery report, -1 when it does not show.
    int tuile(const QString &cle) const
    {
        QWidget *t = m_banc->trouver(QStringLiteral("campagne_bilan_") + cle);
        auto *valeur = t ? t->findChild<QLabel *>(QStringLiteral("tuile_valeur")) : nullptr;
        return valeur ? valeur->text().toInt() : -1;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void suivreUnEnvoiJusquAuBout();
    void liste();
    void echecsDUneCampagneTerminee();
    void annulerUneCampagneProgrammee();
};

void TstE2eCampagnes::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN),
                 {QStringLiteral("--send-interval"), QString::number(intervalleEnvois.count())}),
        qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    // The follow-up reads again every second, so that a sending is followed in seconds.
    m_banc->conteneur->overrideWithValue(intervalleSuiviCampagneProvider, std::chrono::milliseconds(1s));
    m_banc->demarrer(QStringLiteral("/connexion"));
    const auto connexion = attendre(connecter(m_banc->conteneur->notifier(sessionProvider)));
    QVERIFY2(connexion.valeur, qPrintable(connexion.description()));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eCampagnes::cleanupTestCase()
{
    m_banc.reset();
    m_standin.arreter();
}

// Read again at each interval until the back end says it is over; then the page stops.
void TstE2eCampagnes::suivreUnEnvoiJusquAuBout()
{
    const std::optional<Campagne> c = premiere(StatutCampagne::enCours);
    QVERIFY(c);
    ETAPE(ouvrir(c->id));
    auto *page = m_banc->vue->findChild<CampagnePage *>();
    QVERIFY(page->suiviActif());
    QVERIFY(QTest::qWaitFor([&] { return tuile(QStringLiteral("envoyes")) > c->bilan.envoyes; }, 15000));
    // Three messages leave at each interval; the page reads every second.
    const int limite = int((c->bilan.enAttente / 3 + 4) * intervalleEnvois.count()) + 5000;
    QVERIFY(QTest::qWaitFor([&] { return !page->suiviActif(); }, limite));
    const std::optional<Campagne> fin = relire(c->id);
    QVERIFY(fin);
    QCOMPARE(fin->statut, StatutCampagne::terminee);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->texte(QStringLiteral("campagne_statut")) == fin->statutLibelle; }, 5000));
    QCOMPARE(m_banc->texte(QStringLiteral("campagne_etat")),
        textes_campagne::canaux(*fin) + QStringLiteral(" · ") + textes_campagne::ligneEtatEntete(*fin));
    QVERIFY(
        m_banc->texte(QStringLiteral("campagne_etat")).contains(fin->statutLibelle + QStringLiteral(" le ")));
    QCOMPARE(tuile(QStringLiteral("en_attente")), 0);
    QVERIFY(!m_banc->trouver(QStringLiteral("campagne_annuler")));
}

// One card per campaign, in the back end's order, each telling its state as the back end has it.
void TstE2eCampagnes::liste()
{
    const std::vector<Campagne> toutes = campagnes();
    QVERIFY(toutes.size() >= 5);
    m_banc->routeur()->go(QStringLiteral("/campagnes"));
    QVERIFY(gestes::attendre(*m_banc, QStringLiteral("campagnes_liste")));
    int haut = -1;
    for (const Campagne &c : toutes) {
        QWidget *carte = m_banc->trouver(QStringLiteral("campagne_%1").arg(c.id));
        QVERIFY2(carte, qPrintable(c.nom));
        const int y = carte->mapTo(m_banc->vue.get(), QPoint()).y();
        QVERIFY(y > haut);
        haut = y;
        if (c.statut == StatutCampagne::enCours)
            continue; // it moves on meanwhile
        QCOMPARE(carte->findChild<QLabel *>(QStringLiteral("campagne_etat"))->text(),
            textes_campagne::canaux(c) + QStringLiteral(" · ") + textes_campagne::ligneEtat(c));
    }
}

// The filter on failures shows exactly the failed messages, each with its state.
void TstE2eCampagnes::echecsDUneCampagneTerminee()
{
    const std::optional<Campagne> c = premiere(StatutCampagne::terminee);
    QVERIFY(c);
    const std::vector<MessageCampagne> attendus
        = attendre(echecs(depot(), c->id)).valeur.value_or(std::vector<MessageCampagne>());
    QVERIFY(!attendus.empty());
    ETAPE(ouvrir(c->id));
    QVERIFY(gestes::presser(*m_banc, QStringLiteral("campagne_messages_echecs")));
    QVERIFY(gestes::attendre(*m_banc, QStringLiteral("campagne_message_%1").arg(attendus.back().id)));
    QWidget *liste = m_banc->trouver(QStringLiteral("campagne_messages_liste"));
    QVERIFY(liste);
    QStringList lignes;
    for (QWidget *w :
        liste->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^campagne_message_\\d+$"))))
        lignes << w->objectName();
    QCOMPARE(lignes.size(), qsizetype(attendus.size()));
    for (const MessageCampagne &m : attendus) {
        QWidget *ligne = m_banc->trouver(QStringLiteral("campagne_message_%1").arg(m.id));
        QVERIFY(ligne);
        QCOMPARE(
            ligne->findChild<QLabel *>(QStringLiteral("campagne_message_statut"))->text(), m.statutLibelle);
        QVERIFY(m.erreur);
        QVERIFY(ligne->findChild<QLabel *>(QStringLiteral("campagne_message_detail"))
                    ->text()
                    .endsWith(*m.erreur));
    }
}

// Confirmed, the cancel reaches the back end; the page then shows the campaign as it returns it.
void TstE2eCampagnes::annulerUneCampagneProgrammee()
{
    const std::optional<Campagne> c = premiere(StatutCampagne::planifiee);
    QVERIFY(c);
    ETAPE(ouvrir(c->id));
    QVERIFY(gestes::presser(*m_banc, QStringLiteral("campagne_annuler")));
    QVERIFY(gestes::presser(*m_banc, QStringLiteral("campagne_confirmer_annulation")));
    QVERIFY(QTest::qWaitFor(
        [&] { return gestes::annonce(*m_banc) == QStringLiteral("Campagne annulée."); }, 10000));
    const std::optional<Campagne> apres = relire(c->id);
    QVERIFY(apres);
    QCOMPARE(apres->statut, StatutCampagne::annulee);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->texte(QStringLiteral("campagne_statut")) == apres->statutLibelle; }, 10000));
    QVERIFY(!m_banc->trouver(QStringLiteral("campagne_annuler")));
    QCOMPARE(tuile(QStringLiteral("non_envoyes")), apres->bilan.nonEnvoyes);
}

QTEST_MAIN(TstE2eCampagnes)
#include "tst_e2e_campagnes.moc"
