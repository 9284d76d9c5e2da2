#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace standin {

// A staff account. The password is kept only as a salted key derivation.
struct Utilisateur {
    qint64 id = 0;
    qint64 institutId = 0;
    QString nom;
    QString prenom;
    QString email;
    std::optional<QString> telephone;
    QString role; // "admin" or "praticien"
    bool isActive = true;
    std::optional<QString> couleur;
    QByteArray sel;
    QByteArray empreinte;
    // Whether the person has a calendar on the booking service (absences are mirrored there).
    bool compteCalcom = true;
    // A deleted account stays for the history of appointments and payments, without identity.
    bool supprime = false;

    bool estAdmin() const { return role == QLatin1String("admin"); }
    QString nomComplet() const { return prenom + u' ' + nom; }
};

} // namespace standin
