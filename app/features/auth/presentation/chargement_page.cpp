/*
 * Shows one of two views at a time, a busy bar or an error with its retry, following the session's
 * state. The subscription made in the constructor drives it: each state is compared with m_vue and
 * m_erreur, and montrer swaps the view only when something visible changes. The retry starts the
 * session's work again, and its progress comes back through the same subscription.
 */
#include "features/auth/presentation/chargement_page.h"

#include "core/api/api_exception.h"
#include "core/theme.h"
#include "core/ui/formulaire.h"
#include "core/widgets/monogramme.h"
#include "features/auth/data/session_controleur.h"
#include "features/auth/presentation/message_erreur_lancement.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

QWidget *vueChargement()
{
    auto *vue = new QWidget;
    vue->setObjectName(QStringLiteral("chargement_en_cours"));
    auto *colonne = new QVBoxLayout(vue);
    colonne->setSpacing(0);
    colonne->addStretch(1);
    colonne->addWidget(new Monogramme(96, vue), 0, Qt::AlignHCenter);
    colonne->addSpacing(28);
    auto *barre = new QProgressBar(vue);
    barre->setObjectName(QStringLiteral("chargement_progression"));
    // A range of 0 to 0 makes Qt draw a busy bar, without a percentage.
    barre->setRange(0, 0);
    barre->setTextVisible(false);
    barre->setFixedWidth(120);
    colonne->addWidget(barre, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    return vue;
}

} // namespace

ChargementPage::ChargementPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("chargement_page"));
    // The layout must exist before the subscription below, since montrer adds the views to it.
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    m_session = conteneur.watch(sessionProvider, this, [this](const auto &session) {
        // An error that is still loading is a retry under way, so it falls through to the loading
        // view.
        if (session.hasError() && !session.isLoading()) {
            const auto *api = session.template errorAs<ApiException>();
            // Only an ApiException carries words for the user; other errors get the generic
            // message.
            const QString message = api ? api->message() : Formulaire::messageGenerique;
            // The same error again keeps its view, and with it the retry button's state and focus.
            if (m_vue && m_erreur == message)
                return;
            m_erreur = message;
            auto conteneurSession = m_conteneur.weak();
            montrer(new MessageErreurLancement(message, [conteneurSession] {
                auto session = conteneurSession->notifier(sessionProvider);
                toolkit::launch([session] { return session->reessayer(); });
            }));
            return;
        }
        // A view without an error is the loading view: leaving it in place keeps the bar from
        // starting over.
        if (m_vue && !m_erreur)
            return;
        m_erreur.reset();
        montrer(vueChargement());
    });
}

void ChargementPage::montrer(QWidget *vue)
{
    // The retry button that leads here is still inside its click: never delete it at once.
    if (m_vue) {
        // The deletion comes later, so the old view is hidden now to leave its room in the layout
        // to the new one.
        m_vue->hide();
        m_vue->deleteLater();
    }
    m_vue = vue;
    layout()->addWidget(vue);
}

void ChargementPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), couleurs(this).fondPage);
}
