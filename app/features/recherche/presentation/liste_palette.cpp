/*
 * Shows a long list with a few reused row widgets. `afficher` stores the entries, `calculer` works
 * out where each row and header stands, and `placer` binds pooled widgets to the entries that
 * cross the view; scrolling and resizing run `placer` again. The dynamic property "palette_index"
 * tells which entry a row was last filled with, -1 for none, and decides whether it must be
 * refilled. `m_hauts` and `m_entetes` run parallel to `m_entrees`, so `calculer` has to come
 * before `placer` when the entries change.
 */
#include "features/recherche/presentation/liste_palette.h"

#include "core/animation.h"
#include "core/ui/accessibilite.h"
#include "core/ui/libelle.h"
#include "features/recherche/presentation/ligne_palette.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEntete = 32; // a group header's height
constexpr int kMargeListe = 8; // around the rows, inside the list

// The content's height asks for the whole list; the rows are placed by the list itself.
class ContenuListe : public QWidget {
public:
    ContenuListe()
    {
        // Its interface (below) orders what it reads.
        accessibilite::installerFabriques();
    }
    int hauteur = 0;
    QSize sizeHint() const override { return {320, hauteur}; }
    // The minimum height is the whole list, so that a shorter view scrolls the content instead of
    // squeezing it; the width may shrink freely.
    QSize minimumSizeHint() const override { return {0, hauteur}; }
};

// The list of the entries. The rows and the group headers are taken from their pools as the list
// scrolls and filters, in no order of their own: assistive technologies read them as they stand,
// from the top, and the rows set aside last.
class ContenuListeAccessible : public QAccessibleWidget {
public:
    explicit ContenuListeAccessible(QWidget *contenu)
        : QAccessibleWidget(contenu, QAccessible::List)
    { }

    // Count, child and index all come from the same sorted list, so they agree with one another.
    // An index out of range gives null.
    int childCount() const override { return int(enOrdre().size()); }
    QAccessibleInterface *child(int index) const override { return enOrdre().value(index); }
    int indexOfChild(const QAccessibleInterface *enfant) const override
    {
        return int(enOrdre().indexOf(const_cast<QAccessibleInterface *>(enfant)));
    }

private:
    QList<QAccessibleInterface *> enOrdre() const
    {
        QList<QAccessibleInterface *> enfants;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i)
            if (QAccessibleInterface *enfant = QAccessibleWidget::child(i))
                enfants.append(enfant);
        // The key is whether the widget is set aside, then its top: a shown row at 40 gives
        // (false, 40) and comes before a hidden one at 8, which gives (true, 8). `isHidden` looks
        // at the widget's own flag, so the order holds even while the window is not shown.
        const auto place = [](const QAccessibleInterface *i) {
            const auto *w = qobject_cast<const QWidget *>(i->object());
            return std::pair(!w || w->isHidden(), w ? w->y() : 0);
        };
        // Stable, so that children with equal keys keep the order the base class gives them.
        std::stable_sort(enfants.begin(), enfants.end(),
            [&place](const QAccessibleInterface *a, const QAccessibleInterface *b) {
                return place(a) < place(b);
            });
        return enfants;
    }
};

QAccessibleInterface *fabriqueContenuListe(const QString &, QObject *objet)
{
    auto *w = qobject_cast<QWidget *>(objet);
    // `ContenuListe` has no `Q_OBJECT`, so `qobject_cast` can go no further than `QWidget`;
    // `dynamic_cast` tells it from other widgets.
    return w && dynamic_cast<ContenuListe *>(w) ? new ContenuListeAccessible(w) : nullptr;
}

[[maybe_unused]] const bool kFabriqueContenuListeEnregistree
    = accessibilite::enregistrerFabrique(fabriqueContenuListe);

} // namespace

ListePalette::ListePalette(QWidget *parent)
    : ZoneDefilement(new ContenuListe, parent)
    , m_contenu(widget())
{
    setObjectName(QStringLiteral("palette_liste"));
    m_contenu->setObjectName(QStringLiteral("palette_liste_contenu"));
    setFocusPolicy(Qt::NoFocus);
    // Each scroll step, by hand or by the animation of `montrer`, binds the rows to the entries
    // now in view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placer(); });
}

