#pragma once

#include "features/campagnes/domain/ciblage_campagne.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The editable part of a campaign: the body of its creation and of its change. Templates use the
// variables of `rendreTexte`.
struct DonneesCampagne {
    QString nom;
    bool email = false;
    bool sms = false;
    // E-mail subject.
    std::optional<QString> sujet;
    std::optional<QString> emailTexte;
    std::optional<QString> smsTexte;
    CiblageCampagne ciblage;

    boost::json::object toJson() const;
};
