/*
 * Defines the live side's log category; by default its debug and info messages are dropped.
 */
#include "features/notifications/data/journal_temps_reel.h"

Q_LOGGING_CATEGORY(journalTempsReel, "belvane.temps_reel", QtWarningMsg)
