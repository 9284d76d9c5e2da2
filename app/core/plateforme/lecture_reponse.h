#pragma once

// Reading of the answers of the platform channels: an answer of another shape than agreed is an
// error of the channel, never a silent default.

#include "toolkit/channels/channel_error.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace plateforme {

inline bool estNul(const QVariant &valeur)
{
    return !valeur.isValid() || valeur.isNull();
}

inline toolkit::ChannelError reponseInvalide(const char *ou)
{
    return toolkit::ChannelError(toolkit::ChannelError::invalidAnswer,
        QStringLiteral("unexpected answer to %1").arg(QLatin1String(ou)));
}

inline std::optional<QString> texteOuRien(const QVariant &valeur, const char *ou)
{
    if (estNul(valeur))
        return std::nullopt;
    if (valeur.typeId() != QMetaType::QString)
        throw reponseInvalide(ou);
    return valeur.toString();
}

inline QString texte(const QVariant &valeur, const char *ou)
{
    std::optional<QString> t = texteOuRien(valeur, ou);
    if (!t)
        throw reponseInvalide(ou);
    return *t;
}

inline bool booleen(const QVariant &valeur, const char *ou)
{
    if (valeur.typeId() != QMetaType::Bool)
        throw reponseInvalide(ou);
    return valeur.toBool();
}

} // namespace plateforme
