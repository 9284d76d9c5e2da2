/*
 * Lays out a page's top bar as a row: back arrow, title, the page's actions and the search button.
 * The arrow's visibility depends on the router, so it is worked out at each showing and not in the
 * constructor. Clicking it asks the router again, since the stack may have changed by then.
 */
#include "core/navigation/barre_page.h"

#include "core/glyphes.h"
#include "core/navigation/bouton_recherche.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/entree_page.h"
#include "core/ui/libelle.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

// The page's title on one line, cut with an ellipsis when the bar is too narrow for it (the whole
// title then shows as its tooltip). Its text stays the whole title, and a long title never makes
// the bar, and so the window, wider.
class TitreBarrePage : public Libelle {
public:
    using Libelle::Libelle;

    // The width of a lone ellipsis plus the margins lets the layout squeeze the title below its
    // full length; the height stays the label's own.
    QSize minimumSizeHint() const override
    {
        const QMargins marges = contentsMargins();
        return {fontMetrics().horizontalAdvance(QChar(0x2026)) + marges.left() + marges.right(),
            Libelle::minimumSizeHint().height()};
    }

    // Depends on both text and width, so it runs after a resize and after setTitre. A title that
    // fits exactly is not cut and gets no tooltip.
    void majInfobulle()
    {
        const bool coupe = fontMetrics().horizontalAdvance(text()) > contentsRect().width();
        setToolTip(coupe ? text() : QString());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect zone = contentsRect();
        const QString affiche = fontMetrics().elidedText(text(), Qt::ElideRight, zone.width());
        style()->drawItemText(&p, zone, int(alignment()), palette(), isEnabled(), affiche, foregroundRole());
    }

    void resizeEvent(QResizeEvent *event) override
    {
        Libelle::resizeEvent(event);
        majInfobulle();
    }
};

} // namespace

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
    // Hidden until showEvent decides.
    m_retour->hide();
    connect(m_retour, &QToolButton::clicked, this, &BarrePage::revenir);
    rangee->addWidget(m_retour);
    m_titre = new TitreBarrePage(titre, StyleTexte::titreBarre, nullptr, this);
    m_titre->setObjectName(QStringLiteral("barre_page_titre"));
    entree_page::marquerTitre(m_titre);
    // Without a fallback the arrow may be absent, so the title brings its own left margin. This is
    // set once and does not follow the arrow afterwards.
    m_titre->setContentsMargins(m_repli.isEmpty() ? 8 : 0, 0, 0, 0);
    // The stretch gives the title the spare width and pushes what follows to the right edge.
    rangee->addWidget(m_titre, 1);
    m_recherche = new BoutonRecherche(conteneur, this);
    rangee->addWidget(m_recherche);
    setMinimumHeight(56);
}

void BarrePage::setTitre(const QString &titre)
{
    m_titre->setText(titre);
    // The cast holds because the constructor makes m_titre a TitreBarrePage and nothing reassigns
    // it. A new text need not resize the label, hence the explicit call.
    static_cast<TitreBarrePage *>(m_titre)->majInfobulle();
}

void BarrePage::ajouterAction(QWidget *action, bool apresRecherche)
{
    // With arrow, title and search at 0, 1 and 2, a first action goes in at 2 and moves the search
    // to 3; the next goes in at 3, after the first. Past the search button, count() appends at the
    // end.
    const int position = m_rangee->indexOf(m_recherche);
    m_rangee->insertWidget(apresRecherche ? m_rangee->count() : position, action, 0, Qt::AlignVCenter);
}

// The router's stack comes before the fallback; with neither, the call does nothing.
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
    // A hidden bar needs no update here: showEvent does it with the new value.
    if (isVisible())
        actualiserRetour();
}

void BarrePage::actualiserRetour()
{
    // m_sansRetour outweighs both reasons to show the arrow, and the router is asked only when
    // there is no fallback.
    m_retour->setVisible(!m_sansRetour && (!m_repli.isEmpty() || m_conteneur.read(routerProvider)->canPop()));
}

void BarrePage::showEvent(QShowEvent *event)
{
    // Known once the page stands in the router's stack.
    actualiserRetour();
    QWidget::showEvent(event);
}
