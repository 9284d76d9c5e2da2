#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

// A closing of the institute or an absence of practitioners, with its mirroring on the booking service.
struct Indisponibilite {
    struct PersonneCalcom {
        QString email;
        std::optional<qint64> userId;
        QString statut; // "synchronisee", "erreur" or "en_attente"
        std::optional<QString> erreur;
    };

    qint64 id = 0;
    QString type = QStringLiteral("fermeture");
    QString motif = QStringLiteral("autre");
    std::optional<QString> note;
    bool journeeEntiere = true;
    QDateTime debut; // UTC
    QDateTime fin; // UTC, excluded
    QDate dateDebut;
    QDate dateFin; // included
    QList<qint64> praticienIds;
    QString etatCalcom = QStringLiteral("inactif");
    QList<PersonneCalcom> personnesCalcom;

    bool fermeture() const { return type == QLatin1String("fermeture"); }
    bool bloque(std::optional<qint64> praticienId) const
    {
        if (fermeture())
            return true;
        return praticienId && praticienIds.contains(*praticienId);
    }
    bool chevauche(const QDateTime &de, const QDateTime &a) const { return debut < a && fin > de; }
};

} // namespace standin
