/*
 * Draws the month as a grid of day buttons. VueMois works out the weeks to show, sorts the
 * appointments and unavailabilities by day and gives each CaseJour its own copy. A cell fixes its
 * accessible name, mark and blocked state when built, but chooses between appointment lines and a
 * count badge from its present size. That choice goes through interieur() and badgeVisible(),
 * which the layout, the painting and the public counts share, so they agree at any size.
 */
#include "features/rendez_vous/presentation/widgets/vue_mois.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/glyphes_agenda.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/texte_brut.h"
#include "features/rendez_vous/domain/regles_agenda.h"
#include "features/rendez_vous/domain/vue_agenda.h"

#include "toolkit/clock/local_time.h"

#include <QGridLayout>
#include <QLocale>
#include <QMap>
#include <QPainter>

namespace {

constexpr int kBordure = 1; // the 0.5 px edge, rounded up for the space inside
constexpr int kMarge = 4;

} // namespace

// Entries are moved into `m_e` first, and everything below reads them from there. The mark and the
// badge exist only when there is something to show, so both pointers may stay null.
CaseJour::CaseJour(Entrees e, QWidget *parent)
    : QAbstractButton(parent)
    , m_e(std::move(e))
{
    const QString date = m_e.jour.toString(Qt::ISODate);
    setObjectName(QStringLiteral("mois_") + date);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setText(QString::number(m_e.jour.day()));
    // Keeps the cell's size hints out of the grid's sums, so the stretch factors alone share the
    // space and a busy day is no wider than an empty one.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // Its name says what it paints: today's mark, the day, each unavailability (the whole day for
    // those that fill it), the appointments.
    const QLocale &fr = localeFrancaise();
    // Today with two appointments reads "Aujourd'hui · lundi 3 mars, 2 rendez-vous"; the mark
    // joins the first part so that no comma splits it from the day.
    QStringList nom{fr.toString(m_e.jour, QStringLiteral("dddd d MMMM"))};
    if (m_e.jour == m_e.aujourdhui)
        nom[0] = QStringLiteral("Aujourd'hui · ") + nom[0];
    QStringList titres;
    for (const Indisponibilite &i : m_e.indisponibilites) {
        titres << i.titre();
        // An unavailability fills the cell only if it lasts the whole day and also covers all that
        // the filter shows. One such entry is enough to set `m_bloque`; later partial ones do not
        // clear it.
        const bool remplit = i.journeeEntiere && i.couvreTout(m_e.filtre);
        m_bloque = m_bloque || remplit;
        nom << (remplit ? i.titre() + QStringLiteral(" toute la journée") : i.titre());
    }
    if (!m_e.rendezVous.empty())
        nom << QStringLiteral("%1 rendez-vous").arg(m_e.rendezVous.size());
    setAccessibleName(nom.join(QStringLiteral(", ")));
    if (!titres.isEmpty()) {
        m_icone = new IconeGlyphe(glyphes::indisponibilite, 14, &CouleursBelvane::ardoiseTexte, this);
        m_icone->setObjectName(QStringLiteral("mois_indisponibilite_") + date);
        texte_brut::setInfobulle(m_icone, titres.join(QStringLiteral(" · ")));
        m_icone->setFixedSize(16, 16);
    }
    if (!m_e.rendezVous.empty()) {
        m_badge = new Libelle(QString::number(m_e.rendezVous.size()), StyleTexte::labelMedium,
            &CouleursBelvane::accentTexte, this);
        m_badge->setObjectName(QStringLiteral("mois_nombre_") + date);
        m_badge->setAlignment(Qt::AlignCenter);
        // Clicks on the badge pass through to the cell, which opens the day.
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The width is not known yet; disposer() shows the badge at the first resize if the cell
        // is too narrow for lines.
        m_badge->hide();
    }
}

QSize CaseJour::sizeHint() const
{
    return QSize(120, 110);
}

QSize CaseJour::minimumSizeHint() const
{
    return QSize(32, 32);
}

