/*
 * Builds the light and dark token sets once each and derives other colours from them: the dawn
 * gradient, the disabled text and the blend of two sets. The named tokens are also listed as
 * member pointers in kRoles, with their names at the same positions in kNoms; interpoler walks the
 * first table, and role searches the second to answer from the first. A new named token therefore
 * needs a member, a value in both builders and an entry in both tables.
 */
#include "core/couleurs_belvane.h"

#include <cmath>

namespace {

// Keeps the alpha byte of 0xAARRGGBB; QColor's own constructor from a QRgb ignores it and would
// make voile opaque.
QColor c(QRgb argb)
{
    return QColor::fromRgba(argb);
}

TripleCouleurs t(QRgb fond, QRgb lisere, QRgb texte)
{
    return {c(fond), c(lisere), c(texte)};
}

// Assigns the tokens one by one: a member left out would stay an invalid QColor, with no compile
// error.
CouleursBelvane construireClair()
{
    CouleursBelvane k;
    k.fondPage = c(0xFFF7F3EE);
    k.surface = c(0xFFFFFFFF);
    k.surfaceVariante = c(0xFFF1ECE5);
    k.bordure = c(0xFFE5DDD3);
    k.bordureForte = c(0xFF8F847A);
    k.textePrincipal = c(0xFF1D1916);
    k.texteDoux = c(0xFF5E554D);
    k.texteFaible = c(0xFF736A62);
    k.accent = c(0xFFA8471F);
    k.surAccent = c(0xFFFFFFFF);
    k.accentFond = c(0xFFF6E2D7);
    k.accentTexte = c(0xFF5A2410);
    k.sauge = c(0xFF3D6B55);
    k.surSauge = c(0xFFFFFFFF);
    k.saugeFond = c(0xFFDCEAE1);
    k.saugeTexte = c(0xFF173A2A);
    k.ambre = c(0xFF9A5B00);
    k.surAmbre = c(0xFFFFFFFF);
    k.ambreFond = c(0xFFFCEFD9);
    k.ambreTexte = c(0xFF8A4F00);
    k.erreur = c(0xFFB3261E);
    k.surErreur = c(0xFFFFFFFF);
    k.erreurFond = c(0xFFFBE3E1);
    k.erreurTexte = c(0xFF8C1D18);
    k.ardoise = c(0xFF36597A);
    k.surArdoise = c(0xFFFFFFFF);
    k.ardoiseFond = c(0xFFE0EAF3);
    k.ardoiseTexte = c(0xFF1D3A55);
    k.prune = c(0xFF7B4B6A);
    k.pruneFond = c(0xFFF1E4EC);
    k.pruneTexte = c(0xFF5A2F4B);
    k.neutreFond = c(0xFFEFEBE6);
    k.neutreTexte = c(0xFF5E554D);
    // The one translucent token of the set: alpha 0x52 is 82 of 255, about 32 %. The dark set uses
    // black at 0x8F, 143 of 255, about 56 %.
    k.voile = c(0x521D1916);
    k.aubeDebut = c(0xFF8F3A17);
    k.aubeMilieu = c(0xFFA8471F);
    k.aubeFin = c(0xFFB85A33);
    k.surAube = c(0xFFFFFFFF);
    k.series = {c(0xFFA8471F), c(0xFF3D6B55), c(0xFF36597A), c(0xFFB7791F), c(0xFF7B4B6A), c(0xFF8F847A)};
    // The rows follow the enumerators of CouleurAgenda, since teinte() indexes this array with the
    // enumerator's position; two swapped rows would compile and exchange the look of two agenda
    // colours.
    k.agenda = {
        t(0xFFF6E2D7, 0xFFA8471F, 0xFF5A2410), // terracotta
        t(0xFFE0EAF3, 0xFF36597A, 0xFF1D3A55), // ardoise
        t(0xFFDCEAE1, 0xFF3D6B55, 0xFF173A2A), // sauge
        t(0xFFF1E4EC, 0xFF7B4B6A, 0xFF5A2F4B), // prune
        t(0xFFFCEFD9, 0xFF9A5B00, 0xFF6B3D00), // ambre (its text is darker than the ambreTexte token)
        t(0xFFFBE3E7, 0xFFC0476A, 0xFF7A2236), // rose
        t(0xFFD9F0EC, 0xFF2A7F76, 0xFF0F4A44), // lagon
        t(0xFFECEED8, 0xFF6E7A22, 0xFF3E4515), // olive
        t(0xFFE8E4F7, 0xFF6B5BB5, 0xFF3A2E70), // lavande
        t(0xFFEFEBE6, 0xFF8F847A, 0xFF4A423B), // taupe
    };
    return k;
}

// Must set the same members as construireClair, with series and agenda in the same positions,
// because interpoler blends the two sets index by index.
CouleursBelvane construireSombre()
{
    CouleursBelvane k;
    k.fondPage = c(0xFF15110F);
    k.surface = c(0xFF1F1A17);
    k.surfaceVariante = c(0xFF2A2420);
    k.bordure = c(0xFF3B332D);
    k.bordureForte = c(0xFF75695F);
    k.textePrincipal = c(0xFFF4EEE8);
    k.texteDoux = c(0xFFBDB2A7);
    k.texteFaible = c(0xFF9C9086);
    k.accent = c(0xFFE88A62);
    k.surAccent = c(0xFF3A1405);
    k.accentFond = c(0xFF4A2415);
    k.accentTexte = c(0xFFFFD9C8);
    k.sauge = c(0xFF86BFA0);
    k.surSauge = c(0xFF0F2419);
    k.saugeFond = c(0xFF1E3A2C);
    k.saugeTexte = c(0xFFCDEBD9);
    k.ambre = c(0xFFF0B458);
    k.surAmbre = c(0xFF2E1D00);
    k.ambreFond = c(0xFF4A3300);
    k.ambreTexte = c(0xFFFFE0A8);
    k.erreur = c(0xFFFF8A80);
    k.surErreur = c(0xFF3B0906);
    k.erreurFond = c(0xFF5C1A16);
    k.erreurTexte = c(0xFFFFDAD6);
    k.ardoise = c(0xFF8DB4D8);
    k.surArdoise = c(0xFF0E2233);
    k.ardoiseFond = c(0xFF1D3246);
    k.ardoiseTexte = c(0xFFD3E4F5);
    k.prune = c(0xFFC99BB8);
    k.pruneFond = c(0xFF3A2031);
    k.pruneTexte = c(0xFFF2D7E7);
    k.neutreFond = c(0xFF2A2420);
    k.neutreTexte = c(0xFFBDB2A7);
    k.voile = c(0x8F000000);
    k.aubeDebut = c(0xFF6E2A10);
    k.aubeMilieu = c(0xFF8F3A17);
    k.aubeFin = c(0xFFA8471F);
    k.surAube = c(0xFFFFFFFF);
    k.series = {c(0xFFE88A62), c(0xFF86BFA0), c(0xFF8DB4D8), c(0xFFE3A43A), c(0xFFC99BB8), c(0xFFA89B8E)};
    k.agenda = {
        t(0xFF4A2415, 0xFFE88A62, 0xFFFFD9C8), // terracotta
        t(0xFF1D3246, 0xFF8DB4D8, 0xFFD3E4F5), // ardoise
        t(0xFF1E3A2C, 0xFF86BFA0, 0xFFCDEBD9), // sauge
        t(0xFF3A2031, 0xFFC99BB8, 0xFFF2D7E7), // prune
        t(0xFF4A3300, 0xFFF0B458, 0xFFFFE0A8), // ambre
        t(0xFF4D1C2A, 0xFFF28AA6, 0xFFFFD8E1), // rose
        t(0xFF113A36, 0xFF6CCABE, 0xFFC6F0E9), // lagon
        t(0xFF32361A, 0xFFB4C068, 0xFFE5EBC0), // olive
        t(0xFF2D2752, 0xFFA99BEB, 0xFFE1DBFF), // lavande
        t(0xFF2A2420, 0xFFA89B8E, 0xFFD9CFC5), // taupe
    };
    return k;
}

// Blends each channel, alpha included, in a straight line and rounds to the nearest integer: red
// 247 towards 21 at t = 0.5 gives 247 - 113 = 134. A t outside 0 to 1 could leave the 0 to 255
// range that QColor accepts.
QColor melanger(const QColor &a, const QColor &b, double t)
{
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(
        m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

// Every colour member, so that interpolation cannot forget one.
constexpr RoleCouleur kRoles[] = {
    &CouleursBelvane::fondPage,
    &CouleursBelvane::surface,
    &CouleursBelvane::surfaceVariante,
    &CouleursBelvane::bordure,
    &CouleursBelvane::bordureForte,
    &CouleursBelvane::textePrincipal,
    &CouleursBelvane::texteDoux,
    &CouleursBelvane::texteFaible,
    &CouleursBelvane::accent,
    &CouleursBelvane::surAccent,
    &CouleursBelvane::accentFond,
    &CouleursBelvane::accentTexte,
    &CouleursBelvane::sauge,
    &CouleursBelvane::surSauge,
    &CouleursBelvane::saugeFond,
    &CouleursBelvane::saugeTexte,
    &CouleursBelvane::ambre,
    &CouleursBelvane::surAmbre,
    &CouleursBelvane::ambreFond,
    &CouleursBelvane::ambreTexte,
    &CouleursBelvane::erreur,
    &CouleursBelvane::surErreur,
    &CouleursBelvane::erreurFond,
    &CouleursBelvane::erreurTexte,
    &CouleursBelvane::ardoise,
    &CouleursBelvane::surArdoise,
    &CouleursBelvane::ardoiseFond,
    &CouleursBelvane::ardoiseTexte,
    &CouleursBelvane::prune,
    &CouleursBelvane::pruneFond,
    &CouleursBelvane::pruneTexte,
    &CouleursBelvane::neutreFond,
    &CouleursBelvane::neutreTexte,
    &CouleursBelvane::voile,
    &CouleursBelvane::aubeDebut,
    &CouleursBelvane::aubeMilieu,
    &CouleursBelvane::aubeFin,
    &CouleursBelvane::surAube,
};
// Guards the count only: a token added to the struct but not here still compiles, and interpoler
// would leave it invalid between the two ends.
static_assert(std::size(kRoles) == 38);

// Same order as kRoles.
constexpr const char *kNoms[] = {
    "fondPage",
    "surface",
    "surfaceVariante",
    "bordure",
    "bordureForte",
    "textePrincipal",
    "texteDoux",
    "texteFaible",
    "accent",
    "surAccent",
    "accentFond",
    "accentTexte",
    "sauge",
    "surSauge",
    "saugeFond",
    "saugeTexte",
    "ambre",
    "surAmbre",
    "ambreFond",
    "ambreTexte",
    "erreur",
    "surErreur",
    "erreurFond",
    "erreurTexte",
    "ardoise",
    "surArdoise",
    "ardoiseFond",
    "ardoiseTexte",
    "prune",
    "pruneFond",
    "pruneTexte",
    "neutreFond",
    "neutreTexte",
    "voile",
    "aubeDebut",
    "aubeMilieu",
    "aubeFin",
    "surAube",
};
// Catches a name missing from the table, not two names swapped, which would make role() return the
// wrong member.
static_assert(std::size(kNoms) == std::size(kRoles));

} // namespace

// The gradient runs in the coordinates of zone, so it has to be built again when the painted
// rectangle moves or changes size.
QLinearGradient CouleursBelvane::degradeAube(const QRectF &zone) const
{
    QLinearGradient degrade(zone.topLeft(), zone.bottomRight());
    degrade.setColorAt(0, aubeDebut);
    degrade.setColorAt(0.55, aubeMilieu);
    degrade.setColorAt(1, aubeFin);
    return degrade;
}

// Scales the alpha the token already has instead of replacing it. The result is translucent, so
// its look depends on what lies beneath.
QColor CouleursBelvane::texteDesactive() const
{
    QColor c = textePrincipal;
    c.setAlphaF(c.alphaF() * 0.38f);
    return c;
}

CouleursBelvane CouleursBelvane::interpoler(const CouleursBelvane &a, const CouleursBelvane &b, double t)
{
    // Both ends return an exact copy of a set, and melanger only ever gets a t strictly between 0
    // and 1.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    CouleursBelvane r;
    for (RoleCouleur role : kRoles)
        r.*role = melanger(a.*role, b.*role, t);
    // series and agenda are arrays that kRoles does not cover, so they need their own loops.
    for (size_t i = 0; i < r.series.size(); ++i)
        r.series[i] = melanger(a.series[i], b.series[i], t);
    for (size_t i = 0; i < r.agenda.size(); ++i) {
        r.agenda[i].fond = melanger(a.agenda[i].fond, b.agenda[i].fond, t);
        r.agenda[i].lisere = melanger(a.agenda[i].lisere, b.agenda[i].lisere, t);
        r.agenda[i].texte = melanger(a.agenda[i].texte, b.agenda[i].texte, t);
    }
    return r;
}

// Linear, case-sensitive search over the 38 named tokens; series and agenda cannot be reached by
// name. Test the result for null before applying it to a set.
RoleCouleur CouleursBelvane::role(QStringView nom)
{
    for (size_t i = 0; i < std::size(kNoms); ++i)
        if (nom == QLatin1String(kNoms[i]))
            return kRoles[i];
    return nullptr;
}

// Built on the first call and kept until the program ends, so callers may hold the reference or
// its address, as construireTheme does.
const CouleursBelvane &CouleursBelvane::clair()
{
    static const CouleursBelvane k = construireClair();
    return k;
}

const CouleursBelvane &CouleursBelvane::sombre()
{
    static const CouleursBelvane k = construireSombre();
    return k;
}
