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

QStringList lignes(const Textes &t, bool compact, double largeur, double hauteur, const QFontMetricsF &mesure)
{
    if (!compact)
        return {t.premiere, t.seconde};
    if (hauteur < 2 * kLigne || mesure.horizontalAdvance(t.premiere) <= largeur)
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

Peintre::Peintre()
    : police(typographie::police(StyleTexte::labelSmall))
    , gras(typographie::police(StyleTexte::labelSmall, typographie::definition(StyleTexte::labelSmall).taille, 700))
    , mesure(police)
    , mesureGras(gras)
{ }

QStringList Peintre::lignes(const QRectF &zone, const Textes &t, bool compact) const
{
    const double largeur = zone.width() - kMargeGauche - kMargeDroite - (t.coche ? kCoche + kEcartCoche : 0);
    return bloc_rendez_vous::lignes(t, compact, std::max(0.0, largeur), zone.height() - kMargeHaut, mesure);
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
    // The content may be taller than the block: the block's edge cuts it.
    p.setClipRect(zone, Qt::IntersectClip);

    const Textes t = textes(r, compact, modeStatut);
    const double gauche = zone.left() + kMargeGauche;
    const double droite = zone.right() - kMargeDroite;
    double x = gauche;
    // A block shorter than its margin and a line centres its one line.
    const double haut = zone.top() + std::clamp((zone.height() - kLigne) / 2, 0.0, kMargeHaut);
    if (t.coche) {
        icones::dessiner(p, QRectF(x, haut + (kLigne - kCoche) / 2, kCoche, kCoche), kCoche, glyphes::coche, c.texte);
        x += kCoche + kEcartCoche;
    }
    p.setPen(c.texte);
    const QFontMetricsF &m1 = compact ? mesure : mesureGras;
    p.setFont(compact ? police : gras);
    const QStringList l = lignes(zone, t, compact);
    // Compact blocks are narrow: their lines are cut at the edge, without an ellipsis.
    const QString premiere
        = compact ? l.at(0) : m1.elidedText(l.at(0), Qt::ElideRight, std::max(0.0, droite - x));
    const double base1 = haut + (kLigne + m1.ascent() - m1.descent()) / 2;
    p.drawText(QPointF(x, base1), premiere);
    const double finTexte = x + m1.horizontalAdvance(premiere);
    if (l.size() > 1) {
        p.setFont(police);
        const QString seconde
            = compact ? l.at(1) : mesure.elidedText(l.at(1), Qt::ElideRight, std::max(0.0, droite - gauche));
        const double base2 = base1 + kLigne;
        p.drawText(QPointF(gauche, base2), seconde);
        if (annule) {
            const double y2 = base2 - mesure.xHeight() / 2;
            p.drawLine(QPointF(gauche, y2), QPointF(std::min(droite, gauche + mesure.horizontalAdvance(seconde)), y2));
        }
    }
    if (annule) {
        const double y1 = base1 - m1.xHeight() / 2;
        p.drawLine(QPointF(x, y1), QPointF(std::min(droite + 4, finTexte), y1));
    }
    p.restore();

    if (annule) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.lisere, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(zone.adjusted(0.5, 0.5, -0.5, -0.5), kRayon, kRayon);
        p.restore();
    }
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
