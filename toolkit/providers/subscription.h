#pragma once

#include <QMetaObject>
#include <QtGlobal>

#include <memory>

namespace toolkit {

namespace detail {
class EntryBase;
}

// An open watch or listen on a provider. Closing it (explicitly, by destroying or reassigning the
// handle, or by destroying the QObject it was tied to) lets an auto-disposing provider go.
// Keep it as a member of the object that listens; reassign it to watch another key.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(
        std::weak_ptr<detail::EntryBase> entry, quint64 id, QMetaObject::Connection contextConnection = {});
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription();

    void close();
    bool isOpen() const;

private:
    std::weak_ptr<detail::EntryBase> entry_;
    quint64 id_ = 0;
    QMetaObject::Connection contextConnection_;
};

} // namespace toolkit
