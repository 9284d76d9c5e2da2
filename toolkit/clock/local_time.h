#pragma once

// The local wall time of an instant, in the system's time zone.
//
// QDateTime::toLocalTime() asks the C library to re-read the zone at every conversion, which
// costs a file status each time when TZ is unset. Here one zone object converts from memory; it
// is made again only when TZ changes value.

#include <QDate>
#include <QDateTime>

namespace toolkit {

// The instant with the local fields of the system's zone; a local time is returned as it is.
QDateTime localTime(const QDateTime &instant);
// The local calendar day of the instant.
QDate localDay(const QDateTime &instant);

} // namespace toolkit
