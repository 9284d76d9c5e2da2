/*
 * Turns JSON text into typed Qt values and back, and refuses what doesn't fit. parse() builds a
 * tree; the as<> forms and the reference, required and optional helpers read it and throw
 * MalformedAnswer on a wrong type, while lenientView() gives nothing instead. Dates and instants
 * first go through a strict reader that works on the bytes, then fall back to Qt. On the way out,
 * text() and isoUtc() produce the UTF-8 and UTC forms.
 */
#include "toolkit/json/json.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QTimeZone>

#include <algorithm>
#include <stdexcept>

namespace toolkit::json {

namespace {

// Never returns, so the readers below may end on this call without a value. A typical message is:
// expected an integer at "id"; an empty place leaves off the end.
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

// Digits at [at, at + n), or -1.
int chiffres(std::string_view s, size_t at, size_t n)
{
    // The length is tested first, so a short text gives -1 and no read past its end. Signs and
    // spaces fail too, which a usual number parser might let through.
    if (at + n > s.size())
        return -1;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Days from 1970-01-01 of a proleptic Gregorian day.
qint64 joursDepuisEpoque(int y, int m, int d)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of a year. For 1970-01-01: year 1969, era 4, year 369 of the era, day 306 of the year, day
    // 135080 of the era; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const qint64 ere = (y >= 0 ? y : y - 399) / 400;
    const int anneeDeEre = y - int(ere * 400);
    const int jourDeAnnee = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int jourDeEre = anneeDeEre * 365 + anneeDeEre / 4 - anneeDeEre / 100 + jourDeAnnee;
    return ere * 146097 + jourDeEre - 719468;
}

bool jourValide(int y, int m, int d)
{
    static constexpr int kJours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table. Year 0 is refused too, as QDate has none.
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const bool bissextile = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kJours[m - 1] + (m == 2 && bissextile ? 1 : 0);
}

// "yyyy-MM-dd" at the start of the text, or an invalid date.
QDate jourCanonique(std::string_view s)
{
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return {};
    const int y = chiffres(s, 0, 4);
    const int m = chiffres(s, 5, 2);
    const int d = chiffres(s, 8, 2);
    if (y < 0 || m < 0 || d < 0 || !jourValide(y, m, d))
        return {};
    return QDate(y, m, d);
}

// The canonical forms only: "yyyy-MM-ddTHH:mm[:ss[.fff…]]" then "Z" or "±HH:mm". Anything else
// gives nullopt and is left to Qt, so that both readings always agree.
std::optional<QDateTime> instantCanonique(std::string_view s)
{
    // 17 is the length of the shortest form, yyyy-MM-ddTHH:mmZ, so the fixed positions read below
    // are in range.
    if (s.size() < 17 || s[10] != 'T' || s[13] != ':')
        return std::nullopt;
    const int y = chiffres(s, 0, 4);
    const int mo = chiffres(s, 5, 2);
    const int d = chiffres(s, 8, 2);
    if (s[4] != '-' || s[7] != '-' || y < 0 || mo < 0 || d < 0 || !jourValide(y, mo, d))
        return std::nullopt;
    const int h = chiffres(s, 11, 2);
    const int mi = chiffres(s, 14, 2);
    if (h < 0 || h > 23 || mi < 0 || mi > 59)
        return std::nullopt;
    size_t at = 16;
    int sec = 0;
    int ms = 0;
    if (at < s.size() && s[at] == ':') {
        sec = chiffres(s, at + 1, 2);
        if (sec < 0 || sec > 59)
            return std::nullopt;
        at += 3;
        if (at < s.size() && s[at] == '.') {
            ++at;
            const size_t debut = at;
            while (at < s.size() && s[at] >= '0' && s[at] <= '9')
                ++at;
            const size_t n = at - debut;
            if (n == 0)
                return std::nullopt;
            // Beyond milliseconds only zeros: Qt rounds any other digit its own way.
            for (size_t i = debut + 3; i < at; ++i)
                if (s[i] != '0')
                    return std::nullopt;
            // Missing digits count as zeros: .5 gives 500 ms, .25 gives 250 and .1230 gives 123.
            for (size_t i = 0; i < 3; ++i)
                ms = ms * 10 + (i < n ? s[debut + i] - '0' : 0);
        }
    }
    int decalage = 0;
    // The zone must end the text exactly; trailing characters or a missing zone leave the decision
    // to Qt.
    if (at + 1 == s.size() && s[at] == 'Z') {
        decalage = 0;
    } else if (at + 6 == s.size() && (s[at] == '+' || s[at] == '-') && s[at + 3] == ':') {
        const int oh = chiffres(s, at + 1, 2);
        const int om = chiffres(s, at + 4, 2);
        if (oh < 0 || oh > 14 || om < 0 || om > 59)
            return std::nullopt;
        decalage = (oh * 3600 + om * 60) * (s[at] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const qint64 local
        = ((joursDepuisEpoque(y, mo, d) * 24 + h) * 60 + mi) * 60'000 + qint64(sec) * 1000 + ms;
    // The fields were counted as if they were UTC, so the offset is taken off: 10:00+02:00 is
    // 08:00 UTC.
    const qint64 utc = local - qint64(decalage) * 1000;
    if (decalage == 0)
        return QDateTime::fromMSecsSinceEpoch(utc, Qt::UTC);
    return QDateTime::fromMSecsSinceEpoch(utc, Qt::OffsetFromUTC, decalage);
}

// Points into the value's own characters, without a copy: the value must stay alive and unchanged
// while the view is used.
std::string_view vue(const bj::value &value)
{
    const bj::string &s = value.get_string();
    return std::string_view(s.data(), s.size());
}

} // namespace

// A monotonic resource frees nothing piecemeal; its memory goes when the last holder of the
// resource does. A text of 100 bytes gets the floor of 1024, one of 2000 gets 3000.
bj::storage_ptr answerStorage(size_t textSize)
{
    // A first block about the size of the tree spares most of the growth steps.
    return bj::make_shared_resource<bj::monotonic_resource>(std::max<size_t>(1024, textSize + textSize / 2));
}

bj::value parse(std::string_view text)
{
    boost::system::error_code ec;
    bj::value v = bj::parse(bj::string_view(text.data(), text.size()), ec, answerStorage(text.size()));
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
    // An unsigned value passes only up to 9223372036854775807; one more would turn negative in the
    // cast. A double is refused, even 3.0.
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

QDateTime parseInstant(std::string_view text)
{
    // A text without a zone fails the strict reader, and Qt takes it as local time. An unreadable
    // text returns an invalid date-time, which the caller must check.
    if (auto t = instantCanonique(text))
        return *t;
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(s, Qt::ISODate);
    return t;
}

template <> QDateTime as<QDateTime>(const bj::value &value, std::string_view where)
{
    if (!value.is_string())
        wrongType(where, "a text");
    QDateTime t = parseInstant(vue(value));
    if (!t.isValid())
        wrongType(where, "an ISO-8601 instant");
    return t;
}

template <> QDate as<QDate>(const bj::value &value, std::string_view where)
{
    if (!value.is_string())
        wrongType(where, "a text");
    const std::string_view texte = vue(value);
    // The day is taken as written, with no change of zone: 2024-03-05T23:30:00-05:00 gives 5
    // March, though it is already 6 March in UTC.
    if (texte.size() == 10 || (texte.size() > 10 && texte[10] == 'T')) {
        const QDate d = jourCanonique(texte);
        if (d.isValid())
            return d;
    }
    const QString s = QString::fromUtf8(texte.data(), qsizetype(texte.size()));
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

// Unlike as<bj::object>, which returns its own object, this refers into the value and is good only
// while that lives.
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
    // An absent key and a key holding null fail differently: the first here as missing, the second
    // in objectRef() as the wrong type.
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
    // Absent and null both mean none, but another type still throws: {"a": 5} asked for "a" is an
    // error.
    if (v == nullptr || v->is_null())
        return nullptr;
    return &objectRef(*v, key);
}

const bj::array *optionalArray(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    if (v == nullptr || v->is_null())
        return nullptr;
    return &arrayRef(*v, key);
}

std::optional<std::string_view> lenientView(const bj::object &object, std::string_view key)
{
    const bj::value *v = find(object, key);
    // A wrong type counts as absent here, so one odd field throws nothing. The view lasts only as
    // long as the object's text.
    if (v == nullptr || !v->is_string())
        return std::nullopt;
    return vue(*v);
}

bj::string_view view(const QByteArray &utf8)
{
    return bj::string_view(utf8.constData(), size_t(utf8.size()));
}

bj::value text(const QString &value)
{
    // Held in a named variable because view() only points at the bytes; the JSON string then takes
    // its own copy.
    const QByteArray utf8 = value.toUtf8();
    return bj::value(view(utf8));
}

bj::value textOrNull(const std::optional<QString> &value)
{
    return value ? text(*value) : bj::value(nullptr);
}

QString isoUtc(const QDateTime &instant)
{
    // An invalid local date-time (a time the clocks skip) would go out as its local fields marked
    // UTC: an hour or two away from anything the user chose.
    if (!instant.isValid())
        throw std::invalid_argument("not an instant");
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

QString isoDay(const QDate &day)
{
    // An invalid day gives an empty text, where isoUtc() would throw.
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace toolkit::json
