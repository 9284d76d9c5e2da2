#pragma once

#include "type_evenement_calcom.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

// The link of an institute with the booking service. Key and webhook secret are never kept.
struct ConfigurationCalcom {
    bool cleApiConfiguree = false;
    bool secretWebhookConfigure = false;
    std::optional<QDateTime> synchroniseLe;
    std::optional<QString> erreurSynchronisation;
    QList<TypeEvenementCalcom> typesEvenements;
};

} // namespace standin
