#pragma once

#include <QString>

// The bundled font families. The names used in the design ("PhosphorRegular", ...) differ from the
// family names inside the files ("Phosphor", ...): famille() is the one place that maps them.
enum class FamillePolice { inter, fraunces, phosphorRegular, phosphorFill, phosphorDuotone };

namespace polices {

// Registers every font file bundled under ":/assets/fonts" once; later calls do nothing.
void charger();

// The family name to put in a QFont.
QString famille(FamillePolice famille);

// Whether the family was found among the registered fonts. Text families fall back to the
// system's sans or serif face when missing; icon families then draw nothing.
bool disponible(FamillePolice famille);

} // namespace polices
