// The update offered by the stand-in back end: a build outside an application bundle asks nothing;
// with the installer's gate open, the offer, the download, the real installer's refusal, and a
// second attempt that hands over the same file.

#include "support/banc_application.h"
#include "support/standin_test.h"

#include "core/animation.h"
#include "core/api/http_provider.h"
#include "core/plateforme/canaux_provider.h"
#include "features/mise_a_jour/data/installateur.h"
#include "features/mise_a_jour/data/http_mise_a_jour_repository.h"
#include "features/mise_a_jour/data/installateur_systeme.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"
#include "features/mise_a_jour/presentation/fenetre_mise_a_jour.h"
#include "features/mise_a_jour/presentation/verification_mise_a_jour.h"

#include "toolkit/async/launch.h"

#include <QAbstractButton>
#include <QFileInfo>

namespace {

QCoro::Task<> connecter(std::shared_ptr<SessionControleur> session)
{
    const QString email = QStringLiteral("admin@belvane.test");
    const QString motDePasse = QStringLiteral("belvane-admin");
    co_await session->connexion(email, motDePasse);
}

bool attendre(QCoro::Task<> tache)
{
    bool fini = false;
    bool reussi = false;
    toolkit::launch(
        [&, t = std::make_shared<QCoro::Task<>>(std::move(tache))]() -> QCoro::Task<> {
            co_await std::move(*t);
            reussi = fini = true;
        },
        [&](std::exception_ptr) { fini = true; });
    return QTest::qWaitFor([&] { return fini; }, 15000) && reussi;
}

// The installer of the application, until the test hands the installations to a stand-in that
// returns (as one whose hand-over waits for the user's confirmation would).
class Aiguillage : public Installateur {
public:
    explicit Aiguillage(std::shared_ptr<Installateur> reel)
        : m_reel(std::move(reel))
    { }
    bool factice = false;
    std::vector<QString> installationsFactices;

    QString dossierTelechargement() override { return m_reel->dossierTelechargement(); }
    QCoro::Task<int> buildActuel() override { return m_reel->buildActuel(); }
    QCoro::Task<void> installer(QString chemin) override
    {
        if (!factice)
            return m_reel->installer(std::move(chemin));
        installationsFactices.push_back(chemin);
        return []() -> QCoro::Task<void> { co_return; }();
    }

private:
    std::shared_ptr<Installateur> m_reel;
};

// The real repository; `observer` sees each progress report once the window has taken it.
class Relais : public MiseAJourRepository {
public:
    explicit Relais(std::shared_ptr<MiseAJourRepository> reel)
        : m_reel(std::move(reel))
    { }
    std::function<void(double)> observer;

    QCoro::Task<std::optional<MiseAJour>> verifier(int build, QString plateforme) override
    {
        return m_reel->verifier(build, std::move(plateforme));
    }
    QCoro::Task<> telecharger(QString url, QString destination, Progression progression, qint64 taille) override
    {
        Progression suivie = [this, progression](double fraction) {
            progression(fraction);
            if (observer)
                observer(fraction);
        };
        return m_reel->telecharger(std::move(url), std::move(destination), std::move(suivie), taille);
    }

private:
    std::shared_ptr<MiseAJourRepository> m_reel;
};

} // namespace

class TstE2eMiseAJour : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    QUrl m_urlApi;

    // The requests of the stand-in's log whose line holds `motif`.
    int requetes(const QString &motif) { return int(m_standin.journal().join(u'\n').count(motif)); }

    std::unique_ptr<BancAuth> connecte(std::function<void(toolkit::ProviderContainer &)> preparer = {})
    {
        auto banc = std::make_unique<BancAuth>(m_urlApi);
        if (preparer)
            preparer(*banc->conteneur);
        banc->demarrer(QStringLiteral("/connexion"));
        if (!attendre(connecter(banc->conteneur->notifier(sessionProvider))))
            qWarning("sign-in failed");
        if (!QTest::qWaitFor([&] { return banc->utilisateur().has_value(); }, 10000))
            qWarning("not signed in");
        return banc;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void horsPaquetRienNestDemande();
    void offreTelechargementEtInstallation();
};

