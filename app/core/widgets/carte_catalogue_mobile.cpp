#include "core/widgets/carte_catalogue_mobile.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/widgets/pastille.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargeH = 16;
constexpr int kMargeV = 4;
constexpr double kRayon = 20;
} // namespace

CarteCatalogueMobile::CarteCatalogueMobile(ChampsCarteCatalogue champs, QWidget *parent)
    : QAbstractButton(parent)
    , m_onTap(std::move(champs.onTap))
    , m_onSupprimer(std::move(champs.onSupprimer))
{
    accessibilite::activerParClic(this);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(champs.titre);
    // As tall as its wrapped texts need at the width it is given.
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Minimum);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });

    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(kMargeH + 12, kMargeV + 12, kMargeH + 8, kMargeV + 8);
    ligne->setSpacing(0);
    if (champs.poignee)
        ligne->addWidget(champs.poignee, 0, Qt::AlignTop);
    if (champs.vignette)
        ligne->addWidget(champs.vignette, 0, Qt::AlignTop);
    ligne->addSpacing(12);

    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(0);
    const DefinitionTexte &titre = typographie::definition(StyleTexte::titleMedium);
    auto *libelleTitre = new Libelle(
        champs.titre, StyleTexte::titleMedium, champs.actif ? nullptr : &CouleursBelvane::texteDoux, this);
    libelleTitre->setStyleTexte(StyleTexte::titleMedium, titre.taille, 600);
    libelleTitre->setObjectName(QStringLiteral("carte_catalogue_titre"));
    libelleTitre->setWordWrap(true);
    libelleTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
    colonne->addWidget(libelleTitre);
    for (const QString &texte : std::as_const(champs.lignes)) {
        colonne->addSpacing(2);
        auto *l = new Libelle(texte, StyleTexte::bodyMedium, nullptr, this);
        l->setObjectName(QStringLiteral("carte_catalogue_ligne"));
        l->setWordWrap(true);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        colonne->addWidget(l);
    }
    colonne->addSpacing(4);
    auto *bas = new QHBoxLayout;
    bas->setSpacing(0);
    if (champs.pastille)
        bas->addWidget(champs.pastille, 0, Qt::AlignVCenter);
    bas->addStretch(1);
    QToolButton *supprimer = boutons::icone(glyphes::corbeille, QStringLiteral("Supprimer"), this);
    supprimer->setObjectName(champs.cleSupprimer);
    supprimer->setIconSize(QSize(20, 20));
    supprimer->setFixedSize(32, 32);
    connect(supprimer, &QToolButton::clicked, this, [this] {
        if (m_onSupprimer)
            m_onSupprimer();
    });
    bas->addWidget(supprimer, 0, Qt::AlignVCenter);
    colonne->addLayout(bas);
    ligne->addLayout(colonne, 1);
}

QSize CarteCatalogueMobile::sizeHint() const
{
    return layout()->sizeHint();
}

QSize CarteCatalogueMobile::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool CarteCatalogueMobile::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

int CarteCatalogueMobile::heightForWidth(int largeur) const
{
    return layout()->totalHeightForWidth(largeur);
}

QRectF CarteCatalogueMobile::surface() const
{
    return QRectF(rect()).adjusted(kMargeH + 0.5, kMargeV + 0.5, -kMargeH - 0.5, -kMargeV - 0.5);
}

bool CarteCatalogueMobile::hitButton(const QPoint &pos) const
{
    return surface().contains(pos);
}

void CarteCatalogueMobile::paintEvent(QPaintEvent *)
{
    const CouleursBelvane &k = couleurs(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF zone = surface();
    p.setPen(QPen(k.bordure, 1));
    p.setBrush(k.surface);
    p.drawRoundedRect(zone, kRayon, kRayon);
    const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
    if (voile.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(zone, kRayon, kRayon);
    }
}
