#include "toolkit/clock/local_time.h"

#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

namespace toolkit {

namespace {

std::atomic<unsigned> generationZone{0};

struct ZoneLocale {
    bool fait = false;
    bool tzDefini = false;
    std::string tz;
    unsigned generation = 0;
    QTimeZone zone;
};

// Per thread: QTimeZone is not meant to be shared across threads while in use.
const QTimeZone *zoneLocale()
{
    thread_local ZoneLocale cache;
    const char *tz = std::getenv("TZ");
    const bool defini = tz != nullptr;
    const unsigned generation = generationZone.load(std::memory_order_relaxed);
    if (!cache.fait || defini != cache.tzDefini || (defini && cache.tz != tz)
        || generation != cache.generation) {
        cache.fait = true;
        cache.tzDefini = defini;
        cache.tz = defini ? tz : "";
        cache.generation = generation;
        cache.zone = QTimeZone::systemTimeZone();
    }
    return cache.zone.isValid() ? &cache.zone : nullptr;
}

// Seconds east of UTC in force at the instant (milliseconds since the epoch).
int decalageA(const QTimeZone *zone, qint64 ms)
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return zone ? zone->offsetFromUtc(instant) : instant.toLocalTime().offsetFromUtc();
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

QDateTime startOfLocalDay(const QDate &day)
{
    if (const QTimeZone *zone = zoneLocale())
        return day.startOfDay(*zone);
    return day.startOfDay(Qt::LocalTime);
}

std::vector<QDateTime> localInstants(const QDate &day, const QTime &time)
{
    if (!day.isValid() || !time.isValid())
        return {};
    const QTimeZone *zone = zoneLocale();
    // The wall reading as if it were UTC: an instant that shows it lies one offset away. The
    // offsets in force a day before and a day after are the only candidates, the clocks changing
    // at most once in between.
    const qint64 mur = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 jour = 24 * 3600 * 1000LL;
    std::vector<qint64> trouves;
    for (const qint64 sonde : {mur - jour, mur + jour}) {
        const int decalage = decalageA(zone, sonde);
        const qint64 candidat = mur - decalage * 1000LL;
        if (decalageA(zone, candidat) == decalage
            && std::find(trouves.begin(), trouves.end(), candidat) == trouves.end())
            trouves.push_back(candidat);
    }
    std::sort(trouves.begin(), trouves.end());
    std::vector<QDateTime> instants;
    for (const qint64 ms : trouves)
        instants.push_back(localTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)));
    return instants;
}

std::optional<QDateTime> localInstant(const QDate &day, const QTime &time)
{
    std::vector<QDateTime> instants = localInstants(day, time);
    if (instants.empty())
        return std::nullopt;
    return instants.front();
}

int localOccurrence(const QDateTime &instant)
{
    if (!instant.isValid())
        return 0;
    const QDateTime local = localTime(instant);
    const QTime minute(local.time().hour(), local.time().minute());
    const std::vector<QDateTime> instants = localInstants(local.date(), minute);
    if (instants.size() < 2)
        return 0;
    const qint64 debutMinute
        = instant.toMSecsSinceEpoch() - local.time().second() * 1000LL - local.time().msec();
    return debutMinute < instants.back().toMSecsSinceEpoch() ? 1 : 2;
}

void reloadLocalZone()
{
    generationZone.fetch_add(1, std::memory_order_relaxed);
}

} // namespace toolkit
