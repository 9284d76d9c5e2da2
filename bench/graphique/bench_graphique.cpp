// Painting the evolution chart with one bar hovered, by day (a month of 31 bars) and by month (a
// year of 12), against its floor in the same iterations: a bare QPainter drawing the same
// rectangles, bars, dashes and texts on the same image. Target: ratio <= 2.

#include "core/theme.h"
#include "core/typographie.h"
#include "features/chiffre_affaires/presentation/widgets/graphique_evolution.h"

#include <benchmark/benchmark.h>

#include <QEnterEvent>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cstdlib>

namespace {

using Point = BilanChiffreAffaires::Point;
using Horloge = std::chrono::steady_clock;

// Width in pixels shared by the widget and the bare drawing. Divided by the number of points it
// gives one slot per bar: 80 for 12 months, about 31 for 31 days.
constexpr int kLargeur = 960;

// Exactly 12 points means the first day of each month of 2025; any other count means successive
// days of March 2025, so it must not exceed 31 or the dates become invalid. Every seventh amount
// is zero, which exercises the empty slot, and the others spread over 15000 to 56999: i = 1 gives
// 22919.
std::vector<Point> points(int nombre)
{
    std::vector<Point> p;
    for (int i = 0; i < nombre; ++i) {
        const QDate date = nombre == 12 ? QDate(2025, i + 1, 1) : QDate(2025, 3, i + 1);
        p.push_back({date, i % 7 == 6 ? 0 : 15000 + (i * 7919) % 42000});
    }
    return p;
}

// Scales the alpha the colour already has instead of replacing it, so a half-transparent colour at
// 0.5 ends at a quarter. The colour is taken by value and the theme's own stays untouched.
QColor opacite(QColor c, double o)
{
    c.setAlphaF(float(c.alphaF() * o));
    return c;
}

// The same picture drawn straight: grid, hover, bars with their gradients and rounded tops, the
// dashed average with its label, the divider and the labels under the bars.
void dessinNu(QPainter &p, const std::vector<Point> &pts, bool mensuel, int survolee, const QFont &police)
{
    // At least one amount must be above zero: the slot width divides by the number of points, the
    // bar heights by the maximum, and the average by the count of non-zero points.
    const CouleursBelvane &k = CouleursBelvane::clair();
    p.setRenderHint(QPainter::Antialiasing);
    const double haut = 16, zone = 160, bas = haut + zone, l = double(kLargeur) / double(pts.size());
    for (const double part : {0.25, 0.5, 0.75})
        p.fillRect(QRectF(0, bas - part * zone - 1, kLargeur, 1), opacite(k.bordure, 0.6));
    // Zero amounts stay out of the average: for 12 points, index 6 is zero and the sum is divided
    // by 11.
    qint64 max = 0, somme = 0, n = 0;
    for (const Point &pt : pts) {
        max = std::max(max, pt.montant);
        if (pt.montant > 0) {
            somme += pt.montant;
            ++n;
        }
    }
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < pts.size(); ++i) {
        const QRectF s(double(i) * l, haut, l, zone);
        if (int(i) == survolee) {
            p.setBrush(opacite(k.accent, 0.08));
            p.drawRoundedRect(s, 4, 4);
        }
        const double f = double(pts[i].montant) / double(max);
        // Tested after the hover background, so a hovered slot with no amount would still be
        // tinted.
        if (f <= 0)
            continue;
        // A tiny amount keeps a visible bar: at least 2 % of the zone, 3.2 pixels of 160.
        const double h = std::max(f, 0.02) * zone;
        const QRectF r(s.center().x() - l * 0.35, bas - h, l * 0.7, h);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, int(i) == survolee ? k.aubeFin : opacite(k.accent, 0.55));
        g.setColorAt(1, int(i) == survolee ? k.aubeDebut : opacite(k.accent, 0.35));
        // The radius shrinks for narrow or very low bars, otherwise the two corner arcs would
        // cross or run below the base. The 3.2-pixel minimum bar gets a radius of 3.2, not 6.
        const double ry = std::min({6.0, r.width() / 2, r.height()});
        QPainterPath c;
        c.moveTo(r.bottomLeft());
        c.lineTo(r.left(), r.top() + ry);
        // Qt counts arc angles in degrees, counter-clockwise from three o'clock: from 180, a sweep
        // of -90 goes clockwise from the left edge up to the top.
        c.arcTo(QRectF(r.left(), r.top(), 2 * ry, 2 * ry), 180, -90);
        c.lineTo(r.right() - ry, r.top());
        c.arcTo(QRectF(r.right() - 2 * ry, r.top(), 2 * ry, 2 * ry), 90, -90);
        c.lineTo(r.bottomRight());
        c.closeSubpath();
        p.setBrush(g);
        p.drawPath(c);
    }
    p.setFont(police);
    const QString texte = QStringLiteral("moyenne 321,00\u00a0€");
    // Height of the average above the base line, in pixels. The division of the sum is an integer
    // one, so the fraction of the average is dropped before scaling.
    const double a = double(somme / n) * zone / double(max) - 1;
    const double largeurTexte = QFontMetricsF(police).horizontalAdvance(texte) + 8;
    const QRectF etiquette(kLargeur - largeurTexte, bas - a - 16, largeurTexte, 16);
    p.setPen(QPen(k.texteDoux, 1.2, Qt::SolidLine, Qt::FlatCap));
    // Dashes of 4 pixels every 7, at mid-height of the label. The last one is cut short so that
    // the line stops 6 pixels before the label.
    for (double x = 0; x < etiquette.left() - 6; x += 7)
        p.drawLine(QPointF(x, bas - a - 8), QPointF(std::min(x + 4, etiquette.left() - 6), bas - a - 8));
    p.setPen(Qt::NoPen);
    p.setBrush(k.surface);
    p.drawRoundedRect(etiquette, 4, 4);
    p.setPen(k.texteDoux);
    p.drawText(etiquette, Qt::AlignCenter, texte);
    p.fillRect(QRectF(0, bas, kLargeur, 1), k.bordureForte);
    const QLocale fr(QLocale::French, QLocale::France);
    for (size_t i = 0; i < pts.size(); ++i) {
        const int jour = pts[i].date.day();
        // Above 16 points only day 1 and the multiples of 5 keep a label, so 31 bars show 1, 5,
        // 10, 15, 20, 25 and 30.
        const QString e = mensuel
            ? fr.toString(pts[i].date, QStringLiteral("MMM"))
            : (pts.size() > 16 && jour != 1 && jour % 5 ? QString() : QString::number(jour));
        if (!e.isEmpty())
            p.drawText(QRectF((double(i) + 0.5) * l - 50, bas + 5, 100, 16),
                Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, e);
    }
}

