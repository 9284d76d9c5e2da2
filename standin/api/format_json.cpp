/*
 * Turns dates and optional values into the JSON forms of the answers, and local times into UTC
 * instants. An empty optional becomes an explicit null, so its key stays in the answer.
 */
#include "format_json.h"

#include <QTime>

namespace standin {

QString FormatJson::instant(const QDateTime &instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

QJsonValue FormatJson::instant(const std::optional<QDateTime> &valeur)
{
    return valeur ? QJsonValue(instant(*valeur)) : QJsonValue(QJsonValue::Null);
}

QString FormatJson::jour(const QDate &jour)
{
    return jour.toString(QStringLiteral("yyyy-MM-dd"));
}

QJsonValue FormatJson::texte(const std::optional<QString> &texte)
{
    return texte ? QJsonValue(*texte) : QJsonValue(QJsonValue::Null);
}

QJsonValue FormatJson::entier(const std::optional<qint64> &entier)
{
    return entier ? QJsonValue(*entier) : QJsonValue(QJsonValue::Null);
}

QDateTime FormatJson::local(const QDate &jour, int heure, int minute)
{
    // The time is read in the machine's zone: on Paris winter time, 9:00 becomes 08:00 UTC.
    return QDateTime(jour, QTime(heure, minute)).toUTC();
}

} // namespace standin