void ListePalette::afficher(std::vector<EntreePalette> entrees, int surlignee, bool touches)
{
    // Worked out at once, before the move below empties `entrees` and before `m_touches` takes its
    // new value.
    const auto memes = [&] {
        if (touches != m_touches || entrees.size() != m_entrees.size())
            return false;
        for (size_t i = 0; i < entrees.size(); ++i) {
            const EntreePalette &a = entrees[i];
            const EntreePalette &b = m_entrees[i];
            if (a.libelle != b.libelle || a.detail != b.detail || a.groupe != b.groupe || a.icone != b.icone
                || a.touches != b.touches)
                return false;
        }
        return true;
    }();
    // The entries are replaced even when they look the same: `ouvrir` cannot be compared and may
    // now act on another record. The rows need no refill for that, since they hold an index and
    // not the action.
    m_entrees = std::move(entrees);
    // An announcement still waiting belonged to the previous list.
    m_aAnnoncer = false;
    if (memes) {
        // Only the highlight moves, and the rows show it over their 200 ms.
        setSurlignee(surlignee);
        return;
    }
    // Set directly and not through `setSurlignee`, because the rows still show the old entries;
    // `placer` gives each its highlight once it is refilled.
    m_surlignee = surlignee;
    m_touches = touches;
    // The rows change entries: none of them keeps an entry's identity.
    for (LignePalette *l : m_lignes)
        l->setProperty("palette_index", -1);
    calculer();
    placer();
}

// Rows set aside are skipped: `placer` gives them their highlight when they come back into use.
void ListePalette::setSurlignee(int surlignee)
{
    if (surlignee == m_surlignee)
        return;
    m_surlignee = surlignee;
    for (LignePalette *l : m_lignes)
        if (l->isVisible())
            l->setSurlignee(l->index() == m_surlignee);
}

// The row may not exist yet when a scroll has just begun, so the request is kept until `placer`
// brings it into view. Without a highlight, a waiting request is cancelled.
void ListePalette::annoncerSurlignee()
{
    m_aAnnoncer = m_surlignee >= 0;
    annoncerSiPlacee();
}

void ListePalette::annoncerSiPlacee()
{
    if (!m_aAnnoncer)
        return;
    LignePalette *l = ligne(m_surlignee);
    if (!l)
        return;
    // Cleared before the event is sent, so that a placement caused by it would not announce the
    // row twice.
    m_aAnnoncer = false;
    QAccessibleEvent evenement(l, QAccessible::Focus);
    accessibilite::signaler(evenement);
}

// Stacks headers and rows from the top margin. For two entries of one group and one of another:
// header at 8, rows at 40 and 84, second header at 128, row at 160, and a total height of 160 + 44
// + 8 = 212.
void ListePalette::calculer()
{
    m_hauts.assign(m_entrees.size(), 0);
    m_entetes.assign(m_entrees.size(), -1);
    int y = kMargeListe;
    for (size_t i = 0; i < m_entrees.size(); ++i) {
        // Compared with the entry just before it, so a group split into two runs would get two
        // headers.
        if (i == 0 || m_entrees[i].groupe != m_entrees[i - 1].groupe) {
            m_entetes[i] = y;
            y += kEntete;
        }
        m_hauts[i] = y;
        y += LignePalette::kHauteur;
    }
    m_hauteur = y + kMargeListe;
    auto *contenu = static_cast<ContenuListe *>(m_contenu);
    if (contenu->hauteur != m_hauteur) {
        contenu->hauteur = m_hauteur;
        // At once, so that the rows are placed over the new height: the scroll bar's need and the
        // size asked of the card, then the content's height and the scroll range.
        QEvent pourLaBarre(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_contenu, &pourLaBarre);
        QEvent pourLaZone(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &pourLaZone);
    }
}

QRect ListePalette::rectEntree(int index) const
{
    if (index < 0 || size_t(index) >= m_hauts.size())
        return {};
    return QRect(kMargeListe, m_hauts[size_t(index)], m_contenu->width() - 2 * kMargeListe, LignePalette::kHauteur);
}

// The visibility test matters: a row set aside keeps the index it last had, and would otherwise be
// returned for an entry no longer in view.
LignePalette *ListePalette::ligne(int index) const
{
    for (LignePalette *l : m_lignes)
        if (l->isVisible() && l->index() == index)
            return l;
    return nullptr;
}

bool ListePalette::eventFilter(QObject *objet, QEvent *event)
{
    // The content narrows when the scroll bar shows: the rows follow its width.
    if (objet == m_contenu && event->type() == QEvent::Resize)
        placer();
    return ZoneDefilement::eventFilter(objet, event);
}

void ListePalette::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that `placer` works with the view's new size.
    ZoneDefilement::resizeEvent(event);
    placer();
}

