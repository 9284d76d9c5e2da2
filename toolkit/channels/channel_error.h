#pragma once

#include <QString>

#include <stdexcept>

namespace toolkit {

// The error answer of a channel call: a machine code and a message. Thrown by the awaitable calls.
class ChannelError : public std::runtime_error {
public:
    ChannelError(QString code, QString message);

    const QString &code() const noexcept { return m_code; }
    const QString &message() const noexcept { return m_message; }

    // Codes given by the registry itself; handlers add their own.
    static constexpr const char *notRegistered = "channel_not_registered";
    static constexpr const char *noAnswer = "no_answer";
    static constexpr const char *handlerFailed = "handler_failed";
    // Codes shared by every handler and client.
    static constexpr const char *unknownMethod = "unknown_method";
    static constexpr const char *invalidArguments = "invalid_arguments";
    static constexpr const char *invalidAnswer = "invalid_answer";

private:
    QString m_code;
    QString m_message;
};

} // namespace toolkit
