#pragma once

#include <stdexcept>

namespace toolkit {

// Use of a Ref whose build has ended (the provider was invalidated, rebuilt or disposed), or of a
// notifier whose provider is gone. Inside a builder it just ends the obsolete build.
class ProviderDisposed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace toolkit
