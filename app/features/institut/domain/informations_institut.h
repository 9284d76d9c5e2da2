/*
 * Holds the institute's identity as read from JSON: the name must be present, while the contact
 * details, address and registration numbers may each be absent.
 */
#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The identity of the institute.
struct InformationsInstitut {
    QString nom;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> siteWeb;
    // Street.
    std::optional<QString> adresse;
    std::optional<QString> codePostal;
    std::optional<QString> ville;
    // Company registration number.
    std::optional<QString> siret;
    std::optional<QString> numeroTva;

    static InformationsInstitut fromJson(const boost::json::object &json);
};
