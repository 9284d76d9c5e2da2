#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The body that creates or changes a client; every key is sent, nulls included.
struct DonneesClient {
    QString nom;
    QString prenom;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> remarques;
    bool consentementEmail = false;
    bool consentementSms = false;

    boost::json::object toJson() const;
};
