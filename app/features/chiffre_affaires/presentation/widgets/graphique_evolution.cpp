/*
 * Draws a period's revenue as a bar chart whose bars are both painted shapes and buttons. The
 * constructor derives the maximum and the average once from the points and makes one child button
 * per point; the child holds its fraction and hover state and takes the input. All the painting
 * happens in the chart's paintEvent, which reads that state back, so a change of hover or focus
 * only asks the parent for a repaint. resizeEvent and paintEvent both rely on slot(), which keeps
 * the clickable columns under the drawn ones.
 */
#include "features/chiffre_affaires/presentation/widgets/graphique_evolution.h"

#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/texte_brut.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Share of the slot's width: a 20 px slot gets a 14 px bar with 3 px free on both sides.
constexpr double kLargeurBarre = 0.7;
constexpr double kRayonBarre = 6;
constexpr int kEcartDiviseur = 4;
constexpr int kEcartMoyenne = 6;
constexpr int kMargeMoyenne = 4;

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with an opacite
// of 0.6 ends at 0.3.
QColor avecOpacite(QColor c, double opacite)
{
    c.setAlphaF(float(c.alphaF() * opacite));
    return c;
}

// A bar standing on `bas`, its top corners rounded.
QPainterPath formeBarre(const QRectF &r)
{
    // The radius is capped so that the corners fit the bar: one only 3.2 px high gets a radius of
    // 3.2, where 6 would carry the arcs below its base.
    const double rayon = std::min({kRayonBarre, r.width() / 2, r.height()});
    QPainterPath chemin;
    chemin.moveTo(r.left(), r.bottom());
    chemin.lineTo(r.left(), r.top() + rayon);
    // Qt counts these angles counter-clockwise from three o'clock, so 180 with a sweep of -90 goes
    // from the left edge up to the top.
    chemin.arcTo(QRectF(r.left(), r.top(), 2 * rayon, 2 * rayon), 180, -90);
    chemin.lineTo(r.right() - rayon, r.top());
    chemin.arcTo(QRectF(r.right() - 2 * rayon, r.top(), 2 * rayon, 2 * rayon), 90, -90);
    chemin.lineTo(r.right(), r.bottom());
    chemin.closeSubpath();
    return chemin;
}

} // namespace

BarreGraphique::BarreGraphique(const BilanChiffreAffaires::Point &point, double fraction,
    const QString &infobulle, bool actuelle, QWidget *parent)
    : QAbstractButton(parent)
    , m_date(point.date)
    , m_fraction(fraction)
    , m_actuelle(actuelle)
{
    setObjectName(QStringLiteral("ca_barre_") + point.date.toString(Qt::ISODate));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    texte_brut::setInfobulle(this, infobulle);
    setAccessibleName(infobulle);
}

// The chart paints every slot in one pass, in its own order (grid, bars, average line).
void BarreGraphique::paintEvent(QPaintEvent *)
{ }

void BarreGraphique::repeindre()
{
    // geometry() is in the parent's coordinates, as update() needs. The 2 px margin covers slot
    // edges that are fractional when painted but rounded in the button's geometry.
    if (parentWidget())
        parentWidget()->update(geometry().adjusted(-2, -2, 2, 2));
}

void BarreGraphique::enterEvent(QEnterEvent *event)
{
    m_survolee = true;
    repeindre();
    QAbstractButton::enterEvent(event);
}

void BarreGraphique::leaveEvent(QEvent *event)
{
    m_survolee = false;
    repeindre();
    QAbstractButton::leaveEvent(event);
}

void BarreGraphique::focusInEvent(QFocusEvent *event)
{
    // Unlike hover, focus has no flag here: the chart asks for it while painting, so a repaint is
    // enough.
    QAbstractButton::focusInEvent(event);
    repeindre();
}

void BarreGraphique::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    repeindre();
}

