/*
 * Draws a floating announcement near the bottom of its parent, slides and fades it in and out, and
 * lets the mouse drag it away. entrer() places and shows the bar, then starts its timer if it has
 * one; the timeout, "Annuler" and a long enough drag all lead to sortir(), which emits partie()
 * and deletes the bar. Position and opacity both follow from m_progression (0 out, 1 in) and the
 * drag offset m_glisse. Scroll room taken by degager() is given back by the exit or the
 * destructor.
 */
#include "core/widgets/barre_annonce.h"

#include "core/animation.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/ombre.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/hote_annonces.h"

#include "toolkit/async/unhandled_error.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

// The same elevation sizes the margin and draws the shadow, so the two change together.
constexpr double kElevation = 6;
constexpr double kRayon = 18;

struct TeinteAnnonce {
    RoleCouleur cercle;
    RoleCouleur glyphe;
    char32_t code;
    const char *nom;
};

TeinteAnnonce teinte(TonAnnonce ton)
{
    switch (ton) {
    case TonAnnonce::succes:
        return {&CouleursBelvane::saugeFond, &CouleursBelvane::sauge, glyphes::coche, "succes"};
    case TonAnnonce::erreur:
        return {&CouleursBelvane::erreurFond, &CouleursBelvane::erreur, glyphes::attentionCercle, "erreur"};
    case TonAnnonce::info:
        break;
    }
    return {&CouleursBelvane::ardoiseFond, &CouleursBelvane::ardoise, glyphes::information, "info"};
}

// Room kept inside the widget on each side of the painted surface for the shadow. Geometry set on
// the widget includes it; zoneAuRepos() leaves it out.
int marge()
{
    return ombre::marge(kElevation);
}

// A notification: the role that readers say as it shows, without the keyboard going to it.
QAccessibleInterface *fabriqueAnnonce(const QString &, QObject *objet)
{
    auto *barre = qobject_cast<BarreAnnonce *>(objet);
    return barre ? new QAccessibleWidget(barre, QAccessible::Notification) : nullptr;
}

// Only the registration made by the initialiser matters; the value itself is not read.
[[maybe_unused]] const bool kFabriqueAnnonceEnregistree = accessibilite::enregistrerFabrique(fabriqueAnnonce);

} // namespace

BarreAnnonce::BarreAnnonce(QWidget *fenetre, const QString &message, OptionsAnnonce options)
    : QWidget(fenetre)
    , m_ton(options.ton)
{
    accessibilite::installerFabriques();
    setObjectName(QStringLiteral("annonce"));
    const TeinteAnnonce t = teinte(m_ton);
    setProperty("ton", QString::fromLatin1(t.nom));

    auto *rangee = new QHBoxLayout(this);
    const int m = marge();
    rangee->setContentsMargins(m + 12, m + 10, m + (options.action ? 8 : 16), m + 10);
    rangee->setSpacing(12);
    // The host gives the height for the width; no minimum from the layout may override it.
    rangee->setSizeConstraint(QLayout::SetNoConstraint);

    auto *icone = new IconeGlyphe(t.code, 16, t.glyphe, this);
    icone->setObjectName(QStringLiteral("annonce_icone"));
    icone->setFond(t.cercle, 32);
    rangee->addWidget(icone, 0, Qt::AlignVCenter);

    auto *texte = new Libelle(message, StyleTexte::bodyMedium, &CouleursBelvane::textePrincipal, this);
    texte->setObjectName(QStringLiteral("annonce_message"));
    texte->setStyleTexte(StyleTexte::bodyMedium, 14, 500);
    QSizePolicy politique = texte->sizePolicy();
    politique.setHorizontalPolicy(QSizePolicy::Expanding);
    texte->setSizePolicy(politique);
    // After the policy: wrapping marks the height as depending on the width.
    texte->setWordWrap(true);
    rangee->addWidget(texte, 1, Qt::AlignVCenter);

    if (options.action) {
        auto *annuler = boutons::texte(QStringLiteral("Annuler"), this);
        annuler->setObjectName(QStringLiteral("annonce_action"));
        annuler->setProperty("compact", true);
        rangee->addWidget(annuler, 0, Qt::AlignVCenter);
        // Once the exit has begun a click does nothing, so the action runs at most once. The exit
        // starts before the action, so the bar leaves even if the action throws, and the exception
        // is caught here because it must not travel through Qt's event delivery.
        connect(annuler, &QPushButton::clicked, this, [this, action = std::move(options.action)] {
            if (m_sortie)
                return;
            sortir();
            try {
                action();
            } catch (...) {
                toolkit::reportUnhandled(std::current_exception());
            }
        });
    } else {
        // persistante() relies on this timer existing only for a bar without an action. It is
        // started by entrer(), not here.
        m_minuterie = new QTimer(this);
        m_minuterie->setSingleShot(true);
        m_minuterie->setInterval(int(HoteAnnonces::duree.count()));
        connect(m_minuterie, &QTimer::timeout, this, &BarreAnnonce::sortir);
    }
    setAccessibleName(message);
    // An explicit hide() keeps the bar from appearing along with its parent before entrer() is
    // called.
    hide();
}

