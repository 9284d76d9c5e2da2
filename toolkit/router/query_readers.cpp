/*
 * Parses integers, days and times strictly, giving nullopt for what does not fit. readTime splits
 * its text and passes both halves to readInt, so they obey the same rules as a lone integer.
 */
#include "toolkit/router/query_readers.h"

#include <QDateTime>

namespace toolkit::router {

std::optional<int> readInt(QStringView text)
{
    QStringView digits = text;
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    // toInt alone would accept surrounding white space, hence this check. What is left for it to
    // refuse is overflow: "2147483648" passes the loop and fails there.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<int> readInt(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return readInt(QStringView(*text));
}

std::optional<QDate> readDate(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QDate day = QDate::fromString(*text, Qt::ISODate);
    if (day.isValid())
        return day;
    const QDateTime instant = QDateTime::fromString(*text, Qt::ISODate);
    // date() does not convert to local time: "2024-03-05T23:30:00Z" gives 5 March in any time
    // zone.
    if (instant.isValid())
        return instant.date();
    return std::nullopt;
}

std::optional<QTime> readTime(const std::optional<QString> &text, int maxHour, int maxMinute)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> hour = readInt(QStringView(parts[0]));
    const std::optional<int> minute = readInt(QStringView(parts[1]));
    if (!hour || !minute)
        return std::nullopt;
    if (*hour < 0 || *hour > maxHour || *minute < 0 || *minute > maxMinute)
        return std::nullopt;
    // The caller's limits may exceed those of QTime: with maxHour 24, "24:00" passes the range
    // test and is refused by isValid.
    const QTime time(*hour, *minute);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace toolkit::router
