/*
 * Breaks the visible items into rows and answers Qt's height-for-width questions with the same
 * computation. disposer does the work: heightForWidth runs it only to measure, setGeometry runs it
 * to move the items, so both find the same breaks. sizeHint describes a single row and minimumSize
 * the largest item, which lets the layout shrink by wrapping. The layout owns its items until
 * takeAt hands them over.
 */
#include "core/ui/disposition_flux.h"

#include <QWidget>

DispositionFlux::DispositionFlux(QWidget *parent, int espaceH, int espaceV)
    : QLayout(parent)
    , m_espaceH(espaceH)
    , m_espaceV(espaceV)
{
    setContentsMargins(0, 0, 0, 0);
}

DispositionFlux::~DispositionFlux()
{
    // Deletes the items only; the widgets they wrap belong to their parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DispositionFlux::setAlignementLignes(Qt::Alignment alignement)
{
    m_lignes = alignement;
    invalidate();
}

void DispositionFlux::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int DispositionFlux::count() const
{
    return int(m_items.size());
}

QLayoutItem *DispositionFlux::itemAt(int index) const
{
    // Out of range gives null, which is how Qt's walks over a layout know where to stop.
    return m_items.value(index);
}

QLayoutItem *DispositionFlux::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations DispositionFlux::expandingDirections() const
{
    return {};
}

bool DispositionFlux::hasHeightForWidth() const
{
    return true;
}

int DispositionFlux::heightForWidth(int largeur) const
{
    return disposer(QRect(0, 0, largeur, 0), false);
}

// Any narrower and the widest item would be cut, while the others can wrap: 60x20 and 90x30 give
// 90x30 plus margins.
QSize DispositionFlux::minimumSize() const
{
    QSize taille;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            taille = taille.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return taille + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize DispositionFlux::sizeHint() const
{
    // One row when there is room for it.
    int largeur = 0, hauteur = 0, visibles = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        largeur += item->sizeHint().width();
        hauteur = std::max(hauteur, item->sizeHint().height());
        ++visibles;
    }
    // Three items 50 wide with gaps of 8 give 150 + 16 = 166. The test keeps an empty layout from
    // counting a negative gap.
    if (visibles > 1)
        largeur += (visibles - 1) * m_espaceH;
    const QMargins m = contentsMargins();
    return QSize(largeur + m.left() + m.right(), hauteur + m.top() + m.bottom());
}

void DispositionFlux::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    disposer(rect, true);
}

int DispositionFlux::disposer(const QRect &zone, bool appliquer) const
{
    const QMargins m = contentsMargins();
    const QRect utile = zone.marginsRemoved(m);
    struct Ligne {
        QList<QLayoutItem *> items;
        int largeur = 0;
        int hauteur = 0;
    };
    QList<Ligne> lignes;
    Ligne courante;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the row is cut to its width; the placing pass below must bound it the
        // same way.
        const QSize t = item->sizeHint().boundedTo(QSize(utile.width(), QWIDGETSIZE_MAX));
        const int ajout = courante.items.isEmpty() ? t.width() : m_espaceH + t.width();
        // A row takes its first item without this test, so no empty row is made. In 200 px with
        // gaps of 8, items of 90, 90 and 60 fill one row to 188, then 188 + 68 = 256 sends the
        // third to a second row.
        if (!courante.items.isEmpty() && courante.largeur + ajout > utile.width()) {
            lignes.append(courante);
            courante = Ligne{};
        }
        // Worked out again rather than taken from ajout, since the row may just have been emptied
        // and then has no leading gap.
        courante.largeur += courante.items.isEmpty() ? t.width() : m_espaceH + t.width();
        courante.hauteur = std::max(courante.hauteur, t.height());
        courante.items.append(item);
    }
    if (!courante.items.isEmpty())
        lignes.append(courante);

    int y = utile.top();
    for (int i = 0; i < lignes.size(); ++i) {
        const Ligne &l = lignes[i];
        if (appliquer) {
            int x = utile.left();
            // QRect::right is left + width - 1, hence the + 1.
            if (m_lignes & Qt::AlignRight)
                x = utile.right() + 1 - l.largeur;
            else if (m_lignes & Qt::AlignHCenter)
                x = utile.left() + (utile.width() - l.largeur) / 2;
            for (QLayoutItem *item : l.items) {
                const QSize t = item->sizeHint().boundedTo(QSize(utile.width(), QWIDGETSIZE_MAX));
                item->setGeometry(QRect(QPoint(x, y + (l.hauteur - t.height()) / 2), t));
                x += t.width() + m_espaceH;
            }
        }
        // The gap goes between rows only, so the height ends at the last row's bottom.
        y += l.hauteur + (i + 1 < lignes.size() ? m_espaceV : 0);
    }
    return y - utile.top() + m.top() + m.bottom();
}
