/*
 * Hosts the frame's layout and looks for an update from the event loop's first turn and on returns
 * to the foreground. verifier turns away calls that come too soon, then a coroutine asks the
 * installer for the current build, queries the back end with it and opens the window if an offer
 * remains. m_fenetreOuverte and m_dernierBuildPropose carry the outcome from one check to the
 * next. API errors end a check silently, while other failures go to the log.
 */
#include "features/mise_a_jour/presentation/verification_mise_a_jour.h"

#include "core/api/api_exception.h"
#include "core/cycle_de_vie.h"
#include "features/mise_a_jour/data/installateur.h"
#include "features/mise_a_jour/data/installateur_systeme.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"
#include "features/mise_a_jour/presentation/fenetre_mise_a_jour.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(journal, "belvane.mise_a_jour")
}

// The optional bundle path is reduced to whether there is one: no bundle around the running
// executable gives false.
const toolkit::Provider<bool> installationPossibleProvider([](toolkit::Ref &) {
    return InstallateurSysteme::paquetApplication(QCoreApplication::applicationFilePath()).has_value();
});

VerificationMiseAJour::VerificationMiseAJour(toolkit::ProviderContainer &conteneur, QWidget *enfant, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("verification_mise_a_jour"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(enfant);

    // The connection goes with this widget: the listener is released with the frame.
    std::shared_ptr<CycleDeVie> cycleDeVie = m_conteneur.read(cycleDeVieProvider);
    if (cycleDeVie)
        connect(cycleDeVie.get(), &CycleDeVie::retourAuPremierPlan, this, &VerificationMiseAJour::verifier);
    // Deferred to the event loop, so the check starts after the constructor has returned; with
    // this widget as context, the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, &VerificationMiseAJour::verifier);
}

void VerificationMiseAJour::verifier()
{
    if (m_fenetreOuverte || !m_conteneur.read(installationPossibleProvider))
        return;
    const QDateTime maintenant = m_conteneur.clock().now();
    // With a last check at 10:00, a return at 10:59 gives 3,540,000 ms against 3,600,000 and
    // stops, while one at 11:00 goes through.
    if (m_derniereVerification && m_derniereVerification->msecsTo(maintenant) < std::chrono::milliseconds(intervalle).count())
        return;
    // Recorded before asking: a check that fails also holds the next one back.
    m_derniereVerification = maintenant;

    std::shared_ptr<Installateur> installateur = m_conteneur.read(installateurProvider);
    std::shared_ptr<MiseAJourRepository> depot = m_conteneur.read(miseAJourRepositoryProvider);
    toolkit::launch(
        this,
        [installateur, depot](QPointer<VerificationMiseAJour> verification) -> QCoro::Task<> {
            std::optional<MiseAJour> offre;
            try {
                const int build = co_await installateur->buildActuel();
                const QString plateforme = QStringLiteral("macos");
                offre = co_await depot->verifier(build, plateforme);
            } catch (const ApiException &) {
                co_return;
            }
            if (!offre || !verification || !verification->isVisible())
                co_return;
            // An optional offer already shown is not repeated until another build is offered; a
            // mandatory one always passes. Before the first window closes, m_dernierBuildPropose
            // is empty and equals no build.
            if (!offre->obligatoire && offre->build == verification->m_dernierBuildPropose)
                co_return;
            // The window may have been opened meanwhile by another check that answered first.
            if (verification->m_fenetreOuverte)
                co_return;
            verification->m_fenetreOuverte = true;
            const int build = offre->build;
            QWidget *contexte = verification;
            co_await FenetreMiseAJour::ouvrir(verification->m_conteneur, contexte, *offre);
            if (!verification)
                co_return;
            verification->m_fenetreOuverte = false;
            verification->m_dernierBuildPropose = build;
        },
        [](std::exception_ptr erreur) {
            try {
                std::rethrow_exception(erreur);
            } catch (const std::exception &e) {
                qCWarning(journal) << "update check failed:" << e.what();
            } catch (...) {
                qCWarning(journal) << "update check failed";
            }
        });
}
