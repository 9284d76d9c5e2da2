/*
 * Serves read, write and remove requests on secrets by running one QtKeychain job for each. The
 * handler set by attach checks the arguments on the bridge's thread, run starts the job in
 * m_thread, and the finished job is reduced to an Outcome that is queued back to the bridge's
 * thread, where the reply is given. The answer callbacks hold a copy of the reply, since the
 * handler returns before the job is done.
 */
#include "host/bridges/secure_storage_bridge.h"

#include "host/bridges/bridge_arguments.h"
#include "host/bridges/key_store_presence.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <qt6keychain/keychain.h>

#include <type_traits>

namespace channels = toolkit::platform_channels;

namespace {

// What a finished job said, taken in the key store's thread before the job goes.
struct Outcome {
    QKeychain::Error error = QKeychain::NoError;
    QString message;
    QString text;
    // Set when a general error turns out to mean that there is no key store, which changes the
    // answer from failed to unavailable.
    bool keyStoreMissing = false;
};

// Answers a failure. The messages of QtKeychain name the entry, never its secret.
void answerFailure(const Outcome &outcome, const toolkit::ChannelReply &reply)
{
    switch (outcome.error) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        reply.error(channels::error::unavailable, outcome.message);
        break;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        reply.error(QStringLiteral("access_denied"), outcome.message);
        break;
    default:
        reply.error(outcome.keyStoreMissing ? channels::error::unavailable : channels::error::failed,
            outcome.message);
        break;
    }
}

} // namespace

SecureStorageBridge::SecureStorageBridge(QString service, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
{
    m_thread.setObjectName(QStringLiteral("key store"));
    m_thread.start();
}

// A QThread must not be destroyed while it runs: quit ends its event loop and wait blocks until
// the call in progress has returned.
SecureStorageBridge::~SecureStorageBridge()
{
    m_thread.quit();
    m_thread.wait();
}

QString SecureStorageBridge::defaultService()
{
    return QStringLiteral("Belvane");
}

// J is the job type, prepare fills in what only that type needs before the start, and answer
// receives the Outcome on the bridge's thread.
template <class J, class Prepare, class Answer>
void SecureStorageBridge::run(const QString &key, Prepare prepare, Answer answer)
{
    auto *job = new J(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    // The job is set up before it moves, while it still belongs to this thread; it has no parent,
    // as moveToThread requires.
    prepare(*job);
    job->moveToThread(&m_thread);
    // With the job as context the lambda runs in the key store's thread, so the check for a
    // missing store does not hold up the bridge's thread either.
    connect(job, &QKeychain::Job::finished, job, [this, answer](QKeychain::Job *finished) {
        Outcome outcome;
        outcome.error = finished->error();
        outcome.message = finished->errorString();
        if constexpr (std::is_same_v<J, QKeychain::ReadPasswordJob>)
            outcome.text = static_cast<QKeychain::ReadPasswordJob *>(finished)->textData();
        // libsecret reports a missing Secret Service as any other failure: the bus is asked, though
        // not for an entry that is simply absent (the store answered) nor after a success.
        outcome.keyStoreMissing = outcome.error != QKeychain::NoError
            && outcome.error != QKeychain::EntryNotFound && keyStoreMissing();
        QMetaObject::invokeMethod(
            this, [outcome, answer] { answer(outcome); }, Qt::QueuedConnection);
    });
    // Queued so that start runs in the job's new thread; called directly, it would run in this
    // one.
    QMetaObject::invokeMethod(
        job, [job] { job->start(); }, Qt::QueuedConnection);
}

void SecureStorageBridge::attach(toolkit::ChannelRegistry &registry)
{
    registry.setHandler(
        channels::secureStorage,
        [this](const QString &method, const QVariant &arguments, toolkit::ChannelReply reply) {
            const QString key = bridge::requiredText(arguments, "key");
            if (key.isEmpty())
                throw bridge::invalidArgument("key");
            const auto nothing = [](QKeychain::Job &) {};
            if (method == channels::method::read) {
                // An absent entry is a success with a null value, which the caller can tell from a
                // stored text.
                run<QKeychain::ReadPasswordJob>(key, nothing, [reply](const Outcome &outcome) {
                    if (outcome.error == QKeychain::NoError)
                        reply.success(outcome.text);
                    else if (outcome.error == QKeychain::EntryNotFound)
                        reply.success(QVariant());
                    else
                        answerFailure(outcome, reply);
                });
            } else if (method == channels::method::write) {
                const QString value = bridge::requiredText(arguments, "value");
                run<QKeychain::WritePasswordJob>(
                    key,
                    [value](QKeychain::Job &job) {
                        static_cast<QKeychain::WritePasswordJob &>(job).setTextData(value);
                    },
                    [reply](const Outcome &outcome) {
                        if (outcome.error == QKeychain::NoError)
                            reply.success();
                        else
                            answerFailure(outcome, reply);
                    });
            } else if (method == channels::method::remove) {
                // Removing an entry that is not there succeeds too, so a removal can be repeated.
                run<QKeychain::DeletePasswordJob>(key, nothing, [reply](const Outcome &outcome) {
                    if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound)
                        reply.success();
                    else
                        answerFailure(outcome, reply);
                });
            } else {
                reply.error(toolkit::ChannelError::unknownMethod, method);
            }
        },
        this, toolkit::ChannelRegistry::Dispatch::immediate);
}
