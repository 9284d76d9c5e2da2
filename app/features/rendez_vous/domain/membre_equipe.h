#pragma once

#include "core/couleurs_agenda.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// A staff member as the agenda, the forms and the filters show it.
struct MembreEquipe {
    int id = 0;
    QString nom;
    QString prenom;
    // None: the agenda gives the member a colour of its own.
    std::optional<CouleurAgenda> couleur;

    static MembreEquipe fromJson(const boost::json::object &json);
};
