/*
 * Paints a rounded pill from a tone, an optional glyph and a label. teinte() turns the tone into
 * pointers to palette members, which paintEvent() applies to the widget's palette at each paint,
 * so no colour is stored here. sizeHint() and paintEvent() use the same margin, glyph size and
 * gap, and must change together.
 */
#include "core/widgets/pastille.h"

#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/texte_brut.h"

#include <QPainter>

namespace {

struct Teinte {
    RoleCouleur fond; // none: transparent with an edge
    RoleCouleur texte;
};

Teinte teinte(TonPastille ton)
{
    using K = CouleursBelvane;
    switch (ton) {
    case TonPastille::primaire:
        return {&K::accentFond, &K::accentTexte};
    case TonPastille::succes:
        return {&K::saugeFond, &K::saugeTexte};
    case TonPastille::attention:
        return {&K::ambreFond, &K::ambreTexte};
    case TonPastille::erreur:
        return {&K::erreurFond, &K::erreurTexte};
    case TonPastille::info:
        return {&K::ardoiseFond, &K::ardoiseTexte};
    case TonPastille::neutre:
        return {&K::neutreFond, &K::neutreTexte};
    case TonPastille::contour:
        break;
    }
    // `contour` ends here, as would a value that matches no case: the null background sends
    // paintEvent() to its outline branch.
    return {nullptr, &K::texteDoux};
}

constexpr int kHauteur = 24;
constexpr int kMarge = 10;
constexpr int kIcone = 14;

} // namespace

Pastille::Pastille(const QString &libelle, TonPastille ton, char32_t icone, bool barre, QWidget *parent)
    : QWidget(parent)
    , m_libelle(libelle)
    , m_ton(ton)
    , m_icone(icone)
    , m_barre(barre)
{
    accessibilite::annoncerCommeTexte(this);
    // Struck through at paint time only: a painter resolves every font it is given against the
    // widget's, so a struck widget font would strike the glyph too.
    setFont(typographie::police(StyleTexte::labelMedium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(libelle);
}

void Pastille::setLibelle(const QString &libelle)
{
    m_libelle = libelle;
    setAccessibleName(libelle);
    // The width follows the label, so the layout has to ask for the size again; update() alone
    // would repaint the new text in the old width.
    updateGeometry();
    update();
}

void Pastille::setTon(TonPastille ton)
{
    m_ton = ton;
    update();
}

QSize Pastille::sizeHint() const
{
    // A label 50 px wide gives 20 + 50 = 70, or 90 with a glyph, which adds its 14 px and a 6 px
    // gap.
    int l = 2 * kMarge + fontMetrics().horizontalAdvance(m_libelle);
    if (m_icone)
        l += kIcone + 6;
    return QSize(l, kHauteur);
}

QSize Pastille::minimumSizeHint() const
{
    // Capped by sizeHint(): a pill 90 px wide reports 44, one that needs only 30 reports 30.
    return QSize(std::min(sizeHint().width(), 2 * kMarge + 24), kHauteur);
}

void Pastille::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const Teinte t = teinte(m_ton);
    const QRectF r = QRectF(0, (height() - kHauteur) / 2.0, width(), kHauteur);
    if (t.fond) {
        p.setPen(Qt::NoPen);
        p.setBrush(k.*t.fond);
        p.drawRoundedRect(r, kHauteur / 2.0, kHauteur / 2.0);
    } else {
        p.setPen(QPen(k.bordure, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the whole 1 px edge inside the widget, and the radius shrinks
        // by as much to stay concentric.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kHauteur / 2.0 - 0.5, kHauteur / 2.0 - 0.5);
    }
    const QColor texte = k.*t.texte;
    double x = kMarge;
    if (m_icone) {
        icones::dessiner(p, QRectF(x, r.center().y() - kIcone / 2.0, kIcone, kIcone), kIcone, m_icone, texte);
        x += kIcone + 6;
    }
    p.setPen(texte);
    QFont police = font();
    police.setStrikeOut(m_barre);
    p.setFont(police);
    const int disponible = int(width() - x - kMarge);
    // At the sizeHint() width the room left equals the label's advance, so the extra pixel gives
    // slack before the text is elided.
    p.drawText(QRectF(x, r.top(), disponible + 1, kHauteur), Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(m_libelle, Qt::ElideRight, disponible + 1));
}
