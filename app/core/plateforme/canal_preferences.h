#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace toolkit {
class ChannelRegistry;
}

// The per-device preferences of the platform: texts by key. Failures are toolkit::ChannelError.
class CanalPreferences {
public:
    explicit CanalPreferences(toolkit::ChannelRegistry &canaux);

    // The stored text, or none when nothing is stored under the key.
    QCoro::Task<std::optional<QString>> lire(QString cle);
    // Completes once the text is stored.
    QCoro::Task<> ecrire(QString cle, QString valeur);

private:
    toolkit::ChannelRegistry &m_canaux;
};
