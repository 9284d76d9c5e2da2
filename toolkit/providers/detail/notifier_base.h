#pragma once

#include <memory>

namespace toolkit {
class Ref;
}

namespace toolkit::detail {

class EntryBase;

// What every notifier shares: the link to its entry while the entry lives.
class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
public:
    NotifierBase() = default;
    NotifierBase(const NotifierBase &) = delete;
    NotifierBase &operator=(const NotifierBase &) = delete;
    virtual ~NotifierBase() = default;

    // False once the provider was disposed (or its container destroyed): state changes are ignored.
    bool mounted() const { return entry_ != nullptr; }

protected:
    // The Ref of the provider's current build, to read or watch other providers from methods.
    // Throws ProviderDisposed when not mounted.
    Ref &ref() const;
    EntryBase &entry() const;

private:
    friend struct NotifierAccess;
    EntryBase *entry_ = nullptr;
};

struct NotifierAccess {
    static void mount(NotifierBase &notifier, EntryBase *entry) { notifier.entry_ = entry; }
};

} // namespace toolkit::detail
