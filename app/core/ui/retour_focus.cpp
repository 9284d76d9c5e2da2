#include "core/ui/retour_focus.h"

#include "core/ui/accessibilite.h"
#include "core/ui/surcouche_modale.h"
#include "core/ui/zone_defilement.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <chrono>
#include <limits>

namespace {

constexpr char kBorne[] = "belvane_borne_retour";

// A stop of Tab that can take the keyboard now; a scroll area is none (ZoneDefilement::sauteeParTab).
bool arretDeTabulation(const QWidget *w)
{
    return RetourFocus::aPortee(w) && !w->isWindow() && accessibilite::prendTabulation(w)
        && !ZoneDefilement::sauteeParTab(w);
}

qint64 ecartCarre(const QRect &a, const QRect &b)
{
    const QPoint d = a.center() - b.center();
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}

quint64 actesDuUtilisateur();

// Follows the keyboard given back until the user acts or moves it elsewhere: gone before that (its
// list read again, its page loading), its neighbour takes it once one shows; the control under
// the key first noted takes it as soon as it can (enabled again once the action it opened is done).
class RelaisRetour : public QObject {
public:
    RelaisRetour(QWidget *fenetre, const RetourFocus &but, QWidget *donne)
        : QObject(fenetre)
        , m_but(but)
        , m_donne(donne)
        , m_actes(actesDuUtilisateur())
    {
        connect(qobject_cast<QApplication *>(QCoreApplication::instance()), &QApplication::focusChanged, this,
            [this](QWidget *ancien, QWidget *nouveau) {
                if (!nouveau || nouveau == m_donne)
                    return;
                // Qt hands the keyboard of a control that hides or is disabled to the next in
                // the chain (the rail, past a page that rebuilds): not the user's choice.
                if (ancien && (ancien == m_donne || ancien == m_deplace)
                    && (!ancien->isVisible() || !ancien->isEnabled())) {
                    m_deplace = nouveau;
                    return;
                }
                finir();
            });
        auto *minuterie = new QTimer(this);
        minuterie->setInterval(40);
        connect(minuterie, &QTimer::timeout, this, &RelaisRetour::verifier);
        minuterie->start();
        // A page read again after an action is back in a moment; past that, nothing is moved.
        QTimer::singleShot(std::chrono::seconds(10), this, &RelaisRetour::finir);
    }

private:
    void finir()
    {
        m_fini = true;
        deleteLater();
    }

    bool sousLaCle(const QWidget *w) const
    {
        return w && (w == m_but.controle() || (!m_cle.isEmpty() && w->objectName() == m_cle));
    }

    void verifier()
    {
        if (m_fini)
            return;
        if (actesDuUtilisateur() != m_actes) {
            finir();
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        // The keyboard stays in its window: another window active (a menu) is left alone.
        if (focus && focus->window() != parent())
            return;
        if (focus && focus == m_donne && sousLaCle(focus) && arretDeTabulation(focus))
            return;
        QWidget *cible = m_but.cible();
        if (!cible || cible == focus)
            return;
        const bool tenu = focus && (focus == m_donne) && arretDeTabulation(focus);
        if (tenu && !sousLaCle(cible))
            return;
        m_donne = cible;
        m_deplace = nullptr;
        cible->setFocus(Qt::OtherFocusReason);
    }

    RetourFocus m_but;
    QString m_cle = m_but.cle();
    QPointer<QWidget> m_donne;
    // Where Qt put the keyboard when the control given back went.
    QPointer<QWidget> m_deplace;
    quint64 m_actes;
    bool m_fini = false;
};

// The control the user acted on last, whatever the window; a menu's window (a popup) is left out.
// A popup opened by an assistive technology's act on a control (a menu button pressed through its
// action, the keyboard elsewhere) gives the keyboard to that control when it closes, as it would
// have come back there had the keys pressed it, unless something else took the keyboard meanwhile.
class SuiviActions : public QObject {
public:
    // Lives with the application it watches: a later application gets one of its own.
    static SuiviActions &instance()
    {
        static QPointer<SuiviActions> suivi;
        if (!suivi) {
            QCoreApplication *application = QCoreApplication::instance();
            suivi = new SuiviActions(application);
            application->installEventFilter(suivi);
        }
        return *suivi;
    }

