#pragma once

#include <QCoroTask>
#include <QUrl>

namespace toolkit {
class ChannelRegistry;
}

// Opening of a link in the system's default browser, outside the application.
class CanalOuvertureLien {
public:
    explicit CanalOuvertureLien(toolkit::ChannelRegistry &canaux);

    // True when the system accepted to open the link; false when it refused it (the platform
    // opens http and https links only). Failures of the channel are toolkit::ChannelError.
    QCoro::Task<bool> ouvrir(QUrl url);

private:
    toolkit::ChannelRegistry &m_canaux;
};
