/*
 * Paints one line of text, cut at the widget's width, while the whole text stays in m_texte for
 * layout, tooltip and assistive technologies. The cut is worked out at each paint from the current
 * font and width; majInfobulle() compares the same two, so it runs again after a change of text,
 * style or size. A factory registered during static initialisation supplies the accessible
 * interface.
 */
#include "core/ui/libelle_elide.h"

#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/texte_brut.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// Read as the text it paints, whole, ellipsis or not.
class LibelleElideAccessible : public QAccessibleWidget {
public:
    explicit LibelleElideAccessible(LibelleElide *libelle)
        : QAccessibleWidget(libelle, QAccessible::StaticText)
    { }
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; the text stands in only when there is none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const LibelleElide *>(widget())->texte();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *fabriqueLibelleElide(const QString &, QObject *objet)
{
    auto *libelle = qobject_cast<LibelleElide *>(objet);
    return libelle ? new LibelleElideAccessible(libelle) : nullptr;
}

// The constant exists for its initialiser, which registers the factory; its value is not read.
[[maybe_unused]] const bool kFabriqueLibelleElideEnregistree
    = accessibilite::enregistrerFabrique(fabriqueLibelleElide);

} // namespace

LibelleElide::LibelleElide(const QString &texte, StyleTexte style, RoleCouleur couleur, QWidget *parent)
    : QWidget(parent)
    , m_texte(texte)
    , m_style(style)
    , m_couleur(couleur)
{
    accessibilite::installerFabriques();
    setFont(typographie::police(style));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    majInfobulle();
}

void LibelleElide::setTexte(const QString &texte)
{
    // The same text again causes no new layout, no repaint and no accessibility event.
    if (texte == m_texte)
        return;
    m_texte = texte;
    updateGeometry();
    update();
    majInfobulle();
    // Sent once m_texte holds the new text, so that a screen reader asking for the name in return
    // gets the new one.
    QAccessibleEvent nom(this, QAccessible::NameChanged);
    accessibilite::signaler(nom);
}

void LibelleElide::setCouleur(RoleCouleur couleur)
{
    m_couleur = couleur;
    update();
}

void LibelleElide::setStyleTexte(StyleTexte style, double taille, int poids)
{
    m_style = style;
    const bool barre = font().strikeOut();
    // A size of 0, the default, takes the style's own size, and the weight is then left unused.
    QFont f = taille > 0 ? typographie::police(style, taille, poids) : typographie::police(style);
    f.setStrikeOut(barre);
    setFont(f);
    updateGeometry();
    majInfobulle();
}

void LibelleElide::setAlignement(Qt::Alignment alignement)
{
    m_alignement = alignement;
    update();
}

void LibelleElide::setBarre(bool barre)
{
    QFont f = font();
    f.setStrikeOut(barre);
    setFont(f);
}

QString LibelleElide::texteAffiche() const
{
    return fontMetrics().elidedText(m_texte, Qt::ElideRight, width());
}

QSize LibelleElide::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // The extra pixel gives the text some slack at its preferred width. The height is the larger
    // of the font's and the style's line height: 17 and 20 give 20.
    return QSize(
        fm.horizontalAdvance(m_texte) + 1, std::max(fm.height(), typographie::hauteurLigne(m_style)));
}

QSize LibelleElide::minimumSizeHint() const
{
    // The label may shrink until only the ellipsis fits, but keeps its full height.
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 1, sizeHint().height());
}

void LibelleElide::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const CouleursBelvane &k = couleurs(this);
    const RoleCouleur role = m_couleur ? m_couleur : typographie::definition(m_style).couleur;
    QColor c = k.*role;
    if (!isEnabled())
        c.setAlphaF(c.alphaF() * 0.38f);
    p.setPen(c);
    p.setFont(font());
    p.drawText(rect(), int(m_alignement) | Qt::TextSingleLine, texteAffiche());
}

void LibelleElide::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    majInfobulle();
}

void LibelleElide::majInfobulle()
{
    // A text 120 px long gets a tooltip in a label 100 px wide and loses it once the label reaches
    // 120 px.
    const bool coupe = fontMetrics().horizontalAdvance(m_texte) > width();
    setToolTip(coupe ? texte_brut::infobulle(m_texte) : QString());
}
