#pragma once

// Strict and lenient reading of JSON answers, on Boost.JSON.
//
// Required keys are strict: a missing key, a null or a value of another type throws
// MalformedAnswer. Optional keys are lenient about absence: a missing key or a null gives the
// default, but a value of another type is still a malformed answer. Instants are ISO-8601 texts,
// days are "yyyy-MM-dd".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

namespace toolkit::json {

namespace bj = boost::json;

// An answer that does not have the expected shape. Never an API error: the screens show their own
// fixed text for it.
class MalformedAnswer : public std::runtime_error {
public:
    explicit MalformedAnswer(const std::string &what)
        : std::runtime_error(what)
    { }
};

// Parses a text; throws MalformedAnswer when it is not JSON. The tree lives in one block store of
// its own, freed at once with it: an answer is read once and dropped whole.
bj::value parse(std::string_view text);
bj::value parse(const QByteArray &text);
// That store, for a text of `textSize` bytes parsed elsewhere.
bj::storage_ptr answerStorage(size_t textSize);
QByteArray serialize(const bj::value &value);

// Conversions of one value; throw MalformedAnswer (naming `where`) on a value of another type.
template <class T> T as(const bj::value &value, std::string_view where = {});

template <> bool as<bool>(const bj::value &value, std::string_view where);
template <> int as<int>(const bj::value &value, std::string_view where);
template <> qint64 as<qint64>(const bj::value &value, std::string_view where);
template <> double as<double>(const bj::value &value, std::string_view where);
template <> QString as<QString>(const bj::value &value, std::string_view where);
template <> QDateTime as<QDateTime>(const bj::value &value, std::string_view where);
template <> QDate as<QDate>(const bj::value &value, std::string_view where);
template <> bj::object as<bj::object>(const bj::value &value, std::string_view where);
template <> bj::array as<bj::array>(const bj::value &value, std::string_view where);
template <> bj::value as<bj::value>(const bj::value &value, std::string_view where);

// The value under `key`, or nullptr when absent.
const bj::value *find(const bj::object &object, std::string_view key);

// Views of nested objects and lists, without copying them.
const bj::object &objectRef(const bj::value &value, std::string_view where = {});
const bj::array &arrayRef(const bj::value &value, std::string_view where = {});
const bj::object &requiredObject(const bj::object &object, std::string_view key);
const bj::array &requiredArray(const bj::object &object, std::string_view key);
// Absent or null gives nullptr; any other value must be an object.
const bj::object *optionalObject(const bj::object &object, std::string_view key);
const bj::array *optionalArray(const bj::object &object, std::string_view key);
// A text in place, for comparisons; absent, null or another type gives nullopt.
std::optional<std::string_view> lenientView(const bj::object &object, std::string_view key);

// An ISO-8601 instant with its offset ("2026-03-29T08:30:00.000000Z", "…+02:00") read straight
// from the text; the other forms that Qt accepts go through Qt. Invalid when it is no instant.
QDateTime parseInstant(std::string_view text);

template <class T> T required(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    if (v == nullptr)
        throw MalformedAnswer("missing key \"" + std::string(key) + "\"");
    return as<T>(*v, key);
}

// Absent or null gives nullopt; any other value must have the type.
template <class T> std::optional<T> optional(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    if (v == nullptr || v->is_null())
        return std::nullopt;
    return as<T>(*v, key);
}

template <class T> T optional(const bj::object &object, std::string_view key, T fallback)
{
    std::optional<T> v = optional<T>(object, key);
    return v ? std::move(*v) : std::move(fallback);
}

// Fully lenient: absent, null or a value of another type gives nullopt.
template <class T> std::optional<T> lenient(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    if (v == nullptr || v->is_null())
        return std::nullopt;
    try {
        return as<T>(*v, key);
    } catch (const MalformedAnswer &) {
        return std::nullopt;
    }
}

// Reads every element of a list as an object with `read`, in the list's order.
template <class R, class F> std::vector<R> list(const bj::array &array, F &&read)
{
    std::vector<R> out;
    out.reserve(array.size());
    for (const bj::value &element : array)
        out.push_back(read(objectRef(element, "element")));
    return out;
}

template <class R, class F> std::vector<R> list(const bj::value &value, F &&read)
{
    return list<R>(arrayRef(value, "list"), std::forward<F>(read));
}

// Texts as Boost.JSON strings.
bj::string_view view(const QByteArray &utf8);
bj::value text(const QString &value);
bj::value textOrNull(const std::optional<QString> &value);

// Instants go out in UTC with milliseconds ("2026-03-29T08:30:00.000Z"); days from local fields.
// Throws std::invalid_argument for an invalid date-time, which is no instant.
QString isoUtc(const QDateTime &instant);
QString isoDay(const QDate &day);

} // namespace toolkit::json
