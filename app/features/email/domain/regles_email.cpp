/*
 * Holds the provider presets and turns what the form holds into the body of a save, with no widget
 * involved. The server card calls these functions when a preset is picked, the security mode
 * changes, a save starts or a configuration arrives.
 */
#include "features/email/domain/regles_email.h"

#include <QStringList>

namespace regles_email {

const std::vector<FournisseurSmtp> &fournisseurs()
{
    // Built once and kept for the whole run: the card's chips hold references to these entries, so
    // a list rebuilt on each call would leave them dangling.
    static const std::vector<FournisseurSmtp> liste = {
        {QStringLiteral("Gmail"), QStringLiteral("smtp.gmail.com"), SecuriteSmtp::starttls,
            QStringLiteral("Gmail exige un « mot de passe d'application » : compte Google → Sécurité → "
                           "Validation en deux étapes (à activer), puis Mots de passe des applications. "
                           "Collez les 16 lettres obtenues comme mot de passe.")},
        {QStringLiteral("Outlook / Microsoft 365"), QStringLiteral("smtp.office365.com"),
            SecuriteSmtp::starttls,
            QStringLiteral("Avec la validation en deux étapes, créez un « mot de passe d'application » dans "
                           "les paramètres de sécurité du compte Microsoft.")},
        {QStringLiteral("Hostinger"), QStringLiteral("smtp.hostinger.com"), SecuriteSmtp::ssl, std::nullopt},
        {QStringLiteral("OVH"), QStringLiteral("ssl0.ovh.net"), SecuriteSmtp::ssl, std::nullopt},
        {QStringLiteral("Brevo"), QStringLiteral("smtp-relay.brevo.com"), SecuriteSmtp::starttls,
            QStringLiteral("Identifiant et « clé SMTP » : Brevo → SMTP & API → onglet SMTP (pas le mot de "
                           "passe du compte).")},
    };
    return liste;
}

QString portApresChangement(const QString &port, SecuriteSmtp ancienne, SecuriteSmtp nouvelle)
{
    // The comparison is on the text alone. From STARTTLS to SSL, "587" becomes "465" and "2525"
    // stays; a 587 typed by hand counts as the default and is replaced too.
    if (port.isEmpty() || port == QString::number(securite_smtp::portParDefaut(ancienne)))
        return QString::number(securite_smtp::portParDefaut(nouvelle));
    return port;
}

ServeurSmtp serveur(const Saisie &saisie)
{
    // Blank text becomes none, which goes out as a JSON null.
    const auto ouNull = [](const QString &texte) {
        const QString t = texte.trimmed();
        return t.isEmpty() ? std::nullopt : std::optional(t);
    };
    ServeurSmtp s;
    s.hote = saisie.hote.trimmed();
    // toInt fails on an empty field and on a number too large for an int, such as 99999999999;
    // both give 0.
    bool lu = false;
    const int port = saisie.port.trimmed().toInt(&lu);
    s.port = lu ? port : 0;
    s.securite = saisie.securite;
    s.utilisateur = ouNull(saisie.utilisateur);
    s.motDePasse = saisie.motDePasse;
    const QString expediteur = saisie.expediteur.trimmed();
    s.expediteur = expediteur.isEmpty() ? saisie.utilisateur.trimmed() : expediteur;
    s.nomExpediteur = ouNull(saisie.nomExpediteur);
    return s;
}

std::optional<QString> resume(const ConfigurationEmail &configuration)
{
    // With both known the result reads "sender · host", with one known just that one, and with
    // neither it is none.
    QStringList parties;
    if (configuration.expediteur)
        parties.append(*configuration.expediteur);
    if (configuration.hote)
        parties.append(*configuration.hote);
    if (parties.isEmpty())
        return std::nullopt;
    return parties.join(QStringLiteral(" · "));
}

} // namespace regles_email
