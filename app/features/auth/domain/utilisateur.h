#pragma once

#include "features/auth/domain/institut_resume.h"
#include "features/auth/domain/role.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// A user of the institute: the signed-in one, and each staff member.
struct Utilisateur {
    int id = 0;
    QString nom;
    QString prenom;
    QString email;
    std::optional<QString> telephone;
    Role role = Role::praticien;
    // The role's label as the back end words it.
    QString roleLibelle;
    bool isActive = true;
    std::optional<InstitutResume> institut;

    QString nomComplet() const;

    static Utilisateur fromJson(const boost::json::object &json);
};
