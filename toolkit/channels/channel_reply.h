#pragma once

#include "toolkit/channels/channel_result.h"

#include <functional>
#include <memory>

namespace toolkit {

// The handle with which a handler answers one call, at once or later. Copies share the call: the
// first answer counts and later ones are ignored. When the last copy goes away unanswered, the
// caller gets the error `noAnswer`, so an awaiting caller is never left waiting for ever.
class ChannelReply {
public:
    using Deliver = std::function<void(ChannelResult)>;

    explicit ChannelReply(Deliver deliver);

    void success(const QVariant &value = {}) const;
    void error(const QString &code, const QString &message) const;
    void error(const ChannelError &error) const;
    bool answered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace toolkit
