#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The release of the gateway application that the back end offers for download.
struct ApplicationPasserelle {
    QString version;
    QString notes;
    bool obligatoire = false;
    // Size in bytes.
    qint64 taille = 0;
    // Lowest Android API level.
    std::optional<int> minSdk;
    // The version the phone runs.
    std::optional<QString> versionInstallee;
    // The phone runs an older version.
    bool miseAJour = false;
    // Download link of the package.
    QString url;

    static ApplicationPasserelle fromJson(const boost::json::object &json);
};
