#pragma once

#include "toolkit/channels/channel_reply.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

namespace toolkit {

// Answers the calls made on one channel: a method name and its arguments (usually a QVariantMap).
using ChannelHandler
    = std::function<void(const QString &method, const QVariant &arguments, ChannelReply reply)>;

// The named message channels between the application and the platform. Either side registers a
// handler under a channel name and either side calls any registered name: the host's bridges answer
// the application, and the application answers the callbacks of the bridges (a notification click).
//
// Everything is asynchronous, also when a handler answers at once: the handler runs on a later turn
// of the event loop (unless registered to run inside the call) and the answer reaches the caller on
// a turn after that. An exception thrown by
// a handler becomes an error answer; nothing thrown ever reaches the event loop.
class ChannelRegistry : public QObject {
    Q_OBJECT
public:
    // When a call reaches its handler. `immediate` is for a handler that only hands the work to
    // another thread: it runs inside the call, so that work starts without waiting for the caller's
    // turn to end. Its answer still reaches the caller on a later turn.
    enum class Dispatch { later, immediate };

    explicit ChannelRegistry(QObject *parent = nullptr);
    ~ChannelRegistry() override;

    // Replaces the handler of the channel. With an owner, the handler goes away with the owner.
    void setHandler(const QString &channel, ChannelHandler handler, QObject *owner = nullptr,
        Dispatch dispatch = Dispatch::later);
    // Removes the handler of the channel; with an owner, only when that owner registered it.
    void removeHandler(const QString &channel, QObject *owner = nullptr);
    bool hasHandler(const QString &channel) const;

    // Calls a method; `onAnswer` gets the result unless `context` (when given) is destroyed first.
    void call(const QString &channel, const QString &method, const QVariant &arguments, QObject *context,
        std::function<void(const ChannelResult &)> onAnswer);

    // The awaitable form: the value, or a ChannelError thrown with the answer's code and message.
    QCoro::Task<QVariant> invoke(QString channel, QString method, QVariant arguments = {});

    // A handler that answers at once with what `answer` returns; a ChannelError it throws is the
    // error answer.
    static ChannelHandler synchronous(
        std::function<QVariant(const QString &method, const QVariant &arguments)> answer);

private:
    struct Entry {
        ChannelHandler handler;
        QPointer<QObject> owner;
        bool owned = false;
        Dispatch dispatch = Dispatch::later;
    };

    void dispatch(
        const QString &channel, const QString &method, const QVariant &arguments, const ChannelReply &reply);
    const Entry *live(const QString &channel) const;

    QHash<QString, Entry> m_handlers;
};

} // namespace toolkit
