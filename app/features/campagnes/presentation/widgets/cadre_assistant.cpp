/*
 * Draws the frame of a step-by-step wizard: a header of numbered step buttons joined by lines, and
 * a scrolling page that can hold a preview beside its content. The header keeps the current index
 * and pushes it to its buttons through setEtat(), with how much label each may show for the
 * window's width. A tap only calls the callback given; the header itself moves when setCourante()
 * is called. The page chooses its layout again on each resize, from its own width rather than the
 * window's.
 */
#include "features/campagnes/presentation/widgets/cadre_assistant.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/polices.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/centrage.h"
#include "core/ui/largeur_fenetre.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kCercle = 28;
constexpr int kEcart = 8;
constexpr int kLargeurEnTete = 720;
constexpr int kLargeurPage = 720;
constexpr int kLargeurPageApercu = 1080;
constexpr int kLargeurApercuAssistant = 340;

QFont policeGlyphe(int taille)
{
    return typographie::police(FamillePolice::phosphorRegular, taille, 400);
}

QScrollArea *zone(QWidget *contenu, const QString &nom, QWidget *parent)
{
    auto *defilement = new QScrollArea(parent);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->viewport()->setAutoFillBackground(false);
    defilement->setAccessibleName(nom);
    defilement->setWidget(contenu);
    // setWidget() turns the content's background fill on, so this has to come after it; set
    // earlier, it would be undone and the content would cover what lies behind.
    contenu->setAutoFillBackground(false);
    return defilement;
}

} // namespace

