/*
 * Assembles the frame around the painted body: a row of day headers when there are enough days, a
 * thin line, and the scroll area that holds the body. The body computes the columns and the
 * headers copy their positions, so the body is created first and updated before the headers, and
 * its colonnesPlacees signal places them again. New data passes through setEntrees() to both. The
 * current day is watched here, and a change moves the header's mark and makes the body read the
 * time again.
 */
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include "core/jour_courant.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "features/rendez_vous/presentation/widgets/corps_grille.h"

#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Fits what paintEvent() draws: the short name from 4 to 20, then the circle from 22 to 50, with 4
// left below.
constexpr int kHauteurEntete = 54;

// A day's header in the week view: its short name above its number, today's number on the accent.
class EnteteJour : public QAbstractButton {
public:
    EnteteJour(const QDate &jour, bool actif, QWidget *parent)
        : QAbstractButton(parent)
        , m_jour(jour)
    {
        accessibilite::activerParClic(this);
        // This name is also the key by which construireEntete() and entete() find the cell again;
        // all three must format the day alike.
        setObjectName(QStringLiteral("grille_jour_") + jour.toString(QStringLiteral("yyyy-MM-dd")));
        setAccessibleName(localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM")));
        // Without an action for headers the cell only displays: disabled, it takes no click and
        // shows no hover tint.
        setEnabled(actif);
        if (actif)
            setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the cell when the pointer enters or leaves, which the tint drawn from
        // underMouse() relies on.
        setAttribute(Qt::WA_Hover);
    }
    void setAujourdhui(bool aujourdhui)
    {
        // Set on each call, so the property exists even on a day that was never today; the repaint
        // is kept for a real change.
        setProperty("aujourdhui", aujourdhui);
        if (aujourdhui != m_aujourdhui) {
            m_aujourdhui = aujourdhui;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        const QRectF zone = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (isEnabled() && underMouse()) {
            QColor teinte = k.accent;
            teinte.setAlphaF(0.10f);
            p.setPen(Qt::NoPen);
            p.setBrush(teinte);
            p.drawRoundedRect(zone, 8, 8);
        }
        p.setFont(typographie::police(StyleTexte::labelSmall));
        p.setPen(k.texteDoux);
        p.drawText(QRectF(0, 4, width(), 16), Qt::AlignCenter,
            localeFrancaise().toString(m_jour, QStringLiteral("ddd")));
        // Centred across the cell: in a width of 100 the circle, 28 wide, runs from 36 to 64. It
        // also frames the number on days where no circle is painted.
        const QRectF cercle(width() / 2.0 - 14, 22, 28, 28);
        if (m_aujourdhui) {
            p.setPen(Qt::NoPen);
            p.setBrush(k.accent);
            p.drawEllipse(cercle);
        }
        p.setFont(typographie::police(StyleTexte::titleSmall));
        p.setPen(m_aujourdhui ? k.surAccent : k.textePrincipal);
        p.drawText(cercle, Qt::AlignCenter, QString::number(m_jour.day()));
    }

private:
    QDate m_jour;
    bool m_aujourdhui = false;
};

} // namespace

GrilleHoraire::GrilleHoraire(toolkit::ProviderContainer &conteneur, Entrees entrees, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_entrees(std::move(entrees))
{
    setObjectName(QStringLiteral("grille_horaire"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    m_corps = new CorpsGrille(conteneur, this);
    // With too few days m_entete stays null, and that is how the other methods recognise a grid
    // without headers.
    if (int(m_entrees.jours.size()) > grille::joursNonCompacts) {
        m_entete = new QWidget(this);
        m_entete->setFixedHeight(kHauteurEntete);
        // Creates the cells; those whose column is not known yet get their place when the body
        // emits colonnesPlacees.
        construireEntete();
        colonne->addWidget(m_entete);
    }
    auto *trait = new QFrame(this);
    trait->setFrameShape(QFrame::HLine);
    trait->setFixedHeight(1);
    colonne->addWidget(trait);

    m_defilement = new QScrollArea(this);
    m_defilement->setObjectName(QStringLiteral("grille_defilement"));
    m_defilement->setAccessibleName(QStringLiteral("Grille horaire"));
    m_defilement->setFrameShape(QFrame::NoFrame);
    m_defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body follows the viewport's width, which is why the horizontal scroll bar can stay off.
    m_defilement->setWidgetResizable(true);
    // From here on the scroll area owns the body; m_corps is only a pointer to it.
    m_defilement->setWidget(m_corps);
    m_defilement->viewport()->setAutoFillBackground(false);
    // Tab passes over it, from the days' headers to what the days hold; a click still gives it the
    // keys that scroll it.
    m_defilement->setFocusPolicy(Qt::ClickFocus);
    colonne->addWidget(m_defilement, 1);

    // The grid opens one hour above the earliest appointment (or the current hour), once the
    // scroll range is known.
    const double initiale = grille::positionInitiale(
        m_entrees.rendezVous, m_entrees.jours, m_corps->maintenant(), m_corps->disposition().plage);
    // The handler must disconnect itself, but its connection is known only after connect()
    // returns. The shared pointer lets the lambda read it later, when the constructor's locals are
    // gone.
    auto connexion = std::make_shared<QMetaObject::Connection>();
    QScrollBar *barre = m_defilement->verticalScrollBar();
    *connexion
        = connect(barre, &QScrollBar::rangeChanged, this, [barre, initiale, connexion](int, int maximum) {
              // No scroll range yet, or everything fits: stay connected and wait for a real one.
              if (maximum <= 0)
                  return;
              // Rounded and capped at the end of the range: 520.6 gives 521 if the maximum is 900,
              // and 400 if it is 400.
              barre->setValue(std::min(maximum, int(std::lround(initiale))));
              // Done once only, so that later resizes and reloads leave the user's scroll position
              // alone.
              disconnect(*connexion);
          });
    connect(m_corps, &CorpsGrille::colonnesPlacees, this, [this] { construireEntete(); });
    // At midnight the header's mark and the current-time line go to the new day.
    m_suiviJour = conteneur.watch(aujourdhuiProvider, this, [this](const QDate &jour) {
        if (jour == m_aujourdhui)
            return;
        // Stored first, because construireEntete() compares each day with it to place the mark.
        m_aujourdhui = jour;
        m_corps->relireHeure();
        construireEntete();
    });
    // The headers and the scroll area stand: the body's elements take their place among them.
    m_corps->actualiser();
}

GrilleHoraire::~GrilleHoraire() = default;

// Called at construction, on new data, when columns move and when the day changes. Cells are found
// by their day and reused, not removed, so the days must remain those the grid was built with.
void GrilleHoraire::construireEntete()
{
    if (!m_entete)
        return;
    const grille::DispositionGrille &d = m_corps->disposition();
    for (size_t i = 0; i < m_entrees.jours.size(); ++i) {
        const QDate &jour = m_entrees.jours[i];
        const QString cle = QStringLiteral("grille_jour_") + jour.toString(QStringLiteral("yyyy-MM-dd"));
        auto *cellule = m_entete->findChild<EnteteJour *>(cle, Qt::FindDirectChildrenOnly);
        if (!cellule) {
            // Whether the cell can be clicked is settled here, at its creation. The click itself
            // reads m_entrees at that moment, so it uses the action from the latest setEntrees().
            cellule = new EnteteJour(jour, bool(m_entrees.enteteJour), m_entete);
            connect(cellule, &QAbstractButton::clicked, this, [this, jour] {
                if (m_entrees.enteteJour)
                    m_entrees.enteteJour(jour);
            });
        }
        cellule->setAujourdhui(jour == m_aujourdhui);
        // The body may have fewer columns than there are days until it has been laid out; such a
        // cell keeps its geometry for now.
        if (i < d.colonnes.size()) {
            // The columns' place in the body, the scroll bar's width left aside.
            const QRectF z = d.colonnes[i].zone;
            cellule->setGeometry(QRect(int(z.left()), 0, int(z.width()), kHauteurEntete));
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        cellule->show();
    }
}

// Gives null without a header row, and also for a day the grid does not hold.
QWidget *GrilleHoraire::entete(const QDate &jour) const
{
    if (!m_entete)
        return nullptr;
    return m_entete->findChild<EnteteJour *>(
        QStringLiteral("grille_jour_") + jour.toString(QStringLiteral("yyyy-MM-dd")),
        Qt::FindDirectChildrenOnly);
}

// The order matters: the body works from the stored entries, and the headers then read the columns
// it has computed.
void GrilleHoraire::setEntrees(Entrees entrees)
{
    m_entrees = std::move(entrees);
    m_corps->actualiser();
    construireEntete();
}

// The grid keeps no copy of what is painted, so the body answers.
std::optional<GrilleHoraire::Element> GrilleHoraire::element(const QString &cle) const
{
    return m_corps->element(cle);
}

QWidget *GrilleHoraire::corps() const
{
    return m_corps;
}
