/*
 * Chooses what the clients landing page contains by the window's width, and swaps it when the
 * width crosses the two-pane threshold. Both triggers, a show and a width change while visible, go
 * through disposer. It compares the wanted kind with m_contenu and m_invitation, so a resize
 * within one layout rebuilds nothing.
 */
#include "features/clients/presentation/accueil_clients.h"

#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/largeur_fenetre.h"
#include "core/widgets/etat_vide.h"
#include "features/clients/presentation/clients_page.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QPushButton>
#include <QVBoxLayout>

AccueilClients::AccueilClients(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("accueil_clients"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    m_largeur = new LargeurFenetre(this);
    connect(m_largeur, &LargeurFenetre::changee, this, [this] {
        // A hidden page ignores the change; its next showEvent catches up.
        if (isVisible())
            disposer();
    });
}

void AccueilClients::showEvent(QShowEvent *event)
{
    // Built once it stands in its window: the router builds pages apart, in a window of another
    // width, and the list must not load for a page that shows the invitation.
    disposer();
    QWidget::showEvent(event);
}

void AccueilClients::disposer()
{
    const bool invitation = m_largeur->largeur() >= points_rupture::double_volet;
    // m_contenu is tested too because m_invitation starts false, which would otherwise pass for a
    // list already in place.
    if (m_contenu && invitation == m_invitation)
        return;
    m_invitation = invitation;
    if (m_contenu) {
        m_contenu->hide();
        // Deletion waits for the event loop, so code of the old content still running can finish;
        // hiding it first keeps the two from showing together.
        m_contenu->deleteLater();
    }
    if (invitation) {
        QPushButton *nouveau = boutons::creer(boutons::Variante::tonal, QStringLiteral("Nouveau client"),
            nullptr, glyphes::plus);
        nouveau->setObjectName(QStringLiteral("accueil_clients_nouveau"));
        connect(nouveau, &QPushButton::clicked, this,
            [this] { m_conteneur.read(routerProvider)->go(QStringLiteral("/clients/nouveau")); });
        m_contenu = new EtatVide(IconeDuotone::depuisTrait(glyphes::clients),
            QStringLiteral("Choisissez un client"),
            QStringLiteral("Sa fiche s’affiche ici : coordonnées, forfaits et rendez-vous."), nouveau);
    } else {
        m_contenu = new ClientsPage(m_conteneur);
    }
    layout()->addWidget(m_contenu);
}
