#pragma once

// Readers of path and query values. Each gives nothing for an absent or unreadable value, so that
// a hand-made location never builds a page from half-read arguments.

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace toolkit::router {

// A decimal integer: an optional sign and digits, nothing else, within the range of int.
std::optional<int> readInt(QStringView text);
std::optional<int> readInt(const std::optional<QString> &text);

// A day written "yyyy-MM-dd"; an ISO-8601 date-time is also taken, for its date as written.
std::optional<QDate> readDate(const std::optional<QString> &text);

// A time of day written "H:M": exactly two integers separated by ":", the hour within
// [0, maxHour] and the minutes within [0, maxMinute].
std::optional<QTime> readTime(const std::optional<QString> &text, int maxHour = 23, int maxMinute = 59);

} // namespace toolkit::router
