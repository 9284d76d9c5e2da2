#include "core/ui/surcouche_modale.h"

#include "core/animation.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/ombre.h"
#include "core/ui/zone_defilement.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kRayon = 28;
constexpr int kPoignee = 40; // height of the sheet's drag-handle strip
constexpr double kElevation = 6; // the dialog's shadow
constexpr char kTitre[] = "belvane_titre_surface";

bool contenuDans(const QWidget *conteneur, const QObject *objet)
{
    for (const QObject *o = objet; o; o = o->parent())
        if (o == conteneur)
            return true;
    return false;
}

// The controls of `carte` that Tab stops on, in the order of the window's chain: neither the
// surface itself nor a scroll area (ZoneDefilement::sauteeParTab).
QList<QWidget *> arretsDe(QWidget *carte)
{
    QList<QWidget *> arrets;
    for (QWidget *w = carte->nextInFocusChain(); w && w != carte; w = w->nextInFocusChain())
        if (carte->isAncestorOf(w) && w->isVisibleTo(carte) && w->isEnabled()
            && accessibilite::prendTabulation(w) && !ZoneDefilement::sauteeParTab(w))
            arrets.append(w);
    return arrets;
}

// Assistive technologies read the window's children again: a surface opened or closed changes
// which of them are within reach.
void annoncerEnfants(QWidget *fenetre)
{
    QAccessibleEvent evenement(fenetre, QAccessible::ObjectReorder);
    accessibilite::signaler(evenement);
}

} // namespace

// The surface of the dialog or the sheet.
class CarteModale : public QWidget {
public:
    CarteModale(SurcoucheModale *surcouche)
        : QWidget(surcouche)
        , m_surcouche(surcouche)
    {
        // Never a stop of Tab: it takes the keyboard only while it shows no control (loading).
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        const QRectF r = rect();
        if (m_surcouche->forme() == SurcoucheModale::Forme::fenetre) {
            p.fillRect(r, k.surface);
            return;
        }
        QPainterPath forme;
        if (m_surcouche->forme() == SurcoucheModale::Forme::feuille) {
            // Rounded top corners, square bottom ones.
            forme.addRoundedRect(r.adjusted(0, 0, 0, kRayon), kRayon, kRayon);
            forme = forme.intersected([&] {
                QPainterPath c;
                c.addRect(r);
                return c;
            }());
        } else {
            forme.addRoundedRect(r, kRayon, kRayon);
        }
        p.fillPath(forme, k.surface);
        if (m_surcouche->forme() == SurcoucheModale::Forme::feuille) {
            p.setPen(Qt::NoPen);
            p.setBrush(k.bordureForte);
            p.drawRoundedRect(QRectF(r.center().x() - 16, 18, 32, 4), 2, 2);
        }
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (m_surcouche->forme() == SurcoucheModale::Forme::feuille && e->button() == Qt::LeftButton
            && e->position().y() < kPoignee) {
            m_depart = e->globalPosition().y();
            m_glisse = true;
        }
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_glisse)
            m_surcouche->glisser(std::max(0.0, e->globalPosition().y() - m_depart));
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_glisse) {
            m_glisse = false;
            m_surcouche->finGlisser();
        }
    }

private:
    SurcoucheModale *m_surcouche;
    double m_depart = 0;
    bool m_glisse = false;
};

SurcoucheModale::SurcoucheModale(QWidget *contexte, Forme forme)
    : QWidget(contexte->window())
    , m_forme(forme)
    , m_carte(new CarteModale(this))
{
    // The window's interface hides what lies under an open surface.
    accessibilite::installerFabriques();
    setObjectName(QStringLiteral("surcouche_modale"));
    if (Theme *theme = Theme::de(contexte))
        theme->installer(this);
    setAttribute(Qt::WA_NoMousePropagation);
    m_carte->setObjectName(
        forme == Forme::dialogue ? QStringLiteral("panneau_dialogue") : QStringLiteral("panneau_feuille"));
    auto *disposition = new QVBoxLayout(m_carte);
    disposition->setSpacing(0);
    disposition->setSizeConstraint(QLayout::SetNoConstraint);
    if (forme == Forme::dialogue)
        disposition->setContentsMargins(24, 24, 24, 24);
    else if (forme == Forme::feuille)
        disposition->setContentsMargins(24, kPoignee, 24, 24);
    else
        disposition->setContentsMargins(0, 0, 0, 0);
    hide();
}

