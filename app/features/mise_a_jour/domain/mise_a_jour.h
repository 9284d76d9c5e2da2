#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// An update offered by the back end.
struct MiseAJour {
    // The version shown to the user.
    QString version;
    int build = 0;
    QString notes;
    bool obligatoire = false;
    // Size of the archive in bytes; 0 when the back end gave none.
    qint64 taille = 0;
    // Absolute address of the archive.
    QString url;

    static MiseAJour fromJson(const boost::json::object &json);

    // The answer of the offer check, read at its top level: an offer only when "disponible" is the
    // boolean true, whatever the other members hold.
    static std::optional<MiseAJour> depuisReponse(const boost::json::object &json);
};
