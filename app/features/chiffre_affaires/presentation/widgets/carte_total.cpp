/*
 * Paints the card of the period's total and fills it with figures. The constructor builds the
 * labels and the comparison row once, then calls setBilan, which is also the path for later
 * figures, so the texts are set in one place. The label of the previous period is fixed at
 * construction, as the card serves a single period. The background is painted by hand, which is
 * why the texts over it use fixed whites instead of theme colours.
 */
#include "features/chiffre_affaires/presentation/widgets/carte_total.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/widgets/montant_anime.h"
#include "features/chiffre_affaires/domain/textes_chiffre_affaires.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// White at an opacity from 0 to 1, for the secondary texts and the light over the gradient.
QColor blanc(double opacite)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacite));
    return c;
}

} // namespace

CarteTotal::CarteTotal(const BilanChiffreAffaires &bilan, const QString &libellePrecedent, QWidget *parent)
    : QWidget(parent)
    , m_libellePrecedent(libellePrecedent)
{
    setObjectName(QStringLiteral("ca_carte_total"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 20, 24, 22);
    colonne->setSpacing(0);

    auto *etiquette = new Libelle(QStringLiteral("ENCAISSÉ"), StyleTexte::labelSmall, nullptr, this);
    etiquette->setCouleurFixe(blanc(0.8));
    colonne->addWidget(etiquette);
    colonne->addSpacing(6);

    // Created with the total already in place, so the setBilan call at the end of the constructor
    // passes it the same amount again.
    m_total = new MontantAnime(
        bilan.total, formaterPrix, typographie::police(StyleTexte::displaySmall), nullptr, this);
    m_total->setObjectName(QStringLiteral("ca_total"));
    m_total->setCouleurFixe(Qt::white);
    colonne->addWidget(m_total);
    colonne->addSpacing(2);

    m_nombre = new Libelle({}, StyleTexte::bodyMedium, nullptr, this);
    m_nombre->setObjectName(QStringLiteral("ca_nombre_paiements"));
    m_nombre->setCouleurFixe(blanc(0.85));
    colonne->addWidget(m_nombre);
    colonne->addSpacing(14);

    m_comparaison = new QWidget(this);
    m_comparaison->setObjectName(QStringLiteral("ca_comparaison"));
    auto *rangee = new QHBoxLayout(m_comparaison);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    // This glyph and colour are only a starting state: setBilan sets both, or hides the badge,
    // before the card is shown.
    m_badge = new IconeGlyphe(glyphes::tendanceHausse, 14, &CouleursBelvane::saugeTexte, m_comparaison);
    m_badge->setObjectName(QStringLiteral("ca_comparaison_badge"));
    rangee->addWidget(m_badge, 0, Qt::AlignTop);
    m_texte = new QLabel(m_comparaison);
    m_texte->setObjectName(QStringLiteral("ca_comparaison_texte"));
    // Rich text is needed for the bold variation, and it is why setBilan escapes what it inserts.
    m_texte->setTextFormat(Qt::RichText);
    m_texte->setWordWrap(true);
    m_texte->setFont(typographie::police(StyleTexte::bodyMedium));
    // A plain QLabel takes its colour from the palette, so the white is set there.
    QPalette palette = m_texte->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_texte->setPalette(palette);
    // The badge is 24 high, one line of text 20: the text sits on the badge's middle.
    m_texte->setContentsMargins(0, 2, 0, 0);
    rangee->addWidget(m_texte, 1);
    colonne->addWidget(m_comparaison);

    // Has to stay last, as it writes to the total, the count, the badge and the text made above.
    setBilan(bilan);
}

// Updates the existing widgets and creates none, so the amount can count on from the one shown.
void CarteTotal::setBilan(const BilanChiffreAffaires &bilan)
{
    using textes_chiffre_affaires::comparer;
    m_total->setMontant(bilan.total);
    m_nombre->setText(textes_chiffre_affaires::pluriel(
        bilan.nombrePaiements, QStringLiteral("encaissement"), QStringLiteral("encaissements")));
    const textes_chiffre_affaires::Comparaison c
        = comparer(bilan.total, bilan.totalPrecedent, m_libellePrecedent);
    // hausse has three states: up, down, or no value when there is no direction to show. In the
    // last case the badge is hidden and leaves its place in the row to the text.
    m_badge->setVisible(c.hausse.has_value());
    if (c.hausse) {
        const bool hausse = *c.hausse;
        m_badge->setCode(hausse ? glyphes::tendanceHausse : glyphes::tendanceBaisse);
        m_badge->setCouleur(hausse ? &CouleursBelvane::saugeTexte : &CouleursBelvane::erreurTexte);
        m_badge->setFond(hausse ? &CouleursBelvane::saugeFond : &CouleursBelvane::erreurFond, 24);
        m_badge->setAccessibleName(hausse ? QStringLiteral("En hausse") : QStringLiteral("En baisse"));
    }
    // Both parts are escaped because the label reads its text as HTML: a "<" or "&" in them would
    // otherwise be taken as markup. Only the bold tags written here count.
    m_texte->setText(QStringLiteral("<b>") + c.variation.toHtmlEscaped() + QStringLiteral("</b>")
        + c.suite.toHtmlEscaped());
    // The plain sentence is given to both the row and the label, so that assistive tools do not
    // read the tags of the rich text.
    m_comparaison->setAccessibleName(c.texte());
    m_texte->setAccessibleName(c.texte());
}

void CarteTotal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF zone = QRectF(rect());
    QPainterPath forme;
    forme.addRoundedRect(zone, 20, 20);
    p.fillPath(forme, k.degradeAube(zone));
    // A soft light in the top-right corner.
    const QPointF centre(zone.right() - 24, zone.top() + 12);
    // The light follows the width of a narrow card and stops growing at 260: a card 200 wide gets
    // a radius of 200, one 900 wide gets 260.
    const double rayon = std::min(zone.width(), 260.0);
    QRadialGradient lueur(centre, rayon);
    // The opacity falls fast, then slowly: from 0.30 at the centre to 0.10 at 45% of the radius,
    // which is 117 for a radius of 260, then to nothing at the edge.
    lueur.setColorAt(0, blanc(0.30));
    lueur.setColorAt(0.45, blanc(0.10));
    lueur.setColorAt(1, blanc(0));
    // fillRect covers the whole rectangle, so without the clip the light would show outside the
    // rounded top-right corner.
    p.setClipPath(forme);
    p.fillRect(zone, lueur);
}
