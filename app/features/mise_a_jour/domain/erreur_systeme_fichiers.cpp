/*
 * The what() text is composed from the message and optional path while both are still intact,
 * because the base class is initialised before the members move them away.
 */
#include "features/mise_a_jour/domain/erreur_systeme_fichiers.h"

namespace {

std::string texte(const QString &message, const std::optional<QString> &chemin)
{
    return (chemin ? message + QStringLiteral(", chemin = '") + *chemin + QLatin1Char('\'') : message)
        .toStdString();
}

} // namespace

ErreurSystemeFichiers::ErreurSystemeFichiers(QString message, std::optional<QString> chemin)
    : std::runtime_error(texte(message, chemin))
    , m_message(std::move(message))
    , m_chemin(std::move(chemin))
{ }
