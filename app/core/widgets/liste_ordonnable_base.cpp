/*
 * Lays out a column of rows by hand inside a scroll area and lets the user reorder them. A handle
 * or the long press seen by eventFilter starts a drag with commencerGlisser, feeds it through
 * glisser and ends it with terminerGlisser; these change m_glisse and m_cible, and disposer places
 * everything from them. Neither a drop nor Alt+arrow reorders m_rangees here: both call deposer,
 * and the new order comes back through montrerRangees, the one place that replaces the list. As
 * m_glisse indexes m_rangees, a drag must be over before the rows change.
 */
#include "core/widgets/liste_ordonnable_base.h"

#include "core/raccourcis/modificateurs.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/ombre.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/poignee_ordonnable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {
constexpr int kHaut = 8;
constexpr int kBas = 88;
constexpr double kElevationGlisse = 4;
constexpr double kRayonGlisse = 16;
constexpr int kBordDefilement = 32;

// -1 for Alt+Up, 1 for Alt+Down, else 0.
int sensDeplacement(const QKeyEvent &touche)
{
    // Compared for equality, not tested as a mask: Alt together with another reported modifier
    // gives 0.
    if (modificateurs::de(touche) != modificateurs::alt)
        return 0;
    return touche.key() == Qt::Key_Up ? -1 : touche.key() == Qt::Key_Down ? 1 : 0;
}
} // namespace

// The scrolled surface: lays the rows out itself (no layout, so that a dragged row can float) and
// draws the lifted row's shadow.
class ContenuListeOrdonnable : public QWidget {
public:
    explicit ContenuListeOrdonnable(ListeOrdonnableBase *liste)
        : m_liste(liste)
    { }

protected:
    // With no layout installed, a child's updateGeometry() only posts a LayoutRequest here, so the
    // rows must be placed again by hand.
    bool event(QEvent *event) override
    {
        // A row or the footer changed its size hint.
        if (event->type() == QEvent::LayoutRequest)
            m_liste->disposer();
        return QWidget::event(event);
    }
    // A parent paints before its children, so the shadow lies beneath all the rows and shows only
    // where they leave pixels unpainted.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_liste->peindreOmbre(p);
    }

private:
    ListeOrdonnableBase *m_liste;
};

ListeOrdonnableBase::ListeOrdonnableBase(QWidget *parent)
    : QScrollArea(parent)
    , m_contenu(new ContenuListeOrdonnable(this))
    , m_appui(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    // The rows take the keyboard and bring themselves into view: the frame around them, which has
    // no name and nothing to do, is no stop of Tab.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // disposer() sizes the content itself; a resizable widget would have that size overridden by
    // the scroll area.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_contenu->setAutoFillBackground(false);
    setWidget(m_contenu);
    m_appui->setSingleShot(true);
    m_appui->setInterval(500);
    connect(m_appui, &QTimer::timeout, this, [this] {
        // m_appuiSur is null if the pressed widget was destroyed during the wait.
        if (!m_appuiSur || m_appuiIndex < 0)
            return;
        // A button pressed under the finger must not stay down nor click when the row is dropped.
        if (auto *bouton = qobject_cast<QAbstractButton *>(m_appuiSur.data()))
            bouton->setDown(false);
        // Grabbed at the point of the press, not at the latest position, so the row keeps the same
        // spot under the finger.
        if (commencerGlisser(m_appuiIndex, m_appuiDepart, m_appuiSur))
            m_parAppuiLong = true;
        // commencerGlisser has cleared the pending press but not m_appuiDernier: the row catches
        // up with the small movement made during the wait.
        glisser(m_appuiDernier);
    });
}

ListeOrdonnableBase::~ListeOrdonnableBase() = default;

QWidget *ListeOrdonnableBase::rangee(int index) const
{
    return index >= 0 && index < m_rangees.size() ? m_rangees.at(index) : nullptr;
}

void ListeOrdonnableBase::setPied(QWidget *pied)
{
    if (m_pied == pied)
        return;
    delete m_pied;
    m_pied = pied;
    if (pied) {
        pied->setParent(m_contenu);
        // setParent() hides a widget, so it has to be shown again.
        pied->show();
        // Tab reaches it after the rows, not after the rest of the window.
        accessibilite::ordonnerTabulation(m_contenu);
    }
    disposer();
}

void ListeOrdonnableBase::setDelaiAppuiLong(std::chrono::milliseconds delai)
{
    m_appui->setInterval(int(delai.count()));
}

