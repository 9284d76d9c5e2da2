#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace standin {

// How values travel in the answers: instants in UTC ISO-8601 with milliseconds, days as
// "yyyy-MM-dd", absent values as null.
class FormatJson {
public:
    static QString instant(const QDateTime &instant);
    static QJsonValue instant(const std::optional<QDateTime> &instant);
    static QString jour(const QDate &jour);
    static QJsonValue texte(const std::optional<QString> &texte);
    static QJsonValue entier(const std::optional<qint64> &entier);
    // Instants of the institute's day, in local time, for sample data and rules such as opening hours.
    static QDateTime local(const QDate &jour, int heure, int minute = 0);
};

} // namespace standin