SurcoucheModale::~SurcoucheModale()
{
    qApp->removeEventFilter(this);
    // Destroyed with its window: whoever awaits it gets "dismissed" on a later turn.
    if (!m_etat->termine) {
        m_etat->termine = true;
        if (m_etat->suite)
            QMetaObject::invokeMethod(
                qApp,
                [etat = m_etat] {
                    if (auto suite = std::exchange(etat->suite, {}))
                        suite.resume();
                },
                Qt::QueuedConnection);
    }
}

QVBoxLayout *SurcoucheModale::disposition() const
{
    return static_cast<QVBoxLayout *>(m_carte->layout());
}

void SurcoucheModale::setLargeur(int largeur)
{
    m_largeur = largeur;
    placer();
}

void SurcoucheModale::setCadreDialogue(int hauteurMax, int marge, double alignement)
{
    m_hauteurMax = hauteurMax;
    m_margeCotes = marge;
    m_margeHautBas = marge;
    m_alignement = std::clamp(alignement, -1.0, 1.0);
    placer();
}

SurcoucheModale *SurcoucheModale::de(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *s = qobject_cast<const SurcoucheModale *>(w))
            return const_cast<SurcoucheModale *>(s);
    return nullptr;
}

SurcoucheModale *SurcoucheModale::auDessus(const QWidget *fenetre)
{
    if (!fenetre)
        return nullptr;
    // A window's children are in stacking order: ouvrir() raises the surface to the top.
    const QObjectList &enfants = fenetre->children();
    for (auto i = enfants.size(); i-- > 0;)
        if (auto *s = qobject_cast<SurcoucheModale *>(enfants.at(i)); s && s->m_ouverte)
            return s;
    return nullptr;
}

bool SurcoucheModale::horsDePortee(const QWidget *widget)
{
    if (!widget || widget->isWindow())
        return false;
    const QWidget *fenetre = widget->window();
    const SurcoucheModale *dessus = auDessus(fenetre);
    if (!dessus)
        return false;
    // What was raised over the surface after it opened (an announcement) stays within reach.
    const QWidget *enfant = widget;
    while (enfant->parentWidget() != fenetre)
        enfant = enfant->parentWidget();
    const QObjectList &enfants = fenetre->children();
    return enfants.indexOf(enfant) < enfants.indexOf(dessus);
}

void SurcoucheModale::marquerTitre(QWidget *titre)
{
    titre->setProperty(kTitre, true);
}

