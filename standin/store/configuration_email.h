#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace standin {

// The SMTP server of an institute. Its password is never kept: only whether one was given.
struct ConfigurationEmail {
    bool configure = false;
    bool motDePasseConfigure = false;
    std::optional<QString> hote;
    std::optional<qint64> port;
    std::optional<QString> securite;
    std::optional<QString> utilisateur;
    std::optional<QString> expediteur;
    std::optional<QString> nomExpediteur;
    std::optional<QDateTime> verifieLe;
};

} // namespace standin