// The first entry in view takes the first pooled row, the next one the second, and so on; when the
// top entry scrolls out, the rows behind it shift to other entries and are refilled. The pools
// grow on demand and are not trimmed here.
void ListePalette::placer()
{
    const int haut = verticalScrollBar()->value();
    // The view's height, or the whole list before the first layout.
    const int bas = haut + (viewport()->height() > 0 ? viewport()->height() : m_hauteur);
    const int largeur = std::max(0, m_contenu->width() - 2 * kMargeListe);
    size_t ligneLibre = 0;
    size_t titreLibre = 0;
    const auto prendreLigne = [&]() -> LignePalette * {
        if (ligneLibre == m_lignes.size()) {
            auto *l = new LignePalette(m_contenu);
            l->setProperty("palette_index", -1);
            connect(l, &LignePalette::survolee, this, &ListePalette::survolee);
            // The index is read at the moment of the press, so one connection serves the row
            // through all the entries it shows.
            connect(l, &QAbstractButton::clicked, this, [this, l] { emit activee(l->index()); });
            m_lignes.push_back(l);
        }
        return m_lignes[ligneLibre++];
    };
    const auto prendreTitre = [&]() -> Libelle * {
        if (titreLibre == m_titres.size()) {
            auto *t = new Libelle({}, StyleTexte::labelSmall, &CouleursBelvane::texteDoux, m_contenu);
            t->setObjectName(QStringLiteral("palette_groupe"));
            QFont f = t->font();
            f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
            t->setFont(f);
            t->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            t->setContentsMargins(12, 0, 12, 6);
            m_titres.push_back(t);
        }
        return m_titres[titreLibre++];
    };
    for (size_t i = 0; i < m_entrees.size(); ++i) {
        const int y = m_hauts[i];
        // Decided before the row, because a header can be in view while its row is still below.
        // With a header at 128 and its row at 160, it shows while the view's top is above 160.
        if (m_entetes[i] >= 0 && m_entetes[i] < bas && y > haut) {
            Libelle *t = prendreTitre();
            t->setText(m_entrees[i].groupe.toUpper());
            t->setGeometry(kMargeListe, m_entetes[i], largeur, kEntete);
            t->show();
        }
        // Touching the edge does not count: a row from 40 to 84 is left out once the view starts
        // at 84.
        if (y >= bas || y + LignePalette::kHauteur <= haut)
            continue;
        LignePalette *l = prendreLigne();
        // A row that was hidden counts as new even with the right index, so it is filled again and
        // highlighted without a fade. A row that keeps its entry may animate.
        const bool nouvelle = l->property("palette_index").toInt() != int(i) || !l->isVisible();
        if (nouvelle) {
            l->setEntree(int(i), m_entrees[i], m_touches);
            l->setProperty("palette_index", int(i));
        }
        // Comes after `setEntree`, so that any change of selection is told with the new entry's
        // name.
        l->setSurlignee(int(i) == m_surlignee, !nouvelle);
        l->setGeometry(kMargeListe, y, largeur, LignePalette::kHauteur);
        l->show();
    }
    // Resetting the property makes the next use refill the row, whichever entry it gets.
    for (size_t i = ligneLibre; i < m_lignes.size(); ++i) {
        m_lignes[i]->hide();
        m_lignes[i]->setProperty("palette_index", -1);
    }
    for (size_t i = titreLibre; i < m_titres.size(); ++i)
        m_titres[i]->hide();
    // The rows are in place now, so an announcement that was waiting for one can go out.
    annoncerSiPlacee();
}

void ListePalette::montrer(int index, bool versLeBas)
{
    QScrollBar *barre = verticalScrollBar();
    // A scroll still running would fight this one over the bar.
    if (m_defilement)
        m_defilement->stop();
    // Index 0 goes to the very top and not to its row, so that the first header shows too. An
    // index outside the list also goes there, without animation.
    if (index <= 0 || size_t(index) >= m_hauts.size()) {
        barre->setValue(0);
        return;
    }
    const int haut = m_hauts[size_t(index)];
    const int bas = haut + LignePalette::kHauteur;
    const int vue = viewport()->height();
    const int depart = barre->value();
    if (haut >= depart && bas <= depart + vue)
        return;
    // In a view 300 high scrolled to 0, going down to a row from 320 to 364 scrolls to 364 - 300 =
    // 64. Going up from 200 to a row at 40 scrolls to 40.
    const int cible = versLeBas ? bas - vue : haut;
    m_defilement = Animation::lancer(
        this, std::chrono::milliseconds(120), QEasingCurve::OutCubic, [barre, depart, cible](double t) {
            barre->setValue(depart + int(std::lround((cible - depart) * t)));
        });
}
