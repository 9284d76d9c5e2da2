/*
 * Draws the body of the agenda grid (hour rail, day columns, absences, appointments, current time)
 * and handles the pointer on it. actualiser turns the grid's entries and the current width into
 * m_disposition, and painting, hit tests and element lookups all read that one layout. Taps open
 * an appointment, an absence or a new appointment. A drag lives in m_glissement from
 * commencerGlissement through suivreGlissement to terminerGlissement, which launches the move.
 * Nothing in the layout changes during a drag: a preview is drawn over it instead.
 */
#include "features/rendez_vous/presentation/widgets/corps_grille.h"

#include "core/routeur.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/formulaire.h"
#include "core/ui/ombre.h"
#include "core/ui/pointeur.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/annoncer.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/bloc_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/element_grille_accessible.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// How often the current time is read again for the line that marks it.
constexpr auto kRafraichissement = 60s;

QString hhmm(const QDateTime &local)
{
    return local.toString(QStringLiteral("HH:mm"));
}

// Multiplies the colour's own alpha instead of replacing it: a colour already at 0.5 passed with
// 0.6 ends at 0.3.
QColor alpha(QColor couleur, double a)
{
    couleur.setAlphaF(float(couleur.alphaF() * a));
    return couleur;
}

// Up to two lines of `texte` within `largeur`, the second ellipsised.
QStringList deuxLignes(const QString &texte, const QFont &police, double largeur)
{
    const QFontMetricsF m(police);
    if (m.horizontalAdvance(texte) <= largeur)
        return {texte};
    // The text is too wide, so Qt lays out one line to find where it would break; what follows the
    // break goes on the second line.
    QTextLayout mise(texte, police);
    mise.beginLayout();
    QTextLine ligne = mise.createLine();
    ligne.setLineWidth(std::max(1.0, largeur));
    mise.endLayout();
    // At least one character goes on the first line, even when the width holds none. The width
    // itself is kept at 1 or more above, for a very narrow column.
    const int coupe = std::max(1, ligne.textLength());
    return {texte.left(coupe).trimmed(), m.elidedText(texte.mid(coupe).trimmed(), Qt::ElideRight, largeur)};
}

} // namespace

