#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <boost/json/value.hpp>

#include <chrono>
#include <optional>
#include <utility>

// Query parameters in their order, with plain (not encoded) keys and values: the client
// percent-encodes them, "+" included, so that "+33 6" reaches the server as typed.
using ParametresRequete = QList<std::pair<QString, QString>>;

// One request to the API, relative to its base URL.
struct RequeteHttp {
    QByteArray methode = "GET";
    // Appended to the base URL's path ("/clients/12" -> ".../api/v1/clients/12"); taken as plain
    // text, so a "?" or "#" in it stays part of the path.
    QString chemin;
    ParametresRequete parametres;
    // Sent as JSON when present.
    std::optional<boost::json::value> corps;
    // Replaces the client's receive time-out for this request only.
    std::optional<std::chrono::milliseconds> delaiReception;
};
