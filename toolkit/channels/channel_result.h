#pragma once

#include "toolkit/channels/channel_error.h"

#include <QVariant>

#include <optional>

namespace toolkit {

// The answer to one channel call: a value, or an error.
struct ChannelResult {
    QVariant value;
    std::optional<ChannelError> error;

    bool ok() const { return !error.has_value(); }
};

} // namespace toolkit