void SurcoucheModale::ouvrir()
{
    QWidget *fenetre = parentWidget();
    m_retour = RetourFocus::depuisOuvreur(fenetre);
    m_ouverte = true;
    setGeometry(fenetre->rect());
    fenetre->installEventFilter(this);
    qApp->installEventFilter(this);
    placer();
    show();
    raise();
    annoncerEnfants(fenetre);
    // The first field; without one, the default button, else the first control; the surface itself
    // only while it shows none (its content loading). A bottom sheet (a narrow window, where the
    // keyboard is the screen's) opens on no field that takes typed text: it would bring that
    // keyboard up over the sheet.
    const QList<QWidget *> arrets = arretsDe(m_carte);
    QWidget *champ = nullptr;
    QWidget *parDefaut = nullptr;
    for (QWidget *w : arrets) {
        if (!champ && !qobject_cast<QAbstractButton *>(w)
            && (m_forme != Forme::feuille || !accessibilite::prendSaisie(w)))
            champ = w;
        if (auto *poussoir = qobject_cast<QPushButton *>(w); !parDefaut && poussoir && poussoir->isDefault())
            parDefaut = w;
    }
    QWidget *cible = champ ? champ : parDefaut ? parDefaut : m_carte;
    for (qsizetype i = 0; cible == m_carte && i < arrets.size(); ++i)
        if (m_forme != Forme::feuille || !accessibilite::prendSaisie(arrets[i]))
            cible = arrets[i];
    cible->setFocus(Qt::PopupFocusReason);

    if (m_forme == Forme::fenetre) {
        m_progression = 1;
        placer();
        return;
    }
    QPointer<SurcoucheModale> moi(this);
    auto *effet = m_forme == Forme::dialogue ? new QGraphicsOpacityEffect(m_carte) : nullptr;
    if (effet && Animation::actives())
        m_carte->setGraphicsEffect(effet);
    else
        delete effet;
    Animation::lancer(
        this, std::chrono::milliseconds(220), QEasingCurve::OutCubic,
        [moi](double t) {
            if (!moi)
                return;
            moi->m_progression = t;
            if (auto *e = qobject_cast<QGraphicsOpacityEffect *>(moi->m_carte->graphicsEffect()))
                e->setOpacity(t);
            moi->placer();
            moi->update();
        },
        [moi] {
            if (moi && !moi->m_ferme)
                moi->m_carte->setGraphicsEffect(nullptr);
        });
}

void SurcoucheModale::fermer(std::any valeur)
{
    terminer(std::move(valeur));
}

void SurcoucheModale::rejeter()
{
    terminer(std::nullopt);
}

void SurcoucheModale::terminer(std::optional<std::any> valeur)
{
    if (!m_etat->termine) {
        m_etat->termine = true;
        m_etat->valeur = std::move(valeur);
        // The awaiting code resumes on a later turn: never inside the click that closed the
        // surface, nor inside its destructor.
        if (m_etat->suite) {
            QMetaObject::invokeMethod(
                qApp,
                [etat = m_etat] {
                    if (auto suite = std::exchange(etat->suite, {}))
                        suite.resume();
                },
                Qt::QueuedConnection);
        }
    }
    if (m_ferme)
        return;
    m_ferme = true;
    m_ouverte = false;
    qApp->removeEventFilter(this);
    if (parentWidget()) {
        parentWidget()->removeEventFilter(this);
        annoncerEnfants(parentWidget());
    }
    // The window is usable again at once, while the surface fades out.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!m_retour.rendre(Qt::PopupFocusReason)
        && (m_carte->hasFocus() || m_carte->isAncestorOf(QApplication::focusWidget())))
        m_carte->clearFocus();
    emit fermee();
    if (!isVisible() || m_forme == Forme::fenetre) {
        hide();
        deleteLater();
        return;
    }
    QPointer<SurcoucheModale> moi(this);
    const double depart = m_progression;
    if (m_forme == Forme::dialogue && Animation::actives() && !m_carte->graphicsEffect())
        m_carte->setGraphicsEffect(new QGraphicsOpacityEffect(m_carte));
    Animation::lancer(
        this, std::chrono::milliseconds(160), QEasingCurve::InCubic,
        [moi, depart](double t) {
            if (!moi)
                return;
            moi->m_progression = depart * (1 - t);
            if (auto *e = qobject_cast<QGraphicsOpacityEffect *>(moi->m_carte->graphicsEffect()))
                e->setOpacity(moi->m_progression);
            moi->placer();
            moi->update();
        },
        [moi] {
            if (moi) {
                moi->hide();
                moi->deleteLater();
            }
        });
}

QRect SurcoucheModale::geometrieCarte() const
{
    return m_carte->geometry();
}

