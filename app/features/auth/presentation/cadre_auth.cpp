/*
 * Lays out and paints the frame around the signed-out pages. The constructor builds both the brand
 * panel and the form column once; afterwards a change of window width only goes through disposer,
 * which shows either the panel or the small monogram. The form sits in a scroll area with no
 * background of its own, so the page colour painted by the frame shows behind it.
 */
#include "features/auth/presentation/cadre_auth.h"

#include "core/theme.h"
#include "core/ui/entree_page.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/widgets/monogramme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The brand side: the dawn gradient, two soft discs overflowing its corners, and the monogram
// above the tagline at its bottom left.
class PanneauMarque : public QWidget {
public:
    explicit PanneauMarque(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("cadre_auth_marque"));
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(56, 56, 56, 56);
        colonne->setSpacing(0);
        // The stretch comes first and takes the spare height, which pushes the monogram and the
        // tagline to the bottom.
        colonne->addStretch(1);
        colonne->addWidget(new Monogramme(112, this), 0, Qt::AlignLeft);
        colonne->addSpacing(24);
        auto *accroche = new Libelle(
            QStringLiteral("L'agenda, les clients et les soins de l'institut, au même endroit."),
            StyleTexte::headlineSmall, nullptr, this);
        accroche->setObjectName(QStringLiteral("cadre_auth_accroche"));
        QColor blanc(Qt::white);
        blanc.setAlphaF(0.9f);
        accroche->setCouleurFixe(blanc);
        accroche->setWordWrap(true);
        accroche->setMaximumWidth(440);
        // No alignment: the layout then gives the wrapped text the height its width needs.
        colonne->addWidget(accroche);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        const QRectF zone = rect();
        p.setClipRect(zone);
        p.fillRect(zone, k.degradeAube(zone));
        // Everything scales with the longer side, so the discs keep their proportion to the panel.
        // For a 500 by 800 panel, the first has a radius of 336 and its centre 64 inside the right
        // edge and 16 below the top; the second has a radius of 272 and its centre 48 beyond the
        // left edge and 32 below the bottom.
        const double grand = std::max(zone.width(), zone.height());
        disque(p, QPointF(zone.right() - grand * 0.08, zone.top() + grand * 0.02), grand * 0.42, k.aubeFin,
            0.55);
        disque(p, QPointF(zone.left() - grand * 0.06, zone.bottom() + grand * 0.04), grand * 0.34,
            k.aubeDebut, 0.6);
    }

private:
    // A disc that fades towards its rim.
    static void disque(QPainter &p, const QPointF &centre, double rayon, const QColor &teinte, double opacite)
    {
        QRadialGradient degrade(centre, rayon);
        QColor plein = teinte.lighter(118);
        plein.setAlphaF(float(opacite));
        // The rim keeps the same hue at zero alpha, so the fade changes only the opacity.
        QColor bord = plein;
        bord.setAlphaF(0);
        degrade.setColorAt(0, plein);
        // The colour stays full up to 70% of the radius, 235 px for a radius of 336, and fades
        // over the rest.
        degrade.setColorAt(0.7, plein);
        degrade.setColorAt(1, bord);
        p.setPen(Qt::NoPen);
        p.setBrush(degrade);
        p.drawEllipse(centre, rayon, rayon);
    }
};

} // namespace

CadreAuth::CadreAuth(
    const QString &titre, const std::optional<QString> &sousTitre, QWidget *contenu, QWidget *parent)
    : QWidget(parent)
    , m_largeur(new LargeurFenetre(this))
    , m_panneau(new PanneauMarque(this))
{
    setObjectName(QStringLiteral("cadre_auth"));
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    // With the form's factor of 4 below, a 900 px window splits into 500 and 400. A hidden panel
    // takes no room in the layout, so the form then gets the full width.
    rangee->addWidget(m_panneau, 5);

    auto *defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("cadre_auth_formulaire"));
    // Reached by the keyboard: it is read as the page it holds.
    defilement->setAccessibleName(titre);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->viewport()->setAutoFillBackground(false);
    // It only scrolls the form, which follows the control that has the keyboard: Tab goes to
    // the form's controls, not to the area itself.
    defilement->setFocusPolicy(Qt::NoFocus);
    rangee->addWidget(defilement, 4);

    // Created without a parent: the scroll area takes ownership in setWidget below.
    auto *zone = new QWidget;
    zone->setAutoFillBackground(false);
    auto *vertical = new QVBoxLayout(zone);
    vertical->setContentsMargins(24, 32, 24, 32);
    vertical->addStretch(1);
    auto *centrage = new QHBoxLayout;
    vertical->addLayout(centrage);
    vertical->addStretch(1);
    auto *colonneWidget = new QWidget(zone);
    colonneWidget->setMaximumWidth(400);
    colonneWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column is favoured ten to one until it reaches its 400 px maximum; past that, the two
    // side stretches share the surplus equally, which keeps it centred.
    centrage->addStretch(1);
    centrage->addWidget(colonneWidget, 10);
    centrage->addStretch(1);

    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_petitMonogramme = new QWidget(colonneWidget);
    auto *petit = new QVBoxLayout(m_petitMonogramme);
    // The 32 px gap belongs to this container, so it disappears with the monogram when the brand
    // panel is shown.
    petit->setContentsMargins(0, 0, 0, 32);
    petit->addWidget(new Monogramme(64, m_petitMonogramme), 0, Qt::AlignHCenter);
    colonne->addWidget(m_petitMonogramme);

    // The heading, apart from the content: the page is named after it, and its keyboard enters
    // the content past it.
    auto *entete = new QWidget(colonneWidget);
    entete->setObjectName(QStringLiteral("cadre_auth_entete"));
    auto *colonneEntete = new QVBoxLayout(entete);
    colonneEntete->setContentsMargins(0, 0, 0, 0);
    colonneEntete->setSpacing(8);
    auto *libelleTitre = new Libelle(titre, StyleTexte::headlineSmall, nullptr, entete);
    libelleTitre->setObjectName(QStringLiteral("cadre_auth_titre"));
    libelleTitre->setWordWrap(true);
    entree_page::marquerTitre(libelleTitre);
    colonneEntete->addWidget(libelleTitre);
    if (sousTitre) {
        auto *libelleSousTitre
            = new Libelle(*sousTitre, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, entete);
        libelleSousTitre->setObjectName(QStringLiteral("cadre_auth_sous_titre"));
        libelleSousTitre->setWordWrap(true);
        colonneEntete->addWidget(libelleSousTitre);
    }
    colonne->addWidget(entete);
    colonne->addSpacing(28);
    // The content may be null; otherwise the layout gives it to the column, which then owns it.
    if (contenu)
        colonne->addWidget(contenu);
    // Installed once its layout is in place, as QScrollArea requires for the widget to show.
    defilement->setWidget(zone);

    connect(m_largeur, &LargeurFenetre::changee, this, &CadreAuth::disposer);
    // The first arrangement does not wait for a signal. It must come after m_petitMonogramme is
    // created, since disposer uses it.
    disposer(m_largeur->largeur());
}

bool CadreAuth::panneauVisible() const
{
    // isHidden reads the panel's own flag, so the answer is right even before the window is shown,
    // when isVisible would still be false.
    return !m_panneau->isHidden();
}

void CadreAuth::disposer(int largeurFenetre)
{
    // The limit is inclusive: 900 shows the panel, 899 the small monogram, and never both.
    const bool large = largeurFenetre >= largeurPanneau;
    m_panneau->setVisible(large);
    m_petitMonogramme->setVisible(!large);
}

void CadreAuth::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), couleurs(this).fondPage);
}
