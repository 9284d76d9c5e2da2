/*
 * Paints a text centred in a rounded pill whose colours depend on one flag. The text is drawn
 * directly, with no child label to carry it, so the constructor also sets it as the accessible
 * name.
 */
#include "core/widgets/tendance.h"

#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"

#include <QPainter>

Tendance::Tendance(const QString &texte, bool positive, QWidget *parent)
    : QWidget(parent)
    , m_texte(texte)
    , m_positive(positive)
{
    accessibilite::annoncerCommeTexte(this);
    setObjectName(QStringLiteral("tendance"));
    setFont(typographie::police(StyleTexte::labelMedium, 12, 700));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(texte);
}

QSize Tendance::sizeHint() const
{
    // Leaves 8 px on each side: a text 40 px wide asks for 56.
    return QSize(fontMetrics().horizontalAdvance(m_texte) + 16, 22);
}

void Tendance::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // In a taller widget the pill stays centred: a height of 30 puts it 4 px down.
    const QRectF r(0, (height() - 22) / 2.0, width(), 22);
    p.setPen(Qt::NoPen);
    p.setBrush(m_positive ? k.saugeFond : k.erreurFond);
    p.drawRoundedRect(r, 11, 11);
    p.setPen(m_positive ? k.saugeTexte : k.erreurTexte);
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, m_texte);
}
