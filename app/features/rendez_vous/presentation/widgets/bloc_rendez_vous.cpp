/*
 * Lays out and paints an appointment as a coloured block, either with two detailed lines or as a
 * compact run of time and first name. Peintre::peindre asks textes for the wording, passes it to
 * disposer, which decides how many lines fit and where their baselines lie, then draws the result.
 * Colours come from the caller, while fonts and their metrics are kept in the Peintre. A cancelled
 * appointment gets an outline and struck text instead of a fill.
 */
#include "features/rendez_vous/presentation/widgets/bloc_rendez_vous.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/typographie.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/clock/local_time.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace bloc_rendez_vous {

namespace {

constexpr double kRayon = 6;
constexpr double kBarre = 3;
constexpr double kMargeGauche = 6;
constexpr double kMargeDroite = 4;
constexpr double kMargeHaut = 3;
constexpr double kLigne = 16;
constexpr double kCoche = 11;
constexpr double kEcartCoche = 3;

// "HH:mm" is the compact run's first line when it breaks.
constexpr qsizetype kLongueurHeure = 5;

// The text starts with the five characters of "HH:mm" in both cases; lignes cuts at that length,
// so a season label, when there is one, must come after them.
QString heure(const RendezVous &r)
{
    const QString texte = toolkit::localTime(r.debut).toString(QStringLiteral("HH:mm"));
    const std::optional<QString> saison = saisonHeureRepetee(r.debut);
    return saison ? texte + QLatin1Char(' ') + *saison : texte;
}

} // namespace

Textes textes(const RendezVous &r, bool compact, bool modeStatut)
{
    Textes t;
    // In status mode the tick is left out, and disposer then gives its room to the first line.
    t.coche = r.statut == StatutRendezVous::effectue && !modeStatut;
    if (compact) {
        t.premiere = heure(r) + QLatin1Char(' ') + r.clientPrenom;
        return t;
    }
    t.premiere = heure(r) + QStringLiteral(" · ") + r.clientNomComplet();
    t.seconde = r.prestationNom;
    if (r.praticien)
        t.seconde += QStringLiteral(" · ") + r.praticien->prenom;
    return t;
}

// A compact text is split when it is too wide and there is room for two lines. "09:30 Anna"
// becomes "09:30" and "Anna", the space between them being skipped.
QStringList lignes(
    const Textes &t, bool compact, double largeur, bool deuxLignes, const QFontMetricsF &mesure)
{
    if (!compact)
        return {t.premiere, t.seconde};
    if (!deuxLignes || mesure.horizontalAdvance(t.premiere) <= largeur)
        return {t.premiere};
    return {t.premiere.left(kLongueurHeure), t.premiere.mid(kLongueurHeure + 1)};
}

QString infobulle(const RendezVous &r)
{
    QString texte = heure(r) + QStringLiteral(" · ") + r.clientNomComplet() + QStringLiteral(" · ")
        + r.prestationNom + QStringLiteral(" · ") + r.statutLibelle;
    if (r.statut == StatutRendezVous::reserve)
        texte += QStringLiteral("\nGlisser pour déplacer");
    return texte;
}

bool pointAEncaisser(const RendezVous &r)
{
    return !r.forfait && r.resteAPayer > 0 && r.statut != StatutRendezVous::annule
        && r.statut != StatutRendezVous::reserve;
}

// The metrics are built from the fonts, so police and gras must be declared before mesure and
// mesureGras in the class: members are initialised in declaration order.
Peintre::Peintre()
    : police(typographie::police(StyleTexte::labelSmall))
    , gras(typographie::police(StyleTexte::labelSmall, typographie::definition(StyleTexte::labelSmall).taille, 700))
    , mesure(police)
    , mesureGras(gras)
{ }