BarreAnnonce::~BarreAnnonce()
{
    // Covers a bar destroyed before its exit has finished, for instance with its window.
    rendreLaPlace();
}

QString BarreAnnonce::message() const
{
    // Finds the label by the object name given in the constructor; renaming one without the other
    // would make this return an empty string.
    auto *texte = findChild<QLabel *>(QStringLiteral("annonce_message"));
    return texte ? texte->text() : QString();
}

QRect BarreAnnonce::zoneAuRepos() const
{
    QWidget *fenetre = parentWidget();
    if (!fenetre)
        return {};
    const int largeurFenetre = fenetre->width();
    // Below the threshold the bar leaves 16 pixels on each side: a window 360 wide gives a width
    // of 328 and a left edge at 16.
    const int largeur = largeurFenetre >= points_rupture::large ? 480 : std::max(0, largeurFenetre - 32);
    const int hauteur = layout()->totalHeightForWidth(largeur + 2 * marge()) - 2 * marge();
    return {(largeurFenetre - largeur) / 2, fenetre->height() - 16 - hauteur, largeur, hauteur};
}

void BarreAnnonce::degager()
{
    QWidget *fenetre = parentWidget();
    if (!m_contexte || !fenetre || !m_contexte->isVisible())
        return;
    ZoneDefilement *zone = nullptr;
    // The nearest scrolling ancestor wins; outer areas are not touched.
    for (QWidget *w = m_contexte->parentWidget(); w && !zone; w = w->parentWidget())
        zone = qobject_cast<ZoneDefilement *>(w);
    if (!zone)
        return;
    // The bottom of what the message is about, where the area shows it now.
    const int bas = m_contexte->mapTo(fenetre, QPoint(0, m_contexte->height())).y();
    const QRect vue(zone->viewport()->mapTo(fenetre, QPoint()), zone->viewport()->size());
    const int haut = zoneAuRepos().top() - 8;
    // Scrolls only when the bottom edge is both below the bar's top limit and still in view;
    // something already scrolled out of sight is left there. The 1 is added because
    // QRect::bottom() is the last pixel inside, while `bas` is the edge just past it.
    if (bas <= haut || bas > vue.bottom() + 1)
        return;
    QScrollBar *barre = zone->verticalScrollBar();
    // With the scroll bar at 100, `bas` at 700 and `haut` at 660, the target is 140.
    const int cible = barre->value() + bas - haut;
    // The content can scroll to `cible` once the visible part ends that much higher.
    QWidget *contenu = zone->widget();
    const int hauteurContenu = contenu ? zone->heightForWidth(contenu->width()) : 0;
    // The room missing below the content: for a target of 440, an area 600 high and content 1000
    // high, it is 40. Zero or less means the content is already long enough.
    const int reserve = cible + zone->contentsRect().height() - hauteurContenu;
    if (reserve > zone->reserveBas()) {
        zone->setReserveBas(reserve);
        m_zoneDegagee = zone;
    }
    // A scroll bar clamps its value to the current range, so this goes as far as it can now and
    // the deferred call below completes the move.
    barre->setValue(cible);
    // The range may follow the new room only once the area has laid itself out again.
    QTimer::singleShot(0, zone, [zone, cible] { zone->verticalScrollBar()->setValue(cible); });
}

void BarreAnnonce::rendreLaPlace()
{
    if (m_zoneDegagee)
        m_zoneDegagee->setReserveBas(0);
    m_zoneDegagee = nullptr;
}

