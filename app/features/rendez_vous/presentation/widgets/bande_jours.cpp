/*
 * Draws a sideways strip of day tiles and reports the day that is clicked. BandeJours makes the
 * tiles in remplir, which runs at construction and at each setDate; it replaces them when the
 * calendar has moved and otherwise just updates which one is marked. A click emits choisi and
 * leaves the marked day alone: the owner is expected to answer with setDate. Each tile fades
 * between its ordinary and accent colours through m_accent, which its painting reads.
 */
#include "features/rendez_vous/presentation/widgets/bande_jours.h"

#include "core/animation.h"
#include "core/construire_theme.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "features/rendez_vous/domain/vue_agenda.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kLargeur = 52;
constexpr int kHauteur = 68;

// Linear blend of each channel, alpha included: t = 0 gives a, t = 1 gives b, and an alpha going
// from 0 to 1 is 0.25 at t = 0.25.
QColor melange(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

TuileJour::TuileJour(const QDate &jour, bool aujourdhui, QWidget *parent)
    : QAbstractButton(parent)
    , m_jour(jour)
    , m_aujourdhui(aujourdhui)
{
    accessibilite::activerParClic(this);
    setObjectName(QStringLiteral("rdv_jour_") + jour.toString(Qt::ISODate));
    setAccessibleName(localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM")));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(kLargeur, kHauteur);
}

// Returns two or three lines, and paintEvent relies on that order: weekday, number, then the
// optional month. On a 1st that is not today all three appear; on an ordinary 12th, two.
QStringList TuileJour::lignes() const
{
    const QLocale &francais = localeFrancaise();
    QStringList l{m_aujourdhui ? QStringLiteral("auj.") : francais.toString(m_jour, QStringLiteral("ddd")),
        QString::number(m_jour.day())};
    if (m_aujourdhui || m_jour.day() == 1)
        l << francais.toString(m_jour, QStringLiteral("MMM"));
    return l;
}

QSize TuileJour::sizeHint() const
{
    return {kLargeur, kHauteur};
}

void TuileJour::setSelectionnee(bool selectionnee)
{
    // remplir calls this on every tile each time, so an unchanged state must not start a new
    // animation.
    if (selectionnee == m_selectionnee)
        return;
    m_selectionnee = selectionnee;
    // Starts from the colour now shown, not from the opposite end, so a change of mind halfway
    // does not jump: from 0.4 towards 0, the midpoint is 0.2.
    const double depart = m_accent;
    const double cible = selectionnee ? 1 : 0;
    // remplir can delete the tile before the 200 ms are over.
    QPointer<TuileJour> moi(this);
    Animation::lancer(this, std::chrono::milliseconds(200), QEasingCurve::Linear, [moi, depart, cible](double t) {
        if (!moi)
            return;
        moi->m_accent = depart + (cible - depart) * t;
        moi->update();
    });
}

void TuileJour::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF cadre = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(melange(k.bordure, k.accent, m_accent), 1));
    p.setBrush(melange(k.surface, k.accent, m_accent));
    p.drawRoundedRect(cadre, 14, 14);
    // The hover, press or focus veil goes over the background and under the text, and is skipped
    // when fully transparent.
    if (const QColor v = voileEtat(k.textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
        v.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(v);
        p.drawRoundedRect(cadre, 14, 14);
    }
    const QColor texte = melange(k.textePrincipal, k.surAccent, m_accent);
    const QColor doux = melange(k.texteDoux, k.surAccent, m_accent);
    const QStringList l = lignes();
    const QFont petite = typographie::police(StyleTexte::labelSmall);
    const QFont jour = typographie::police(StyleTexte::titleMedium, 17, 600);
    const int hPetite = QFontMetrics(petite).height();
    const int hJour = QFontMetrics(jour).height();
    // The block of lines is centred as a whole. With heights of 16 and 22, three lines take 54 of
    // the 68 px and start at 7; two lines take 38 and start at 15.
    const int total = hPetite + hJour + (l.size() > 2 ? hPetite : 0);
    double y = (height() - total) / 2.0;
    p.setFont(petite);
    p.setPen(doux);
    p.drawText(QRectF(0, y, width(), hPetite), Qt::AlignCenter, l.at(0));
    y += hPetite;
    p.setFont(jour);
    p.setPen(texte);
    p.drawText(QRectF(0, y, width(), hJour), Qt::AlignCenter, l.at(1));
    y += hJour;
    if (l.size() > 2) {
        p.setFont(petite);
        p.setPen(doux);
        p.drawText(QRectF(0, y, width(), hPetite), Qt::AlignCenter, l.at(2));
    }
}

BandeJours::BandeJours(std::function<QDate()> aujourdhui, const QDate &date, QWidget *fin, QWidget *parent)
    : QWidget(parent)
    , m_aujourdhui(std::move(aujourdhui))
    , m_date(date)
{
    setObjectName(QStringLiteral("rdv_bande_jours"));
    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);
    auto *contenu = new QWidget;
    m_rangee = new QHBoxLayout(contenu);
    m_rangee->setContentsMargins(0, 0, 0, 0);
    m_rangee->setSpacing(6);
    m_rangee->setAlignment(Qt::AlignTop);
    m_defilement = new QScrollArea;
    m_defilement->setObjectName(QStringLiteral("rdv_bande_jours_defilement"));
    m_defilement->setAccessibleName(QStringLiteral("Jours"));
    m_defilement->setFrameShape(QFrame::NoFrame);
    m_defilement->setWidgetResizable(true);
    m_defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar, under the tiles, is how a mouse without a sideways wheel reaches the last days.
    m_defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Room for the scroll bar is reserved even when it is hidden, so its appearance does not
    // squeeze the tiles: a 12 px bar gives 68 + 12 + 4 = 84.
    m_defilement->setFixedHeight(kHauteur + m_defilement->horizontalScrollBar()->sizeHint().height() + 4);
    m_defilement->setWidget(contenu);
    m_defilement->viewport()->setAutoFillBackground(false);
    contenu->setAutoFillBackground(false);
    disposition->addWidget(m_defilement, 1);
    if (fin)
        disposition->addWidget(fin, 0, Qt::AlignVCenter);
    remplir();
}

