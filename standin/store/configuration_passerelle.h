#pragma once

#include <QString>

#include <optional>

namespace standin {

// The SMS gateway of an institute. Its secret is never kept: only whether one was given.
struct ConfigurationPasserelle {
    bool configuree = false;
    std::optional<QString> url;
    std::optional<QString> clientId;
    bool secretConfigure = false;
    std::optional<qint64> simSlot;
    bool webhookConfigure = false;
    bool simulation = true;
    std::optional<QString> version;
};

} // namespace standin
