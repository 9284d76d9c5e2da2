/*
 * Paints a checkable button by hand, in layers: fill and border, state veil, focus ring, check
 * mark or glyph, then label. sizeHint() and paintEvent() rely on the same paddings and icon width,
 * so a change to one must be made in the other. The checked state stays in QAbstractButton; the
 * overrides only note how the focus came and decide whether a click may change that state.
 */
#include "core/ui/puce.h"

#include "core/construire_theme.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/texte_brut.h"

#include <QFocusEvent>
#include <QPainter>

namespace {
constexpr int kHauteur = 32;
constexpr int kIcone = 18;
} // namespace

Puce::Puce(const QString &libelle, bool filtre, char32_t glyphe, QWidget *parent)
    : QAbstractButton(parent)
    , m_libelle(libelle)
    , m_filtre(filtre)
    , m_glyphe(glyphe)
{
    accessibilite::activerParClic(this);
    setText(texte_brut::pourBouton(libelle));
    // Given explicitly, so that assistive technologies read the plain label and not the escaped
    // button text.
    setAccessibleName(libelle);
    setCheckable(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(typographie::police(StyleTexte::labelLarge));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Puce::sizeHint() const
{
    // 6 px of padding and 8 px inside the label's own space on each side, as chips are drawn.
    int l = fontMetrics().horizontalAdvance(m_libelle) + 2 * (6 + 8);
    // A filter chip keeps room for its check mark even when unchecked, so its width does not jump
    // when it is chosen. A 50 px label gives 50 + 28 = 78 px, or 100 px with the icon's room.
    if (m_glyphe || m_filtre)
        l += kIcone + 4;
    return QSize(l, kHauteur);
}

void Puce::focusInEvent(QFocusEvent *event)
{
    // Focus gained by a click or from code leaves this false, and the ring and the focus veil are
    // then not drawn.
    m_focusClavier = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void Puce::nextCheckState()
{
    // QAbstractButton calls this on a click; doing nothing leaves the checked state as it was.
    if (m_automatique)
        QAbstractButton::nextCheckState();
}

void Puce::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const bool choisi = isChecked();
    // The half pixel inset keeps the 1 px border sharp and inside the widget: 32 px high becomes
    // 31, with a radius of 15.5.
    const QRectF r = QRectF(0, (height() - kHauteur) / 2.0, width(), kHauteur).adjusted(0.5, 0.5, -0.5, -0.5);
    const double rayon = r.height() / 2;
    QColor fond = !isEnabled() ? k.surfaceVariante : (choisi ? k.accentFond : k.surface);
    p.setBrush(fond);
    p.setPen(choisi && isEnabled() ? Qt::NoPen : QPen(k.bordureForte, 1));
    p.drawRoundedRect(r, rayon, rayon);
    const QColor voile = voileEtat(choisi ? k.accentTexte : k.textePrincipal, isDown(),
        underMouse() && isEnabled(), hasFocus() && m_focusClavier);
    if (voile.alpha()) {
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(r, rayon, rayon);
    }
    if (hasFocus() && m_focusClavier) {
        p.setPen(QPen(k.accent, 2));
        p.setBrush(Qt::NoBrush);
        // The radius shrinks with the rectangle, which keeps the ring parallel to the chip's edge.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), rayon - 1, rayon - 1);
    }

    QColor texte = k.textePrincipal;
    if (!isEnabled())
        texte.setAlphaF(0.38f);
    double x = r.left() + 6 + 8;
    // On a chosen filter chip the check mark takes the place of the glyph.
    const bool coche = m_filtre && choisi;
    if (coche || m_glyphe) {
        const QRectF zone(x - 4, r.center().y() - kIcone / 2.0, kIcone, kIcone);
        if (coche) {
            p.save();
            p.setPen(QPen(k.accentTexte, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF pts[]
                = {QPointF(zone.left() + zone.width() * 0.2, zone.top() + zone.height() * 0.52),
                    QPointF(zone.left() + zone.width() * 0.42, zone.top() + zone.height() * 0.74),
                    QPointF(zone.left() + zone.width() * 0.82, zone.top() + zone.height() * 0.3)};
            p.drawPolyline(pts, 3);
            p.restore();
        } else {
            icones::dessiner(p, zone, kIcone, m_glyphe, isEnabled() ? k.texteDoux : texte);
        }
        x += kIcone + 4;
    }
    p.setPen(texte);
    p.setFont(font());
    // For a 50 px label without icon, x is 14.5 and r.right() is 77.5, so the text may run 57 px
    // before it is elided.
    p.drawText(QRectF(x - 4, r.top(), r.right() - x - 6 - 4, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(m_libelle, Qt::ElideRight, int(r.right() - x - 6)));
}
