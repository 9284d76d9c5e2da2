#pragma once

#include <QLocale>

// French of France, as every date and number on screen is written, whatever the system's language.
// Built with the data code, so that the screens' rules and texts write in it too.
const QLocale &localeFrancaise();
