/*
 * Paints one glyph in the middle of the widget, over an optional disc. Colours are held as roles
 * and looked up in the palette at each paint, so a repaint is enough to follow a new palette. The
 * setters store their value and ask for that repaint; setFond() also updates the geometry, because
 * the disc can enlarge sizeHint().
 */
#include "core/ui/icone_glyphe.h"

#include "core/theme.h"

#include <QPainter>

#include <cmath>

IconeGlyphe::IconeGlyphe(char32_t code, double taille, RoleCouleur couleur, QWidget *parent)
    : QWidget(parent)
    , m_code(code)
    , m_taille(taille)
    , m_couleur(couleur)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

IconeGlyphe::IconeGlyphe(IconeDuotone icone, double taille, RoleCouleur couleur, QWidget *parent)
    : IconeGlyphe(icone.trait, taille, couleur, parent)
{
    m_duotone = icone;
    m_style = StyleIcone::duotone;
}

void IconeGlyphe::setCode(char32_t code, StyleIcone style)
{
    m_code = code;
    m_style = style;
    m_duotone = style == StyleIcone::duotone ? IconeDuotone::depuisTrait(code) : IconeDuotone{0, 0};
    update();
}

void IconeGlyphe::setCouleur(RoleCouleur couleur)
{
    m_couleur = couleur;
    // A fixed colour wins over the role in paintEvent(), so it must be dropped for the new role to
    // show.
    m_fixe = QColor();
    update();
}

void IconeGlyphe::setCouleurFixe(const QColor &couleur)
{
    m_fixe = couleur;
    update();
}

void IconeGlyphe::setFond(RoleCouleur fond, double diametre)
{
    m_fond = fond;
    m_diametre = diametre;
    updateGeometry();
    update();
}

void IconeGlyphe::setDecalage(QPointF decalage)
{
    m_decalage = decalage;
    update();
}

QSize IconeGlyphe::sizeHint() const
{
    // A glyph of 17.5 alone asks for 18; with a disc of 40 behind it, 40. The diameter counts only
    // when a background is set.
    const int cote = int(std::ceil(std::max(m_taille, m_fond ? m_diametre : 0.0)));
    return QSize(cote, cote);
}

void IconeGlyphe::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF zone = QRectF(rect());
    if (m_fond) {
        const QRectF cercle(
            zone.center().x() - m_diametre / 2, zone.center().y() - m_diametre / 2, m_diametre, m_diametre);
        p.setPen(Qt::NoPen);
        p.setBrush(k.*m_fond);
        p.drawEllipse(cercle);
    }
    QColor c = m_fixe.isValid() ? m_fixe : k.*m_couleur;
    if (!isEnabled())
        c.setAlphaF(c.alphaF() * 0.38f);
    // The offset moves the glyph only; the disc stays centred.
    const QRectF glyphe = zone.translated(m_decalage);
    if (m_style == StyleIcone::duotone && m_duotone.trait)
        icones::dessiner(p, glyphe, m_taille, m_duotone, c);
    else if (m_code)
        icones::dessiner(p, glyphe, m_taille, m_code, c, m_style);
}