BoutonEtape::BoutonEtape(int index, const QString &libelle, QWidget *parent)
    : QAbstractButton(parent)
    , m_index(index)
    , m_libelle(libelle)
{
    accessibilite::activerParClic(this);
    setObjectName(QStringLiteral("campagne_etape_%1").arg(index + 1));
    setAccessibleName(QStringLiteral("Étape %1 : %2").arg(index + 1).arg(libelle));
    setText(libelle);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void BoutonEtape::setEtat(int courante, bool libelleVisible, int largeurLibelle)
{
    m_courante = courante;
    m_libelleVisible = libelleVisible;
    m_largeurLibelle = largeurLibelle;
    // sizeHint() depends on whether the label shows and on its cap, so the layout has to be told;
    // update() alone would repaint at the old width.
    updateGeometry();
    update();
}

// The width is 36 for the circle and its 4-pixel margins, plus the label when it shows: a label of
// 100 pixels, under the cap, gives 36 + 8 + 100 + 12 = 156. The label is measured in DemiBold even
// when the step is not current, so the button keeps its width when it becomes current.
QSize BoutonEtape::sizeHint() const
{
    int largeur = kCercle + 8;
    if (m_libelleVisible) {
        QFont police = typographie::police(StyleTexte::labelLarge);
        police.setWeight(QFont::DemiBold);
        largeur += kEcart + std::min(m_largeurLibelle, QFontMetrics(police).horizontalAdvance(m_libelle)) + 12;
    }
    return {largeur, kCercle + 8};
}

void BoutonEtape::paintEvent(QPaintEvent *)
{
    const CouleursBelvane &c = couleurs(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor voile = voileEtat(c.textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
    if (voile.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    const QRectF cercle(4, (height() - kCercle) / 2.0, kCercle, kCercle);
    const bool passee = m_index < m_courante;
    const bool courante = m_index == m_courante;
    QColor fond = courante ? c.accent : passee ? c.accentFond : c.surfaceVariante;
    QColor texte = courante ? c.surAccent : passee ? c.accentTexte : c.texteDoux;
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawEllipse(cercle);
    p.setPen(texte);
    if (passee) {
        p.setFont(policeGlyphe(14));
        p.drawText(cercle, Qt::AlignCenter, QString::fromUcs4(&glyphes::coche, 1));
    } else {
        QFont police = typographie::police(StyleTexte::labelLarge);
        police.setWeight(QFont::DemiBold);
        p.setFont(police);
        p.drawText(cercle, Qt::AlignCenter, QString::number(m_index + 1));
    }
    if (!m_libelleVisible)
        return;
    QFont police = typographie::police(StyleTexte::labelLarge);
    if (courante)
        police.setWeight(QFont::DemiBold);
    p.setFont(police);
    p.setPen(courante ? c.textePrincipal : c.texteDoux);
    // The label starts at x = 40, after the circle's right edge at 32, and leaves 8 pixels free at
    // the end: a button of 156 gives it 108. The size policy lets the layout squeeze the button
    // under its hint, and the text is then elided to the space left.
    const QRectF zoneTexte(cercle.right() + kEcart, 0, std::min<qreal>(m_largeurLibelle, width() - cercle.right() - kEcart - 8), height());
    p.drawText(zoneTexte, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(police).elidedText(m_libelle, Qt::ElideRight, int(zoneTexte.width())));
}

EnTeteEtapes::EnTeteEtapes(const QStringList &libelles, std::function<void(int)> allerA, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("campagne_etapes"));
    setMaximumWidth(kLargeurEnTete);
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(16, 8, 16, 0);
    rangee->setSpacing(8);
    for (int i = 0; i < libelles.size(); ++i) {
        if (i > 0)
            rangee->addStretch(1);
        auto *bouton = new BoutonEtape(i, libelles.at(i), this);
        // allerA is copied into each connection and called without a check, so it must hold a
        // function.
        connect(bouton, &QAbstractButton::clicked, this, [allerA, i] { allerA(i); });
        rangee->addWidget(bouton);
        m_boutons.append(bouton);
    }
    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, &EnTeteEtapes::actualiser);
    actualiser();
}

void EnTeteEtapes::setCourante(int courante)
{
    m_courante = courante;
    actualiser();
}

void EnTeteEtapes::actualiser()
{
    // The breakpoint is on the window's width, not the header's own. Below 560 the current step
    // alone keeps its label, capped at 150, and the others shrink to their circle.
    const bool etroite = LargeurFenetre::de(this) < 560;
    for (BoutonEtape *bouton : std::as_const(m_boutons)) {
        const bool courante = m_boutons.indexOf(bouton) == m_courante;
        bouton->setEtat(m_courante, !etroite || courante, etroite ? 150 : 220);
    }
    update();
}

void EnTeteEtapes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The lines are painted from the buttons' positions, which the layout moves on a resize, so
    // the whole header is repainted.
    update();
}

void EnTeteEtapes::paintEvent(QPaintEvent *)
{
    // The lines between the steps: the accent up to the current one, the border after it.
    const CouleursBelvane &c = couleurs(this);
    QPainter p(this);
    p.setPen(Qt::NoPen);
    for (int i = 1; i < m_boutons.size(); ++i) {
        const QRect avant = m_boutons.at(i - 1)->geometry();
        const QRect apres = m_boutons.at(i)->geometry();
        const int debut = avant.right() + 4;
        const int fin = apres.left() - 4;
        if (fin <= debut)
            continue;
        p.setBrush(i <= m_courante ? c.accent : c.bordure);
        p.drawRect(QRect(debut, avant.center().y(), fin - debut, 2));
    }
}

PageEtape::PageEtape(QWidget *contenu, QWidget *apercu, const QString &nom, QWidget *parent)
    : QWidget(parent)
    , m_apercu(apercu)
{
    auto *exterieur = new QVBoxLayout(this);
    exterieur->setContentsMargins(0, 0, 0, 0);
    exterieur->setSpacing(0);
    m_cadre = new QWidget(this);
    auto *rangee = new QHBoxLayout(m_cadre);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    auto *porteur = new QWidget;
    auto *marges = new QVBoxLayout(porteur);
    marges->setContentsMargins(16, 16, 16, 16);
    marges->addWidget(contenu);
    rangee->addWidget(zone(porteur, nom, m_cadre), 1);
    if (apercu) {
        auto *porteurApercu = new QWidget;
        auto *margesApercu = new QVBoxLayout(porteurApercu);
        // No left margin here: the content's right margin of 16 already makes the gap between the
        // two columns.
        margesApercu->setContentsMargins(0, 16, 16, 16);
        margesApercu->addWidget(apercu);
        m_zoneApercu = zone(porteurApercu, QStringLiteral("Aperçu"), m_cadre);
        m_zoneApercu->setFixedWidth(kLargeurApercuAssistant);
        rangee->addWidget(m_zoneApercu);
    }
    exterieur->addLayout(centrer(m_cadre, kLargeurPage), 1);
    disposer();
}

void PageEtape::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    disposer();
}

// Runs at construction and on each resize. With the preview the frame may grow to 1080, which
// leaves the content 1080 - 340 = 740 pixels, margins included; without it the limit goes back to
// 720. m_zoneApercu stays null on a page made without a preview, which then keeps its single
// column at every width.
void PageEtape::disposer()
{
    const bool avecApercu = m_zoneApercu && width() >= points_rupture::etendu;
    m_avecApercu = avecApercu;
    if (m_zoneApercu)
        m_zoneApercu->setVisible(avecApercu);
    m_cadre->setMaximumWidth(avecApercu ? kLargeurPageApercu : kLargeurPage);
}
