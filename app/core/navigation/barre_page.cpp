#include "core/navigation/barre_page.h"

#include "core/glyphes.h"
#include "core/navigation/bouton_recherche.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QToolButton>

BarrePage::BarrePage(
    toolkit::ProviderContainer &conteneur, const QString &titre, QString repli, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_repli(std::move(repli))
{
    setObjectName(QStringLiteral("barre_page"));
    auto *rangee = new QHBoxLayout(this);
    m_rangee = rangee;
    rangee->setContentsMargins(8, 8, 12, 8);
    rangee->setSpacing(8);
    m_retour = boutons::icone(glyphes::retour, QStringLiteral("Retour"), this);
    m_retour->setObjectName(QStringLiteral("barre_page_retour"));
    m_retour->hide();
    connect(m_retour, &QToolButton::clicked, this, &BarrePage::revenir);
    rangee->addWidget(m_retour);
    m_titre = new Libelle(titre, StyleTexte::titreBarre, nullptr, this);
    m_titre->setObjectName(QStringLiteral("barre_page_titre"));
    m_titre->setContentsMargins(m_repli.isEmpty() ? 8 : 0, 0, 0, 0);
    rangee->addWidget(m_titre, 1);
    m_recherche = new BoutonRecherche(conteneur, this);
    rangee->addWidget(m_recherche);
    setMinimumHeight(56);
}

void BarrePage::setTitre(const QString &titre)
{
    m_titre->setText(titre);
}

void BarrePage::ajouterAction(QWidget *action, bool apresRecherche)
{
    const int position = m_rangee->indexOf(m_recherche);
    m_rangee->insertWidget(apresRecherche ? m_rangee->count() : position, action, 0, Qt::AlignVCenter);
}

void BarrePage::revenir()
{
    const std::shared_ptr<toolkit::router::Router> routeur = m_conteneur.read(routerProvider);
    if (routeur->canPop())
        routeur->pop();
    else if (!m_repli.isEmpty())
        routeur->go(m_repli);
}

void BarrePage::setSansRetour(bool sansRetour)
{
    m_sansRetour = sansRetour;
    if (isVisible())
        actualiserRetour();
}

void BarrePage::actualiserRetour()
{
    m_retour->setVisible(
        !m_sansRetour && (!m_repli.isEmpty() || m_conteneur.read(routerProvider)->canPop()));
}

void BarrePage::showEvent(QShowEvent *event)
{
    // Known once the page stands in the router's stack.
    actualiserRetour();
    QWidget::showEvent(event);
}
