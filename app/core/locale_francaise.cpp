/*
 * Builds the locale on the first call, then returns the same object.
 */
#include "core/locale_francaise.h"

const QLocale &localeFrancaise()
{
    static const QLocale francais(QLocale::French, QLocale::France);
    return francais;
}