// The room left inside the edge and the margin, 5 px on each side: a cell of 120 x 110 leaves 110
// x 100.
QRectF CaseJour::interieur() const
{
    const int retrait = kBordure + kMarge;
    return QRectF(rect()).adjusted(retrait, retrait, -retrait, -retrait);
}

// The inner width is what counts: with 5 px off each side, the badge replaces the lines once the
// cell is narrower than 100 px.
bool CaseJour::badgeVisible() const
{
    return !m_e.rendezVous.empty() && interieur().width() < largeurLignes;
}

int CaseJour::lignesAffichees() const
{
    if (m_e.rendezVous.empty() || badgeVisible())
        return 0;
    const int nombre = int(m_e.rendezVous.size());
    // Capped at the number of appointments, because paintEvent reads the list with at() for each
    // line counted here.
    return std::min(nombre, regles_agenda::lignesCaseMois(interieur().height(), nombre));
}

// Lines and overflow add up to the day's total: with five appointments and three lines shown, this
// gives 2. In badge mode it is 0, as the badge already shows the full count.
int CaseJour::debordement() const
{
    if (m_e.rendezVous.empty() || badgeVisible())
        return 0;
    return int(m_e.rendezVous.size()) - lignesAffichees();
}

void CaseJour::resizeEvent(QResizeEvent *event)
{
    disposer();
    QAbstractButton::resizeEvent(event);
}

// Places the children by hand, since the cell has no layout. It runs on each resize, the only time
// the badge's visibility can change, because the appointments are fixed at construction.
void CaseJour::disposer()
{
    const QRectF zone = interieur();
    // The mark sits right of the day's pill: 30 px clears its minimum width of 24, and 4 px down
    // centres its 16 px in the pill's 24.
    if (m_icone)
        m_icone->move(int(zone.left()) + 30, int(zone.top()) + 4);
    if (m_badge) {
        m_badge->setVisible(badgeVisible());
        // At least 24 px wide, with 6 px of air on each side of the number, centred 4 px under the
        // day's pill.
        const int largeur = std::max(24, m_badge->sizeHint().width() + 12);
        const QRect badge(int(zone.center().x() - largeur / 2.0), int(zone.top()) + 28, largeur, 20);
        m_badge->setGeometry(badge);
    }
}

// Paints from back to front: the blocked fill, the hover or focus tint, the edge, the day's
// number, then the badge's background or the lines. A blocked day still shows the tint because it
// is laid over the fill.
void CaseJour::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    const CouleursBelvane &k = couleurs(this);
    if (m_bloque)
        p.fillRect(rect(), k.ardoiseFond);
    if (underMouse() || hasFocus()) {
        QColor teinte = k.accent;
        teinte.setAlphaF(0.10);
        p.fillRect(rect(), teinte);
    }
    QColor bord = k.bordure;
    bord.setAlphaF(0.5);
    p.setPen(QPen(bord, 0.5));
    p.setBrush(Qt::NoBrush);
    // A quarter pixel inwards keeps the whole 0.5 px stroke inside the cell.
    p.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));

    const QRectF zone = interieur();
    // The day's number in its pill.
    const QFont numero = typographie::police(StyleTexte::labelMedium);
    p.setFont(numero);
    const QString texte = QString::number(m_e.jour.day());
    const QRectF pilule(zone.left(), zone.top(), std::max(24.0, QFontMetricsF(numero).horizontalAdvance(texte) + 12),
        24);
    QColor couleurNumero = k.textePrincipal;
    // Today is tested first, so it keeps its accent pill even when it falls in a neighbouring
    // month; other days outside the month are only faded.
    if (m_e.jour == m_e.aujourdhui) {
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        p.drawRoundedRect(pilule, 12, 12);
        couleurNumero = k.surAccent;
    } else if (!m_e.duMois) {
        couleurNumero = k.texteDoux;
        couleurNumero.setAlphaF(0.5);
    }
    p.setPen(couleurNumero);
    p.drawText(pilule, Qt::AlignCenter, texte);

    if (m_e.rendezVous.empty() || badgeVisible()) {
        // The label draws just its number; the rounded background comes from here, under the child
        // widget, at the geometry disposer() gave it.
        if (m_badge && m_badge->isVisible()) {
            p.setPen(Qt::NoPen);
            p.setBrush(k.accentFond);
            p.drawRoundedRect(QRectF(m_badge->geometry()), 10, 10);
        }
        return;
    }
    const int n = lignesAffichees();
    const QFont police = typographie::police(StyleTexte::labelSmall);
    p.setFont(police);
    const QFontMetricsF mesure(police);
    // Lines start 2 px below the 24 px pill and take 16 px each. In a cell with three lines, they
    // start at y = 31, 47 and 63, and "+ n" follows at 79.
    double y = zone.top() + 24 + 2;
    p.setPen(k.textePrincipal);
    for (int i = 0; i < n; ++i) {
        const RendezVous &r = m_e.rendezVous.at(size_t(i));
        const QString ligne
            = toolkit::localTime(r.debut).toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + r.clientPrenom;
        p.drawText(QRectF(zone.left(), y, zone.width(), 16), Qt::AlignVCenter | Qt::AlignLeft,
            mesure.elidedText(ligne, Qt::ElideRight, zone.width()));
        y += 16;
    }
    if (const int reste = debordement(); reste > 0) {
        p.setPen(k.accent);
        p.drawText(QRectF(zone.left(), y, zone.width(), 16), Qt::AlignVCenter | Qt::AlignLeft,
            QStringLiteral("+ %1").arg(reste));
    }
}

