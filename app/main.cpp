// Start-up of the application inside the engine.

#include "main.h"

#include "app.h"
#include "composition.h"
#include "core/garde_fermeture.h"
#include "core/licences_polices.h"
#include "core/locale_francaise.h"
#include "core/plateforme/canaux_provider.h"
#include "core/routeur.h"
#include "core/widgets/annoncer.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/async/unhandled_error.h"
#include "toolkit/engine/engine.h"
#include "toolkit/providers/provider_container.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcApplication, "belvane.application")

// Owns the run's provider container. It goes with the engine, after the root widget, whose pages
// still hold their subscriptions.
class Execution : public QObject {
public:
    explicit Execution(toolkit::Engine &engine)
        : QObject(&engine)
        , conteneur(std::make_unique<toolkit::ProviderContainer>())
    { }
    ~Execution() override
    {
        toolkit::setUnhandledErrorHandler({});
        delete racine.data();
        session = {};
        conteneur.reset();
    }

    std::unique_ptr<toolkit::ProviderContainer> conteneur;
    QPointer<QWidget> racine;
    toolkit::Subscription session;
    bool premiereImagePermise = false;
};

} // namespace

void lancerApplication(toolkit::Engine &engine)
{
    // Dates and numbers read and written in French, whatever the system's language.
    QLocale::setDefault(localeFrancaise());
    enregistrerLicencesPolices();

    auto *execution = new Execution(engine);
    // At the end of the run the application goes while the engine and its channels still stand:
    // nothing of it may outlive the channels it speaks through.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
        [garde = QPointer<Execution>(execution)] { delete garde.data(); });
    toolkit::ProviderContainer &conteneur = *execution->conteneur;
    conteneur.overrideWithValue(canauxProvider, &engine.channels());
    conteneur.overrideWithValue(conteneurProvider, &conteneur);
    composerApplication(conteneur);
    // The token is asked for first: the secure store answers while the window is being built. The
    // window waits for the session to show: it opens on the sign-in page or the signed-in screens,
    // not on the loading page for an instant (the engine shows it anyway past a short delay).
    engine.deferFirstFrame();
    execution->session
        = conteneur.watch(sessionProvider, execution, [execution, &engine](const auto &session) {
              if (session.isLoading() || execution->premiereImagePermise)
                  return;
              execution->premiereImagePermise = true;
              engine.allowFirstFrame();
          });

    // An error that no screen caught is told, never a crash and never silent.
    QPointer<Execution> garde(execution);
    toolkit::setUnhandledErrorHandler([garde](std::exception_ptr erreur) {
        qCWarning(lcApplication).noquote() << "unexpected error:" << toolkit::describeError(erreur);
        if (garde && garde->racine)
            annoncer(garde->racine, QStringLiteral("Une erreur inattendue est survenue. Réessayez."),
                {.ton = TonAnnonce::erreur});
    });

    auto *racine = new TavrineApp(conteneur);
    execution->racine = racine;
    engine.setContent(racine);
    // A quit, whoever asks for it, first lets the session's saves finish.
    new GardeFermeture(conteneur, racine->window(), racine);
}
