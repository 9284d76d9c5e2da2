/*
 * Paints a filled disc with an edge and, when a text was given, that text centred over it in bold.
 * The widget fixes its own size from the diameter when it is built.
 */
#include "features/rendez_vous/presentation/pastille_couleur_agenda.h"

#include "core/theme.h"
#include "core/typographie.h"

#include <QPainter>

#include <cmath>

PastilleCouleurAgenda::PastilleCouleurAgenda(
    CouleurAgenda couleur, double taille, const QString &texte, QWidget *parent)
    : QWidget(parent)
    , m_couleur(couleur)
    , m_taille(taille)
    , m_texte(texte)
{
    setFixedSize(sizeHint());
}

QSize PastilleCouleurAgenda::sizeHint() const
{
    // Rounded up so that a fractional diameter is not cut: 22.5 gives a 23 px square.
    const int cote = int(std::ceil(m_taille));
    return {cote, cote};
}

void PastilleCouleurAgenda::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TripleCouleurs &t = couleurs(this).teinte(m_couleur);
    // The 2 px pen straddles the outline, so a 1 px inset keeps it inside: 24 gives a 22 px disc.
    const QRectF disque(1, 1, m_taille - 2, m_taille - 2);
    p.setPen(QPen(t.lisere, 2));
    p.setBrush(t.fond);
    p.drawEllipse(disque);
    if (m_texte.isEmpty())
        return;
    p.setFont(typographie::police(FamillePolice::inter, tailleTexte(), 700));
    p.setPen(t.texte);
    p.drawText(QRectF(0, 0, m_taille, m_taille), Qt::AlignCenter, m_texte);
}
