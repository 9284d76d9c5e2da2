/*
 * Draws and sizes a checkable navigation button in one of three layouts: icon and label in a row
 * over a full pill, or a short pill around the icon with the label under it. Code outside sets the
 * checked state and the Forme; a click leaves the checked state alone because nextCheckState is
 * empty. The Forme decides the size policy and size hints, while paintEvent reads the checked,
 * pressed, hovered and focused states afresh at each paint. The enter and leave events keep the
 * hover flag and request the repaint that shows it.
 */
#include "core/navigation/bouton_destination.h"

#include "core/construire_theme.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

BoutonDestination::BoutonDestination(
    char32_t glyphe, bool pleineSiChoisie, const QString &libelle, Forme forme, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyphe(glyphe)
    , m_pleineSiChoisie(pleineSiChoisie)
    , m_forme(forme)
{
    accessibilite::activerParClic(this);
    setText(libelle);
    // Worked out once, from the construction label. Any space counts, so the narrow rail reserves
    // 76 pixels of height instead of 62 even if the words would fit on one line.
    m_deuxLignes = libelle.contains(u' ');
    setAccessibleName(libelle);
    setCheckable(true);
    // Checking this button does not uncheck its siblings: whoever moves the choice has to clear
    // the old one too.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // In the bar the buttons stretch to share the width; on the rails they keep their preferred
    // width. The height is fixed to the hint in all three forms.
    setSizePolicy(
        forme == Forme::barre ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BoutonDestination::setForme(Forme forme)
{
    if (forme == m_forme)
        return;
    m_forme = forme;
    setSizePolicy(
        forme == Forme::barre ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Both rail forms share the same size policy, so going from one to the other (72 by 62 to 224
    // by 48, say) reaches the layout only through this call.
    updateGeometry();
    update();
}

QSize BoutonDestination::sizeHint() const
{
    switch (m_forme) {
    case Forme::railEtendu:
        return QSize(224, 48);
    case Forme::rail:
        return QSize(72, m_deuxLignes ? 76 : 62);
    case Forme::barre:
        return QSize(64, 68);
    }
    return QSize(72, 64);
}

QSize BoutonDestination::minimumSizeHint() const
{
    // Only the bar lets a button shrink below its hint, from 64 to 48 wide: five of them then need
    // 240 pixels instead of 320.
    return m_forme == Forme::barre ? QSize(48, 68) : sizeHint();
}

void BoutonDestination::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const bool choisi = isChecked();
    const QColor couleurIcone = choisi ? k.accentTexte : k.texteDoux;
    const QColor couleurTexte = choisi ? k.textePrincipal : k.texteDoux;
    const StyleIcone style = choisi && m_pleineSiChoisie ? StyleIcone::plein : StyleIcone::regulier;
    const QColor voile = voileEtat(k.textePrincipal, isDown(), m_survole, false);

    if (m_forme == Forme::railEtendu) {
        // Two pixels are left free above and below: at the hinted height of 48 the pill is 44
        // high, with ends of radius 22.
        const QRectF pilule = QRectF(rect()).adjusted(0, 2, 0, -2);
        p.setPen(Qt::NoPen);
        if (choisi) {
            p.setBrush(k.accentFond);
            p.drawRoundedRect(pilule, pilule.height() / 2, pilule.height() / 2);
        }
        if (voile.alpha() > 0) {
            p.setBrush(voile);
            p.drawRoundedRect(pilule, pilule.height() / 2, pilule.height() / 2);
        }
        icones::dessiner(p, QRectF(16, (height() - 24) / 2.0, 24, 24), 24, m_glyphe, couleurIcone, style);
        p.setPen(couleurTexte);
        const QFont police = typographie::police(StyleTexte::labelLarge, 14, choisi ? 600 : 500);
        p.setFont(police);
        // The text starts at 52, 12 pixels after the icon (16 + 24), and stops 12 before the right
        // edge: 160 pixels at a width of 224. Longer labels are elided to that same width.
        p.drawText(QRectF(52, 0, width() - 64, height()), Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(police).elidedText(text(), Qt::ElideRight, width() - 64));
    } else {
        // The pill around the icon, then the label under it.
        const double haut = m_forme == Forme::barre ? 10 : 4;
        const QRectF pilule((width() - 56) / 2.0, haut, 56, 32);
        p.setPen(Qt::NoPen);
        if (choisi) {
            p.setBrush(k.accentFond);
            p.drawRoundedRect(pilule, 16, 16);
        }
        if (voile.alpha() > 0) {
            p.setBrush(voile);
            p.drawRoundedRect(pilule, 16, 16);
        }
        icones::dessiner(p, pilule, 24, m_glyphe, couleurIcone, style);
        const QFont police = typographie::police(
            StyleTexte::labelMedium, m_forme == Forme::rail ? 11 : 12, choisi ? 700 : 500);
        p.setFont(police);
        p.setPen(couleurTexte);
        const QFontMetrics mesure(police);
        // What is left under the pill. On the rail it starts at 4 + 32 + 4 = 40, leaving 22 pixels
        // of the 62, or 36 of the 76 for two lines; in the bar it starts at 46 and leaves 22 of
        // 68.
        const QRectF zoneTexte(2, pilule.bottom() + 4, width() - 4, height() - pilule.bottom() - 4);
        // The narrow rail wraps a long label on two lines; the bottom bar keeps one.
        if (m_forme == Forme::rail && mesure.horizontalAdvance(text()) > zoneTexte.width())
            p.drawText(zoneTexte, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
        else
            p.drawText(zoneTexte, Qt::AlignHCenter | Qt::AlignTop,
                mesure.elidedText(text(), Qt::ElideRight, int(zoneTexte.width())));
    }

    // Drawn last so that neither the pill nor the veil covers the ring.
    if (hasFocus()) {
        p.setPen(QPen(k.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 12, 12);
    }
}

void BoutonDestination::enterEvent(QEnterEvent *event)
{
    m_survole = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BoutonDestination::leaveEvent(QEvent *event)
{
    m_survole = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void BoutonDestination::changeEvent(QEvent *event)
{
    // No colour is cached, so a repaint is enough to take on a new palette.
    if (event->type() == QEvent::PaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}
