/*
 * Turns a control's style option and dynamic properties into colours, and paints the shared shapes
 * with them. The state tests feed couleursBouton, which picks the fill, border, text and veil of a
 * variant; couleursBoutonPour chooses that variant from the widget, then lets it impose its own
 * text colour. Nothing is cached here: the option, the properties and the theme's colours are read
 * again at each call. On xcb, whether windows can be translucent is asked of the X server itself.
 */
#include "core/style_belvane_outils.h"

#include "core/construire_theme.h"
#include "core/icones.h"
#include "core/theme.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>

#include <cmath>

#if QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>

#include <cstdlib>
#include <dlfcn.h>
#define BELVANE_COMPOSITION_X11 1
#endif

namespace {

#ifdef BELVANE_COMPOSITION_X11
template <class F> F *symbole(void *bibliotheque, const char *nom)
{
    // F is a function type taken with decltype from the xcb header, so the pointer has the
    // declared signature without a link-time reference. A symbol that is not found gives null.
    return reinterpret_cast<F *>(dlsym(bibliotheque, nom));
}

// Whether a compositing manager runs: it owns the selection _NET_WM_CM_S<screen>. libxcb is
// reached through the copy that the platform plugin has loaded, so the application need not link
// against it.
bool compositionX11()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connexion = x11 ? x11->connection() : nullptr;
    // RTLD_NOLOAD yields a handle only if the library is already in the process. It still takes a
    // reference, which the dlclose below gives back.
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
    // All five pointers are tested before the first call. With a null name xcb_parse_display reads
    // DISPLAY: ":0.1" sets ecran to 1, hence the selection _NET_WM_CM_S1.
    if (analyser && atome && reponseAtome && proprietaire && reponseProprietaire
        && analyser(nullptr, &hote, &affichage, &ecran)) {
        const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(ecran);
        // Only if it exists: a name that no manager ever took cannot have an owner.
        xcb_intern_atom_reply_t *nom = reponseAtome(
            connexion, atome(connexion, 1, uint16_t(selection.size()), selection.constData()), nullptr);
        if (nom && nom->atom != XCB_ATOM_NONE) {
            // Each reply waits for the server, so a full answer costs two round trips.
            xcb_get_selection_owner_reply_t *qui
                = reponseProprietaire(connexion, proprietaire(connexion, nom->atom), nullptr);
            compose = qui && qui->owner != XCB_NONE;
            // libxcb allocates its replies with malloc and leaves them to the caller; free accepts
            // the null of a failed request.
            std::free(qui);
        }
        std::free(nom);
    }
    std::free(hote);
    dlclose(xcb);
    return compose;
}
#endif

} // namespace

namespace style_belvane {

QColor alpha(QColor c, double a)
{
    // Scales the opacity the colour already has: 0.5 with a factor of 0.6 gives 0.3.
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
    // A checked button counts as pressed for as long as it stays on, and a disabled one never
    // does.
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
    // Any valid property wins over the button's kind. A name that couleursBouton does not know is
    // drawn there as an outline.
    if (v.isValid())
        return v.toString();
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        // Flat is tested before default, so a flat default button stays a text button.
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

void stade(QPainter *p, const QRectF &r, const QBrush &fond, const QPen &trait)
{
    // Half the shorter side makes the ends round: 100 by 40 gives a radius of 20. The pen and
    // brush stay set on the painter, and antialiasing is left to the caller.
    const double rayon = std::min(r.width(), r.height()) / 2;
    p->setPen(trait);
    p->setBrush(fond);
    p->drawRoundedRect(r, rayon, rayon);
}

void dessinerChamp(QPainter *p, const QRectF &zone, const QStyleOption *o, const QWidget *w)
{
    const CouleursBelvane &k = couleurs(w);
    const bool focus = o->state & QStyle::State_HasFocus;
    QColor bord = k.bordureForte;
    double epaisseur = 1;
    // The order sets the priority: disabled hides an error, and an error hides the focus.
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
    // A stroke is centred on its path, so the rectangle shrinks by half the pen width to keep the
    // border inside the zone: 1 for a pen of 2, 0.5 for a pen of 1.
    const QRectF r = zone.adjusted(epaisseur / 2, epaisseur / 2, -epaisseur / 2, -epaisseur / 2);
    p->setPen(QPen(bord, epaisseur));
    p->setBrush(active(o) ? k.surfaceVariante : alpha(k.surfaceVariante, 0.6));
    p->drawRoundedRect(r, kRayonChamp, kRayonChamp);
    p->restore();
}

void chevron(QPainter *p, const QPointF &centre, double demi, const QColor &c, bool versLeBas)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(c, 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double s = versLeBas ? 1 : -1;
    // With demi at 4 and pointing down, the points are (-4, -2), (0, 2) and (4, -2) around the
    // centre; s flips the vertical signs to point up.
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
    // The points are fractions of the rectangle, so the mark scales with it: in a 20 by 20 box it
    // runs through (4.4, 10.4), (8.4, 14.4) and (15.6, 6.4).
    const QPointF pts[] = {QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52),
        QPointF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72),
        QPointF(r.left() + r.width() * 0.78, r.top() + r.height() * 0.32)};
    p->drawPolyline(pts, 3);
    p->restore();
}