void BarreAnnonce::placer()
{
    QWidget *fenetre = parentWidget();
    if (!fenetre)
        return;
    const int m = marge();
    const int largeurFenetre = fenetre->width();
    const int largeur = largeurFenetre >= points_rupture::large ? 480 : std::max(0, largeurFenetre - 32);
    const int hauteur = layout()->totalHeightForWidth(largeur + 2 * m);
    // Starts the bar 16 pixels low and brings it to 0 as the progression reaches 1.
    const double glissement = (1 - m_progression) * 16;
    const int x = (largeurFenetre - largeur) / 2 - m + int(std::lround(m_glisse.x()));
    const int y
        = fenetre->height() - 16 - (hauteur - 2 * m) - m + int(std::lround(glissement + m_glisse.y()));
    setGeometry(x, y, largeur + 2 * m, hauteur);
}

void BarreAnnonce::appliquerProgression(double t)
{
    m_progression = t;
    // Turns the drag into a share of fading: a full width sideways or 80 pixels down counts as 1.
    // At full progression, a drag 40 pixels down leaves an opacity of 0.5.
    const double glisse = std::max(std::abs(m_glisse.x()) / std::max(1, width()), m_glisse.y() / 80.0);
    const double opacite = std::clamp(t * (1 - glisse), 0.0, 1.0);
    if (opacite < 1) {
        auto *effet = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
        if (!effet) {
            effet = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effet);
        }
        effet->setOpacity(opacite);
    } else if (graphicsEffect()) {
        // At full opacity the effect is dropped, which also deletes it, and the bar paints
        // directly again.
        setGraphicsEffect(nullptr);
    }
    placer();
}

void BarreAnnonce::entrer()
{
    placer();
    show();
    raise();
    degager();
    // Shown, a notification is read where the platform says so (the showing above); elsewhere the
    // alert says it.
    QAccessibleEvent annonce(this, QAccessible::Alert);
    accessibilite::signaler(annonce);
    QPointer<BarreAnnonce> moi(this);
    Animation::lancer(this, std::chrono::milliseconds(250), QEasingCurve::OutCubic, [moi](double t) {
        // Stops the entrance from overwriting the exit's progression when sortir() is called
        // before the 250 ms are over.
        if (moi && !moi->m_sortie)
            moi->appliquerProgression(t);
    });
    if (m_minuterie)
        m_minuterie->start();
}

void BarreAnnonce::sortir()
{
    if (m_sortie)
        return;
    m_sortie = true;
    if (m_minuterie)
        m_minuterie->stop();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<BarreAnnonce> moi(this);
    // An exit begun during the entrance continues from where the bar stands: from 0.6, halfway
    // through the eased exit gives 0.3.
    const double depart = isVisible() ? m_progression : 0;
    Animation::lancer(
        this, std::chrono::milliseconds(180), QEasingCurve::InCubic,
        [moi, depart](double t) {
            if (moi)
                moi->appliquerProgression(depart * (1 - t));
        },
        [moi] {
            if (!moi)
                return;
            moi->hide();
            moi->rendreLaPlace();
            emit moi->partie();
            // Deferred deletion comes last, so that slots connected to partie() still receive a
            // live object.
            moi->deleteLater();
        });
}

void BarreAnnonce::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF surface = QRectF(rect()).adjusted(marge(), marge(), -marge(), -marge());
    Theme *theme = Theme::de(this);
    ombre::dessiner(p, surface, kRayon, kElevation, theme && theme->sombre());
    p.setPen(QPen(k.bordure, 1));
    p.setBrush(k.surface);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp.
    p.drawRoundedRect(surface.adjusted(0.5, 0.5, -0.5, -0.5), kRayon, kRayon);
}

void BarreAnnonce::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Global coordinates are needed because the bar moves under the pointer, which would shift
        // local ones.
        m_depart = event->globalPosition();
        m_enGlisse = true;
    }
    event->accept();
}

void BarreAnnonce::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_enGlisse || m_sortie)
        return;
    // Measured from the press, then reduced to one axis: (30, 10) becomes 30 sideways, (10, 30)
    // becomes 30 down, and (0, -20) moves nothing.
    const QPointF d = event->globalPosition() - m_depart;
    // Down or sideways only: a floating bar is swiped away, never up.
    m_glisse = std::abs(d.x()) > d.y() ? QPointF(d.x(), 0) : QPointF(0, std::max(0.0, d.y()));
    appliquerProgression(m_progression);
}

void BarreAnnonce::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_enGlisse)
        return;
    m_enGlisse = false;
    // More than 40 pixels down or 30% of the width sideways dismisses the bar. m_glisse is kept in
    // that case, so the exit plays from where the bar was dropped; a shorter drag returns it at
    // once.
    if (m_glisse.y() > 40 || std::abs(m_glisse.x()) > width() * 0.3) {
        sortir();
        return;
    }
    m_glisse = {};
    appliquerProgression(m_progression);
}
