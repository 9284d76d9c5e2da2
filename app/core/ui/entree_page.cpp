#include "core/ui/entree_page.h"

#include "core/ui/accessibilite.h"
#include "core/ui/largeur_fenetre.h"

#include "toolkit/router/router.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

constexpr char kTitrePage[] = "belvane_titre_page";
constexpr char kZonePage[] = "belvane_zone_page";
constexpr char kSansSaisie[] = "belvane_page_sans_saisie";

bool estPage(const QObject *objet)
{
    return toolkit::router::Router::isPage(objet) || objet->property(kZonePage).toBool();
}

// The marked heading under `parent` that shows in `page`, the children first.
QWidget *titreSous(const QWidget *parent, const QWidget *page)
{
    const QObjectList &enfants = parent->children();
    for (QObject *o : enfants)
        if (auto *w = qobject_cast<QWidget *>(o);
            w && w->property(kTitrePage).toBool() && w->isVisibleTo(page))
            return w;
    for (QObject *o : enfants)
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isHidden() && !estPage(w))
            if (QWidget *titre = titreSous(w, page))
                return titre;
    return nullptr;
}

// The controls of `page` that Tab reaches now, in their order.
QList<QWidget *> arretsDe(QWidget *page)
{
    QList<QWidget *> liste;
    QWidget *fenetre = page->window();
    for (QWidget *w = fenetre->nextInFocusChain(); w && w != fenetre; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisibleTo(fenetre) && w->isEnabled()
            && accessibilite::prendTabulation(w))
            liste.append(w);
    return liste;
}

QWidget *focusDansFenetre(QWidget *fenetre)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == fenetre ? focus : fenetre->focusWidget();
}

class PageAccessible : public QAccessibleWidget {
public:
    explicit PageAccessible(QWidget *page)
        : QAccessibleWidget(page, QAccessible::Pane)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return entree_page::titre(widget());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *fabriquePages(const QString &, QObject *objet)
{
    if (!objet || !objet->isWidgetType() || !estPage(objet))
        return nullptr;
    return new PageAccessible(static_cast<QWidget *>(objet));
}

[[maybe_unused]] const bool kFabriquePagesEnregistree = accessibilite::enregistrerFabrique(fabriquePages);

} // namespace

namespace entree_page {

void marquerTitre(QWidget *titre)
{
    titre->setProperty(kTitrePage, true);
}

void sansSaisieAutomatique(QWidget *page)
{
    page->setProperty(kSansSaisie, true);
}

void annoncerCommePage(QWidget *zone)
{
    accessibilite::installerFabriques();
    zone->setProperty(kZonePage, true);
}

QWidget *pageDe(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (estPage(w))
            return const_cast<QWidget *>(w);
    return nullptr;
}

QString titre(const QWidget *page)
{
    const QWidget *entete = titreSous(page, page);
    QAccessibleInterface *i
        = entete ? QAccessible::queryAccessibleInterface(const_cast<QWidget *>(entete)) : nullptr;
    return i ? i->text(QAccessible::Name) : QString();
}

QWidget *cible(QWidget *page)
{
    // A field takes the keyboard by itself only on a window with a keyboard at hand: on a narrow
    // one, it would bring up the keyboard of the screen over the page.
    const int largeur = LargeurFenetre::de(page);
    const bool clavierALaMain
        = (largeur <= 0 || largeur >= points_rupture::large) && !page->property(kSansSaisie).toBool();
    const QList<QWidget *> liste = arretsDe(page);
    // The first control of the content, past the bar that holds the heading and the areas that
    // only scroll it.
    const QWidget *entete = titreSous(page, page);
    const QWidget *barre = entete ? entete->parentWidget() : nullptr;
    for (QWidget *w : liste) {
        if (barre && barre != page && barre->isAncestorOf(w))
            continue;
        if (qobject_cast<QAbstractScrollArea *>(w) && !accessibilite::prendSaisie(w))
            continue;
        if (accessibilite::prendSaisie(w) && clavierALaMain)
            return w;
        break;
    }
    // A heading still empty (a form whose title comes with its data) names the page soon.
    if (!page->accessibleName().isEmpty() || entete || liste.isEmpty()
        || (accessibilite::prendSaisie(liste.first()) && !clavierALaMain))
        return page;
    return liste.first();
}

QWidget *entrer(QWidget *page)
{
    QWidget *c = cible(page);
    c->setFocus(Qt::OtherFocusReason);
    return c;
}

void contenuArrive(QWidget *vue)
{
    QWidget *page = pageDe(vue);
    if (page && page != vue && focusDansFenetre(page->window()) == page)
        entrer(page);
}

} // namespace entree_page
