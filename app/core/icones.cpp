/*
 * Paints icon-font glyphs with QPainter, either straight onto a painter or through a QIconEngine
 * held by a QIcon. Both ways meet in dessiner, which sets pen and font and leaves the placing to
 * dessinerGlyphe. The engine keeps a fixed colour or a theme role and settles which applies at
 * paint time. The duotone style goes to the overload that lays two glyphs over each other.
 */
#include "core/icones.h"

#include "core/polices.h"
#include "core/theme.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace icones {

namespace {

// The regular font is returned after the switch, so every path gives a family.
FamillePolice familleDe(StyleIcone style)
{
    switch (style) {
    case StyleIcone::plein:
        return FamillePolice::phosphorFill;
    case StyleIcone::duotone:
        return FamillePolice::phosphorDuotone;
    case StyleIcone::regulier:
        break;
    }
    return FamillePolice::phosphorRegular;
}

void dessinerGlyphe(QPainter &p, const QRectF &zone, const QFont &police, char32_t code)
{
    // Icon fonts put the glyph in the em square: centre that square, not the glyph's own box,
    // so that every icon keeps the same optical size and position.
    const QFontMetricsF m(police);
    const double hauteur = m.ascent() + m.descent();
    // drawText takes the baseline, not the top: in a zone 40 high from 0, with ascent 22 and
    // descent 2, it falls at (40 - 24) / 2 + 22 = 30.
    const double ligne = zone.top() + (zone.height() - hauteur) / 2 + m.ascent();
    const QString texte = QString::fromUcs4(&code, 1);
    const double x = zone.left() + (zone.width() - m.horizontalAdvance(texte)) / 2;
    p.setFont(police);
    p.drawText(QPointF(x, ligne), texte);
}

class MoteurGlyphe : public QIconEngine {
public:
    MoteurGlyphe(char32_t code, StyleIcone style, QColor couleur, RoleCouleur role, const QWidget *contexte)
        : m_code(code)
        , m_style(style)
        , m_couleur(couleur)
        , m_role(role)
        , m_contexte(contexte)
    { }

    void paint(QPainter *p, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = couleur();
        // Multiplies the colour's own alpha instead of replacing it: 0.5 becomes 0.19.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        p->save();
        p->setRenderHint(QPainter::TextAntialiasing);
        // The shorter side sets the glyph's size: a 24 x 16 rectangle gets a glyph of 16, centred.
        dessiner(*p, rect, std::min(rect.width(), rect.height()), m_code, c, m_style);
        p->restore();
    }

    QPixmap pixmap(const QSize &taille, QIcon::Mode mode, QIcon::State etat) override
    {
        QPixmap image(taille);
        // A new QPixmap has undefined content, so it is cleared before the glyph is drawn over it.
        image.fill(Qt::transparent);
        QPainter p(&image);
        paint(&p, QRect(QPoint(0, 0), taille), mode, etat);
        return image;
    }

    QIconEngine *clone() const override { return new MoteurGlyphe(*this); }
    QString key() const override { return QStringLiteral("belvane-glyphe"); }

private:
    QColor couleur() const
    {
        // A null role means the fixed colour. The widget is held by a QPointer, so one destroyed
        // before its icon reads as null, not as a dangling address.
        if (m_role)
            return couleurs(m_contexte.data()).*m_role;
        return m_couleur;
    }

    char32_t m_code;
    StyleIcone m_style;
    QColor m_couleur;
    RoleCouleur m_role;
    QPointer<const QWidget> m_contexte;
};

} // namespace

QFont police(StyleIcone style, double taille)
{
    polices::charger();
    QFont f(polices::famille(familleDe(style)));
    // Qt wants a pixel size above zero: 18.5 rounds to 19, and 0.3 rounds to 0, then is raised to
    // 1.
    f.setPixelSize(std::max(1, int(std::lround(taille))));
    f.setHintingPreference(QFont::PreferNoHinting);
    // Keeps Qt from taking a missing glyph from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

bool disponibles(StyleIcone style)
{
    return polices::disponible(familleDe(style));
}

void dessiner(
    QPainter &p, const QRectF &zone, double taille, char32_t code, const QColor &couleur, StyleIcone style)
{
    // Without the icon font nothing is drawn rather than a wrong character.
    if (style == StyleIcone::duotone)
        return dessiner(p, zone, taille, IconeDuotone::depuisTrait(code), couleur);
    if (!disponibles(style))
        return;
    p.save();
    p.setPen(couleur);
    dessinerGlyphe(p, zone, police(style, taille), code);
    p.restore();
}

void dessiner(QPainter &p, const QRectF &zone, double taille, IconeDuotone icone, const QColor &couleur)
{
    if (!disponibles(StyleIcone::duotone))
        return;
    const QFont f = police(StyleIcone::duotone, taille);
    p.save();
    p.setPen(couleur);
    // Both opacities start from the painter's own: at 0.5 the fill is drawn at 0.125 and the
    // outline at 0.5. The fill goes first so that the outline stays on top.
    const double opacite = p.opacity();
    p.setOpacity(opacite * 0.25);
    dessinerGlyphe(p, zone, f, icone.aplat);
    p.setOpacity(opacite);
    dessinerGlyphe(p, zone, f, icone.trait);
    p.restore();
}

QIcon icone(char32_t code, const QColor &couleur, StyleIcone style)
{
    // The QIcon owns the engine. The null role selects the fixed colour.
    return QIcon(new MoteurGlyphe(code, style, couleur, nullptr, nullptr));
}

QIcon icone(char32_t code, RoleCouleur role, const QWidget *contexte, StyleIcone style)
{
    // The empty QColor is not read as long as `role` is set.
    return QIcon(new MoteurGlyphe(code, style, {}, role, contexte));
}

} // namespace icones
