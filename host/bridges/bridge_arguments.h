#pragma once

// Reading of the arguments that the application sends to the bridges. A missing or mistyped
// argument is answered with the error `invalid_arguments`, never guessed.

#include "toolkit/channels/channel_error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace bridge {

inline toolkit::ChannelError invalidArgument(const char *key)
{
    return toolkit::ChannelError(toolkit::ChannelError::invalidArguments,
        QStringLiteral("missing or invalid argument: %1").arg(QLatin1String(key)));
}

inline QVariant argument(const QVariant &arguments, const char *key)
{
    return arguments.toMap().value(QLatin1String(key));
}

inline bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

inline QString requiredText(const QVariant &arguments, const char *key)
{
    const QVariant value = argument(arguments, key);
    if (value.typeId() != QMetaType::QString)
        throw invalidArgument(key);
    return value.toString();
}

// A text, or a null variant.
inline QVariant optionalText(const QVariant &arguments, const char *key)
{
    const QVariant value = argument(arguments, key);
    if (isNull(value))
        return {};
    if (value.typeId() != QMetaType::QString)
        throw invalidArgument(key);
    return value;
}

inline int requiredInt(const QVariant &arguments, const char *key)
{
    const QVariant value = argument(arguments, key);
    if (value.typeId() != QMetaType::Int)
        throw invalidArgument(key);
    return value.toInt();
}

// A list whose every element is an int.
inline QList<int> requiredIntList(const QVariant &arguments, const char *key)
{
    const QVariant value = argument(arguments, key);
    if (value.typeId() != QMetaType::QVariantList)
        throw invalidArgument(key);
    QList<int> ints;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() != QMetaType::Int)
            throw invalidArgument(key);
        ints << element.toInt();
    }
    return ints;
}

} // namespace bridge
