#include "host/bridges/secure_storage_bridge.h"

#include "host/bridges/bridge_arguments.h"
#include "host/bridges/key_store_presence.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <qt6keychain/keychain.h>

namespace channels = toolkit::platform_channels;

namespace {

// Answers a finished job's failure. The messages of QtKeychain name the entry, never its secret.
void answerFailure(const QKeychain::Job &job, const toolkit::ChannelReply &reply)
{
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        reply.error(channels::error::unavailable, job.errorString());
        break;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        reply.error(QStringLiteral("access_denied"), job.errorString());
        break;
    default:
        reply.error(
            keyStoreMissing() ? channels::error::unavailable : channels::error::failed, job.errorString());
        break;
    }
}

template <class J> J *startJob(const QString &service, const QString &key, QObject *parent)
{
    auto *job = new J(service, parent);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

SecureStorageBridge::SecureStorageBridge(QString service, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
{ }

QString SecureStorageBridge::defaultService()
{
    return QStringLiteral("Belvane");
}

void SecureStorageBridge::attach(toolkit::ChannelRegistry &registry)
{
    registry.setHandler(
        channels::secureStorage,
        [this](const QString &method, const QVariant &arguments, toolkit::ChannelReply reply) {
            const QString key = bridge::requiredText(arguments, "key");
            if (key.isEmpty())
                throw bridge::invalidArgument("key");
            if (method == channels::method::read) {
                auto *job = startJob<QKeychain::ReadPasswordJob>(m_service, key, this);
                connect(job, &QKeychain::Job::finished, this, [reply](QKeychain::Job *j) {
                    auto *read = static_cast<QKeychain::ReadPasswordJob *>(j);
                    if (read->error() == QKeychain::NoError)
                        reply.success(read->textData());
                    else if (read->error() == QKeychain::EntryNotFound)
                        reply.success(QVariant());
                    else
                        answerFailure(*read, reply);
                });
                job->start();
            } else if (method == channels::method::write) {
                const QString value = bridge::requiredText(arguments, "value");
                auto *job = startJob<QKeychain::WritePasswordJob>(m_service, key, this);
                job->setTextData(value);
                connect(job, &QKeychain::Job::finished, this, [reply](QKeychain::Job *j) {
                    if (j->error() == QKeychain::NoError)
                        reply.success();
                    else
                        answerFailure(*j, reply);
                });
                job->start();
            } else if (method == channels::method::remove) {
                auto *job = startJob<QKeychain::DeletePasswordJob>(m_service, key, this);
                connect(job, &QKeychain::Job::finished, this, [reply](QKeychain::Job *j) {
                    if (j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound)
                        reply.success();
                    else
                        answerFailure(*j, reply);
                });
                job->start();
            } else {
                reply.error(toolkit::ChannelError::unknownMethod, method);
            }
        },
        this);
}
