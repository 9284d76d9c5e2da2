#pragma once

#include "features/email/domain/securite_smtp.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The body that sets up the e-mail server. The password is typed by an admin and sent once; an
// empty one keeps the password stored on the back end. Nothing here is ever logged or kept.
struct ServeurSmtp {
    QString hote;
    int port = 0;
    SecuriteSmtp securite = SecuriteSmtp::starttls;
    std::optional<QString> utilisateur;
    QString motDePasse;
    QString expediteur;
    std::optional<QString> nomExpediteur;

    boost::json::object toJson() const;
};
