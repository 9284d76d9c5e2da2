#pragma once

#include <QString>

namespace standin {

// The French labels that travel with the records, as the back end words them.
class Libelles {
public:
    static QString statutRendezVous(const QString &statut);
    static QString role(const QString &role);
    static QString typeMessage(const QString &type);
    static QString canal(const QString &canal);
    static QString statutMessage(const QString &statut);
    static QString statutCampagne(const QString &statut);
    static QString modePaiement(const QString &mode);
    static QString motif(const QString &motif);
    // "45,00 €"
    static QString prix(qint64 centimes);
    // "06 12 34 56 78" from any French number
    static QString telephone(const QString &numero);
};

} // namespace standin
