/*
 * Paints the state veil and the two lines of text of a row, with a painter the caller provides.
 * Both functions measure the row as it is now and leave their pen and font or brush set on the
 * painter. The veil goes first, or it would cover the texts.
 */
#include "core/ui/rangee_choix.h"

#include "core/construire_theme.h"
#include "core/couleurs_belvane.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace rangee_choix {

void dessinerVoile(QPainter &p, const QWidget *rangee, const CouleursBelvane &k, bool enfonce, bool survole, bool focus)
{
    if (const QColor v = voileEtat(k.textePrincipal, enfonce, survole, focus); v.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(v);
        p.drawRoundedRect(QRectF(rangee->rect()).adjusted(0, 2, 0, -2), 12, 12);
    }
}

void dessinerTextes(QPainter &p, const QWidget *rangee, const CouleursBelvane &k, const Textes &textes)
{
    const double hauteur = rangee->height();
    const QFont fTitre = typographie::police(textes.styleTitre);
    const QFont fSous = typographie::police(textes.styleSousTitre);
    p.setFont(fTitre);
    p.setPen(k.textePrincipal);
    // In a 56 px row the title sits on the bottom of the band from 0 to 29, and with a gap of 2
    // the subtitle starts at 30.
    p.drawText(QRectF(textes.x, 0, textes.largeur, hauteur / 2.0 + 1), Qt::AlignLeft | Qt::AlignBottom,
        QFontMetrics(fTitre).elidedText(textes.titre, Qt::ElideRight, int(textes.largeur)));
    p.setFont(fSous);
    p.setPen(k.texteDoux);
    p.drawText(QRectF(textes.x, hauteur / 2.0 + textes.ecart, textes.largeur, hauteur / 2.0 - textes.ecart),
        Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(fSous).elidedText(textes.sousTitre, Qt::ElideRight, int(textes.largeur)));
}

} // namespace rangee_choix
