/*
 * Builds a clickable card for one campaign and the thin progress bar it may carry. The constructor
 * reads the campaign once and lays out its labels, so a campaign that changes needs a new card.
 * The painted card, the click area and the inner margins all rest on the same vertical margin,
 * through surface() and kMargeV.
 */
#include "features/campagnes/presentation/widgets/carte_campagne.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/widgets/pastille.h"
#include "features/campagnes/domain/textes_campagne.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Empty band above and below the card, inside the widget: it spaces the cards of a list and takes
// no click.
constexpr int kMargeV = 6;
} // namespace

BarreProgressionCampagne::BarreProgressionCampagne(double valeur, RoleCouleur couleur, QWidget *parent)
    : QWidget(parent)
    , m_valeur(valeur)
    , m_couleur(couleur)
{
    setObjectName(QStringLiteral("campagne_progression"));
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarreProgressionCampagne::paintEvent(QPaintEvent *)
{
    const CouleursBelvane &k = couleurs(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF piste(rect());
    p.setBrush(k.surfaceVariante);
    p.drawRoundedRect(piste, 3, 3);
    if (m_valeur > 0) {
        // The colour is a pointer to a member of the theme's palette, looked up at each paint, so
        // the bar follows the palette in use.
        p.setBrush(k.*m_couleur);
        // The filled part is never narrower than 6 pixels, twice the corner radius, so a small
        // share still shows as a round dot: on a 200-pixel track, 0.01 would give 2 and is drawn
        // as 6, while 0.5 gives 100. Zero or less leaves the bare track.
        p.drawRoundedRect(
            QRectF(piste.left(), piste.top(), std::max(6.0, piste.width() * m_valeur), piste.height()), 3, 3);
    }
}

CarteCampagne::CarteCampagne(const Campagne &c, std::function<void()> ouvrir, QWidget *parent)
    : BoutonDispose(parent)
{
    accessibilite::activerParClic(this);
    setObjectName(QStringLiteral("campagne_%1").arg(c.id));
    connect(this, &QAbstractButton::clicked, this, [ouvrir = std::move(ouvrir)] {
        if (ouvrir)
            ouvrir();
    });

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, kMargeV + 14, 16, kMargeV + 14);
    colonne->setSpacing(12);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(14);
    // The SMS glyph is for a campaign by SMS alone; one with e-mail, with or without SMS, gets the
    // general glyph.
    auto *badge = new IconeGlyphe(c.sms && !c.email ? glyphes::sms : glyphes::campagnes, 20,
        &CouleursBelvane::accentTexte, this);
    badge->setObjectName(QStringLiteral("campagne_badge"));
    badge->setFond(&CouleursBelvane::accentFond, 40);
    badge->setFixedSize(40, 40);
    // Like the other labels in the card, the badge lets the mouse through, so that a click on it
    // reaches the card.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(badge, 0, Qt::AlignVCenter);

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *nom = new Libelle(c.nom, StyleTexte::titleMedium, nullptr, this);
    nom->setObjectName(QStringLiteral("campagne_nom"));
    nom->setWordWrap(true);
    nom->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(nom);
    const QString detail
        = textes_campagne::canaux(c) + QStringLiteral(" · ") + textes_campagne::ligneEtat(c);
    auto *ligne = new Libelle(detail, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
    ligne->setObjectName(QStringLiteral("campagne_etat"));
    ligne->setWordWrap(true);
    ligne->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(ligne);
    rangee->addLayout(textes, 1);

    auto *pastille = new Pastille(c.statutLibelle, textes_campagne::ton(c.statut), 0, false, this);
    pastille->setObjectName(QStringLiteral("campagne_pastille"));
    pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(pastille, 0, Qt::AlignVCenter);
    colonne->addLayout(rangee);

    // No bar is created when progression() gives nothing, which differs from a progress of 0,
    // drawn as an empty track.
    if (const std::optional<double> part = textes_campagne::progression(c))
        colonne->addWidget(new BarreProgressionCampagne(*part,
            c.statut == StatutCampagne::terminee ? &CouleursBelvane::sauge : &CouleursBelvane::accent, this));

    setAccessibleName(c.nom);
    setAccessibleDescription(detail + QStringLiteral(", ") + c.statutLibelle);
}

QRectF CarteCampagne::surface() const
{
    // The half-pixel inset centres a 1-pixel outline on whole pixels. A widget of 300 by 100 gives
    // a card of 299 by 87, starting at (0.5, 6.5).
    return QRectF(rect()).adjusted(0.5, kMargeV + 0.5, -0.5, -kMargeV - 0.5);
}

bool CarteCampagne::hitButton(const QPoint &pos) const
{
    return surface().contains(pos);
}

void CarteCampagne::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    dessinerCarte(p, this, surface());
}
