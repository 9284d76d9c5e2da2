#include "features/auth/domain/valider_email.h"

#include <QRegularExpression>

std::optional<QString> validerEmail(const std::optional<QString> &valeur)
{
    const QString texte = valeur.value_or(QString()).trimmed();
    if (texte.isEmpty())
        return QStringLiteral("L'email est obligatoire.");
    // Something without "@" or spaces, one "@", then a domain with at least one inner dot.
    static const QRegularExpression modele(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!modele.match(texte).hasMatch())
        return QStringLiteral("Cette adresse email n'est pas valide.");
    return std::nullopt;
}
