/*
 * Builds and paints the card that shows a form's client. The constructor lays out the icon, the
 * name label and either a chevron or the line saying the client is fixed, then hands the empty
 * label back through `titre` for the form to fill. The flag kept in `m_modifiable` decides later
 * whether paintEvent adds the hover, press and focus veil.
 */
#include "features/rendez_vous/presentation/widgets/tuile_client.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

TuileClient::TuileClient(bool modifiable, Libelle *&titre)
    : m_modifiable(modifiable)
{
    accessibilite::activerParClic(this);
    setObjectName(QStringLiteral("rdv_form_client"));
    setFocusPolicy(modifiable ? Qt::StrongFocus : Qt::NoFocus);
    if (modifiable)
        setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, so the veil that paintEvent derives from
    // underMouse() follows it.
    setAttribute(Qt::WA_Hover);
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(16, 14, 16, 14);
    rangee->setSpacing(14);
    auto *icone = new IconeGlyphe(glyphes::utilisateur, 20, &CouleursBelvane::accentTexte);
    icone->setFond(&CouleursBelvane::accentFond, 40);
    icone->setFixedSize(40, 40);
    rangee->addWidget(icone);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    titre = new Libelle({}, StyleTexte::titleMedium);
    titre->setObjectName(QStringLiteral("rdv_form_client_nom"));
    textes->addWidget(titre);
    if (!modifiable) {
        auto *sous = new Libelle(QStringLiteral("Le client ne peut pas être changé."), StyleTexte::bodyMedium,
            &CouleursBelvane::texteDoux);
        sous->setObjectName(QStringLiteral("rdv_form_client_fixe"));
        textes->addWidget(sous);
    }
    // The stretch gives the texts all the spare width, which pushes the chevron to the right edge.
    rangee->addLayout(textes, 1);
    if (modifiable)
        rangee->addWidget(new IconeGlyphe(glyphes::chevronDroit, 18, &CouleursBelvane::texteDoux));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TuileClient::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // The 1 px pen is centred on the path: half a pixel inwards, the whole stroke stays inside the
    // widget.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(k.bordure, 1));
    p.setBrush(k.surface);
    p.drawRoundedRect(cadre, 20, 20);
    if (!m_modifiable)
        return;
    // A fully transparent veil means no state to show, so the second fill is skipped.
    if (const QColor v = voileEtat(k.textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
        v.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(v);
        p.drawRoundedRect(cadre, 20, 20);
    }
}
