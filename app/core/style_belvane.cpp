#include "core/style_belvane.h"

#include "core/animation.h"
#include "core/construire_theme.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

#if QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>

#include <cstdlib>
#include <dlfcn.h>
#define BELVANE_COMPOSITION_X11 1
#endif

namespace {

constexpr double kRayonChamp = 14;
constexpr int kHauteurChamp = 52;
constexpr int kIconeBouton = 18;
constexpr int kIconeOutil = 20;
constexpr int kRoueOccupee = 20;
constexpr char kBalayage[] = "belvane_balayage";

QColor alpha(QColor c, double a)
{
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}

bool active(const QStyleOption *o)
{
    return o->state & QStyle::State_Enabled;
}

bool survole(const QStyleOption *o)
{
    return (o->state & QStyle::State_MouseOver) && active(o);
}

bool presse(const QStyleOption *o)
{
    return (o->state & (QStyle::State_Sunken | QStyle::State_On)) && active(o);
}

bool focusClavier(const QStyleOption *o)
{
    return (o->state & QStyle::State_HasFocus) && (o->state & QStyle::State_KeyboardFocusChange);
}

QString variante(const QWidget *w)
{
    if (!w)
        return QStringLiteral("contour");
    const QVariant v = w->property("variante");
    if (v.isValid())
        return v.toString();
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        if (b->isFlat())
            return QStringLiteral("texte");
        if (b->isDefault())
            return QStringLiteral("plein");
    }
    return QStringLiteral("contour");
}

char32_t glyphe(const QWidget *w)
{
    return w ? char32_t(w->property("glyphe").toUInt()) : 0;
}

bool enErreur(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property("erreur").toBool())
            return true;
        // A line edit inside a combo box or a spin box takes its parent's state.
        if (!qobject_cast<const QLineEdit *>(w))
            break;
    }
    return false;
}

void stade(QPainter *p, const QRectF &r, const QBrush &fond, const QPen &trait = Qt::NoPen)
{
    const double rayon = std::min(r.width(), r.height()) / 2;
    p->setPen(trait);
    p->setBrush(fond);
    p->drawRoundedRect(r, rayon, rayon);
}

// The field look of text fields, combo boxes and spin boxes.
void dessinerChamp(QPainter *p, const QRectF &zone, const QStyleOption *o, const QWidget *w)
{
    const CouleursBelvane &k = couleurs(w);
    const bool focus = o->state & QStyle::State_HasFocus;
    QColor bord = k.bordureForte;
    double epaisseur = 1;
    if (!active(o)) {
        bord = k.bordure;
    } else if (enErreur(w)) {
        bord = k.erreur;
        epaisseur = 2;
    } else if (focus) {
        bord = k.accent;
        epaisseur = 2;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = zone.adjusted(epaisseur / 2, epaisseur / 2, -epaisseur / 2, -epaisseur / 2);
    p->setPen(QPen(bord, epaisseur));
    p->setBrush(active(o) ? k.surfaceVariante : alpha(k.surfaceVariante, 0.6));
    p->drawRoundedRect(r, kRayonChamp, kRayonChamp);
    p->restore();
}

void chevron(QPainter *p, const QPointF &centre, double demi, const QColor &c, bool versLeBas = true)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(c, 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double s = versLeBas ? 1 : -1;
    const QPointF pts[] = {centre + QPointF(-demi, -s * demi / 2), centre + QPointF(0, s * demi / 2),
        centre + QPointF(demi, -s * demi / 2)};
    p->drawPolyline(pts, 3);
    p->restore();
}

void coche(QPainter *p, const QRectF &r, const QColor &c, double epaisseur)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(c, epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF pts[] = {QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52),
        QPointF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72),
        QPointF(r.left() + r.width() * 0.78, r.top() + r.height() * 0.32)};
    p->drawPolyline(pts, 3);
    p->restore();
}

// The small busy indicator of a button; its phase turns while the button's helper animates it.
void roue(QPainter *p, const QRectF &r, const QColor &c, double phase)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    p->setBrush(Qt::NoBrush);
    const int depart = int(-phase * 360 * 16);
    p->drawArc(r.adjusted(1, 1, -1, -1), depart, 270 * 16);
    p->restore();
}

// Moves the segment of a busy progress bar: a phase the style reads, running only while the bar is
// shown and busy and animations are on; otherwise the segment rests in the middle.
class BalayageBarre : public QObject {
public:
    explicit BalayageBarre(QProgressBar *barre)
        : QObject(barre)
        , m_barre(barre)
    {
        setObjectName(QLatin1String(kBalayage));
        barre->installEventFilter(this);
        connect(&Animation::reglage(), &Animation::change, this, &BalayageBarre::suivre);
    }
    ~BalayageBarre() override { m_barre->setProperty(kBalayage, QVariant()); }

    void suivre()
    {
        const bool tourne = m_barre->isVisible() && m_barre->minimum() == 0 && m_barre->maximum() == 0
            && Animation::actives();
        if (tourne == (m_animation != nullptr))
            return;
        delete m_animation;
        m_animation = nullptr;
        m_barre->setProperty(kBalayage, QVariant());
        if (tourne)
            m_animation = Animation::boucle(this, std::chrono::milliseconds(1600), [this](double t) {
                m_barre->setProperty(kBalayage, t);
                m_barre->update();
            });
        m_barre->update();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A range set to busy repaints the bar: the sweep starts there.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Paint)
            suivre();
        return false;
    }

