/*
 * Joins code and message into what() before both are moved into the members.
 */
#include "toolkit/channels/channel_error.h"

namespace toolkit {

ChannelError::ChannelError(QString code, QString message)
    : std::runtime_error((code + QStringLiteral(": ") + message).toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
{ }

} // namespace toolkit