    // An assistive technology's act on `controle`.
    void noter(QWidget *controle)
    {
        ++m_actes;
        if (!controle || controle->window()->windowType() == Qt::Popup)
            return;
        m_dernier = controle;
        m_trace = RetourFocus(controle);
        m_parLecteur = true;
    }
    QWidget *dernier() const { return m_dernier; }
    // Where the control acted on last stood, for when it goes.
    const RetourFocus &trace() const { return m_trace; }
    quint64 actes() const { return m_actes; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            if (objet->isWidgetType()) {
                auto *w = static_cast<QWidget *>(objet);
                if (w->isWindow() && w->windowType() == Qt::Popup) {
                    if (event->type() == QEvent::Show)
                        popupOuvert(w);
                    else
                        popupFerme(w);
                }
            }
            return false;
        }
        const bool appui = event->type() == QEvent::MouseButtonPress;
        if ((!appui && event->type() != QEvent::KeyPress) || !objet->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(objet);
        // An event refused by its receiver goes on to the parents: its first receiver is the one.
        // Events are often made in the same place one after the other (on the stack of the one
        // function that delivers them): the same address is a new event unless it goes up from the
        // last receiver, at the same time.
        const auto horodatage = static_cast<const QInputEvent *>(event)->timestamp();
        if (event == m_evenement && event->type() == m_type && horodatage == m_horodatage && m_receveur
            && w->isAncestorOf(m_receveur))
            return false;
        m_evenement = event;
        m_type = event->type();
        m_horodatage = horodatage;
        m_receveur = w;
        ++m_actes;
        if (w->window()->windowType() == Qt::Popup)
            return false;
        m_parLecteur = false;
        m_parClavier = !appui;
        if (!appui) {
            m_dernier = w;
            m_trace = RetourFocus(w);
            return false;
        }
        // Pressed with the pointer: the button under it, else what takes the keyboard on a click.
        QWidget *controle = nullptr;
        for (QWidget *c = w; c && !controle && !c->isWindow(); c = c->parentWidget())
            if (qobject_cast<QAbstractButton *>(c) || (c->focusPolicy() & Qt::ClickFocus))
                controle = c;
        m_dernier = controle;
        m_trace = RetourFocus(controle);
        return false;
    }

private:
    struct PopupDuLecteur {
        QPointer<QWidget> popup;
        QPointer<QWidget> ouvreur;
        // What had the keyboard in the opener's window when the popup opened.
        QPointer<QWidget> focus;
    };

    using QObject::QObject;

    void popupOuvert(QWidget *popup)
    {
        const QWidget *parent = popup->parentWidget();
        if (auto *menu = qobject_cast<QMenu *>(popup))
            preparerMenu(menu,
                m_dernier && parent && parent->window() == m_dernier->window() ? m_dernier.data() : parent);
        m_popups.removeIf([](const PopupDuLecteur &p) { return !p.popup; });
        if (!m_parLecteur || !m_dernier || !parent || parent->window() != m_dernier->window())
            return;
        m_popups.append({popup, m_dernier, m_dernier->window()->focusWidget()});
    }

    void popupFerme(QWidget *popup)
    {
        for (qsizetype i = 0; i < m_popups.size(); ++i) {
            if (m_popups[i].popup != popup)
                continue;
            const PopupDuLecteur ferme = m_popups.takeAt(i);
            QWidget *ouvreur = ferme.ouvreur;
            if (!ouvreur)
                return;
            // After what its closing runs (an entry's action, which may open a surface or move the
            // keyboard itself).
            QTimer::singleShot(0, ouvreur, [ouvreur, focus = ferme.focus] {
                if (ouvreur->focusPolicy() != Qt::NoFocus && RetourFocus::aPortee(ouvreur)
                    && ouvreur->window()->focusWidget() == focus)
                    ouvreur->setFocus(Qt::PopupFocusReason);
            });
            return;
        }
    }

    // A menu without a name of its own is named after the control that opens it. Opened by the
    // keys or an assistive technology's act, its first entry is highlighted, as a menu bar's are:
    // Down goes to the second, Up to the last, Return presses the first.
    void preparerMenu(QMenu *menu, const QWidget *ouvreur)
    {
        if (menu->accessibleName().isEmpty() && menu->title().isEmpty() && ouvreur)
            if (QAccessibleInterface *i
                = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(ouvreur)))
                menu->setAccessibleName(i->text(QAccessible::Name));
        if ((!m_parLecteur && !m_parClavier) || menu->activeAction())
            return;
        for (QAction *action : menu->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                menu->setActiveAction(action);
                return;
            }
    }