private:
    QProgressBar *m_barre;
    QPointer<QVariantAnimation> m_animation;
};

struct CouleursBouton {
    QColor fond;
    QColor bord;
    QColor texte;
    QColor voile;
};

CouleursBouton couleursBouton(const QString &v, const QStyleOption *o, const CouleursBelvane &k)
{
    CouleursBouton c;
    const bool on = active(o);
    const bool p = presse(o), s = survole(o), f = focusClavier(o);
    if (v == QLatin1String("plein") || v == QLatin1String("tonal") || v == QLatin1String("destructif")) {
        if (!on) {
            c.fond = alpha(k.textePrincipal, 0.10);
            c.texte = alpha(k.textePrincipal, 0.40);
            return c;
        }
        if (v == QLatin1String("plein"))
            c = {k.accent, {}, k.surAccent, {}};
        else if (v == QLatin1String("tonal"))
            c = {k.accentFond, {}, k.accentTexte, {}};
        else
            c = {k.erreur, {}, k.surErreur, {}};
        c.voile = voileEtat(c.texte, p, s, f);
        return c;
    }
    if (v == QLatin1String("texte")) {
        c.texte = on ? k.accent : alpha(k.textePrincipal, 0.40);
        c.voile = voileEtat(k.accent, p, s, f);
        return c;
    }
    c.bord = on ? k.bordureForte : alpha(k.textePrincipal, 0.12);
    c.texte = on ? k.textePrincipal : alpha(k.textePrincipal, 0.40);
    c.voile = voileEtat(k.textePrincipal, p, s, f);
    return c;
}

// The colours of a button, with the text colour its owner may impose ("couleur_texte").
CouleursBouton couleursBoutonPour(const QWidget *w, const QStyleOption *o, const CouleursBelvane &k)
{
    CouleursBouton c = couleursBouton(variante(w), o, k);
    const QVariant impose = w ? w->property("couleur_texte") : QVariant();
    if (impose.isValid() && active(o)) {
        // A token's name follows theme switches; a colour stays as given.
        const RoleCouleur role = impose.metaType() == QMetaType::fromType<QString>()
            ? CouleursBelvane::role(impose.toString())
            : nullptr;
        c.texte = role ? k.*role : impose.value<QColor>();
        c.voile = voileEtat(c.texte, presse(o), survole(o), focusClavier(o));
    }
    return c;
}

void dessinerIcone(
    QPainter *p, const QRect &zone, const QStyleOptionButton *b, const QWidget *w, const QColor &couleur)
{
    if (char32_t g = glyphe(w)) {
        icones::dessiner(*p, zone, zone.height(), g, couleur);
        return;
    }
    const QIcon::Mode mode = active(b) ? QIcon::Normal : QIcon::Disabled;
    b->icon.paint(p, zone, Qt::AlignCenter, mode, b->state & QStyle::State_On ? QIcon::On : QIcon::Off);
}

bool aIcone(const QStyleOptionButton *b, const QWidget *w)
{
    return glyphe(w) || !b->icon.isNull();
}

bool estChampTexte(const QWidget *w)
{
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

#ifdef BELVANE_COMPOSITION_X11
template <class F> F *symbole(void *bibliotheque, const char *nom)
{
    return reinterpret_cast<F *>(dlsym(bibliotheque, nom));
}

// Whether a compositing manager runs: it owns the selection _NET_WM_CM_S<screen>. libxcb is
// reached through the copy that the platform plugin has loaded, so the application need not link
// against it.
bool compositionX11()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connexion = x11 ? x11->connection() : nullptr;
    void *xcb = connexion ? dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    if (!xcb)
        return false;
    const auto analyser = symbole<decltype(xcb_parse_display)>(xcb, "xcb_parse_display");
    const auto atome = symbole<decltype(xcb_intern_atom)>(xcb, "xcb_intern_atom");
    const auto reponseAtome = symbole<decltype(xcb_intern_atom_reply)>(xcb, "xcb_intern_atom_reply");
    const auto proprietaire = symbole<decltype(xcb_get_selection_owner)>(xcb, "xcb_get_selection_owner");
    const auto reponseProprietaire
        = symbole<decltype(xcb_get_selection_owner_reply)>(xcb, "xcb_get_selection_owner_reply");
    bool compose = false;
    char *hote = nullptr;
    int affichage = 0;
    int ecran = 0;
    if (analyser && atome && reponseAtome && proprietaire && reponseProprietaire
        && analyser(nullptr, &hote, &affichage, &ecran)) {
        const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(ecran);
        // Only if it exists: a name that no manager ever took cannot have an owner.
        xcb_intern_atom_reply_t *nom = reponseAtome(
            connexion, atome(connexion, 1, uint16_t(selection.size()), selection.constData()), nullptr);
        if (nom && nom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t *qui
                = reponseProprietaire(connexion, proprietaire(connexion, nom->atom), nullptr);
            compose = qui && qui->owner != XCB_NONE;
            std::free(qui);
        }
        std::free(nom);
    }
    std::free(hote);
    dlclose(xcb);
    return compose;
}
#endif

