#pragma once

#include "features/email/domain/securite_smtp.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The e-mail server set-up as the back end holds it. The password never comes back: only whether
// one is stored.
struct ConfigurationEmail {
    bool configure = false;
    bool motDePasseConfigure = false;
    std::optional<QString> hote;
    std::optional<int> port;
    std::optional<SecuriteSmtp> securite;
    // Login.
    std::optional<QString> utilisateur;
    // Sender address.
    std::optional<QString> expediteur;
    std::optional<QString> nomExpediteur;
    // When the back end last verified the connection.
    std::optional<QDateTime> verifieLe;

    static ConfigurationEmail fromJson(const boost::json::object &json);
};
