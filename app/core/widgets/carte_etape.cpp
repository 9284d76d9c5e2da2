/*
 * Builds and paints a numbered step card whose header folds and unfolds its body. Setters and
 * header clicks change a few flags, then meet in actualiser(), which derives from them what the
 * header shows, what assistive technologies are told and whether the body has to move. The
 * foldable and folded states travel to the header as dynamic properties, which its painting and
 * its accessible interface read back. A change of rule sets the fold anew, while a click just
 * flips it.
 */
#include "core/widgets/carte_etape.h"

#include "core/animation.h"
#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/libelle.h"
#include "core/ui/retour_focus.h"
#include "core/ui/surcouche_modale.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/pastille.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace {

constexpr auto kDuree = std::chrono::milliseconds(220);
// Undrawn strip above and below the card. The layout margins and paintEvent() share it, so that
// the header and the body stay inside the painted frame.
constexpr int kMargeV = 6;
constexpr double kRayonEtape = 20;
// Marks a header for fabriqueAccessible(). EnteteEtape has no Q_OBJECT, so its meta-object is that
// of QAbstractButton and its class name would not tell it apart.
constexpr char kProprieteEntete[] = "belvane_entete_etape";

// The header is announced as a button that is expanded while the card is open.
class AccessibleEntete : public QAccessibleWidget {
public:
    explicit AccessibleEntete(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Button)
    { }
    QAccessible::Role role() const override
    {
        // Read at each call, since the same header becomes a button once the step is done and
        // foldable, and goes back to a grouping when it no longer is.
        return widget()->property("depliable").toBool() ? QAccessible::Button : QAccessible::Grouping;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->property("depliable").toBool()) {
            s.expandable = true;
            s.expanded = !widget()->property("repliee").toBool();
            s.collapsed = !s.expanded;
        }
        return s;
    }
    QStringList actionNames() const override
    {
        // A header out of reach of the modal overlay offers no action; doAction() repeats the
        // test, because a client may still hold names it asked for earlier.
        if (SurcoucheModale::horsDePortee(widget()))
            return {};
        QStringList noms = QAccessibleWidget::actionNames();
        if (widget()->property("depliable").toBool())
            noms.prepend(pressAction());
        return noms;
    }
    void doAction(const QString &action) override
    {
        if (SurcoucheModale::horsDePortee(widget()))
            return;
        if (action == pressAction()) {
            if (auto *b = qobject_cast<QAbstractButton *>(widget())) {
                RetourFocus::noterAction(b);
                // Goes through click(), so a press from assistive technology follows the same path
                // as the mouse: clicked, then basculer().
                b->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// Returns null for objects without the mark, which leaves them to the other factories.
QAccessibleInterface *fabriqueAccessible(const QString &, QObject *objet)
{
    if (objet && objet->isWidgetType() && objet->property(kProprieteEntete).toBool())
        return new AccessibleEntete(static_cast<QWidget *>(objet));
    return nullptr;
}

// Nothing reads this constant: its initialiser does the registration when the program loads, hence
// the maybe_unused.
[[maybe_unused]] const bool kFabriqueEnteteEnregistree
    = accessibilite::enregistrerFabrique(fabriqueAccessible);

class EnteteEtape : public QAbstractButton {
public:
    explicit EnteteEtape(QWidget *parent)
        : QAbstractButton(parent)
    {
        accessibilite::installerFabriques();
        setProperty(kProprieteEntete, true);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    // With heightForWidth(), lets the card's column give the header more height when its title or
    // summary wraps in a narrow window.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return layout() ? layout()->totalHeightForWidth(w) : -1; }

protected:
    // Paints just the hover, press or keyboard focus veil; the card's surface beneath comes from
    // CarteEtape::paintEvent(). A header that cannot fold gets no veil, as a click on it does
    // nothing.
    void paintEvent(QPaintEvent *) override
    {
        if (!property("depliable").toBool())
            return;
        const QColor voile
            = voileEtat(couleurs(this).textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
        if (voile.alpha() == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        // Inset within the card, so that an unfolded card's content does not start on its edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), kRayonEtape - 4, kRayonEtape - 4);
    }
};

// The 32 px disc: the number, or the check once the step is done.
class RondEtape : public QWidget {
public:
    RondEtape(int numero, QWidget *parent)
        : QWidget(parent)
        , m_numero(numero)
    {
        setFixedSize(32, 32);
        // Clicks pass through to the header, which is the button; the chevron, the labels and the
        // pill are set the same way.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setFaite(bool faite)
    {
        m_faite = faite;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const CouleursBelvane &k = couleurs(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_faite ? k.sauge : k.surfaceVariante);
        p.drawEllipse(QRectF(rect()));
        if (m_faite) {
            icones::dessiner(p, QRectF(rect()), 16, glyphes::coche, k.surSauge);
            return;
        }
        p.setFont(typographie::police(StyleTexte::labelLarge));
        p.setPen(k.texteDoux);
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_numero));
    }

private:
    int m_numero;
    bool m_faite = false;
};

// The chevron, drawn turned by `tour` (a fraction of a full turn).
class ChevronEtape : public QWidget {
public:
    explicit ChevronEtape(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(18, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setTour(double tour)
    {
        m_tour = tour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Turns around the centre of the widget: the origin moves there, the painter rotates, then
        // the origin moves back. A turn of 0.5 gives 180 degrees, so the downward chevron points
        // up while the card is open.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_tour * 360);
        p.translate(-width() / 2.0, -height() / 2.0);
        icones::dessiner(p, QRectF(rect()), 18, glyphes::chevronBas, couleurs(this).texteDoux);
    }

private:
    double m_tour = 0;
};

} // namespace

CarteEtape::CarteEtape(int numero, const QString &titre, QWidget *parent)
    : QWidget(parent)
    , m_numero(numero)
{
    setObjectName(QStringLiteral("etape_%1").arg(numero));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, kMargeV, 0, kMargeV);
    colonne->setSpacing(0);

    m_entete = new EnteteEtape(this);
    auto *ligne = new QHBoxLayout(m_entete);
    ligne->setContentsMargins(16, 16, 16, 16);
    ligne->setSpacing(0);
    m_rond = new RondEtape(numero, m_entete);
    ligne->addWidget(m_rond, 0, Qt::AlignVCenter);
    ligne->addSpacing(12);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(0);
    m_titre = new Libelle(titre, StyleTexte::titleMedium, nullptr, m_entete);
    m_titre->setObjectName(QStringLiteral("etape_titre"));
    m_titre->setWordWrap(true);
    m_titre->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(m_titre);
    m_libelleResume = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, m_entete);
    m_libelleResume->setObjectName(QStringLiteral("etape_resume"));
    m_libelleResume->setWordWrap(true);
    m_libelleResume->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(m_libelleResume);
    ligne->addLayout(textes, 1);
    m_pastille = new Pastille(QStringLiteral("Fait"), TonPastille::succes, 0, false, m_entete);
    m_pastille->setObjectName(QStringLiteral("etape_fait"));
    m_pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->addWidget(m_pastille, 0, Qt::AlignVCenter);
    // The gap goes with the chevron: a card that cannot fold ends on the pill, 16 px from its edge.
    m_ecartChevron = new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    ligne->addSpacerItem(m_ecartChevron);
    m_chevron = new ChevronEtape(m_entete);
    m_chevron->setObjectName(QStringLiteral("etape_chevron"));
    ligne->addWidget(m_chevron, 0, Qt::AlignVCenter);
    colonne->addWidget(m_entete);
    connect(m_entete, &QAbstractButton::clicked, this, &CarteEtape::basculer);

    m_corps = new QWidget(this);
    m_corps->setObjectName(QStringLiteral("etape_corps"));
    m_contenu = new QVBoxLayout(m_corps);
    m_contenu->setContentsMargins(16, 0, 16, 16);
    m_contenu->setSpacing(0);
    colonne->addWidget(m_corps);

    // A new card is neither done nor foldable, so it starts open. The first actualiser() still
    // runs to its end, because m_tour starts at -1, which matches no target, and so the chevron
    // gets its 0.5.
    m_repliee = repliableMaintenant();
    actualiser(false);
}

void CarteEtape::setTitre(const QString &titre)
{
    m_titre->setText(titre);
    m_entete->setAccessibleName(titre);
}

void CarteEtape::setFaite(bool faite)
{
    // The exchange stores the new value and hands back the old one. Setting the same value again
    // changes nothing, so a fold chosen by the user survives repeated updates.
    if (std::exchange(m_faite, faite) != faite)
        regleChangee();
}

void CarteEtape::setRepliable(bool repliable)
{
    if (std::exchange(m_repliable, repliable) != repliable)
        regleChangee();
}

void CarteEtape::setGarderOuverte(bool garderOuverte)
{
    if (std::exchange(m_garderOuverte, garderOuverte) != garderOuverte)
        regleChangee();
}

void CarteEtape::setResume(std::optional<QString> resume)
{
    m_resume = std::move(resume);
    // Without animation, also when one is running: the card then jumps to the end of that fold or
    // unfold.
    actualiser(false);
}

void CarteEtape::ajouterContenu(QWidget *composant)
{
    // Start-aligned like a column of the design: text takes the width and wraps, controls keep
    // their own width.
    const bool pleineLargeur = composant->hasHeightForWidth()
        || (composant->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
    // Preferred or Fixed widths carry no ExpandFlag, so such a component stays at its own width on
    // the left; an Expanding one, or one whose height depends on its width, fills the row.
    if (pleineLargeur)
        m_contenu->addWidget(composant);
    else
        m_contenu->addWidget(composant, 0, Qt::AlignLeft);
    // The target height of an unfolding under way was measured without this component. This call
    // ends that animation and lifts the height limit, so the new component is not cut off.
    actualiser(false);
}

void CarteEtape::basculer()
{
    // Leaves m_garderOuverte out: a card kept open by rule can still be folded by a tap, until the
    // next change of rule sets the fold again.
    if (!peutReplier())
        return;
    m_repliee = !m_repliee;
    actualiser(true);
}

void CarteEtape::regleChangee()
{
    // Drops what the user chose by tapping. With repliable already true and garderOuverte false,
    // setFaite(true) gives true here and the card folds; setFaite(false) gives false and it opens.
    m_repliee = repliableMaintenant();
    // A card that is not on screen takes its new state at once instead of animating unseen.
    actualiser(isVisible());
}

// Brings the whole card in line with its flags, and can be called at any time: when the body is
// already where it should be, it stops before the animation part. `anime` chooses between moving
// there and jumping there.
void CarteEtape::actualiser(bool anime)
{
    const bool depliable = peutReplier();
    const bool pliee = repliee();

    static_cast<RondEtape *>(m_rond)->setFaite(m_faite);
    m_pastille->setVisible(m_faite);
    m_chevron->setVisible(depliable);
    m_ecartChevron->changeSize(depliable ? 8 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer resized with changeSize() takes effect only once its layout is invalidated.
    m_entete->layout()->invalidate();
    m_libelleResume->setText(m_resume.value_or(QString()));
    m_libelleResume->setVisible(pliee && m_resume.has_value());

    // The key exists just while the header can be tapped: "etape_2_entete" for a foldable step 2,
    // empty otherwise.
    m_entete->setObjectName(depliable ? QStringLiteral("etape_%1_entete").arg(m_numero) : QString());
    // A fold that changes once the card is built is told to assistive technologies.
    const bool change = m_entete->property("depliable").isValid()
        && (m_entete->property("depliable").toBool() != depliable
            || m_entete->property("repliee").toBool() != pliee);
    // Written after `change` has compared the old values, and before the event below, since a
    // client that reacts to it reads these properties through AccessibleEntete::state().
    m_entete->setProperty("depliable", depliable);
    m_entete->setProperty("repliee", pliee);
    if (change) {
        // In this event the flags name the states that changed, not their new values, which is why
        // expanded and collapsed are both set.
        QAccessible::State etats;
        etats.expandable = true;
        etats.expanded = true;
        etats.collapsed = true;
        QAccessibleStateChangeEvent evenement(m_entete, etats);
        accessibilite::signaler(evenement);
    }
    m_entete->setFocusPolicy(depliable ? Qt::StrongFocus : Qt::NoFocus);
    m_entete->setCursor(depliable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_entete->setAccessibleName(m_titre->text());
    texte_brut::setInfobulle(m_entete,
        depliable ? (pliee ? QStringLiteral("Afficher le détail") : QStringLiteral("Replier")) : QString());
    if (!depliable)
        m_entete->setToolTip(QString());
    // The veil depends on a dynamic property, and setting one does not repaint the widget.
    m_entete->update();

    // The body's height and the chevron's turn move together.
    auto *chevron = static_cast<ChevronEtape *>(m_chevron);
    const double tourCible = pliee ? 0.0 : 0.5;
    // At rest, a folded body is hidden and an open one has no height limit; anything else means an
    // animation is under way or has yet to start.
    const bool dejaLa = pliee ? m_corps->isHidden() : m_corps->maximumHeight() == QWIDGETSIZE_MAX;
    if (dejaLa && m_tour == tourCible)
        return;
    // Direct children only, so animations that belong to widgets within the content keep running.
    for (auto *en : findChildren<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        en->stop();
    const double tourDepart = m_tour;
    // Starts from where an interrupted move stopped. A 200 px body caught at 90 px while folding
    // has a limit of 90 and a turn of 0.225, and unfolds again from those two values without a
    // jump.
    const int hauteurDepart = m_corps->isHidden()     ? 0
        : m_corps->maximumHeight() == QWIDGETSIZE_MAX ? m_corps->height()
                                                      : m_corps->maximumHeight();
    if (!pliee) {
        // The limit goes on before show(), otherwise the body would appear at full height before
        // growing from its start.
        m_corps->setMaximumHeight(hauteurDepart);
        m_corps->show();
    }
    // A body that has not been laid out yet has no usable width; the card's own stands in to
    // measure wrapped text.
    const int largeur = m_corps->width() > 0 ? m_corps->width() : width();
    const int hauteurCible = pliee       ? 0
        : m_contenu->hasHeightForWidth() ? m_contenu->totalHeightForWidth(largeur)
                                         : m_contenu->totalSizeHint().height();
    // The steps may run after the card is destroyed. The chevron is a descendant of the card, so
    // the one guard covers both.
    QPointer<CarteEtape> moi(this);
    auto pas = [moi, chevron, tourDepart, tourCible, hauteurDepart, hauteurCible](double t) {
        if (!moi)
            return;
        // Unfolding a 200 px body from rest, t = 0.5 gives a turn of 0.25 and a limit of 100 px.
        moi->m_tour = tourDepart + (tourCible - tourDepart) * t;
        chevron->setTour(moi->m_tour);
        moi->m_corps->setMaximumHeight(int(std::lround(hauteurDepart + (hauteurCible - hauteurDepart) * t)));
    };
    // Folded, the body is a zero-height strip whose fields take no focus.
    auto fin = [moi, pliee] {
        if (!moi)
            return;
        // Leaves the body in the resting state that `dejaLa` looks for. Without a limit, open
        // content can also grow later.
        if (pliee)
            moi->m_corps->hide();
        else
            moi->m_corps->setMaximumHeight(QWIDGETSIZE_MAX);
    };
    if (!anime) {
        pas(1);
        fin();
        return;
    }
    Animation::lancer(this, kDuree, QEasingCurve::OutCubic, pas, fin);
}

void CarteEtape::paintEvent(QPaintEvent *)
{
    const CouleursBelvane &k = couleurs(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(k.bordure, 1));
    p.setBrush(k.surface);
    // The half pixel puts the 1 px border on whole pixels: in a 300 by 100 widget the frame runs
    // from (0.5, 6.5) to (299.5, 93.5).
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, kMargeV + 0.5, -0.5, -kMargeV - 0.5), kRayonEtape, kRayonEtape);
}
