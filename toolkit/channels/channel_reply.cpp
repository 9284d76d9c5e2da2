/*
 * Carries a handler's answer to the caller through one shared state: success and both error forms
 * wrap theirs in a result for finish(), and so does the state's destructor when no copy is left.
 */
#include "toolkit/channels/channel_reply.h"

namespace toolkit {

struct ChannelReply::State {
    Deliver deliver;
    bool answered = false;

    void finish(ChannelResult result)
    {
        if (answered)
            return;
        // Marked before delivery, so a callback that answers again through another copy returns at
        // the check above.
        answered = true;
        Deliver d = std::move(deliver);
        deliver = nullptr;
        if (d)
            d(std::move(result));
    }

    ~State()
    {
        finish({{}, ChannelError(ChannelError::noAnswer, QStringLiteral("the handler dropped the call"))});
    }
};

ChannelReply::ChannelReply(Deliver deliver)
    : m_state(std::make_shared<State>())
{
    m_state->deliver = std::move(deliver);
}

void ChannelReply::success(const QVariant &value) const
{
    m_state->finish({value, std::nullopt});
}

void ChannelReply::error(const QString &code, const QString &message) const
{
    m_state->finish({{}, ChannelError(code, message)});
}

void ChannelReply::error(const ChannelError &error) const
{
    m_state->finish({{}, error});
}

bool ChannelReply::answered() const
{
    return m_state->answered;
}

} // namespace toolkit