void SurcoucheModale::placer()
{
    const QRect zone = rect();
    QLayout *l = m_carte->layout();
    if (m_forme == Forme::fenetre) {
        m_carte->setGeometry(zone);
    } else if (m_forme == Forme::dialogue) {
        const int largeur = std::clamp(
            m_largeur, std::min(280, zone.width()), std::max(0, zone.width() - 2 * m_margeCotes));
        int hauteur = l->hasHeightForWidth() ? l->totalHeightForWidth(largeur) : l->totalSizeHint().height();
        const int libre = std::max(0, zone.height() - 2 * m_margeHautBas);
        hauteur = std::min({hauteur, m_hauteurMax, libre});
        const int glissement = int(std::lround((1 - m_progression) * 12));
        const int haut = m_margeHautBas + int(std::floor((libre - hauteur) * (m_alignement + 1) / 2 + 1e-6));
        m_carte->setGeometry((zone.width() - largeur) / 2, haut + glissement, largeur, hauteur);
    } else {
        // The keyboard's height (zero on a desktop) keeps fields above an on-screen keyboard.
        const int clavier = int(QGuiApplication::inputMethod()->keyboardRectangle().height());
        const QMargins m = l->contentsMargins();
        if (m.bottom() != 24 + clavier)
            l->setContentsMargins(m.left(), m.top(), m.right(), 24 + clavier);
        const int largeur = zone.width();
        int hauteur = l->hasHeightForWidth() ? l->totalHeightForWidth(largeur) : l->totalSizeHint().height();
        hauteur = std::min(hauteur, zone.height() * 9 / 16 + clavier);
        const int decalage = int(std::lround((1 - m_progression) * hauteur + m_glisse));
        m_carte->setGeometry(0, zone.height() - hauteur + decalage, largeur, hauteur);
    }
}

void SurcoucheModale::glisser(double decalage)
{
    if (!m_fermable || m_ferme)
        return;
    m_glisse = decalage;
    placer();
}

void SurcoucheModale::finGlisser()
{
    if (m_ferme)
        return;
    if (m_fermable && m_glisse > m_carte->height() * 0.3) {
        rejeter();
        return;
    }
    m_glisse = 0;
    placer();
}

void SurcoucheModale::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const CouleursBelvane &k = couleurs(this);
    QColor voile = k.voile;
    voile.setAlphaF(float(voile.alphaF() * m_progression));
    // The surface hides the scrim and the shadow where it paints every pixel opaque (between its
    // rounded corners, a pixel in from its edges, which a fractional scale may only half cover;
    // while it fades in or out it is translucent): they are not painted there.
    QRegion couverte;
    if (!m_carte->isHidden() && !m_carte->graphicsEffect() && k.surface.alpha() == 255) {
        const QRect c = m_carte->geometry();
        if (m_forme == Forme::fenetre)
            couverte = c;
        else if (m_forme == Forme::feuille)
            couverte = QRegion(c.adjusted(kRayon, 1, -kRayon, 0)) | QRegion(c.adjusted(1, kRayon, -1, 0));
        else
            couverte
                = QRegion(c.adjusted(kRayon, 1, -kRayon, -1)) | QRegion(c.adjusted(1, kRayon, -1, -kRayon));
    }
    for (const QRect &r : QRegion(rect()) - couverte)
        p.fillRect(r, voile);
    if (m_forme == Forme::dialogue) {
        p.setOpacity(m_progression);
        m_ombre.dessiner(p, m_carte->geometry(), kRayon, kElevation,
            Theme::de(this) && Theme::de(this)->sombre(), couverte);
    }
}

void SurcoucheModale::setBoutonSeul(QAbstractButton *bouton)
{
    m_boutonSeul = bouton;
}

void SurcoucheModale::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_fermable && !m_boutonSeul
        && !m_carte->geometry().contains(event->position().toPoint()))
        rejeter();
}

void SurcoucheModale::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_boutonSeul) {
            if (!event->isAutoRepeat() && m_boutonSeul->isEnabled())
                m_boutonSeul->click();
        } else if (m_fermable) {
            rejeter();
        }
        event->accept();
        return;
    }
    // Return and Enter that the button having the keyboard let through press it, as Space does.
    // Those a field let through (a line edit) press nothing, whatever took the keyboard meanwhile.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *bouton = qobject_cast<QAbstractButton *>(m_toucheSur.data());
        if (bouton && bouton == QApplication::focusWidget() && !event->isAutoRepeat()
            && contenuDans(m_carte, bouton) && bouton->isEnabled())
            bouton->click();
        event->accept();
        return;
    }
    // Keys never reach the page under the surface.
    event->accept();
}

