#pragma once

#include "features/messages/domain/variable_modele.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <vector>

// What the back end provides to the campaign form.
struct ConfigurationCampagnes {
    std::vector<VariableModele> variables;
    // The opt-out mention that every campaign SMS must carry.
    QString mentionStop;
    bool emailConfigure = false;
    bool smsConfigure = false;
    // The pace at which campaign SMS leave, in the back end's words.
    QString rythmeSms;

    // The SMS as it will leave: trailing white space removed, and the opt-out mention added on a
    // line of its own unless the text already says "STOP".
    QString smsFinal(const QString &texte) const;

    static ConfigurationCampagnes fromJson(const boost::json::object &json);
};
