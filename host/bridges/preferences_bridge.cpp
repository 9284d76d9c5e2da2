/*
 * Reads and writes text preferences through one QSettings object. The handler set by attach checks
 * the key first, then serves getString or setString. It returns its answer or throws a
 * ChannelError, and ChannelRegistry::synchronous wraps it as a channel handler.
 */
#include "host/bridges/preferences_bridge.h"

#include "host/bridges/bridge_arguments.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QSettings>

namespace channels = toolkit::platform_channels;

PreferencesBridge::PreferencesBridge(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>())
{ }

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
PreferencesBridge::~PreferencesBridge() = default;

void PreferencesBridge::attach(toolkit::ChannelRegistry &registry)
{
    registry.setHandler(channels::preferences,
        toolkit::ChannelRegistry::synchronous([this](const QString &method, const QVariant &arguments) {
            const QString key = bridge::requiredText(arguments, "key");
            if (key.isEmpty())
                throw bridge::invalidArgument("key");
            if (method == channels::method::getString) {
                const QVariant stored = m_settings->value(key);
                // An absent key is answered with a null value, not an error.
                if (!stored.isValid())
                    return QVariant();
                if (stored.typeId() != QMetaType::QString)
                    throw toolkit::ChannelError(
                        channels::error::failed, QStringLiteral("the stored value is not a text"));
                return stored;
            }
            if (method == channels::method::setString) {
                m_settings->setValue(key, bridge::requiredText(arguments, "value"));
                // setValue alone reports no failure: status() tells about the write only after
                // sync() has tried it.
                m_settings->sync();
                if (m_settings->status() != QSettings::NoError)
                    throw toolkit::ChannelError(
                        channels::error::failed, QStringLiteral("the preferences could not be written"));
                return QVariant();
            }
            throw toolkit::ChannelError(toolkit::ChannelError::unknownMethod, method);
        }),
        this);
}
