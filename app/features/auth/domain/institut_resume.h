#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The institute a user belongs to.
struct InstitutResume {
    QString nom;
    // The code that staff type to join the institute.
    std::optional<QString> code;

    static InstitutResume fromJson(const boost::json::object &json);
};