    QPointer<QWidget> m_dernier;
    RetourFocus m_trace;
    quint64 m_actes = 0;
    // Whether the last act was an assistive technology's, or a key's.
    bool m_parLecteur = false;
    bool m_parClavier = false;
    QList<PopupDuLecteur> m_popups;
    const QEvent *m_evenement = nullptr;
    QEvent::Type m_type = QEvent::None;
    quint64 m_horodatage = 0;
    QPointer<QWidget> m_receveur;
};

// From the start, so that the first surface opened knows its opener.
// Only a widget application has controls to follow: the data code's processes and tools run a
// plain core application.
void installerSuiviActions()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        SuiviActions::instance();
}

quint64 actesDuUtilisateur()
{
    return SuiviActions::instance().actes();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installerSuiviActions)

QWidget *RetourFocus::ouvreur(QWidget *fenetre)
{
    if (!fenetre)
        return nullptr;
    if (QWidget *dernier = SuiviActions::instance().dernier(); dernier && dernier->window() == fenetre)
        return dernier;
    if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() == fenetre)
        return focus;
    return fenetre->focusWidget();
}

void RetourFocus::noterAction(QWidget *controle)
{
    SuiviActions::instance().noter(controle);
}

RetourFocus RetourFocus::depuisOuvreur(QWidget *fenetre)
{
    QWidget *o = ouvreur(fenetre);
    if (o && aPortee(o))
        return RetourFocus(o);
    RetourFocus trace = SuiviActions::instance().trace();
    if (!trace.vide() && trace.m_fenetre == fenetre && (!trace.m_controle || trace.m_controle == o)) {
        trace.m_rendu = false;
        return trace;
    }
    return RetourFocus(o);
}

void RetourFocus::borner(QWidget *zone)
{
    zone->setProperty(kBorne, true);
}

RetourFocus::RetourFocus(QWidget *controle)
    : m_controle(controle)
{
    if (!controle)
        return;
    m_cle = controle->objectName();
    m_fenetre = controle->window();
    for (QWidget *c = controle->parentWidget(); c; c = c->parentWidget()) {
        m_places.append({c, QRect(controle->mapTo(c, QPoint(0, 0)), controle->size())});
        if (c->isWindow() || c->property(kBorne).toBool())
            break;
    }
    if (m_places.isEmpty())
        m_places.append({controle, controle->rect()});
}

bool RetourFocus::aPortee(const QWidget *w)
{
    if (!w || !w->isVisible() || !w->isEnabled() || SurcoucheModale::horsDePortee(w))
        return false;
    const SurcoucheModale *surface = SurcoucheModale::de(w);
    return !surface || surface->ouverte();
}

QWidget *RetourFocus::cible() const
{
    if (m_controle && aPortee(m_controle))
        return m_controle;
    for (const Place &place : m_places) {
        QWidget *conteneur = place.conteneur;
        if (!conteneur || !conteneur->isVisible())
            continue;
        // Under the same key the nearest one (rows that share a key), else the nearest control.
        QWidget *proche = nullptr;
        QWidget *memeCle = nullptr;
        qint64 ecart = std::numeric_limits<qint64>::max();
        qint64 ecartCle = ecart;
        for (QWidget *w : conteneur->findChildren<QWidget *>()) {
            if (w == m_controle || !arretDeTabulation(w))
                continue;
            const qint64 e = ecartCarre(QRect(w->mapTo(conteneur, QPoint(0, 0)), w->size()), place.rect);
            if (!m_cle.isEmpty() && w->objectName() == m_cle && e < ecartCle) {
                ecartCle = e;
                memeCle = w;
            }
            if (e < ecart) {
                ecart = e;
                proche = w;
            }
        }
        if (memeCle)
            return memeCle;
        if (proche)
            return proche;
        if (arretDeTabulation(conteneur))
            return conteneur;
    }
    return nullptr;
}

QWidget *RetourFocus::rendre(Qt::FocusReason raison)
{
    if (m_rendu)
        return nullptr;
    m_rendu = true;
    QWidget *c = cible();
    if (c)
        c->setFocus(raison);
    if (m_fenetre)
        new RelaisRetour(m_fenetre, *this, c);
    return c;
}
