/*
 * Sizes, places and paints a stadium-shaped button that can hold itself in the bottom-right corner
 * of another widget. The widget is larger than its visible surface by kOmbre on each side, so
 * sizing, placing, hit testing and painting must all use the same inset. Once ancrer has run, the
 * button filters the zone's events and places itself again when the zone is resized or gains a
 * child.
 */
#include "core/ui/bouton_flottant.h"

#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/ombre.h"
#include "core/ui/texte_brut.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kHauteur = 56;
constexpr int kIcone = 24;
constexpr int kOmbre = 8; // room for the shadow of the highest elevation
} // namespace

BoutonFlottant::BoutonFlottant(char32_t glyphe, const QString &libelle, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyphe(glyphe)
    , m_libelle(libelle)
{
    accessibilite::activerParClic(this);
    setText(texte_brut::pourBouton(libelle));
    setAccessibleName(libelle);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(typographie::police(StyleTexte::labelLarge));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

QSize BoutonFlottant::sizeHint() const
{
    int l = kHauteur;
    // Extended, the width is 16 before the glyph, 24 for it, 12 between, the label, then 20: a
    // label of 80 px gives 152, and 168 with the shadow's room.
    if (!m_libelle.isEmpty())
        l = 16 + kIcone + 12 + fontMetrics().horizontalAdvance(m_libelle) + 20;
    return QSize(l + 2 * kOmbre, kHauteur + 2 * kOmbre);
}

void BoutonFlottant::ancrer(QWidget *zone, int marge)
{
    // Anchoring again takes the filter off the former zone, so its resizes no longer move the
    // button.
    if (m_zone)
        m_zone->removeEventFilter(this);
    m_zone = zone;
    m_marge = marge;
    setParent(zone);
    zone->installEventFilter(this);
    placer();
    // Changing the parent hides a widget, so it has to be shown again.
    show();
}

void BoutonFlottant::placer()
{
    if (!m_zone)
        return;
    const QSize t = sizeHint();
    resize(t);
    // kOmbre is added back so that the margin runs to the visible surface. With no label, a zone
    // 400 wide and a margin of 16, x is 400 - 16 - 72 + 8 = 320, and the surface ends at 320 + 8 +
    // 56 = 384.
    move(m_zone->width() - m_marge - t.width() + kOmbre, m_zone->height() - m_marge - t.height() + kOmbre);
    raise();
}

bool BoutonFlottant::hitButton(const QPoint &pos) const
{
    // The shadow's room around the surface does not take clicks.
    return rect().adjusted(kOmbre, kOmbre, -kOmbre, -kOmbre).contains(pos);
}

bool BoutonFlottant::eventFilter(QObject *objet, QEvent *event)
{
    // A child added later stacks above the button; placing again also raises it back on top.
    if (objet == m_zone && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        placer();
    return QAbstractButton::eventFilter(objet, event);
}

void BoutonFlottant::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF surface = QRectF(rect()).adjusted(kOmbre, kOmbre, -kOmbre, -kOmbre);
    const double rayon = surface.height() / 2;
    // Elevation 1 at rest and pressed, 2 focused, 3 hovered.
    double elevation = 1;
    // The order matters: a press wins over hovering, and hovering over focus.
    if (isDown())
        elevation = 1;
    else if (underMouse())
        elevation = 3;
    else if (hasFocus())
        elevation = 2;
    Theme *theme = Theme::de(this);
    if (isEnabled())
        ombre::dessiner(p, surface, rayon, elevation, theme && theme->sombre());
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? k.accent : k.surfaceVariante);
    p.drawRoundedRect(surface, rayon, rayon);
    if (isEnabled() && (isDown() || underMouse())) {
        QColor voile = k.surAccent;
        voile.setAlphaF(isDown() ? 0.14f : 0.08f);
        p.setBrush(voile);
        p.drawRoundedRect(surface, rayon, rayon);
    }
    QColor avant = isEnabled() ? k.surAccent : k.textePrincipal;
    if (!isEnabled())
        avant.setAlphaF(0.38f);
    if (m_libelle.isEmpty()) {
        icones::dessiner(p, surface, kIcone, m_glyphe, avant);
        return;
    }
    icones::dessiner(p, QRectF(surface.left() + 16, surface.center().y() - kIcone / 2.0, kIcone, kIcone),
        kIcone, m_glyphe, avant);
    p.setPen(avant);
    p.setFont(font());
    p.drawText(surface.adjusted(16 + kIcone + 12, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, m_libelle);
}