void BandeJours::remplir()
{
    // Read once, so that the kept day, the tiles and the "today" mark agree even if midnight
    // passes during the call.
    const QDate aujourdhui = m_aujourdhui();
    // The chosen day that midnight moves off the strip stays at its start: the strip never loses
    // the day it marks. A day before today that the strip never showed gets no tile.
    const QDate garde = m_premier.isValid() && m_date >= m_premier && m_date < aujourdhui ? m_date : QDate();
    // Both values are needed to tell whether the tiles are stale. With the 10th kept, the first
    // day stays the 10th while today goes from the 11th to the 12th. If the user then picks the
    // 13th, today is unchanged but the first day moves from the 10th to the 12th, and the old tile
    // goes.
    const QDate premier = garde.isValid() ? garde : aujourdhui;
    if (premier != m_premier || aujourdhui != m_debut) {
        m_premier = premier;
        m_debut = aujourdhui;
        // Deleted tiles leave the layout by themselves; the loop then removes what remains, such
        // as the stretch, which would otherwise pile up at each refill.
        qDeleteAll(m_tuiles);
        m_tuiles.clear();
        while (QLayoutItem *item = m_rangee->takeAt(0))
            delete item;
        QList<QDate> jours;
        // With a kept day the strip has fifteen tiles instead of fourteen.
        if (garde.isValid())
            jours << garde;
        for (int i = 0; i < 14; ++i)
            jours << ajouterJours(aujourdhui, i);
        for (const QDate &jour : std::as_const(jours)) {
            auto *t = new TuileJour(jour, jour == aujourdhui);
            connect(t, &QAbstractButton::clicked, this, [this, jour] { emit choisi(jour); });
            m_rangee->addWidget(t);
            m_tuiles.append(t);
        }
        // Takes up the spare width, so the tiles stay together on the left in a wide window.
        m_rangee->addStretch(1);
        // The days, made after the button at the strip's end, are read before it.
        accessibilite::ordonnerTabulation(this);
    }
    // Runs even when the tiles were not remade, since the chosen day may have changed alone. A day
    // outside the strip leaves no tile marked.
    for (TuileJour *t : std::as_const(m_tuiles))
        t->setSelectionnee(t->jour() == m_date);
}

void BandeJours::setDate(const QDate &date)
{
    m_date = date;
    remplir();
}

// Returns null for a day without a tile; the pointer is good until the next refill deletes the
// tiles.
TuileJour *BandeJours::tuile(const QDate &jour) const
{
    for (TuileJour *t : m_tuiles)
        if (t->jour() == jour)
            return t;
    return nullptr;
}

void BandeJours::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centre)
        return;
    // Set before the timer fires, so a second show in between does not schedule another scroll.
    m_centre = true;
    QPointer<BandeJours> moi(this);
    // Once the strip has its width.
    QTimer::singleShot(0, this, [moi] {
        if (!moi)
            return;
        // Looked up now and not when the timer was set, because the tiles may have been replaced
        // since.
        TuileJour *t = moi->tuile(moi->m_date);
        if (!t)
            return;
        // Puts the tile's middle at the viewport's middle. The eighth tile starts at 7 × 58 = 406,
        // so its centre is 431, and a 300 px viewport scrolls to 281. The first tile gives 25 -
        // 150 = -125, which the scroll bar limits to 0.
        const int centre = t->geometry().center().x();
        moi->m_defilement->horizontalScrollBar()->setValue(centre - moi->m_defilement->viewport()->width() / 2);
    });
}