// Wires the pointer gestures to the grid. A move can start as an ordinary drag or as a long press,
// and both share the same three steps; m_glisseAppuiLong tells which gesture owns the current one.
CorpsGrille::CorpsGrille(toolkit::ProviderContainer &conteneur, GrilleHoraire *grille)
    : QWidget(nullptr)
    , m_conteneur(conteneur)
    , m_grille(grille)
    , m_couleurs(conteneur, this, [this] { update(); })
    , m_pointeur(new Pointeur(this))
    , m_maintenant(conteneur.clock().now())
{
    setObjectName(QStringLiteral("grille_corps"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Uses the container's clock for both the timer and the time, so the two follow the same
    // source. relireHeure starts the timer again after each tick.
    m_minuterie = conteneur.clock().createTimer([this] { relireHeure(); });
    m_minuterie->start(kRafraichissement);

    connect(m_pointeur, &Pointeur::tape, this, &CorpsGrille::taper);
    connect(m_pointeur, &Pointeur::tapeSecondaire, this, [this](QPointF position) {
        if (const grille::BlocPlace *bloc = blocA(position))
            ouvrirMenu(*bloc->rendezVous, position);
    });
    connect(m_pointeur, &Pointeur::appuiLong, this, [this](QPointF position) {
        const grille::BlocPlace *bloc = blocA(position);
        if (!bloc)
            return;
        // Only an appointment with the status reserve can be moved; a long press on any other
        // opens its menu at once, at the centre of the block.
        if (bloc->rendezVous->statut != StatutRendezVous::reserve) {
            ouvrirMenu(*bloc->rendezVous, bloc->zone.center());
            return;
        }
        m_glisseAppuiLong = true;
        commencerGlissement(*bloc->rendezVous, position.y() - bloc->zone.top());
    });
    // After Escape or a refused start there may still be pointer moves; the flag, and m_glissement
    // inside suivreGlissement, make them harmless.
    connect(m_pointeur, &Pointeur::appuiLongMouvement, this, [this](QPointF position) {
        if (m_glisseAppuiLong)
            suivreGlissement(mapToGlobal(position.toPoint()));
    });
    connect(m_pointeur, &Pointeur::appuiLongFin, this, [this](QPointF position) {
        // The flag is cleared as it is read. If it is already down, the press opened a menu or the
        // move was abandoned, and the release does nothing more.
        if (!std::exchange(m_glisseAppuiLong, false))
            return;
        // Copied before terminerGlissement, which empties m_glissement. A long press that launched
        // no move then opens the menu for this appointment.
        const std::optional<RendezVous> rendezVous
            = m_glissement ? std::optional<RendezVous>(m_glissement->rendezVous) : std::nullopt;
        if (!terminerGlissement() && rendezVous)
            ouvrirMenu(*rendezVous, position);
    });
    connect(m_pointeur, &Pointeur::appuiLongAnnule, this, [this] {
        if (std::exchange(m_glisseAppuiLong, false))
            terminerGlissement(true);
    });
    connect(m_pointeur, &Pointeur::glisserDebut, this, &CorpsGrille::demarrerGlisse);
    connect(m_pointeur, &Pointeur::glisserMouvement, this,
        [this](QPointF position, QPointF) { suivreGlissement(mapToGlobal(position.toPoint())); });
    connect(m_pointeur, &Pointeur::glisserFin, this, [this](QPointF) {
        // A drag cut short by the grid going away moves nothing.
        terminerGlissement(!isVisible());
    });
    actualiser();
}

CorpsGrille::~CorpsGrille() = default;

// True when more days are shown than joursNonCompacts; the texts on blocks, bands, hover and
// preview are then shortened.
bool CorpsGrille::compact() const
{
    return int(m_grille->entrees().jours.size()) > grille::joursNonCompacts;
}

// Must run whenever the entries or the width change, since the layout depends on both. The height
// comes from the hour range shown, rounded up so that the last pixel row is not lost.
void CorpsGrille::actualiser()
{
    const GrilleHoraire::Entrees &e = m_grille->entrees();
    m_disposition = grille::disposerGrille(e.jours, e.rendezVous, e.indisponibilites, e.filtre, width());
    setMinimumHeight(int(std::ceil(m_disposition.plage.hauteur() + grille::espaceBas)));
    placerElementsAccessibles();
    updateGeometry();
    update();
}

QSize CorpsGrille::sizeHint() const
{
    return {600, int(std::ceil(m_disposition.plage.hauteur() + grille::espaceBas))};
}

QSize CorpsGrille::minimumSizeHint() const
{
    return {int(grille::largeurRail) + 60, int(std::ceil(m_disposition.plage.hauteur() + grille::espaceBas))};
}

void CorpsGrille::relireHeure()
{
    m_maintenant = m_conteneur.clock().now();
    m_minuterie->start(kRafraichissement);
    update();
}

// The appointment under a point, or null. Looking only in the column under the point saves testing
// the blocks of other days.
const grille::BlocPlace *CorpsGrille::blocA(QPointF position) const
{
    const grille::ColonnePlacee *colonne = colonneA(position);
    if (!colonne)
        return nullptr;
    // The last painted is on top.
    for (auto b = colonne->blocs.rbegin(); b != colonne->blocs.rend(); ++b)
        if (b->zone.contains(position))
            return &*b;
    return nullptr;
}

// The bounds include the left edge and exclude the right one, so a point on the border of two days
// belongs to one column only. The rail and the space under the grid belong to none.
const grille::ColonnePlacee *CorpsGrille::colonneA(QPointF position) const
{
    for (const grille::ColonnePlacee &c : m_disposition.colonnes)
        if (position.x() >= c.zone.left() && position.x() < c.zone.right() && position.y() >= 0
            && position.y() < c.zone.bottom())
            return &c;
    return nullptr;
}

// Tries the targets from the topmost down, in the reverse of the painting order: block, absence
// strip, hatched bands, and at last the free quarter of an hour. Testing the bands earlier would
// make the strip painted over them unreachable.
void CorpsGrille::taper(QPointF position)
{
    if (const grille::BlocPlace *bloc = blocA(position)) {
        m_conteneur.read(routerProvider)->push(QStringLiteral("/agenda/%1").arg(bloc->rendezVous->id));
        return;
    }
    const grille::ColonnePlacee *colonne = colonneA(position);
    if (!colonne)
        return;
    const GrilleHoraire::Entrees &e = m_grille->entrees();
    if (colonne->absences && colonne->absences->zone.contains(position)) {
        // The strip can stand for several absences, so only the day is passed; a band below passes
        // the id of its own.
        ouvrirIndisponibilite(colonne->jour, std::nullopt);
        return;
    }
    for (auto b = colonne->bandes.rbegin(); b != colonne->bandes.rend(); ++b)
        if (b->zone.contains(position)) {
            ouvrirIndisponibilite(colonne->jour, b->indisponibilite->id);
            return;
        }
    const QDateTime debut = grille::debutDuQuart(
        colonne->jour, grille::quartA(position.y(), m_disposition.plage), m_disposition.plage);
    // A handler given in the entries replaces the default of opening the new appointment page with
    // the day and the hour filled in.
    if (e.creneauLibre) {
        e.creneauLibre(debut);
        return;
    }
    m_conteneur.read(routerProvider)
        ->push(QStringLiteral("/agenda/nouveau?jour=%1&heure=%2")
                   .arg(debut.date().toString(QStringLiteral("yyyy-MM-dd")),
                       debut.time().toString(QStringLiteral("HH:mm"))));
}

void CorpsGrille::ouvrirMenu(const RendezVous &rendezVous, QPointF position)
{
    ouvrirMenuRendezVous(this, m_conteneur, rendezVous, mapToGlobal(position.toPoint()));
}

// Starts a move by ordinary drag. On empty space or on an appointment of another status nothing
// starts, and the moves and the release that follow are ignored for want of an m_glissement.
void CorpsGrille::demarrerGlisse(QPointF position)
{
    const grille::BlocPlace *bloc = blocA(position);
    if (!bloc || bloc->rendezVous->statut != StatutRendezVous::reserve)
        return;
    m_glisseAppuiLong = false;
    commencerGlissement(*bloc->rendezVous, position.y() - bloc->zone.top());
}

// Opens the drag with the appointment's present day and time as target, seconds dropped, so that
// it does not count as moved until the target changes. decalage is the distance from the block's
// top to the pointer: gripped 30 px down, with the pointer at 230, the top is at 200.
void CorpsGrille::commencerGlissement(const RendezVous &rendezVous, double decalage)
{
    if (rendezVous.statut != StatutRendezVous::reserve)
        return;
    const QDateTime debut = toolkit::localTime(rendezVous.debut);
    m_glissement = Glissement{debut.date(), QTime(debut.time().hour(), debut.time().minute()),
        rendezVous.debut, rendezVous, decalage};
    // Escape abandons the drag wherever the focus is.
    grabKeyboard();
    setCursor(Qt::ClosedHandCursor);
    update();
}

// Turns the pointer's place into a day, a time and a candidate instant. It takes a global position
// because the grid may scroll under a still pointer, which changes the local one.
void CorpsGrille::suivreGlissement(QPoint positionGlobale)
{
    if (!m_glissement || m_disposition.colonnes.empty() || width() <= 0)
        return;
    // Near the top or bottom of what shows, the grid scrolls, the faster the deeper the pointer.
    if (QScrollArea *zone = m_grille->defilement()) {
        QWidget *vue = zone->viewport();
        const double y = vue->mapFromGlobal(positionGlobale).y();
        const double hauteur = vue->height();
        // Zero inside the middle area, negative near the top and positive near the bottom. At 20
        // px into the top margin the step is -20, and half of it, 10 px, is scrolled per pointer
        // move.
        double pas = 0;
        if (y < grille::bordDefilement)
            pas = y - grille::bordDefilement;
        else if (y > hauteur - grille::bordDefilement)
            pas = y - (hauteur - grille::bordDefilement);
        if (pas != 0) {
            QScrollBar *barre = zone->verticalScrollBar();
            // Clamped to the scroll range, so pulling beyond either end of the day has no further
            // effect.
            barre->setValue(std::clamp(int(std::lround(barre->value() + pas / 2)), 0, barre->maximum()));
        }
    }
    // Mapped after the scrolling above, so the target is the one now under the pointer.
    const QPointF p = mapFromGlobal(positionGlobale);
    const grille::Plage &plage = m_disposition.plage;
    const grille::ColonnePlacee &colonne = m_disposition.colonnes[size_t(m_disposition.colonneA(p.x()))];
    const RendezVous &r = m_glissement->rendezVous;
    // Rounds to the nearest quarter of an hour. If an hour were 80 px tall, a block top at 205 px
    // would give 205 / 80 * 4 = 10.25, hence 10 quarters, or 2 h 30 after the first hour.
    const long quarts = std::lround((p.y() - m_glissement->decalage) / grille::hauteurHeure * 4);
    // Whole minutes: the division drops leftover seconds.
    const qint64 duree = r.debut.secsTo(r.fin) / 60;
    // The last quarter of the grid at the latest: its range ends at 24 at most.
    const qint64 plafond = std::max<qint64>(0,
        std::min<qint64>((plage.derniere - plage.premiere) * 60 - duree,
            (plage.nombreDeQuarts() - 1) * grille::minutesQuart));
    const qint64 minutes = std::clamp<qint64>(quarts * grille::minutesQuart, 0, plafond);
    // The time the line under the pointer reads, as every block is placed: on a day the clocks
    // change, minutes counted from the first hour as a duration would land an hour off.
    const qint64 murale = plage.premiere * 60 + minutes;
    const QTime heure(int(murale / 60), int(murale % 60));
    // Most pointer moves stay within the same quarter; they stop here without a new conversion or
    // repaint.
    if (colonne.jour == m_glissement->jour && heure == m_glissement->heure)
        return;
    m_glissement->jour = colonne.jour;
    m_glissement->heure = heure;
    // Back at its own time, the appointment keeps its instant (the second showing of a repeated
    // hour included); elsewhere the one rule gives the instant.
    const QDateTime propre = toolkit::localTime(r.debut);
    // Left without a value when the chosen time does not exist that day, as when clocks go
    // forward. The preview then says so and terminerGlissement refuses the move.
    m_glissement->candidat
        = colonne.jour == propre.date() && heure == QTime(propre.time().hour(), propre.time().minute())
        ? std::optional<QDateTime>(r.debut)
        : toolkit::localInstant(colonne.jour, heure);
    update();
}

// Ends the drag and returns true only if a move was launched. Callers may use it freely when no
// drag is under way.
bool CorpsGrille::terminerGlissement(bool abandon)
{
    if (!m_glissement)
        return false;
    // The state is taken out before anything else, so a release that follows Escape finds no drag
    // and cannot launch a move. The keyboard grabbed at the start is given back on all the paths
    // below.
    const Glissement g = *std::exchange(m_glissement, std::nullopt);
    m_glisseAppuiLong = false;
    releaseKeyboard();
    unsetCursor();
    update();
    // A drag dropped where it began is no move, and nothing is sent.
    if (abandon || !g.deplace())
        return false;
    if (!g.candidat) {
        annoncer(this, Formulaire::heureInexistante(), {.ton = TonAnnonce::erreur});
        return false;
    }
    const GrilleHoraire::Entrees &e = m_grille->entrees();
    const QPointer<CorpsGrille> garde(this);
    std::function<QCoro::Task<>()> deplacer;
    // The handler from the entries is preferred when there is one; otherwise the standard action
    // runs. Both closures own copies of the appointment and the instant, because the drag state is
    // already gone.
    if (e.deplacer)
        deplacer = [f = e.deplacer, r = g.rendezVous, d = *g.candidat] { return f(r, d); };
    else
        deplacer = [c = m_conteneur.weak(), garde, r = g.rendezVous, d = *g.candidat] {
            return ActionsRendezVous(*c).deplacer(garde, r, d);
        };
    // Called with an exception from the move. If the grid has since been destroyed there is
    // nowhere to announce it, so it goes to the toolkit's report.
    toolkit::launch(std::move(deplacer), [garde](std::exception_ptr erreur) {
        if (!garde) {
            toolkit::reportUnhandled(erreur);
            return;
        }
        annoncer(garde, Formulaire::messageGenerique, {.ton = TonAnnonce::erreur});
    });
    return true;
}

void CorpsGrille::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    actualiser();
    // Emitted after the layout is redone, so that listeners read the new column positions.
    emit colonnesPlacees();
}

// Escape reaches this widget during a drag because of the keyboard grab; other keys take the usual
// path.
void CorpsGrille::keyPressEvent(QKeyEvent *event)
{
    if (m_glissement && event->key() == Qt::Key_Escape) {
        terminerGlissement(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CorpsGrille::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    const grille::BlocPlace *bloc = blocA(p);
    const grille::ColonnePlacee *colonne = colonneA(p);
    Survol survol;
    if (colonne) {
        // The columns are contiguous in memory, so the pointer's distance from the first one is
        // its index.
        survol.colonne = int(colonne - m_disposition.colonnes.data());
        survol.quart = grille::quartA(p.y(), m_disposition.plage);
    }
    const bool surBloc = bloc != nullptr;
    // During a drag the closed hand stays, whatever the pointer passes over.
    if (!m_glissement) {
        if (bloc)
            setCursor(bloc->rendezVous->statut == StatutRendezVous::reserve ? Qt::OpenHandCursor
                                                                            : Qt::PointingHandCursor);
        else if (colonne)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    // Repaints only when the hovered column or quarter changes, or when the pointer enters or
    // leaves a block, not on each pixel moved.
    if (survol.colonne != m_survol.colonne || survol.quart != m_survol.quart || surBloc != m_surBloc) {
        m_survol = survol;
        m_surBloc = surBloc;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CorpsGrille::leaveEvent(QEvent *event)
{
    if (m_survol.colonne >= 0 || m_surBloc) {
        m_survol = {};
        m_surBloc = false;
        update();
    }
    QWidget::leaveEvent(event);
}

bool CorpsGrille::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *aide = static_cast<QHelpEvent *>(event);
        // No tooltip during a drag. The block's rectangle is passed along, so Qt hides the tip
        // once the pointer leaves that block.
        if (const grille::BlocPlace *bloc = m_glissement ? nullptr : blocA(aide->pos()))
            QToolTip::showText(aide->globalPos(), texte_brut::infobulle(bloc_rendez_vous::infobulle(*bloc->rendezVous)),
                this, bloc->zone.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// Reads the hovered column without checking its index, so it may only be called when zoneSurvol
// has returned a value.
QString CorpsGrille::texteSurvol() const
{
    const QDateTime debut = grille::debutDuQuart(
        m_disposition.colonnes[size_t(m_survol.colonne)].jour, m_survol.quart, m_disposition.plage);
    const QString heure = debut.time().toString(QStringLiteral("HH:mm"));
    return compact() ? heure : QStringLiteral("+ ") + heure + QStringLiteral("  Nouveau rendez-vous");
}

// No highlight over a block or during a drag. The index is checked against the current columns
// because the layout can shrink after the last pointer move: index 5 from a week view means
// nothing in a day view.
std::optional<QRectF> CorpsGrille::zoneSurvol() const
{
    if (m_survol.colonne < 0 || m_surBloc || m_glissement
        || m_survol.colonne >= int(m_disposition.colonnes.size()))
        return std::nullopt;
    const QRectF c = m_disposition.colonnes[size_t(m_survol.colonne)].zone;
    return QRectF(c.left() + 1, m_survol.quart * grille::hauteurQuart, c.width() - 2, grille::hauteurQuart);
}

// Where the dragged appointment would land, or nothing while it is still at its own place. The
// preview covers the whole column width, even if the block itself shares the column with others.
std::optional<QRectF> CorpsGrille::zoneApercu() const
{
    if (!m_glissement || !m_glissement->deplace())
        return std::nullopt;
    const QDate jour = m_glissement->jour;
    for (const grille::ColonnePlacee &c : m_disposition.colonnes)
        if (c.jour == jour) {
            const RendezVous &r = m_glissement->rendezVous;
            const double duree = double(r.debut.secsTo(r.fin) / 60);
            const double haut = grille::positionHeure(m_glissement->heure, m_disposition.plage);
            return QRectF(c.zone.left() + 1, haut, c.zone.width() - 2,
                std::max(grille::hauteurMinimale, duree / 60 * grille::hauteurHeure - 1));
        }
    return std::nullopt;
}

QString CorpsGrille::texteApercu() const
{
    if (!m_glissement)
        return {};
    const QString heure = m_glissement->heure.toString(QStringLiteral("HH:mm"));
    if (!m_glissement->candidat)
        return heure
            + (compact() ? QStringLiteral(" inexistante")
                         : QStringLiteral(" · ") + Formulaire::heureInexistante());
    const QDateTime &debut = *m_glissement->candidat;
    if (compact())
        return heure;
    const RendezVous &r = m_glissement->rendezVous;
    // Adds the duration in whole minutes: 2730 seconds become 45 * 60 = 2700. The end is computed
    // on the instant and then shown in local time, so it stays right across a clock change.
    const QDateTime fin = debut.addSecs(r.debut.secsTo(r.fin) / 60 * 60);
    return heure + QStringLiteral(" – ") + hhmm(toolkit::localTime(fin)) + QStringLiteral(" · ")
        + r.clientNomComplet();
}

// The box around the current-time line, or nothing when the hour is outside the range shown or
// today is not among the columns.
std::optional<QRectF> CorpsGrille::zoneMaintenant() const
{
    const QDateTime local = toolkit::localTime(m_maintenant);
    const grille::Plage &plage = m_disposition.plage;
    if (local.time().hour() < plage.premiere || local.time().hour() >= plage.derniere)
        return std::nullopt;
    for (const grille::ColonnePlacee &c : m_disposition.colonnes)
        if (c.jour == local.date()) {
            const double y = grille::position(local, c.jour, plage);
            // The dot straddles the column's left border; the line's middle is the current time.
            return QRectF(c.zone.left() - 4, y - 4, c.zone.width(), 8);
        }
    return std::nullopt;
}

QString CorpsGrille::texteBande(const Indisponibilite &i) const
{
    const QString motif = motif_indisponibilite::libelle(i.motif);
    return compact() ? motif : i.titre() + QStringLiteral(" · ") + motif;
}

// Finds a painted item by its key and returns its rectangle and its text. As these items are not
// widgets, the texts are rebuilt with the same helpers paintEvent uses, so both agree. An unknown
// key, or an item not on show, gives no value.
std::optional<GrilleHoraire::Element> CorpsGrille::element(const QString &cle) const
{
    const auto jour = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    if (cle == QLatin1String("grille_survol")) {
        if (const std::optional<QRectF> z = zoneSurvol())
            return GrilleHoraire::Element{*z, texteSurvol()};
        return std::nullopt;
    }
    if (cle == QLatin1String("grille_apercu_deplacement")) {
        if (const std::optional<QRectF> z = zoneApercu())
            return GrilleHoraire::Element{*z, texteApercu()};
        return std::nullopt;
    }
    if (cle == QLatin1String("grille_maintenant")) {
        if (const std::optional<QRectF> z = zoneMaintenant())
            return GrilleHoraire::Element{*z, {}};
        return std::nullopt;
    }
    const bool modeStatut = m_couleurs.mode() == ModeCouleursAgenda::statut;
    for (const grille::ColonnePlacee &c : m_disposition.colonnes) {
        if (cle == QStringLiteral("grille_colonne_") + jour(c.jour))
            return GrilleHoraire::Element{c.zone, {}};
        if (c.absences && cle == QStringLiteral("grille_absences_") + jour(c.jour)) {
            QStringList titres;
            for (const Indisponibilite *i : c.absences->indisponibilites)
                titres << i->titre();
            return GrilleHoraire::Element{c.absences->zone, titres.join(QStringLiteral(" · "))};
        }
        for (const grille::BandePlacee &b : c.bandes)
            if (cle == QStringLiteral("grille_indisponibilite_%1").arg(b.indisponibilite->id))
                return GrilleHoraire::Element{b.zone, texteBande(*b.indisponibilite)};
        for (const grille::BlocPlace &b : c.blocs)
            if (cle == QStringLiteral("bloc_rendez_vous_%1").arg(b.rendezVous->id)) {
                const bloc_rendez_vous::Textes t = bloc_rendez_vous::textes(*b.rendezVous, compact(), modeStatut);
                QStringList lignes;
                // Only the lines that the painter would place in this block are returned, not the
                // full texts.
                for (const bloc_rendez_vous::LignePeinte &l :
                    bloc_rendez_vous::Peintre().disposer(b.zone, t, compact()))
                    lignes << l.texte;
                return GrilleHoraire::Element{b.zone, lignes.join(QLatin1Char('\n'))};
            }
    }
    return std::nullopt;
}

// Fills a band with diagonal hatching. The tile is kept between paints and redrawn only when one
// of its two colours changes, as on a change of theme.
void CorpsGrille::peindreHachures(QPainter &p, const QRectF &zone)
{
    const CouleursBelvane &k = couleurs(this);
    const QColor fond = alpha(k.ardoiseFond, 0.7);
    const QColor trait = alpha(k.ardoise, 0.22);
    if (m_hachures.style() == Qt::NoBrush || fond != m_hachuresFond || trait != m_hachuresTrait) {
        // One 10 px tile repeats the 45° lines 10 px apart.
        const qreal ratio = devicePixelRatioF();
        QImage tuile(QSize(10, 10) * ratio, QImage::Format_ARGB32_Premultiplied);
        tuile.setDevicePixelRatio(ratio);
        tuile.fill(fond);
        QPainter t(&tuile);
        t.setRenderHint(QPainter::Antialiasing);
        t.setPen(QPen(trait, 1.5));
        // The middle line crosses the tile from corner to corner. Its two neighbours only touch
        // the other corners, where they supply the line thickness that spills over from adjacent
        // tiles; without them the joins would show gaps.
        for (int dx : {-10, 0, 10})
            t.drawLine(QPointF(dx, 10), QPointF(dx + 10, 0));
        t.end();
        m_hachures = QBrush(tuile);
        m_hachuresFond = fond;
        m_hachuresTrait = trait;
    }
    p.save();
    // Anchors the pattern to the band's own corner, so the hatching begins the same way in each
    // band. The save and restore keep this origin from affecting later fills.
    p.setBrushOrigin(zone.bottomLeft());
    p.fillRect(zone, m_hachures);
    p.restore();
}

// Later strokes cover earlier ones: in each column the lines, bands, absence strip, hover and
// blocks, then the drag preview, and the current time on top. blocA and taper rely on this order,
// so a change here must be matched there.
void CorpsGrille::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const CouleursBelvane &k = couleurs(this);
    const grille::Plage &plage = m_disposition.plage;
    const QRectF visible = event->rect();
    const QFont petite = typographie::police(StyleTexte::labelSmall);
    const QFontMetricsF mesure(petite);
    p.setFont(petite);

    // The rail.
    p.setPen(k.texteDoux);
    for (int h = plage.premiere; h < plage.derniere; ++h) {
        const double y = (h - plage.premiere) * grille::hauteurHeure;
        // The hour is padded to two digits: 8 is written 08:00.
        p.drawText(QRectF(0, y, grille::largeurRail - 6, mesure.height()), Qt::AlignRight | Qt::AlignTop,
            QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
    }

    const bool estCompact = compact();
    const bool modeStatut = m_couleurs.mode() == ModeCouleursAgenda::statut;
    const bloc_rendez_vous::Peintre peintre;
    const std::optional<QRectF> survol = zoneSurvol();
    const std::optional<QRectF> apercu = zoneApercu();

    for (size_t i = 0; i < m_disposition.colonnes.size(); ++i) {
        const grille::ColonnePlacee &c = m_disposition.colonnes[i];
        // Columns well outside the exposed area are skipped; the blocks get the same test
        // vertically further down.
        if (c.zone.right() < visible.left() - 8 || c.zone.left() > visible.right() + 8)
            continue;
        // The 1 px lines are drawn without antialiasing to stay sharp, and it is turned back on
        // for the rounded shapes.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRectF(c.zone.left(), 0, 1, plage.hauteur()), k.bordure);
        const QColor ligne = alpha(k.bordure, 0.6);
        for (int h = plage.premiere; h < plage.derniere; ++h)
            p.fillRect(QRectF(c.zone.left(), (h - plage.premiere) * grille::hauteurHeure, c.zone.width(), 1), ligne);

        p.setRenderHint(QPainter::Antialiasing);
        for (const grille::BandePlacee &b : c.bandes) {
            peindreHachures(p, b.zone);
            // Text lines are 16 px tall and the margins take 6 px of height, so a band needs 22 px
            // for one line and 38 px for two.
            const QRectF texte = b.zone.adjusted(6, 4, -6, -2);
            p.setPen(k.ardoiseTexte);
            const QStringList lignes = deuxLignes(texteBande(*b.indisponibilite), petite, texte.width());
            // Only the lines the band holds: a short band shows its hatching alone.
            for (int l = 0; l < lignes.size() && (l + 1) * 16 <= texte.height(); ++l)
                p.drawText(QRectF(texte.left(), texte.top() + l * 16, texte.width(), 16),
                    Qt::AlignLeft | Qt::AlignVCenter, lignes.at(l));
        }
        if (c.absences) {
            const QRectF z = c.absences->zone;
            p.setPen(Qt::NoPen);
            p.setBrush(k.ardoiseFond);
            p.drawRoundedRect(z, 6, 6);
            QStringList titres;
            for (const Indisponibilite *ind : c.absences->indisponibilites)
                titres << ind->titre();
            p.setPen(k.ardoiseTexte);
            p.drawText(z.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                mesure.elidedText(titres.join(QStringLiteral(" · ")), Qt::ElideRight, z.width() - 12));
        }

        if (survol && int(i) == m_survol.colonne) {
            p.setPen(QPen(alpha(k.accent, 0.6), 1));
            p.setBrush(alpha(k.accent, 0.12));
            p.drawRoundedRect(survol->adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p.save();
            // Clips the label to the highlighted quarter, since a narrow column may not hold it;
            // the restore lifts the clip before the blocks are drawn.
            p.setClipRect(*survol);
            p.setPen(k.accent);
            p.drawText(survol->adjusted(6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, texteSurvol());
            p.restore();
        }

        for (const grille::BlocPlace &b : c.blocs) {
            if (b.zone.bottom() < visible.top() || b.zone.top() > visible.bottom())
                continue;
            const bool deplace
                = m_glissement && m_glissement->rendezVous.id == b.rendezVous->id && m_glissement->deplace();
            // The original stays faintly visible at its old place while the preview shows the new
            // one. The opacity is reset after the block, or the rest of the grid would fade as
            // well.
            if (deplace)
                p.setOpacity(0.35);
            peintre.peindre(p, b.zone, *b.rendezVous, m_couleurs.couleurs(this, *b.rendezVous), k.surface, k.ambre,
                estCompact, modeStatut);
            if (deplace)
                p.setOpacity(1);
        }
    }

    if (apercu) {
        ombre::dessiner(p, *apercu, 6, 3, Theme::de(this) && Theme::de(this)->sombre());
        p.setPen(QPen(k.accent, 2));
        p.setBrush(alpha(k.surface, 0.92));
        p.drawRoundedRect(apercu->adjusted(1, 1, -1, -1), 6, 6);
        // A bold font is set for the preview alone, and its own metrics do the shortening; those
        // of the small font would measure the text too narrow.
        QFont gras = typographie::police(StyleTexte::labelSmall, typographie::definition(StyleTexte::labelSmall).taille, 700);
        p.setFont(gras);
        p.setPen(k.accent);
        const QRectF texte = apercu->adjusted(8, 2, -6, 0);
        p.save();
        p.setClipRect(*apercu);
        p.drawText(QRectF(texte.left(), texte.top(), texte.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(gras).elidedText(texteApercu(), Qt::ElideRight, texte.width()));
        p.restore();
    }

    if (const std::optional<QRectF> z = zoneMaintenant()) {
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        // The dot is the first 8 px of the box and is centred on the column's left border. The
        // line starts where it ends and is 2 px thick, 1 px on each side of the current time.
        p.drawEllipse(QRectF(z->left(), z->top(), 8, 8));
        p.fillRect(QRectF(z->left() + 8, z->center().y() - 1, z->width() - 8, 2), k.accent);
    }
}
