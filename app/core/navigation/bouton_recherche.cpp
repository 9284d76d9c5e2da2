/*
 * Shows a search icon button while the window is narrow and, on a click, launches the palette
 * opener found in the provider container. Width changes reach disposer, which hides the inner
 * button and not this widget.
 */
#include "core/navigation/bouton_recherche.h"

#include "core/glyphes.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/ui/boutons.h"
#include "core/ui/largeur_fenetre.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QToolButton>

BoutonRecherche::BoutonRecherche(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_largeur(new LargeurFenetre(this))
{
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    auto *bouton = boutons::icone(glyphes::recherche, QStringLiteral("Rechercher"), this);
    bouton->setObjectName(QStringLiteral("bouton_rechercher"));
    rangee->addWidget(bouton);
    m_bouton = bouton;
    connect(bouton, &QToolButton::clicked, this, [this] {
        // Read at each click, so the opener in force at that moment is used; an empty one makes
        // the click do nothing.
        const OutilsCadre outils = m_conteneur.read(outilsCadreProvider);
        if (!outils.ouvrirPalette)
            return;
        auto ouvrirPalette = outils.ouvrirPalette;
        toolkit::launch(this, [ouvrirPalette](QPointer<BoutonRecherche> moi) -> QCoro::Task<> {
            // The guarded pointer is null if the widget has been destroyed before the task runs.
            if (moi)
                co_await ouvrirPalette(moi, false);
        });
    });
    connect(m_largeur, &LargeurFenetre::changee, this, &BoutonRecherche::disposer);
    // The signal tells only of changes, so the starting width is applied by hand.
    disposer(m_largeur->largeur());
}

void BoutonRecherche::disposer(int largeurFenetre)
{
    m_bouton->setVisible(largeurFenetre < points_rupture::large);
}