// Whether a window's transparent pixels show what lies behind it. Rounded popups need it: without
// it their corners come out black.
bool fenetresTranslucides()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#ifdef BELVANE_COMPOSITION_X11
    return compositionX11();
#else
    return false;
#endif
}

// The corner radius of a popup's panel: square when its window cannot be translucent.
double rayonFenetre(const QWidget *w, double rayon)
{
    return w && w->isWindow() && !w->testAttribute(Qt::WA_TranslucentBackground) ? 0 : rayon;
}

RoleCouleur roleGlyphe(const QWidget *w, RoleCouleur defaut)
{
    const RoleCouleur role = w ? CouleursBelvane::role(w->property("couleur_glyphe").toString()) : nullptr;
    return role ? role : defaut;
}

} // namespace

StyleBelvane::StyleBelvane()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

void StyleBelvane::polish(QPalette &palette)
{
    // The palette comes from the theme; Fusion's standard palette must not replace it.
    Q_UNUSED(palette)
}

void StyleBelvane::polish(QWidget *w)
{
    QProxyStyle::polish(w);
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTabBar *>(w)
        || qobject_cast<QScrollBar *>(w)) {
        w->setAttribute(Qt::WA_Hover);
        if (!w->testAttribute(Qt::WA_SetCursor) && !qobject_cast<QScrollBar *>(w))
            w->setCursor(Qt::PointingHandCursor);
    }
    if (!w->testAttribute(Qt::WA_SetFont)) {
        if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w) || qobject_cast<QTabBar *>(w))
            w->setFont(typographie::police(StyleTexte::labelLarge));
        else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || estChampTexte(w))
            w->setFont(typographie::police(StyleTexte::bodyLarge));
        else if (qobject_cast<QMenu *>(w))
            w->setFont(typographie::police(StyleTexte::bodyMedium));
        else if (w->inherits("QTipLabel"))
            w->setFont(typographie::police(StyleTexte::bodySmall, 12, 500));
    }
    if ((qobject_cast<QMenu *>(w) || w->inherits("QTipLabel") || w->inherits("QComboBoxPrivateContainer"))
        && fenetresTranslucides()) {
        w->setAttribute(Qt::WA_TranslucentBackground);
    }
    if (w->inherits("QTipLabel"))
        w->setContentsMargins(3, 0, 3, 0);
    if (auto *zone = qobject_cast<QAbstractScrollArea *>(w); zone && estChampTexte(w)) {
        zone->viewport()->setAutoFillBackground(false);
        // The text keeps clear of the rounded edge.
        if (auto *texte = qobject_cast<QTextEdit *>(w))
            texte->document()->setDocumentMargin(12);
        else if (auto *brut = qobject_cast<QPlainTextEdit *>(w))
            brut->document()->setDocumentMargin(12);
    }
    if (auto *ligne = qobject_cast<QLineEdit *>(w); ligne && !qobject_cast<QComboBox *>(w->parentWidget()))
        ligne->setAttribute(Qt::WA_MacShowFocusRect, false);
    if (auto *barre = qobject_cast<QProgressBar *>(w);
        barre && !barre->findChild<QObject *>(QLatin1String(kBalayage), Qt::FindDirectChildrenOnly))
        new BalayageBarre(barre);
}

void StyleBelvane::unpolish(QWidget *w)
{
    QProxyStyle::unpolish(w);
    if (qobject_cast<QProgressBar *>(w))
        delete w->findChild<QObject *>(QLatin1String(kBalayage), Qt::FindDirectChildrenOnly);
}