bool SurcoucheModale::focusNextPrevChild(bool next)
{
    // Tab cycles through the surface's controls only, however many widgets the window holds.
    const QList<QWidget *> arrets = arretsDe(m_carte);
    if (arrets.isEmpty())
        return true;
    QWidget *courant = QApplication::focusWidget();
    qsizetype i = arrets.indexOf(courant);
    if (i < 0) {
        // From a widget that is no stop (the surface, a scroll area): the stop that follows it.
        i = next ? -1 : 0;
        if (courant && m_carte->isAncestorOf(courant))
            for (QWidget *w = courant->nextInFocusChain(); w && w != courant; w = w->nextInFocusChain())
                if (const qsizetype j = arrets.indexOf(w); j >= 0) {
                    i = next ? j - 1 : j;
                    break;
                }
    }
    const qsizetype n = arrets.size();
    QWidget *suivant = arrets.at(((next ? i + 1 : i - 1) % n + n) % n);
    suivant->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool SurcoucheModale::eventFilter(QObject *objet, QEvent *event)
{
    // A key goes first to what has the keyboard, then up to its containers.
    if (event->type() == QEvent::KeyPress && objet == QApplication::focusWidget())
        m_toucheSur = static_cast<QWidget *>(objet);
    if (objet == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placer();
    } else if (objet == m_carte && event->type() == QEvent::LayoutRequest) {
        // Content that grows or shrinks while the surface is open (a form that shows another
        // section) resizes the surface instead of scrolling inside its first height. The shadow
        // lies outside the surface, where moving it repaints nothing by itself: both places of it
        // are painted again.
        const QRect avant = m_carte->geometry();
        placer();
        if (m_forme == Forme::dialogue && m_carte->geometry() != avant) {
            const int m = ombre::marge(kElevation);
            update(
                QRegion(avant.adjusted(-m, -m, m, m)) | QRegion(m_carte->geometry().adjusted(-m, -m, m, m)));
        }
    } else if (event->type() == QEvent::FocusIn && m_ouverte) {
        // The focus given under the surface (a page that loads and focuses its first field, an
        // assistive technology's focus action) comes back to the surface.
        auto *w = qobject_cast<QWidget *>(objet);
        if (w && w->window() == window() && auDessus(window()) == this && horsDePortee(w)) {
            QWidget *dernier = m_carte->focusWidget();
            if (!dernier || dernier == m_carte || !dernier->isVisible() || !dernier->isEnabled())
                dernier = arretsDe(m_carte).value(0, m_carte);
            dernier->setFocus(Qt::PopupFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && isVisible()) {
        // A key sent to the window itself (nothing there has the keyboard) is this surface's, not
        // the page's nor the frame's under it.
        auto *w = qobject_cast<QWidget *>(objet);
        if (w && w == window() && !contenuDans(this, QApplication::focusWidget())) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    } else if (event->type() == QEvent::Shortcut) {
        // The page's shortcuts sleep while the surface is open; those of this surface and of
        // surfaces opened above it still work.
        QList<QObject *> porteurs;
        if (auto *raccourci = qobject_cast<QShortcut *>(objet))
            porteurs.append(raccourci->parent());
        else if (auto *action = qobject_cast<QAction *>(objet))
            porteurs = action->associatedObjects();
        for (QObject *porteur : std::as_const(porteurs)) {
            auto *w = qobject_cast<QWidget *>(porteur);
            if (!w || w->window() != window() || contenuDans(this, w))
                continue;
            bool dansUneAutre = false;
            for (QObject *o = w; o; o = o->parent())
                if (qobject_cast<SurcoucheModale *>(o))
                    dansUneAutre = true;
            if (!dansUneAutre)
                return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

namespace {

// A window as assistive technologies see it: while a surface is open over it, its children under
// the surface (the page, surfaces opened before) are left out. A widget is first read while it has
// no parent yet when it announces a name from its constructor, and its interface is kept: once
// placed in a window it is a plain widget again, not a window.
class FenetreAccessible : public QAccessibleWidget {
public:
    explicit FenetreAccessible(QWidget *fenetre)
        : QAccessibleWidget(fenetre, QAccessible::Window)
    { }

    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
    }
    int childCount() const override { return int(aPortee().size()); }
    QAccessibleInterface *child(int index) const override { return aPortee().value(index); }
    int indexOfChild(const QAccessibleInterface *enfant) const override
    {
        return int(aPortee().indexOf(const_cast<QAccessibleInterface *>(enfant)));
    }

private:
    QList<QAccessibleInterface *> aPortee() const
    {
        QList<QAccessibleInterface *> enfants;
        if (!widget()->isWindow()) {
            for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i)
                enfants.append(QAccessibleWidget::child(i));
            return enfants;
        }
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface *enfant = QAccessibleWidget::child(i);
            if (enfant && !SurcoucheModale::horsDePortee(qobject_cast<QWidget *>(enfant->object())))
                enfants.append(enfant);
        }
        return enfants;
    }
};

// The first text under `parent` that shows in `carte` (marked as a heading when `marque`): the
// children first, then their own texts, one child after the other.
const QLabel *premierTexte(const QWidget *parent, const QWidget *carte, bool marque)
{
    const QObjectList &enfants = parent->children();
    for (const QObject *o : enfants)
        if (const auto *texte = qobject_cast<const QLabel *>(o); texte && !texte->text().isEmpty()
            && texte->isVisibleTo(carte) && (!marque || texte->property(kTitre).toBool()))
            return texte;
    for (const QObject *o : enfants)
        if (const auto *w = qobject_cast<const QWidget *>(o); w && !w->isHidden())
            if (const QLabel *texte = premierTexte(w, carte, marque))
                return texte;
    return nullptr;
}

// The heading the surface shows now: the text marked as its heading that shows, else the first
// text that shows.
QString titreAffiche(const QWidget *carte)
{
    const QLabel *titre = premierTexte(carte, carte, true);
    if (!titre)
        titre = premierTexte(carte, carte, false);
    return titre ? titre->text() : QString();
}

// The surface is announced as a modal dialog, by the name its caller gave it, else by the heading
// it shows.
class CarteAccessible : public QAccessibleWidget {
public:
    explicit CarteAccessible(QWidget *carte)
        : QAccessibleWidget(carte, QAccessible::Dialog)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return titreAffiche(widget());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.modal = true;
        return etat;
    }
};

// A top-level window of the application's own: a plain widget or a main window, not one of the
// windows of Qt that have an interface of their own (menus, tooltips, dialogs).
bool fenetreSimple(const QWidget *w)
{
    if (!w->isWindow() || w->windowType() != Qt::Window)
        return false;
    for (const QMetaObject *m = w->metaObject(); m; m = m->superClass()) {
        if (m == &QWidget::staticMetaObject || m == &QMainWindow::staticMetaObject)
            return true;
        const char *nom = m->className();
        if (nom[0] == 'Q' && nom[1] >= 'A' && nom[1] <= 'Z')
            return false;
    }
    return false;
}

QAccessibleInterface *fabriqueSurcouche(const QString &, QObject *objet)
{
    if (!objet || !objet->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(objet);
    if (dynamic_cast<CarteModale *>(w))
        return new CarteAccessible(w);
    if (fenetreSimple(w))
        return new FenetreAccessible(w);
    return nullptr;
}

[[maybe_unused]] const bool kFabriqueSurcoucheEnregistree
    = accessibilite::enregistrerFabrique(fabriqueSurcouche);

} // namespace
