#pragma once

// The local wall time of an instant, in the system's time zone, and the way back from a day and a
// time of day to an instant.
//
// QDateTime::toLocalTime() asks the C library to re-read the zone at every conversion, which
// costs a file status each time when TZ is unset. Here one zone object converts from memory; it
// is made again when TZ changes value, and after reloadLocalZone() (the system's zone may change
// while TZ stays unset).

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>
#include <vector>

namespace toolkit {

// The instant with the local fields of the system's zone; a local time is returned as it is.
QDateTime localTime(const QDateTime &instant);
// The local calendar day of the instant.
QDate localDay(const QDateTime &instant);
// The first instant of the local day (its midnight, or the first minute after a change of hour
// that skips midnight).
QDateTime startOfLocalDay(const QDate &day);

// Every instant at which the local clock reads `time` on `day`, earliest first: none for a time
// the clocks skip (the hour lost in spring), two for a time they show twice (the hour repeated
// in autumn). Each instant carries the local fields (as localTime() gives them).
std::vector<QDateTime> localInstants(const QDate &day, const QTime &time);
// The one rule by which a chosen day and time become an instant: none when the time does not
// exist that day, the first of the two when it exists twice.
std::optional<QDateTime> localInstant(const QDate &day, const QTime &time);
// Which showing of its local time the instant is: 0 when that time (to the minute) exists once
// that day, 1 for the first of two, 2 for the second.
int localOccurrence(const QDateTime &instant);

// The system's zone is read again at the next conversion, on every thread.
void reloadLocalZone();

} // namespace toolkit