void StyleBelvane::drawPrimitive(
    PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case PE_PanelLineEdit:
        // Inside a combo box or a spin box the parent draws the field.
        if (w
            && (qobject_cast<const QComboBox *>(w->parentWidget())
                || qobject_cast<const QAbstractSpinBox *>(w->parentWidget())))
            return;
        // A frameless line edit paints its own background.
        if (auto *f = qstyleoption_cast<const QStyleOptionFrame *>(o); f && f->lineWidth == 0)
            return;
        dessinerChamp(p, o->rect, o, w);
        return;
    case PE_FrameLineEdit:
        return;
    case PE_FrameFocusRect:
        return;
    case PE_IndicatorCheckBox: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(o->rect).adjusted(0.75, 0.75, -0.75, -0.75);
        const bool coche_ = o->state & (State_On | State_NoChange);
        const QColor plein = active(o) ? k.accent : alpha(k.textePrincipal, 0.38);
        if (coche_) {
            p->setPen(Qt::NoPen);
            p->setBrush(plein);
            p->drawRoundedRect(r, 5, 5);
            if (o->state & State_NoChange) {
                p->setPen(QPen(k.surAccent, 2, Qt::SolidLine, Qt::RoundCap));
                p->drawLine(QPointF(r.left() + r.width() * 0.28, r.center().y()),
                    QPointF(r.right() - r.width() * 0.28, r.center().y()));
            } else {
                coche(p, r, active(o) ? k.surAccent : k.surface, 2);
            }
        } else {
            p->setPen(QPen(active(o) ? k.bordureForte : alpha(k.textePrincipal, 0.38), 1.5));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(r, 5, 5);
        }
        if (focusClavier(o)) {
            p->setPen(QPen(alpha(k.accent, 0.5), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(r.adjusted(-3, -3, 3, 3), 7, 7);
        }
        p->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(o->rect).adjusted(1, 1, -1, -1);
        const bool choisi = o->state & State_On;
        const QColor c = !active(o) ? alpha(k.textePrincipal, 0.38) : (choisi ? k.accent : k.bordureForte);
        p->setPen(QPen(c, 2));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(r);
        if (choisi) {
            p->setPen(Qt::NoPen);
            p->setBrush(c);
            const double d = r.width() * 0.5;
            p->drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        }
        if (focusClavier(o)) {
            p->setPen(QPen(alpha(k.accent, 0.5), 2));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(r.adjusted(-3, -3, 3, 3));
        }
        p->restore();
        return;
    }
    case PE_PanelMenu:
    case PE_FrameMenu: {
        if (element == PE_FrameMenu)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(k.bordure, 1));
        p->setBrush(k.surface);
        const double rayon = rayonFenetre(w, 16);
        p->drawRoundedRect(QRectF(o->rect).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
        p->restore();
        return;
    }
    case PE_PanelTipLabel: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(o->palette.toolTipBase());
        const double rayon = rayonFenetre(w, 10);
        p->drawRoundedRect(QRectF(o->rect), rayon, rayon);
        p->restore();
        return;
    }
    case PE_PanelItemViewItem: {
        const bool choisi = o->state & State_Selected;
        if (!choisi && !survole(o))
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(choisi ? k.accentFond : voileEtat(k.textePrincipal, false, true, false));
        p->drawRoundedRect(QRectF(o->rect).adjusted(2, 1, -2, -1), 10, 10);
        p->restore();
        return;
    }
    case PE_FrameTabBarBase: {
        p->save();
        p->setPen(QPen(k.bordure, 1));
        p->drawLine(o->rect.bottomLeft(), o->rect.bottomRight());
        p->restore();
        return;
    }
    case PE_FrameTabWidget:
        return;
    case PE_Frame:
        if (estChampTexte(w)) {
            dessinerChamp(p, o->rect, o, w);
            return;
        }
        break;
    case PE_PanelButtonTool:
    case PE_PanelButtonCommand:
        return;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp: {
        const QColor c = active(o) ? k.texteDoux : alpha(k.textePrincipal, 0.38);
        chevron(p, QRectF(o->rect).center(), std::min(o->rect.width(), o->rect.height()) / 4.0, c,
            element == PE_IndicatorArrowDown);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, o, p, w);
}

