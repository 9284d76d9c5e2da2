/*
 * Builds fonts from a table with one row per text style. The overloads chain: a style alone
 * supplies its size, the sized one settles weight and letter spacing, and the family one loads the
 * fonts and sets what all of them share.
 */
#include "core/typographie.h"

#include <cmath>

namespace typographie {

namespace {

using F = FamillePolice;
constexpr RoleCouleur kTexte = &CouleursBelvane::textePrincipal;

// Rows are found by enumerator value, so they must follow the order of StyleTexte. Line heights
// are written as pixels over size: hauteurLigne turns 56.0 / 48 at 48 back into 56.
const DefinitionTexte kEchelle[] = {
    {F::fraunces, 48, 500, -0.5, 56.0 / 48, kTexte},
    {F::fraunces, 44, 500, -0.4, 52.0 / 44, kTexte},
    {F::fraunces, 40, 500, -0.4, 48.0 / 40, kTexte},
    {F::fraunces, 34, 500, -0.3, 42.0 / 34, kTexte},
    {F::fraunces, 30, 500, -0.3, 38.0 / 30, kTexte},
    {F::fraunces, 24, 500, 0, 32.0 / 24, kTexte},
    {F::inter, 20, 600, 0, 28.0 / 20, kTexte},
    {F::inter, 16, 600, 0, 24.0 / 16, kTexte},
    {F::inter, 14, 600, 0, 20.0 / 14, kTexte},
    {F::inter, 16, 400, 0, 24.0 / 16, kTexte},
    {F::inter, 14, 400, 0, 20.0 / 14, kTexte},
    {F::inter, 12, 400, 0, 16.0 / 12, &CouleursBelvane::texteDoux},
    {F::inter, 14, 600, 0, 20.0 / 14, kTexte},
    {F::inter, 12, 600, 0, 16.0 / 12, kTexte},
    {F::inter, 11, 600, 0.4, 16.0 / 11, kTexte},
    {F::fraunces, 22, 500, 0, 28.0 / 22, kTexte},
    {F::fraunces, 24, 500, 0, 32.0 / 24, kTexte},
    {F::fraunces, 26, 500, 0, 32.0 / 26, kTexte},
};
// Checks the number of rows, not their order, and relies on enteteDate staying last.
static_assert(std::size(kEchelle) == size_t(StyleTexte::enteteDate) + 1);

} // namespace

const DefinitionTexte &definition(StyleTexte style)
{
    return kEchelle[size_t(style)];
}

QFont police(FamillePolice famille, double taille, int poids)
{
    polices::charger();
    QFont f(polices::famille(famille));
    // When a bundled family is missing the style hint picks a face of the same kind.
    f.setStyleHint(famille == FamillePolice::fraunces ? QFont::Serif : QFont::SansSerif);
    // Qt rejects a pixel size of zero or less; 0.3 rounds to 0 and becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(taille))));
    f.setWeight(QFont::Weight(poids));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont police(StyleTexte style, double taille, int poids)
{
    const DefinitionTexte &d = definition(style);
    QFont f = police(d.famille, taille, poids > 0 ? poids : d.poids);
    // The spacing is in pixels and does not scale with a size passed in.
    if (d.espacement != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, d.espacement);
    return f;
}

QFont police(StyleTexte style)
{
    return police(style, definition(style).taille);
}

int hauteurLigne(StyleTexte style)
{
    const DefinitionTexte &d = definition(style);
    return int(std::lround(d.taille * d.interligne));
}

} // namespace typographie
