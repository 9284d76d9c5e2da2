#pragma once

// The API base URL fixed at build time (BELVANE_API_BASE_URL) and what derives from it.
//
// The base URL is https with the path "/api/v1". Plain http is accepted only when the build option
// BELVANE_ALLOW_HTTP_LOOPBACK is on and the host is a loopback one (127.0.0.0/8, ::1, localhost):
// tests, the stand-in back end and the demo. Any other URL is refused, at build time when the
// compiler can tell and otherwise by urlApi().

#include <QString>
#include <QUrl>

#include <string_view>

namespace configuration {

// The build's API base URL, checked. Throws std::invalid_argument with the reason when refused.
QUrl urlApi();

// The privacy page: "/confidentialite" on the API host, same scheme and port, no query.
QUrl pageWeb();
QUrl pageWeb(const QUrl &urlApi);

// Checks a base URL against the rule above; throws std::invalid_argument when refused.
QUrl verifierUrlApi(const QString &texte, bool httpLoopbackPermis);

// Whether the client may talk to this address at all: https, or http to a loopback host when the
// build allows it.
bool adresseSure(const QUrl &adresse);
bool adresseSure(const QUrl &adresse, bool httpLoopbackPermis);

// 127.0.0.0/8 in dotted form, ::1 (bracketed or not) and "localhost".
constexpr bool hoteLoopback(std::string_view hote)
{
    if (hote == "localhost" || hote == "::1" || hote == "[::1]")
        return true;
    int octets = 0;
    while (true) {
        const size_t fin = hote.find('.');
        const std::string_view octet = hote.substr(0, fin);
        if (octet.empty() || octet.size() > 3)
            return false;
        int valeur = 0;
        for (const char c : octet) {
            if (c < '0' || c > '9')
                return false;
            valeur = valeur * 10 + (c - '0');
        }
        if (valeur > 255 || (octets == 0 && valeur != 127))
            return false;
        ++octets;
        if (fin == std::string_view::npos)
            break;
        hote.remove_prefix(fin + 1);
    }
    return octets == 4;
}

// The scheme and host rule on the raw text, usable at compile time. The rest (path, validity) is
// checked by verifierUrlApi.
constexpr bool schemaEtHotePermis(std::string_view url, bool httpLoopbackPermis)
{
    std::string_view reste;
    bool https = false;
    if (url.starts_with("https://")) {
        reste = url.substr(8);
        https = true;
    } else if (url.starts_with("http://")) {
        reste = url.substr(7);
    } else {
        return false;
    }
    const std::string_view autorite = reste.substr(0, reste.find_first_of("/?#"));
    if (autorite.empty() || autorite.find('@') != std::string_view::npos)
        return false;
    if (https)
        return true;
    if (!httpLoopbackPermis)
        return false;
    std::string_view hote = autorite;
    if (hote.starts_with('[')) {
        const size_t fin = hote.find(']');
        if (fin == std::string_view::npos)
            return false;
        hote = hote.substr(0, fin + 1);
    } else {
        hote = hote.substr(0, hote.find(':'));
    }
    return hoteLoopback(hote);
}

} // namespace configuration
