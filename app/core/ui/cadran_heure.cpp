/*
 * Turns a value into a point of the dial and a point back into a value, and uses the pair for both
 * painting and the mouse. m_minutes picks the scale, 6 degrees a minute or 30 an hour, and
 * position, valeurEn and paintEvent must agree on it. setMode leaves m_valeur as it was, to be
 * read on the new scale. A press or a drag emits choisie with fini false, and the release emits it
 * with true.
 */
#include "core/ui/cadran_heure.h"

#include "core/theme.h"
#include "core/typographie.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {
constexpr double kDiametre = 256;
constexpr double kExterieur = 104; // radius of the outer ring of labels
constexpr double kInterieur = 68; // radius of the inner ring (hours 00 and 13 to 23)
constexpr double kPastille = 48;
} // namespace

CadranHeure::CadranHeure(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("heure_cadran"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QSize CadranHeure::sizeHint() const
{
    return QSize(int(kDiametre), int(kDiametre));
}

void CadranHeure::setMode(bool minutes)
{
    m_minutes = minutes;
    update();
}

void CadranHeure::setValeur(int valeur)
{
    m_valeur = valeur;
    update();
}

QPointF CadranHeure::position(int valeur) const
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    double rayon = kExterieur;
    double angle = 0; // degrees clockwise from 12 o'clock
    if (m_minutes) {
        angle = valeur * 6.0;
    } else {
        // 12 and 0 share the angle 0 and differ by their ring. 15 gives 3 * 30 = 90 degrees at
        // radius 68, straight right of the centre.
        angle = (valeur % 12) * 30.0;
        if (valeur == 0 || valeur > 12)
            rayon = kInterieur;
    }
    const double a = qDegreesToRadians(angle);
    // Angles start at the top and y grows downwards, hence the sine for x and the negated cosine
    // for y.
    return centre + QPointF(std::sin(a) * rayon, -std::cos(a) * rayon);
}

int CadranHeure::valeurEn(QPointF point) const
{
    const QPointF d = point - QPointF(width() / 2.0, height() / 2.0);
    // The inverse of position: 0 at the top and growing clockwise. atan2 gives -180 to 180, so the
    // left half is shifted to 180 to 360.
    double angle = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
    if (angle < 0)
        angle += 360;
    // The modulo closes the circle: 358 degrees is 59.67 minutes, which rounds to 60 and becomes
    // 0.
    if (m_minutes)
        return int(std::lround(angle / 6.0)) % 60;
    int h = int(std::lround(angle / 30.0)) % 12;
    // The rings part halfway, at radius 86. There is no outer limit, so a drag beyond the dial
    // still gives an hour of the outer ring.
    const bool interieur = std::hypot(d.x(), d.y()) < (kExterieur + kInterieur) / 2;
    // At 90 degrees h is 3: 15 inside, 3 outside. At the top it is 0: 0 inside, 12 outside.
    if (interieur)
        return h == 0 ? 0 : h + 12;
    return h == 0 ? 12 : h;
}

void CadranHeure::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF cadran(0, 0, kDiametre, kDiametre);
    p.setPen(Qt::NoPen);
    p.setBrush(k.surfaceVariante);
    p.drawEllipse(cadran);

    const QPointF centre = cadran.center();
    // The hand and its disc are drawn before the labels, so the chosen label stays readable on
    // top.
    const QPointF cible = position(m_valeur);
    p.setPen(QPen(k.accent, 2));
    p.drawLine(centre, cible);
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    p.drawEllipse(centre, 4, 4);
    p.drawEllipse(cible, kPastille / 2, kPastille / 2);

    auto etiquette = [&](int valeur, const QString &texte, bool petit) {
        const QPointF c = position(valeur);
        const QRectF zone(c.x() - kPastille / 2, c.y() - kPastille / 2, kPastille, kPastille);
        const bool choisi = valeur == m_valeur;
        p.setPen(choisi ? k.surAccent : (petit ? k.texteDoux : k.textePrincipal));
        p.setFont(typographie::police(StyleTexte::bodyLarge, petit ? 14 : 16));
        p.drawText(zone, Qt::AlignCenter, texte);
    };
    if (m_minutes) {
        for (int m = 0; m < 60; m += 5)
            etiquette(m, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), false);
        // A minute between the labels still shows its value on the hand.
        if (m_valeur % 5)
            etiquette(m_valeur, QString(), false);
    } else {
        for (int h = 1; h <= 12; ++h)
            etiquette(h, QString::number(h), false);
        etiquette(0, QStringLiteral("00"), true);
        for (int h = 13; h <= 23; ++h)
            etiquette(h, QString::number(h), true);
    }
}

void CadranHeure::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_valeur = valeurEn(event->position());
    update();
    emit choisie(m_valeur, false);
}

void CadranHeure::mouseMoveEvent(QMouseEvent *event)
{
    // button() is NoButton in a move event, so the buttons held down are tested instead.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int v = valeurEn(event->position());
    // A drag within one value emits nothing more.
    if (v != m_valeur) {
        m_valeur = v;
        update();
        emit choisie(m_valeur, false);
    }
}

void CadranHeure::mouseReleaseEvent(QMouseEvent *event)
{
    // Confirms the value of the last press or move; the release point itself is not read.
    if (event->button() == Qt::LeftButton)
        emit choisie(m_valeur, true);
}
