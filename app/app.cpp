/*
 * Builds the root widget and keeps it in step with the theme preference, the desktop's appearance
 * and the session. The constructor sets up texts, theme and motion setting first, then the
 * router's view, then the session listeners. A change of preference or appearance ends in
 * appliquerTheme(), which swaps the theme and, on a visible window, fades out a picture of the old
 * look.
 */
#include "app.h"

#include "core/animation.h"
#include "core/apparence_systeme.h"
#include "core/locale_francaise.h"
#include "core/navigation/clavier_pages.h"
#include "core/preferences.h"
#include "core/routeur.h"
#include "core/stockage/jeton_stockage.h"
#include "core/theme.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/hote_annonces.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"
#include "toolkit/router/router_view.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// The window as it looked before a theme change, fading out over the new theme.
class Fondu : public QWidget {
public:
    Fondu(QWidget *fenetre, QPixmap avant)
        : QWidget(fenetre)
        , m_avant(std::move(avant))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(fenetre->rect());
        raise();
        show();
    }

    void setOpacite(double opacite)
    {
        m_opacite = opacite;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(m_opacite);
        p.drawPixmap(rect(), m_avant);
    }

private:
    QPixmap m_avant;
    double m_opacite = 1;
};

} // namespace

TavrineApp::TavrineApp(
    toolkit::ProviderContainer &conteneur, std::unique_ptr<ApparenceSysteme> apparence, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_apparence(apparence ? std::move(apparence) : ApparenceSysteme::creer())
    , m_theme(new Theme(Luminosite::claire, this))
{
    setObjectName(QStringLiteral("tavrine_app"));
    setWindowTitle(QStringLiteral("Belvane"));
    setLocale(localeFrancaise());
    installerTraductions();
    m_theme->installerApplication();
    m_theme->installer(this);

    // The motion setting goes in before any theme is applied, since appliquerTheme() asks
    // Animation::actives() whether to fade; the handler below keeps the same order.
    Animation::setReduireMouvement(m_apparence->reduireMouvement());
    connect(m_apparence.get(), &ApparenceSysteme::changee, this, [this] {
        Animation::setReduireMouvement(m_apparence->reduireMouvement());
        appliquerTheme();
    });
    m_mode = conteneur.watch(modeThemeProvider, this, [this](ModeTheme) { appliquerTheme(); });

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    m_vue = new toolkit::router::RouterView(conteneur.read(routerProvider).get(), this);
    disposition->addWidget(m_vue);
    suivreClavierPages(m_vue, conteneur.read(routerProvider).get());

    m_session = conteneur.listen(sessionProvider, this, [this](const auto &) { signalerTrousseau(); });
    // The messages of a session go with it: the next page, the sign-in page or another user's
    // screens, shows none of them.
    m_idSession = conteneur.read(utilisateurIdProvider);
    m_utilisateur = conteneur.listen(utilisateurIdProvider, this, [this](const std::optional<int> &id) {
        // Only leaving a known user clears: from 7 to none or from 7 to 9 empties the messages,
        // from none to 7 keeps them.
        if (m_idSession && id != m_idSession)
            HoteAnnonces::pour(this)->vider();
        m_idSession = id;
    });
    signalerTrousseau();
}

TavrineApp::~TavrineApp() = default;

void TavrineApp::installerTraductions()
{
    static bool faites = false;
    if (faites || !qApp)
        return;
    faites = true;
    auto *qt = new QTranslator(qApp);
    if (qt->load(localeFrancaise(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

void TavrineApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    window()->setWindowTitle(QStringLiteral("Belvane"));
}

void TavrineApp::appliquerTheme()
{
    const ModeTheme mode = m_conteneur.read(modeThemeProvider);
    const bool sombre = mode == ModeTheme::dark || (mode == ModeTheme::system && m_apparence->sombre());
    const Luminosite luminosite = sombre ? Luminosite::sombre : Luminosite::claire;
    // Moving from system to dark on a dark desktop changes the mode but not the brightness, so
    // nothing is swapped or faded.
    if (luminosite == m_theme->luminosite())
        return;

    QWidget *fenetre = window();
    if (!isVisible() || !Animation::actives()) {
        m_theme->setLuminosite(luminosite);
        return;
    }
    // The old look fades out linearly over the new one.
    delete m_fondu;
    // The picture must be taken before setLuminosite(), while the window still wears the old
    // theme, and after the previous overlay is gone, or that overlay would be in it.
    auto *fondu = new Fondu(fenetre, fenetre->grab());
    m_fondu = fondu;
    m_theme->setLuminosite(luminosite);
    QPointer<Fondu> garde(fondu);
    // The overlay owns the animation, so deleting it for a newer change also ends its fade. At 50
    // of 200 ms, t is 0.25 and the opacity 0.75.
    Animation::lancer(
        fondu, std::chrono::milliseconds(dureeChangementTheme), QEasingCurve::Linear,
        [garde](double t) {
            if (garde)
                garde->setOpacite(1 - t);
        },
        [garde] {
            // Deletion waits for the event loop because this runs inside a signal of the
            // animation, itself a child of the overlay.
            if (garde)
                garde->deleteLater();
        });
}

void TavrineApp::signalerTrousseau()
{
    // The flag is set only once the keyring is found unavailable, so session changes keep checking
    // until then and the message appears at most once per widget.
    if (m_trousseauSignale || !m_conteneur.read(jetonStockageProvider)->trousseauIndisponible())
        return;
    m_trousseauSignale = true;
    annoncer(this,
        QStringLiteral(
            "Le trousseau sécurisé est indisponible : vous devrez vous reconnecter au prochain démarrage."),
        {.ton = TonAnnonce::info});
}
