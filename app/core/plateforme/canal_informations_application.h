#pragma once

#include <QCoroTask>
#include <QString>

namespace toolkit {
class ChannelRegistry;
}

// The application's information from the platform. Failures are toolkit::ChannelError.
class CanalInformationsApplication {
public:
    explicit CanalInformationsApplication(toolkit::ChannelRegistry &canaux);

    // The build number as the platform gives it (a text; callers parse it).
    QCoro::Task<QString> numeroBuild();

private:
    toolkit::ChannelRegistry &m_canaux;
};
