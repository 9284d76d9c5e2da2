#pragma once

#include "core/statut_rendez_vous.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <boost/json/fwd.hpp>

#include <cstddef>
#include <utility>
#include <variant>
#include <vector>

// The keys of an appointment that a PATCH changes, in the order they were set, with their values in
// their natural types. Keys the application sends: "debut", "prestation_id", "user_id",
// "remise_pourcentage", "remarque", "statut", "formule_client_id", and the override flags
// "forcer", "sans_calcom", "ignorer_indisponibilite".
class ChangementsRendezVous {
public:
    using Valeur = std::variant<std::nullptr_t, bool, qint64, QString, QDateTime, StatutRendezVous>;

    // Setting a key again replaces its value and keeps its place.
    ChangementsRendezVous &definir(const QString &cle, Valeur valeur);
    // Exact overloads, so that an int never turns into a boolean nor a pointer into a flag.
    ChangementsRendezVous &definir(const QString &cle, std::nullptr_t)
    {
        return definir(cle, Valeur(nullptr));
    }
    ChangementsRendezVous &definir(const QString &cle, bool valeur) { return definir(cle, Valeur(valeur)); }
    ChangementsRendezVous &definir(const QString &cle, int valeur)
    {
        return definir(cle, Valeur(qint64(valeur)));
    }
    ChangementsRendezVous &definir(const QString &cle, qint64 valeur) { return definir(cle, Valeur(valeur)); }
    ChangementsRendezVous &definir(const QString &cle, const char *valeur) = delete;

    bool estVide() const { return m_entrees.empty(); }
    bool contient(const QString &cle) const;
    // Nullptr when the key is not set.
    const Valeur *valeur(const QString &cle) const;
    QStringList cles() const;

    // Instants go out as UTC ISO-8601 texts, statuses by their wire name, everything else as is.
    boost::json::object toJson() const;

private:
    std::vector<std::pair<QString, Valeur>> m_entrees;
};