// The figures are computed from m_points, since the parameter has been moved from by then. This
// depends on the header declaring m_points before them, and m_moyenne before m_texteMoyenne,
// because members are initialised in declaration order.
GraphiqueEvolution::GraphiqueEvolution(std::vector<Point> points, bool mensuel, QDate aujourdhui,
    std::function<void(QDate)> onPoint, QWidget *parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_mensuel(mensuel)
    , m_maximum(maximum(m_points))
    , m_moyenne(moyenne(m_points))
    , m_avecMoyenne(avecMoyenne(m_points))
    , m_texteMoyenne(QStringLiteral("moyenne ") + formaterPrix(m_moyenne))
    , m_police(typographie::police(StyleTexte::labelSmall))
{
    setObjectName(QStringLiteral("ca_graphique"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(m_police);
    const QString motif = mensuel ? QStringLiteral("MMMM yyyy") : QStringLiteral("ddd d MMM");
    m_barres.reserve(m_points.size());
    for (const Point &point : m_points) {
        // With no amount above 0 the maximum is 0, and the test avoids a division by zero. An
        // amount of 5000 against a maximum of 20000 gives 0.25, a bar of 40 px.
        const double fraction = m_maximum > 0 ? double(point.montant) / double(m_maximum) : 0.0;
        // By month the day is ignored, so a point dated the 1st still matches an aujourdhui on the
        // 17th.
        const bool actuelle = point.date.year() == aujourdhui.year()
            && point.date.month() == aujourdhui.month() && (mensuel || point.date.day() == aujourdhui.day());
        auto *barre = new BarreGraphique(point, fraction,
            localeFrancaise().toString(point.date, motif) + QStringLiteral(" : ")
                + formaterPrix(point.montant),
            actuelle, this);
        connect(barre, &QAbstractButton::clicked, this, [onPoint, date = point.date] {
            if (onPoint)
                onPoint(date);
        });
        m_barres.push_back(barre);
    }
    // Must add up to what paintEvent draws from top to bottom: the spare row, the area, the 1 px
    // base line, the gap and the labels. With rows of 16 px that is 16 + 160 + 1 + 4 + 16 = 197.
    setFixedHeight(haut() + hauteurZone + 1 + kEcartDiviseur + hauteurEtiquettes());
}

qint64 GraphiqueEvolution::maximum(const std::vector<Point> &points)
{
    qint64 m = 0;
    for (const Point &p : points)
        m = std::max(m, p.montant);
    return m;
}

qint64 GraphiqueEvolution::moyenne(const std::vector<Point> &points)
{
    // Points without revenue do not pull the average down: 0, 100 and 201 give 301 / 2 = 150,
    // truncated. somme stays at 0 or more, so the subtraction in the overflow test cannot itself
    // overflow.
    qint64 somme = 0;
    qint64 nombre = 0;
    for (const Point &p : points)
        if (p.montant > 0) {
            // Saturates rather than wrap: a year of large totals stays a sensible average.
            somme = p.montant > std::numeric_limits<qint64>::max() - somme
                ? std::numeric_limits<qint64>::max()
                : somme + p.montant;
            ++nombre;
        }
    return nombre > 0 ? somme / nombre : 0;
}

bool GraphiqueEvolution::avecMoyenne(const std::vector<Point> &points)
{
    return std::count_if(points.begin(), points.end(), [](const Point &p) { return p.montant > 0; }) > 1
        && moyenne(points) > 0;
}

double GraphiqueEvolution::hauteurBarre(double fraction, double hauteur)
{
    if (fraction <= 0)
        return 0;
    // In the 160 px area a fraction of 0.001 is drawn 3.2 px high rather than 0.16, so a tiny
    // amount remains visible.
    return std::clamp(fraction, 0.02, 1.0) * hauteur;
}

QString GraphiqueEvolution::etiquette(const Point &point, bool mensuel, int nombre, double largeurSlot)
{
    // Twelve months across 360 px have slots of 30 px and get initials; across 480 px they have 40
    // px and get abbreviations.
    if (mensuel)
        return largeurSlot >= 36 ? localeFrancaise().toString(point.date, QStringLiteral("MMM"))
                                 : localeFrancaise().monthName(point.date.month(), QLocale::NarrowFormat);
    const int jour = point.date.day();
    // A month of 31 points is labelled 1, 5, 10, 15, 20, 25 and 30. The empty text tells
    // paintEvent to skip the point.
    if (nombre > 16 && jour != 1 && jour % 5 != 0)
        return {};
    return QString::number(jour);
}

int GraphiqueEvolution::hauteurEtiquettes() const
{
    return typographie::hauteurLigne(StyleTexte::labelSmall);
}

int GraphiqueEvolution::haut() const
{
    // One row is just enough: when the average equals the maximum, its row ends at haut() + 1 and
    // so starts 1 px below the widget's top.
    return hauteurEtiquettes();
}

double GraphiqueEvolution::largeurSlot() const
{
    // Counting at least one point avoids a division by zero on an empty chart.
    return double(width()) / double(std::max<size_t>(1, m_points.size()));
}

QRectF GraphiqueEvolution::slot(int i) const
{
    const double l = largeurSlot();
    return QRectF(i * l, haut(), l, hauteurZone);
}

std::optional<double> GraphiqueEvolution::basLigneMoyenne() const
{
    if (!m_avecMoyenne || m_maximum <= 0)
        return std::nullopt;
    // The conversion to double comes before the product, so a large average cannot overflow. An
    // average of 5000 against a maximum of 20000 gives 40 - 1 = 39.
    return double(m_moyenne) * hauteurZone / double(m_maximum) - 1;
}

QStringList GraphiqueEvolution::etiquettes() const
{
    QStringList textes;
    for (const Point &p : m_points)
        textes.append(etiquette(p, m_mensuel, int(m_points.size()), largeurSlot()));
    return textes;
}

QSize GraphiqueEvolution::sizeHint() const
{
    // 31 points ask for 744 px; 7 would ask for 168 and are raised to 240. The height is the one
    // fixed by the constructor.
    return QSize(std::max<int>(240, int(m_points.size()) * 24), height());
}

QSize GraphiqueEvolution::minimumSizeHint() const
{
    return QSize(0, height());
}

void GraphiqueEvolution::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (size_t i = 0; i < m_barres.size(); ++i) {
        const QRectF s = slot(int(i));
        // Both edges are rounded, not the width, so neighbours share an edge without gap or
        // overlap: three slots in 100 px get widths of 33, 34 and 33.
        const int gauche = int(std::lround(s.left()));
        m_barres[i]->setGeometry(gauche, haut(), int(std::lround(s.right())) - gauche, hauteurZone);
    }
}

void GraphiqueEvolution::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const double largeur = width();
    const double bas = haut() + hauteurZone;

    const QColor grille = avecOpacite(k.bordure, 0.6);
    // The lines stand 40, 80 and 120 px above the base, and are drawn first so that the bars cover
    // them.
    for (const double part : {0.25, 0.5, 0.75})
        p.fillRect(QRectF(0, bas - part * hauteurZone - 1, largeur, 1), grille);

    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < m_barres.size(); ++i) {
        const BarreGraphique *barre = m_barres[i];
        const QRectF s = slot(int(i));
        if (barre->survolee()) {
            p.setBrush(avecOpacite(k.accent, 0.08));
            p.drawRoundedRect(s, 4, 4);
        }
        const double h = hauteurBarre(barre->fraction(), hauteurZone);
        if (h > 0) {
            const double l = s.width() * kLargeurBarre;
            const QRectF r(s.center().x() - l / 2, bas - h, l, h);
            // The gradient spans the bar's own height, not the area's, so a short bar also runs
            // through both colours.
            QLinearGradient degrade(r.topLeft(), r.bottomLeft());
            if (barre->actuelle() || barre->survolee()) {
                degrade.setColorAt(0, k.aubeFin);
                degrade.setColorAt(1, k.aubeDebut);
            } else {
                degrade.setColorAt(0, avecOpacite(k.accent, 0.55));
                degrade.setColorAt(1, avecOpacite(k.accent, 0.35));
            }
            p.setBrush(degrade);
            p.drawPath(formeBarre(r));
        }
        // The outline is inset by 1 px to keep its 2 px pen inside the slot. The pen is then
        // cleared, or the following bars would be outlined too.
        if (focusClavierVisible(barre)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(k.accent, 2));
            p.drawRoundedRect(s.adjusted(1, 1, -1, -1), 4, 4);
            p.setPen(Qt::NoPen);
        }
    }

    p.setFont(m_police);
    const QFontMetricsF fm(m_police);
    if (const std::optional<double> ligne = basLigneMoyenne()) {
        const double hauteurRangee = hauteurEtiquettes();
        const double basRangee = bas - *ligne;
        const double largeurTexte = fm.horizontalAdvance(m_texteMoyenne) + 2 * kMargeMoyenne;
        const QRectF etiquette(
            largeur - largeurTexte, basRangee - hauteurRangee, largeurTexte, hauteurRangee);
        // On a chart narrower than the text this falls to 0 and no dash is drawn.
        const double finTirets = std::max(0.0, etiquette.left() - kEcartMoyenne);
        const double y = basRangee - hauteurRangee / 2;
        p.setPen(QPen(k.texteDoux, 1.2, Qt::SolidLine, Qt::FlatCap));
        // Dashes of 4 px every 7 px, the last one cut at the end: with finTirets at 9 they cover 0
        // to 4 and 7 to 9.
        for (double x = 0; x < finTirets; x += 7)
            p.drawLine(QPointF(x, y), QPointF(std::min(x + 4, finTirets), y));
        p.setPen(Qt::NoPen);
        // The filled background hides the bars behind the text, which is why this comes after
        // them.
        p.setBrush(k.surface);
        p.drawRoundedRect(etiquette, 4, 4);
        p.setPen(k.texteDoux);
        p.drawText(etiquette, Qt::AlignCenter, m_texteMoyenne);
    }

    p.fillRect(QRectF(0, bas, largeur, 1), k.bordureForte);

    p.setPen(k.texteDoux);
    const double hautEtiquettes = bas + 1 + kEcartDiviseur;
    const double l = largeurSlot();
    const int nombre = int(m_points.size());
    for (int i = 0; i < nombre; ++i) {
        const QString texte = etiquette(m_points[size_t(i)], m_mensuel, nombre, l);
        if (texte.isEmpty())
            continue;
        // Centred on its slot, free to run over its neighbours.
        const double centre = (i + 0.5) * l;
        p.drawText(QRectF(centre - 50, hautEtiquettes, 100, hauteurEtiquettes()),
            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, texte);
    }
}
