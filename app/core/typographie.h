#pragma once

#include "core/couleurs_belvane.h"
#include "core/polices.h"

#include <QFont>

// The type scale of the theme, plus the three display styles of component themes (app-bar title,
// dialog title, date-picker headline).
enum class StyleTexte {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
    titreBarre,
    titreDialogue,
    enteteDate,
};

struct DefinitionTexte {
    FamillePolice famille;
    double taille; // logical pixels
    int poids; // 100..900
    double espacement; // letter spacing, logical pixels
    double interligne; // line height as a ratio of the size
    RoleCouleur couleur;
};

namespace typographie {

const DefinitionTexte &definition(StyleTexte style);

// The font of a style. Digits of the bundled Inter are tabular by default, so every Inter style
// lines up figures without a feature switch.
QFont police(StyleTexte style);

// The same style at another size or weight (a component that says "label large at 13").
QFont police(StyleTexte style, double taille, int poids = 0);

// A font of a family at a size and weight, with the fallback face when the family is missing.
QFont police(FamillePolice famille, double taille, int poids);

// Height of one line of the style, for components that reserve it.
int hauteurLigne(StyleTexte style);

} // namespace typographie
