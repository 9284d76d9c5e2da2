/*
 * Builds the bar without a parent, so the layout that receives it takes ownership. The container
 * pointer decides the form: null gives a title alone. The router is looked up at the click, not
 * while the bar is built.
 */
#include "features/institut/presentation/widgets/barre_titre.h"

#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QToolButton>

QWidget *barreTitre(const QString &titre, toolkit::ProviderContainer *conteneur, const QString &cleRetour)
{
    auto *barre = new QWidget;
    auto *rangee = new QHBoxLayout(barre);
    // The button leads the row with its own padding, so the left inset drops from 24 to 8.
    rangee->setContentsMargins(conteneur ? 8 : 24, 8, 12, 8);
    rangee->setSpacing(8);
    if (conteneur) {
        QToolButton *retour = boutons::icone(glyphes::retour, QStringLiteral("Retour"), barre);
        retour->setObjectName(cleRetour);
        // Holds the raw pointer: the container must outlive the bar.
        QObject::connect(retour, &QToolButton::clicked, barre, [conteneur] {
            const std::shared_ptr<toolkit::router::Router> routeur = conteneur->read(routerProvider);
            if (routeur->canPop())
                routeur->pop();
            else
                routeur->go(QStringLiteral("/reglages"));
        });
        rangee->addWidget(retour);
    }
    auto *libelle = new Libelle(titre, StyleTexte::titreBarre, nullptr, barre);
    libelle->setObjectName(QStringLiteral("titre_page"));
    libelle->setMinimumHeight(40);
    rangee->addWidget(libelle, 1);
    return barre;
}
