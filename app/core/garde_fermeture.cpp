/*
 * Filters the events of the window and of the application, and refuses a close while the HTTP
 * client counts writes in progress. The first refused close launches a task that runs the
 * session's quitter; liberer then closes the window again, and m_liberee lets that second close
 * through. A quit is only noted as it passes, so that the close it causes can be told from the
 * user's own.
 */
#include "core/garde_fermeture.h"

#include "core/api/client_http.h"
#include "core/bouton_compte.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

GardeFermeture::GardeFermeture(toolkit::ProviderContainer &conteneur, QWidget *fenetre, QObject *parent)
    : QObject(parent)
    , m_conteneur(conteneur)
    , m_fenetre(fenetre)
{
    fenetre->installEventFilter(this);
    // A quit asked of the application (SIGTERM, the desktop's logout) closes its windows.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool GardeFermeture::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::Quit && objet == QCoreApplication::instance()) {
        m_quitDemande = true;
        return false;
    }
    if (objet != m_fenetre || evenement->type() != QEvent::Close || m_liberee)
        return false;
    // Read and cleared by the same close: a later one made by the user must not count as the
    // system's.
    const bool systeme = std::exchange(m_quitDemande, false);
    if (!m_enCours) {
        const std::shared_ptr<ClientHttp> client = m_conteneur.read(httpSessionProvider);
        if (!client || client->ecrituresEnCours() == 0)
            return false;
    }
    evenement->ignore();
    // Worked out before m_demandeSysteme changes: a repeated quit starts no second timer, while a
    // quit that comes after the user's own close still starts one.
    const bool bornerAvis = systeme && !m_demandeSysteme;
    m_demandeSysteme = m_demandeSysteme || systeme;
    const std::chrono::milliseconds attente = m_conteneur.read(attenteEcrituresProvider);
    if (!m_enCours) {
        m_enCours = true;
        auto session = m_conteneur.notifier(sessionProvider);
        const QPointer<QWidget> fenetre = m_fenetre;
        const QPointer<GardeFermeture> moi(this);
        std::function<QCoro::Task<>()> avertir
            = [fenetre] { return avertirEcritureManquee(fenetre, FinSession::fermeture); };
        toolkit::launch([session, avertir = std::move(avertir), moi]() -> QCoro::Task<> {
            co_await session->quitter(avertir);
            if (moi)
                moi->liberer();
        });
    }
    // The writes' wait, then as long again for the notice of one that failed.
    if (bornerAvis)
        QTimer::singleShot(2 * attente, Qt::PreciseTimer, this, &GardeFermeture::liberer);
    return true;
}

void GardeFermeture::liberer()
{
    if (m_liberee || !m_fenetre)
        return;
    // Set before close(), which comes back through eventFilter: with m_enCours still true, that
    // close would be refused again.
    m_liberee = true;
    m_fenetre->close();
}
