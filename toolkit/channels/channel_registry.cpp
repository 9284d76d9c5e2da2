/*
 * Routes named calls to handlers and brings each answer back on a later turn of the event loop.
 * call() wraps the receiver in a reply, then runs dispatch() at once or queues it, depending on
 * the handler's mode; dispatch() looks the handler up and turns its exceptions into error answers.
 * invoke() puts the same path behind a coroutine, where an error answer becomes a thrown
 * ChannelError. Handlers may belong to a QObject and stop counting once it is destroyed.
 */
#include "toolkit/channels/channel_registry.h"

#include <QCoreApplication>

#include <coroutine>

namespace toolkit {

namespace {

// Runs `work` on a later turn of the event loop. Without an application object there is no loop
// left to run it: the work is dropped, as at the end of the process.
void later(std::function<void()> work)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

class Answer {
public:
    Answer(ChannelRegistry *registry, QString channel, QString method, QVariant arguments)
        : m_registry(registry)
        , m_channel(std::move(channel))
        , m_method(std::move(method))
        , m_arguments(std::move(arguments))
    { }

    bool await_ready() const noexcept { return false; }

    // The awaiter lives in the suspended coroutine's frame, which is why the callback can write to
    // it. The context is null so that no guard drops the answer, which would leave the coroutine
    // suspended.
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // The answer always comes on a later turn of the loop, never inside this call.
        m_registry->call(
            m_channel, m_method, m_arguments, nullptr, [this, waiting](const ChannelResult &result) {
                // The result is stored before resuming, because resume() goes straight into
                // await_resume(), which moves it out.
                m_result = result;
                waiting.resume();
            });
    }

    ChannelResult await_resume() { return std::move(m_result); }

private:
    ChannelRegistry *m_registry;
    QString m_channel;
    QString m_method;
    QVariant m_arguments;
    ChannelResult m_result;
};

} // namespace

ChannelRegistry::ChannelRegistry(QObject *parent)
    : QObject(parent)
{ }

ChannelRegistry::~ChannelRegistry() = default;

void ChannelRegistry::setHandler(
    const QString &channel, ChannelHandler handler, QObject *owner, Dispatch dispatch)
{
    // The flag records that an owner was given: once it is destroyed the owner pointer is null,
    // just like that of a handler without owner.
    m_handlers.insert(channel, Entry{std::move(handler), owner, owner != nullptr, dispatch});
}

void ChannelRegistry::removeHandler(const QString &channel, QObject *owner)
{
    auto it = m_handlers.find(channel);
    if (it == m_handlers.end())
        return;
    // An owner can only remove its own entry, so a late cleanup does not take away the handler
    // that replaced it; a null owner removes any.
    if (owner && it->owner != owner)
        return;
    m_handlers.erase(it);
}

bool ChannelRegistry::hasHandler(const QString &channel) const
{
    return live(channel) != nullptr;
}

const ChannelRegistry::Entry *ChannelRegistry::live(const QString &channel) const
{
    auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd() || (it->owned && !it->owner))
        return nullptr;
    return &*it;
}

void ChannelRegistry::call(const QString &channel, const QString &method, const QVariant &arguments,
    QObject *context, std::function<void(const ChannelResult &)> onAnswer)
{
    QPointer<QObject> guard(context);
    // Without this flag, a call made with no context would look like one whose context has died,
    // and its answer would be dropped.
    const bool guarded = context != nullptr;
    ChannelReply reply([guard, guarded, onAnswer = std::move(onAnswer)](ChannelResult result) {
        later([guard, guarded, onAnswer, result = std::move(result)] {
            if (guarded && !guard)
                return;
            try {
                onAnswer(result);
            } catch (const std::exception &e) {
                qWarning("toolkit: a channel answer's receiver failed: %s", e.what());
            } catch (...) {
                qWarning("toolkit: a channel answer's receiver failed");
            }
        });
    });
    // Only the handler runs inside this call; its answer still goes through later().
    if (const Entry *entry = live(channel); entry && entry->dispatch == Dispatch::immediate) {
        dispatch(channel, method, arguments, reply);
        return;
    }
    QPointer<ChannelRegistry> self(this);
    later([self, channel, method, arguments, reply] {
        if (!self) {
            reply.error(
                ChannelError::notRegistered, QStringLiteral("channel not registered: %1").arg(channel));
            return;
        }
        // The handler is looked up again in dispatch(), so one set or removed since the call was
        // queued counts.
        self->dispatch(channel, method, arguments, reply);
    });
}

void ChannelRegistry::dispatch(
    const QString &channel, const QString &method, const QVariant &arguments, const ChannelReply &reply)
{
    const Entry *entry = live(channel);
    if (!entry) {
        // Clears an entry whose owner is gone; does nothing when the channel was never set.
        m_handlers.remove(channel);
        reply.error(ChannelError::notRegistered, QStringLiteral("channel not registered: %1").arg(channel));
        return;
    }
    // A copy: the handler may replace or remove itself while it runs.
    const ChannelHandler handler = entry->handler;
    try {
        handler(method, arguments, reply);
    } catch (const ChannelError &e) {
        reply.error(e);
    } catch (const std::exception &e) {
        reply.error(ChannelError::handlerFailed, QString::fromUtf8(e.what()));
    } catch (...) {
        reply.error(ChannelError::handlerFailed, QStringLiteral("unknown error"));
    }
}

QCoro::Task<QVariant> ChannelRegistry::invoke(QString channel, QString method, QVariant arguments)
{
    ChannelResult result = co_await Answer(this, std::move(channel), std::move(method), std::move(arguments));
    if (result.error)
        throw *result.error;
    co_return result.value;
}

ChannelHandler ChannelRegistry::synchronous(std::function<QVariant(const QString &, const QVariant &)> answer)
{
    return [answer = std::move(answer)](const QString &method, const QVariant &arguments,
               ChannelReply reply) { reply.success(answer(method, arguments)); };
}

} // namespace toolkit