void roue(QPainter *p, const QRectF &r, const QColor &c, double phase)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    p->setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, positive anticlockwise. The minus sign makes a
    // growing phase turn clockwise: 0.25 gives -1440, a quarter turn.
    const int depart = int(-phase * 360 * 16);
    p->drawArc(r.adjusted(1, 1, -1, -1), depart, 270 * 16);
    p->restore();
}

CouleursBouton couleursBouton(const QString &v, const QStyleOption *o, const CouleursBelvane &k)
{
    CouleursBouton c;
    const bool on = active(o);
    const bool p = presse(o), s = survole(o), f = focusClavier(o);
    if (v == QLatin1String("plein") || v == QLatin1String("tonal") || v == QLatin1String("destructif")) {
        // The three filled variants look the same when disabled, and leave without a veil or a
        // border. Colours left unset are invalid QColors.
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
        // The veil is tinted with the text colour, which contrasts with the fill beneath it.
        c.voile = voileEtat(c.texte, p, s, f);
        return c;
    }
    if (v == QLatin1String("texte")) {
        c.texte = on ? k.accent : alpha(k.textePrincipal, 0.40);
        c.voile = voileEtat(k.accent, p, s, f);
        return c;
    }
    // Reached by the outline variant and by every name not matched above.
    c.bord = on ? k.bordureForte : alpha(k.textePrincipal, 0.12);
    c.texte = on ? k.textePrincipal : alpha(k.textePrincipal, 0.40);
    c.voile = voileEtat(k.textePrincipal, p, s, f);
    return c;
}

CouleursBouton couleursBoutonPour(const QWidget *w, const QStyleOption *o, const CouleursBelvane &k)
{
    CouleursBouton c = couleursBouton(variante(w), o, k);
    const QVariant impose = w ? w->property("couleur_texte") : QVariant();
    // A disabled button keeps its muted text whatever its owner imposes.
    if (impose.isValid() && active(o)) {
        // A token's name follows theme switches; a colour stays as given.
        const RoleCouleur role = impose.metaType() == QMetaType::fromType<QString>()
            ? CouleursBelvane::role(impose.toString())
            : nullptr;
        // A string that names no token leaves role null, and is then converted as a colour name.
        c.texte = role ? k.*role : impose.value<QColor>();
        // The first veil may derive from the text colour just replaced, so it is computed again.
        c.voile = voileEtat(c.texte, presse(o), survole(o), focusClavier(o));
    }
    return c;
}

void dessinerIcone(
    QPainter *p, const QRect &zone, const QStyleOptionButton *b, const QWidget *w, const QColor &couleur)
{
    // A glyph takes precedence over the button's QIcon and is drawn in the given colour; the icon
    // follows the enabled and checked states instead.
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

bool fenetresTranslucides()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#ifdef BELVANE_COMPOSITION_X11
    return compositionX11();
#else
    // Without the xcb header the server cannot be asked, so the answer is no.
    return false;
#endif
}

double rayonFenetre(const QWidget *w, double rayon)
{
    // Only a top-level widget without the translucent attribute becomes square; a child widget or
    // a null pointer keeps the radius.
    return w && w->isWindow() && !w->testAttribute(Qt::WA_TranslucentBackground) ? 0 : rayon;
}

RoleCouleur roleGlyphe(const QWidget *w, RoleCouleur defaut)
{
    const RoleCouleur role = w ? CouleursBelvane::role(w->property("couleur_glyphe").toString()) : nullptr;
    return role ? role : defaut;
}

} // namespace style_belvane