PoigneeOrdonnable *ListeOrdonnableBase::nouvellePoignee()
{
    // It has no row yet: montrerRangees gives it its index once the builder has put it inside one.
    return new PoigneeOrdonnable(this, m_contenu);
}

void ListeOrdonnableBase::montrerRangees(const QList<QWidget *> &rangees, int heritiere)
{
    // Read before m_rangees is replaced, since indexDe searches the current list. quittee is set
    // only if the row with the focus is leaving; a row that stays keeps its focus untouched.
    QWidget *focus = QApplication::focusWidget();
    const int avecFocus = indexDe(focus);
    QWidget *quittee
        = avecFocus >= 0 && !rangees.contains(m_rangees.at(avecFocus)) ? m_rangees.at(avecFocus) : nullptr;
    const QList<QWidget *> avant = m_rangees;
    m_rangees = rangees;
    for (int i = 0; i < m_rangees.size(); ++i) {
        QWidget *r = m_rangees.at(i);
        if (r->parentWidget() != m_contenu)
            r->setParent(m_contenu);
        // Rows kept from the previous list already have the filter.
        if (!avant.contains(r))
            surveiller(r);
        // Indexes follow the new order, even for rows kept: commencerGlisser takes a position, not
        // a widget.
        for (PoigneeOrdonnable *poignee : r->findChildren<PoigneeOrdonnable *>())
            poignee->setIndex(i);
        r->show();
    }
    disposer();
    empiler();
    indiquerClavier();
    // Before the old row hides: hidden, it would hand the focus to whatever follows it.
    if (quittee && heritiere >= 0 && heritiere < m_rangees.size()) {
        QWidget *nouvelle = m_rangees.at(heritiere);
        QWidget *cible = nouvelle;
        // When the row itself had the focus, the new row is the target. When a named control had
        // it, the control of the same name is tried first, and the row serves if there is none or
        // it refuses the focus.
        if (focus != quittee && !focus->objectName().isEmpty())
            if (auto *pareil = nouvelle->findChild<QWidget *>(focus->objectName());
                pareil && pareil->focusPolicy() != Qt::NoFocus)
                cible = pareil;
        if (cible->focusPolicy() != Qt::NoFocus)
            cible->setFocus(Qt::OtherFocusReason);
    }
    // Later: one of them may hold the mouse grab of the event being handled.
    for (QWidget *ancienne : avant)
        if (!rangees.contains(ancienne)) {
            ancienne->hide();
            ancienne->deleteLater();
        }
}

int ListeOrdonnableBase::rangeeAvecFocus() const
{
    return indexDe(QApplication::focusWidget());
}

void ListeOrdonnableBase::empiler()
{
    // Each raise() puts a widget last among its siblings, so the order ends as first row to last
    // row, then the footer. This also undoes the raise that disposer gives a dragged row.
    for (QWidget *r : std::as_const(m_rangees))
        r->raise();
    if (m_pied)
        m_pied->raise();
    accessibilite::ordonnerTabulation(m_contenu);
}

void ListeOrdonnableBase::indiquerClavier()
{
    // On what takes the keyboard in each row: the row, else its controls.
    const QString indication
        = m_rangees.size() > 1 ? QStringLiteral("Alt+↑ ou Alt+↓ pour déplacer") : QString();
    for (QWidget *r : std::as_const(m_rangees)) {
        if (r->focusPolicy() & Qt::TabFocus) {
            accessibilite::setIndication(r, indication);
            continue;
        }
        // A control with a focus proxy passes the focus on, so the hint would never be met there.
        for (QWidget *controle : r->findChildren<QWidget *>())
            if ((controle->focusPolicy() & Qt::TabFocus) && !controle->focusProxy())
                accessibilite::setIndication(controle, indication);
    }
}

void ListeOrdonnableBase::surveiller(QWidget *rangee)
{
    // Runs once, when the row enters the list: children added to it later are not watched
    // themselves. Handles are left out because they drive the drag through the public methods.
    rangee->installEventFilter(this);
    for (QWidget *enfant : rangee->findChildren<QWidget *>())
        if (!qobject_cast<PoigneeOrdonnable *>(enfant))
            enfant->installEventFilter(this);
}

int ListeOrdonnableBase::indexDe(const QObject *objet) const
{
    // Climbs from the object to its ancestors, so a control deep inside a row gives that row's
    // index. Null, the footer and anything outside the rows give -1.
    for (int i = 0; i < m_rangees.size(); ++i) {
        const QWidget *r = m_rangees.at(i);
        for (const QObject *o = objet; o; o = o->parent())
            if (o == r)
                return i;
    }
    return -1;
}

