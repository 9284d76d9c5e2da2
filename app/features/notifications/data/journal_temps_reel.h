#pragma once

#include <QLoggingCategory>

// What the live side receives and does with it: channels, event names and ids, never a text of
// the events. Off unless asked for (QT_LOGGING_RULES="belvane.temps_reel.debug=true").
Q_DECLARE_LOGGING_CATEGORY(journalTempsReel)