std::vector<LignePeinte> Peintre::disposer(const QRectF &zone, const Textes &t, bool compact) const
{
    // The margins bound the text alone; the fill and the edge bar use the whole zone.
    const double gauche = zone.left() + kMargeGauche;
    const double droite = zone.right() - kMargeDroite;
    const double debut = gauche + (t.coche ? kCoche + kEcartCoche : 0);
    // Lines are kLigne apart; the letters of one take less, centred in it, and may use that room
    // at the block's top and bottom edges.
    const double lettres
        = std::max(mesure.ascent() + mesure.descent(), mesureGras.ascent() + mesureGras.descent());
    // The spare room above and below the letters within a line. With letters of 14 it is 1, so a
    // block 30 high holds floor(32.01 / 16) = 2 lines, although two full lines would need 32.
    const double jeu = std::max(0.0, (kLigne - lettres) / 2);
    // A hundredth of a pixel of rounding in the block's height must not drop a line.
    const int tiennent = int(std::floor((zone.height() + 2 * jeu + 0.01) / kLigne));
    QStringList textes = lignes(t, compact, std::max(0.0, droite - debut), tiennent >= 2, mesure);
    // An empty second line would take part in the centring and push the first one up.
    if (textes.size() > 1 && textes.last().isEmpty())
        textes.removeLast();
    // A block too low for one line gives n = 0 and an empty result. Otherwise the top offset is
    // half the free height, held between -jeu and kMargeHaut: two lines in 30 px start at -1, in
    // 60 px at 3 rather than 14.
    const int n = std::min(int(textes.size()), tiennent);
    // The top margin, less in a block with no room for it (the lines then sit in its middle).
    const double haut = zone.top() + std::clamp((zone.height() - n * kLigne) / 2, -jeu, kMargeHaut);
    std::vector<LignePeinte> resultat;
    for (int i = 0; i < n; ++i) {
        const bool gras = i == 0 && !compact;
        const QFontMetricsF &m = gras ? mesureGras : mesure;
        // Only the first line makes way for the tick; the next one returns to the left margin.
        const double x = i == 0 ? debut : gauche;
        // Centres the letters in the line. With an ascent of 11 and a descent of 3 the baseline is
        // at 12, so they span 1 to 15 of the 16 px.
        const double base = haut + i * kLigne + (kLigne + m.ascent() - m.descent()) / 2;
        resultat.push_back({textes.at(i), gras, QPointF(x, base), std::max(0.0, droite - x)});
    }
    return resultat;
}

void Peintre::peindre(QPainter &p, const QRectF &zone, const RendezVous &r, const TripleCouleurs &c,
    const QColor &surface, const QColor &ambre, bool compact, bool modeStatut) const
{
    const bool annule = r.statut == StatutRendezVous::annule;
    QPainterPath forme;
    forme.addRoundedRect(zone, kRayon, kRayon);

    p.save();
    if (!annule) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.fond);
        p.drawPath(forme);
        // The edge follows the rounded corners: only it is clipped to the shape.
        p.save();
        p.setClipPath(forme, Qt::IntersectClip);
        p.fillRect(QRectF(zone.left(), zone.top(), kBarre, zone.height()), c.lisere);
        p.restore();
    }
    // Compact lines run to the block's edge, which cuts them.
    p.setClipRect(zone, Qt::IntersectClip);

    const Textes t = textes(r, compact, modeStatut);
    const std::vector<LignePeinte> lignes = disposer(zone, t, compact);
    if (t.coche && !lignes.empty()) {
        // Centred on the first line, as its text is.
        const LignePeinte &premiere = lignes.front();
        const QFontMetricsF &m = premiere.gras ? mesureGras : mesure;
        // Undoes the baseline formula of disposer to find the middle of the line: 12 - (11 - 3) /
        // 2 = 8, half of kLigne. Change the two together.
        const double milieu = premiere.origine.y() - (m.ascent() - m.descent()) / 2;
        icones::dessiner(p, QRectF(zone.left() + kMargeGauche, milieu - kCoche / 2, kCoche, kCoche), kCoche,
            glyphes::coche, c.texte);
    }
    p.setPen(c.texte);
    for (const LignePeinte &ligne : lignes) {
        const QFontMetricsF &m = ligne.gras ? mesureGras : mesure;
        p.setFont(ligne.gras ? gras : police);
        // Compact blocks are narrow: their lines are cut at the edge, without an ellipsis.
        const QString texte
            = compact ? ligne.texte : m.elidedText(ligne.texte, Qt::ElideRight, ligne.largeur);
        p.drawText(ligne.origine, texte);
        if (annule) {
            // Half the x-height above the baseline, through the middle of the small letters. The
            // stroke stops at the end of the text or, for a compact line that runs on, at the
            // zone's right edge, which lies 4 px beyond the line's width.
            const double y = ligne.origine.y() - m.xHeight() / 2;
            const double fin = ligne.origine.x() + m.horizontalAdvance(texte);
            p.drawLine(QPointF(ligne.origine.x(), y),
                QPointF(std::min(ligne.origine.x() + ligne.largeur + 4, fin), y));
        }
    }
    p.restore();

    // Drawn after the restore, free of the text's clip. The half-pixel inset keeps the 1 px pen
    // within the zone.
    if (annule) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.lisere, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(zone.adjusted(0.5, 0.5, -0.5, -0.5), kRayon, kRayon);
        p.restore();
    }
    // Painted last, so it stays visible over the text. The disc of radius 5 in the surface colour
    // leaves a 1 px ring around the amber one of radius 4, and sets it off from the block.
    if (pointAEncaisser(r)) {
        const QPointF centre(zone.right() - 8, zone.top() + 8);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(surface);
        p.drawEllipse(centre, 5, 5);
        p.setBrush(ambre);
        p.drawEllipse(centre, 4, 4);
        p.restore();
    }
}

} // namespace bloc_rendez_vous
