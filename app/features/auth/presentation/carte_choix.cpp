/*
 * Draws a large clickable card: an icon square, a title above a description, and a chevron. The
 * constructor lays out child widgets for these, while paintEvent draws only the background, border
 * and state veil beneath them. The card itself is the button, so its icon square and labels let
 * the mouse through to it.
 */
#include "features/auth/presentation/carte_choix.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr double kRayon = 20;

// The glyph on its 44 px rounded square.
class CarreIcone : public QWidget {
public:
    CarreIcone(char32_t glyphe, QWidget *parent)
        : QWidget(parent)
        , m_glyphe(glyphe)
    {
        setFixedSize(44, 44);
        // Presses and hovering on the square must reach the card, or this part of it would not
        // respond.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const CouleursBelvane &k = couleurs(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(k.accentFond);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        icones::dessiner(p, QRectF(rect()), 24, m_glyphe, k.accentTexte);
    }

private:
    char32_t m_glyphe;
};
} // namespace

CarteChoix::CarteChoix(
    const QString &cle, char32_t glyphe, const QString &titre, const QString &description, QWidget *parent)
    : BoutonDispose(parent)
{
    setObjectName(cle);
    // The visible texts are separate labels, so the button needs its name and description set for
    // screen readers.
    setAccessibleName(titre);
    setAccessibleDescription(description);
    setFocusPolicy(Qt::StrongFocus);

    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 16, 16, 16);
    ligne->setSpacing(16);
    ligne->addWidget(new CarreIcone(glyphe, this), 0, Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(4);
    auto *libelleTitre = new Libelle(titre, StyleTexte::titleMedium, nullptr, this);
    libelleTitre->setWordWrap(true);
    libelleTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(libelleTitre);
    auto *libelleDescription
        = new Libelle(description, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    libelleDescription->setWordWrap(true);
    libelleDescription->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(libelleDescription);
    // The texts take the width left over, which keeps the chevron against the right margin.
    ligne->addLayout(textes, 1);
    ligne->addWidget(
        new IconeGlyphe(glyphes::chevronDroit, 20, &CouleursBelvane::texteDoux, this), 0, Qt::AlignVCenter);
}

void CarteChoix::paintEvent(QPaintEvent *)
{
    const CouleursBelvane &k = couleurs(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels: in a 200 px card the outline
    // runs from 0.5 to 199.5, so the stroke stays sharp and inside.
    const QRectF zone = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? k.accent : k.bordure, hasFocus() ? 2 : 1));
    p.setBrush(k.surface);
    p.drawRoundedRect(zone, kRayon, kRayon);
    // The veil follows the pressed and hovered states. Children are painted after their parent, so
    // it tints the surface and never covers the texts.
    const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse(), false);
    if (voile.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(zone, kRayon, kRayon);
    }
}
