#include "toolkit/clock/local_time.h"

#include <QTimeZone>

#include <cstdlib>
#include <string>

namespace toolkit {

namespace {

struct ZoneLocale {
    bool fait = false;
    bool tzDefini = false;
    std::string tz;
    QTimeZone zone;
};

// Per thread: QTimeZone is not meant to be shared across threads while in use.
const QTimeZone *zoneLocale()
{
    thread_local ZoneLocale cache;
    const char *tz = std::getenv("TZ");
    const bool defini = tz != nullptr;
    if (!cache.fait || defini != cache.tzDefini || (defini && cache.tz != tz)) {
        cache.fait = true;
        cache.tzDefini = defini;
        cache.tz = defini ? tz : "";
        cache.zone = QTimeZone::systemTimeZone();
    }
    return cache.zone.isValid() ? &cache.zone : nullptr;
}

} // namespace

QDateTime localTime(const QDateTime &instant)
{
    if (!instant.isValid() || instant.timeSpec() == Qt::LocalTime)
        return instant;
    if (const QTimeZone *zone = zoneLocale())
        return instant.toTimeZone(*zone);
    return instant.toLocalTime();
}

QDate localDay(const QDateTime &instant)
{
    return localTime(instant).date();
}

} // namespace toolkit