void StyleBelvane::drawControl(
    ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case CE_PushButton:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            proxy()->drawControl(CE_PushButtonBevel, b, p, w);
            proxy()->drawControl(CE_PushButtonLabel, b, p, w);
            return;
        }
        break;
    case CE_PushButtonBevel:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            const CouleursBouton c = couleursBoutonPour(w, b, k);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            QRectF r = QRectF(b->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            if (c.fond.isValid() || c.bord.isValid())
                stade(p, r, c.fond.isValid() ? QBrush(c.fond) : Qt::NoBrush,
                    c.bord.isValid() ? QPen(c.bord, 1) : Qt::NoPen);
            if (c.voile.isValid() && c.voile.alpha() > 0)
                stade(p, r, c.voile);
            if (focusClavier(b))
                stade(p, r.adjusted(1, 1, -1, -1), Qt::NoBrush, QPen(k.accent, 2));
            p->restore();
            return;
        }
        break;
    case CE_PushButtonLabel:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            const CouleursBouton c = couleursBoutonPour(w, b, k);
            if (w && w->property("occupe").toBool()) {
                const QRectF r(QPointF(0, 0), QSizeF(kRoueOccupee, kRoueOccupee));
                roue(p, r.translated(QRectF(b->rect).center() - r.center()), c.texte,
                    w->property("occupe_phase").toDouble());
                return;
            }
            p->save();
            p->setPen(c.texte);
            const QFontMetrics fm(p->font());
            const bool icone = aIcone(b, w);
            const int largeurTexte = b->text.isEmpty() ? 0 : fm.horizontalAdvance(b->text);
            const int taille = b->iconSize.isValid() && !glyphe(w) ? b->iconSize.height() : kIconeBouton;
            const int total = largeurTexte + (icone ? taille + (largeurTexte ? 8 : 0) : 0);
            int x = b->rect.left() + (b->rect.width() - total) / 2;
            if (icone) {
                dessinerIcone(
                    p, QRect(x, b->rect.center().y() - taille / 2 + 1, taille, taille), b, w, c.texte);
                x += taille + 8;
            }
            if (largeurTexte) {
                const QString texte = fm.elidedText(b->text, Qt::ElideRight, b->rect.right() - x - 4);
                p->drawText(QRect(x, b->rect.top(), b->rect.right() - x, b->rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextHideMnemonic, texte);
            }
            p->restore();
            return;
        }
        break;
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            p->save();
            p->setPen(active(b) ? k.textePrincipal : alpha(k.textePrincipal, 0.38));
            p->drawText(b->rect,
                Qt::AlignVCenter | Qt::AlignLeft | Qt::TextHideMnemonic | Qt::TextShowMnemonic, b->text);
            p->restore();
            return;
        }
        break;
    case CE_MenuItem:
        if (auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            if (m->menuItemType == QStyleOptionMenuItem::Separator) {
                p->setPen(QPen(k.bordure, 1));
                const int y = m->rect.center().y();
                p->drawLine(m->rect.left() + 8, y, m->rect.right() - 8, y);
                p->restore();
                return;
            }
            const bool on = active(m);
            if ((m->state & State_Selected) && on) {
                p->setPen(Qt::NoPen);
                p->setBrush(voileEtat(k.textePrincipal, false, true, false));
                p->drawRoundedRect(QRectF(m->rect).adjusted(0, 1, 0, -1), 10, 10);
            }
            const QColor texte = on ? k.textePrincipal : alpha(k.textePrincipal, 0.38);
            const QColor doux = on ? k.texteDoux : alpha(k.textePrincipal, 0.38);
            // One leading column for the check mark or the icon, when the menu has either.
            int x = m->rect.left() + 12;
            if (m->menuHasCheckableItems || m->maxIconWidth > 0) {
                const QRect colonne(x, m->rect.center().y() - 10, 20, 20);
                if (m->checkType != QStyleOptionMenuItem::NotCheckable && m->checked)
                    coche(p, colonne, on ? k.accent : doux, 2);
                else if (!m->icon.isNull())
                    m->icon.paint(p, colonne, Qt::AlignCenter, on ? QIcon::Normal : QIcon::Disabled);
                x += 20 + 12;
            }
            QString texteItem = m->text;
            QString raccourci;
            if (int t = texteItem.indexOf(QLatin1Char('\t')); t >= 0) {
                raccourci = texteItem.mid(t + 1);
                texteItem = texteItem.left(t);
            }
            p->setFont(m->font);
            p->setPen(texte);
            p->drawText(QRect(x, m->rect.top(), m->rect.right() - x - 12, m->rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, texteItem);
            if (!raccourci.isEmpty()) {
                p->setPen(doux);
                p->drawText(m->rect.adjusted(0, 0, -14, 0), Qt::AlignVCenter | Qt::AlignRight, raccourci);
            }
            if (m->menuItemType == QStyleOptionMenuItem::SubMenu) {
                p->translate(m->rect.right() - 16, m->rect.center().y());
                p->rotate(-90);
                chevron(p, QPointF(0, 0), 4, doux);
            }
            p->restore();
            return;
        }
        break;
    case CE_MenuEmptyArea:
    case CE_MenuBarEmptyArea:
        return;
    case CE_ProgressBar:
        if (auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const double h = std::min<double>(pb->rect.height(), std::max(4, pb->rect.height()));
            const QRectF piste(pb->rect.left(), pb->rect.center().y() - h / 2 + 0.5, pb->rect.width(), h);
            stade(p, piste, k.accentFond);
            const qint64 etendue = qint64(pb->maximum) - pb->minimum;
            if (etendue > 0) {
                const double part
                    = std::clamp(double(pb->progress - pb->minimum) / double(etendue), 0.0, 1.0);
                if (part > 0)
                    stade(
                        p, QRectF(piste.left(), piste.top(), std::max(h, piste.width() * part), h), k.accent);
            } else if (const QVariant phase = w ? w->property(kBalayage) : QVariant(); phase.isValid()) {
                // Busy without a known end: the segment crosses the track from outside to outside.
                const double largeur = piste.width() * 0.4;
                const double x = piste.left() - largeur + (piste.width() + largeur) * phase.toDouble();
                QPainterPath forme;
                forme.addRoundedRect(piste, h / 2, h / 2);
                p->setClipPath(forme);
                stade(p, QRectF(x, piste.top(), largeur, h), k.accent);
            } else {
                stade(p, QRectF(piste.left() + piste.width() * 0.3, piste.top(), piste.width() * 0.4, h),
                    k.accent);
            }
            p->restore();
            return;
        }
        break;
    case CE_TabBarTabShape:
        if (auto *t = qstyleoption_cast<const QStyleOptionTab *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const QColor v = voileEtat(k.textePrincipal, false, survole(t), false);
            if (v.alpha() > 0) {
                p->setPen(Qt::NoPen);
                p->setBrush(v);
                p->drawRoundedRect(QRectF(t->rect).adjusted(2, 4, -2, -4), 10, 10);
            }
            p->setPen(QPen(k.bordure, 1));
            p->drawLine(t->rect.bottomLeft(), t->rect.bottomRight());
            if (t->state & State_Selected) {
                const int largeur = QFontMetrics(w ? w->font() : p->font()).horizontalAdvance(t->text);
                const QRectF barre(t->rect.center().x() - largeur / 2.0, t->rect.bottom() - 2.5, largeur, 3);
                p->setPen(Qt::NoPen);
                p->setBrush(k.accent);
                p->drawRoundedRect(barre, 1.5, 1.5);
            }
            p->restore();
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (auto *t = qstyleoption_cast<const QStyleOptionTab *>(o)) {
            p->save();
            const bool choisi = t->state & State_Selected;
            p->setPen(!active(t) ? alpha(k.textePrincipal, 0.38) : (choisi ? k.textePrincipal : k.texteDoux));
            p->drawText(t->rect, Qt::AlignCenter | Qt::TextShowMnemonic, t->text);
            p->restore();
            return;
        }
        break;
    case CE_ItemViewItem:
        if (auto *v = qstyleoption_cast<const QStyleOptionViewItem *>(o)) {
            QStyleOptionViewItem copie(*v);
            copie.palette.setColor(QPalette::HighlightedText, k.accentTexte);
            QProxyStyle::drawControl(element, &copie, p, w);
            return;
        }
        break;
    case CE_ShapedFrame:
        if (auto *f = qstyleoption_cast<const QStyleOptionFrame *>(o)) {
            if (estChampTexte(w) && f->frameShape != QFrame::NoFrame) {
                dessinerChamp(p, f->rect, f, w);
                return;
            }
            if (f->frameShape == QFrame::HLine || f->frameShape == QFrame::VLine) {
                p->save();
                p->setPen(QPen(k.bordure, 1));
                if (f->frameShape == QFrame::HLine)
                    p->drawLine(f->rect.left(), f->rect.center().y(), f->rect.right(), f->rect.center().y());
                else
                    p->drawLine(f->rect.center().x(), f->rect.top(), f->rect.center().x(), f->rect.bottom());
                p->restore();
                return;
            }
            if (f->frameShape == QFrame::StyledPanel || f->frameShape == QFrame::Box
                || f->frameShape == QFrame::Panel) {
                // Scroll areas are flat; other framed panels get a hairline rounded edge.
                if (qobject_cast<const QAbstractScrollArea *>(w))
                    return;
                p->save();
                p->setRenderHint(QPainter::Antialiasing);
                p->setPen(QPen(k.bordure, 1));
                p->setBrush(Qt::NoBrush);
                p->drawRoundedRect(QRectF(f->rect).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
                p->restore();
                return;
            }
        }
        break;
    case CE_ComboBoxLabel:
        if (auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(o)) {
            if (c->editable)
                return;
            p->save();
            p->setPen(active(c) ? k.textePrincipal : alpha(k.textePrincipal, 0.38));
            const QRect r = subControlRect(CC_ComboBox, c, SC_ComboBoxEditField, w);
            p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(p->font()).elidedText(c->currentText, Qt::ElideRight, r.width()));
            p->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, o, p, w);
}

void StyleBelvane::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const
{
    const CouleursBelvane &k = couleurs(w);
    switch (control) {
    case CC_ToolButton:
        if (auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const bool contour = w && w->property("variante").toString() == QLatin1String("contour");
            const bool seuleIcone = t->toolButtonStyle == Qt::ToolButtonIconOnly || t->text.isEmpty();
            QRectF r = QRectF(t->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            if (seuleIcone) {
                const double d = std::min(r.width(), r.height());
                r = QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
            }
            const bool on = active(t);
            const bool coche_ = t->state & State_On;
            if (coche_ && on)
                stade(p, r, k.accentFond);
            if (contour)
                stade(p, r, Qt::NoBrush, QPen(on ? k.bordureForte : alpha(k.textePrincipal, 0.12), 1));
            const QColor v = voileEtat(k.textePrincipal, on && (t->state & State_Sunken), survole(t), false);
            if (v.alpha() > 0)
                stade(p, r, v);
            if (focusClavier(t))
                stade(p, r.adjusted(1, 1, -1, -1), Qt::NoBrush, QPen(k.accent, 2));
            const RoleCouleur role
                = roleGlyphe(w, coche_ ? &CouleursBelvane::accentTexte : &CouleursBelvane::texteDoux);
            const QColor couleurIcone = on ? k.*role : alpha(k.textePrincipal, 0.38);
            const int taille = t->iconSize.isValid() ? t->iconSize.height() : kIconeOutil;
            const char32_t g = glyphe(w);
            const bool icone = g || !t->icon.isNull();
            const int largeurTexte = seuleIcone ? 0 : QFontMetrics(t->font).horizontalAdvance(t->text);
            const int total = (icone ? taille : 0) + (icone && largeurTexte ? 8 : 0) + largeurTexte;
            int x = t->rect.left() + (t->rect.width() - total) / 2;
            const QRect zoneIcone(
                x, t->rect.center().y() - taille / 2 + (taille % 2 ? 0 : 1), taille, taille);
            if (g)
                icones::dessiner(*p, zoneIcone, taille, g, couleurIcone);
            else if (!t->icon.isNull())
                t->icon.paint(p, zoneIcone, Qt::AlignCenter, on ? QIcon::Normal : QIcon::Disabled,
                    coche_ ? QIcon::On : QIcon::Off);
            if (largeurTexte) {
                x += icone ? taille + 8 : 0;
                p->setFont(t->font);
                p->setPen(on ? (coche_ ? k.accentTexte : k.textePrincipal) : alpha(k.textePrincipal, 0.38));
                p->drawText(QRect(x, t->rect.top(), t->rect.right() - x, t->rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, t->text);
            }
            p->restore();
            return;
        }
        break;
    case CC_ScrollBar:
        if (auto *s = qstyleoption_cast<const QStyleOptionSlider *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const QRect poignee = subControlRect(CC_ScrollBar, s, SC_ScrollBarSlider, w);
            if (poignee.isValid() && s->maximum > s->minimum) {
                double opacite = 0.45;
                if (s->activeSubControls & SC_ScrollBarSlider)
                    opacite = (s->state & State_Sunken) ? 0.9 : 0.7;
                else if (survole(s))
                    opacite = 0.6;
                const bool horizontal = s->orientation == Qt::Horizontal;
                QRectF r = QRectF(poignee).adjusted(
                    horizontal ? 2 : 3, horizontal ? 3 : 2, horizontal ? -2 : -3, horizontal ? -3 : -2);
                stade(p, r, alpha(k.bordureForte, opacite));
            }
            p->restore();
            return;
        }
        break;
    case CC_ComboBox:
        if (auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(o)) {
            dessinerChamp(p, c->rect, c, w);
            const QRect fleche = subControlRect(CC_ComboBox, c, SC_ComboBoxArrow, w);
            chevron(p, QRectF(fleche).center(), 5, active(c) ? k.texteDoux : alpha(k.textePrincipal, 0.38));
            return;
        }
        break;
    case CC_SpinBox:
        if (auto *s = qstyleoption_cast<const QStyleOptionSpinBox *>(o)) {
            dessinerChamp(p, s->rect, s, w);
            const QColor c = active(s) ? k.texteDoux : alpha(k.textePrincipal, 0.38);
            if (s->buttonSymbols != QAbstractSpinBox::NoButtons) {
                chevron(p, QRectF(subControlRect(CC_SpinBox, s, SC_SpinBoxUp, w)).center(), 4, c, false);
                chevron(p, QRectF(subControlRect(CC_SpinBox, s, SC_SpinBoxDown, w)).center(), 4, c, true);
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, o, p, w);
}

QSize StyleBelvane::sizeFromContents(
    ContentsType type, const QStyleOption *o, const QSize &taille, const QWidget *w) const
{
    switch (type) {
    case CT_PushButton: {
        const bool texte = variante(w) == QLatin1String("texte");
        const bool compact = w && w->property("compact").toBool();
        const int marge = compact ? 12 : (texte ? 14 : 24);
        const int minL = texte ? 48 : 64;
        const int minH = compact ? 36 : (texte ? 44 : 48);
        int l = taille.width();
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o); b && glyphe(w) && b->icon.isNull())
            l += kIconeBouton + (b->text.isEmpty() ? 0 : 8);
        return QSize(std::max(minL, l + 2 * marge), std::max(minH, taille.height() + 8));
    }
    case CT_ToolButton: {
        auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(o);
        const bool seuleIcone = !t || t->toolButtonStyle == Qt::ToolButtonIconOnly || t->text.isEmpty();
        if (seuleIcone)
            return QSize(40, 40).expandedTo(taille + QSize(16, 16));
        int l = QFontMetrics(t->font).horizontalAdvance(t->text) + 32;
        if (glyphe(w) || !t->icon.isNull())
            l += t->iconSize.width() + 8;
        return QSize(l, 40);
    }
    case CT_LineEdit:
        if (w
            && (qobject_cast<const QComboBox *>(w->parentWidget())
                || qobject_cast<const QAbstractSpinBox *>(w->parentWidget())))
            break;
        return QSize(taille.width() + 32, std::max(kHauteurChamp, taille.height() + 20));
    case CT_ComboBox:
        return QSize(taille.width() + 16 + 44, std::max(kHauteurChamp, taille.height() + 20));
    case CT_SpinBox:
        return QSize(taille.width() + 16 + 36, std::max(kHauteurChamp, taille.height() + 20));
    case CT_MenuItem:
        if (auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(o)) {
            if (m->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(taille.width(), 9);
            int l = taille.width() + 24 + 24;
            if (m->menuHasCheckableItems || m->maxIconWidth > 0)
                l += 32;
            if (m->text.contains(QLatin1Char('\t')))
                l += 24;
            return QSize(std::max(l, 160), 40);
        }
        break;
    case CT_TabBarTab:
        return QSize(taille.width() + 32, std::max(48, taille.height()));
    case CT_ProgressBar:
        if (auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(o); pb && !pb->textVisible)
            return pb->state & State_Horizontal ? QSize(taille.width(), 4) : QSize(4, taille.height());
        break;
    case CT_CheckBox:
    case CT_RadioButton: {
        QSize t = QProxyStyle::sizeFromContents(type, o, taille, w);
        t.setHeight(std::max(t.height(), 24));
        return t;
    }
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, o, taille, w);
}

QRect StyleBelvane::subElementRect(SubElement element, const QStyleOption *o, const QWidget *w) const
{
    switch (element) {
    case SE_LineEditContents:
        if (w
            && (qobject_cast<const QComboBox *>(w->parentWidget())
                || qobject_cast<const QAbstractSpinBox *>(w->parentWidget())))
            return o->rect;
        if (auto *f = qstyleoption_cast<const QStyleOptionFrame *>(o); f && f->lineWidth == 0)
            return o->rect;
        return o->rect.adjusted(16, 0, -16, 0);
    case SE_PushButtonFocusRect:
        return o->rect;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, o, w);
}

QRect StyleBelvane::subControlRect(
    ComplexControl control, const QStyleOptionComplex *o, SubControl sub, const QWidget *w) const
{
    switch (control) {
    case CC_ScrollBar:
        if (auto *s = qstyleoption_cast<const QStyleOptionSlider *>(o)) {
            const bool horizontal = s->orientation == Qt::Horizontal;
            const QRect r = s->rect;
            const int longueur = horizontal ? r.width() : r.height();
            const qint64 etendue = qint64(s->maximum) - s->minimum;
            int taillePoignee = longueur;
            if (etendue > 0)
                taillePoignee = int(qint64(longueur) * s->pageStep / (etendue + s->pageStep));
            taillePoignee = std::clamp(taillePoignee, std::min(longueur, 32), longueur);
            const int position = sliderPositionFromValue(
                s->minimum, s->maximum, s->sliderPosition, longueur - taillePoignee, s->upsideDown);
            auto segment = [&](int debut, int fin) {
                return horizontal ? QRect(r.left() + debut, r.top(), fin - debut, r.height())
                                  : QRect(r.left(), r.top() + debut, r.width(), fin - debut);
            };
            switch (sub) {
            case SC_ScrollBarSlider:
                return segment(position, position + taillePoignee);
            case SC_ScrollBarSubPage:
                return segment(0, position);
            case SC_ScrollBarAddPage:
                return segment(position + taillePoignee, longueur);
            case SC_ScrollBarGroove:
                return r;
            case SC_ScrollBarAddLine:
            case SC_ScrollBarSubLine:
            case SC_ScrollBarFirst:
            case SC_ScrollBarLast:
                return {};
            default:
                break;
            }
        }
        break;
    case CC_ComboBox:
        switch (sub) {
        case SC_ComboBoxEditField:
            return o->rect.adjusted(16, 2, -40, -2);
        case SC_ComboBoxArrow:
            return QRect(o->rect.right() - 40, o->rect.top(), 36, o->rect.height());
        case SC_ComboBoxFrame:
            return o->rect;
        case SC_ComboBoxListBoxPopup:
            return o->rect;
        default:
            break;
        }
        break;
    case CC_SpinBox: {
        const QRect r = o->rect;
        const int boutons = 32;
        switch (sub) {
        case SC_SpinBoxEditField:
            return r.adjusted(16, 2, -boutons - 4, -2);
        case SC_SpinBoxUp:
            return QRect(r.right() - boutons - 2, r.top() + 4, boutons, r.height() / 2 - 4);
        case SC_SpinBoxDown:
            return QRect(r.right() - boutons - 2, r.center().y(), boutons, r.height() / 2 - 4);
        case SC_SpinBoxFrame:
            return r;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, o, sub, w);
}

QStyle::SubControl StyleBelvane::hitTestComplexControl(
    ComplexControl control, const QStyleOptionComplex *o, const QPoint &pos, const QWidget *w) const
{
    if (control == CC_ScrollBar) {
        for (SubControl sc : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (subControlRect(control, o, sc, w).contains(pos))
                return sc;
        return SC_None;
    }
    return QProxyStyle::hitTestComplexControl(control, o, pos, w);
}

int StyleBelvane::pixelMetric(PixelMetric metric, const QStyleOption *o, const QWidget *w) const
{
    switch (metric) {
    case PM_ButtonIconSize:
        return kIconeBouton;
    case PM_SmallIconSize:
    case PM_ToolBarIconSize:
        return kIconeOutil;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 18;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return 20;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return 10;
    case PM_ScrollBarExtent:
        return 12;
    case PM_ScrollBarSliderMin:
        return 32;
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 6;
    case PM_SubMenuOverlap:
        return 0;
    case PM_ToolTipLabelFrameWidth:
        return 6;
    case PM_DefaultFrameWidth:
        if (estChampTexte(w))
            return 2;
        break;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
        return 16;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return 12;
    case PM_TabBarTabShiftVertical:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarBaseOverlap:
        return 0;
    case PM_TextCursorWidth:
        return 2;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, o, w);
}

int StyleBelvane::styleHint(
    StyleHint hint, const QStyleOption *o, const QWidget *w, QStyleHintReturn *r) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return 400;
    case SH_ToolTipLabel_Opacity:
        return 255;
    case SH_UnderlineShortcut:
        return 0;
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    case SH_ComboBox_Popup:
        return 0;
    case SH_Menu_Scrollable:
        return 1;
    case SH_ScrollBar_Transient:
        return 0;
    case SH_Widget_Animation_Duration:
        return Animation::actives() ? QProxyStyle::styleHint(hint, o, w, r) : 0;
    case SH_Widget_Animate:
        return Animation::actives() ? 1 : 0;
    case SH_ItemView_ShowDecorationSelected:
        return 1;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, o, w, r);
}
