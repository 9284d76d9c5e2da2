/*
 * Lays out the catalogue page: a bar, two tabs and a stack holding one view per tab, with a
 * floating add button. A tab change runs choisir(), which switches the view and replaces the
 * button by one whose label and route suit that tab.
 */
#include "features/catalogue/presentation/catalogue_page.h"

#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/routeur.h"
#include "core/ui/bouton_flottant.h"
#include "features/catalogue/presentation/formules_onglet.h"
#include "features/catalogue/presentation/prestations_onglet.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

CataloguePage::CataloguePage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("catalogue_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new BarrePage(conteneur, QStringLiteral("Catalogue"), {}, this));

    m_onglets = new QTabBar(this);
    m_onglets->setObjectName(QStringLiteral("catalogue_onglets"));
    m_onglets->setExpanding(false);
    m_onglets->setDrawBase(true);
    m_onglets->addTab(QStringLiteral("Prestations"));
    m_onglets->addTab(QStringLiteral("Forfaits"));
    colonne->addWidget(m_onglets);

    // This zone wraps the stack so that the button can be anchored to the area of the views, apart
    // from the bar and the tabs.
    m_zone = new QWidget(this);
    auto *zone = new QVBoxLayout(m_zone);
    zone->setContentsMargins(0, 0, 0, 0);
    m_vues = new QStackedWidget(m_zone);
    // The views go in the same order as the tabs, since choisir() uses the tab index for the
    // stack.
    m_vues->addWidget(new PrestationsOnglet(conteneur));
    m_vues->addWidget(new FormulesOnglet(conteneur));
    zone->addWidget(m_vues);
    colonne->addWidget(m_zone, 1);

    // Connected last because choisir() needs the stack and the zone, while adding the first tab
    // already changes the current index. The first view and button therefore come from the
    // explicit call.
    connect(m_onglets, &QTabBar::currentChanged, this, &CataloguePage::choisir);
    choisir(0);
}

void CataloguePage::choisir(int index)
{
    m_vues->setCurrentIndex(index);
    const bool prestations = index == 0;
    // The label is drawn from construction: a new button for the other tab.
    delete m_ajouter;
    m_ajouter = new BoutonFlottant(glyphes::plus,
        prestations ? QStringLiteral("Nouvelle prestation") : QStringLiteral("Nouveau forfait"));
    m_ajouter->setObjectName(QStringLiteral("catalogue_ajouter"));
    const QString cible = prestations ? QStringLiteral("/catalogue/prestations/nouvelle")
                                      : QStringLiteral("/catalogue/forfaits/nouveau");
    // The route is copied into the handler, as `cible` ends with this call; the router is looked
    // up only on a click.
    connect(m_ajouter, &QAbstractButton::clicked, this,
        [this, cible] { m_conteneur.read(routerProvider)->push(cible); });
    m_ajouter->ancrer(m_zone);
}
