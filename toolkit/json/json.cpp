#include "toolkit/json/json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QTimeZone>

namespace toolkit::json {

namespace {

[[noreturn]] void wrongType(std::string_view where, const char *expected)
{
    std::string what = "expected ";
    what += expected;
    if (!where.empty()) {
        what += " at \"";
        what += where;
        what += '"';
    }
    throw MalformedAnswer(what);
}

} // namespace

bj::value parse(std::string_view text)
{
    boost::system::error_code ec;
    bj::value v = bj::parse(bj::string_view(text.data(), text.size()), ec);
    if (ec)
        throw MalformedAnswer("not JSON: " + ec.message());
    return v;
}

bj::value parse(const QByteArray &text)
{
    return parse(std::string_view(text.constData(), size_t(text.size())));
}

QByteArray serialize(const bj::value &value)
{
    const std::string s = bj::serialize(value);
    return QByteArray(s.data(), qsizetype(s.size()));
}

template <> bool as<bool>(const bj::value &value, std::string_view where)
{
    if (!value.is_bool())
        wrongType(where, "a boolean");
    return value.get_bool();
}

template <> qint64 as<qint64>(const bj::value &value, std::string_view where)
{
    if (value.is_int64())
        return value.get_int64();
    if (value.is_uint64() && value.get_uint64() <= uint64_t(std::numeric_limits<qint64>::max()))
        return qint64(value.get_uint64());
    wrongType(where, "an integer");
}

template <> int as<int>(const bj::value &value, std::string_view where)
{
    const qint64 v = as<qint64>(value, where);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        wrongType(where, "a 32-bit integer");
    return int(v);
}

template <> double as<double>(const bj::value &value, std::string_view where)
{
    if (value.is_double())
        return value.get_double();
    if (value.is_int64())
        return double(value.get_int64());
    if (value.is_uint64())
        return double(value.get_uint64());
    wrongType(where, "a number");
}

template <> QString as<QString>(const bj::value &value, std::string_view where)
{
    if (!value.is_string())
        wrongType(where, "a text");
    const bj::string &s = value.get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

template <> QDateTime as<QDateTime>(const bj::value &value, std::string_view where)
{
    const QString s = as<QString>(value, where);
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid())
        wrongType(where, "an ISO-8601 instant");
    return t;
}

template <> QDate as<QDate>(const bj::value &value, std::string_view where)
{
    const QString s = as<QString>(value, where);
    // A day, or the day of an ISO date-time; nothing else may follow the day.
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    const bool suiteValide = s.size() == 10 || (s.size() > 10 && s.at(10) == QLatin1Char('T'));
    if (!d.isValid() || !suiteValide)
        wrongType(where, "a date yyyy-MM-dd");
    return d;
}

template <> bj::object as<bj::object>(const bj::value &value, std::string_view where)
{
    if (!value.is_object())
        wrongType(where, "an object");
    return value.get_object();
}

template <> bj::array as<bj::array>(const bj::value &value, std::string_view where)
{
    if (!value.is_array())
        wrongType(where, "a list");
    return value.get_array();
}

template <> bj::value as<bj::value>(const bj::value &value, std::string_view)
{
    return value;
}

const bj::value *find(const bj::object &object, std::string_view key)
{
    return object.if_contains(bj::string_view(key.data(), key.size()));
}

const bj::object &objectRef(const bj::value &value, std::string_view where)
{
    if (!value.is_object())
        wrongType(where, "an object");
    return value.get_object();
}

const bj::array &arrayRef(const bj::value &value, std::string_view where)
{
    if (!value.is_array())
        wrongType(where, "a list");
    return value.get_array();
}

const bj::object &requiredObject(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    if (v == nullptr)
        throw MalformedAnswer("missing key \"" + std::string(key) + "\"");
    return objectRef(*v, key);
}

const bj::array &requiredArray(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    if (v == nullptr)
        throw MalformedAnswer("missing key \"" + std::string(key) + "\"");
    return arrayRef(*v, key);
}

const bj::object *optionalObject(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    if (v == nullptr || v->is_null())
        return nullptr;
    return &objectRef(*v, key);
}

bj::string_view view(const QByteArray &utf8)
{
    return bj::string_view(utf8.constData(), size_t(utf8.size()));
}

bj::value text(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    return bj::value(view(utf8));
}

bj::value textOrNull(const std::optional<QString> &value)
{
    return value ? text(*value) : bj::value(nullptr);
}

QString isoUtc(const QDateTime &instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

QString isoDay(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace toolkit::json
