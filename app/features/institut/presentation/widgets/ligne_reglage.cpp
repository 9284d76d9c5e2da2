/*
 * Builds and paints a clickable settings row out of child widgets, and the thin line drawn between
 * rows. The constructor lays out the icon, the two texts, a hidden status pill and a caret;
 * setEtat later fills, shows or hides that pill. The children let mouse events through, so press
 * and hover belong to the row, whose paintEvent draws the state veil and the focus ring beneath
 * them.
 */
#include "features/institut/presentation/widgets/ligne_reglage.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/widgets/pastille.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

QWidget *rondIcone(char32_t glyphe, RoleCouleur fond, RoleCouleur trait, QWidget *parent)
{
    auto *icone = new IconeGlyphe(glyphe, 20, trait, parent);
    icone->setFond(fond, 40);
    icone->setFixedSize(40, 40);
    icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icone;
}

LigneReglage::LigneReglage(
    const QString &cle, char32_t glyphe, const QString &titre, const QString &detail, QWidget *parent)
    : BoutonDispose(parent)
    , m_detail(detail)
{
    setObjectName(cle);
    setText(titre);
    setAccessibleName(titre);
    setAccessibleDescription(detail);
    setFocusPolicy(Qt::StrongFocus);

    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 12, 16, 12);
    ligne->setSpacing(16);
    ligne->addWidget(
        rondIcone(glyphe, &CouleursBelvane::surfaceVariante, &CouleursBelvane::textePrincipal, this), 0,
        Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *libelleTitre = new Libelle(titre, StyleTexte::titleSmall, nullptr, this);
    libelleTitre->setWordWrap(true);
    libelleTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(libelleTitre);
    auto *libelleDetail = new Libelle(detail, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    libelleDetail->setWordWrap(true);
    libelleDetail->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(libelleDetail);
    // The stretch of 1 gives the texts the spare width, which keeps the pill and the caret at the
    // right edge.
    ligne->addLayout(textes, 1);

    m_pastille = new Pastille(QString(), TonPastille::neutre, 0, false, this);
    m_pastille->setObjectName(cle + QStringLiteral("_etat"));
    m_pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pastille->hide();
    ligne->addWidget(m_pastille, 0, Qt::AlignVCenter);
    // The row's spacing is 16, so this spacer is 8 - 16 = -8 wide and narrows the gap before the
    // caret to 8 px.
    ligne->addSpacing(8 - ligne->spacing());
    auto *caret = new IconeGlyphe(glyphes::chevronDroit, 20, &CouleursBelvane::texteDoux, this);
    caret->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->addWidget(caret, 0, Qt::AlignVCenter);
}

// Without a state the pill is only hidden and keeps its last text and tone. The accessible
// description is rebuilt from m_detail on each call, so successive states do not pile up in it.
void LigneReglage::setEtat(const std::optional<EtatEntree> &etat)
{
    if (etat) {
        m_pastille->setLibelle(etat->libelle);
        m_pastille->setTon(etat->ton);
    }
    m_pastille->setVisible(etat.has_value());
    // The pill is painted inside the row: its text follows the description, which stays.
    setAccessibleDescription(etat ? m_detail + QStringLiteral(" — ") + etat->libelle : m_detail);
}

// The base class is not asked to paint, so the button text set in the constructor is not drawn
// here; the title label shows it.
void LigneReglage::paintEvent(QPaintEvent *)
{
    const CouleursBelvane &k = couleurs(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse(), false);
    if (voile.alpha() > 0)
        p.fillRect(rect(), voile);
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        p.setPen(QPen(k.accent, 2));
        p.setBrush(Qt::NoBrush);
        // The 2 px pen is centred on its path, so an inset of 2 puts the ring between 1 and 3 px
        // from the edge, where the row does not clip it.
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 12, 12);
    }
}

SeparateurLignes::SeparateurLignes(int retrait, QWidget *parent)
    : QWidget(parent)
    , m_retrait(retrait)
{
    setFixedHeight(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SeparateurLignes::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The default inset of 72 is the row's 16 margin + 40 circle + 16 spacing, so the line starts
    // level with the texts.
    p.fillRect(QRect(m_retrait, 0, width() - m_retrait, 1), couleurs(this).bordure);
}