void peinture(benchmark::State &state)
{
    const int nombre = int(state.range(0));
    const bool mensuel = nombre == 12;
    const std::vector<Point> pts = points(nombre);
    GraphiqueEvolution graphique(pts, mensuel, QDate(2025, 3, 14), {});
    graphique.resize(kLargeur, graphique.height());
    // show() then lays the widget out and makes it visible to Qt without putting a window on the
    // screen.
    graphique.setAttribute(Qt::WA_DontShowOnScreen);
    graphique.show();
    const int survolee = 3;
    QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // Sent directly to the bar, so no real pointer is needed, and before the loop, so every timed
    // pass starts with the hover already delivered. Index 3 has a non-zero amount, so its bar is
    // really drawn.
    QCoreApplication::sendEvent(graphique.barres()[survolee], &entree);
    const QFont police = typographie::police(StyleTexte::labelSmall);
    QImage image(graphique.size(), QImage::Format_ARGB32_Premultiplied);

    Horloge::duration widget{};
    Horloge::duration nu{};
    for (auto _ : state) {
        image.fill(Qt::transparent);
        const auto debut = Horloge::now();
        // DrawChildren without DrawWindowBackground leaves out the widget's own window background,
        // which the bare drawing does not paint either.
        graphique.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto milieu = Horloge::now();
        image.fill(Qt::transparent);
        const auto reprise = Horloge::now();
        {
            // The block ends the painter before the clock is read, so its setup and closing count
            // in the floor's time.
            QPainter p(&image);
            dessinNu(p, pts, mensuel, survolee, police);
        }
        const auto fin = Horloge::now();
        widget += milieu - debut;
        nu += fin - reprise;
        benchmark::DoNotOptimize(image.constBits());
    }
    const double n = double(state.iterations());
    state.counters["graphique_us"] = std::chrono::duration<double, std::micro>(widget).count() / n;
    state.counters["nu_us"] = std::chrono::duration<double, std::micro>(nu).count() / n;
    // Ratio of the two totals: both cover the same iterations, so no division by their number is
    // needed.
    state.counters["ratio"] = double(widget.count()) / double(nu.count());
}

} // namespace

// The argument is the number of points, and 12 also switches to the monthly labels.
BENCHMARK(peinture)->Arg(31)->Arg(12)->Unit(benchmark::kMicrosecond);