void TstE2eMiseAJour::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrerAvecJournal(
                 QStringLiteral(BELVANE_STANDIN), {"--offer-build", "900", "--offer-mandatory"}),
        qPrintable(m_standin.erreur()));
    m_urlApi = m_standin.urlApi();
}

void TstE2eMiseAJour::cleanupTestCase()
{
    m_standin.arreter();
}

// This test program does not run from an application bundle: even a mandatory offer is not asked
// for, so nothing can lock a window that could not install it.
void TstE2eMiseAJour::horsPaquetRienNestDemande()
{
    std::unique_ptr<BancAuth> banc = connecte();
    QVERIFY(QTest::qWaitFor([&] { return banc->vue->findChild<VerificationMiseAJour *>() != nullptr; }, 10000));
    QTest::qWait(500);
    QVERIFY(!banc->vue->findChild<FenetreMiseAJour *>());
    QCOMPARE(requetes(QStringLiteral("/application/mise-a-jour")), 0);
}

void TstE2eMiseAJour::offreTelechargementEtInstallation()
{
    std::shared_ptr<Aiguillage> installateur;
    std::shared_ptr<Relais> depot;
    std::unique_ptr<BancAuth> banc = connecte([&](toolkit::ProviderContainer &conteneur) {
        conteneur.overrideWithValue(installationPossibleProvider, true);
        installateur = std::make_shared<Aiguillage>(
            std::make_shared<InstallateurSysteme>(*conteneur.read(canauxProvider)));
        conteneur.overrideWithValue(installateurProvider, std::shared_ptr<Installateur>(installateur));
        depot = std::make_shared<Relais>(std::make_shared<HttpMiseAJourRepository>(conteneur.read(httpProvider)));
        conteneur.overrideWithValue(miseAJourRepositoryProvider, std::shared_ptr<MiseAJourRepository>(depot));
    });

    QVERIFY(QTest::qWaitFor([&] { return banc->trouver<FenetreMiseAJour>(QStringLiteral("mise_a_jour_fenetre")); }, 10000));
    QCOMPARE(banc->texte(QStringLiteral("mise_a_jour_version")), QStringLiteral("La version 1.900.0 de Belvane est disponible."));
    QVERIFY(banc->trouver(QStringLiteral("mise_a_jour_obligatoire")));
    QVERIFY(!banc->trouver(QStringLiteral("mise_a_jour_plus_tard")));
    QCOMPARE(requetes(QStringLiteral("GET /api/v1/application/mise-a-jour")), 1);

    // The progress shown while the archive comes in.
    QStringList progressions;
    depot->observer = [&](double) { progressions << banc->texte(QStringLiteral("mise_a_jour_texte_progression")); };
    QTest::mouseClick(banc->trouver<QAbstractButton>(QStringLiteral("mise_a_jour_installer")), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return banc->trouver(QStringLiteral("mise_a_jour_statut")) != nullptr; }, 20000));
    QVERIFY(!progressions.isEmpty());
    QCOMPARE(progressions.last(), QStringLiteral("Téléchargement… 100 %"));
    const QString archive = installateur->dossierTelechargement() + QStringLiteral("/belvane-900.zip");
    QVERIFY(QFileInfo(archive).size() > 0);

    // The real installer refuses: this program is not inside an application bundle.
    QCOMPARE(banc->texte(QStringLiteral("mise_a_jour_statut")), InstallateurSysteme::messageHorsPaquet() + QLatin1Char('.'));
    QCOMPARE(banc->texte(QStringLiteral("mise_a_jour_detail")), QCoreApplication::applicationFilePath());
    QVERIFY(banc->trouver<QAbstractButton>(QStringLiteral("mise_a_jour_installer"))->isEnabled());

    // A second attempt hands the same file over without downloading it again.
    installateur->factice = true;
    QTest::mouseClick(banc->trouver<QAbstractButton>(QStringLiteral("mise_a_jour_installer")), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] { return banc->texte(QStringLiteral("mise_a_jour_statut")) == FenetreMiseAJour::messageConfirmation(); },
        10000));
    QCOMPARE(installateur->installationsFactices, std::vector<QString>{archive});
    QCOMPARE(requetes(QStringLiteral("GET /api/v1/application/telechargement/900")), 1);
}

QTEST_MAIN(TstE2eMiseAJour)
#include "tst_e2e_mise_a_jour.moc"