int ListeOrdonnableBase::hauteurDe(QWidget *w, int largeur) const
{
    // The explicit minimum and maximum win over the hints: a hint of 40 with a minimum hint of 48
    // and a maximum height of 44 gives 44.
    int h = w->hasHeightForWidth() ? w->heightForWidth(largeur) : w->sizeHint().height();
    h = std::max(h, w->minimumSizeHint().height());
    return std::clamp(h, w->minimumHeight(), w->maximumHeight());
}

void ListeOrdonnableBase::disposer()
{
    const int largeur = viewport()->width();
    QList<int> hauteurs;
    hauteurs.reserve(m_rangees.size());
    for (QWidget *r : std::as_const(m_rangees))
        hauteurs.append(hauteurDe(r, largeur));

    // The others close up; the dragged row's place opens at m_cible.
    int y = kHaut;
    // Counts the rows placed so far, without the dragged one. With three rows of 50 px, m_glisse 0
    // and m_cible 1, the second row goes to 8, the gap covers 58 to 108 and the third row goes to
    // 108.
    int place = 0;
    for (int i = 0; i < m_rangees.size(); ++i) {
        if (i == m_glisse)
            continue;
        if (m_glisse >= 0 && place == m_cible)
            y += hauteurs.at(m_glisse);
        m_rangees.at(i)->setGeometry(0, y, largeur, hauteurs.at(i));
        y += hauteurs.at(i);
        ++place;
    }
    if (m_glisse >= 0) {
        // Landing after the last row: the loop ended before it could open this gap.
        if (place == m_cible)
            y += hauteurs.at(m_glisse);
        QWidget *libre = m_rangees.at(m_glisse);
        libre->setGeometry(0, int(std::lround(m_yLibre)), largeur, hauteurs.at(m_glisse));
        libre->raise();
    }
    if (m_pied) {
        const int h = hauteurDe(m_pied, largeur);
        m_pied->setGeometry(0, y, largeur, h);
        y += h;
    }
    m_contenu->resize(largeur, y + kBas);
    // The shadow is painted on the content, which moving a row does not fully repaint.
    m_contenu->update();
}

bool ListeOrdonnableBase::commencerGlisser(int index, QPointF global, QWidget *)
{
    if (m_glisse >= 0 || index < 0 || index >= m_rangees.size())
        return false;
    // A long press still waiting must not fire during a drag started by a handle.
    annulerAppui();
    QWidget *r = m_rangees.at(index);
    m_glisse = index;
    // The gap first opens where the row already was, so nothing jumps at the start.
    m_cible = index;
    m_yLibre = r->y();
    m_prise = m_contenu->mapFromGlobal(global).y() - r->y();
    disposer();
    return true;
}

void ListeOrdonnableBase::glisser(QPointF global)
{
    if (m_glisse < 0)
        return;
    // Scrolls first: the mapping to content coordinates below depends on the scroll position.
    defilerSiBord(global);
    QWidget *libre = m_rangees.at(m_glisse);
    const int h = libre->height();
    int total = 0;
    QList<int> autres;
    for (int i = 0; i < m_rangees.size(); ++i)
        if (i != m_glisse) {
            autres.append(m_rangees.at(i)->height());
            total += m_rangees.at(i)->height();
        }
    // The row may float at most half its height above the first place or below the last one.
    m_yLibre = std::clamp(m_contenu->mapFromGlobal(global).y() - m_prise, double(kHaut) - h / 2.0,
        double(kHaut + total) + h / 2.0);

    // The landing place whose top is nearest to where the row floats now.
    int meilleure = 0;
    double ecart = std::abs(m_yLibre - kHaut);
    int haut = kHaut;
    for (int t = 1; t <= autres.size(); ++t) {
        haut += autres.at(t - 1);
        // With others of 50 px the tops are 8, 58 and 108: a row at 40 is 32 from the first and 18
        // from the second, so it lands at 1. On a tie the upper place stays. The result counts
        // places without the dragged row, which is also its final index.
        if (const double e = std::abs(m_yLibre - haut); e < ecart) {
            ecart = e;
            meilleure = t;
        }
    }
    m_cible = meilleure;
    disposer();
}

void ListeOrdonnableBase::terminerGlisser()
{
    if (m_glisse < 0)
        return;
    const int ancien = m_glisse;
    const int final = m_cible;
    // Cleared before deposer, which may call montrerRangees at once: disposer would otherwise
    // still lay out a floating row by its old index.
    m_glisse = -1;
    m_cible = -1;
    m_parAppuiLong = false;
    if (ancien != final) {
        deposer(ancien, final);
    } else {
        // Same place: no new order will come, so the row settles and the stacking is restored
        // here.
        disposer();
        empiler();
    }
}

