/*
 * Paints a button that looks like a line edit and shows the chosen service. setPrestation()
 * prepares the two texts and the accessible description, then requests a repaint; paintEvent()
 * draws the detail first because the name gets the width it leaves.
 */
#include "features/rendez_vous/presentation/widgets/champ_prestation.h"

#include "core/formatage.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "features/catalogue/domain/prestation.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

ChampPrestation::ChampPrestation()
{
    accessibilite::activerParClic(this);
    setObjectName(QStringLiteral("rdv_form_prestation"));
    setAccessibleName(QStringLiteral("Prestation"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Only the formatted texts are kept, not the pointer, so a later change to the service shows after
// another call. Null clears both texts and the description.
void ChampPrestation::setPrestation(const Prestation *prestation)
{
    m_nom = prestation ? prestation->nom : QString();
    m_detail = prestation
        ? formaterDuree(prestation->dureeMinutes) + QStringLiteral(" · ") + formaterPrix(prestation->prix)
        : QString();
    setAccessibleDescription(prestation ? m_nom + QStringLiteral(", ") + m_detail : QString());
    update();
}

void ChampPrestation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = 1;
    if (hasFocus())
        option.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    const CouleursBelvane &k = couleurs(this);
    const QRect zone = rect().adjusted(16, 0, -16, 0);
    int finNom = zone.right();
    if (!m_detail.isEmpty()) {
        const QFont f = typographie::police(StyleTexte::bodyMedium);
        p.setFont(f);
        p.setPen(k.texteDoux);
        const int l = QFontMetrics(f).horizontalAdvance(m_detail);
        p.drawText(zone, Qt::AlignRight | Qt::AlignVCenter, m_detail);
        // In a field 320 wide the zone runs from 16 to 303. A detail of 90 pixels and the gap of
        // 12 end the name at 201, leaving it 185 before it is elided.
        finNom = zone.right() - l - 12;
    }
    const QFont f = typographie::police(StyleTexte::bodyLarge);
    p.setFont(f);
    p.setPen(k.textePrincipal);
    const QRect zoneNom(zone.left(), zone.top(), finNom - zone.left(), zone.height());
    p.drawText(zoneNom, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f).elidedText(m_nom, Qt::ElideRight, zoneNom.width()));
}