VueMois::VueMois(Entrees e, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agenda_mois"));
    const Periode periode = periodeAgenda(VueAgenda::mois, e.date);
    // The period holds both end days, hence the + 1. March 2025 runs from 24 February to 6 April:
    // 41 days apart, 42 days shown, 6 rows.
    m_rangees = int(periode.du.daysTo(periode.au) + 1) / 7;

    QMap<QDate, std::vector<RendezVous>> parJour;
    for (const RendezVous &r : e.rendezVous)
        if (r.statut != StatutRendezVous::annule)
            parJour[toolkit::localTime(r.debut).date()].push_back(r);

    auto *grille = new QGridLayout(this);
    grille->setContentsMargins(8, 0, 8, 80);
    grille->setSpacing(0);
    const QLocale &fr = localeFrancaise();
    for (int c = 0; c < 7; ++c) {
        auto *entete = new Libelle(
            fr.toString(ajouterJours(periode.du, c), QStringLiteral("ddd")), StyleTexte::labelSmall,
            &CouleursBelvane::texteDoux, this);
        entete->setAlignment(Qt::AlignCenter);
        entete->setContentsMargins(0, 6, 0, 6);
        grille->addWidget(entete, 0, c);
        grille->setColumnStretch(c, 1);
    }
    for (int r = 0; r < m_rangees; ++r) {
        // Row 0 holds the weekday names and gets no stretch, so the weeks share the remaining
        // height equally.
        grille->setRowStretch(r + 1, 1);
        for (int c = 0; c < 7; ++c) {
            // Days run on from row to row: in March 2025, row 1 and column 2 give 24 February + 9
            // days, 5 March.
            const QDate jour = ajouterJours(periode.du, 7 * r + c);
            CaseJour::Entrees entrees{.jour = jour,
                .duMois = jour.month() == e.date.month(),
                .rendezVous = parJour.value(jour),
                .indisponibilites = {},
                .filtre = e.filtre,
                .aujourdhui = e.aujourdhui};
            for (const Indisponibilite &i : e.indisponibilites)
                if (i.touche(jour))
                    entrees.indisponibilites.push_back(i);
            auto *cellule = new CaseJour(std::move(entrees), this);
            // Callback and day are copied into the slot, which outlives the constructor's `e`.
            connect(cellule, &QAbstractButton::clicked, this, [f = e.onJour, jour] {
                if (f)
                    f(jour);
            });
            grille->addWidget(cellule, r + 1, c);
        }
    }
}
