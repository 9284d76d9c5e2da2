#pragma once

#include "features/sms/domain/application_passerelle.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The answer about the gateway application: the release on offer, or why there is none.
struct OffreApplicationPasserelle {
    std::optional<ApplicationPasserelle> application;
    std::optional<QString> indisponible;

    // Reads the whole answer: "data" an object (the release) or null (then the top-level "message").
    static OffreApplicationPasserelle fromReponse(const boost::json::object &reponse);
};
