#include "features/rendez_vous/presentation/widgets/element_grille_accessible.h"

#include "core/theme.h"
#include "core/ui/accessibilite.h"

#include <QPainter>

namespace {

// How far the ring stands out of the element.
constexpr int kAnneau = 3;

} // namespace

ElementGrilleAccessible::ElementGrilleAccessible(const QString &cle, QWidget *parent)
    : QAbstractButton(parent)
{
    accessibilite::activerParClic(this);
    setObjectName(cle);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ElementGrilleAccessible::placer(
    const QString &nom, const QString &description, const QRectF &zone, double rayon)
{
    if (nom != accessibleName())
        setAccessibleName(nom);
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    m_rayon = rayon;
    // The ring goes around the element, in the accent whatever the element's colours, and stays
    // inside the body where the element meets its edge (a band over the whole day).
    QRect anneau = zone.toAlignedRect().adjusted(-kAnneau, -kAnneau, kAnneau, kAnneau);
    if (parentWidget())
        anneau = anneau.intersected(parentWidget()->rect());
    setGeometry(anneau);
}

void ElementGrilleAccessible::paintEvent(QPaintEvent *)
{
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(couleurs(this).accent, 2));
    p.setBrush(Qt::NoBrush);
    const double rayon = m_rayon + kAnneau - 1;
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), rayon, rayon);
}
