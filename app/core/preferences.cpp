/*
 * Defines the one shared provider of the device's theme mode preference.
 */
#include "core/preferences.h"

const toolkit::NotifierProvider<PreferenceModeTheme> modeThemeProvider(toolkit::KeepForRun);
