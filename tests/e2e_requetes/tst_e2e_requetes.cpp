// What the application sends to the stand-in back end over a session, counted in the stand-in's own
// log: nothing once the session has ended, whichever screen was open, and one read of each value the
// first screen watches when a user signs in.

#include "support/banc_application.h"
#include "support/scenario_standin.h"

#include "core/animation.h"

#include <QElapsedTimer>

namespace {

QCoro::Task<bool> connecter(std::shared_ptr<SessionControleur> session, QString email, QString motDePasse)
{
    co_await session->connexion(email, motDePasse);
    co_return true;
}

QCoro::Task<bool> deconnecter(std::shared_ptr<SessionControleur> session)
{
    co_await session->deconnexion();
    co_return true;
}

} // namespace

class TstE2eRequetes : public QObject {
    Q_OBJECT

    StandInTest m_standin;

    // Waits until the stand-in has received nothing for a second: the screen has loaded (a read
    // of a busy machine can take a few hundred milliseconds).
    QStringList calme()
    {
        QStringList avant = m_standin.journal();
        QElapsedTimer attente;
        attente.start();
        while (attente.elapsed() < 20000) {
            QTest::qWait(1000);
            const QStringList maintenant = m_standin.journal();
            if (maintenant == avant)
                break;
            avant = maintenant;
        }
        return avant;
    }

    static qsizetype compter(const QStringList &lignes, const QString &requete)
    {
        return std::count_if(lignes.begin(), lignes.end(),
            [&](const QString &l) { return l.startsWith(requete + QStringLiteral(" -> ")); });
    }

private slots:
    void initTestCase()
    {
        Animation::setDesactivees(true);
        QVERIFY2(m_standin.demarrerAvecJournal(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    }

    // Signing out from any screen sends nothing after the sign-out: the screen being closed does not
    // fetch again without a session.
    void rienNePartApresLaDeconnexion_data()
    {
        QTest::addColumn<QString>("lieu");
        for (const char *lieu : {"/", "/agenda", "/clients", "/catalogue", "/chiffre-affaires", "/campagnes",
                 "/reglages", "/reglages/sms", "/reglages/email", "/reglages/messages", "/reglages/personnel"})
            QTest::newRow(lieu) << QString::fromLatin1(lieu);
    }
    void rienNePartApresLaDeconnexion()
    {
        QFETCH(QString, lieu);
        BancAuth banc(m_standin.urlApi());
        auto fenetre = banc.fenetre(1280, 800);
        QVERIFY(QTest::qWaitFor([&] { return banc.sessionChargee(); }, 10000));
        const auto session = banc.conteneur->notifier(sessionProvider);
        QVERIFY(attendreValeur(connecter(session, "admin@belvane.test", "belvane-admin")));
        banc.routeur()->go(lieu);
        QVERIFY(QTest::qWaitFor([&] { return banc.location() == lieu; }, 10000));
        calme();

        QVERIFY(attendreValeur(deconnecter(session)));
        QVERIFY(QTest::qWaitFor([&] { return banc.location() == QStringLiteral("/connexion"); }, 10000));
        const QStringList journal = calme();
        const qsizetype deconnexion = journal.lastIndexOf(QStringLiteral("POST /api/v1/auth/deconnexion -> 200"));
        QVERIFY(deconnexion >= 0);
        const QStringList apres = journal.mid(deconnexion + 1);
        QVERIFY2(apres.isEmpty(), qPrintable(apres.join(QStringLiteral(", "))));
    }

    // The first screen after a sign-in reads each value it shows once.
    void uneLectureParValeurALaConnexion_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("motDePasse");
        QTest::newRow("admin") << "admin@belvane.test" << "belvane-admin";
        QTest::newRow("practitioner") << "praticien@belvane.test" << "belvane-praticien";
    }
    void uneLectureParValeurALaConnexion()
    {
        QFETCH(QString, email);
        QFETCH(QString, motDePasse);
        BancAuth banc(m_standin.urlApi());
        auto fenetre = banc.fenetre(1280, 800);
        QVERIFY(QTest::qWaitFor([&] { return banc.sessionChargee(); }, 10000));
        const qsizetype avant = calme().size();

        QVERIFY(attendreValeur(connecter(banc.conteneur->notifier(sessionProvider), email, motDePasse)));
        QVERIFY(QTest::qWaitFor([&] { return banc.location() == QStringLiteral("/"); }, 10000));
        const QStringList lues = calme().mid(avant);
        QCOMPARE(compter(lues, QStringLiteral("GET /api/v1/rendez-vous")), 1);
        QCOMPARE(compter(lues, QStringLiteral("GET /api/v1/indisponibilites")), 1);
    }
};

QTEST_MAIN(TstE2eRequetes)
#include "tst_e2e_requetes.moc"
