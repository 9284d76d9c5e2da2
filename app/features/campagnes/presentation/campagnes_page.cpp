/*
 * Builds the campaign list page: a bar with a refresh button above an area that follows
 * campagnesProvider. VueAsynchrone fills that area with the spinner while loading, an error text
 * on failure, or the widget that the list builder makes from the loaded campaigns. The page keeps
 * no campaign of its own, so a refresh comes down to invalidating the provider. Cards and the
 * floating button navigate through the router read from the container.
 */
#include "features/campagnes/presentation/campagnes_page.h"

#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/routeur.h"
#include "core/ui/bouton_flottant.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/etat_vide.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/widgets/carte_campagne.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Room under the last card, so that the floating button never hides it.
constexpr int kRoomBouton = 88;

// Passed as a function to VueAsynchrone for the loading state; the centred layout keeps the
// spinner in the middle whatever the size of the area.
QWidget *attente()
{
    auto *zone = new QWidget;
    auto *centre = new QVBoxLayout(zone);
    centre->addWidget(new IndicateurCirculaire(36), 0, Qt::AlignCenter);
    return zone;
}

QWidget *liste(toolkit::ProviderContainer &conteneur, const std::vector<Campagne> &campagnes)
{
    // With no campaign the message replaces the whole scroll area, so "campagnes_liste" and
    // "campagnes_defilement" do not exist in that case.
    if (campagnes.empty()) {
        auto *vide = new EtatVide(IconeDuotone::depuisTrait(glyphes::campagnes),
            QStringLiteral("Aucune campagne pour le moment."),
            QStringLiteral("Envoyez une offre par email ou par SMS aux clients qui les acceptent."));
        vide->setObjectName(QStringLiteral("campagnes_vide"));
        return vide;
    }
    auto *colonneWidget = new QWidget;
    colonneWidget->setObjectName(QStringLiteral("campagnes_liste"));
    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    toolkit::WeakContainer c(conteneur);
    for (const Campagne &campagne : campagnes) {
        // The status decides the target when the card is built: campaign 7 as a draft leads to
        // "/campagnes/7/modifier", in any other status to "/campagnes/7".
        const QString cible = campagne.statut == StatutCampagne::brouillon
            ? QStringLiteral("/campagnes/%1/modifier").arg(campagne.id)
            : QStringLiteral("/campagnes/%1").arg(campagne.id);
        colonne->addWidget(new CarteCampagne(campagne, [c, cible] { c->read(routerProvider)->go(cible); }));
    }

    auto *porteur = new QWidget;
    auto *centre = new QVBoxLayout(porteur);
    centre->setContentsMargins(16, 8, 16, kRoomBouton);
    centre->setSpacing(0);
    centre->addLayout(centrer(colonneWidget, 720));
    // Takes the height left over when there are few cards; without it they would not stay grouped
    // at the top.
    centre->addStretch(1);
    auto *zone = new ZoneDefilement(porteur);
    zone->setObjectName(QStringLiteral("campagnes_defilement"));
    zone->setAccessibleName(QStringLiteral("Campagnes"));
    return zone;
}

} // namespace

CampagnesPage::CampagnesPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("campagnes_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *barre = new BarrePage(conteneur, QStringLiteral("Campagnes"), {}, this);
    QToolButton *actualiser = boutons::icone(glyphes::recharger, QStringLiteral("Actualiser"));
    actualiser->setObjectName(QStringLiteral("campagnes_actualiser"));
    connect(actualiser, &QToolButton::clicked, this,
        [c = &conteneur] { c->invalidate(campagnesProvider); });
    barre->ajouterAction(actualiser);
    colonne->addWidget(barre);

    auto *zone = new QWidget(this);
    auto *disposition = new QVBoxLayout(zone);
    disposition->setContentsMargins(0, 0, 0, 0);
    toolkit::WeakContainer c(conteneur);
    disposition->addWidget(new VueAsynchrone(
        conteneur, campagnesProvider,
        [c](const std::vector<Campagne> &campagnes, QWidget *) { return liste(*c, campagnes); },
        {.messageErreur = QStringLiteral("Impossible de charger les campagnes."), .chargement = attente},
        zone));
    colonne->addWidget(zone, 1);

    auto *nouvelle = new BoutonFlottant(glyphes::plus, QStringLiteral("Nouvelle campagne"));
    nouvelle->setObjectName(QStringLiteral("campagnes_nouvelle"));
    connect(nouvelle, &QAbstractButton::clicked, this,
        [c] { c->read(routerProvider)->go(QStringLiteral("/campagnes/nouvelle")); });
    // Anchored to the area under the bar and created here, not in the list builder, so one button
    // serves the loading, error, empty and filled states.
    nouvelle->ancrer(zone);
}
