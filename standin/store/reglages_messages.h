#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

// The automatic messages of an institute: switch, times, and the template of each kind.
struct ReglagesMessages {
    struct Type {
        QString api;
        bool email = true;
        bool sms = true;
        QString sujet;
        QString emailTexte;
        QString smsTexte;
    };

    bool actif = false;
    std::optional<QDateTime> actifDepuis;
    QString heureRappelVeille = QStringLiteral("18:00");
    QString heureRappelJour = QStringLiteral("08:30");
    QString heureRemerciement = QStringLiteral("10:00");
    QString smsDebut = QStringLiteral("08:00");
    QString smsFin = QStringLiteral("20:00");
    QList<Type> types; // confirmation, rappel_veille, rappel_jour, remerciement

    const Type *type(const QString &api) const
    {
        for (const Type &t : types) {
            if (t.api == api)
                return &t;
        }
        return nullptr;
    }
};

} // namespace standin
