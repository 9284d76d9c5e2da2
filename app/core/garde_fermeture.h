#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// Holds the window's closing while the session has writes under way, whatever asks for it: the
// user closing the window, or the system ending the application (SIGTERM and the desktop's logout
// reach the window as a quit that closes it). The writes get the bounded time a sign-out gives
// them (SessionControleur::quitter), the account saying the saves are being finished; one that
// fails or runs out of time is told over the window before it goes. When the system asked, the
// whole of it takes no longer than twice that time, the notice included: a logout is never held
// for good. Reads are not waited for.
class GardeFermeture : public QObject {
    Q_OBJECT
public:
    // `parent`: what goes before the container (the application's root).
    GardeFermeture(toolkit::ProviderContainer &conteneur, QWidget *fenetre, QObject *parent);

    // The end of the saves is being waited for.
    bool enCours() const { return m_enCours; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void liberer();

    toolkit::ProviderContainer &m_conteneur;
    QPointer<QWidget> m_fenetre;
    bool m_enCours = false;
    bool m_liberee = false;
    // A quit was asked of the application: the closing that follows comes from it.
    bool m_quitDemande = false;
    // The system asked: the notice of a failed save is bounded.
    bool m_demandeSysteme = false;
};
