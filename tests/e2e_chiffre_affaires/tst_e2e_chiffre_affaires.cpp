// The revenue page against the stand-in back end: the month reached from the day and from the year
// alike, with the animations on; every unit with a step back and forward, the payments of a year
// to their end, and the first page read again after leaving the page.

#include "support/arbre_accessible.h"
#include "support/banc_application.h"
#include "support/etape.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/formatage.h"
#include "core/widgets/montant_anime.h"
#include "core/widgets/transition_periode.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/chiffre_affaires/presentation/chiffre_affaires_page.h"

#include "toolkit/async/launch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

namespace {

// Runs a task to its end on the event loop.
QCoro::Task<BilanChiffreAffaires> lireBilan(std::shared_ptr<ChiffreAffairesRepository> depot, Periode p)
{
    co_return co_await depot->bilan(p);
}

QCoro::Task<PageEncaissements> lirePage(std::shared_ptr<ChiffreAffairesRepository> depot, Periode p)
{
    co_return co_await depot->encaissements(p, 1);
}

} // namespace

class TstE2eChiffreAffaires : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;

    std::shared_ptr<ChiffreAffairesRepository> depot()
    {
        return m_banc->conteneur->read(chiffreAffairesRepositoryProvider);
    }

    ChiffreAffairesPage *page()
    {
        return m_banc->trouver<ChiffreAffairesPage>(QStringLiteral("chiffre_affaires_page"));
    }

    // The report of the period shown, once loaded: its content, or its empty state.
    bool charge() const
    {
        return m_banc->trouver(QStringLiteral("ca_contenu"))
            && m_banc->trouver<MontantAnime>(QStringLiteral("ca_total"));
    }

    void touche(Qt::Key cle, const QString &texte = {})
    {
        QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : m_banc->vue.get();
        QKeyEvent appui(QEvent::KeyPress, cle, {}, texte);
        QApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, cle, {}, texte);
        QApplication::sendEvent(cible, &relache);
    }

    int lignes() const
    {
        int n = 0;
        for (QWidget *w : m_banc->vue->findChildren<QAbstractButton *>(
                 QRegularExpression(QStringLiteral("^ca_encaissement_\\d+$"))))
            n += w->isVisible() ? 1 : 0;
        return n;
    }

    // What the page shows of its period matches what the back end answers for it.
    void verifierPeriode(const QString &contexte)
    {
        QVERIFY2(QTest::qWaitFor([&] { return charge(); }, 10000), qPrintable(contexte));
        const BilanChiffreAffaires b = attendreValeur(lireBilan(depot(), page()->periode()));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_banc->trouver<MontantAnime>(QStringLiteral("ca_total"))->text(), formaterPrix(b.total), 10000);
        QCOMPARE(m_banc->trouver(QStringLiteral("ca_vide")) != nullptr, b.nombrePaiements == 0);
        if (b.nombrePaiements > 0) {
            QVERIFY2(QTest::qWaitFor([&] { return lignes() > 0; }, 10000), qPrintable(contexte));
            QCOMPARE(m_banc->texte(QStringLiteral("ca_encaissements_titre")),
                QStringLiteral("Encaissements (%1)").arg(b.nombrePaiements));
        }
    }

    // The year view on the year with the more payments, this one or the last: in its first days
    // this year has few or none, in its last ones the sample data barely reaches into the last.
    bool anneeRemplie()
    {
        touche(Qt::Key_T, QStringLiteral("t"));
        touche(Qt::Key_A, QStringLiteral("a"));
        if (!QTest::qWaitFor([&] { return charge() && page()->periode().du.month() == 1; }, 10000))
            return false;
        const Periode annee = page()->periode();
        const Periode precedente{annee.du.addYears(-1), annee.au.addYears(-1)};
        if (attendreValeur(lireBilan(depot(), precedente)).nombrePaiements
            > attendreValeur(lireBilan(depot(), annee)).nombrePaiements) {
            touche(Qt::Key_Left);
            return QTest::qWaitFor([&] { return charge() && page()->periode() == precedente; }, 10000);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        Animation::setDesactivees(true);
        QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
        m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
        m_banc->demarrer(QStringLiteral("/connexion"));
        QVERIFY(attendreValeur(connecterAdmin(m_banc->conteneur->notifier(sessionProvider))));
        QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
        m_banc->routeur()->go(QStringLiteral("/chiffre-affaires"));
        QVERIFY(QTest::qWaitFor([&] { return page() != nullptr; }, 10000));
    }

    void cleanupTestCase()
    {
        m_banc.reset();
        m_standin.arreter();
    }

    // The month of today reached from the day and from the year: the same picture and the same
    // accessibility tree, whenever the loopback answers come during the switch.
    void memeMoisParDeuxChemins()
    {
        Animation::setDesactivees(false);
        const auto par = [&](char depart, QImage &image, QStringList &lu) {
            touche(Qt::Key_T, QStringLiteral("t"));
            touche(Qt::Key(QChar(depart).toUpper().unicode()), QString(QChar(depart)));
            ETAPE(verifierPeriode(QString(QChar(depart))));
            touche(Qt::Key_M, QStringLiteral("m"));
            ETAPE(verifierPeriode(QStringLiteral("%1 puis mois").arg(depart)));
            auto *transition = m_banc->vue->findChild<TransitionPeriode *>();
            QVERIFY(QTest::qWaitFor([&] { return !transition->enTransition(); }, 5000));
            image = imageStable(m_banc->vue.get());
            QVERIFY(!image.isNull());
            lu = arbreAccessible(m_banc->vue.get());
        };
        QImage depuisJour, depuisAnnee;
        QStringList luJour, luAnnee;
        ETAPE(par('j', depuisJour, luJour));
        ETAPE(par('a', depuisAnnee, luAnnee));
        Animation::setDesactivees(true);
        QCOMPARE(luJour, luAnnee);
        QVERIFY(depuisJour == depuisAnnee);
    }

    // Each unit, then one step back and two forward from it (a year back and forward on the year).
    void chaqueUnite()
    {
        for (const char unite : {'j', 's', 'm', 'a'}) {
            touche(Qt::Key_T, QStringLiteral("t"));
            touche(Qt::Key(QChar(unite).toUpper().unicode()), QString(QChar(unite)));
            ETAPE(verifierPeriode(QStringLiteral("%1").arg(unite)));
            touche(Qt::Key_Left);
            ETAPE(verifierPeriode(QStringLiteral("%1 -1").arg(unite)));
            touche(Qt::Key_Right);
            touche(Qt::Key_Right);
            ETAPE(verifierPeriode(QStringLiteral("%1 +1").arg(unite)));
        }
        touche(Qt::Key_T, QStringLiteral("t"));
        touche(Qt::Key_M, QStringLiteral("m"));
    }

    // The payments of the year, page by page to their end.
    void encaissementsJusquAuBout()
    {
        QVERIFY(anneeRemplie());
        ETAPE(verifierPeriode(QStringLiteral("année")));
        const int total = attendreValeur(lirePage(depot(), page()->periode())).total;
        QVERIFY(total > 40);
        for (int n = 0; n < 200 && m_banc->bouton(QStringLiteral("ca_encaissements_suite")); ++n) {
            const int avant = lignes();
            QTest::mouseClick(m_banc->bouton(QStringLiteral("ca_encaissements_suite")), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return lignes() > avant; }, 10000));
        }
        QCOMPARE(lignes(), total);
        QVERIFY(!m_banc->bouton(QStringLiteral("ca_encaissements_suite")));
    }

    // Leaving the page drops the pages loaded: coming back shows the first one again.
    void retourSurLaPremierePage()
    {
        touche(Qt::Key_M, QStringLiteral("m"));
        ETAPE(verifierPeriode(QStringLiteral("mois")));
        QVERIFY(anneeRemplie());
        ETAPE(verifierPeriode(QStringLiteral("année")));
        const Periode annee = page()->periode();
        const PageEncaissements premiere = attendreValeur(lirePage(depot(), page()->periode()));
        QVERIFY(premiere.lastPage > 1);
        const int parPage = int(premiere.items.size());
        QTest::mouseClick(m_banc->bouton(QStringLiteral("ca_encaissements_suite")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return lignes() > parPage; }, 10000));

        m_banc->routeur()->go(QStringLiteral("/reglages"));
        QVERIFY(QTest::qWaitFor([&] { return page() == nullptr; }, 10000));
        // As the running application does before the user's next action: the old page is deleted,
        // then what nothing watches any more is dropped (a test's waits delete late).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        m_banc->routeur()->go(QStringLiteral("/chiffre-affaires"));
        QVERIFY(QTest::qWaitFor([&] { return page() != nullptr; }, 10000));
        QVERIFY(anneeRemplie());
        ETAPE(verifierPeriode(QStringLiteral("année, de retour")));
        QCOMPARE(page()->periode(), annee);
        QCOMPARE(lignes(), parPage);
        QVERIFY(m_banc->bouton(QStringLiteral("ca_encaissements_suite")));
    }
};

QTEST_MAIN(TstE2eChiffreAffaires)
#include "tst_e2e_chiffre_affaires.moc"