void ListeOrdonnableBase::deplacerAuClavier(int index, int sens)
{
    const int final = index + sens;
    // At either end of the list, or during a drag, the key does nothing.
    if (m_glisse >= 0 || final < 0 || final >= m_rangees.size())
        return;
    annulerAppui();
    // Told first: a save that answers at once (a refusal, rows built anew) comes after it.
    annoncer(this, QStringLiteral("Déplacé en position %1 sur %2.").arg(final + 1).arg(m_rangees.size()));
    deposer(index, final);
    // Asked again after deposer, which may have replaced the rows and moved the focus.
    if (const int avecFocus = rangeeAvecFocus(); avecFocus >= 0)
        ensureWidgetVisible(m_rangees.at(avecFocus));
}

void ListeOrdonnableBase::abandonnerGlisser()
{
    // Lays nothing out: the row stays where it floats until the next disposer(), such as the one
    // in montrerRangees.
    annulerAppui();
    m_glisse = -1;
    m_cible = -1;
    m_parAppuiLong = false;
}

void ListeOrdonnableBase::annulerAppui()
{
    m_appui->stop();
    m_appuiSur = nullptr;
    m_appuiIndex = -1;
}

void ListeOrdonnableBase::defilerSiBord(QPointF global)
{
    const double y = viewport()->mapFromGlobal(global).y();
    QScrollBar *barre = verticalScrollBar();
    // One step per call, larger the nearer the pointer is to the edge or the further past it: 10
    // px below the top gives 11 px, 8 px above it gives 20. The scroll bar keeps the value in its
    // range.
    if (y < kBordDefilement)
        barre->setValue(barre->value() - int(std::ceil((kBordDefilement - y) / 2)));
    else if (y > viewport()->height() - kBordDefilement)
        barre->setValue(barre->value() + int(std::ceil((y - viewport()->height() + kBordDefilement) / 2)));
}

void ListeOrdonnableBase::peindreOmbre(QPainter &p) const
{
    if (m_glisse < 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const Theme *theme = Theme::de(this);
    ombre::dessiner(p, QRectF(m_rangees.at(m_glisse)->geometry()), kRayonGlisse, kElevationGlisse,
        theme && theme->sombre());
}

bool ListeOrdonnableBase::eventFilter(QObject *objet, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *souris = static_cast<QMouseEvent *>(event);
        if (souris->button() == Qt::LeftButton && m_glisse < 0) {
            const int index = indexDe(objet);
            if (index >= 0) {
                // The press is not consumed, so a button still works. If a child ignores it, Qt
                // offers it to the parent and it passes here again: m_appuiSur ends as the last
                // watched widget to be offered it.
                m_appuiSur = qobject_cast<QWidget *>(objet);
                m_appuiIndex = index;
                m_appuiDepart = souris->globalPosition();
                m_appuiDernier = m_appuiDepart;
                m_appui->start();
            }
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *souris = static_cast<QMouseEvent *>(event);
        // Only a drag begun by long press is followed here; m_parAppuiLong stays false for a
        // handle's drag.
        if (m_parAppuiLong && m_glisse >= 0) {
            glisser(souris->globalPosition());
            return true;
        }
        if (m_appui->isActive() && objet == m_appuiSur) {
            m_appuiDernier = souris->globalPosition();
            // Moving this far means something other than a long press: with a distance of 10, 6 px
            // across and 5 down cancel it.
            if ((m_appuiDernier - m_appuiDepart).manhattanLength() >= QApplication::startDragDistance())
                annulerAppui();
        }
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // Taken before any shortcut of the window that would claim the same keys.
        const int sens = sensDeplacement(*static_cast<QKeyEvent *>(event));
        if (sens == 0 || indexDe(objet) < 0)
            break;
        event->accept();
        // Accepting the ShortcutOverride makes Qt send the KeyPress that follows; moving on both
        // would shift the row twice.
        if (event->type() == QEvent::KeyPress)
            deplacerAuClavier(indexDe(objet), sens);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_parAppuiLong && m_glisse >= 0) {
            // Updates the landing place to the point of release before dropping. The release is
            // then consumed, so the widget under the finger does not see it.
            glisser(static_cast<QMouseEvent *>(event)->globalPosition());
            terminerGlisser();
            return true;
        }
        if (objet == m_appuiSur)
            annulerAppui();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(objet, event);
}

void ListeOrdonnableBase::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A new width can change the height of rows that wrap. This also runs when the vertical scroll
    // bar appears and narrows the viewport.
    disposer();
}
